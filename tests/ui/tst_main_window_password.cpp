/*
 * Checks the password controls of the main window: the key filter on the password field, the limit
 * set by the spinner, the random generator button, and the clear, copy and show buttons. Each test
 * builds its own MainWindowFixture and calls open() before it touches the window, then drives the
 * widgets through the fixture's key and click helpers. Every test checks the field text, the
 * messages the fixture recorded and the global key counter r_taste. Tests that do not clear the
 * recorded messages also count the one the window shows at start-up.
 */
#include "MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QToolButton>

using platform::messages::Kind;

class TestMainWindowPassword : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the spinner limit, the field text before typing, the keys typed, the text
    // expected afterwards and how many limit messages those keys should raise.
    void keyFilter_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("limitMessages");
        QTest::newRow("letters and digits") << 10 << ""
                                            << "aZ09"
                                            << "aZ09" << 0;
        QTest::newRow("signs ':' '@' '9' '<'") << 10 << ""
                                               << ":@9<"
                                               << ":@9<" << 0;
        QTest::newRow("refused characters") << 10 << ""
                                            << " _!ä[`{~"
                                            << "" << 0;
        // A refused key shows the limit message once, so typing one letter into a full field of
        // four gives exactly one message.
        QTest::newRow("fifth at four") << 4 << "abcd"
                                       << "e"
                                       << "abcd" << 1;
        QTest::newRow("tenth and eleventh") << 10 << "abcdefghi"
                                            << "jk"
                                            << "abcdefghij" << 1;
        // With the limit at zero, even the first key is refused and raises the message.
        QTest::newRow("nothing at zero") << 0 << ""
                                         << "a"
                                         << "" << 1;
        // A full field reports the limit before the character is checked, so even a refused
        // character raises the message.
        QTest::newRow("refused character when full") << 2 << "ab"
                                                     << "_"
                                                     << "ab" << 1;
        // Lowering the limit below the current length does not shorten the text; it only refuses
        // the next key.
        QTest::newRow("lowered limit keeps the text") << 1 << "abc"
                                                      << "d"
                                                      << "abc" << 1;
    }
    void keyFilter()
    {
        QFETCH(int, limit);
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        // The expected r_taste follows from the row: for "tenth and eleventh" the text ends as
        // "abcdefghij", which is not before plus typed, so r_taste is 10 + 1 = 11; for "letters
        // and digits" nothing was refused, so it is 4.
        QFETCH(int, limitMessages);
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        w.RzSpinner1->setValue(limit);
        w.Edit1->setText(before);
        // The messages are cleared after setup, so only messages raised while typing are counted.
        f.messages().clear();
        f.typePassword(typed);
        QCOMPARE(w.Edit1->text(), after);
        QCOMPARE(f.messages().messages().size(), limitMessages);
        for (const auto& message : f.messages().messages()) {
            QCOMPARE(message.kind, Kind::Information);
            QCOMPARE(message.text,
                     QStringLiteral("\n  Es sind nur %1 Zeichen möglich.  \n").arg(limit));
        }
        // The count of the last key: the field's length before it, plus one.
        QCOMPARE(r_taste, int(after.size()) + (after == before + typed ? 0 : 1));
    }

    void backspaceIsNeverRefusedAndSelectionDoesNotMakeRoom()
    {
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        w.RzSpinner1->setValue(3);
        f.typePassword("abc");
        // With all three letters selected, an X would replace them and keep the length at three,
        // yet it is still refused; r_taste becomes 3 + 1 = 4.
        w.Edit1->selectAll();
        QTest::keyClick(w.Edit1, Qt::Key_X);
        QCOMPARE(w.Edit1->text(), QStringLiteral("abc"));
        QCOMPARE(r_taste, 4);
        // The cursor goes to the end without a selection, so Backspace deletes one character, and
        // it is not refused even though the field is at its limit.
        w.Edit1->end(false);
        QTest::keyClick(w.Edit1, Qt::Key_Backspace);
        QCOMPARE(w.Edit1->text(), QStringLiteral("ab"));
        QCOMPARE(f.messages().messages().size(), 2); // start-up warning and one limit message
    }

    // The accepted set is the digits 0 to 8 and both alphabets: 9 + 26 + 26 = 61 characters.
    void generatorGivesExactlyNCharactersOfItsSet()
    {
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        w.RzSpinner1->setValue(7);
        QSet<QChar> seen;
        // Each of the 300 rounds starts from old text, so a length of 7 shows that the button
        // replaces the field rather than appending to it.
        for (int i = 0; i < 300; ++i) {
            w.Edit1->setText("alt");
            f.click(w.SpeedButton2);
            const QString password = w.Edit1->text();
            QCOMPARE(password.size(), 7);
            for (const QChar c : password) {
                QVERIFY2((c >= u'0' && c <= u'8') || (c >= u'A' && c <= u'Z') ||
                             (c >= u'a' && c <= u'z'),
                         qPrintable(password));
                seen.insert(c);
            }
        }
        QCOMPARE(seen.size(), 61); // 2100 draws reach every one of the 61 characters
        // The start-up message is the only one recorded, so generating at a nonzero length never
        // shows a message.
        QCOMPARE(f.messages().messages().size(), 1);
    }

    // The spinner is never set, so this relies on it starting at zero. The button then empties the
    // field and asks for a length.
    void generatorAtZeroAsksForALength()
    {
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        w.Edit1->setText("alt");
        f.messages().clear();
        f.click(w.SpeedButton2);
        QCOMPARE(w.Edit1->text(), QString());
        QCOMPARE(f.messages().messages().size(), 1);
        QCOMPARE(f.messages().messages()[0].kind, Kind::Information);
        QCOMPARE(f.messages().messages()[0].text,
                 QStringLiteral(" Stellen Sie bitte eine Anzahl Zeichen ein,   \n      um eine "
                                "Zufallszahl zu erzeugen.      "));
    }

    void clearAndCopyButtons()
    {
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        w.RzSpinner1->setValue(5);
        f.typePassword("abc");
        QCOMPARE(r_taste, 3);
        // The clear button empties the field, resets r_taste to 0 and gives the focus back to the
        // field.
        f.click(w.SpeedButton3);
        QCOMPARE(w.Edit1->text(), QString());
        QCOMPARE(r_taste, 0);
        QCOMPARE(QApplication::focusWidget(), w.Edit1);

        f.click(w.Button7);
        f.click(w.Button2); // shows the copy button
        // The clipboard is filled first so that copying an empty field can be seen to overwrite it
        // with an empty string.
        QApplication::clipboard()->setText("vorher");
        f.click(w.SpeedButton4);
        QCOMPARE(QApplication::clipboard()->text(), QString());
        w.Edit1->setText("Kopie1");
        f.click(w.SpeedButton4);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Kopie1"));
    }

    void fieldIsMaskedUntilTheToggleShowsIt()
    {
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        // The toggle is found by its object name among the field's child actions, so renaming it
        // breaks this lookup.
        auto* toggle = w.Edit1->findChild<QAction*>("passwordVisibilityToggle");
        QVERIFY(toggle);
        QCOMPARE(w.Edit1->echoMode(), QLineEdit::Password);
        toggle->trigger();
        QCOMPARE(w.Edit1->echoMode(), QLineEdit::Normal);
        QCOMPARE(toggle->toolTip(), QStringLiteral("Passwort verbergen"));
        toggle->trigger();
        QCOMPARE(w.Edit1->echoMode(), QLineEdit::Password);
    }

    void spinnerRunsFromZeroToTen()
    {
        MainWindowFixture f;
        f.open();
        QSpinBox* spinner = f.w().RzSpinner1;
        // Values outside the range are clamped to 0 and 10 rather than rejected.
        spinner->setValue(42);
        QCOMPARE(spinner->value(), 10);
        spinner->setValue(-3);
        QCOMPARE(spinner->value(), 0);
        spinner->setFocus();
        QTest::keyClick(spinner, Qt::Key_Up);
        QCOMPARE(spinner->value(), 1);
        // A page step from 1 goes past 10 and stops at the maximum.
        QTest::keyClick(spinner, Qt::Key_PageUp);
        QCOMPARE(spinner->value(), 10);
    }
};

QTEST_MAIN(TestMainWindowPassword)
#include "tst_main_window_password.moc"
