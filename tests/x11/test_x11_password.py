"""The password field with real keys of a German keyboard."""

import unittest

from x11session import X11TestCase, eye, mode_encrypt, neu, password_field, spinner_up

SETTINGS = "Einstellungen"

# A password as it comes from another program: spaces, umlauts, more than ten characters.
RECEIVED = "ab cd äöü 1234567890XYZ"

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
        return self.display.field_text()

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

    # German dead keys and the compose key make characters the keyboard composes: each goes
    # through the key filter as a typed one does, as do the AltGr characters beside them.
    COMPOSED = (("dead_acute", "e"), ("dead_circumflex", "a"), ("dead_grave", "a"),
                ("dead_circumflex", "space"), ("dead_acute", "space"), ("Multi_key", "a", "e"),
                ("dead_acute", "dead_acute"))
    ALTGR = (("EuroSign",), ("bar",), ("mu",), ("twosuperior",), ("braceleft",))

    def test_composed_characters_meet_the_key_filter(self):
        for keys in self.COMPOSED + self.ALTGR:
            with self.subTest(keys=keys):
                self.display.key(*keys)
                self.assertEqual(self.field_text(), "")
                self.assertFalse(self.limit_message_shown())
        self.display.key("ctrl+h")  # masked again: the same
        self.display.key("dead_acute", "e", "dead_circumflex", "o")
        self.display.key("ctrl+h")
        self.assertEqual(self.field_text(), "")
        self.display.key("dead_grave", "A")  # composes "À": refused
        self.display.type("Ab:9")
        self.assertEqual(self.field_text(), "Ab:9")
        self.display.key("dead_acute", "e")  # the field is full: the limit message
        self.assertEventually(self.limit_message_shown, True)
        self.close_message()
        self.assertEqual(self.field_text(), "Ab:9")

    def test_typed_control_characters_do_nothing(self):
        self.display.set_clipboard(RECEIVED)
        self.display.type("xy")
        self.display.key("shift+Left")  # "y" selected
        for keys in ("ctrl+v", "ctrl+x", "ctrl+c", "ctrl+a", "ctrl+z", "ctrl+y", "ctrl+shift+z",
                     "ctrl+k", "ctrl+u", "ctrl+w", "ctrl+m", "ctrl+j", "ctrl+i", "ctrl+bracketleft"):
            self.display.key(keys)
        self.assertFalse(self.limit_message_shown())
        self.assertEqual(self.display.clipboard(), RECEIVED)  # Ctrl+X and Ctrl+C took nothing
        self.display.type("Q")  # replaces the selection Ctrl+A did not make larger
        self.assertEqual(self.field_text(), "xQ")
        self.display.type("ab")  # full
        self.display.key("ctrl+v")  # typed all the same: the limit message
        self.assertEventually(self.limit_message_shown, True)
        self.close_message()
        self.assertEqual(self.field_text(), "xQab")

    # The shortcuts of the window are no typing: they do their work in a full field without the
    # limit message.
    def test_shortcuts_work_in_a_full_field(self):
        self.display.type("Ab:9")
        self.display.key("ctrl+h", "ctrl+h")  # masked and shown again
        self.display.key("ctrl+g")  # "Zufallspasswort": four new characters
        generated = self.field_text()
        self.assertEqual(len(generated), 4)
        self.assertNotEqual(generated, "Ab:9")
        self.display.key("ctrl+comma")
        self.display.window(SETTINGS)
        self.display.key("Escape")
        self.assertEventually(lambda: bool(self.display.windows(SETTINGS)), False)
        self.display.activate(self.program.window)
        self.program.click(*password_field())
        self.display.key("ctrl+l")  # the clear button
        self.assertEqual(self.field_text(), "")
        self.assertFalse(self.limit_message_shown())
        self.display.key("ctrl+q")
        self.assertTrue(self.program.ended())

    # Paste from the field's context menu, the way the help names for a received password: the
    # whole text, past the key filter and the limit.
    def test_the_context_menu_pastes_a_received_password(self):
        self.display.set_clipboard(RECEIVED)
        self.program.click(*password_field(), button=3)
        self.display.key("e")  # "Einfügen"
        self.assertEqual(self.field_text(), RECEIVED)
        self.assertFalse(self.limit_message_shown())

    # A middle click pastes the primary selection: an editing command of the field as the context
    # menu's paste, not typing.
    def test_a_middle_click_pastes_the_selection(self):
        self.display.set_primary(RECEIVED)
        self.program.click(*password_field(), button=2)
        self.assertEqual(self.field_text(), RECEIVED)
        self.assertFalse(self.limit_message_shown())


if __name__ == "__main__":
    unittest.main()
