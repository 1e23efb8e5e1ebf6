"""The password field with real keys of a German keyboard."""

import unittest

from x11session import X11TestCase, eye, mode_encrypt, neu, password_field, spinner_up

class PasswordField(X11TestCase):
    def setUp(self):
        super().setUp()
        self.program = self.start()
        self.program.click(*neu())
        self.program.click(*mode_encrypt())
        for _ in range(4):
            self.program.click(*spinner_up())
        self.program.click(*eye())  # shown, so that its text can be copied
        self.program.click(*password_field())

    def field_text(self):
        """The field's text, as the user copies it: select all, copy."""
        text = self.display.copied(["ctrl+a", "ctrl+c"])
        self.display.key("End")
        return text

    def limit_message_shown(self):
        return bool(self.display.windows("Informationen"))

    def close_message(self):
        self.display.key("Return")
        self.assertEventually(self.limit_message_shown, False)

    def test_editing_keys_edit_and_are_never_refused(self):
        self.display.type("ab")
        self.display.key("Home", "Delete")
        self.assertEqual(self.field_text(), "b")
        self.display.key("BackSpace")
        self.assertEqual(self.field_text(), "")
        self.display.type("wxyz")  # full: four characters allowed
        self.assertFalse(self.limit_message_shown())
        # In the full field every editing key works without a message.
        self.display.key("Home", "Right", "Left", "End", "KP_Delete", "Home", "Delete")
        self.assertFalse(self.limit_message_shown())
        self.assertEqual(self.field_text(), "xyz")
        self.display.key("End", "shift+Home", "Delete")
        self.assertEqual(self.field_text(), "")

    def test_a_full_field_refuses_with_the_limit_message(self):
        self.display.type("Ab:9")
        self.display.type("@")  # AltGr+Q on the German keyboard: the fifth character
        self.assertEventually(self.limit_message_shown, True)
        self.close_message()
        self.assertEqual(self.field_text(), "Ab:9")
        self.display.key("BackSpace")
        self.display.key("at")  # AltGr+Q
        self.assertFalse(self.limit_message_shown())
        self.assertEqual(self.field_text(), "Ab:@")

    def test_umlauts_and_signs_are_refused_without_a_message(self):
        self.display.key("adiaeresis", "odiaeresis", "ssharp", "space", "underscore", "x")
        self.assertFalse(self.limit_message_shown())
        self.assertEqual(self.field_text(), "x")
        self.display.type("Z1")
        self.display.key("Udiaeresis")  # refused in a field that is not full: no message
        self.assertFalse(self.limit_message_shown())
        self.display.type("q")  # the fourth
        self.display.key("adiaeresis")  # refused in a full field: the message
        self.assertEventually(self.limit_message_shown, True)
        self.close_message()
        self.assertEqual(self.field_text(), "xZ1q")


if __name__ == "__main__":
    unittest.main()
