#include "ui/main_window/Pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

namespace mainwindow::pictures {
namespace {

QPixmap canvas(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap cross(const QColor& field, const QColor& mark)
{
    QPixmap pixmap = canvas(16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(field.darker(160), 1));
    p.setBrush(field);
    p.drawRoundedRect(QRectF(1.5, 3.5, 13, 9), 2, 2);
    p.setPen(QPen(mark, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 5.5), QPointF(11, 10.5));
    p.drawLine(QPointF(11, 5.5), QPointF(5, 10.5));
    return pixmap;
}

} // namespace

QIcon settings()
{
    QPixmap pixmap = canvas(32);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath wheel;
    const QPointF centre(16, 16);
    constexpr int Teeth = 8;
    for (int i = 0; i < Teeth * 2; ++i) {
        const double angle = i * M_PI / Teeth;
        const double radius = i % 2 == 0 ? 14.0 : 10.5;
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
    wheel.addEllipse(centre, 4.5, 4.5);
    wheel.setFillRule(Qt::OddEvenFill);
    p.setPen(QPen(QColor(0x2F, 0x3E, 0x5C), 1.2));
    p.setBrush(QColor(0x8A, 0x9B, 0xBD));
    p.drawPath(wheel);
    return QIcon(pixmap);
}

QIcon clearPassword()
{
    QIcon icon;
    icon.addPixmap(cross(QColor(0xFF, 0xFF, 0xFF), QColor(0xC6, 0x28, 0x28)), QIcon::Normal);
    icon.addPixmap(cross(QColor(0xE0, 0xE0, 0xE0), QColor(0x9E, 0x9E, 0x9E)), QIcon::Disabled);
    return icon;
}

QIcon eye(bool open)
{
    QPixmap pixmap = canvas(16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x37, 0x47, 0x4F);
    QPainterPath lid;
    lid.moveTo(1.5, 8);
    lid.quadTo(8, 1, 14.5, 8);
    lid.quadTo(8, 15, 1.5, 8);
    p.setPen(QPen(ink, 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(lid);
    p.setBrush(ink);
    p.drawEllipse(QPointF(8, 8), 2.3, 2.3);
    if (!open) {
        p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2.5, 13.5), QPointF(13.5, 2.5));
    }
    return QIcon(pixmap);
}

} // namespace mainwindow::pictures
