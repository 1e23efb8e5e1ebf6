#pragma once

class QMenu;

namespace controls {

// Names the entries of a text field's standard context menu in German, as the rest of the program
// speaks, and without the keys Qt writes beside them.
void germanEditMenu(QMenu& menu);

} // namespace controls
