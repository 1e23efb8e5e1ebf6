/*
 * Tests the main window's password row: the key filter that refuses characters and enforces the
 * length set in the spinner, keys, control characters, input-method commits and the context menu's
 * paste, the generator, and the clear, copy and show/hide controls. Each case builds its own
 * fixture and window, so no state carries over except the process-wide style and font. Most cases
 * clear the message recorder before acting and then count the limit messages; those that do not
 * also count the start-up warning. Several check r_taste, the count the key filter keeps for the
 * last character it saw.
 */
#include "ui/main_window/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include "desktop/Fonts.h"
#include "desktop/SecretClipboard.h"
#include "desktop/StyleManager.h"

using desktop::messages::Kind;

namespace {

// Whether the field shows its whole text: with the caret at the end, the text has not been
// scrolled to the left.
bool showsWhole(QLineEdit* field)
{
    // The field scrolls its text as it paints it.
    const auto caretX = [field](int position) {
        // Moving the caret alone does not update the scroll offset; the repaint does, so the caret
        // rectangle queried next is where it is drawn.
        field->setCursorPosition(position);
        field->repaint();
        return field->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    };
    // Setting the caret to 0 scrolls the text back to its start, so this is the left edge of the
    // first character.
    const int start = caretX(0);
    const int end = caretX(int(field->text().size()));
    const QString shown =
        field->echoMode() == QLineEdit::Normal ? field->text() : field->displayText();
    // If the text is wider than the field, placing the caret at the end scrolls it left and the
    // distance between the two carets falls short of the text's advance. In Password mode the
    // advance is measured over the bullets the field draws.
    return end - start == field->fontMetrics().horizontalAdvance(shown);
}

// The widest run of digits the field shows whole, in pixels.
int textRoom(QLineEdit* field)
{
    const QLineEdit::EchoMode mode = field->echoMode();
    // Digits are measured as visible text, so the echo mode is switched to Normal and restored
    // afterwards; the field's text stays changed.
    field->setEchoMode(QLineEdit::Normal);
    QString digits;
    // Adds one '1' at a time while the longer run still shows whole, capped at 100. If "1111" fits
    // but "11111" does not, the loop stops with four digits and their advance is returned.
    while (digits.size() < 100) {
        field->setText(digits + u'1');
        if (!showsWhole(field))
            break;
        digits += u'1';
    }
    field->setEchoMode(mode);
    return field->fontMetrics().horizontalAdvance(digits);
}

} // namespace

class TestMainWindowPassword : public QObject
{
    Q_OBJECT

private slots:
    // Registered once before any case, so every window uses the same font in the width checks.
    void initTestCase() { desktop::registerTahoma(); }

    void keyFilter_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("limitMessages");
        // Each row gives the spinner's limit, the text set beforehand, the characters typed one by
        // one, the text expected afterwards and the number of limit messages.
        QTest::newRow("letters and digits") << 10 << ""
                                            << "aZ09"
                                            << "aZ09" << 0;
        QTest::newRow("signs ':' '@' '9' '<'") << 10 << ""
                                               << ":@9<"
                                               << ":@9<" << 0;
        QTest::newRow("refused characters") << 10 << ""
                                            << " _!ä[`{~"
                                            << "" << 0;
        // The field already holds four of four characters, so the fifth is refused with one
        // message; r_taste becomes 4 + 1 = 5.
        QTest::newRow("fifth at four") << 4 << "abcd"
                                       << "e"
                                       << "abcd" << 1;
        // "j" fills the tenth place; "k" then meets a full field, giving one message.
        QTest::newRow("tenth and eleventh") << 10 << "abcdefghi"
                                            << "jk"
                                            << "abcdefghij" << 1;
        // With a limit of zero even an allowed letter is refused with the limit message.
        QTest::newRow("nothing at zero") << 0 << ""
                                         << "a"
                                         << "" << 1;
        // A character the filter refuses anyway still gets the limit message when the field is
        // full.
        QTest::newRow("refused character when full") << 2 << "ab"
                                                     << "_"
                                                     << "ab" << 1;
        // Lowering the spinner below the field's length does not cut the text, but every further
        // character gets the message.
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
        QFETCH(int, limitMessages);
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        w.RzSpinner1->setValue(limit);
        // setText goes around the key filter, so the starting text may break the limit or hold
        // refused characters.
        w.Edit1->setText(before);
        // Drops the start-up warning so that only the messages of the typed keys are counted.
        f.messages().clear();
        f.typePassword(typed);
        QCOMPARE(w.Edit1->text(), after);
        QCOMPARE(f.messages().messages().size(), limitMessages);
        for (const auto& message : f.messages().messages()) {
            QCOMPARE(message.kind, Kind::Information);
            // Every message has the same German text with the limit filled in, here one per
            // refused key on a full field.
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
        // Limit 3 and three typed letters fill the field.
        w.RzSpinner1->setValue(3);
        f.typePassword(QStringLiteral("abc"));
        w.Edit1->selectAll();
        // Typing over a full selection would only shrink the text, yet the key is refused: the
        // filter counts the field's length, not what would remain. r_taste becomes 3 + 1 = 4.
        QTest::keyClick(w.Edit1, Qt::Key_X);
        QCOMPARE(w.Edit1->text(), QStringLiteral("abc"));
        QCOMPARE(r_taste, 4);
        // Passing false moves the caret to the end without selecting, so Backspace deletes only
        // the 'c'.
        w.Edit1->end(false);
        QTest::keyClick(w.Edit1, Qt::Key_Backspace);
        QCOMPARE(w.Edit1->text(), QStringLiteral("ab"));
        QCOMPARE(f.messages().messages().size(), 2); // start-up warning and one limit message
    }

    // Keys as X11 hands them over, with the text it gives them: Delete comes with U+007F, Enter
    // with CR, Escape with ESC. Only keys that type a character meet the key filter.
    void keysAsTheKeyboardSendsThem_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("keyText");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("limitMessages");
        // The field is full ("abc", three allowed), the caret after "a".
        const int none = Qt::NoModifier;
        // The caret sits after "a", so Delete removes the 'b'; deleting is not typing and gives no
        // message in a full field.
        QTest::newRow("Delete") << int(Qt::Key_Delete) << "\x7f" << none << "ac" << 0;
        QTest::newRow("Delete on the keypad")
            << int(Qt::Key_Delete) << "\x7f" << int(Qt::KeypadModifier) << "ac" << 0;
        QTest::newRow("Delete without text") << int(Qt::Key_Delete) << "" << none << "ac" << 0;
        // Backspace removes the character before the caret, the 'a'.
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << "\b" << none << "bc" << 0;
        // Ctrl+Backspace deletes the word before the caret, which is just the 'a' here, despite
        // its U+007F text.
        QTest::newRow("Ctrl+Backspace")
            << int(Qt::Key_Backspace) << "\x7f" << int(Qt::ControlModifier) << "bc" << 0;
        // Moving keys change only the caret, never the text.
        QTest::newRow("Home") << int(Qt::Key_Home) << "" << none << "abc" << 0;
        QTest::newRow("End") << int(Qt::Key_End) << "" << none << "abc" << 0;
        QTest::newRow("Left") << int(Qt::Key_Left) << "" << none << "abc" << 0;
        QTest::newRow("Right") << int(Qt::Key_Right) << "" << none << "abc" << 0;
        // Characters all the same: refused, and in a full field with the limit message.
        QTest::newRow("Escape") << int(Qt::Key_Escape) << "\x1b" << none << "abc" << 1;
        // A full field means the refused character also brings the limit message.
        QTest::newRow("Enter") << int(Qt::Key_Return) << "\r" << none << "abc" << 1;
        QTest::newRow("a letter") << int(Qt::Key_X) << "x" << none << "abc" << 1;
        // Ctrl with a letter types a control character: refused as every other one.
        const int ctrl = Qt::ControlModifier;
        // With no text the key still counts as a typed character in this window and is refused
        // with the message.
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << "" << ctrl << "abc" << 1;
        QTest::newRow("Ctrl+V as a test sends it") << int(Qt::Key_V) << "v" << ctrl << "abc" << 1;
        // Meta with a letter that the filter refuses on its own still gets the limit message in a
        // full field.
        QTest::newRow("Meta+ä") << int(Qt::Key_Adiaeresis) << "ä" << int(Qt::MetaModifier) << "abc"
                                << 1;
        // Both characters of one event meet the filter separately, so a full field gives two
        // messages.
        QTest::newRow("two characters in one key")
            << int(Qt::Key_unknown) << "xy" << none << "abc" << 2;
        // The field's own editing command: pasted as it is.
        QTest::newRow("Shift+Insert")
            << int(Qt::Key_Insert) << "" << int(Qt::ShiftModifier) << "a1234567890bc" << 0;
    }
    void keysAsTheKeyboardSendsThem()
    {
        QFETCH(int, key);
        QFETCH(QString, keyText);
        QFETCH(int, modifiers);
        QFETCH(QString, after);
        QFETCH(int, limitMessages);
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        w.RzSpinner1->setValue(3);
        // setText leaves the caret at the end, so setCursorPosition(1) places it after "a" for the
        // deletion rows.
        w.Edit1->setText(QStringLiteral("abc"));
        w.Edit1->setFocus();
        w.Edit1->setCursorPosition(1);
        // Only the Shift+Insert row uses the clipboard; the other rows must leave the field as it
        // is.
        QApplication::clipboard()->setText(QStringLiteral("1234567890"));
        f.messages().clear();
        const auto mods = Qt::KeyboardModifiers(modifiers);
        // The events go straight to the field with the row's text, rather than through QTest's own
        // key mapping, so the keys arrive exactly as the rows describe.
        QKeyEvent press(QEvent::KeyPress, key, mods, keyText);
        QKeyEvent release(QEvent::KeyRelease, key, mods, keyText);
        QApplication::sendEvent(w.Edit1, &press);
        QApplication::sendEvent(w.Edit1, &release);
        QCOMPARE(w.Edit1->text(), after);
        QCOMPARE(f.messages().messages().size(), limitMessages);
    }

    // A typed control character does nothing in the field: Ctrl+V pastes nothing, Ctrl+X and
    // Ctrl+C take nothing, Ctrl+A selects nothing, Ctrl+Z undoes nothing. The key filter sees it,
    // as every typed character, and refuses it without a message below the limit.
    void typedControlCharactersDoNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << ctrl;
        QTest::newRow("Ctrl+X") << int(Qt::Key_X) << ctrl;
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << ctrl;
        QTest::newRow("Ctrl+A") << int(Qt::Key_A) << ctrl;
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << ctrl;
        QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << ctrl;
        QTest::newRow("Ctrl+Shift+Z")
            << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("Ctrl+K") << int(Qt::Key_K) << ctrl;
        QTest::newRow("Ctrl+U") << int(Qt::Key_U) << ctrl;
        QTest::newRow("Ctrl+W") << int(Qt::Key_W) << ctrl;
        QTest::newRow("Ctrl+M") << int(Qt::Key_M) << ctrl;
    }
    void typedControlCharactersDoNothing()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        // A limit of 10 keeps the three characters below it, so any message would come from
        // something other than the limit.
        w.RzSpinner1->setValue(10);
        // Showing the text matters: in Password mode QLineEdit refuses copy and cut anyway, so
        // Ctrl+C and Ctrl+X would be checked against nothing.
        w.Edit1->findChild<QAction*>(QStringLiteral("passwordVisibilityToggle"))->trigger();
        w.Edit1->setFocus();
        // Two separate inserts leave undo steps, so Ctrl+Z would visibly change the text if it
        // worked.
        w.Edit1->insert(QStringLiteral("ab")); // undoable, as typing is
        w.Edit1->insert(QStringLiteral("c"));
        // A selection of "ab" gives Ctrl+X, Ctrl+C and Ctrl+V something to act on and lets the
        // test see that Ctrl+A selects nothing new.
        w.Edit1->setSelection(0, 2);
        QApplication::clipboard()->setText(QStringLiteral("vorher"));
        f.messages().clear();
        // Reset so that the value checked below can only come from this key.
        r_taste = 0;
        // As X11 sends it: without text.
        QTest::sendKeyEvent(QTest::Click, w.Edit1, Qt::Key(key), QString(),
                            Qt::KeyboardModifiers(modifiers));
        QCOMPARE(w.Edit1->text(), QStringLiteral("abc"));
        QCOMPARE(w.Edit1->selectedText(), QStringLiteral("ab"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("vorher"));
        QCOMPARE(f.messages().messages().size(), 0);
        // The key still passes through the filter: the field's length 3 plus one is 4.
        QCOMPARE(r_taste, 4);
    }

    // Characters composed by the keyboard (dead keys, the compose key) and an input method's text
    // arrive as a commit: each of its characters meets the key filter, with the same count and
    // the same limit message as a typed one.
    void inputMethodTextMeetsTheKeyFilter_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("limitMessages");
        QTest::addColumn<int>("count"); // r_taste afterwards
        // Each row gives the limit, the starting text, the committed string, the resulting text,
        // the limit messages, and the expected r_taste.
        QTest::newRow("dead acute, e") << 10 << "ab"
                                       << "é"
                                       << "ab" << 0 << 3;
        QTest::newRow("dead circumflex, space") << 10 << "ab"
                                                << "^"
                                                << "ab" << 0 << 3;
        QTest::newRow("dead acute, space") << 10 << "ab"
                                           << "'"
                                           << "ab" << 0 << 3;
        // The composed 'æ' is refused in an empty field, so r_taste becomes 0 + 1 = 1.
        QTest::newRow("compose a e") << 10 << ""
                                     << "æ"
                                     << "" << 0 << 1;
        QTest::newRow("allowed characters") << 10 << "ab"
                                            << "c9"
                                            << "abc9" << 0 << 4;
        // Only 'x' and 'y' pass. The last character 'y' met the field holding "x", so r_taste is 1
        // + 1 = 2.
        QTest::newRow("mixed") << 10 << ""
                               << "xé€y"
                               << "xy" << 0 << 2;
        // "b" and "c" fill the field to three, and "d" is refused with one message; r_taste is 3 +
        // 1 = 4.
        QTest::newRow("up to the limit") << 3 << "a"
                                         << "bcd"
                                         << "abc" << 1 << 4;
        QTest::newRow("full field") << 2 << "ab"
                                    << "é"
                                    << "ab" << 1 << 3;
        // The emoji is two UTF-16 units, yet it brings one message and a count of 3, as a single
        // character does.
        QTest::newRow("beyond 16 bits") << 2 << "ab"
                                        << "\U0001F600"
                                        << "ab" << 1 << 3;
    }
    void inputMethodTextMeetsTheKeyFilter()
    {
        QFETCH(int, limit);
        QFETCH(QString, before);
        QFETCH(QString, commit);
        QFETCH(QString, after);
        QFETCH(int, limitMessages);
        QFETCH(int, count);
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        w.RzSpinner1->setValue(limit);
        w.Edit1->setText(before);
        w.Edit1->setFocus();
        f.messages().clear();
        // A commit with no preedit, as a finished dead-key or compose sequence arrives.
        QInputMethodEvent event;
        event.setCommitString(commit);
        QApplication::sendEvent(w.Edit1, &event);
        QCOMPARE(w.Edit1->text(), after);
        QCOMPARE(f.messages().messages().size(), limitMessages);
        QCOMPARE(r_taste, count);
    }

    // An input method may replace text before the caret and go on composing: the replaced text
    // goes, the committed character meets the key filter, and the composition shows without
    // entering the field's text.
    void inputMethodReplacementAndComposition()
    {
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        w.RzSpinner1->setValue(10);
        w.Edit1->setText(QStringLiteral("abc"));
        w.Edit1->setFocus();
        // Places the preedit's cursor at position 1 in the composed text.
        const QList<QInputMethodEvent::Attribute> caret{
            {QInputMethodEvent::Cursor, 1, 1, QVariant()}};
        // The composition string "k" is shown but not yet committed.
        QInputMethodEvent replace(QStringLiteral("k"), caret);
        // Replaces one character before the caret, the 'c' at the end of "abc", by the allowed
        // 'X'.
        replace.setCommitString(QStringLiteral("X"), -1, 1);
        QApplication::sendEvent(w.Edit1, &replace);
        QCOMPARE(w.Edit1->text(), QStringLiteral("abX"));
        QCOMPARE(w.Edit1->displayText().size(), 3); // the composition is no text of the field
        // An empty preedit ends the composition shown before.
        QInputMethodEvent refused(QString(), {});
        // The 'X' before the caret is removed even though its replacement 'ü' is refused, leaving
        // "ab".
        refused.setCommitString(QStringLiteral("ü"), -1, 1);
        QApplication::sendEvent(w.Edit1, &refused);
        QCOMPARE(w.Edit1->text(), QStringLiteral("ab"));
        QCOMPARE(f.messages().messages().size(), 1); // the start-up warning only
    }

    // The field's context menu is in German and names no keys (Ctrl+V does nothing here). Its
    // "Einfügen" pastes without the key filter and without the limit; the runs carry the first
    // ten characters of such a password.
    void contextMenuPastesUnfiltered()
    {
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        // Limit 4, far below the clipboard text's 23 characters.
        w.RzSpinner1->setValue(4);
        // Holds characters the filter refuses, such as blanks and umlauts, and more than the
        // limit.
        const QString received = QStringLiteral("ab cd äöü 1234567890XYZ");
        QApplication::clipboard()->setText(received);
        f.messages().clear();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                w.Edit1->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w.Edit1, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QStringList entries;
        QAction* paste = nullptr;
        for (QAction* action : menu->actions()) {
            // Separators have no text and are left out of the list compared below.
            if (!action->isSeparator())
                entries.append(action->text());
            if (action->text() == u"&Einfügen")
                paste = action;
        }
        QCOMPARE(entries,
                 QStringList({QStringLiteral("&Rückgängig"), QStringLiteral("&Wiederherstellen"),
                              QStringLiteral("&Ausschneiden"), QStringLiteral("&Kopieren"),
                              QStringLiteral("&Einfügen"), QStringLiteral("&Löschen"),
                              QStringLiteral("Alles &markieren")}));
        QVERIFY(paste && paste->isEnabled());
        // The pasted text arrives whole and unchanged, and no limit message is raised.
        paste->trigger();
        menu->close();
        QCOMPARE(w.Edit1->text(), received);
        QCOMPARE(f.messages().messages().size(), 0);
    }

    // Ten masked characters and an ordinary ten-character password fit the field whole; its text
    // has at least the room of a designed field without the show/hide symbol, in every style.
    void tenCharactersFitTheField_data()
    {
        QTest::addColumn<QString>("style");
        for (const QString& name : desktop::styleNames())
            QTest::newRow(qPrintable(name)) << name;
    }
    void tenCharactersFitTheField()
    {
        QFETCH(QString, style);
        MainWindowFixture f;
        // Written before open() so that the window reads the style when it starts up.
        testing::writeFile(f.folder() + QStringLiteral("Styledat.txt"), style.toLatin1());
        f.open();
        QCOMPARE(desktop::activeStyleName(), style);
        QLineEdit* field = f.w().Edit1;
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        field->setText(QStringLiteral("WWWWWWWWWW"));
        // Ten bullets, U+2022, are what a Password-mode field shows for ten characters.
        QCOMPARE(field->displayText(), QString(10, QChar(0x2022)));
        QVERIFY(showsWhole(field));
        // Switches the field to visible text for the ordinary passwords.
        f.w().Edit1->findChild<QAction*>(QStringLiteral("passwordVisibilityToggle"))->trigger();
        for (const char* password : {"Passwort12", "a1B2c3D4e5", "sommer2026"}) {
            field->setText(QString::fromLatin1(password));
            QVERIFY2(showsWhole(field), password);
        }

        // A separate shown window holds a plain field of the designed size, 78 by 22 pixels, with
        // the same font for comparison.
        QWidget window;
        window.setFont(f.w().Edit1->font());
        auto* designed = new QLineEdit(&window);
        designed->setFont(field->font());
        designed->setGeometry(0, 0, 78, 22);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY2(
            textRoom(field) >= textRoom(designed),
            qPrintable(QStringLiteral("%1 < %2").arg(textRoom(field)).arg(textRoom(designed))));
        // The style applies to the whole process, so it is set back for the cases that follow.
        desktop::setStyle(QStringLiteral("Windows"));
    }

    void generatorGivesExactlyNCharactersOfItsSet()
    {
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        // Seven characters per click: 300 clicks give 2100 drawn characters.
        w.RzSpinner1->setValue(7);
        QSet<QChar> seen;
        for (int i = 0; i < 300; ++i) {
            // A text already in the field must be replaced, not extended, since each result must
            // be exactly seven long.
            w.Edit1->setText(QStringLiteral("alt"));
            f.click(w.SpeedButton2);
            const QString password = w.Edit1->text();
            QCOMPARE(password.size(), 7);
            for (const QChar c : password) {
                // The set is the digits 0 to 8, the 26 capitals and the 26 small letters: 9 + 26 +
                // 26 = 61 characters.
                QVERIFY2((c >= u'0' && c <= u'8') || (c >= u'A' && c <= u'Z') ||
                             (c >= u'a' && c <= u'z'),
                         qPrintable(password));
                seen.insert(c);
            }
        }
        QCOMPARE(seen.size(), 61); // 2100 draws reach every one of the 61 characters
        // Only the start-up warning; generating never triggers the limit message.
        QCOMPARE(f.messages().messages().size(), 1);
    }

    void generatorAtZeroAsksForALength()
    {
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        // The spinner keeps its start-up value here, not set by this test.
        w.Edit1->setText(QStringLiteral("alt"));
        f.messages().clear();
        f.click(w.SpeedButton2);
        // The old text is removed even though nothing is generated.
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
        // Three typed letters leave r_taste at 3.
        f.typePassword(QStringLiteral("abc"));
        QCOMPARE(r_taste, 3);
        // Clearing also resets the key count to zero and gives the focus back to the field.
        f.click(w.SpeedButton3);
        QCOMPARE(w.Edit1->text(), QString());
        QCOMPARE(r_taste, 0);
        QCOMPARE(QApplication::focusWidget(), w.Edit1);

        f.click(w.Button7);
        f.click(w.Button2); // shows the copy button
        QApplication::clipboard()->setText(QStringLiteral("vorher"));
        // With an empty field the copy button still replaces the clipboard's text, with an empty
        // one.
        f.click(w.SpeedButton4);
        QCOMPARE(QApplication::clipboard()->text(), QString());
        w.Edit1->setText(QStringLiteral("Kopie1"));
        f.click(w.SpeedButton4);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Kopie1"));
    }

    // While the copied password's time is up but the desktop has not let the program take it off
    // the clipboard, the status strip says so; afterwards it shows its own text again.
    void statusStripTellsOfAPasswordLeftOnTheClipboard()
    {
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        const QString ownText = w.Panel4->text();
        // The window owns a SecretClipboard child; the test drives its signal directly rather than
        // waiting on the desktop.
        auto* copiedPassword = w.findChild<desktop::SecretClipboard*>();
        QVERIFY(copiedPassword);
        // Standing for the desktop not yet allowing the copied password to be taken off the
        // clipboard.
        emit copiedPassword->clearPendingChanged(true);
        QCOMPARE(w.Panel4->text(),
                 QStringLiteral("Das kopierte Passwort kann noch in der Zwischenablage sein."));
        emit copiedPassword->clearPendingChanged(false);
        // The strip's own text comes back when the signal reports false.
        QCOMPARE(w.Panel4->text(), ownText);
        QVERIFY(!ownText.isEmpty());
    }

    void fieldIsMaskedUntilTheToggleShowsIt()
    {
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        auto* toggle = w.Edit1->findChild<QAction*>(QStringLiteral("passwordVisibilityToggle"));
        QVERIFY(toggle);
        QCOMPARE(w.Edit1->echoMode(), QLineEdit::Password);
        toggle->trigger();
        QCOMPARE(w.Edit1->echoMode(), QLineEdit::Normal);
        // While the text is shown, the toggle's tooltip offers hiding it again.
        QCOMPARE(toggle->toolTip(), QStringLiteral("Passwort verbergen"));
        toggle->trigger();
        QCOMPARE(w.Edit1->echoMode(), QLineEdit::Password);
    }

    void spinnerRunsFromZeroToTen()
    {
        MainWindowFixture f;
        f.open();
        QSpinBox* spinner = f.w().RzSpinner1;
        // Values outside the range are clamped: 42 becomes 10 and -3 becomes 0.
        spinner->setValue(42);
        QCOMPARE(spinner->value(), 10);
        spinner->setValue(-3);
        QCOMPARE(spinner->value(), 0);
        spinner->setFocus();
        QTest::keyClick(spinner, Qt::Key_Up);
        QCOMPARE(spinner->value(), 1);
        // PageUp steps by ten single steps, clamped at the maximum: from 1 the spinner stops at
        // 10.
        QTest::keyClick(spinner, Qt::Key_PageUp);
        QCOMPARE(spinner->value(), 10);
    }
};

QTEST_MAIN(TestMainWindowPassword)
#include "tst_main_window_password.moc"
