/*
 * Makes single-colour icons whose colour is chosen each time they are painted, from the
 * application palette. inkOf picks the ground's disabled text colour, the designed colour or the
 * ground's text colour. InkEngine scales the caller's drawing function from its design square onto
 * whatever rect or pixmap Qt asks for, so a palette change shows at the next paint.
 */
#include "controls/InkPicture.h"

#include "controls/Contrast.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

namespace controls {
namespace {

// The colour a picture takes with these colours, in this mode.
QColor inkOf(const QPalette& colours, Ground ground, const QColor& designed, QIcon::Mode mode)
{
    const auto [background, text] = ground == Ground::Window
                                        ? std::pair{QPalette::Window, QPalette::WindowText}
                                        : std::pair{QPalette::Base, QPalette::Text};
    if (mode == QIcon::Disabled)
        return colours.color(QPalette::Disabled, text);
    // Against the active background, the designed colour is used if it reaches 3:1; otherwise the
    // text colour if it does, else whichever of the two comes nearer.
    return firstReadable(colours.color(QPalette::Active, background),
                         {designed, colours.color(QPalette::Active, text)}, PictureContrast);
}

class InkEngine : public QIconEngine
{
public:
    InkEngine(int designSize, const QColor& designed, Ground ground, InkDrawing draw)
        : m_designSize(designSize), m_designed(designed), m_ground(ground), m_draw(std::move(draw))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const int side = std::min(rect.width(), rect.height());
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(QRectF(rect).center() - QPointF(side, side) / 2.0);
        // With design size 24 and a 48 by 32 rect, side is 32 and the scale is 32/24, and the
        // square is centred with 8 pixels spare on the left and right.
        painter->scale(side / double(m_designSize), side / double(m_designSize));
        m_draw(*painter, inkOf(QGuiApplication::palette(), m_ground, m_designed, mode));
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, pixmap.rect(), mode, state);
        return pixmap;
    }

    QIconEngine* clone() const override { return new InkEngine(*this); }

private:
    int m_designSize;
    QColor m_designed;
    Ground m_ground;
    InkDrawing m_draw;
};

} // namespace

QIcon inkPicture(int designSize, const QColor& designed, Ground ground, InkDrawing draw)
{
    return QIcon(new InkEngine(designSize, designed, ground, std::move(draw)));
}

} // namespace controls
