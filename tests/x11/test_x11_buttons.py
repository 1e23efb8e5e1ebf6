"""Push buttons and the style list with real keys and clicks."""

import os
import unittest

from x11session import X11TestCase, file_content, settings_button

SETTINGS = "Einstellungen"
LIST_TOP = 39 + 1  # the style list's first row, below its frame
ROW = 13


class Buttons(X11TestCase):
    def test_enter_presses_the_focused_button(self):
        program = self.start()
        # "Neu" has the focus after the start.
        self.display.key("Return")
        # The mode buttons are unlocked: Shift+Tab reaches "Entschlüsseln", Enter presses it.
        self.display.key("shift+Tab", "Return")
        self.assertEventually(program.width, 680)
        self.display.key("KP_Enter")  # the ciphertext view has the focus: a line break there
        self.assertEventually(program.width, 680)

    def test_space_and_enter_press_the_settings_windows_buttons(self):
        program = self.start()
        program.click(*settings_button())
        settings = self.display.window(SETTINGS)
        self.display.activate(settings)
        self.display.key("Tab", "Return")  # from the list to "Schliessen"
        self.assertEventually(lambda: bool(self.display.windows(SETTINGS)), False)

    def test_a_click_on_the_selected_style_saves_it_again(self):
        program = self.start()
        program.click(*settings_button())
        settings = self.display.window(SETTINGS)
        carbon = (100, LIST_TOP + 4 * ROW + ROW // 2)  # the fifth name: "Carbon"
        self.display.click(settings, *carbon)
        self.assertEventually(lambda: file_content(program.path("Styledat.txt")), b"Carbon")
        # Gone (say, removed by another program): a click on the selected style writes it again.

        os.remove(program.path("Styledat.txt"))
        self.display.settle(1.0)  # two clicks, not a double click
        self.display.click(settings, *carbon)
        self.assertEventually(lambda: file_content(program.path("Styledat.txt")), b"Carbon")


if __name__ == "__main__":
    unittest.main()
