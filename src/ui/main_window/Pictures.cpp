/*
 * Draws the main window's icons in code. Each public function passes controls::inkPicture four
 * things: a box size, a designed colour, the ground the icon stands on, and a function that paints
 * with whatever ink it is handed. eye wraps its drawing in a lambda so that its open flag fits the
 * shared two-argument signature.
 */
#include "ui/main_window/Pictures.h"

#include "controls/InkPicture.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace mainwindow::pictures {
namespace {

using controls::Ground;

// The designed colours, kept where they stand out from a style's colours.
const QColor SlateBlue(0x3F, 0x51, 0x77);
const QColor Red(0xC6, 0x28, 0x28);
const QColor BlueGrey(0x37, 0x47, 0x4F);

// A cog wheel with eight teeth, 32 x 32.
void drawCog(QPainter& p, const QColor& ink)
{
    QPainterPath wheel;
    const QPointF centre(16, 16);
    constexpr int Teeth = 8;
    // The outline has 16 flat edges, one per step of π/8, with the radius alternating between 14.5
    // for tooth tips and 10.5 for gaps. For example, i = 1 is at 22.5° with radius 10.5. Each edge
    // spans ±half (about 10.2°) around its angle.
    for (int i = 0; i < Teeth * 2; ++i) {
        const double angle = i * M_PI / Teeth;
        const double radius = i % 2 == 0 ? 14.5 : 10.5;
        const double half = M_PI / Teeth / 2.2;
        const QPointF a =
            centre + QPointF(radius * qCos(angle - half), radius * qSin(angle - half));
        const QPointF b =
            centre + QPointF(radius * qCos(angle + half), radius * qSin(angle + half));
        if (i == 0)
            wheel.moveTo(a);
        else
            wheel.lineTo(a);
        wheel.lineTo(b);
    }
    wheel.closeSubpath();
    wheel.addEllipse(centre, 5, 5);
    // Under odd-even filling, the 5-radius circle inside the outline stays unfilled and shows as
    // the hub hole.
    wheel.setFillRule(Qt::OddEvenFill);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(wheel);
}

// A cross in a field, 16 x 16.
void drawClear(QPainter& p, const QColor& ink)
{
    p.setPen(QPen(ink, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1.5, 3.5, 13, 9), 2, 2);
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 5.5), QPointF(11, 10.5));
    p.drawLine(QPointF(11, 5.5), QPointF(5, 10.5));
}

// An eye, 16 x 16, struck through when closed.
void drawEye(QPainter& p, const QColor& ink, bool open)
{
    QPainterPath lid;
    lid.moveTo(1.5, 8);
    lid.quadTo(8, 1, 14.5, 8);
    lid.quadTo(8, 15, 1.5, 8);
    p.setPen(QPen(ink, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(lid);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(QPointF(8, 8), 2.5, 2.5);
    // The strike runs from bottom-left to top-right across the lid and pupil.
    if (!open) {
        p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2.5, 13.5), QPointF(13.5, 2.5));
    }
}

} // namespace

QIcon settings()
{
    return controls::inkPicture(32, SlateBlue, Ground::Window, drawCog);
}

QIcon clearPassword()
{
    return controls::inkPicture(16, Red, Ground::Window, drawClear);
}

QIcon eye(bool open)
{
    // The lambda takes open by value, so each icon keeps the state it was made for.
    return controls::inkPicture(16, BlueGrey, Ground::Field,
                                [open](QPainter& p, const QColor& ink) { drawEye(p, ink, open); });
}

} // namespace mainwindow::pictures
