/*
 * Drives the main window through whole encryption and decryption runs with QtTest, checking the
 * views, the clipboard, the messages the fixture records and the files in the fixture's folder.
 * Each slot builds its own MainWindowFixture and opens it before touching the window it returns.
 * Tests that drive the buttons directly click Button7 and Button1 before filling Memo1 and
 * clicking Button3, and click Button7 and Button2 before filling Memo2 and clicking Button4. Tests
 * clear the recorded messages just before the step they check, so the counts cover only that step.
 * An Alphabet.txt written before f.open() sets the alphabet the codec uses, as EncDecKey later
 * shows.
 */
#include "ui/main_window/MainWindowFixture.h"

#include "codec/Alphabets.h"
#include "codec/TextRuns.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScrollBar>
#include <QToolButton>

using desktop::messages::Kind;

namespace {

// The 64 Base64 symbols in standard order plus '=' as a 65th, the count an alphabet file must
// have. Written to Alphabet.txt, it makes encrypted lines plain Base64; its first 64 bytes, or the
// whole string with '!' appended, build the too-short and too-long rows.
const QString Rfc4648 =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=");

// Gives the expected encoded line for the standard alphabet: the text's Latin-1 bytes in standard
// Base64. Only Latin-1 text is passed in here.
QString base64OfLatin1(const QString& text)
{
    return QString::fromLatin1(text.toLatin1().toBase64());
}

} // namespace

// Each slot builds and opens a fresh MainWindowFixture, and each slot with a _data partner runs
// once per row.
class TestMainWindowRuns : public QObject
{
    Q_OBJECT

private slots:
    // Through the window as a user does it: type, encrypt, copy, start over, paste, decrypt.
    void roundTripThroughTheClipboard()
    {
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        // 60 copies of a 10-character word make 600 characters, and trimming the last space leaves
        // 599. That is a line far wider than the view, and it must still come back as one line.
        const QString longLine = QStringLiteral("Überlänge ").repeated(60).trimmed();
        const QString text =
            QStringLiteral("Grüße aus Köln,\n\n  eingerückt\t\nÄÖÜ äöü ß Euro? nein: ") +
            QStringLiteral("Euro\n") + longLine + QStringLiteral("\nEnde");
        f.click(w.Button7);
        f.click(w.Button1);
        w.Memo1->setPlainText(text);
        // The spinner limits how many password characters Edit1 takes; at 6 the whole
        // six-character password goes in, as the next check shows.
        w.RzSpinner1->setValue(6);
        f.typePassword(QStringLiteral("Ab:9@z"));
        QCOMPARE(w.Edit1->text(), QStringLiteral("Ab:9@z"));
        f.click(w.Button3);
        // There is one encoded line per input line: "Grüße aus Köln,", the empty line, the
        // indented line, the Euro line, the long line and "Ende" make six.
        QCOMPARE(w.Memo2->toPlainText().split(u'\n').size(), 6);
        // Button8 puts the encoded result on the clipboard, and it is that copied text, not Memo2
        // itself, that the decryption gets.
        f.click(w.Button8);
        const QString copied = QApplication::clipboard()->text();

        f.click(w.Button7);
        f.click(w.Button2);
        w.Memo2->clear();
        w.Memo2->setFocus();
        w.Memo2->paste();
        QCOMPARE(w.Memo2->toPlainText(), copied);
        f.typePassword(QStringLiteral("Ab:9@z"));
        QCOMPARE(w.Edit1->text(), QString()); // the spinner is 0 after the mode change
        // At 10 the six characters fit again.
        w.RzSpinner1->setValue(10);
        f.typePassword(QStringLiteral("Ab:9@z"));
        f.click(w.Button4);
        // The leading spaces and trailing tab of the third line are trimmed, the empty line stays,
        // and the long line comes back whole.
        QCOMPARE(w.Memo1->toPlainText(),
                 QStringLiteral("Grüße aus Köln,\n\neingerückt\nÄÖÜ äöü ß Euro? nein: Euro\n") +
                     longLine + QStringLiteral("\nEnde"));
        // The help file warning at start-up, then the six characters typed while the spinner was 0.
        const auto& shown = f.messages().messages();
        QCOMPARE(shown.size(), 7);
        QCOMPARE(shown.back().text, QStringLiteral("\n  Es sind nur 0 Zeichen möglich.  \n"));
    }

    // Empty lines at a text's end are lines too: through both runs and the clipboard they come
    // back, none lost and none added.
    void emptyLastLinesComeBack_data()
    {
        // Each row runs emptyLastLinesComeBack once, and the decrypted Memo1 must equal the row's
        // text down to its last line break.
        QTest::addColumn<QString>("text");
        QTest::newRow("one empty last line") << "Hallo\n\n";
        QTest::newRow("two empty last lines") << "Hallo\n\nWelt\n\n\n";
        QTest::newRow("only line breaks") << "\n\n\n";
    }
    void emptyLastLinesComeBack()
    {
        QFETCH(QString, text);
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        f.encrypt(text, QStringLiteral("pw"));
        f.click(w.Button8);
        // Decrypting what Button8 copied, rather than Memo2 itself, puts the clipboard's handling
        // of trailing line breaks into the round trip.
        const QString copied = QApplication::clipboard()->text();
        f.decrypt(copied, QStringLiteral("pw"));
        QCOMPARE(w.Memo1->toPlainText(), text);
    }

    // A run hands its result to the view in pieces of about a megabyte; the view ends up as after
    // setPlainText: the whole text, the caret at its start, nothing to undo.
    void aLargeResultFillsItsViewAsOneFreshText()
    {
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        QString text;
        // Appends numbered lines, each ending in '\n', until the text reaches 1.5 million
        // characters, which is more than one megabyte-sized piece.
        for (int line = 0; text.size() < 1'500'000; ++line)
            text += QStringLiteral("Zeile %1 mit Grüßen aus Köln und etwas Füllung dahinter\n")
                        .arg(line);
        // A view counts as fresh when the caret is at 0, the document has no undo step and the
        // scrollbar is at the top, which is how setPlainText leaves it.
        const auto fresh = [](const QPlainTextEdit& view) {
            return view.textCursor().position() == 0 && !view.document()->isUndoAvailable() &&
                   view.verticalScrollBar()->value() == 0;
        };
        f.click(w.Button7);
        f.click(w.Button1);
        w.Memo1->setPlainText(text);
        w.Edit1->setText(QStringLiteral("pw"));
        f.click(w.Button3);
        // Every input line ends in '\n', so the count of '\n' is the line count. Memo2 must have
        // exactly that many blocks, with no extra empty block at the end.
        QCOMPARE(w.Memo2->document()->blockCount(), text.count(u'\n'));
        QVERIFY(fresh(*w.Memo2));

        w.Edit1->setText(QStringLiteral("pw"));
        f.click(w.Button4);
        text.chop(1); // the line break at the very end adds no line
        QVERIFY(w.Memo1->toPlainText() == text);
        QVERIFY(fresh(*w.Memo1));
    }

    // Every character up to U+00FF that the user puts into a view reaches the codec as it is:
    // no-break spaces (also at a line's end, where a space would be trimmed), soft hyphens,
    // C1 characters. Only line breaks, and the trimming of characters up to U+0020, change.
    void everyLatin1CharacterSurvivesARoundTrip()
    {
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        QString every;
        // Covers U+0021 to U+00FF, 223 characters, including DEL and the C1 block. Nothing at or
        // below U+0020 is at either end, so trimming leaves this last line alone.
        for (char16_t c = 0x21; c <= 0xFF; ++c)
            every += QChar(c);
        const QString text = QStringLiteral("50\u00A0km bis K\u00F6ln\u00A0\n") +
                             QStringLiteral("Silben\u00ADtrennung \u0085 \u009F\n") +
                             QStringLiteral("\u00A0einger\u00FCckt mit Leerzeichen\n") +
                             QStringLiteral("\t Tab vorn, Leerzeichen hinten  \n\n") + every;
        f.click(w.Button7);
        f.click(w.Button1);
        w.Memo1->setPlainText(text);
        w.Edit1->setText(QStringLiteral("pw"));
        f.click(w.Button3);
        const QString encoded = w.Memo2->toPlainText();
        // The window's result must equal a direct codec::EncryptText call with the same text,
        // password and alphabet, so the window hands the text over unaltered.
        QCOMPARE(encoded, QString::fromStdU16String(codec::EncryptText(text.toStdU16String(), u"pw",
                                                                       codec::EncryptionAlphabet)));
        f.click(w.Button8);
        QCOMPARE(QApplication::clipboard()->text(), encoded);

        f.click(w.Button7);
        f.click(w.Button2);
        w.Memo2->clear();
        w.Memo2->setFocus();
        w.Memo2->paste();
        w.Edit1->setText(QStringLiteral("pw"));
        f.click(w.Button4);
        // Only the tab line changes: its leading tab and space and its two trailing spaces go. The
        // no-break spaces at the ends and starts of lines stay.
        const QString expected = QStringLiteral("50\u00A0km bis K\u00F6ln\u00A0\n") +
                                 QStringLiteral("Silben\u00ADtrennung \u0085 \u009F\n") +
                                 QStringLiteral("\u00A0einger\u00FCckt mit Leerzeichen\n") +
                                 QStringLiteral("Tab vorn, Leerzeichen hinten\n\n") + every;
        // After a decryption, Button8 copies the decrypted text, which must equal expected
        // exactly.
        f.click(w.Button8);
        QCOMPARE(QApplication::clipboard()->text(), expected);
        // A line break made with Shift+Enter is a line break like any other.
        f.click(w.Button7);
        f.click(w.Button1);
        QTest::keyClicks(w.Memo1, QStringLiteral("eins"));
        QTest::keyClick(w.Memo1, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(w.Memo1, QStringLiteral("zwei"));
        f.click(w.Button3);
        QCOMPARE(w.Memo2->toPlainText().split(u'\n').size(), 2);
    }

    void encodedLinesAreBase64WithTheStandardAlphabet()
    {
        MainWindowFixture f;
        // The trailing CR LF must not become part of the alphabet: EncDecKey and datei.key both
        // end up equal to Rfc4648.
        testing::writeFile(f.folder() + QStringLiteral("Alphabet.txt"),
                           Rfc4648.toLatin1() + "\r\n");
        f.open();
        TForm1& w = f.w();
        // The password goes in front of the first line only, after that line is trimmed, so "
        // erste Zeile " becomes "Pw12erste Zeile". The empty line stays empty, and the later lines
        // carry no password.
        f.encrypt(QStringLiteral("  erste Zeile \n\nzweite Zeile mit ä\nletzte"),
                  QStringLiteral("Pw12"));
        QCOMPARE(w.Memo2->toPlainText().split(u'\n'),
                 (QStringList{base64OfLatin1(QStringLiteral("Pw12erste Zeile")), QString(),
                              base64OfLatin1(QStringLiteral("zweite Zeile mit ä")),
                              base64OfLatin1(QStringLiteral("letzte"))}));
        QCOMPARE(EncDecKey, Rfc4648);
        QCOMPARE(datei.key.text(), Rfc4648);
    }

    void firstEncryptionSavesTheRecordWithoutThePassword()
    {
        MainWindowFixture f;
        f.open();
        // Only an accepted encryption writes Einst.Dat; the refused one in
        // emptyPasswordRefusesTheEncryption leaves no such file.
        f.encrypt(QStringLiteral("Text"), QStringLiteral("Geheim"));
        f.w().RzSpinner1->setValue(0);
        const QByteArray record = testing::readFile(f.folder() + QStringLiteral("Einst.Dat"));
        QCOMPARE(record.size(), 1960);
        QCOMPARE(record.mid(1252, 4), QByteArray("\x0A\0\0\0", 4));
        // The password stays in datei.code in memory, yet the bytes "Geheim" appear nowhere in the
        // file, and the 11 bytes at offset 205 are all zero.
        QVERIFY(!record.contains("Geheim"));
        QCOMPARE(record.mid(205, 11), QByteArray(11, '\0'));
        QCOMPARE(datei.code.text(), QStringLiteral("Geheim"));
    }

    void passwordCheck_data()
    {
        // The rows show that the check is case-sensitive, accepts typed text that begins the
        // stored password, and keeps at most ten characters, so an eleventh typed character can
        // never match.
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("passes");
        QTest::newRow("same") << "Sonne7"
                              << "Sonne7" << true;
        QTest::newRow("other case") << "Sonne7"
                                    << "sonne7" << false;
        QTest::newRow("wrong") << "Sonne7"
                               << "Mond77" << false;
        QTest::newRow("empty") << "Sonne7"
                               << "" << false;
        QTest::newRow("prefix of the real one") << "Sonne7"
                                                << "Son" << true;
        QTest::newRow("eleven characters carry ten") << "ABCDEFGHIJK"
                                                     << "ABCDEFGHIJ" << true;
        QTest::newRow("eleven typed fail") << "ABCDEFGHIJK"
                                           << "ABCDEFGHIJK" << false;
    }
    void passwordCheck()
    {
        QFETCH(QString, password);
        QFETCH(QString, typed);
        QFETCH(bool, passes);
        MainWindowFixture f;
        f.open();
        f.encrypt(QStringLiteral("Hallo Welt\nzwei"), password);
        const QString encoded = f.w().Memo2->toPlainText();
        // Drops the messages from opening and encrypting, so the counts below see only the
        // decryption's messages.
        f.messages().clear();
        f.decrypt(encoded, typed);
        if (passes) {
            QCOMPARE(f.messages().messages().size(), 0);
            const QString decoded = f.w().Memo1->toPlainText();
            QVERIFY(decoded.endsWith(QStringLiteral("Hallo Welt\nzwei")));
            // The part of the stored password that was not typed stays in front of the text.
            // Stored "Sonne7" typed as "Son" gives "ne7Hallo Welt\nzwei". For "ABCDEFGHIJK" only
            // "ABCDEFGHIJ" is kept, so typing all ten leaves nothing in front.
            QCOMPARE(decoded,
                     password.left(10).mid(typed.size()) + QStringLiteral("Hallo Welt\nzwei"));
        } else {
            // A failed check gives exactly one Information message, 163 characters long, and
            // leaves Memo1 empty.
            QCOMPARE(f.messages().messages().size(), 1);
            const auto& message = f.messages().messages()[0];
            QCOMPARE(message.kind, Kind::Information);
            QCOMPARE(message.caption, QStringLiteral("Informationen"));
            QCOMPARE(message.text.size(), 163);
            QCOMPARE(message.text,
                     QStringLiteral(" Das Entschlüsseln ist fehlgeschlagen   \n   Bitte überprüfen "
                                    "Sie das Passwort.   \n  Eventuell sind die Zeilen nicht mit   "
                                    "\n       Enter abgeschlössen worden.      "));
            QCOMPARE(f.w().Memo1->toPlainText(), QString());
        }
    }

    // The wait cursor belongs to the run's work, not to a message box the user has to read.
    void noWaitCursorOverTheFailureMessage()
    {
        MainWindowFixture f;
        f.open();
        // Starts as true, so the test also fails if no message ever reaches the hook.
        bool waitCursorShown = true;
        // The hook runs for each message and records whether an override cursor is set at that
        // moment.
        desktop::messages::setTestHook([&](const desktop::messages::Message&) {
            waitCursorShown = QGuiApplication::overrideCursor() != nullptr;
        });
        f.decrypt(QStringLiteral("abcd"), QStringLiteral("pw"));
        // Removes the hook before the captured local goes out of scope.
        desktop::messages::setTestHook({});
        QVERIFY(!waitCursorShown);
        // After the failed run, no override cursor is left behind either.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void emptyPasswordRefusesTheEncryption()
    {
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        f.click(w.Button7);
        f.click(w.Button1);
        w.Memo1->setPlainText(QStringLiteral("Text"));
        f.messages().clear();
        f.click(w.Button3);
        // The refusal is a single plain message; Memo1 keeps its text and Einst.Dat is not
        // written.
        QCOMPARE(f.messages().messages().size(), 1);
        QCOMPARE(f.messages().messages()[0].kind, Kind::Plain);
        QCOMPARE(f.messages().messages()[0].text,
                 QStringLiteral("Bitte geben Sie ein Passwort ein.\r"));
        QCOMPARE(w.Memo1->toPlainText(), QStringLiteral("Text"));
        QVERIFY(!QFileInfo::exists(f.folder() + QStringLiteral("Einst.Dat")));
    }

    void emptyViewsInBothRuns()
    {
        MainWindowFixture f;
        f.open();
        f.encrypt(QString(), QStringLiteral("pw"));
        QCOMPARE(f.w().Memo2->toPlainText(), QString());
        f.messages().clear();
        f.decrypt(QString(), QStringLiteral("pw"));
        QCOMPARE(f.messages().messages().size(), 1); // no line carries the password
    }

    void encodedTextWithOtherLineBreaksAndNoise()
    {
        MainWindowFixture f;
        // The alphabet file has no line break at its end here, unlike in
        // encodedLinesAreBase64WithTheStandardAlphabet.
        testing::writeFile(f.folder() + QStringLiteral("Alphabet.txt"), Rfc4648.toLatin1());
        f.open();
        // CR LF and lone CR breaks, spaces around lines, a pad in the middle, symbols outside the
        // alphabet: decoded by the group rules, never refused.
        const QString encoded = base64OfLatin1(QStringLiteral("pwEins")) +
                                QStringLiteral("\r\n  ") + base64OfLatin1(QStringLiteral("Zwei")) +
                                QStringLiteral("  \r") + QStringLiteral("YW==YWJj") +
                                QStringLiteral("\n") + QStringLiteral("Y W J j!") +
                                QStringLiteral("\n") + QStringLiteral("Y");
        // The first line decodes to "pwEins", and "pw" is taken off as the password, leaving
        // "Eins". In "YW==YWJj" the padded group gives "a" and the group after it gives "abc", so
        // the third line reads "aabc".
        f.decrypt(encoded, QStringLiteral("pw"));
        // These are the six characters the group rules make of "Y W J j!", the fourth line.
        const QString noise =
            QStringLiteral("`") + QChar(5) + QChar(0x80) + u'$' + QChar(8) + QChar(0xC0);
        // The last line, "Y", decodes to nothing: an empty last line, which its line break keeps.
        QCOMPARE(f.w().Memo1->toPlainText(),
                 QStringLiteral("Eins\nZwei\naabc\n") + noise + QStringLiteral("\n\n"));
    }

    void uncarriableCharactersAreRefusedBeforeAnythingChanges_data()
    {
        // Each row puts a character above U+00FF into the text or the password. The message names
        // the line, or the password, then the character and its code point.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("euro sign in line 2")
            << "eins\nzwei €\ndrei"
            << "pw"
            << "Zeile 2 enthält das Zeichen „€“ (U+20AC), das sich nicht zerkrypten lässt.\n"
               "Bitte ersetzen Sie es. Es wurde nichts verändert.";
        QTest::newRow("emoji in line 1")
            << "a😀"
            << "pw"
            << "Zeile 1 enthält das Zeichen „😀“ (U+1F600), das sich nicht zerkrypten lässt.\n"
               "Bitte ersetzen Sie es. Es wurde nichts verändert.";
        QTest::newRow("pasted password")
            << "Text"
            << "пароль"
            << "Das Passwort enthält das Zeichen „п“ (U+043F), das sich nicht zerkrypten lässt.\n"
               "Bitte wählen Sie ein anderes Passwort. Es wurde nichts verändert.";
    }
    void uncarriableCharactersAreRefusedBeforeAnythingChanges()
    {
        QFETCH(QString, text);
        QFETCH(QString, password);
        QFETCH(QString, message);
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        f.click(w.Button7);
        f.click(w.Button1);
        w.Memo1->setPlainText(text);
        w.Edit1->setText(password);
        f.messages().clear();
        f.click(w.Button3);
        QCOMPARE(f.messages().messages().size(), 1);
        QCOMPARE(f.messages().messages()[0].text, message);
        // Nothing changes on refusal: Memo1 keeps the text and stays visible, the window keeps its
        // width of 410, and no Einst.Dat is written.
        QCOMPARE(w.Memo1->toPlainText(), text);
        QVERIFY(w.Memo1->isVisible());
        QCOMPARE(w.width(), 410);
        QVERIFY(!QFileInfo::exists(f.folder() + QStringLiteral("Einst.Dat")));
    }

    void badAlphabetFileStopsBothRuns_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("reason");
        // The length is checked before repeats: 64 and 66 characters report the count, while 65
        // characters with 'A' twice report both places, 65 and 1.
        QTest::newRow("too short") << Rfc4648.toLatin1().left(64)
                                   << "Sie enthält 64 Zeichen, nötig sind genau 65 verschiedene.";
        QTest::newRow("too long") << Rfc4648.toLatin1() + "!"
                                  << "Sie enthält 66 Zeichen, nötig sind genau 65 verschiedene.";
        QTest::newRow("repeated")
            << Rfc4648.toLatin1().left(64) + "A"
            << "Das Zeichen „A“ (U+0041) an Stelle 65 steht schon an Stelle 1.";
        const QString allowed =
            QStringLiteral(" ist nicht erlaubt: erlaubt sind sichtbare Zeichen, "
                           "U+0021 bis U+007E und U+00A1 bis U+00FF außer "
                           "U+00AD.");
        // Bytes in Windows-1252, each at a place of its own.
        const auto with = [](int place, const char* byte) {
            QByteArray bytes = Rfc4648.toLatin1();
            bytes.replace(place - 1, 1, byte);
            return bytes;
        };
        QTest::newRow("space") << with(1, " ")
                               << QStringLiteral("Das Zeichen U+0020 (Leerzeichen) an Stelle 1") +
                                      allowed;
        QTest::newRow("delete") << with(12, "\x7f")
                                << QStringLiteral(
                                       "Das Zeichen U+007F (Steuerzeichen) an Stelle 12") +
                                       allowed;
        // The file is read as Windows-1252: byte 0x80 is reported as U+20AC, while 0x81, which has
        // no character there, is reported as U+0081.
        QTest::newRow("euro sign")
            << with(2, "\x80") << QStringLiteral("Das Zeichen „€“ (U+20AC) an Stelle 2") + allowed;
        QTest::newRow("byte without character")
            << with(30, "\x81")
            << QStringLiteral("Das Zeichen U+0081 (Steuerzeichen) an Stelle 30") + allowed;
        // 0xA0 falls just below U+00A1, and 0xAD is the one exception the allowed range names;
        // place 65 is the last place.
        QTest::newRow("no-break space")
            << with(64, "\xa0")
            << QStringLiteral("Das Zeichen U+00A0 (geschütztes Leerzeichen) an Stelle 64") +
                   allowed;
        QTest::newRow("soft hyphen")
            << with(65, "\xad")
            << QStringLiteral("Das Zeichen U+00AD (weiches Trennzeichen) an Stelle 65") + allowed;
    }
    void badAlphabetFileStopsBothRuns()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        MainWindowFixture f;
        const QString path = f.folder() + QStringLiteral("Alphabet.txt");
        testing::writeFile(path, file);
        f.open();
        TForm1& w = f.w();
        f.click(w.Button7);
        f.click(w.Button1);
        w.Memo1->setPlainText(QStringLiteral("Text"));
        w.Edit1->setText(QStringLiteral("pw"));
        f.messages().clear();
        f.click(w.Button3);
        QCOMPARE(f.messages().messages().size(), 1);
        // The message gives the file's full path, then the row's reason, then the instruction.
        QCOMPARE(f.messages().messages()[0].text,
                 QStringLiteral("Die Alphabet-Datei kann nicht verwendet werden:\n") + path +
                     QStringLiteral("\n\n") + reason +
                     QStringLiteral("\n\nBitte korrigieren oder entfernen Sie die Datei. Es wurde "
                                    "nichts verändert."));
        // The run is refused before it starts: the width stays 410 and Einst.Dat is not written.
        QCOMPARE(w.width(), 410);
        QVERIFY(!QFileInfo::exists(f.folder() + QStringLiteral("Einst.Dat")));

        // The same file stops a decryption too; afterwards the width is 680 and Button4 is still
        // enabled.
        f.click(w.Button7);
        f.click(w.Button2);
        w.Memo2->setPlainText(QStringLiteral("abcd"));
        w.Edit1->setText(QStringLiteral("pw"));
        f.messages().clear();
        f.click(w.Button4);
        QCOMPARE(f.messages().messages().size(), 1);
        QCOMPARE(w.width(), 680);
        QVERIFY(w.Button4->isEnabled());
    }

    void largeTextsStayFast()
    {
        MainWindowFixture f;
        f.open();
        QString manyLines;
        // One text of 200,000 short lines and one text of a million characters on a single line
        // each get a full encrypt and decrypt under the same limit.
        for (int i = 0; i < 200'000; ++i)
            manyLines += QStringLiteral("Zeile %1\n").arg(i);
        const QString oneLongLine = QString(1'000'000, u'x');
        for (const QString& text : {manyLines, oneLongLine}) {
            QElapsedTimer timer;
            timer.start();
            f.encrypt(text, QStringLiteral("pw"));
            const QString encoded = f.w().Memo2->toPlainText();
            f.decrypt(encoded, QStringLiteral("pw"));
            // The 20-second limit covers encryption and decryption together; on failure the
            // elapsed milliseconds are printed.
            QVERIFY2(timer.elapsed() < 20'000, qPrintable(QString::number(timer.elapsed())));
            QString expected = text;
            // manyLines ends in '\n', which adds no line and does not come back; oneLongLine has
            // no final line break to drop.
            if (expected.endsWith(u'\n'))
                expected.chop(1);
            QVERIFY(f.w().Memo1->toPlainText() == expected);
        }
    }
};

// Creates the application object that the window and the clipboard need, then runs every private
// slot.
QTEST_MAIN(TestMainWindowRuns)
#include "tst_main_window_runs.moc"
