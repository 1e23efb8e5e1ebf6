#include "ui/main_window/TForm1.h"

#include "desktop/WindowPlacement.h"
#include "globals/Globals.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>

// Left edges of the password row: for the narrow window, for the wide window of the mode
// "Entschlüsseln", and for the wide window after an encryption. The buttons right of the password
// field stand further right by the room of the field's show/hide symbol.
constexpr int Toggle = TForm1::PasswordToggleRoom;
const TForm1::PasswordRowPlaces TForm1::NarrowRow{24, 32, 115, 176, 260 + Toggle, 355 + Toggle};
const TForm1::PasswordRowPlaces TForm1::WideModeRow{180, 210, 290, 360, 445 + Toggle, 540 + Toggle};
const TForm1::PasswordRowPlaces TForm1::WideRunRow{180, 210, 290, 360, 440 + Toggle, 540 + Toggle};

namespace {

// Truncation toward zero, as every position formula uses it.
int T(double x)
{
    return static_cast<int>(x);
}

void moveLeft(QWidget* widget, int left)
{
    widget->move(left, widget->y());
}

} // namespace

// The window has two widths; the height stays as the user left it. On a screen too small for the
// width, or for the height the window has, the window takes what the screen leaves, and a window
// the desktop has maximised keeps its size: the controls follow the width the window has.
void TForm1::setWindowWidth(int width)
{
    desktop::resizeOnScreen(*this, {width, height()});
}

// The window starts as high as designed, or as high as its screen leaves: the views give up the
// height, as when the user makes the window shorter.
void TForm1::setStartSize()
{
    desktop::setStartSize(*this, {NarrowWidth, DesignClientHeight});
}

// The settings button keeps its distance from the window's right edge: 55 in the narrow layout,
// 190 in the wide one, where the password row reaches further right. In a window narrower than the
// wide layout was made for, it stays 5 right of the mode buttons, as in both designed widths.
void TForm1::placeSettingsButton(Layout layout)
{
    const int fromRightEdge = width() - (layout == Layout::Narrow ? 55 : 190);
    moveLeft(SpeedButton1, std::max(fromRightEdge, Button2->geometry().right() + 1 + 5));
}

// Both button rows around the window's middle, `breit`, taken after the width is set. Before a
// mode "Entschlüsseln" or a run, Button2 stands by Button3's width; the designed widths make both
// rules give the same edge.
void TForm1::placeButtonRows(Button2Rule rule)
{
    breit = width() / 2.0;
    const int middle = T(breit);
    moveLeft(Button7, middle - (T(1.5 * Button7->width()) + 15));
    moveLeft(Button1, middle - (T(Button1->width() / 2.0) + 10));
    if (rule == Button2Rule::OwnWidth)
        moveLeft(Button2, middle + (T(Button2->width() / 2.0) - 5));
    else
        moveLeft(Button2, middle + (T(Button3->width() / 2.0) + 10));
    moveLeft(Button3, middle - (T(2.5 * Button3->width()) + 15));
    moveLeft(Button4, middle - (T(1.5 * Button4->width()) + 10));
    moveLeft(Button5, middle - (T(0.5 * Button5->width()) + 5));
    moveLeft(Button6, middle + T(0.5 * Button6->width()));
    moveLeft(Button8, middle + (T(1.5 * Button8->width()) + 5));
}

void TForm1::placePasswordRow(const PasswordRowPlaces& places)
{
    moveLeft(Label12, places.label12);
    moveLeft(Label1, places.label1);
    moveLeft(RzSpinner1, places.spinner);
    moveLeft(Edit1, places.edit);
    moveLeft(SpeedButton2, places.randomAndCopy);
    moveLeft(SpeedButton4, places.randomAndCopy);
    moveLeft(SpeedButton3, places.clear);
}

// The instruction label spans the window's width with its text centred.
void TForm1::placeLabel2(int left)
{
    Label2->setGeometry(left, Label2->y(), width(), Label2->height());
}
