"""The program from the keyboard alone, and the copied password on the real clipboard."""

import os
import time
import unittest

from x11session import (X11TestCase, file_content, mode_decrypt, neu, password_field,
                        spinner_up)
from encoded_text import encrypt  # on the path that x11session gives

# The settings window, named "Daten erfolgreich gespeichert." after the first encryption.
SETTINGS = "(Einstellungen|Daten erfolgreich gespeichert\\.)"
HINT = "x-kde-passwordManagerHint"
MARKER = "vorher auf der Zwischenablage"


class Keyboard(X11TestCase):
    def test_a_session_without_a_pointer(self):
        program = self.start()
        self.display.key("Return")  # "Neu" has the focus at the start
        self.display.key("shift+Tab", "shift+Tab", "Return")  # mode "Zerkrypten"
        self.display.type("Hallo Welt")
        self.display.key("shift+Tab", "Up", "Up", "Up")  # "Anzahl Zeichen": 3
        self.display.key("shift+Tab")  # the password field
        self.display.type("Ab9")
        self.display.key("Tab", "Tab", "Tab", "Return")  # run "Zerkrypten"
        self.assertEventually(program.width, 680)
        self.display.key("shift+Tab", "Return")  # "Text kopieren", the last in the keyboard order
        self.assertEventually(self.display.clipboard, encrypt("Hallo Welt\n", "Ab9"))

        self.display.key("ctrl+comma")
        self.display.window(SETTINGS)
        self.display.settle(0.3)
        # The list has the focus, the style in force ("Lavender Classico") its cursor: Down chooses
        # the next one, and keeps it.
        self.display.key("Down")
        self.assertEventually(lambda: file_content(program.path("Styledat.txt")), b"Light")
        self.display.key("Escape")
        self.assertEventually(lambda: bool(self.display.windows(SETTINGS)), False)
        self.display.key("ctrl+q")
        self.assertTrue(program.ended())

    def test_each_shortcut_presses_its_button_only_while_it_is_shown(self):
        program = self.start()
        program.click(*neu())
        program.click(*mode_decrypt())
        for _ in range(5):
            program.click(*spinner_up(wide=True))
        program.click(*password_field(wide=True))
        self.display.key("ctrl+h")  # shown
        self.display.key("ctrl+g")  # "Zufallspasswort" is hidden in this mode: nothing
        self.assertEqual(self.display.field_text(), "")
        self.display.type("Pw5")
        self.display.set_clipboard(MARKER)
        self.display.key("ctrl+shift+c")  # "Passw. kopieren"
        self.assertEventually(self.display.clipboard, "Pw5")
        self.display.key("ctrl+l")  # the clear button
        self.assertEqual(self.display.field_text(), "")

        program.click(*neu(wide=True))
        self.display.key("shift+Tab", "shift+Tab", "Return")  # mode "Zerkrypten", narrow
        self.assertEventually(program.width, 410)
        self.display.key("shift+Tab", "shift+Tab")  # the password field
        self.display.key("ctrl+g")  # "Zufallspasswort": five characters
        generated = self.display.field_text()
        self.assertEqual(len(generated), 5)
        self.display.set_clipboard(MARKER)
        self.display.key("ctrl+shift+c")  # "Passw. kopieren" is hidden in this mode: nothing
        self.assertEqual(self.display.clipboard(), MARKER)

        self.display.key("F1")
        self.assertTrue(self.display.window("Chiffrolan-Hilfe"))
        self.display.activate(program.window)
        self.display.key("ctrl+q")
        self.assertTrue(program.ended())


class CopiedPassword(X11TestCase):
    def copy_password(self, password):
        program = self.start()
        program.click(*neu())
        program.click(*mode_decrypt())
        for _ in range(len(password)):
            program.click(*spinner_up(wide=True))
        program.click(*password_field(wide=True))
        self.display.type(password)
        program.click(*password_field(wide=True))
        self.display.key("ctrl+shift+c")
        return program

    def test_the_password_is_marked_and_gone_after_ten_seconds(self):
        self.copy_password("Geheim7")
        started = time.monotonic()
        self.assertEventually(self.display.clipboard, "Geheim7")
        self.assertIn(HINT, self.display.clipboard_types())
        self.assertEqual(self.display.clipboard(HINT), "secret")
        time.sleep(max(0, started + 8 - time.monotonic()))
        self.assertEqual(self.display.clipboard(), "Geheim7")
        time.sleep(max(0, started + 11 - time.monotonic()))
        self.assertIn(self.display.clipboard(), (None, ""))

    def test_a_text_copied_in_between_stays(self):
        self.copy_password("Geheim7")
        self.assertEventually(self.display.clipboard, "Geheim7")
        self.display.set_clipboard("eine andere Sache")
        time.sleep(11)
        self.assertEqual(self.display.clipboard(), "eine andere Sache")


if __name__ == "__main__":
    unittest.main()
