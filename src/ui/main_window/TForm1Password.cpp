#include "ui/main_window/TForm1.h"

#include "bridge/U16.h"
#include "codec/PasswordRules.h"
#include "desktop/Messages.h"
#include "desktop/SecretClipboard.h"
#include "desktop/StyleManager.h"
#include "globals/Globals.h"
#include "ui/main_window/MainWindowTexts.h"
#include "ui/main_window/Pictures.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSpinBox>

namespace texts = mainwindow::texts;

// The key filter: only the typed-character set, and no more characters than the spinner allows.
void TForm1::Edit1KeyPress(QObject* /*Sender*/, char16_t& Key)
{
    r_taste = static_cast<std::int32_t>(Edit1->text().size()) + 1;
    const int limit = RzSpinner1->value();
    switch (codec::JudgeTypedCharacter(Key, r_taste - 1, limit)) {
    case codec::KeyVerdict::Accept:
        break;
    case codec::KeyVerdict::Discard:
        Key = 0;
        break;
    case codec::KeyVerdict::DiscardAtLimit:
        desktop::messages::showInformation(texts::limitMessage(limit));
        Key = 0;
        break;
    }
}

// A random password of the spinner's length, from the system's secure random source.
void TForm1::SpeedButton2Click(QObject* /*Sender*/)
{
    Edit1->clear();
    const int length = RzSpinner1->value();
    Edit1->setText(qstr(codec::GeneratePassword(
        length, [](int n) { return static_cast<int>(QRandomGenerator::system()->bounded(n)); })));
    if (length == 0)
        desktop::messages::showInformation(texts::NoLengthForRandomPassword);
}

void TForm1::SpeedButton3Click(QObject* /*Sender*/)
{
    Edit1->clear();
    Edit1->setFocus(Qt::OtherFocusReason);
    r_taste = 0;
}

// "Passw. kopieren": on the clipboard as a secret, which clipboard managers keep out of their
// history and which is taken off again after ten seconds.
void TForm1::SpeedButton4Click(QObject* /*Sender*/)
{
    m_copiedPassword->copy(Edit1->text());
}

// While the copied password's time is up but the desktop has not let the program take it off the
// clipboard yet, the status strip says so; then it shows its own text again.
void TForm1::showClipboardNote(bool passwordMayBeLeft)
{
    if (passwordMayBeLeft) {
        m_statusText = Panel4->text();
        Panel4->setText(texts::PasswordMayStillBeOnClipboard);
    } else {
        Panel4->setText(m_statusText);
    }
}

// The settings button: the settings window, with its style list, beside this one.
void TForm1::SpeedButton1Click(QObject* /*Sender*/)
{
    emit settingsRequested();
}

// The field is masked; its toggle shows the password in the clear and masks it again.
void TForm1::togglePasswordVisibility()
{
    const bool masked = Edit1->echoMode() == QLineEdit::Password;
    Edit1->setEchoMode(masked ? QLineEdit::Normal : QLineEdit::Password);
    auto* toggle = Edit1->findChild<QAction*>(QStringLiteral("passwordVisibilityToggle"));
    if (toggle) {
        toggle->setIcon(mainwindow::pictures::eye(!masked));
        toggle->setToolTip(masked ? texts::HidePassword : texts::ShowPassword);
    }
}
