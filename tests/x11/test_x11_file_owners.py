"""The real program run by root, as through sudo, in a program folder that belongs to another user:
a style click and an encryption run leave the user's files the user's."""

import os
import shutil
import struct
import subprocess
import tempfile
import unittest

from x11session import (X11TestCase, bottom_button, file_content, mode_encrypt, neu,
                        password_field, settings_button, spinner_up, TEXT_AREA)

USER = 65534  # nobody, and the group nogroup
SETTINGS = "(Einstellungen|Daten erfolgreich gespeichert\\.)"
ERROR_BOX = "Chiffrolan"  # the default error box bears the program's name alone
CARBON = (100, 39 + 1 + 4 * 13 + 6)  # the style list's fifth name
RECORD_SIZE = 1960
ANZ_OFFSET = 1252  # the password length of the last encryption in the record
RECORD = bytes((i * 7 + 3) % 251 for i in range(RECORD_SIZE))


def status(path):
    """Owner, group and permission bits of a file."""
    info = os.stat(path)
    return info.st_uid, info.st_gid, info.st_mode & 0o7777


def users_folder(mode):
    """Gives the program folder, and the files in it, to the user; the files get `mode`."""
    def prepare(folder):
        os.chown(folder, USER, USER)
        for name in ("Einst.Dat", "Styledat.txt"):
            path = os.path.join(folder, name)
            if os.path.exists(path):
                os.chown(path, USER, USER)
                os.chmod(path, mode)
    return prepare


@unittest.skipUnless(os.geteuid() == 0, "needs root, to run the program for another user's folder")
class FilesOfAnotherUser(X11TestCase):
    def choose_carbon(self, program):
        program.click(*settings_button())
        settings = self.display.window(SETTINGS)
        self.display.click(settings, *CARBON)

    def encrypt(self, program):
        """An encryption run with a password of two characters."""
        program.click(*neu())
        program.click(*mode_encrypt())
        program.click(*TEXT_AREA)
        self.display.type("Brief")
        for _ in range(2):
            program.click(*spinner_up())
        program.click(*password_field())
        self.display.type("pw")
        program.click(*bottom_button(0))  # run "Zerkrypten"
        self.assertEventually(program.width, 680)

    def test_read_only_files_stay_as_they_are(self):
        program = self.start(files={"Einst.Dat": RECORD, "Styledat.txt": b"Luna"},
                             prepare=users_folder(0o444))
        self.choose_carbon(program)
        # The error box ("Dateizugriff verweigert."): the only box a style click shows.
        self.display.activate(self.display.window(ERROR_BOX))
        self.display.key("Return")
        self.assertEventually(lambda: bool(self.display.windows(ERROR_BOX)), False)

        self.encrypt(program)  # refused without a word: no box
        self.assertFalse(self.display.windows(ERROR_BOX))
        for name, content in (("Einst.Dat", RECORD), ("Styledat.txt", b"Luna")):
            self.assertEqual(file_content(program.path(name)), content, name)
            self.assertEqual(status(program.path(name)), (USER, USER, 0o444), name)

    def test_saved_and_new_files_stay_the_users(self):
        # The style file is there to be replaced; the settings record is made by the run.
        program = self.start(files={"Styledat.txt": b"Luna"}, prepare=users_folder(0o640))
        self.choose_carbon(program)
        self.assertEventually(lambda: file_content(program.path("Styledat.txt")), b"Carbon")
        self.encrypt(program)
        record = file_content(program.path("Einst.Dat"))
        self.assertEqual(len(record), RECORD_SIZE)
        self.assertEqual(struct.unpack_from("<i", record, ANZ_OFFSET)[0], 2)
        self.assertEqual(status(program.path("Styledat.txt")), (USER, USER, 0o640))
        self.assertEqual(status(program.path("Einst.Dat"))[:2], (USER, USER))
        self.assertFalse(self.display.windows(ERROR_BOX))

    def test_settings_made_in_the_users_home_are_the_users(self):
        """Run with the user's HOME (sudo keeps it where asked), from a program folder that root
        may not write either (a read-only mount stands in for the installed /usr/lib/chiffrolan):
        the settings folder and its files go to ~/.config/chiffrolan and are the user's."""
        home = tempfile.mkdtemp(prefix="chiffrolan-x11-user-")
        self.addCleanup(shutil.rmtree, home, ignore_errors=True)
        os.chown(home, USER, USER)
        os.chmod(home, 0o700)
        self.display.env["HOME"] = home
        self.display.env.pop("XDG_CONFIG_HOME")

        def read_only(folder):
            self.addCleanup(shutil.rmtree, folder, ignore_errors=True)  # once it is unmounted
            mount = ["mount", "--bind", folder, folder]
            if subprocess.run(mount, capture_output=True).returncode != 0:
                self.skipTest("no right to mount here")
            self.addCleanup(subprocess.run, ["umount", folder])
            subprocess.run(["mount", "-o", "remount,ro,bind", folder], check=True)

        program = self.start(prepare=read_only)
        self.choose_carbon(program)
        settings = os.path.join(home, ".config", "chiffrolan")
        self.assertEventually(lambda: file_content(os.path.join(settings, "Styledat.txt")),
                              b"Carbon")
        self.encrypt(program)
        self.assertEqual(len(file_content(os.path.join(settings, "Einst.Dat"))), RECORD_SIZE)
        for path in (os.path.dirname(settings), settings, os.path.join(settings, "Styledat.txt"),
                     os.path.join(settings, "Einst.Dat")):
            self.assertEqual(status(path)[:2], (USER, USER), path)
        self.assertEqual(sorted(os.listdir(program.folder)),
                         ["Chiffrolan", "Chiffrolan-Hilfe.chm"])


if __name__ == "__main__":
    unittest.main()
