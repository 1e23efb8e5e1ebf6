"""Keys for KWin through its fake input interface (org_kde_kwin_fake_input, version 4),
which KWin offers every client when it runs with KWIN_WAYLAND_NO_PERMISSION_CHECKS=1. The few
messages this takes are written onto the Wayland socket by hand: no Wayland library is needed."""

import socket
import struct

# Linux input event codes (linux/input-event-codes.h) of the keys the tests press, for the US
# layout that KWin starts with.
KEYS = {
    "Escape": 1, "minus": 12, "BackSpace": 14, "Tab": 15, "Return": 28, "ctrl": 29, "shift": 42,
    "comma": 51, "period": 52, "alt": 56, "space": 57, "F1": 59, "Home": 102, "Up": 103,
    "Prior": 104, "Left": 105, "Right": 106, "End": 107, "Down": 108, "Next": 109,
}
for index, row in enumerate(("1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm")):
    first = (2, 16, 30, 44)[index]
    for offset, letter in enumerate(row):
        KEYS[letter] = first + offset

WL_DISPLAY = 1
# Requests and events by their number in the interfaces' order of declaration.
DISPLAY_SYNC, DISPLAY_GET_REGISTRY = 0, 1
DISPLAY_ERROR = 0
REGISTRY_BIND = 0
REGISTRY_GLOBAL = 0
CALLBACK_DONE = 0
FAKE_AUTHENTICATE, FAKE_KEYBOARD_KEY = 0, 10
INTERFACE = "org_kde_kwin_fake_input"


def uint(value):
    return struct.pack("<I", value)


def string(text):
    data = text.encode() + b"\0"
    return uint(len(data)) + data + b"\0" * (-len(data) % 4)


class FakeInput:
    def __init__(self, socket_path):
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.connect(socket_path)
        self.received = b""
        self.next_id = 2
        self.registry = self.new_id()
        self.send(WL_DISPLAY, DISPLAY_GET_REGISTRY, uint(self.registry))
        globals_ = {}
        self.roundtrip(lambda obj, opcode, payload: obj == self.registry
                       and opcode == REGISTRY_GLOBAL and globals_.update(self.global_(payload)))
        if INTERFACE not in globals_:
            raise RuntimeError(f"KWin offers no {INTERFACE}: {sorted(globals_)}")
        name, version = globals_[INTERFACE]
        if version < 4:
            raise RuntimeError(f"{INTERFACE} version {version} has no keyboard")
        self.fake = self.new_id()
        self.send(self.registry, REGISTRY_BIND,
                  uint(name) + string(INTERFACE) + uint(4) + uint(self.fake))
        self.send(self.fake, FAKE_AUTHENTICATE, string("Chiffrolan-Tests") + string("Tests"))
        self.roundtrip()

    def close(self):
        self.socket.close()

    # -- the wire ---------------------------------------------------------------------------------

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def send(self, obj, opcode, payload=b""):
        self.socket.sendall(uint(obj) + uint(((8 + len(payload)) << 16) | opcode) + payload)

    def event(self):
        while True:
            if len(self.received) >= 8:
                obj, word = struct.unpack_from("<II", self.received)
                size = word >> 16
                if len(self.received) >= size:
                    payload = self.received[8:size]
                    self.received = self.received[size:]
                    return obj, word & 0xffff, payload
            data = self.socket.recv(65536)
            if not data:
                raise RuntimeError("KWin closed the connection")
            self.received += data

    def roundtrip(self, handle=lambda obj, opcode, payload: None):
        """Waits until KWin has handled every request sent so far; a protocol error raises."""
        callback = self.new_id()
        self.send(WL_DISPLAY, DISPLAY_SYNC, uint(callback))
        while True:
            obj, opcode, payload = self.event()
            if obj == callback and opcode == CALLBACK_DONE:
                return
            if obj == WL_DISPLAY and opcode == DISPLAY_ERROR:
                message = payload[12:].split(b"\0")[0].decode()
                raise RuntimeError(f"Wayland error: {message}")
            handle(obj, opcode, payload)

    @staticmethod
    def global_(payload):
        name, length = struct.unpack_from("<II", payload)
        interface = payload[8:8 + length - 1].decode()
        version = struct.unpack_from("<I", payload, 8 + length + (-length % 4))[0]
        return {interface: (name, version)}

    # -- input ------------------------------------------------------------------------------------

    def key(self, name, pressed):
        self.send(self.fake, FAKE_KEYBOARD_KEY, uint(KEYS[name]) + uint(1 if pressed else 0))
        self.roundtrip()

    def press(self, *names):
        """Presses keys together and lets them go in the reverse order: ("ctrl", "v")."""
        for name in names:
            self.key(name, True)
        for name in reversed(names):
            self.key(name, False)
