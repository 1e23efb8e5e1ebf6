#include "ui/main_window/TForm1.h"

#include "desktop/Help.h"
#include "globals/Globals.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace {

// The caret at the start of the view, then at the end of its first line.
void caretToEndOfFirstLine(controls::TextView* view)
{
    QTextCursor cursor = view->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(view->endOfFirstLine());
    view->setTextCursor(cursor);
    view->setFocus();
}

} // namespace

// "Neu": unlocks the two mode buttons; nothing else changes.
void TForm1::Button7Click(QObject* /*Sender*/)
{
    Button7->setEnabled(true);
    Button1->setEnabled(true);
    Button2->setEnabled(true);
    Button3->setEnabled(false);
    Button4->setEnabled(false);
}

// Mode "Zerkrypten": the narrow window with an empty plaintext view that has the focus.
void TForm1::Button1Click(QObject* /*Sender*/)
{
    Button7->setEnabled(true);
    Button1->setEnabled(false);
    Button2->setEnabled(false);
    Button3->setEnabled(true);
    Button4->setEnabled(false);
    Button8->setEnabled(true);

    // Emptied before it is shown, so that a large old text is not laid out once more for nothing.
    Memo1->clear();
    Memo1->show();
    Memo1->setEnabled(true);
    Memo2->hide();

    setWindowWidth(NarrowWidth);
    Button3->setText(QStringLiteral("Zerkrypten"));
    placeButtonRows(Button2Rule::OwnWidth);
    placeSettingsButton(Layout::Narrow);
    placeLabel2(1);

    Memo1->setFocus(Qt::OtherFocusReason); // the view's enter handler runs here
    placePasswordRow(NarrowRow);
    SpeedButton2->show();
    SpeedButton4->hide();
    caretToEndOfFirstLine(Memo1);
}

// Mode "Entschlüsseln": the wide window with the ciphertext view, an empty password field.
void TForm1::Button2Click(QObject* /*Sender*/)
{
    Button7->setEnabled(true);
    Button1->setEnabled(false);
    Button2->setEnabled(false);
    Memo2->show();
    Memo2->setEnabled(true);
    Memo1->hide();
    Button3->setEnabled(false);
    Button4->setEnabled(true);
    Button8->setEnabled(true);

    setWindowWidth(WideWidth);
    placeButtonRows(Button2Rule::Button3Width);
    placeLabel2(0);
    placeSettingsButton(Layout::Wide);

    Memo2->setFocus(Qt::OtherFocusReason);
    placePasswordRow(WideModeRow);
    SpeedButton2->hide();
    SpeedButton4->show();
    Edit1->clear();
    RzSpinner1->setValue(0);
    caretToEndOfFirstLine(Memo2);
}

void TForm1::Button5Click(QObject* /*Sender*/)
{
    close();
}

// "Hilfe": the help file's topic 100.
void TForm1::Button6Click(QObject* /*Sender*/)
{
    desktop::showHelp(chmFile, 100);
}

// "Text kopieren": the visible view's whole text, if it has any.
void TForm1::Button8Click(QObject* /*Sender*/)
{
    for (controls::TextView* view : {Memo1, Memo2}) {
        if (!view->isVisibleTo(this))
            continue;
        const QString text = view->text();
        if (!text.isEmpty())
            QGuiApplication::clipboard()->setText(text);
    }
}

void TForm1::Memo1Click(QObject* /*Sender*/)
{
    Memo1->setFocus(Qt::MouseFocusReason);
}

// Entering the plaintext view unlocks Enter for the window, and gives an empty view the line break
// that starts a text; a view that holds text is left as it is.
void TForm1::Memo1Enter(QObject* /*Sender*/)
{
    aus = 1;
    if (Memo1->document()->isEmpty()) {
        m_runningMemo1Enter = true;
        Memo1->insertPlainText(QStringLiteral("\n"));
        Memo1->setFocus();
        m_runningMemo1Enter = false;
    }
}

// While the plaintext view has never had the focus, an Enter that reaches the window is dropped.
void TForm1::FormKeyPress(QObject* /*Sender*/, char16_t& Key)
{
    if (aus == 0 && Key == 13)
        Key = 0;
}

// The window itself takes the focus, as when the focused button has just been disabled.
void TForm1::giveFocusToWindow()
{
    setFocus(Qt::OtherFocusReason);
}
