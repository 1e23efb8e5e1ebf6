/*
 * Drives the main window through event sequences with MainWindowFixture::perform and compares its
 * enable and visibility flags with one expected string per data row, then checks single
 * behaviours: the start-up texts and help-file warning, the text and caret each mode starts with,
 * the focus after a run, copying text and quitting. Each test builds and opens its own
 * MainWindowFixture, so no row inherits the state of another. stateOf packs the flags into a short
 * string so that a whole expected state fits in one table cell.
 */
#include "ui/main_window/MainWindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QToolButton>

namespace {

// Enabled states of Button7, 1, 2, 3, 4, 8, then: Memo1 shown, Memo1 enabled, Memo2 shown,
// SpeedButton2 shown, SpeedButton4 shown; Button5 and Button6 are always enabled.
QString stateOf(TForm1& w)
{
    // Worked example: at start-up only Button7 is enabled, Memo1 is hidden and disabled, Memo2 is
    // shown and SpeedButton2 is shown, which gives "100000 -Vd R-".
    QString s;
    for (QWidget* b : {w.Button7, w.Button1, w.Button2, w.Button3, w.Button4, w.Button8})
        s += b->isEnabled() ? u'1' : u'0';
    s += u' ';
    // isVisibleTo(&w) asks whether the control would show inside the window, so the string does
    // not depend on whether the top-level window itself is shown or exposed yet.
    for (QWidget* v : {w.Memo1, w.Memo2})
        s += v->isVisibleTo(&w) ? u'V' : u'-';
    s += w.Memo1->isEnabled() ? u'e' : u'd';
    s += u' ';
    s += w.SpeedButton2->isVisibleTo(&w) ? u'R' : u'-';
    s += w.SpeedButton4->isVisibleTo(&w) ? u'C' : u'-';
    return s;
}

} // namespace

class TestMainWindowStates : public QObject
{
    Q_OBJECT

private slots:
    // Steps are space-separated words for perform; the empty string means the state right after
    // open(). Pairs of rows pin rules down: "Neu twice" equals "Neu", and a run3 without the pw
    // step leaves the "new enc" state unchanged.
    void statesAfterEachEvent_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("state");
        QTest::newRow("start-up") << ""
                                  << "100000 -Vd R-";
        QTest::newRow("Neu") << "new"
                             << "111000 -Vd R-";
        QTest::newRow("Neu twice") << "new new"
                                   << "111000 -Vd R-";
        QTest::newRow("mode Zerkrypten") << "new enc"
                                         << "100101 V-e R-";
        QTest::newRow("mode Entschlüsseln") << "new dec"
                                            << "100011 -Vd -C";
        QTest::newRow("encryption run") << "new enc pw run3"
                                        << "100011 -Ve -C";
        QTest::newRow("encryption without password") << "new enc run3"
                                                     << "100101 V-e R-";
        // A decryption run with a wrong password ends in the same state as entering "Zerkrypten"
        // mode, just as a decryption after a successful encryption does.
        QTest::newRow("decryption run, wrong password") << "new dec pw run4"
                                                        << "100101 V-e R-";
        QTest::newRow("decryption after encryption") << "new enc pw run3 run4"
                                                     << "100101 V-e R-";
        QTest::newRow("encryption after decryption") << "new dec pw run4 run3"
                                                     << "100011 -Ve -C";
        // After a run, "new" enables the mode buttons again, but Button8, the shown Memo2 and
        // SpeedButton4 stay as the run left them.
        QTest::newRow("Neu after encryption") << "new enc pw run3 new"
                                              << "111001 -Ve -C";
        QTest::newRow("Zerkrypten after an encryption") << "new enc pw run3 new enc"
                                                        << "100101 V-e R-";
    }
    // Button5 and Button6 are checked here for every row because stateOf leaves them out.
    void statesAfterEachEvent()
    {
        QFETCH(QString, steps);
        QFETCH(QString, state);
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        f.perform(steps);
        QCOMPARE(stateOf(w), state);
        QVERIFY(w.Button5->isEnabled() && w.Button6->isEnabled());
    }

    // Exactly one message is expected at start-up. Its text is the heading, a "\r", then the
    // fixture's folder joined directly to the help file name, so folder() has to end in a
    // separator.
    void startUpShowsTheDecodedTextsAndWarnsOfTheMissingHelpFile()
    {
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        QCOMPARE(w.windowTitle(), QStringLiteral("Chiffrolan 1.02"));
        QCOMPARE(w.Panel4->text(),
                 QStringLiteral("Texte zerkrypten und entschlüsseln - einfach per Zwischenablage"));
        QCOMPARE(f.messages().messages().size(), 1);
        QCOMPARE(f.messages().messages()[0].kind, desktop::messages::Kind::Plain);
        QCOMPARE(f.messages().messages()[0].text, QStringLiteral("Hilfe-Datei nicht gefunden\r") +
                                                      f.folder() +
                                                      QStringLiteral("Chiffrolan-Hilfe.chm"));
        QCOMPARE(QApplication::focusWidget(), w.Button7);
        QVERIFY(w.Memo2->toPlainText().isEmpty());
        QCOMPARE(w.Edit1->text(), QString());
        QCOMPARE(w.RzSpinner1->value(), 0);
        QCOMPARE(w.Edit1->echoMode(), QLineEdit::Password);
    }

    // Button7 and then Button1 enter "Zerkrypten" mode. Memo1 holds a single "\n" with the caret
    // at 0, so typed text goes before the break: "abc" gives "abc\n".
    void encryptModeStartsWithOneLineBreakAndTheCaretAtTheStart()
    {
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        f.click(w.Button7);
        f.click(w.Button1);
        QCOMPARE(w.Memo1->toPlainText(), QStringLiteral("\n"));
        QCOMPARE(QApplication::focusWidget(), w.Memo1);
        QCOMPARE(w.Memo1->textCursor().position(), 0);
        QCOMPARE(aus, 1);
        QTest::keyClicks(w.Memo1, QStringLiteral("abc"));
        QCOMPARE(w.Memo1->toPlainText(), QStringLiteral("abc\n"));
    }

    // Entering a view that already holds text never changes it.
    void enteringThePlaintextViewAgainKeepsTheText()
    {
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        f.click(w.Button7);
        f.click(w.Button1);
        QTest::keyClicks(w.Memo1, QStringLiteral("Hallo"));
        w.Memo1->selectAll();
        // The focus leaves Memo1 and comes back with TabFocusReason while all text is selected.
        // The view must still hold "Hallo\n" unchanged after re-entry.
        w.Button3->setFocus();
        w.Memo1->setFocus(Qt::TabFocusReason);
        QCOMPARE(w.Memo1->toPlainText(), QStringLiteral("Hallo\n"));
    }

    // Button2 enters "Entschlüsseln" mode: Edit1 and the spinner are reset, but Memo2 keeps its
    // text. The caret ends at 11, the length of the first line "erste Zeile".
    void decryptModeEmptiesThePasswordAndKeepsTheText()
    {
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        w.Memo2->setPlainText(QStringLiteral("erste Zeile\nzweite"));
        w.RzSpinner1->setValue(5);
        w.Edit1->setText(QStringLiteral("abc"));
        f.click(w.Button7);
        f.click(w.Button2);
        QCOMPARE(w.Edit1->text(), QString());
        QCOMPARE(w.RzSpinner1->value(), 0);
        QCOMPARE(w.Memo2->toPlainText(), QStringLiteral("erste Zeile\nzweite"));
        QCOMPARE(QApplication::focusWidget(), w.Memo2);
        QCOMPARE(w.Memo2->textCursor().position(), 11);
    }

    // After a run the window itself holds the focus; Enter is dropped until the plaintext view
    // has had the focus once.
    void afterARunTheWindowHoldsTheFocus()
    {
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        f.click(w.Button7);
        f.click(w.Button2);
        w.Edit1->setText(QStringLiteral("x"));
        f.click(w.Button4);
        f.messages().clear();
        QCOMPARE(QApplication::focusWidget(), &w);
        // FormKeyPress takes the character by reference, and a zero written back means the key is
        // dropped. With aus at 0, Enter (13) is zeroed while 'a' passes through. With aus at 1,
        // Enter stays 13. A real Return on the window then still leaves Memo1 empty.
        char16_t enter = 13;
        aus = 0;
        w.FormKeyPress(&w, enter);
        QCOMPARE(enter, char16_t(0));
        char16_t letter = u'a';
        w.FormKeyPress(&w, letter);
        QCOMPARE(letter, u'a');
        aus = 1;
        enter = 13;
        w.FormKeyPress(&w, enter);
        QCOMPARE(enter, char16_t(13));
        QTest::keyClick(&w, Qt::Key_Return);
        QCOMPARE(w.Memo1->toPlainText(), QString());
    }

    void copyTextTakesOnlyTheVisibleView()
    {
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        QApplication::clipboard()->setText(QStringLiteral("vorher"));
        f.click(w.Button7);
        f.click(w.Button1);
        w.Memo1->clear();
        w.Memo2->setPlainText(QStringLiteral("versteckt"));
        // Memo1 is the shown view and is empty, so Button8 leaves the clipboard at "vorher" even
        // though the hidden Memo2 holds text. Once Memo1 has text, it is copied as is, line break
        // included.
        f.click(w.Button8);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("vorher"));
        w.Memo1->setPlainText(QStringLiteral("Zeile 1\nZeile 2"));
        f.click(w.Button8);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Zeile 1\nZeile 2"));
    }

    void quitClosesTheWindow()
    {
        MainWindowFixture f;
        f.open();
        // Button5 ends the program by hiding the main window.
        f.click(f.w().Button5);
        QVERIFY(!f.w().isVisible());
    }
};

QTEST_MAIN(TestMainWindowStates)
#include "tst_main_window_states.moc"
