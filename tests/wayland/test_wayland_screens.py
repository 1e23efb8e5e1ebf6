"""The main window on every screen and scale its users have, under Wayland: 1366 x 768, 1280 x 1024
and 1920 x 1080 at 100, 125, 150 and 200 % (QT_SCALE_FACTOR), natively under sway, one compositor
for each screen; and maximised under KWin. A Wayland program cannot place its window: the
compositor does. The program's part is a window that starts on the screen and is never larger than
the screen, with its buttons where the user can click them."""

import time
import unittest

from waylandsession import KWinSession, SwaySession, WaylandProgram, wait_for

SCREENS = ((1366, 768), (1280, 1024), (1920, 1080))
SCALES = (1, 1.25, 1.5, 2)
HELP = r".*Hilfe.*"
DESIGN_HEIGHT = 579


def sized(session_class, screen):
    return type(f"{session_class.__name__}{screen[0]}x{screen[1]}", (session_class,),
                {"size": screen})


class Placement:
    """The checks, for a session (self.session) and a program started in it at a scale."""

    def assertInside(self, outer, what):
        left, top, width, height = outer
        screen_width, screen_height = self.session.size
        self.assertTrue(left >= 0 and top >= 0 and left + width <= screen_width
                        and top + height <= screen_height,
                        f"{what}: {width}x{height} at {left},{top} on {screen_width}x{screen_height}")

    def logical(self, window, scale):
        return round(window.width / scale), round(window.height / scale)

    def click(self, program, scale, x, y):
        """A click at a place of the window's own pixels, counted from its middle (x) and from its
        top (y, where positive) or bottom (negative)."""
        window = program.window()
        width, height = self.logical(window, scale)
        self.session.click(window.left + (width // 2 + x) * scale,
                           window.top + (y if y >= 0 else height + y) * scale)

    def click_help(self, program, scale):
        """The bottom row's "Hilfe", right of the window's middle."""
        self.click(program, scale, 35 + 35, -41)

    def check_start_and_wide(self, program, scale):
        window = program.window()
        self.assertInside(window.outer, "start")
        width, height = self.logical(window, scale)
        self.assertEqual(width, 410)
        self.assertLessEqual(height, DESIGN_HEIGHT)
        # Shorter only where the designed height with a title bar does not fit.
        if height < DESIGN_HEIGHT:
            self.assertGreater((DESIGN_HEIGHT + 30) * scale, self.session.size[1])
        self.session.key("Return")  # "Neu" has the focus at the start
        self.session.key("shift+Tab", "Return")  # mode "Entschlüsseln"
        room = self.session.size[0] / scale
        wanted = 680 if 680 + 8 <= room else None
        wait_for(lambda: (self.logical(program.window(), scale)[0] == wanted if wanted
                          else program.window().width > 410 * scale), 10, "the wide window")
        wide = program.window()
        # Never wider than the screen; the compositor keeps its left edge.
        self.assertLessEqual(wide.outer[2], self.session.size[0])
        self.assertEqual(wide.height, window.height)
        # The bottom row answers a click, and Esc closes the help window.
        self.click_help(program, scale)
        wait_for(lambda: program.windows(HELP), 10, "the help window")
        self.assertInside(program.windows(HELP)[0].outer, "help")
        self.session.key("Escape")
        wait_for(lambda: not program.windows(HELP), 10, "the help window closed")


class SwayScreens(Placement, unittest.TestCase):
    def test_every_screen_and_scale(self):
        for screen in SCREENS:
            self.session = sized(SwaySession, screen)()
            try:
                for scale in SCALES:
                    with self.subTest(screen=screen, scale=scale):
                        program = WaylandProgram(self.session, env={"QT_SCALE_FACTOR": str(scale)})
                        try:
                            self.check_start_and_wide(program, scale)
                        finally:
                            program.close()
            finally:
                self.session.close()


class KWinScreens(Placement, unittest.TestCase):
    def test_at_every_scale_and_maximised(self):
        self.session = sized(KWinSession, (1366, 768))()
        try:
            for scale in SCALES:
                with self.subTest(scale=scale):
                    program = WaylandProgram(self.session, env={"QT_SCALE_FACTOR": str(scale)})
                    try:
                        self.check_start_and_wide(program, scale)
                        self.check_maximised(program, scale)
                    finally:
                        program.close()
        finally:
            self.session.close()

    def check_maximised(self, program, scale):
        self.session.maximise_active()
        wait_for(lambda: program.window().outer[2] == self.session.size[0], 10, "maximised")
        maximised = program.window()
        self.click(program, scale, -165 + 50, 70)  # "Neu"
        self.click(program, scale, -60 + 50, 70)  # mode "Zerkrypten"
        self.click(program, scale, -165 + 50, 70)  # "Neu"
        self.click(program, scale, 45 + 50, 70)  # mode "Entschlüsseln"
        time.sleep(0.5)
        self.assertEqual(program.window().outer, maximised.outer)
        self.click_help(program, scale)
        wait_for(lambda: program.windows(HELP), 10, "the help window of the maximised one")
        self.session.key("Escape")


if __name__ == "__main__":
    unittest.main()
