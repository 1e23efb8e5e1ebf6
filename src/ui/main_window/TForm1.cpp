#include "ui/main_window/TForm1.h"

#include "codec/LineCodec.h"
#include "globals/Globals.h"
#include "platform/HandlerGuard.h"
#include "platform/KeyCharacter.h"
#include "platform/PushButton.h"
#include "platform/SecretClipboard.h"
#include "storage/U16.h"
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
constexpr int DesignClientHeight = 579;
constexpr int TopPanelHeight = 153;
constexpr int BottomPanelHeight = 41;
constexpr int StatusStripHeight = 20;

QFont tahoma(int points, bool bold = false)
{
    QFont font(QStringLiteral("Tahoma"), points);
    font.setBold(bold);
    return font;
}

template <typename Widget> Widget* place(Widget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(left, top, width, height);
    return widget;
}

QPushButton* pushButton(QWidget* parent, const QString& text, int left, int top, int width,
                        const QString& hint = {})
{
    auto* button = place(new platform::PushButton(text, parent), left, top, width, 25);
    button->setToolTip(hint);
    return button;
}

// A button without a window of its own: never takes the keyboard focus.
QToolButton* speedButton(QWidget* parent, int left, int top, int width, int height)
{
    auto* button = place(new QToolButton(parent), left, top, width, height);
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
platform::TextView* textView(QWidget* parent, const QFont& font)
{
    auto* view = new platform::TextView(parent);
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
    for (platform::TextView* view : {w.Memo1, w.Memo2}) {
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
    // The start-up reads the window through the global, so it must name the window first.
    Form1 = this;
    buildDesign();
    FormCreate(this);
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::buildDesign()
{
    setWindowTitle(texts::DesignTitle);
    setFont(tahoma(8));
    resize(DesignClientWidth, DesignClientHeight);

    Memo1 = place(textView(this, tahoma(9)), 0, TopPanelHeight, 394, 365);
    // The plaintext view has the window's colour; the styles' sheets know views marked so.
    Memo1->setBackgroundRole(QPalette::Window);
    Memo1->viewport()->setBackgroundRole(QPalette::Window);
    Memo1->setProperty("windowColour", true);
    Memo2 = place(textView(this, tahoma(8)), 0, TopPanelHeight, 394, 365);

    Panel1 = place(raisedPanel(this), 0, 0, 394, TopPanelHeight);
    Label2 = place(new QLabel(texts::Label2, Panel1), 1, 35, 377, 13);
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label12 = place(new QLabel(texts::Label12, Panel1), 24, 98, 330, 14);
    Label12->setFont(tahoma(9, true));
    SpeedButton1 = speedButton(Panel1, 350, 58, 40, 25);
    SpeedButton1->setIcon(mainwindow::pictures::settings());
    SpeedButton1->setIconSize(QSize(22, 22));
    SpeedButton2 = speedButton(Panel1, 255 + PasswordToggleRoom, 118, 89, 22);
    SpeedButton2->setText(texts::RandomPassword);
    Label1 = place(new QLabel(texts::Label1, Panel1), 27, 122, 72, 13);
    SpeedButton3 = speedButton(Panel1, 345 + PasswordToggleRoom, 118, 23, 22);
    SpeedButton3->setIcon(mainwindow::pictures::clearPassword());
    SpeedButton3->setIconSize(QSize(16, 16));
    SpeedButton4 = speedButton(Panel1, 255 + PasswordToggleRoom, 118, 89, 22);
    SpeedButton4->setText(texts::CopyPassword);
    Button1 = pushButton(Panel1, texts::Encrypt, 138, 58, 100, texts::HintEncryptMode);
    Button2 = pushButton(Panel1, texts::Decrypt, 244, 58, 100, texts::HintDecryptMode);
    Button7 = pushButton(Panel1, texts::New, 32, 58, 100);
    Panel3 = place(new StyleLine(Panel1), 1, 1, 392, 32);
    Panel3->setAlignment(Qt::AlignCenter);
    Panel3->setFont(tahoma(9, true));
    // The field is wider than designed by the room its show/hide symbol takes, so that its text
    // keeps the designed room; the masked password is drawn with small dots, so that ten fit.
    Edit1 = place(new QLineEdit(Panel1), 171, 118, 78 + PasswordToggleRoom, 22);
    Edit1->setFont(tahoma(9));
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
    RzSpinner1 = place(new QSpinBox(Panel1), 110, 118, 55, 21);
    RzSpinner1->setRange(0, 10);

    Panel2 = raisedPanel(this);
    Button3 = pushButton(Panel2, texts::Encrypt, 6, 8, 70, texts::HintEncryptRun);
    Button4 = pushButton(Panel2, texts::Decrypt, 82, 8, 70, texts::HintDecryptRun);
    Button5 = pushButton(Panel2, texts::Quit, 160, 8, 70);
    Button6 = pushButton(Panel2, texts::Help, 239, 8, 70);
    Button8 = pushButton(Panel2, texts::CopyText, 315, 8, 70, texts::HintCopyText);

    Panel4 = new QLabel(texts::Panel4Design, this);
    Panel4->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel4->setAlignment(Qt::AlignCenter);

    const auto names =
        std::initializer_list<std::pair<QObject*, const char*>>{{Memo1, "Memo1"},
                                                                {Memo2, "Memo2"},
                                                                {Panel1, "Panel1"},
                                                                {Label2, "Label2"},
                                                                {Label12, "Label12"},
                                                                {SpeedButton1, "SpeedButton1"},
                                                                {SpeedButton2, "SpeedButton2"},
                                                                {Label1, "Label1"},
                                                                {SpeedButton3, "SpeedButton3"},
                                                                {SpeedButton4, "SpeedButton4"},
                                                                {Button1, "Button1"},
                                                                {Button2, "Button2"},
                                                                {Button7, "Button7"},
                                                                {Panel3, "Panel3"},
                                                                {Edit1, "Edit1"},
                                                                {RzSpinner1, "RzSpinner1"},
                                                                {Panel2, "Panel2"},
                                                                {Button3, "Button3"},
                                                                {Button4, "Button4"},
                                                                {Button5, "Button5"},
                                                                {Button6, "Button6"},
                                                                {Button8, "Button8"},
                                                                {Panel4, "Panel4"}};
    for (const auto& [object, name] : names)
        object->setObjectName(QString::fromLatin1(name));
    // Under an application style sheet a new control takes the application's font, not the
    // window's: every control without a font of its own gets the window's font explicitly.
    for (const auto& [object, name] : names) {
        auto* control = static_cast<QWidget*>(object);
        if (!control->testAttribute(Qt::WA_SetFont))
            control->setFont(font());
    }

    setTabOrders();
    makeAccessible(*this);
    bindShortcuts();
    m_copiedPassword =
        new platform::SecretClipboard(platform::SecretClipboard::DefaultLifetime, this);
    alignBands();

    platform::bindHandler(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    platform::bindHandler(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    platform::bindHandler(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    platform::bindHandler(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    platform::bindHandler(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    platform::bindHandler(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    platform::bindHandler(Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
    platform::bindHandler(Button8, &QPushButton::clicked, this, &TForm1::Button8Click);
    platform::bindHandler(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
    platform::bindHandler(SpeedButton2, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);
    platform::bindHandler(SpeedButton3, &QToolButton::clicked, this, &TForm1::SpeedButton3Click);
    platform::bindHandler(SpeedButton4, &QToolButton::clicked, this, &TForm1::SpeedButton4Click);
    Memo1->installEventFilter(this);
    Memo1->viewport()->installEventFilter(this);
    Edit1->installEventFilter(this);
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
    } else if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        // Only a key that types a character meets the key filter; editing keys, Tab and
        // shortcuts such as Ctrl+V are the field's own.
        const auto typed = platform::typedCharacter(*static_cast<QKeyEvent*>(event));
        if (!typed)
            return false;
        char16_t character = *typed;
        Edit1KeyPress(Edit1, character);
        return character == 0; // a discarded character never reaches the field
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    if (const auto typed = platform::typedCharacter(*event)) {
        char16_t character = *typed;
        FormKeyPress(this, character);
        if (character == 0) {
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

QString TForm1::EncodeString(const QString& S)
{
    name2 = qstr(codec::EncodeString(u16(S), u16(EncDecKey)));
    return name2;
}

QString TForm1::DecodeString(const QString& S)
{
    name2 = qstr(codec::DecodeString(u16(S), u16(EncDecKey)));
    return name2;
}
