"""The encoded form of a text, worked out independently of the program, for the tests that check
what the program puts on the clipboard."""

import base64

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
