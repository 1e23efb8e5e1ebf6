#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace desktop {

// Where a window of this outer size goes in a screen's available area: centred where it fits. A
// window wider or higher than the area starts at its left or top edge, so that the window's
// top-left corner and title bar stay on the screen and can be reached.
QPoint centredPlace(const QRect& available, const QSize& outer);

// Moves a window to that place on its screen. Before a window is first shown, its outer size is
// the size of its client area: the desktop adds its frame around it.
void placeCentred(QWidget& window);

} // namespace desktop
