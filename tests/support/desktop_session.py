"""What the X11 and the Wayland test tiers share: where the built program is, polling for a
condition, the processes a desktop session starts and how they end, the program started from a
program folder of its own, an X server's windows and selections, and the test case around a
session.

A tier adds its session (an X server, a compositor) as a SessionProcesses with `home` and
`close()`, its Program with the way it finds the program's window, and a DesktopTestCase that
makes the two:

    class MyTestCase(DesktopTestCase):
        Program = MyProgram

        def make_session(self):
            return MySession()
"""

import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

BUILD = os.environ.get("CHIFFROLAN_BUILD", os.path.join(os.path.dirname(__file__), "../../build"))
PROGRAM_FOLDER = os.path.join(BUILD, "program")
# What a program folder holds: the program and its help file.
PROGRAM_FILES = ("Chiffrolan", "Chiffrolan-Hilfe.chm")
# The main window: the program's name and its version.
TITLE = r"Chiffrolan [0-9.]+"


class Timeout(AssertionError):
    pass


def wait_for(condition, seconds=10.0, what="condition"):
    """Polls until condition() returns a true value, and returns it."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Timeout(f"timed out waiting for {what}")
        time.sleep(0.05)


def read_text(path):
    """A text file's content, "" while there is none."""
    try:
        with open(path, encoding="utf-8", errors="replace") as file:
            return file.read()
    except FileNotFoundError:
        return ""


def file_content(path):
    """A file's bytes, or None while there is none."""
    try:
        with open(path, "rb") as file:
            return file.read()
    except FileNotFoundError:
        return None


def stop(process, seconds=5.0, group=False):
    """Ends a process: SIGTERM, SIGKILL when it has not ended within the time, and waits for it
    either way, so that none outlives its test or stays unreaped. With group, the signals go to
    the process group it leads, helpers it started included."""
    if process.poll() is not None:
        return

    def send(signal_number):
        try:
            if group:
                os.killpg(process.pid, signal_number)
            else:
                process.send_signal(signal_number)
        except ProcessLookupError:
            pass

    send(signal.SIGTERM)
    try:
        process.wait(seconds)
    except subprocess.TimeoutExpired:
        send(signal.SIGKILL)
        process.wait()


class SessionProcesses:
    """The programs a desktop session starts, the program under test among them: they run in the
    session's environment (`self.env`, which the session sets up) and end with the session."""

    def __init__(self):
        self.processes = []
        self.env = {}

    def spawn(self, argv, stderr_to=subprocess.DEVNULL, env=None, **kwargs):
        """Starts a program in the session's environment, with `env` added to it."""
        process = subprocess.Popen(argv, env=dict(self.env, **(env or {})),
                                   stdout=subprocess.DEVNULL, stderr=stderr_to, **kwargs)
        self.processes.append(process)
        return process

    def query(self, *argv, input=None):
        return subprocess.run(argv, env=self.env, input=input, capture_output=True, timeout=30)

    def run(self, *argv, input=None):
        result = self.query(*argv, input=input)
        if result.returncode != 0:
            raise RuntimeError(f"{argv}: {result.stderr.decode(errors='replace')}")
        return result.stdout.decode()

    def end_processes(self):
        """Ends every program started, the last first."""
        for process in reversed(self.processes):
            stop(process)


class XServerSession(SessionProcesses):
    """A session with an X server (DISPLAY in `self.env`): its windows, read with xwininfo, and its
    selections, read and served with xclip as any other program does."""

    def geometry(self, window):
        """A window's client area: left, top, width, height on the screen. (xwininfo gives the
        absolute place of a window that the window manager has put into a frame.)"""
        values = {}
        for line in self.run("xwininfo", "-id", str(window)).splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def selection(self, selection, target="UTF8_STRING"):
        result = self.query("xclip", "-selection", selection, "-o", "-t", target)
        return result.stdout.decode("utf-8") if result.returncode == 0 else None

    def clipboard(self, target="UTF8_STRING"):
        """The clipboard's content in this format, None when it offers none."""
        return self.selection("clipboard", target)

    def clipboard_types(self):
        return (self.clipboard("TARGETS") or "").split()

    def primary(self):
        """The primary selection: what a middle click pastes."""
        return self.selection("primary")

    def serve_selection(self, selection, text):
        """Offers text in a selection as another program does: xclip serves it until replaced."""
        process = self.spawn(["xclip", "-selection", selection, "-i", "-quiet"],
                             stdin=subprocess.PIPE)
        process.stdin.write(text.encode("utf-8"))
        process.stdin.close()
        wait_for(lambda: self.selection(selection) == text, what=f"the {selection} selection")

    def set_clipboard(self, text):
        self.serve_selection("clipboard", text)

    def set_primary(self, text):
        self.serve_selection("primary", text)


class Program:
    """The built program, started in a session from a temporary program folder of its own.

    files: name and content of files to put in the folder; updater: the content of an Update.Exe
    to put beside the program; env: variables added to the program's environment; prepare:
    called with the folder once it holds the files, before the program starts. A tier's subclass
    waits in `wait_until_shown()` until the session shows the program's window."""

    def __init__(self, session, files=None, updater=None, env=None, prepare=None):
        self.session = session
        self.folder = tempfile.mkdtemp(prefix="chiffrolan-program-")
        os.chmod(self.folder, 0o755)
        for name in PROGRAM_FILES:
            shutil.copy2(os.path.join(PROGRAM_FOLDER, name), self.folder)
        for name, content in (files or {}).items():
            with open(self.path(name), "wb") as file:
                file.write(content)
        if updater is not None:
            with open(self.path("Update.Exe"), "wb") as file:
                file.write(updater)
            os.chmod(self.path("Update.Exe"), 0o755)
        if prepare is not None:
            prepare(self.folder)
        # Beside the session's home, so that the program folder may be made read-only and holds
        # only what the program puts there.
        self.log = tempfile.NamedTemporaryFile(dir=session.home, prefix="ausgabe-", suffix=".log")
        self.process = session.spawn([self.path("Chiffrolan")], cwd=self.folder,
                                     stderr_to=self.log, env=env)
        try:
            self.wait_until_shown()
        except Timeout as error:
            message = f"{error}; exit status: {self.process.poll()}; output: {self.output()}"
            self.close()
            raise Timeout(message) from None

    def wait_until_shown(self):
        pass

    def path(self, name):
        return os.path.join(self.folder, name)

    def output(self):
        """What the program wrote to its standard error so far: warnings, for one."""
        self.log.flush()
        return read_text(self.log.name)

    def ended(self, seconds=5.0):
        """Whether the process has ended within the time."""
        try:
            self.process.wait(seconds)
            return True
        except subprocess.TimeoutExpired:
            return False

    def close(self):
        stop(self.process)
        self.log.close()
        shutil.rmtree(self.folder, ignore_errors=True)


class DesktopTestCase(unittest.TestCase):
    """A test with a desktop session of its own (`self.session`), closed after the test with every
    program the test started."""

    Program = Program

    def make_session(self):
        raise NotImplementedError

    def setUp(self):
        self.session = self.make_session()
        self.programs = []

    def tearDown(self):
        for program in self.programs:
            program.close()
        self.session.close()

    def start(self, **kwargs):
        """Starts the program (Program's arguments) and waits until its window is shown."""
        program = self.Program(self.session, **kwargs)
        self.programs.append(program)
        return program

    def assertEventually(self, get, expected, seconds=5.0):
        """The program works through its input as it finds the time: asks `get()` until it gives
        what is expected, and fails with the last answer."""
        deadline = time.monotonic() + seconds
        while True:
            value = get()
            if value == expected or time.monotonic() > deadline:
                break
            time.sleep(0.05)
        self.assertEqual(value, expected)
