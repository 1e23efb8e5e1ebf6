#include "desktop/WindowPlacement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace desktop {

QPoint centredPlace(const QRect& available, const QSize& outer)
{
    return {available.left() + std::max(0, (available.width() - outer.width()) / 2),
            available.top() + std::max(0, (available.height() - outer.height()) / 2)};
}

void placeCentred(QWidget& window)
{
    if (const QScreen* screen = window.screen())
        window.move(centredPlace(screen->availableGeometry(), window.frameGeometry().size()));
}

} // namespace desktop
