#pragma once

#include <QFont>

namespace desktop {

// The windows are laid out for Tahoma. Where the system has the free Tahoma of the wine fonts, the
// program registers it; elsewhere Qt substitutes the system's sans-serif.
void registerTahoma();

// Tahoma at a size in points, regular or bold.
QFont tahoma(int points, bool bold = false);

// The windows' own font, Tahoma 8, which the program makes the application's font too: everything
// it shows is written in the font of its windows, message boxes and the help window included, and
// no second font is loaded at start-up. Under an application style sheet every new control starts
// out with the application's font, and a text view lays out its empty text in it while it is made,
// before the window's font reaches it: with the system's font there, that font was loaded, matched
// and shaped only to be replaced at once (a tenth of the start-up).
QFont windowFont();

} // namespace desktop
