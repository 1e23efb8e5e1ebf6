"""Where the windows appear on a 1280 x 1024 screen, at 100 % and at 200 % scale."""

import unittest

from x11session import X11TestCase

SCREEN = (1280, 1024)
SETTINGS = "Einstellungen"


class Placement(X11TestCase):
    def assertPlaced(self, window):
        """The window with its frame: its top-left corner on the screen, and centred on each
        axis where it fits."""
        left, top, width, height = self.display.frame(window)
        self.assertGreaterEqual(left, 0)
        self.assertGreaterEqual(top, 0)
        for start, size, screen in ((left, width, SCREEN[0]), (top, height, SCREEN[1])):
            if size <= screen:
                # Centred by its client area: the frame adds a title bar's height.
                self.assertLessEqual(abs(start + size / 2 - screen / 2), 30,
                                     (left, top, width, height))
            else:
                self.assertEqual(start, 0, (left, top, width, height))
        return left, top, width, height

    def check_both_windows(self, scale):
        program = self.start(env={"QT_SCALE_FACTOR": str(scale)})
        _, _, width, height = self.assertPlaced(program.window)
        self.assertEqual(self.display.geometry(program.window)[2], 410 * scale)
        self.display.key("ctrl+comma")
        self.assertPlaced(self.display.window(SETTINGS))
        return width, height

    def test_at_normal_scale_both_windows_are_centred(self):
        self.check_both_windows(1)

    def test_at_double_scale_the_title_bar_stays_on_the_screen(self):
        _, height = self.check_both_windows(2)
        self.assertGreater(height, SCREEN[1])  # the case at hand: higher than the screen


if __name__ == "__main__":
    unittest.main()
