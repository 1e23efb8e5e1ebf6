#pragma once

#include <QColor>
#include <QSpinBox>

namespace controls {

// A spin box that draws its step arrows itself where a style sheet gives its buttons a face of
// their own (Qt's styled buttons draw none). The sheet names the arrows' colours through the two
// properties; an arrow that cannot step further, or the arrows of a disabled box, take the greyed
// one. Each arrow is a triangle of 7 by 4 pixels, centred in its button beside the button's
// one-pixel border on the left. Drawn this way, and not as pictures named by the sheet, the arrows
// spare the start-up Qt's image plugins: to read a picture file Qt first loads every plugin it has
// to ask whether one of them reads it.
class SpinBox : public QSpinBox
{
    Q_OBJECT
    Q_PROPERTY(QColor arrowColour MEMBER m_arrowColour)
    Q_PROPERTY(QColor greyedArrowColour MEMBER m_greyedArrowColour)

public:
    using QSpinBox::QSpinBox;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_arrowColour;
    QColor m_greyedArrowColour;
};

} // namespace controls
