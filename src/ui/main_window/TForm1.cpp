#include "ui/main_window/TForm1.h"

#include "bridge/U16.h"
#include "codec/LineCodec.h"
#include "controls/KeyCharacter.h"
#include "controls/PushButton.h"
#include "controls/SpinBox.h"
#include "controls/TypingFilter.h"
#include "desktop/AccessibleRole.h"
#include "desktop/Fonts.h"
#include "desktop/HandlerGuard.h"
#include "desktop/SecretClipboard.h"
#include "globals/Globals.h"
#include "ui/main_window/MainWindowTexts.h"
#include "ui/main_window/Pictures.h"
#include "ui/main_window/StyleLine.h"

#include <QAction>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>

namespace texts = mainwindow::texts;

namespace {

constexpr int DesignClientWidth = 394;
constexpr int TopPanelHeight = 153;
constexpr int BottomPanelHeight = 41;
constexpr int StatusStripHeight = 20;

// A control of the window's design: its name, and its place in its parent.
struct DesignPlace
{
    QWidget* control;
    const char* name;
    int left;
    int top;
    int width;
    int height;
};

QPushButton* pushButton(QWidget* parent, const QString& text, const QString& hint = {})
{
    auto* button = new controls::PushButton(text, parent);
    button->setToolTip(hint);
    return button;
}

// A button without a window of its own: never takes the keyboard focus.
QToolButton* speedButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    return button;
}

QFrame* raisedPanel(QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return panel;
}

// Both views wrap at their width, at spaces, and break a word longer than a row where they must;
// a vertical scroll bar only.
controls::TextView* textView(QWidget* parent, const QFont& font)
{
    auto* view = new controls::TextView(parent);
    view->setFont(font);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return view;
}

// The keyboard's way through the window, and names and descriptions for screen readers. Tab leaves
// a text view as it leaves every other control: a view that took Tab as a character would trap the
// keyboard. A button's name contains its caption, so that it can be called by what it shows; the
// mode and run buttons with the same caption are told apart. The picture buttons have no caption:
// their name is all a screen reader has. Labels are announced by their own text.
void makeAccessible(TForm1& w)
{
    desktop::setAccessibleRole(w, QAccessible::Window);
    const auto name = [](QWidget* control, const QString& accessibleName,
                         const QString& description = {}) {
        control->setAccessibleName(accessibleName);
        if (!description.isEmpty())
            control->setAccessibleDescription(description);
    };
    name(w.Memo1, QStringLiteral("Klartext"),
         QStringLiteral("Der Text, der zerkryptet wird, oder der entschlüsselte Text."));
    name(w.Memo2, QStringLiteral("Zerkrypteter Text"),
         QStringLiteral("Der zerkryptete Text, der entschlüsselt wird, oder das Ergebnis des "
                        "Zerkryptens."));
    for (controls::TextView* view : {w.Memo1, w.Memo2}) {
        view->setTabChangesFocus(true);
        view->verticalScrollBar()->setAccessibleName(view->accessibleName() +
                                                     QStringLiteral(", senkrechter Bildlauf"));
        view->horizontalScrollBar()->setAccessibleName(view->accessibleName() +
                                                       QStringLiteral(", waagerechter Bildlauf"));
    }
    name(w.SpeedButton1, QStringLiteral("Einstellungen öffnen"),
         QStringLiteral("Öffnet das Fenster „Einstellungen“ mit der Auswahl des Styles."));
    name(w.SpeedButton2, QStringLiteral("Zufallspasswort"),
         QStringLiteral("Erzeugt ein Passwort mit der eingestellten Anzahl Zeichen."));
    name(w.SpeedButton3, QStringLiteral("Passwort löschen"),
         QStringLiteral("Leert das Passwortfeld."));
    name(w.SpeedButton4, QStringLiteral("Passwort kopieren"),
         QStringLiteral("Kopiert das Passwort in die Zwischenablage."));
    // The description of the mode, run and copy buttons is their tooltip.
    name(w.Button1, QStringLiteral("Zerkrypten wählen"));
    name(w.Button2, QStringLiteral("Entschlüsseln wählen"));
    name(w.Button7, QStringLiteral("Neu"),
         QStringLiteral("Beginnt von vorn: danach wählen Sie Zerkrypten oder Entschlüsseln."));
    name(w.Button3, QStringLiteral("Zerkrypten ausführen"));
    name(w.Button4, QStringLiteral("Entschlüsseln ausführen"));
    name(w.Button5, QStringLiteral("Beenden"), QStringLiteral("Beendet das Programm."));
    name(w.Button6, QStringLiteral("Hilfe"), QStringLiteral("Öffnet die Hilfe."));
    name(w.Button8, QStringLiteral("Text kopieren"));
    name(w.Edit1, QStringLiteral("Passwort"),
         QStringLiteral("Höchstens so viele Zeichen, wie „Anzahl Zeichen“ erlaubt."));
    name(w.RzSpinner1, QStringLiteral("Anzahl Zeichen"),
         QStringLiteral("Wie viele Zeichen das Passwort haben darf, 0 bis 10."));
    w.Label12->setBuddy(w.Edit1);
    w.Label1->setBuddy(w.RzSpinner1);
    // The field's show/hide symbol is a button of the field; its tooltip, which says what a click
    // does next, is its description.
    const auto* toggle = w.Edit1->findChild<QAction*>(QStringLiteral("passwordVisibilityToggle"));
    for (QToolButton* button : w.Edit1->findChildren<QToolButton*>()) {
        if (button->defaultAction() == toggle)
            button->setAccessibleName(QStringLiteral("Passwort anzeigen oder verbergen"));
    }
}

} // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent)
{
    buildDesign();
    FormCreate(this);
}

TForm1::~TForm1() = default;

void TForm1::buildDesign()
{
    setWindowTitle(texts::DesignTitle);
    setFont(desktop::windowFont());
    resize(DesignClientWidth, DesignClientHeight);

    // The controls, in the design's order (later ones lie above earlier ones), and what they show.
    Memo1 = textView(this, desktop::tahoma(9));
    // The plaintext view has the window's colour; the styles' sheets know views marked so.
    Memo1->setBackgroundRole(QPalette::Window);
    Memo1->viewport()->setBackgroundRole(QPalette::Window);
    Memo1->setProperty("windowColour", true);
    Memo2 = textView(this, desktop::windowFont());

    Panel1 = raisedPanel(this);
    Label2 = new QLabel(texts::Label2, Panel1);
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label12 = new QLabel(texts::Label12, Panel1);
    Label12->setFont(desktop::tahoma(9, true));
    SpeedButton1 = speedButton(Panel1);
    SpeedButton1->setIcon(mainwindow::pictures::settings());
    SpeedButton1->setIconSize(QSize(22, 22));
    SpeedButton2 = speedButton(Panel1);
    SpeedButton2->setText(texts::RandomPassword);
    Label1 = new QLabel(texts::Label1, Panel1);
    SpeedButton3 = speedButton(Panel1);
    SpeedButton3->setIcon(mainwindow::pictures::clearPassword());
    SpeedButton3->setIconSize(QSize(16, 16));
    SpeedButton4 = speedButton(Panel1);
    SpeedButton4->setText(texts::CopyPassword);
    Button1 = pushButton(Panel1, texts::Encrypt, texts::HintEncryptMode);
    Button2 = pushButton(Panel1, texts::Decrypt, texts::HintDecryptMode);
    Button7 = pushButton(Panel1, texts::New);
    Panel3 = new StyleLine(Panel1);
    Panel3->setAlignment(Qt::AlignCenter);
    Panel3->setFont(desktop::tahoma(9, true));
    Edit1 = new QLineEdit(Panel1);
    Edit1->setFont(desktop::tahoma(9));
    // The field's own sheet sets the mask character for "Windows", which has no application
    // sheet. The compiled-in styles' sheets carry the same rule: with the field's sheet alone, a
    // window made under such a sheet draws Qt's large default dots.
    Edit1->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: %1; }")
                             .arg(int(PasswordMaskCharacter)));
    Edit1->setEchoMode(QLineEdit::Password);
    // Qt keeps 4 pixels between the text and the show/hide symbol on top of the symbol's own
    // margin; the text may use them.
    Edit1->setTextMargins(0, 0, -4, 0);
    auto* toggle = Edit1->addAction(mainwindow::pictures::eye(true), QLineEdit::TrailingPosition);
    toggle->setObjectName(QStringLiteral("passwordVisibilityToggle"));
    toggle->setToolTip(texts::ShowPassword);
    connect(toggle, &QAction::triggered, this, &TForm1::togglePasswordVisibility);
    RzSpinner1 = new controls::SpinBox(Panel1);
    RzSpinner1->setRange(0, 10);

    Panel2 = raisedPanel(this);
    Button3 = pushButton(Panel2, texts::Encrypt, texts::HintEncryptRun);
    Button4 = pushButton(Panel2, texts::Decrypt, texts::HintDecryptRun);
    Button5 = pushButton(Panel2, texts::Quit);
    Button6 = pushButton(Panel2, texts::Help);
    Button8 = pushButton(Panel2, texts::CopyText, texts::HintCopyText);

    Panel4 = new QLabel(texts::Panel4Design, this);
    Panel4->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel4->setAlignment(Qt::AlignCenter);

    // The design: each control's name and its place in its parent. The password field is wider
    // by the room of its show/hide symbol, so that its text keeps the designed room, and the
    // buttons right of it stand further right by the same room.
    constexpr int Toggle = PasswordToggleRoom;
    // clang-format off
    const DesignPlace design[] = {
        // control      name             left          top   width         height
        {Memo1,         "Memo1",         0,            153,  394,          365},
        {Memo2,         "Memo2",         0,            153,  394,          365},
        {Panel1,        "Panel1",        0,            0,    394,          153},
        {Label2,        "Label2",        1,            35,   377,          13},
        {Label12,       "Label12",       24,           98,   330,          14},
        {SpeedButton1,  "SpeedButton1",  350,          58,   40,           25},
        {SpeedButton2,  "SpeedButton2",  255 + Toggle, 118,  89,           22},
        {Label1,        "Label1",        27,           122,  72,           13},
        {SpeedButton3,  "SpeedButton3",  345 + Toggle, 118,  23,           22},
        {SpeedButton4,  "SpeedButton4",  255 + Toggle, 118,  89,           22},
        {Button1,       "Button1",       138,          58,   100,          25},
        {Button2,       "Button2",       244,          58,   100,          25},
        {Button7,       "Button7",       32,           58,   100,          25},
        {Panel3,        "Panel3",        1,            1,    392,          32},
        {Edit1,         "Edit1",         171,          118,  78 + Toggle,  22},
        {RzSpinner1,    "RzSpinner1",    110,          118,  55,           21},
        {Panel2,        "Panel2",        0,            518,  394,          41},
        {Button3,       "Button3",       6,            8,    70,           25},
        {Button4,       "Button4",       82,           8,    70,           25},
        {Button5,       "Button5",       160,          8,    70,           25},
        {Button6,       "Button6",       239,          8,    70,           25},
        {Button8,       "Button8",       315,          8,    70,           25},
        {Panel4,        "Panel4",        0,            559,  394,          20},
    };
    // clang-format on
    for (const DesignPlace& place : design) {
        place.control->setObjectName(QString::fromLatin1(place.name));
        place.control->setGeometry(place.left, place.top, place.width, place.height);
        // Under an application style sheet a new control takes the application's font, not the
        // window's: every control without a font of its own gets the window's font explicitly.
        if (!place.control->testAttribute(Qt::WA_SetFont))
            place.control->setFont(font());
    }

    setTabOrders();
    makeAccessible(*this);
    bindShortcuts();
    m_copiedPassword = new desktop::SecretClipboard(desktop::SecretClipboard::lifetimeInForce(),
                                                    desktop::selectionRuleInForce(), this);
    connect(m_copiedPassword, &desktop::SecretClipboard::clearPendingChanged, this,
            &TForm1::showClipboardNote);
    alignBands();

    desktop::bindHandler(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    desktop::bindHandler(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    desktop::bindHandler(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    desktop::bindHandler(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    desktop::bindHandler(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    desktop::bindHandler(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    desktop::bindHandler(Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
    desktop::bindHandler(Button8, &QPushButton::clicked, this, &TForm1::Button8Click);
    desktop::bindHandler(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
    desktop::bindHandler(SpeedButton2, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);
    desktop::bindHandler(SpeedButton3, &QToolButton::clicked, this, &TForm1::SpeedButton3Click);
    desktop::bindHandler(SpeedButton4, &QToolButton::clicked, this, &TForm1::SpeedButton4Click);
    Memo1->installEventFilter(this);
    Memo1->viewport()->installEventFilter(this);
    // Every character typed into the password field, composed or from an input method too, meets
    // the key filter first.
    new controls::TypingFilter(Edit1, [this](char16_t& key) { Edit1KeyPress(Edit1, key); });
}

// The keyboard order: the top panel's controls, the two views, then the bottom row.
void TForm1::setTabOrders()
{
    const QWidget* order[] = {Button1, Button2, Button7, Edit1,   RzSpinner1, Memo1,
                              Memo2,   Button3, Button4, Button5, Button6,    Button8};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(const_cast<QWidget*>(order[i]), const_cast<QWidget*>(order[i + 1]));
}

// The top panel and the bottom strips keep their heights; the visible view takes the rest.
void TForm1::alignBands()
{
    const int w = width();
    const int h = height();
    Panel1->setGeometry(0, 0, w, TopPanelHeight);
    Panel3->setGeometry(1, 1, w - 2, 32);
    Panel4->setGeometry(0, h - StatusStripHeight, w, StatusStripHeight);
    Panel2->setGeometry(0, h - StatusStripHeight - BottomPanelHeight, w, BottomPanelHeight);
    const QRect textArea(0, TopPanelHeight, w,
                         std::max(0, h - TopPanelHeight - BottomPanelHeight - StatusStripHeight));
    Memo1->setGeometry(textArea);
    Memo2->setGeometry(textArea);
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    alignBands();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Memo1 && event->type() == QEvent::FocusIn) {
        // Coming back from another window or a context menu is no entry into the view.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            !m_runningMemo1Enter)
            Memo1Enter(Memo1);
    } else if (watched == Memo1->viewport() && event->type() == QEvent::MouseButtonRelease) {
        Memo1Click(Memo1);
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    const QString typed = controls::typedCharacters(*event);
    bool discarded = !typed.isEmpty();
    for (const QChar c : typed) {
        char16_t character = c.unicode();
        FormKeyPress(this, character);
        discarded = discarded && character == 0;
    }
    if (discarded) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString TForm1::DecodeString(const QString& S)
{
    name2 = qstr(codec::DecodeString(u16(S), u16(EncDecKey)));
    return name2;
}
