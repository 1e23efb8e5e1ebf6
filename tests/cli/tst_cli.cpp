// chiffrolan-cli as a process: round trips, agreement with the window's whole-text runs, and every
// kind of bad input with its exit status, its message and what becomes of the output file.
#include "cli/CommandFolder.h"
#include "codec/Alphabets.h"
#include "codec/LineCodec.h"
#include "codec/TextRuns.h"
#include "facts/BuildFacts.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using clitest::asLines;
using clitest::Result;
using clitest::utf8;

namespace {

// Random text of every character U+0001..U+00FF, with all three line breaks.
std::u16string randomText(QRandomGenerator& random, int length)
{
    // LF, CR LF and a lone CR, picked at random so every kind of line end turns up in the text.
    static const std::u16string breaks[] = {u"\n", u"\r\n", u"\r"};
    std::u16string text;
    // A two-character break can carry the text one past length, so length is a lower bound, not an
    // exact size.
    while (int(text.size()) < length) {
        // About one step in twelve adds a break; the others add one character, since bounded(0xFF)
        // gives 0..254 and the added 1 moves that to U+0001..U+00FF, never U+0000.
        if (random.bounded(12) == 0)
            text += breaks[random.bounded(3)];
        else
            text += static_cast<char16_t>(1 + random.bounded(0xFF));
    }
    return text;
}

} // namespace

// Runs the built command in a folder of its own through CommandFolder and checks its status,
// standard output, standard error and the files it leaves; cleanup requires leftovers() to be
// empty after every test.
class TestCli : public QObject
{
    Q_OBJECT

    clitest::CommandFolder m_folder;
    // Initialised from m_folder, which works only because members are built in declaration order
    // and m_folder is declared first.
    QString m_cli = m_folder.cli();

    QString path(const QString& name) const { return m_folder.path(name); }
    QString passwordFile(const QByteArray& password) const
    {
        return m_folder.passwordFile(password);
    }
    // Tests that leave program empty expect the command itself to run; others pass bash or setpriv
    // and put the command among the arguments.
    Result run(const QStringList& arguments, const QByteArray& input = {},
               const QString& program = {}) const
    {
        return m_folder.run(arguments, input, program);
    }
    QStringList leftovers() const { return m_folder.leftovers(); }

private slots:
    // Every test needs a working folder and command; a failed check here stops the whole test
    // case.
    void initTestCase() { QVERIFY(m_folder.isValid()); }

    void cleanup()
    {
        // usesTheProgramsAlphabet writes Alphabet.txt beside the command; it is removed after
        // every test so that later runs use codec::EncryptionAlphabet again.
        QFile::remove(path(QStringLiteral("Alphabet.txt")));
        QCOMPARE(leftovers(), QStringList());
    }

    // Random texts of every character up to U+00FF through files and pipes, in both directions,
    // byte for byte what the window's runs give (each line ended by a line feed).
    void roundTripsAgreeWithTheWindow()
    {
        // A fixed seed gives the same texts on every run, so a failure can be repeated.
        QRandomGenerator random(1216);
        const QString password = passwordFile("Geheim7");
        for (int round = 0; round < 12; ++round) {
            // Ten texts of about 2000 characters, then two of about 300000 for long inputs.
            const std::u16string text = randomText(random, round < 10 ? 2000 : 300000);
            const QString plainFile = path(QStringLiteral("klar.txt"));
            testing::writeFile(plainFile, utf8(text));
            // The reference result: the codec's encryption of the whole text at once, as the
            // window runs it.
            const std::u16string encoded =
                codec::EncryptText(text, u"Geheim7", codec::EncryptionAlphabet);

            // Through a file named on the command line, and through standard input.
            const Result fromFile =
                run({u"zerkrypten"_s, plainFile, u"--passwort-datei"_s, password});
            QCOMPARE(fromFile.status, 0);
            QCOMPARE(fromFile.out, asLines(encoded));
            const Result fromPipe =
                run({u"zerkrypten"_s, u"--passwort-datei"_s, password}, utf8(text));
            // The pipe must give byte for byte what the named file gave.
            QCOMPARE(fromPipe.out, fromFile.out);

            // The command's result in the window, and the window's ("Text kopieren": lines joined
            // by LF, one at the end only after an empty last line) in the command.
            const auto inWindow =
                codec::DecryptText(QString::fromUtf8(fromFile.out).toStdU16String(), u"Geheim7",
                                   codec::EncryptionAlphabet);
            // The command's output, read back by the codec with the right password, must report a
            // match before the texts are compared.
            QVERIFY(inWindow.passwordMatches);
            const auto expected =
                codec::DecryptText(encoded, u"Geheim7", codec::EncryptionAlphabet);
            QCOMPARE(inWindow.text, expected.text);
            // -o with a relative name and --passwort-datei= in its joined form; the result must go
            // only into the file, so standard output stays empty.
            const Result back = run({u"entschluesseln"_s, u"-o"_s, u"klar-zurueck.txt"_s,
                                     u"--passwort-datei="_s + password},
                                    utf8(encoded));
            QCOMPARE(back.status, 0);
            QCOMPARE(back.out, QByteArray());
            QCOMPARE(testing::readFile(path(u"klar-zurueck.txt"_s)), asLines(expected.text));
        }
    }

    // Encoded text the command did not write: foreign symbols, blanks, pads in odd places. It is
    // decoded by the codec's rules, as the window decodes it.
    void decodesForeignSymbolsAsTheWindowDoes()
    {
        // Only the first line comes from the codec; the rest mixes CR LF, LF and lone CR breaks
        // with blanks, ~ characters, characters outside the alphabet and an empty line.
        const std::u16string first = codec::EncodeString(u"pwXY", codec::EncryptionAlphabet);
        const std::u16string text = first + u"\r\n  ab~~c d\u00e4!?  \n~~~~YW~~\rQ\n\n ab ";
        const Result result =
            run({u"entschluesseln"_s, u"--passwort-datei"_s, passwordFile("pw")}, utf8(text));
        QCOMPARE(result.status, 0);
        // The expectation is the codec's own decoding of the same text, so the test pins agreement
        // with the window, not one particular decoding.
        const auto expected = codec::DecryptText(text, u"pw", codec::EncryptionAlphabet);
        QVERIFY(expected.passwordMatches);
        QCOMPARE(result.out, asLines(expected.text));
    }

    // Alphabet.txt beside the command is its alphabet, as it is the window's; --alphabet names
    // another.
    void usesTheProgramsAlphabet()
    {
        QRandomGenerator random(5);
        std::u16string alphabet;
        // Counts down from U+00FF until there are 65 characters, the number the alphabet check
        // requires, so the alphabet runs from U+00FF down to U+00BF.
        for (char16_t c = 0xFF; alphabet.size() < 65; --c)
            alphabet += c;
        // toLatin1 writes one byte per character, not UTF-8.
        const QByteArray cp1252 =
            QString::fromStdU16String(alphabet).toLatin1(); // all in 0xBF..0xFF
        const std::u16string text = randomText(random, 500);
        const QByteArray expected = asLines(codec::EncryptText(text, u"pw", alphabet));
        const QString pw = passwordFile("pw");

        // The trailing CR LF in the named file must not count among the 65 characters, or the
        // result would differ from expected.
        testing::writeFile(path(u"eigenes.txt"_s), cp1252 + "\r\n");
        const Result named =
            run({u"zerkrypten"_s, u"--alphabet"_s, u"eigenes.txt"_s, u"--passwort-datei"_s, pw},
                utf8(text));
        QCOMPARE(named.status, 0);
        QCOMPARE(named.out, expected);

        // Without --alphabet, this Alphabet.txt in the command's folder is used instead of
        // codec::EncryptionAlphabet.
        testing::writeFile(path(u"Alphabet.txt"_s), cp1252);
        const Result beside = run({u"zerkrypten"_s, u"--passwort-datei"_s, pw}, utf8(text));
        QCOMPARE(beside.out, expected);
        // Decryption finds the same Alphabet.txt and must undo the encryption.
        const Result back = run({u"entschluesseln"_s, u"--passwort-datei"_s, pw}, beside.out);
        QCOMPARE(back.out, asLines(codec::DecryptText(codec::EncryptText(text, u"pw", alphabet),
                                                      u"pw", alphabet)
                                       .text));
    }

    // Each row gives arguments, standard input, the expected exit status and a piece of the German
    // message: 1 for a wrong password, 3 where a file cannot be opened, 2 for the other refusals.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");

        const QString pw = passwordFile("pw");
        // The file is not empty, but its first line is, and the password is taken from that line.
        testing::writeFile(path(u"leer-pw"_s), "\nzweite Zeile\n");
        testing::writeFile(path(u"Text"_s), "Hallo\n");
        QDir(m_folder.folder()).mkpath(u"Ordner"_s);
        testing::writeFile(path(u"kurz.txt"_s), "ABC");
        // 64 letters A and one B make 65 characters, so the second A, at place 2, is the first
        // repeat.
        testing::writeFile(path(u"doppelt.txt"_s),
                           QByteArray(codec::EncryptionAlphabet.size() - 1, 'A') + 'B');
        // codec::EncryptionAlphabet with its U turned into a blank, which the alphabet check must
        // reject.
        testing::writeFile(path(u"leerzeichen.txt"_s),
                           QString::fromStdU16String(std::u16string(codec::EncryptionAlphabet))
                               .toLatin1()
                               .replace('U', ' '));
        const QByteArray encrypted =
            utf8(codec::EncryptText(u"Hallo", u"pw", codec::EncryptionAlphabet));
        const QStringList enc{u"zerkrypten"_s, u"--passwort-datei"_s, pw};
        const QStringList dec{u"entschluesseln"_s, u"--passwort-datei"_s, pw};

        QTest::newRow("missing file")
            << (enc + QStringList{u"fehlt.txt"_s}) << QByteArray() << 3
            << "Eingabedatei „fehlt.txt“: Datei oder Ordner nicht gefunden";
        QTest::newRow("folder as input") << (enc + QStringList{u"Ordner"_s}) << QByteArray() << 3
                                         << "Eingabedatei „Ordner“: Ist ein Ordner";
        // Encrypted with "pw" and decrypted with "PW": the case of the password matters, and a
        // mismatch gives status 1.
        QTest::newRow("wrong password")
            << QStringList{u"entschluesseln"_s, u"--passwort-datei"_s, passwordFile("PW")}
            << encrypted << 1
            << "Das Entschlüsseln ist fehlgeschlagen. Bitte überprüfen Sie das Passwort.";
        QTest::newRow("invalid UTF-8") << enc << QByteArray("eins\r\nzw\xE4i\n") << 2
                                       << "Standardeingabe, Zeile 2, Spalte 3: kein gültiges UTF-8";
        // The explicit length 4 keeps the NUL byte inside the array; "-" names standard input.
        QTest::newRow("NUL byte") << (enc + QStringList{u"-"_s}) << QByteArray("ab\0c", 4) << 2
                                  << "Zeile 1, Spalte 3: ein NUL-Zeichen (U+0000)";
        // "Preis: 5 " has nine characters, so the euro sign is column 10.
        QTest::newRow("character above U+00FF")
            << enc << QByteArray("Preis: 5 \xE2\x82\xAC") << 2
            << "Zeile 1, Spalte 10: das Zeichen „€“ (U+20AC) lässt sich nicht zerkrypten";
        // Valid encoded text, then a line holding only the euro sign.
        QTest::newRow("character above U+00FF in encoded text")
            << dec << encrypted + "\n\xE2\x82\xAC" << 2
            << "(U+20AC) kommt in zerkryptetem Text nicht vor";
        QTest::newRow("password file empty")
            << QStringList{u"zerkrypten"_s, u"--passwort-datei"_s, u"leer-pw"_s, u"Text"_s}
            << QByteArray() << 2 << "Die erste Zeile der Passwort-Datei „leer-pw“ ist leer";
        QTest::newRow("password file missing")
            << QStringList{u"zerkrypten"_s, u"--passwort-datei"_s, u"fehlt"_s, u"Text"_s}
            << QByteArray() << 3 << "Passwort-Datei „fehlt“: Datei oder Ordner nicht gefunden";
        // Without a password option the command would ask on a terminal, and the run gives it
        // none.
        QTest::newRow("no terminal for the password")
            << QStringList{u"zerkrypten"_s, u"Text"_s} << QByteArray() << 2 << u"Kein Terminal"_s;
        QTest::newRow("alphabet too short")
            << (enc + QStringList{u"--alphabet"_s, u"kurz.txt"_s, u"Text"_s}) << QByteArray() << 2
            << "Die Alphabet-Datei kann nicht verwendet werden:\nkurz.txt\n\nSie enthält 3 "
               "Zeichen, nötig sind genau 65 verschiedene.";
        QTest::newRow("alphabet repeats")
            << (enc + QStringList{u"--alphabet"_s, u"doppelt.txt"_s, u"Text"_s}) << QByteArray()
            << 2 << "Das Zeichen „A“ (U+0041) an Stelle 2 steht schon an Stelle 1.";
        QTest::newRow("alphabet with a blank")
            << (enc + QStringList{u"--alphabet"_s, u"leerzeichen.txt"_s, u"Text"_s}) << QByteArray()
            << 2 << "Das Zeichen U+0020 (Leerzeichen) an Stelle 1 ist nicht erlaubt";
        QTest::newRow("alphabet missing")
            << (enc + QStringList{u"--alphabet=fehlt.txt"_s, u"Text"_s}) << QByteArray() << 3
            << "Alphabet-Datei „fehlt.txt“: Datei oder Ordner nicht gefunden";
        QTest::newRow("no command")
            << QStringList{} << QByteArray() << 2 << "Bitte geben Sie einen Befehl an";
        QTest::newRow("unknown command") << QStringList{u"verschluesseln"_s} << QByteArray() << 2
                                         << "Unbekannter Befehl „verschluesseln“";
        QTest::newRow("unknown option")
            << (enc + QStringList{u"-x"_s}) << QByteArray() << 2 << u"Unbekannte Option „-x“."_s;
        QTest::newRow("two inputs") << (enc + QStringList{u"a"_s, u"b"_s}) << QByteArray() << 2
                                    << "Nur eine Eingabedatei ist möglich, nicht „a“ und „b“.";
        QTest::newRow("output without a name") << (enc + QStringList{u"-o"_s}) << QByteArray() << 2
                                               << "Die Option „-o“ braucht einen Dateinamen.";
        // A password given as an option is refused whatever its value.
        QTest::newRow("password on the command line")
            << QStringList{u"zerkrypten"_s, u"--passwort=geheim"_s} << QByteArray() << 2
            << "Das Passwort steht nie auf der Befehlszeile";
    }
    // Each refusal: its status and German message, nothing on standard output, and with -o the old
    // output file as it was.
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(int, status);
        QFETCH(QString, message);
        // alt.txt gets known contents so each row can show that a refusal leaves it as it was.
        const QString output = path(u"alt.txt"_s);
        testing::writeFile(output, "alter Inhalt\n");
        // Each row runs twice: once as given, once with -o alt.txt appended.
        for (const bool toFile : {false, true}) {
            // Rows with no arguments or with their own -o run only as given, since appending -o
            // would make them other calls.
            if (toFile && (arguments.isEmpty() || arguments.contains(u"-o"_s)))
                continue;
            const QStringList withOutput =
                toFile ? arguments + QStringList{u"-o"_s, output} : arguments;
            const Result result = run(withOutput, input);
            QCOMPARE(result.status, status);
            // Every message begins with the program's name.
            QVERIFY2(result.err.startsWith(u"chiffrolan-cli: "_s), qPrintable(result.err));
            QVERIFY2(result.err.contains(message), qPrintable(result.err));
            QCOMPARE(result.out, QByteArray());
            QCOMPARE(testing::readFile(output), QByteArray("alter Inhalt\n"));
        }
    }

    // Invalid input late in a long text: standard output has the lines before it, an output file
    // keeps its old contents.
    void lateRefusalLeavesTheOldFile()
    {
        // 100000 lines, over a megabyte, so the bad byte comes long after output has begun.
        QByteArray text;
        for (int i = 0; i < 100000; ++i)
            text += "Zeile " + QByteArray::number(i) + '\n';
        text += "kaputt \xFF\n";
        const QString output = path(u"alt.txt"_s);
        testing::writeFile(output, "alter Inhalt\n");
        const Result result = run(
            {u"zerkrypten"_s, u"-o"_s, output, u"--passwort-datei"_s, passwordFile("pw")}, text);
        QCOMPARE(result.status, 2);
        QVERIFY(result.err.contains(u"Zeile 100001, Spalte 8"_s));
        // None of the lines before the bad one may reach alt.txt.
        QCOMPARE(testing::readFile(output), QByteArray("alter Inhalt\n"));
    }

    // A folder the user cannot write, and a disk that is full (a file size limit): a file error,
    // the old file as it was, no temporary file left behind.
    void outputFileErrors()
    {
        // 50000 lines of 51 bytes each, ä and ö taking two bytes, make some 2.5 MB, far beyond the
        // 64 KiB limit below.
        QByteArray text;
        for (int i = 0; i < 50000; ++i)
            text += "Eine Zeile Text, die etwas länger ist als nötig.\n";
        testing::writeFile(path(u"gross.txt"_s), text);
        const QString pw = passwordFile("pw");
        const QString output = path(u"alt.txt"_s);
        testing::writeFile(output, "alter Inhalt\n");
        {
            // The limit lasts only for this block, so the checks after it run without it.
            const testing::FileSizeLimit limit(64 * 1024);
            const Result full =
                run({u"zerkrypten"_s, u"gross.txt"_s, u"-o"_s, output, u"--passwort-datei"_s, pw});
            QCOMPARE(full.status, 3);
            QVERIFY2(
                full.err.contains(u"Ausgabedatei „"_s + output + u"“: Die Datei wird zu groß"_s),
                qPrintable(full.err));
        }
        QCOMPARE(testing::readFile(output), QByteArray("alter Inhalt\n"));

        QDir(m_folder.folder()).mkpath(u"zu"_s);
        // Mode 0555 below lets anyone enter and list zu but not create files in it.
        const QString closed = path(u"zu"_s);
        ::chmod(QFile::encodeName(closed).constData(), 0555);
        QStringList arguments{u"zerkrypten"_s,        path(u"gross.txt"_s),  u"-o"_s,
                              closed + u"/aus.txt"_s, u"--passwort-datei"_s, pw};
        QString program = m_cli;
        if (::geteuid() == 0) { // root writes anywhere: run as nobody
            // setpriv drops to uid and gid 65534 with no supplementary groups, then runs the
            // command with the same arguments; the password and input files are given mode 0644 so
            // that user can still read them.
            arguments =
                QStringList{u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s, m_cli} +
                arguments;
            program = QStringLiteral("setpriv");
            ::chmod(QFile::encodeName(pw).constData(), 0644);
            ::chmod(QFile::encodeName(path(u"gross.txt"_s)).constData(), 0644);
        }
        const Result denied = run(arguments, {}, program);
        QCOMPARE(denied.status, 3);
        QVERIFY2(denied.err.contains(u"„"_s + closed + u"/aus.txt“: Keine Berechtigung"_s),
                 qPrintable(denied.err));
        // The refused folder must stay empty, without even a temporary file.
        QCOMPARE(QDir(closed).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());

        // A write-protected file in a folder the user may write: left as it is.
        QDir(m_folder.folder()).mkpath(u"offen"_s);
        // Mode 0777 lets the command create files beside the protected one, so only the file's own
        // mode 0444 stops the write.
        const QString open = path(u"offen"_s);
        ::chmod(QFile::encodeName(open).constData(), 0777);
        const QString readOnly = open + u"/geschuetzt.txt"_s;
        testing::writeFile(readOnly, "geschützt\n");
        ::chmod(QFile::encodeName(readOnly).constData(), 0444);
        // Only the output name changes; under root the setpriv prefix stays at the front.
        arguments[arguments.indexOf(closed + u"/aus.txt"_s)] = readOnly;
        const Result protectedFile = run(arguments, {}, program);
        QCOMPARE(protectedFile.status, 3);
        QVERIFY2(protectedFile.err.contains(u"geschuetzt.txt“: Keine Berechtigung"_s),
                 qPrintable(protectedFile.err));
        QCOMPARE(testing::readFile(readOnly), QByteArray("geschützt\n"));
        // Only the protected file may remain, with no temporary file beside it.
        QCOMPARE(QDir(open).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{u"geschuetzt.txt"_s});
    }

    // An output file that exists keeps its permissions; the result replaces it whole.
    void replacesTheOutputFile()
    {
        const QString output = path(u"ziel.txt"_s);
        // 100000 bytes against a result of one line, so any rest of the old contents would show.
        testing::writeFile(output, QByteArray(100000, 'x'));
        ::chmod(QFile::encodeName(output).constData(), 0640);
        const Result result =
            run({u"zerkrypten"_s, u"-o"_s, output, u"--passwort-datei"_s, passwordFile("pw")},
                "kurz\n");
        QCOMPARE(result.status, 0);
        QCOMPARE(testing::readFile(output),
                 asLines(codec::EncryptText(u"kurz", u"pw", codec::EncryptionAlphabet)));
        // Zero-initialised, so a failed stat leaves mode 0, which the check below rejects.
        struct stat info
        {
        };
        ::stat(QFile::encodeName(output).constData(), &info);
        // The replaced file still has its mode 0640, not a default one.
        QCOMPARE(info.st_mode & 0777, 0640u);
        // The input may be the output file itself.
        const Result inPlace = run({u"entschluesseln"_s, output, u"-o"_s, output,
                                    u"--passwort-datei"_s, passwordFile("pw")});
        QCOMPARE(inPlace.status, 0);
        // The file held the encryption of "kurz"; decrypted onto itself it holds the plain line.
        QCOMPARE(testing::readFile(output), QByteArray("kurz\n"));
    }

    // More than ten characters: the first ten are carried, with a warning; decrypting takes
    // exactly those.
    void longPasswordIsCutWithAWarning()
    {
        const Result encrypted =
            run({u"zerkrypten"_s, u"--passwort-datei"_s, passwordFile("abcdefghijKLMN")}, "Text\n");
        QCOMPARE(encrypted.status, 0);
        QVERIFY(encrypted.err.contains(u"Hinweis: Das Passwort hat 14 Zeichen"_s));
        QCOMPARE(encrypted.out,
                 asLines(codec::EncryptText(u"Text", u"abcdefghij", codec::EncryptionAlphabet)));
        // Decrypting with exactly those ten characters gives the text back with nothing on
        // standard error.
        const Result back =
            run({u"entschluesseln"_s, u"--passwort-datei"_s, passwordFile("abcdefghij")},
                encrypted.out);
        QCOMPARE(back.status, 0);
        QCOMPARE(back.out, QByteArray("Text\n"));
        QCOMPARE(back.err, QString());
        // The whole password no longer matches; the message says which ten characters to try.
        const Result whole =
            run({u"entschluesseln"_s, u"--passwort-datei"_s, passwordFile("abcdefghijKLMN")},
                encrypted.out);
        // The full fourteen characters count as a wrong password, status 1.
        QCOMPARE(whole.status, 1);
        QVERIFY(whole.err.contains(u"Das Passwort hat 14 Zeichen"_s));
    }

    void helpAndVersion()
    {
        const Result help = run({u"zerkrypten"_s, u"--help"_s});
        QCOMPARE(help.status, 0);
        QVERIFY(help.out.startsWith("Aufruf: chiffrolan-cli zerkrypten [OPTION]... [DATEI]\n"));
        QVERIFY(QString::fromUtf8(help.out).contains(u"--passwort-datei=DATEI"_s));
        for (const QString& line : QString::fromUtf8(help.out).split(u'\n'))
            QVERIFY2(line.size() < 80, qPrintable(line)); // fits a terminal of 80 columns
        const Result wrong = run({u"zerkrypten"_s, u"--gibts-nicht"_s});
        QCOMPARE(wrong.status, 2);
        // A usage error ends with a pointer to --help on a line of its own.
        QVERIFY(wrong.err.endsWith(u"\nWeitere Informationen mit „chiffrolan-cli --help“.\n"_s));
        const Result version = run({u"--version"_s});
        QCOMPARE(version.status, 0);
        // The program's name, the product in brackets, then facts::Version.
        QCOMPARE(version.out, QByteArray("chiffrolan-cli (Chiffrolan) ") + facts::Version + '\n');
    }

    // A reader that stops early (| head) ends the command quietly, by SIGPIPE.
    void closedPipeEndsQuietly()
    {
        // 200000 lines of 16 bytes, about 3.2 MB, far more than head reads, so the command is
        // still writing when head exits.
        QByteArray text;
        for (int i = 0; i < 200000; ++i)
            text += "noch eine Zeile\n";
        testing::writeFile(path(u"lang.txt"_s), text);
        // bash is needed for PIPESTATUS, which holds the status of the first command of the pipe.
        const Result result = run(
            {u"-c"_s, QStringLiteral("'%1' zerkrypten lang.txt --passwort-datei '%2' | head -c 10; "
                                     "echo \" ${PIPESTATUS[0]}\"")
                          .arg(m_cli, passwordFile("pw"))},
            {}, QStringLiteral("bash"));
        // Ten bytes from head plus the five of " 141\n"; 141 is 128 plus SIGPIPE's number 13.
        QCOMPARE(result.out.size(), 10 + 5);
        QVERIFY(result.out.endsWith(" 141\n"));
        // Ending by SIGPIPE writes no message.
        QCOMPARE(result.err, QString());
    }

    // SIGTERM, SIGINT, SIGHUP or SIGQUIT in the middle of writing the output file: the new file
    // goes, the old file stays.
    void interruptedRunLeavesTheOldFile()
    {
        const QString output = path(u"alt.txt"_s);
        for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
            // Each signal starts with a fresh old file and a new process.
            testing::writeFile(output, "alter Inhalt\n");
            QProcess process;
            process.setWorkingDirectory(m_folder.folder());
            // The child runs in a session of its own, apart from the test's terminal and process
            // group.
            process.setChildProcessModifier([] {
                ::setsid();
                const rlimit noCore{0, 0}; // SIGQUIT leaves no core file
                ::setrlimit(RLIMIT_CORE, &noCore);
            });
            process.start(m_cli, {u"zerkrypten"_s, u"-o"_s, output, u"--passwort-datei"_s,
                                  passwordFile("pw")});
            QVERIFY(process.waitForStarted());
            // 1 MiB without a line break, and the write channel stays open, so the run cannot end
            // before the signal.
            process.write(QByteArray(1 << 20, 'a'));
            // Polls until writesUnnamedFile holds for the child's pid, so the signal falls in the
            // middle of writing.
            QTRY_VERIFY(m_folder.writesUnnamedFile(process.processId()));
            ::kill(pid_t(process.processId()), signal);
            QVERIFY(process.waitForFinished());
            // QProcess reports CrashExit when the process is ended by the signal itself rather
            // than by a normal exit.
            QCOMPARE(process.exitStatus(), QProcess::CrashExit);
            // No temporary file may survive the signal.
            QCOMPARE(leftovers(), QStringList());
            QCOMPARE(testing::readFile(output), QByteArray("alter Inhalt\n"));
        }
    }
};

// A test main with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
