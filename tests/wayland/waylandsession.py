"""The real program under headless Wayland compositors, driven as a user drives it.

Each test gets a compositor of its own, with its own runtime folder and session bus
(dbus-run-session), and starts the program from a temporary program folder, as the user running the
tests (tests/wayland/run_unprivileged.sh makes root run them as nobody: sway refuses root).

- sway (wlroots, WLR_BACKENDS=headless): every window floats, as on a stacking desktop. Keys come
  from a virtual keyboard (wtype); the clipboard is read and written through the data control
  interface (wl-paste, wl-copy), which needs no focus. The program runs natively there.
- mutter (GNOME's compositor, --headless with a virtual monitor): keys come through its
  RemoteDesktop D-Bus interface. The program runs through mutter's XWayland there, so its windows
  and the clipboard are read through that X server (xwininfo, xdotool, xclip).
- KWin (KDE's compositor, kwin_wayland --virtual): keys through its fake input interface
  (fakeinput.py), the clipboard through the data control interface (wl-paste, wl-copy), windows
  through a KWin script over D-Bus. The program runs natively there.
"""

import itertools
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from fakeinput import FakeInput  # noqa: E402
from desktop_session import (TITLE, DesktopTestCase, Program, SessionProcesses,  # noqa: E402,F401
                             Timeout, XServerSession, read_text, stop, wait_for)

SETTINGS = "Einstellungen"


class Window:
    """A window as the compositor shows it: its client area on the screen, and whether it has the
    keyboard focus."""

    def __init__(self, ident, left, top, width, height, focused):
        self.id, self.left, self.top, self.width, self.height = ident, left, top, width, height
        self.focused = focused

    def centre(self):
        return (self.left + self.width / 2, self.top + self.height / 2)

    def contains(self, point):
        x, y = point
        return self.left <= x <= self.left + self.width and self.top <= y <= self.top + self.height

    def __repr__(self):
        return (f"Window({self.id}: {self.width}x{self.height} at {self.left},{self.top}"
                f"{', focused' if self.focused else ''})")


class Session(SessionProcesses):
    """A headless compositor with a runtime folder and session bus of its own, and one screen of
    `size`."""

    name = "compositor"
    size = (1280, 1024)

    def __init__(self):
        super().__init__()
        self.root = tempfile.mkdtemp(prefix=f"chiffrolan-{self.name}-")
        self.home = os.path.join(self.root, "home")
        self.runtime = os.path.join(self.root, "run")
        os.mkdir(self.home)
        os.mkdir(self.runtime, 0o700)
        self.log_path = os.path.join(self.root, f"{self.name}.log")
        self.env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.home,
                    "XDG_RUNTIME_DIR": self.runtime,
                    "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
                    "LANG": "C.UTF-8"}
        for variable in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
            if variable in os.environ:
                self.env[variable] = os.environ[variable]
        try:
            self.start()
        except BaseException:
            self.close()
            raise

    def start_compositor(self, argv, env):
        """Starts the compositor under a session bus of its own, in a process group of its own
        (so that it ends with every helper it started), and reads the bus's address."""
        bus_file = os.path.join(self.root, "bus")
        script = f'echo "$DBUS_SESSION_BUS_ADDRESS" > {bus_file}; exec "$@"'
        with open(self.log_path, "wb") as log:
            self.compositor = subprocess.Popen(
                ["dbus-run-session", "--", "sh", "-c", script, "sh", *argv],
                env=dict(self.env, **env), stdout=log, stderr=subprocess.STDOUT,
                start_new_session=True)
        address = wait_for(lambda: read_text(bus_file).strip(), 20, "the session bus")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def wait_for_socket(self, pattern, seconds=30):
        def found():
            if self.compositor.poll() is not None:
                raise RuntimeError(f"{self.name} ended: {read_text(self.log_path)}")
            names = [n for n in os.listdir(self.runtime) if re.fullmatch(pattern, n)]
            return names[0] if names else None
        return wait_for(found, seconds, f"{self.name}'s socket {pattern}")

    def close(self):
        self.end_processes()
        compositor = getattr(self, "compositor", None)
        if compositor is not None:
            stop(compositor, seconds=10, group=True)
        shutil.rmtree(self.root, ignore_errors=True)

    def settle(self, seconds=0.15):
        time.sleep(seconds)

    def window(self, title, pid, seconds=10.0):
        return wait_for(lambda: (self.windows(title, pid) or [None])[0], seconds,
                        f"window '{title}'")


class SwaySession(Session):
    name = "sway"

    def start(self):
        config = os.path.join(self.root, "sway.conf")
        with open(config, "w") as file:
            file.write("xwayland disable\n"
                       f"output HEADLESS-1 resolution {self.size[0]}x{self.size[1]}\n"
                       "input * xkb_layout de\n"
                       "for_window [title=\".*\"] floating enable\n")
        self.start_compositor(["sway", "-c", config],
                              {"WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1",
                               "WLR_RENDERER": "pixman"})
        display = self.wait_for_socket(r"wayland-\d+")
        ipc = self.wait_for_socket(r"sway-ipc\..*\.sock")
        self.env.update(WAYLAND_DISPLAY=display, SWAYSOCK=os.path.join(self.runtime, ipc),
                        XDG_SESSION_TYPE="wayland", XDG_CURRENT_DESKTOP="sway")
        wait_for(lambda: self.query("swaymsg", "-t", "get_outputs").returncode == 0, 20,
                 "sway's IPC")
        # A keyboard that stays: without one the seat has no keyboard, and the keys of each short
        # wtype would come before a program has bound the keyboard that wtype brings.
        self.spawn(["wtype", "-s", "100000000"])
        self.settle(0.3)

    # -- windows --------------------------------------------------------------------------------

    def windows(self, title, pid):
        tree = json.loads(self.run("swaymsg", "-t", "get_tree"))
        found = []

        def walk(node):
            if node.get("pid") == pid and re.fullmatch(title, node.get("name") or ""):
                rect, inner = node["rect"], node["window_rect"]
                found.append(Window(node["id"], rect["x"] + inner["x"], rect["y"] + inner["y"],
                                    inner["width"], inner["height"], node.get("focused", False)))
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)

        walk(tree)
        return found

    # -- input ----------------------------------------------------------------------------------

    def key(self, *keys):
        """Presses keys by their X names, each with its modifiers: "Return", "ctrl+shift+c"."""
        for combination in keys:
            *modifiers, name = combination.split("+")
            argv = ["wtype"]
            for modifier in modifiers:
                argv += ["-M", modifier]
            argv += ["-k", name]
            for modifier in reversed(modifiers):
                argv += ["-m", modifier]
            self.run(*argv)
            self.settle(0.1)
        self.settle()

    def type(self, text):
        self.run("wtype", "-d", "20", text)
        self.settle()

    # -- clipboard ------------------------------------------------------------------------------

    def clipboard(self, target="text/plain;charset=utf-8"):
        result = self.query("wl-paste", "--no-newline", "--type", target)
        return result.stdout.decode("utf-8") if result.returncode == 0 else None

    def clipboard_types(self):
        result = self.query("wl-paste", "--list-types")
        return result.stdout.decode().split() if result.returncode == 0 else []

    def set_clipboard(self, text):
        """Puts text on the clipboard as another program does; wl-copy serves it until replaced."""
        process = self.spawn(["wl-copy", "--foreground", "--type", "text/plain;charset=utf-8"],
                             stdin=subprocess.PIPE)
        process.stdin.write(text.encode("utf-8"))
        process.stdin.close()
        wait_for(lambda: self.clipboard() == text, what="the clipboard")


class MutterSession(Session, XServerSession):
    name = "mutter"

    def start(self):
        self.start_compositor(["mutter", "--wayland", "--headless", "--virtual-monitor",
                               f"{self.size[0]}x{self.size[1]}"], {})
        display = self.wait_for_socket(r"wayland-\d+")
        x11 = wait_for(lambda: re.search(r"Using public X11 display (:\d+)",
                                         read_text(self.log_path)), 30, "mutter's XWayland")
        auth = self.wait_for_socket(r"\.mutter-Xwaylandauth\..*")
        self.env.update(WAYLAND_DISPLAY=display, DISPLAY=x11.group(1),
                        XAUTHORITY=os.path.join(self.runtime, auth),
                        XDG_SESSION_TYPE="wayland", XDG_CURRENT_DESKTOP="GNOME")
        wait_for(lambda: self.query("xdotool", "getdisplaygeometry").returncode == 0, 30,
                 "mutter's X server")
        self.keyboard = RemoteKeyboard(self.env["DBUS_SESSION_BUS_ADDRESS"])

    def close(self):
        keyboard = getattr(self, "keyboard", None)
        if keyboard is not None:
            keyboard.close()
        super().close()

    # -- windows --------------------------------------------------------------------------------

    def windows(self, title, pid):
        result = self.query("xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid),
                            "--name", f"^{title}$")
        focus = self.query("xdotool", "getwindowfocus").stdout.strip()
        found = []
        for ident in result.stdout.split():
            found.append(Window(int(ident), *self.geometry(int(ident)), ident == focus))
        return found

    # -- input ----------------------------------------------------------------------------------

    def key(self, *keys):
        for combination in keys:
            self.keyboard.press(*combination.split("+"))
            self.settle(0.1)
        self.settle()

    def type(self, text):
        for character in text:
            self.keyboard.press(character)
        self.settle()

    # The clipboard is XWayland's, read and served through its X server (XServerSession).


class KWinSession(Session):
    name = "kwin"

    def start(self):
        # kwin_wayland carries a file capability (cap_sys_resource), and where the container's
        # bounding set lacks it, the kernel refuses to run it; a copy carries none. KWin uses its
        # own Qt platform only in a program named kwin_wayland.
        binary = os.path.join(self.root, "kwin", "kwin_wayland")
        os.mkdir(os.path.dirname(binary))
        shutil.copy("/usr/bin/kwin_wayland", binary)
        self.start_compositor(
            [binary, "--virtual", "--width", str(self.size[0]), "--height", str(self.size[1]),
             "--socket", "wayland-kwin", "--no-lockscreen", "--no-global-shortcuts"],
            {"KWIN_WAYLAND_NO_PERMISSION_CHECKS": "1", "QT_LOGGING_RULES": "kwin_scripting=true"})
        display = self.wait_for_socket(r"wayland-kwin")
        self.env.update(WAYLAND_DISPLAY=display, XDG_SESSION_TYPE="wayland",
                        XDG_CURRENT_DESKTOP="KDE")
        self.input = wait_for(lambda: self.connect_input(), 20, "KWin's fake input")
        self.queries = itertools.count()
        self.script = os.path.join(self.root, "fenster.js")

    def connect_input(self):
        try:
            return FakeInput(os.path.join(self.runtime, self.env["WAYLAND_DISPLAY"]))
        except (OSError, RuntimeError):
            return None

    def close(self):
        keyboard = getattr(self, "input", None)
        if keyboard is not None:
            keyboard.close()
        super().close()

    # -- windows --------------------------------------------------------------------------------

    def run_script(self, body):
        """Runs a KWin script (loaded and started over D-Bus) and returns what it prints with
        print(): KWin writes that, marked, into its log."""
        marker = f"chiffrolan-skript-{next(self.queries)}"
        with open(self.script, "w") as file:
            file.write(body.replace("print(", f"print('{marker} ' + "))
        import dbus  # python3-dbus
        bus = dbus.bus.BusConnection(self.env["DBUS_SESSION_BUS_ADDRESS"])
        try:
            scripting = dbus.Interface(bus.get_object("org.kde.KWin", "/Scripting"),
                                       "org.kde.kwin.Scripting")
            scripting.loadScript(self.script)
            scripting.start()
            line = wait_for(lambda: [entry for entry in read_text(self.log_path).splitlines()
                                     if marker in entry], 10, "KWin's script")[-1]
            scripting.unloadScript(self.script)
        finally:
            bus.close()
        return line.split(marker, 1)[1].strip()

    def windows(self, title, pid):
        printed = self.run_script(
            "const found = [];\n"
            "for (const w of workspace.clientList()) {\n"
            "    const g = w.frameGeometry;\n"
            "    found.push({caption: w.caption, pid: w.pid, active: w.active,\n"
            "                rect: [g.x, g.y, g.width, g.height]});\n"
            "}\n"
            "print(JSON.stringify(found));\n")
        found = []
        for window in json.loads(printed):
            if window["pid"] == pid and re.fullmatch(title, window["caption"]):
                left, top, width, height = (round(v) for v in window["rect"])
                found.append(Window(len(found), left, top, width, height, window["active"]))
        return found

    # -- input ----------------------------------------------------------------------------------

    def key(self, *keys):
        """Presses keys by their X names, each with its modifiers: "Return", "ctrl+shift+c"."""
        for combination in keys:
            self.input.press(*combination.split("+"))
            self.settle(0.1)
        self.settle()

    def type(self, text):
        for character in text:
            if character.isupper():
                self.input.press("shift", character.lower())
            else:
                self.input.press(character)
            time.sleep(0.02)
        self.settle()

    # -- clipboard ------------------------------------------------------------------------------

    clipboard = SwaySession.clipboard
    clipboard_types = SwaySession.clipboard_types
    set_clipboard = SwaySession.set_clipboard


class RemoteKeyboard:
    """Keys through mutter's RemoteDesktop interface, by their X key symbols; mutter finds the key
    and the level (Shift) in its keymap."""

    KEYSYMS = {"Return": 0xff0d, "Tab": 0xff09, "Up": 0xff52, "comma": 0x2c, "shift": 0xffe1,
               "ctrl": 0xffe3}

    def __init__(self, address):
        import dbus  # python3-dbus
        self.dbus = dbus
        self.bus = dbus.bus.BusConnection(address)
        service = "org.gnome.Mutter.RemoteDesktop"
        wait_for(lambda: self.bus.name_has_owner(service), 30, "mutter's RemoteDesktop")
        desktop = self.bus.get_object(service, "/org/gnome/Mutter/RemoteDesktop")
        path = desktop.CreateSession(dbus_interface="org.gnome.Mutter.RemoteDesktop")
        self.session = dbus.Interface(self.bus.get_object(service, path),
                                      "org.gnome.Mutter.RemoteDesktop.Session")
        self.session.Start()
        # mutter loses the first key of a new virtual keyboard: a Shift goes first.
        self.press("shift")
        time.sleep(0.3)

    def keysym(self, name):
        if name in self.KEYSYMS:
            return self.KEYSYMS[name]
        code = ord(name)
        return code if code < 0x100 else 0x1000000 + code

    def send(self, keysym, pressed):
        self.session.NotifyKeyboardKeysym(self.dbus.UInt32(keysym), pressed)
        time.sleep(0.03)

    def press(self, *names):
        keysyms = [self.keysym(name) for name in names]
        for keysym in keysyms:
            self.send(keysym, True)
        for keysym in reversed(keysyms):
            self.send(keysym, False)

    def close(self):
        try:
            self.session.Stop()
        except self.dbus.exceptions.DBusException:
            pass
        self.bus.close()


class WaylandProgram(Program):
    """The program in the compositor's session; its windows are found by its process. With
    shown=False the test waits for the window as it knows how."""

    def __init__(self, session, shown=True, **kwargs):
        self.shown = shown
        super().__init__(session, **kwargs)

    def wait_until_shown(self):
        if self.shown:
            self.window()

    def window(self, title=TITLE, seconds=20.0):
        return self.session.window(title, self.process.pid, seconds)

    def windows(self, title):
        return self.session.windows(title, self.process.pid)


class WaylandTestCase(DesktopTestCase):
    """A test with a compositor of its own (Session: the compositor's class)."""

    Session = None
    Program = WaylandProgram

    def make_session(self):
        return self.Session()
