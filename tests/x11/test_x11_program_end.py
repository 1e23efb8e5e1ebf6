"""The program ends with its main window, also while the settings window is shown."""

import os
import unittest

from x11session import UPDATE_BUTTON, X11TestCase, bottom_button, settings_button

SETTINGS = "Einstellungen"
UPDATER = b'#!/bin/sh\necho gestartet > "$PWD/updater-lief"\n'


class ProgramEnd(X11TestCase):
    def start_with_settings_shown(self, **kwargs):
        program = self.start(**kwargs)
        program.click(*settings_button())
        self.settings = self.display.window(SETTINGS)
        return program

    def test_beenden(self):
        program = self.start_with_settings_shown()
        program.click(*bottom_button(2))  # "Beenden"
        self.assertTrue(program.ended())
        self.assertEqual(program.process.returncode, 0)

    def test_close_button_of_the_main_window(self):
        program = self.start_with_settings_shown()
        # What the window manager's close button does: it asks the window to close.
        self.display.run("wmctrl", "-i", "-c", hex(program.window))
        self.assertTrue(program.ended())

    def test_update_starts_the_updater_and_ends(self):
        program = self.start_with_settings_shown(updater=UPDATER)
        self.display.click(self.settings, *UPDATE_BUTTON)
        self.assertTrue(program.ended())
        self.assertFalse(self.display.windows("Chiffrolan"))  # no message
        self.assertTrue(os.path.exists(program.path("updater-lief")))

    def test_update_without_updater_reports_and_ends(self):
        self.check_failed_update(updater=None)

    def test_update_with_a_broken_updater_reports_and_ends(self):
        self.check_failed_update(updater=b"\x7fELF kaputt")

    def check_failed_update(self, updater):
        program = self.start_with_settings_shown(updater=updater)
        self.display.click(self.settings, *UPDATE_BUTTON)
        message = self.display.window("Chiffrolan")  # the plain message box
        self.assertFalse(program.ended(0.5))  # waits for the box
        self.display.activate(message)
        self.display.key("Return")
        self.assertTrue(program.ended())


if __name__ == "__main__":
    unittest.main()
