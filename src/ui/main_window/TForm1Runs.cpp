#include "ui/main_window/TForm1.h"

#include "globals/Globals.h"
#include "codec/TextRuns.h"
#include "platform/Messages.h"
#include "storage/SettingsFolder.h"
#include "storage/U16.h"
#include "ui/main_window/EncryptionAlphabet.h"
#include "ui/main_window/MainWindowTexts.h"
#include "ui/main_window/ViewText.h"
#include "settings/SettingsFiles.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <utility>

namespace texts = mainwindow::texts;

namespace {

// A run over a large text takes a moment: the cursor says so, until the run ends or a message box
// asks for the user's attention.
class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { release(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    void release()
    {
        if (std::exchange(m_active, false))
            QGuiApplication::restoreOverrideCursor();
    }

private:
    bool m_active = true;
};

// The alphabet in force, or nothing after telling the user why the alphabet file cannot serve.
std::optional<QString> alphabetOrRefusal()
{
    auto alphabet = mainwindow::encryptionAlphabet(storage::alphabetFolders(lpf, settingsFolder));
    if (auto* refusal = std::get_if<mainwindow::AlphabetRefusal>(&alphabet)) {
        platform::messages::showMessage(refusal->message);
        return std::nullopt;
    }
    return std::get<QString>(alphabet);
}

QString lastLine(const QString& text)
{
    return text.mid(text.lastIndexOf(u'\n') + 1);
}

// The codec's result as a QString, the original let go at once: over a large text every copy
// that lives longer than it must adds to the process's peak memory.
QString takeAsQString(std::u16string&& text)
{
    const std::u16string owned = std::move(text);
    return qstr(owned);
}

} // namespace

// The alphabet passes through the record's key field, and the codec takes it back from there.
void TForm1::assignEncryptionAlphabet(const QString& alphabet)
{
    Schluessel_alt = alphabet;
    Schluessel_Neu = Schluessel_alt;
    datei.key.assign(Schluessel_Neu);
    EncDecKey = datei.key.text();
}

// The encoded form carries 8 bits per character: a text or password that holds more is refused
// before anything changes.
bool TForm1::refuseUncarriableInput(const QString& text, const QString& password)
{
    if (const auto found = codec::FindUncarriableCharacter(u16(password))) {
        platform::messages::showMessage(texts::uncarriableInPassword(found->character));
        return true;
    }
    if (const auto found = codec::FindUncarriableCharacter(u16(text))) {
        platform::messages::showMessage(
            texts::uncarriableInText(qsizetype(found->line), found->character));
        return true;
    }
    return false;
}

// The encryption run: every line of the plaintext view into the ciphertext view, the password
// prefix in front of the first.
void TForm1::Button3Click(QObject* Sender)
{
    if (Edit1->text().isEmpty()) {
        platform::messages::showMessage(texts::NoPassword);
        return;
    }
    QString plainText = viewText(*Memo1);
    const auto alphabet = alphabetOrRefusal();
    if (!alphabet || refuseUncarriableInput(plainText, Edit1->text()))
        return;
    const WaitCursor wait;
    giveFocusToWindow();

    placePasswordRow(WideRunRow);
    datei.anz = RzSpinner1->value();
    datei.code.assign(Edit1->text());
    dateneingabe_speichern(Sender);
    Button3->setEnabled(false);
    Button4->setEnabled(true);
    Memo2->clear();
    // The views change places before the window widens and before the ciphertext view is filled:
    // a view that is resized, or shown with a pending resize, while it holds a large text lays
    // out every one of its lines again and keeps a layout object per line.
    Memo1->hide();
    Memo2->show();
    setWindowWidth(WideWidth);
    assignEncryptionAlphabet(*alphabet);

    std::u16string encodedLines =
        codec::EncryptText(u16(plainText), u16(datei.code.text()), u16(EncDecKey));
    plainText = QString(); // the view keeps the text; this copy has served
    const QString encoded = takeAsQString(std::move(encodedLines));
    name2 = lastLine(encoded);
    Memo2->setPlainText(encoded);

    placeButtonRows(Button2Rule::Button3Width);
    SpeedButton1->move(width() - 190, SpeedButton1->y());
    placePasswordRow(WideRunRow);
    SpeedButton2->hide();
    SpeedButton4->show();
    giveFocusToWindow();
}

// The decryption run: the first line must begin with the password; then every line is decoded
// into the plaintext view, the first without the password.
void TForm1::Button4Click(QObject* Sender)
{
    const auto alphabet = alphabetOrRefusal();
    if (!alphabet)
        return;
    WaitCursor wait;
    giveFocusToWindow();

    Button1->setEnabled(false);
    Button4->setEnabled(false);
    Button3->setEnabled(true);
    Memo1->clear();
    Memo2->hide();
    Memo1->setEnabled(true);
    Memo1->show();
    setWindowWidth(NarrowWidth);
    placePasswordRow({Label12->x(), NarrowRow.label1, NarrowRow.spinner, NarrowRow.edit,
                      NarrowRow.randomAndCopy, SpeedButton3->x()});

    const QString password = Edit1->text();
    dateneingabe_lesen(Sender);
    assignEncryptionAlphabet(*alphabet);

    codec::DecryptResult result =
        codec::DecryptText(u16(viewText(*Memo2)), u16(password), u16(EncDecKey));
    if (!result.passwordMatches) {
        wait.release();
        platform::messages::showInformation(texts::DecryptionFailed);
    } else {
        const QString decoded = takeAsQString(std::move(result.text));
        name2 = lastLine(decoded);
        Memo1->setPlainText(decoded);
    }

    placeButtonRows(Button2Rule::Button3Width);
    SpeedButton1->move(width() - 55, SpeedButton1->y());
    placeLabel2(0);
    placePasswordRow(NarrowRow);
    SpeedButton2->show();
    SpeedButton4->hide();
    giveFocusToWindow();
}
