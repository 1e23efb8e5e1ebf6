#include "controls/SpinBox.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSpinBox>

namespace controls {
namespace {

constexpr int ArrowWidth = 7;
constexpr int ArrowHeight = 4;
// The border every style sheet gives the buttons on their left; the arrow is centred beside it.
constexpr int ButtonBorder = 1;

// Row by row from its tip: 1, 3, 5 and 7 pixels. Where the room cannot centre it exactly, the
// arrow stands half a pixel right of the centre.
void drawArrow(QPainter& painter, const QRect& button, bool up, const QColor& colour)
{
    const QRect room = button.adjusted(ButtonBorder, 0, 0, 0);
    const int left = room.x() + (room.width() - ArrowWidth + 1) / 2;
    const int top = room.y() + (room.height() - ArrowHeight) / 2;
    for (int row = 0; row < ArrowHeight; ++row) {
        const int y = up ? top + row : top + ArrowHeight - 1 - row;
        painter.fillRect(left + ArrowWidth / 2 - row, y, 2 * row + 1, 1, colour);
    }
}

} // namespace

void SpinBox::paintEvent(QPaintEvent* event)
{
    QSpinBox::paintEvent(event);
    // Without a style sheet the style draws arrows of its own; a colour left from an earlier
    // sheet does not count then.
    if (!m_arrowColour.isValid() || !style()->inherits("QStyleSheetStyle"))
        return;
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    QPainter painter(this);
    const QColor greyed = m_greyedArrowColour.isValid() ? m_greyedArrowColour : m_arrowColour;
    const StepEnabled steps = isEnabled() ? stepEnabled() : StepEnabled();
    for (const bool up : {true, false}) {
        const auto control = up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown;
        const bool canStep = steps.testFlag(up ? StepUpEnabled : StepDownEnabled);
        drawArrow(painter, style()->subControlRect(QStyle::CC_SpinBox, &option, control, this), up,
                  canStep ? m_arrowColour : greyed);
    }
}

} // namespace controls
