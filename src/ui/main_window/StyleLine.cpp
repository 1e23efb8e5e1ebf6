#include "ui/main_window/StyleLine.h"

#include "controls/Contrast.h"

#include <QPainter>
#include <QStyle>

const QColor StyleLine::Navy = QColor(0, 0, 128);

StyleLine::StyleLine(QWidget* parent) : QLabel(parent)
{
    setAutoFillBackground(true);
}

QColor StyleLine::textColour() const
{
    return controls::firstReadable(
        palette().color(QPalette::Window),
        {Navy, palette().color(QPalette::Link), palette().color(QPalette::WindowText)},
        controls::ReadableContrast);
}

// The text colour is chosen as it is drawn, never set into the palette: a colour set into a
// control's palette would stay when the style changes.
void StyleLine::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, textColour());
    style()->drawItemText(&painter, contentsRect(),
                          int(QStyle::visualAlignment(layoutDirection(), alignment())), colours,
                          isEnabled(), text(), QPalette::WindowText);
}
