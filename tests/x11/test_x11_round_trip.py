"""A text through real copy and paste: encrypted, copied, pasted back, decrypted, copied."""

import unittest

from x11session import (TEXT_AREA, X11TestCase, bottom_button, mode_decrypt, mode_encrypt, neu,
                        password_field, spinner_up)
from encoded_text import TEXT, decrypted, encrypt  # on the path that x11session gives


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
