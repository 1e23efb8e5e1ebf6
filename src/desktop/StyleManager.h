#pragma once

#include <QString>
#include <QStringList>

// The program's style manager. A style restyles the whole application at once: its widget style,
// its palette and its style sheet. "Windows" is the look the application had at start; the other
// 20 styles are compiled in as resource data (a palette and a style sheet each, on the Fusion
// style). Names are matched without regard to case; the manager always reports a style by its own
// spelling.
namespace desktop {

// "Windows" first, then the compiled-in styles.
QStringList styleNames();

// Applies the style with that name; the style already in force is left as it is. Throws
// StyleNotFound ("Stil '<name>' nicht gefunden") when no style has the name.
void setStyle(const QString& name);

// As setStyle, but a name without style is reported in the style manager's own error box and
// answered with false; the style in force stays.
bool trySetStyle(const QString& name);

// The name of the style in force, as the manager spells it; "Windows" until a style is set.
QString activeStyleName();

} // namespace desktop
