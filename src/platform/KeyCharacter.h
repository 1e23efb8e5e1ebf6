#pragma once

#include <optional>

class QKeyEvent;

namespace platform {

// The character a key press types, as a window's key handlers receive it: the text of a printable
// key, backspace (8) for Backspace, 13 for Return and Enter, 27 for Escape. Nothing for a key
// that only edits or moves (Delete, the arrows, Home, End: X11 hands Delete over with the text
// U+007F), for Tab and Backtab, which move the focus, and for a key pressed with Ctrl or Meta,
// which is a command of the control such as Ctrl+V.
std::optional<char16_t> typedCharacter(const QKeyEvent& event);

} // namespace platform
