#include "ui/main_window/TForm1.h"

#include "desktop/Messages.h"
#include "runs/Runs.h"
#include "ui/main_window/MainWindowTexts.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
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

} // namespace

// The encryption run: every line of the plaintext view into the ciphertext view, the password
// prefix in front of the first.
void TForm1::Button3Click(QObject* Sender)
{
    if (Edit1->text().isEmpty()) {
        desktop::messages::showMessage(texts::NoPassword);
        return;
    }
    WaitCursor wait;
    runs::Encryption run = runs::encrypt(Memo1->text(), Edit1->text(), RzSpinner1->value(), Sender);
    if (!run.refusal.isEmpty()) {
        wait.release();
        desktop::messages::showMessage(run.refusal);
        return;
    }
    giveFocusToWindow();
    placePasswordRow(WideRunRow);
    Button3->setEnabled(false);
    Button4->setEnabled(true);
    Memo2->clear();
    // The views change places before the window widens and before the ciphertext view is filled:
    // a view that is resized, or shown with a pending resize, while it holds a large text lays
    // out every one of its lines again and keeps a layout object per line.
    Memo1->hide();
    Memo2->show();
    setWindowWidth(WideWidth);
    Memo2->setPlainText(std::move(run.encoded));

    placeButtonRows(Button2Rule::Button3Width);
    placeSettingsButton(Layout::Wide);
    placePasswordRow(WideRunRow);
    SpeedButton2->hide();
    SpeedButton4->show();
    giveFocusToWindow();
}

// The decryption run: the first line must begin with the password; then every line is decoded
// into the plaintext view, the first without the password.
void TForm1::Button4Click(QObject* Sender)
{
    WaitCursor wait;
    // The plaintext view's old text goes before the decoding, so that the two never take memory
    // at the same time.
    runs::Decryption run =
        runs::decrypt(Memo2->text(), Edit1->text(), Sender, [this] { Memo1->clear(); });
    if (!run.refusal.isEmpty()) {
        wait.release();
        desktop::messages::showMessage(run.refusal);
        return;
    }
    giveFocusToWindow();
    Button1->setEnabled(false);
    Button4->setEnabled(false);
    Button3->setEnabled(true);
    Memo2->hide();
    Memo1->setEnabled(true);
    Memo1->show();
    setWindowWidth(NarrowWidth);
    placePasswordRow({Label12->x(), NarrowRow.label1, NarrowRow.spinner, NarrowRow.edit,
                      NarrowRow.randomAndCopy, SpeedButton3->x()});
    if (!run.passwordMatches) {
        wait.release();
        desktop::messages::showInformation(texts::DecryptionFailed);
    } else {
        Memo1->setPlainText(std::move(run.decoded));
    }

    placeButtonRows(Button2Rule::Button3Width);
    placeSettingsButton(Layout::Narrow);
    placeLabel2(0);
    placePasswordRow(NarrowRow);
    SpeedButton2->show();
    SpeedButton4->hide();
    giveFocusToWindow();
}
