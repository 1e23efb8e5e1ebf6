"""The real program under a real X server, driven as a user drives it.

Each test gets an X server of its own (Xvfb) with a window manager (openbox) and a German keyboard
(setxkbmap de), and starts the program from a temporary program folder. Keys and clicks go
through XTEST (xdotool), the clipboard is the X server's own (xclip). Controls are found where the
user sees them: at their place in the window, or by a window's title.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from desktop_session import (BUILD, TITLE, DesktopTestCase, Program, Timeout,  # noqa: E402,F401
                             XServerSession, file_content, stop, wait_for)


class Display(XServerSession):
    """An X server with a window manager and a German keyboard, for one test: a screen of 1280 x
    1024 and openbox, unless the test asks for another size or kwin_x11."""

    def __init__(self, screen=(1280, 1024), window_manager="openbox"):
        super().__init__()
        self.size = screen
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{screen[0]}x{screen[1]}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as pipe:
            number = pipe.readline().strip()
        self.home = tempfile.mkdtemp(prefix="chiffrolan-x11-home-")
        try:
            if not number:
                raise RuntimeError("Xvfb did not start")
            self.name = ":" + number
            self.env = dict(os.environ, DISPLAY=self.name)
            for variable in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XAUTHORITY"):
                self.env.pop(variable, None)
            self.env["HOME"] = self.home
            self.env["XDG_CONFIG_HOME"] = os.path.join(self.home, ".config")
            self.env["XDG_RUNTIME_DIR"] = self.home
            self.run("setxkbmap", "de")
            if window_manager == "kwin_x11":
                # KWin without compositing (Xvfb has no GL).
                self.wm = self.spawn(["kwin_x11", "--replace"],
                                     env={"KWIN_COMPOSE": "N", "QT_QPA_PLATFORM": "xcb"})
            else:
                self.wm = self.spawn(["openbox", "--sm-disable"])
            # The window manager announces itself early in its start; the desktops it sets up
            # later.
            wait_for(lambda: self.query("wmctrl", "-d").stdout.strip(), seconds=30,
                     what="the window manager")
            time.sleep(0.3)
        except BaseException:
            self.close()
            raise

    def close(self):
        self.end_processes()
        stop(self.xvfb)
        shutil.rmtree(self.home, ignore_errors=True)

    # -- windows --------------------------------------------------------------------------------

    def windows(self, title):
        """The visible windows whose whole title matches this (regular expression)."""
        result = self.query("xdotool", "search", "--onlyvisible", "--name", f"^{title}$")
        return [int(w) for w in result.stdout.split()]

    def window(self, title, seconds=10.0):
        return wait_for(lambda: (self.windows(title) or [None])[0], seconds, f"window '{title}'")

    def frame(self, window):
        """The window with the frame the window manager put around it: left, top, width,
        height on the screen."""
        left, top, width, height = self.geometry(window)
        extents = self.run("xprop", "-id", str(window), "_NET_FRAME_EXTENTS").partition("=")[2]
        frame_left, frame_right, frame_top, frame_bottom = (int(v) for v in extents.split(","))
        return (left - frame_left, top - frame_top, width + frame_left + frame_right,
                height + frame_top + frame_bottom)

    def activate(self, window):
        self.run("xdotool", "windowactivate", "--sync", str(window))

    # -- input ----------------------------------------------------------------------------------

    def click(self, window, x, y, button=1):
        """Clicks at a place of the window's client area."""
        left, top, _, _ = self.geometry(window)
        self.run("xdotool", "mousemove", str(left + x), str(top + y))
        self.settle(0.05)
        self.run("xdotool", "click", str(button))
        self.settle()

    def key(self, *keys):
        """Presses keys by their X names, e.g. "Return", "ctrl+a", "adiaeresis"."""
        self.run("xdotool", "key", "--delay", "30", *keys)
        self.settle()

    def type(self, text):
        self.run("xdotool", "type", "--delay", "30", text)
        self.settle()

    def settle(self, seconds=0.15):
        time.sleep(seconds)

    # -- what the user reads --------------------------------------------------------------------

    def copied(self, keys, marker="vorher auf der Zwischenablage"):
        """What pressing `keys` puts on the clipboard: "" when they copy nothing."""
        self.set_clipboard(marker)
        self.key(*keys)
        try:
            return wait_for(lambda: self.clipboard() != marker and [self.clipboard()], 2.0,
                            "a copy")[0]
        except Timeout:
            return ""

    def field_text(self, marker="vorher ausgewählt"):
        """The text of the focused one-line field, read as a user reads it: selected from the end
        to the start (which puts it into the primary selection, for a field that shows its text),
        then the caret back at the end. "" for an empty field."""
        self.set_primary(marker)
        self.key("End", "shift+Home")
        try:
            return wait_for(lambda: self.primary() != marker and [self.primary()], 2.0,
                            "a selection")[0]
        except Timeout:
            return ""
        finally:
            self.key("End")

    def screenshot(self, path):
        self.query("import", "-window", "root", path)


class X11Program(Program):
    """The program on the X server: `window` is its main window, active once it is shown."""

    def wait_until_shown(self):
        display = self.session
        try:
            self.window = self.shown_window()
        except Timeout as error:
            every = display.query("xdotool", "search", "--name", ".").stdout.split()
            names = [display.query("xdotool", "getwindowname", w).stdout.decode().strip()
                     for w in every]
            raise Timeout(f"{error}; managed: {display.query('wmctrl', '-l').stdout.decode()}; "
                          f"all: {names}; window manager running: {display.wm.poll() is None}"
                          ) from None
        display.activate(self.window)
        display.settle(0.3)

    def shown_window(self):
        """The main window, once the window manager has shown it. Under load openbox now and then
        drops the request to show a window that a program makes right after openbox's own start:
        the program has shown its window, and openbox shows nothing. The request then goes again,
        once."""
        try:
            return self.session.window(TITLE, seconds=10)
        except Timeout:
            unmapped = self.session.query("xdotool", "search", "--name", f"^{TITLE}$").stdout.split()
            if self.process.poll() is not None or not unmapped:
                raise
            print("the main window is not shown yet: showing it again", file=sys.stderr)
            for window in unmapped:
                self.session.query("xdotool", "windowmap", window)
            return self.session.window(TITLE, seconds=20)

    def click(self, x, y, button=1):
        self.session.click(self.window, x, y, button)

    def width(self):
        return self.session.geometry(self.window)[2]


# Where the user finds the main window's controls: the middle of each, in the client area.
# Their places follow the window's two widths, narrow (410) and wide (680).
TOP_ROW_Y = 70
BOTTOM_ROW_Y = 579 - 61 + 8 + 12
PASSWORD_ROW_Y = 129


def neu(wide=False):
    return (225 if wide else 90, TOP_ROW_Y)


def mode_encrypt(wide=False):
    return (330 if wide else 195, TOP_ROW_Y)


def mode_decrypt(wide=False):
    return (435 if wide else 300, TOP_ROW_Y)


def settings_button(wide=False):
    return (510 if wide else 375, TOP_ROW_Y)


def bottom_button(index, wide=False):
    """The bottom row: 0 "Zerkrypten", 1 "Entschlüsseln", 2 "Beenden", 3 "Hilfe",
    4 "Text kopieren"."""
    lefts = (150, 225, 300, 375, 450) if wide else (15, 90, 165, 240, 315)
    return (lefts[index] + 35, BOTTOM_ROW_Y)


def password_field(wide=False):
    """The password field, left of its show/hide symbol (after a mode button)."""
    return ((360 if wide else 176) + 30, PASSWORD_ROW_Y)


def eye(wide=False):
    """The password field's show/hide symbol, at the field's right end."""
    return ((360 if wide else 176) + 104 - 14, PASSWORD_ROW_Y)


def spinner_up(wide=False):
    return ((290 if wide else 115) + 48, 123)


TEXT_AREA = (200, 300)

# The settings window's "Update" button, in its client area.
UPDATE_BUTTON = (136 + 37, 237 + 6 + 12)


class X11TestCase(DesktopTestCase):
    """A test with an X server of its own (`self.display`); the program is started by the test."""

    Program = X11Program

    def make_session(self):
        return Display()

    def setUp(self):
        super().setUp()
        self.display = self.session

    def tearDown(self):
        # A failed test leaves a picture of the screen in the build folder.
        outcome = getattr(self, "_outcome", None)
        if outcome is not None and not outcome.success:
            self.display.screenshot(os.path.join(BUILD, f"x11-failure-{self.id()}.png"))
        super().tearDown()
