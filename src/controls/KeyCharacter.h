#pragma once

#include <QString>

class QKeyEvent;

namespace controls {

// The characters a key press types, as a control's key handlers receive them: the text of a
// printable key (a key of some layouts types more than one), backspace (8) for Backspace, 13 for
// Return and Enter, 27 for Escape, and the control character of Ctrl with a letter or one of
// [ \ ] ^ _ (Ctrl+V types 22), whether the platform hands over that character, the letter or no
// text.
// Nothing for a key that only edits or moves (Delete, which X11 hands over with U+007F, the
// arrows, Home, End, Ctrl+Backspace, Shift+Insert), for Tab and Backtab, which move the focus, and
// for Ctrl with any other key.
QString typedCharacters(const QKeyEvent& event);

} // namespace controls
