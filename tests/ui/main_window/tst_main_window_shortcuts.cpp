#include "app/ProgramFixture.h"

#include "controls/Shortcuts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QMimeData>
#include <QToolButton>

using desktop::messages::Kind;
namespace keys = controls::shortcuts;

namespace {

// Presses a shortcut as the keyboard does, at the widget that has the focus.
void press(const QKeySequence& shortcut)
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    QVERIFY(target);
    const QKeyCombination combination = shortcut[0];
    QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
}

} // namespace

// Every button of the main window from the keyboard: a shortcut acts as a click on its control,
// and only while the control can be clicked.
class TestMainWindowShortcuts : public QObject
{
    Q_OBJECT

private slots:
    void init() { QApplication::clipboard()->clear(); }

    void shortcutsPressTheirButtons()
    {
        ProgramFixture p;
        p.start();
        TForm1& w = p.f.w();
        p.f.perform(QStringLiteral("new dec"));
        w.RzSpinner1->setValue(6);

        // "Zufallspasswort" is hidden in this mode, "Passw. kopieren" shown.
        w.Edit1->setText(QStringLiteral("Ab9"));
        press(keys::RandomPassword);
        QCOMPARE(w.Edit1->text(), QStringLiteral("Ab9"));
        press(keys::CopyPassword);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Ab9"));
        QCOMPARE(QApplication::clipboard()->mimeData()->data(
                     QStringLiteral("x-kde-passwordManagerHint")),
                 QByteArray("secret"));

        press(keys::ShowPassword);
        QCOMPARE(w.Edit1->echoMode(), QLineEdit::Normal);
        press(keys::ShowPassword);
        QCOMPARE(w.Edit1->echoMode(), QLineEdit::Password);

        press(keys::ClearPassword);
        QCOMPARE(w.Edit1->text(), QString());
        QCOMPARE(r_taste, 0);
        QCOMPARE(QApplication::focusWidget(), w.Edit1);

        // In the mode "Zerkrypten" the two trade places.
        p.f.perform(QStringLiteral("new enc"));
        QApplication::clipboard()->setText(QStringLiteral("vorher"));
        w.Edit1->setText(QStringLiteral("neu"));
        press(keys::CopyPassword);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("vorher"));
        press(keys::RandomPassword);
        QCOMPARE(w.Edit1->text().size(), 6);

        p.f.messages().clear();
        press(keys::Help); // no help file in the temporary folder: its message
        QCOMPARE(p.texts(Kind::Plain).size(), 1);
        QVERIFY(p.texts(Kind::Plain)
                    .front()
                    .startsWith(QStringLiteral("Die Hilfe-Datei wurde nicht gefunden")));

        press(keys::Settings);
        QVERIFY(p.settings->isVisible());
        p.settings->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p.settings.get()));
        press(QKeySequence(Qt::Key_Escape));
        QVERIFY(!p.settings->isVisible());

        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        press(keys::Quit);
        QVERIFY(!w.isVisible());
    }

    void aDisabledButtonIsNotPressed()
    {
        ProgramFixture p;
        p.start();
        p.f.w().SpeedButton1->setEnabled(false);
        press(keys::Settings);
        QVERIFY(!p.settings->isVisible());
        p.f.w().SpeedButton1->setEnabled(true);
        press(keys::Settings);
        QVERIFY(p.settings->isVisible());
    }

    // In the password field a shortcut types nothing: it never meets the key filter, so brings
    // no character and no limit message, even in a full field; and it does what it does anywhere.
    void shortcutsTypeNothingIntoThePasswordField()
    {
        ProgramFixture p;
        p.start();
        TForm1& w = p.f.w();
        const auto fullField = [&] {
            w.RzSpinner1->setValue(2);
            w.Edit1->setText(QStringLiteral("ab"));
            w.Edit1->setFocus();
            p.f.messages().clear();
            r_taste = -1; // what the key filter would overwrite
        };
        const auto untyped = [&] {
            QCOMPARE(p.f.messages().messages().size(), 0);
            QVERIFY(r_taste != 3);
        };
        p.f.perform(QStringLiteral("new enc"));
        fullField();
        press(keys::ShowPassword);
        QCOMPARE(w.Edit1->echoMode(), QLineEdit::Normal);
        untyped();
        press(keys::RandomPassword);
        QCOMPARE(w.Edit1->text().size(), 2);
        QVERIFY(w.Edit1->text() != u"ab");
        untyped();
        fullField();
        press(keys::ClearPassword);
        QCOMPARE(w.Edit1->text(), QString());
        untyped();
        fullField();
        press(keys::Settings);
        QVERIFY(p.settings->isVisible());
        untyped();
        p.settings->close();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));

        p.f.perform(QStringLiteral("new dec"));
        fullField();
        press(keys::CopyPassword);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("ab"));
        untyped();
        press(keys::Quit);
        QVERIFY(!w.isVisible());
        untyped();
    }

    // While a message box is open, the window behind it takes no shortcut.
    void aMessageBoxKeepsShortcutsFromTheWindow()
    {
        ProgramFixture p;
        p.start();
        TForm1& w = p.f.w();
        w.RzSpinner1->setValue(4);
        QMessageBox box(QMessageBox::Information, QStringLiteral("Informationen"),
                        QStringLiteral("offen"), QMessageBox::Ok, &w);
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        for (const QKeySequence& shortcut : {keys::RandomPassword, keys::Settings, keys::Quit})
            press(shortcut);
        QVERIFY(box.isVisible());
        QCOMPARE(w.Edit1->text(), QString());
        QVERIFY(!p.settings->isVisible());
        QVERIFY(w.isVisible());
    }

    // Ctrl+Q ends the program from the settings window too.
    void quitFromTheSettingsWindow()
    {
        ProgramFixture p;
        p.start();
        p.f.click(p.f.w().SpeedButton1);
        p.settings->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p.settings.get()));
        press(keys::Quit);
        QVERIFY(!p.f.w().isVisible());
    }
};

QTEST_MAIN(TestMainWindowShortcuts)
#include "tst_main_window_shortcuts.moc"
