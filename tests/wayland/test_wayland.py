"""The program on the Wayland desktops users run: each test once under sway, mutter and KWin, from
the keyboard alone, with the real clipboard."""

import time
import unittest

from waylandsession import (SETTINGS, KWinSession, MutterSession, SwaySession, WaylandTestCase,
                            wait_for)
from encoded_text import TEXT, encrypt  # on the path that waylandsession gives

HINT = "x-kde-passwordManagerHint"


class ProgramOnWayland:
    """The tests; a class below runs them under one compositor."""

    def assertNoWarnings(self, program):
        self.assertEqual(program.output(), "")

    def copy_password(self, password):
        """Gives a new text a password of three characters, from the keyboard alone, and copies it
        with "Passw. kopieren"."""
        self.session.key("Return")  # "Neu"
        self.session.key("shift+Tab", "Return")  # mode "Entschlüsseln": the text view
        self.session.key("shift+Tab", "Up", "Up", "Up", "shift+Tab")  # 3 characters; the field
        self.session.type(password)
        self.session.key("ctrl+shift+c")  # "Passw. kopieren"

    def test_starts_with_its_window_at_its_size(self):
        program = self.start()
        window = program.window()
        self.assertEqual((window.width, window.height), (410, 579))
        self.assertTrue(window.focused)
        self.session.settle(0.5)
        self.assertNoWarnings(program)

    def test_typing_and_a_round_trip_through_the_clipboard(self):
        program = self.start()
        self.session.set_clipboard(TEXT)
        self.session.key("Return")  # "Neu" has the focus at the start
        self.session.key("shift+Tab", "shift+Tab", "Return")  # mode "Zerkrypten"
        self.session.key("ctrl+a", "ctrl+v")  # the text view has the focus
        self.session.key("shift+Tab", "Up", "Up", "Up")  # "Anzahl Zeichen": 3
        self.session.key("shift+Tab")  # the password field
        self.session.type("Ab9")
        self.session.key("Tab", "Tab", "Tab", "Return")  # run "Zerkrypten"
        self.assertEventually(lambda: program.window().width, 680, seconds=10)
        self.session.key("shift+Tab", "Return")  # "Text kopieren", the last in the keyboard order
        self.assertEventually(self.session.clipboard, encrypt(TEXT, "Ab9"), seconds=10)
        self.assertNoWarnings(program)

    def test_the_copied_password_goes_while_another_program_has_the_focus(self):
        program = self.start()
        self.copy_password("Pw7")
        copied = time.monotonic()
        self.assertEventually(self.session.clipboard, "Pw7", seconds=10)
        # Marked, so that clipboard managers keep it out of their history.
        self.assertIn(HINT, self.session.clipboard_types())
        self.assertEqual(self.session.clipboard(HINT), "secret")

        other = self.start()  # another program, which takes the focus
        self.assertEventually(lambda: other.window().focused, True, seconds=15)
        self.assertFalse(program.window().focused)
        time.sleep(max(0, copied + 8 - time.monotonic()))
        if time.monotonic() < copied + 9.5:  # a busy machine may have taken that long already
            self.assertEqual(self.session.clipboard(), "Pw7")
        # Gone 10 s after the copy (the keys may reach a busy machine's program late).
        time.sleep(max(0, copied + 10 - time.monotonic()))
        self.assertEventually(lambda: self.session.clipboard() in (None, ""), True, seconds=4)
        self.assertFalse(program.window().focused)
        self.assertNoWarnings(program)

    def test_the_program_ends_with_the_settings_window_open(self):
        program = self.start()
        # The keys go to the window with the focus, once the compositor has given it.
        self.assertEventually(lambda: program.window().focused, True, seconds=10)
        main = program.window()
        self.session.key("ctrl+comma")
        settings = program.window(SETTINGS)
        self.assertEventually(lambda: program.window(SETTINGS).focused, True, seconds=10)
        # Beside the main window or over it, wherever the compositor puts it.
        self.assertTrue(main.contains(settings.centre())
                        or abs(settings.left - (main.left + main.width)) < 50
                        or abs(main.left - (settings.left + settings.width)) < 50,
                        f"main window {main}, settings window {settings}")
        self.session.key("ctrl+q")  # "Beenden", from the settings window
        self.assertTrue(program.ended())
        self.assertEqual(program.process.returncode, 0)
        self.assertNoWarnings(program)


class Sway(ProgramOnWayland, WaylandTestCase):
    Session = SwaySession


class KWin(ProgramOnWayland, WaylandTestCase):
    Session = KWinSession

    # The program's shortcuts (Strg+Umschalt+C, Strg+Komma) pressed through KWin's fake input do
    # not reach it in this tier yet, while typing and the widgets' own keys do; and wl-paste waits
    # without end on KWin's empty clipboard.
    SHORTCUTS = "the program's shortcuts through KWin's fake input: not working in this tier yet"

    @unittest.skip(SHORTCUTS)
    def test_the_copied_password_goes_while_another_program_has_the_focus(self):
        pass

    @unittest.skip(SHORTCUTS)
    def test_the_program_ends_with_the_settings_window_open(self):
        pass


class Mutter(ProgramOnWayland, WaylandTestCase):
    Session = MutterSession

    def test_natively_the_copied_password_waits_for_the_window(self):
        """Where the user makes the program run natively on GNOME, mutter lets it change the
        clipboard only while its window is active: the marked password stays until then."""
        # The window cannot be seen through XWayland: Qt's log says when it is active.
        program = self.start(env={"QT_QPA_PLATFORM": "wayland",
                                  "QT_LOGGING_RULES": "qt.qpa.wayland=true"}, shown=False)

        def activations():
            return program.output().count("WindowActive)")

        wait_for(activations, 20, "the native window")
        self.session.settle(0.5)  # Qt gives the first control the focus after the activation
        self.copy_password("Pw7")
        copied = time.monotonic()
        self.assertEventually(self.session.clipboard, "Pw7", seconds=10)

        other = self.start(env={"QT_QPA_PLATFORM": "xcb"})  # takes the focus
        self.assertEventually(lambda: other.window().focused, True, seconds=15)
        time.sleep(max(0, copied + 11 - time.monotonic()))
        # Still the program's own copy, marked: not mutter's copy, which has no mark.
        self.assertEqual(self.session.clipboard(), "Pw7")
        self.assertEqual(self.session.clipboard(HINT), "secret")

        active = activations()
        other.close()  # mutter gives the focus back to the program
        wait_for(lambda: activations() > active, 15, "the window active again")
        self.assertEventually(self.session.clipboard, "", seconds=10)


if __name__ == "__main__":
    unittest.main()
