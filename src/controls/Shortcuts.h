#pragma once

#include <QKeySequence>

// The keys that press the windows' buttons, for a keyboard without a mouse: the desktop's usual
// ones where there are such, and letters of the German words otherwise.
namespace controls::shortcuts {

inline const QKeySequence Help{Qt::Key_F1};                     // "Hilfe"
inline const QKeySequence Quit{Qt::CTRL | Qt::Key_Q};           // "Beenden"
inline const QKeySequence Settings{Qt::CTRL | Qt::Key_Comma};   // the settings button
inline const QKeySequence RandomPassword{Qt::CTRL | Qt::Key_G}; // "Zufallspasswort" (generieren)
inline const QKeySequence ClearPassword{Qt::CTRL | Qt::Key_L};  // the clear button (leeren)
inline const QKeySequence CopyPassword{Qt::CTRL | Qt::SHIFT | Qt::Key_C}; // "Passw. kopieren"
inline const QKeySequence ShowPassword{Qt::CTRL | Qt::Key_H};             // the show/hide symbol

// The settings window's "Schliessen".
inline const QKeySequence CloseWindow{Qt::Key_Escape};

} // namespace controls::shortcuts
