"""What the X11 and the Wayland test tiers share: where the built program is, the main window's
title, polling for a condition, and the processes that a test's desktop session starts."""

import os
import subprocess
import time

BUILD = os.environ.get("CHIFFROLAN_BUILD", os.path.join(os.path.dirname(__file__), "../../build"))
PROGRAM_FOLDER = os.path.join(BUILD, "program")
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
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
