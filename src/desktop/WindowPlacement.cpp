#include "desktop/WindowPlacement.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace desktop {
namespace {

QRect availableArea(const QWidget& window)
{
    const QScreen* screen = window.screen();
    return screen ? screen->availableGeometry() : QRect();
}

bool sizedByTheDesktop(const QWidget& window)
{
    return window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

// Fits a window again once the desktop has framed it, at its first exposure, and then goes: by
// then the platform knows the frame that the desktop put around the window.
class FitWhenFramed : public QObject
{
public:
    FitWhenFramed(QWidget& window, const QSize& wanted)
        : QObject(&window), m_window(window), m_wanted(wanted)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window && event->type() == QEvent::Show && m_window.windowHandle()) {
            m_window.removeEventFilter(this);
            m_window.windowHandle()->installEventFilter(this);
        } else if (watched == m_window.windowHandle() && event->type() == QEvent::Expose &&
                   m_window.windowHandle()->isExposed()) {
            m_window.windowHandle()->removeEventFilter(this);
            fit();
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void fit()
    {
        if (m_window.windowHandle()->frameMargins().isNull() || sizedByTheDesktop(m_window))
            return; // nothing better known than what the window was fitted with
        const QRect available = availableArea(m_window);
        const QMargins frame = frameAround(m_window);
        const QSize size =
            fittingClientSize({m_window.width(), m_wanted.height()}, available, frame);
        if (size != m_window.size())
            m_window.resize(size);
        const QRect outer(m_window.pos(), size.grownBy(frame));
        const QPoint inside = placeInside(outer, available);
        if (inside != outer.topLeft())
            m_window.move(inside);
    }

    QWidget& m_window;
    QSize m_wanted;
};

} // namespace

QPoint centredPlace(const QRect& available, const QSize& outer)
{
    return {available.left() + std::max(0, (available.width() - outer.width()) / 2),
            available.top() + std::max(0, (available.height() - outer.height()) / 2)};
}

void placeCentred(QWidget& window)
{
    if (window.screen())
        window.move(
            centredPlace(availableArea(window), window.size().grownBy(frameAround(window))));
}

QMargins frameAround(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    const QMargins reported = handle ? handle->frameMargins() : QMargins();
    if (reported.isNull())
        return AssumedFrame;
    // At a scale such as 150 % the platform rounds each side of the frame to whole pixels of the
    // window's, and the sides together may come out most of a pixel short: one more keeps the
    // frame's last row of screen pixels on the screen.
    const qreal ratio = handle->devicePixelRatio();
    return ratio == std::floor(ratio) ? reported : reported + QMargins(0, 0, 1, 1);
}

QSize fittingClientSize(const QSize& wanted, const QRect& available, const QMargins& frame)
{
    return wanted.boundedTo(available.size().shrunkBy(frame)).expandedTo({1, 1});
}

QPoint placeInside(const QRect& outer, const QRect& available)
{
    const auto along = [](int start, int length, int areaStart, int areaLength) {
        const int latest = areaStart + areaLength - length; // the end against the area's end
        return std::max(areaStart, std::min(start, latest));
    };
    return {along(outer.left(), outer.width(), available.left(), available.width()),
            along(outer.top(), outer.height(), available.top(), available.height())};
}

void resizeOnScreen(QWidget& window, const QSize& size)
{
    if (sizedByTheDesktop(window))
        return;
    const QRect available = availableArea(window);
    window.resize(available.isValid() ? fittingClientSize(size, available, frameAround(window))
                                      : size);
    if (!available.isValid())
        return;
    // The frame as the window has it now; before it is first shown, with the assumed frame.
    const QRect outer(window.pos(), window.size().grownBy(frameAround(window)));
    const QPoint inside = placeInside(outer, available);
    if (inside != outer.topLeft())
        window.move(inside);
}

void setStartSize(QWidget& window, const QSize& wanted)
{
    resizeOnScreen(window, wanted);
    new FitWhenFramed(window, wanted);
}

} // namespace desktop
