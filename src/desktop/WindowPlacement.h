#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace desktop {

// Where a window of this outer size goes in a screen's available area: centred where it fits. A
// window wider or higher than the area starts at its left or top edge, so that the window's
// top-left corner and title bar stay on the screen and can be reached.
QPoint centredPlace(const QRect& available, const QSize& outer);

// Moves a window to that place on its screen, with the frame the desktop puts around it.
void placeCentred(QWidget& window);

// Room for a desktop's title bar and borders around a window whose frame the platform does not
// report: a window not framed yet, or one a Wayland compositor decorates without telling the
// program how. A little more than the usual desktops take, so that the whole window fits.
inline constexpr QMargins AssumedFrame{4, 32, 4, 4};

// The frame around a window's client area: as the platform reports it once the desktop has framed
// the window, the assumed one before.
QMargins frameAround(const QWidget& window);

// The client size that fits an available area with the frame around it: each side as wanted, or
// as long as the area leaves.
QSize fittingClientSize(const QSize& wanted, const QRect& available, const QMargins& frame);

// Where a window's outer rectangle goes to lie inside the area, moved as little as it must: not at
// all where it lies inside, against the edge it reaches past otherwise, and with its top-left
// corner on the area where it is larger than the area.
QPoint placeInside(const QRect& outer, const QRect& available);

// Gives a window a client size on its screen: at most as large as the screen's available area
// leaves around the window's frame, and the window moved back inside that area where it would
// reach past it. A maximised or full-screen window keeps the size the desktop gave it.
void resizeOnScreen(QWidget& window, const QSize& size);

// A window's first size: the wanted one, or as much of it as its screen leaves. Once the desktop
// has framed the window as it shows it the first time, the window is fitted again with the frame
// the desktop reports instead of the assumed one: as high as wanted where the frame is smaller,
// not past the screen's edge where it is larger.
void setStartSize(QWidget& window, const QSize& wanted);

} // namespace desktop
