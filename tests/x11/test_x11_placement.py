"""Where the windows appear, on every screen and scale the program's users have: 1366 x 768,
1280 x 1024 and 1920 x 1080, at 100, 125, 150 and 200 % (QT_SCALE_FACTOR). One X server for each
screen, the program started at each scale in it: the whole window lies on the screen, also after it
widens and when the user has maximised it, and the buttons at its right and bottom edges answer
clicks. Once more under kwin_x11, for placement and focus beside openbox."""

import os
import subprocess
import time
import unittest

from x11session import Display, Timeout, X11Program, wait_for

SCREENS = ((1366, 768), (1280, 1024), (1920, 1080))
SCALES = (1, 1.25, 1.5, 2)
HELP = r".*Hilfe.*"
SETTINGS = "Einstellungen"

# The main window's design: the client area's height, the top panel's and the bottom bands'.
DESIGN_HEIGHT = 579
TOP_ROW_Y = 70  # the middle of the top row, from the client area's top
BOTTOM_ROW_FROM_BOTTOM = 41  # the middle of the bottom row, from the client area's bottom
ASSUMED_FRAME_HEIGHT = 36  # what the program assumes where the window manager reports no frame


class Cell:
    """The program at one scale on one screen, and where the user finds its buttons: the places
    are the window's own pixels (the design's), which the scale turns into the screen's."""

    def __init__(self, display, scale, window_manager):
        self.display, self.scale, self.window_manager = display, scale, window_manager
        self.program = X11Program(display, env={"QT_SCALE_FACTOR": str(scale)})
        self.window = self.program.window

    def logical_size(self):
        """The client area in the window's own pixels (the platform rounds them to the screen's,
        so they may be a fraction off)."""
        _, _, width, height = self.display.geometry(self.window)
        return width / self.scale, height / self.scale

    def click(self, x, y):
        self.program.click(round(x * self.scale), round(y * self.scale))

    def middle(self):
        return round(self.logical_size()[0]) // 2

    # Left edges around the middle of the width that the last layout step set, as it puts the
    # buttons; each button's middle. (A size the user or the desktop gives the window moves no
    # control until the next step.)
    def click_new(self, middle=None):
        self.click((middle or self.middle()) - 165 + 50, TOP_ROW_Y)

    def click_mode_encrypt(self, middle=None):
        self.click((middle or self.middle()) - 60 + 50, TOP_ROW_Y)

    def click_mode_decrypt(self, middle=None):
        self.click((middle or self.middle()) + 45 + 50, TOP_ROW_Y)

    def click_help(self):
        self.click(self.middle() + 35 + 35, round(self.logical_size()[1]) - BOTTOM_ROW_FROM_BOTTOM)

    def click_copy_text(self):
        self.click(self.middle() + 110 + 35, round(self.logical_size()[1]) - BOTTOM_ROW_FROM_BOTTOM)

    def maximised(self):
        state = self.display.run("xprop", "-id", str(self.window), "_NET_WM_STATE")
        return "_NET_WM_STATE_MAXIMIZED_VERT" in state and "_NET_WM_STATE_MAXIMIZED_HORZ" in state


class EveryScreen(unittest.TestCase):
    def assertOnScreen(self, display, window, what):
        left, top, width, height = display.frame(window)
        screen_width, screen_height = display.size
        self.assertTrue(left >= 0 and top >= 0 and left + width <= screen_width
                        and top + height <= screen_height,
                        f"{what}: {width}x{height} at {left},{top} on {screen_width}x{screen_height}")

    def wait_for_width(self, cell, width):
        """The window's width in its own pixels once a step has set it: the designed one where
        it fits, else what the screen leaves beside the frame."""
        frame_width = self.display_frame_width(cell)
        room = cell.display.size[0] / cell.scale - frame_width
        expected = width if width <= room else room
        try:
            wait_for(lambda: abs(cell.logical_size()[0] - expected) <= 2, 10,
                     f"the window {width} wide")
        except Timeout:
            self.fail(f"{cell.logical_size()[0]} wide, {width} wanted, {room:.1f} room")

    def display_frame_width(self, cell):
        _, _, outer, _ = cell.display.frame(cell.window)
        _, _, inner, _ = cell.display.geometry(cell.window)
        return (outer - inner) / cell.scale

    def check_cell(self, display, scale, window_manager="openbox"):
        cell = Cell(display, scale, window_manager)
        try:
            self.assertOnScreen(display, cell.window, "start")
            width, height = cell.logical_size()
            self.assertAlmostEqual(width, 410, delta=1)
            # As high as designed, or as high as the screen leaves (with a few pixels' slack for the
            # rounding of the frame's sides). A window manager that reports no frame leaves the
            # program to assume one: a title bar and borders, 36 pixels.
            _, _, _, outer = display.frame(cell.window)
            frame_height = outer / scale - height
            room = display.size[1] / scale - (frame_height or ASSUMED_FRAME_HEIGHT)
            self.assertTrue(abs(height - DESIGN_HEIGHT) <= 1 or room - 3 <= height < DESIGN_HEIGHT,
                            f"{height:.1f} high, {room:.1f} room")
            self.assertEqual(display.query("xdotool", "getactivewindow").stdout.strip(),
                             str(cell.window).encode())

            # "Neu", then the mode "Entschlüsseln": the window widens as far as the screen lets it.
            cell.click_new()
            cell.click_mode_decrypt()
            self.wait_for_width(cell, 680)
            self.assertOnScreen(display, cell.window, "wide")

            # The bottom row's "Hilfe" answers a click; the help window lies on the screen too, and
            # Esc closes it.
            cell.click_help()
            help_window = display.window(HELP)
            wait_for(lambda: display.frame(help_window)[2] > 0, what="the help window framed")
            self.assertOnScreen(display, help_window, "help")
            display.activate(help_window)
            display.key("Escape")
            wait_for(lambda: not display.windows(HELP), what="the help window closed")

            # Maximised by the user, the window stays so through the mode changes.
            wide_middle = cell.middle()
            display.run("wmctrl", "-i", "-r", str(cell.window), "-b",
                        "add,maximized_vert,maximized_horz")
            wait_for(cell.maximised, what="the window maximised")
            wait_for(lambda: display.frame(cell.window)[2] >= display.size[0] - 2,
                     what="the window at the screen's width")
            display.activate(cell.window)
            display.settle(1.0)  # the program lays its controls out for the new size
            size = display.geometry(cell.window)[2:]
            cell.click_new(wide_middle)
            cell.click_mode_encrypt(wide_middle)  # lays the controls out for the maximised width
            cell.click_new()
            cell.click_mode_decrypt()
            time.sleep(0.5)
            self.assertTrue(cell.maximised(), "no longer maximised")
            self.assertEqual(display.geometry(cell.window)[2:], size)
            self.assertOnScreen(display, cell.window, "maximised")
            # The buttons stand around the maximised window's middle: the mode "Entschlüsseln"
            # left the focus in the text view, and the bottom row's "Text kopieren" copies it.
            display.type("Mitte")
            cell.click_copy_text()
            wait_for(lambda: display.clipboard() == "Mitte", what="the copied text")
        except BaseException:
            display.screenshot(os.path.join(os.environ.get("CHIFFROLAN_BUILD", "."),
                                            f"x11-placement-{window_manager}-{scale}.png"))
            raise
        finally:
            cell.program.close()

    def test_every_screen_and_scale(self):
        for screen in SCREENS:
            display = Display(screen)
            try:
                for scale in SCALES:
                    with self.subTest(screen=screen, scale=scale):
                        self.check_cell(display, scale)
            finally:
                display.close()

    def test_the_settings_window_is_centred_on_a_small_screen(self):
        display = Display((1366, 768))
        try:
            program = X11Program(display, env={"QT_SCALE_FACTOR": "2"})
            display.key("ctrl+comma")
            settings = display.window(SETTINGS)
            self.assertOnScreen(display, settings, "settings")
            left, top, width, height = display.frame(settings)
            self.assertLessEqual(abs(left + width / 2 - 683), 30)
            self.assertLessEqual(abs(top + height / 2 - 384), 30)
            program.close()
        finally:
            display.close()

    def test_under_kwin(self):
        display = Display((1366, 768), "kwin_x11")
        try:
            self.check_cell(display, 1.5, "kwin_x11")
        finally:
            display.close()


if __name__ == "__main__":
    unittest.main()
