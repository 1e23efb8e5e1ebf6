/*
 * Checks platform::typedCharacter, which takes a key event and gives the character it types, or
 * nothing. Each data row builds a key press from a Qt key code, its text and its modifiers, and
 * gives the expected character. The rows show that the text alone does not decide. Among control
 * characters, only Backspace, Return or keypad Enter, and Escape type one. Delete, Tab, Ctrl+V,
 * Ctrl+Backspace and an unknown key with a control text type none, and so do keys with no text
 * such as Home or F1.
 */
#include "platform/KeyCharacter.h"

#include <QKeyEvent>
#include <QTest>

// Which key presses type a character, and which one.
class TestKeyCharacter : public QObject
{
    Q_OBJECT

private slots:
    void characterOfAKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("character"); // -1: types none
        // Modifiers travel through the rows as int and are turned back into flags when the event
        // is built.
        const int none = Qt::NoModifier;
        const int shift = Qt::ShiftModifier;
        // As X11 delivers them: the key's code and the text it gives.
        QTest::newRow("letter") << int(Qt::Key_A) << "a" << none << int('a');
        QTest::newRow("capital") << int(Qt::Key_A) << "A" << shift << int('A');
        // The umlaut is expected as its code point 0xE4, so characters beyond ASCII come through
        // unchanged.
        QTest::newRow("umlaut") << int(Qt::Key_Adiaeresis) << "ä" << none << 0xE4;
        QTest::newRow("AltGr+Q") << int(Qt::Key_At) << "@" << int(Qt::GroupSwitchModifier)
                                 << int('@');
        // The keypad modifier does not stop a digit from typing.
        QTest::newRow("keypad digit")
            << int(Qt::Key_7) << "7" << int(Qt::KeypadModifier) << int('7');
        QTest::newRow("space") << int(Qt::Key_Space) << " " << none << int(' ');
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << "\b" << none << 8;
        QTest::newRow("Return") << int(Qt::Key_Return) << "\r" << none << 13;
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << "\r" << int(Qt::KeypadModifier) << 13;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << "\x1b" << none << 27;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << "\x7f" << none << -1;
        QTest::newRow("keypad Delete")
            << int(Qt::Key_Delete) << "\x7f" << int(Qt::KeypadModifier) << -1;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << "\t" << none << -1;
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << "\t" << shift << -1;
        QTest::newRow("Home") << int(Qt::Key_Home) << "" << none << -1;
        QTest::newRow("End") << int(Qt::Key_End) << "" << none << -1;
        QTest::newRow("Left") << int(Qt::Key_Left) << "" << none << -1;
        QTest::newRow("F1") << int(Qt::Key_F1) << "" << none << -1;
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << "\x16" << int(Qt::ControlModifier) << -1;
        QTest::newRow("Ctrl+Backspace")
            << int(Qt::Key_Backspace) << "\x7f" << int(Qt::ControlModifier) << -1;
        QTest::newRow("unknown control character") << int(Qt::Key_unknown) << "\x05" << none << -1;
    }
    void characterOfAKey()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(int, character);
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        const auto typed = platform::typedCharacter(event);
        // An empty result is read as -1, matching the rows' column.
        QCOMPARE(typed ? int(*typed) : -1, character);
    }
};

QTEST_MAIN(TestKeyCharacter)
#include "tst_key_character.moc"
