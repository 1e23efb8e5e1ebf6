#include "ui/main_window/Pictures.h"

#include "platform/InkPicture.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace mainwindow::pictures {

using platform::Ground;

QIcon settings()
{
    return platform::inkPicture(
        32, QColor(0x3F, 0x51, 0x77), Ground::Window, [](QPainter& p, const QColor& ink) {
            QPainterPath wheel;
            const QPointF centre(16, 16);
            constexpr int Teeth = 8;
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
            wheel.setFillRule(Qt::OddEvenFill);
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawPath(wheel);
        });
}

QIcon clearPassword()
{
    return platform::inkPicture(16, QColor(0xC6, 0x28, 0x28), Ground::Window,
                                [](QPainter& p, const QColor& ink) {
                                    p.setPen(QPen(ink, 1.2));
                                    p.setBrush(Qt::NoBrush);
                                    p.drawRoundedRect(QRectF(1.5, 3.5, 13, 9), 2, 2);
                                    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
                                    p.drawLine(QPointF(5, 5.5), QPointF(11, 10.5));
                                    p.drawLine(QPointF(11, 5.5), QPointF(5, 10.5));
                                });
}

QIcon eye(bool open)
{
    return platform::inkPicture(16, QColor(0x37, 0x47, 0x4F), Ground::Field,
                                [open](QPainter& p, const QColor& ink) {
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
                                    if (!open) {
                                        p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
                                        p.drawLine(QPointF(2.5, 13.5), QPointF(13.5, 2.5));
                                    }
                                });
}

} // namespace mainwindow::pictures
