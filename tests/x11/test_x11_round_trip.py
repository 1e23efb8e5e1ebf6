"""A text through real copy and paste: encrypted, copied, pasted back, decrypted, copied."""

import base64
import unittest

from x11session import (TEXT_AREA, X11TestCase, bottom_button, mode_decrypt, mode_encrypt, neu,
                        password_field, spinner_up)

# The program's built-in encryption alphabet: 64 symbols and the pad.
ALPHABET = "Uz59LqG7kZA1IeNcRmnQEMaPplwB3K40TJvroDV2y6iF8sbCXxdHSWtOjhufYg-_~"
STANDARD = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="

# No-break spaces (inside a line and at its end), a soft hyphen, a tab inside a line, blank and
# indented lines, C1 characters, every Latin-1 letter.
TEXT = ("50\u00a0km bis K\u00f6ln\u00a0\n"
        "Silben\u00adtrennung\tmit Tab\n"
        "\n"
        "\teingerückt mit Tab\n"
        "    eingerückt mit Leerzeichen   \n"
        "\u00a0\u00a0zwei geschützte vorn\n"
        "Steuerzeichen \u0085 und \u009f\n"
        + "".join(chr(c) for c in range(0xA1, 0x100)) + "\n")


def encrypt(text, password):
    """The encoded text as the program writes it, worked out independently: every line without
    its leading and trailing characters up to U+0020, the password in front of the first, each
    line's Latin-1 bytes in Base64 written with the program's alphabet, lines joined by LF."""
    table = str.maketrans(STANDARD, ALPHABET)
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    encoded = []
    for index, line in enumerate(lines):
        line = line.strip("".join(chr(c) for c in range(0x21)))
        if index == 0:
            line = password + line
        encoded.append(base64.b64encode(line.encode("latin-1")).decode().translate(table))
    return "\n".join(encoded)


def decrypted(text):
    """What comes back: the trimmed lines."""
    lines = text.split("\n")[:-1]
    return "\n".join(line.strip("".join(chr(c) for c in range(0x21))) for line in lines)


class RoundTrip(X11TestCase):
    def type_password(self, password, wide):
        for _ in range(len(password)):
            self.program.click(*spinner_up(wide))
        self.program.click(*password_field(wide))
        self.display.type(password)

    def test_text_comes_back_through_the_clipboard(self):
        self.program = self.start()
        self.display.set_clipboard(TEXT)
        self.program.click(*neu())
        self.program.click(*mode_encrypt())
        self.program.click(*TEXT_AREA)
        self.display.key("ctrl+a", "ctrl+v")
        self.type_password("Ab9", wide=False)
        self.program.click(*bottom_button(0))  # run "Zerkrypten"
        self.assertEventually(self.program.width, 680)
        self.program.click(*bottom_button(4, wide=True))  # "Text kopieren"
        self.assertEventually(self.display.clipboard, encrypt(TEXT, "Ab9"))
        encoded = self.display.clipboard()

        # Start over, as another user with the encoded text from elsewhere would.
        self.display.set_clipboard(encoded)
        self.program.click(*neu(wide=True))
        self.program.click(*mode_decrypt(wide=True))
        self.program.click(*TEXT_AREA)
        self.display.key("ctrl+a", "Delete", "ctrl+v")
        self.type_password("Ab9", wide=True)
        self.program.click(*bottom_button(1, wide=True))  # run "Entschlüsseln"
        self.assertEventually(self.program.width, 410)
        self.assertFalse(self.display.windows("Informationen"))
        self.program.click(*bottom_button(4))  # "Text kopieren"
        self.assertEventually(self.display.clipboard, decrypted(TEXT))


if __name__ == "__main__":
    unittest.main()
