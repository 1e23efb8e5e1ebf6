/*
 * Checks controls::typedCharacters, which takes a key-press event and returns the text it types,
 * empty when it types nothing. Each row builds a QKeyEvent from key code, modifiers and event
 * text. The rows show that the text of printable keys and of control characters such as Backspace,
 * Return and Escape is passed through whatever the key code or Alt, Meta and AltGr modifiers. Ctrl
 * with a letter or bracket gives its control character, while editing, moving and function keys
 * type nothing even when their event carries text.
 */
#include "controls/KeyCharacter.h"

#include <QKeyEvent>
#include <QTest>

// Which key presses type characters, and which ones.
class TestKeyCharacter : public QObject
{
    Q_OBJECT

private slots:
    void charactersOfAKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("typed"); // empty: types none
        const int none = Qt::NoModifier;
        const int shift = Qt::ShiftModifier;
        const int ctrl = Qt::ControlModifier;
        // As X11 delivers them: the key's code and the text it gives.
        QTest::newRow("letter") << int(Qt::Key_A) << "a" << none << "a";
        QTest::newRow("capital") << int(Qt::Key_A) << "A" << shift << "A";
        QTest::newRow("umlaut") << int(Qt::Key_Adiaeresis) << "ä" << none << "ä";
        QTest::newRow("AltGr+Q") << int(Qt::Key_At) << "@" << int(Qt::GroupSwitchModifier) << "@";
        // The key code here is the euro sign's code point, which has no Qt::Key_ name.
        QTest::newRow("AltGr+E") << 0x20AC << "€" << none << "€";
        QTest::newRow("keypad digit") << int(Qt::Key_7) << "7" << int(Qt::KeypadModifier) << "7";
        QTest::newRow("space") << int(Qt::Key_Space) << " " << none << " ";
        // An unknown key still types its text, and text of two characters comes back whole.
        QTest::newRow("two characters at once") << int(Qt::Key_unknown) << "ab" << none << "ab";
        QTest::newRow("Alt+a") << int(Qt::Key_A) << "a" << int(Qt::AltModifier) << "a";
        QTest::newRow("Meta+ä") << int(Qt::Key_Adiaeresis) << "ä" << int(Qt::MetaModifier) << "ä";
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << "\b" << none << "\b";
        QTest::newRow("Return") << int(Qt::Key_Return) << "\r" << none << "\r";
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << "\r" << int(Qt::KeypadModifier) << "\r";
        QTest::newRow("Escape") << int(Qt::Key_Escape) << "\x1b" << none << "\x1b";
        QTest::newRow("control character") << int(Qt::Key_unknown) << "\x05" << none << "\x05";
        // Ctrl with a letter types its control character, whichever text comes with the key (X11
        // gives none).
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << "" << ctrl << "\x16";
        QTest::newRow("Ctrl+V with its character") << int(Qt::Key_V) << "\x16" << ctrl << "\x16";
        QTest::newRow("Ctrl+V with its letter") << int(Qt::Key_V) << "v" << ctrl << "\x16";
        QTest::newRow("Ctrl+A") << int(Qt::Key_A) << "" << ctrl << "\x01";
        QTest::newRow("Ctrl+Shift+Z") << int(Qt::Key_Z) << "" << (ctrl | shift) << "\x1a";
        QTest::newRow("Ctrl+[") << int(Qt::Key_BracketLeft) << "" << ctrl << "\x1b";
        // Keys that edit, move or command.
        QTest::newRow("Delete") << int(Qt::Key_Delete) << "\x7f" << none << "";
        QTest::newRow("keypad Delete")
            << int(Qt::Key_Delete) << "\x7f" << int(Qt::KeypadModifier) << "";
        QTest::newRow("Tab") << int(Qt::Key_Tab) << "\t" << none << "";
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << "\t" << shift << "";
        QTest::newRow("Home") << int(Qt::Key_Home) << "" << none << "";
        QTest::newRow("Left") << int(Qt::Key_Left) << "" << none << "";
        QTest::newRow("F1") << int(Qt::Key_F1) << "" << none << "";
        QTest::newRow("dead key") << int(Qt::Key_Dead_Acute) << "" << none << "";
        QTest::newRow("Shift+Insert") << int(Qt::Key_Insert) << "" << shift << "";
        QTest::newRow("Ctrl+Backspace") << int(Qt::Key_Backspace) << "\x7f" << ctrl << "";
        QTest::newRow("Ctrl+Left") << int(Qt::Key_Left) << "" << ctrl << "";
        // Ctrl with a digit, an umlaut or Space types nothing, even when the event's text holds
        // the character or a null.
        QTest::newRow("Ctrl+1") << int(Qt::Key_1) << "1" << ctrl << "";
        QTest::newRow("Ctrl+ä") << int(Qt::Key_Adiaeresis) << "ä" << ctrl << "";
        QTest::newRow("Ctrl+Space") << int(Qt::Key_Space) << QString(QChar(0)) << ctrl << "";
    }
    void charactersOfAKey()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(QString, typed);
        // The event is built directly and never sent, so no widget has to receive it.
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        QCOMPARE(controls::typedCharacters(event), typed);
    }
};

QTEST_MAIN(TestKeyCharacter)
#include "tst_key_character.moc"
