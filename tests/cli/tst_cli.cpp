// chiffrolan-cli as a process: round trips, agreement with the window's whole-text runs, and every
// kind of bad input with its exit status, its message and what becomes of the output file.
#include "codec/Alphabets.h"
#include "codec/LineCodec.h"
#include "codec/TextRuns.h"
#include "facts/BuildFacts.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Result
{
    int status = -1; // the exit status, or 128 + the signal that ended the command
    QByteArray out;
    QString err;
};

QByteArray utf8(std::u16string_view text)
{
    return QString::fromStdU16String(std::u16string(text)).toUtf8();
}

QByteArray asLines(std::u16string_view joined)
{
    return joined.empty() ? QByteArray() : utf8(joined) + '\n';
}

// Random text of every character U+0001..U+00FF, with all three line breaks.
std::u16string randomText(QRandomGenerator& random, int length)
{
    static const std::u16string breaks[] = {u"\n", u"\r\n", u"\r"};
    std::u16string text;
    while (int(text.size()) < length) {
        if (random.bounded(12) == 0)
            text += breaks[random.bounded(3)];
        else
            text += static_cast<char16_t>(1 + random.bounded(0xFF));
    }
    return text;
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_cli; // a copy in the test's own program folder

    QString path(const QString& name) const { return m_dir.filePath(name); }

    QString passwordFile(const QByteArray& password)
    {
        const QString file =
            path(QStringLiteral("passwort-%1").arg(QString::number(qHash(password))));
        testing::writeFile(file, password + '\n');
        return file;
    }

    // Runs the command without a controlling terminal, so that it cannot ask for a password.
    Result run(const QStringList& arguments, const QByteArray& input = {},
               const QString& program = {})
    {
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        process.setChildProcessModifier([] { ::setsid(); });
        process.start(program.isEmpty() ? m_cli : program, arguments);
        if (!process.waitForStarted())
            return {};
        process.write(input);
        process.closeWriteChannel();
        process.waitForFinished(120000);
        Result result;
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = process.readAllStandardOutput();
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    QStringList leftovers() const
    {
        return QDir(m_dir.path())
            .entryList({QStringLiteral(".*.??????")}, QDir::Files | QDir::Hidden);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
        m_cli = path(QStringLiteral("chiffrolan-cli"));
        QVERIFY(QFile::copy(QStringLiteral(CHIFFROLAN_CLI), m_cli));
    }

    void cleanup()
    {
        QFile::remove(path(QStringLiteral("Alphabet.txt")));
        QCOMPARE(leftovers(), QStringList());
    }

    // Random texts of every character up to U+00FF through files and pipes, in both directions,
    // byte for byte what the window's runs give (each line ended by a line feed).
    void roundTripsAgreeWithTheWindow()
    {
        QRandomGenerator random(1216);
        const QString password = passwordFile("Geheim7");
        for (int round = 0; round < 12; ++round) {
            const std::u16string text = randomText(random, round < 10 ? 2000 : 300000);
            const QString plainFile = path(QStringLiteral("klar.txt"));
            testing::writeFile(plainFile, utf8(text));
            const std::u16string encoded =
                codec::EncryptText(text, u"Geheim7", codec::EncryptionAlphabet);

            // Through a file named on the command line, and through standard input.
            const Result fromFile = run({QStringLiteral("zerkrypten"), plainFile,
                                         QStringLiteral("--passwort-datei"), password});
            QCOMPARE(fromFile.status, 0);
            QCOMPARE(fromFile.out, asLines(encoded));
            const Result fromPipe =
                run({QStringLiteral("zerkrypten"), QStringLiteral("--passwort-datei"), password},
                    utf8(text));
            QCOMPARE(fromPipe.out, fromFile.out);

            // The command's result in the window, and the window's ("Text kopieren": lines joined
            // by LF, none at the end) in the command.
            const auto inWindow =
                codec::DecryptText(QString::fromUtf8(fromFile.out).toStdU16String(), u"Geheim7",
                                   codec::EncryptionAlphabet);
            QVERIFY(inWindow.passwordMatches);
            const auto expected =
                codec::DecryptText(encoded, u"Geheim7", codec::EncryptionAlphabet);
            QCOMPARE(inWindow.text, expected.text);
            const Result back = run({QStringLiteral("entschluesseln"), QStringLiteral("-o"),
                                     QStringLiteral("klar-zurueck.txt"),
                                     QStringLiteral("--passwort-datei=") + password},
                                    utf8(encoded));
            QCOMPARE(back.status, 0);
            QCOMPARE(back.out, QByteArray());
            QCOMPARE(testing::readFile(path(QStringLiteral("klar-zurueck.txt"))),
                     asLines(expected.text));
        }
    }

    // Encoded text the command did not write: foreign symbols, blanks, pads in odd places. It is
    // decoded by the codec's rules, as the window decodes it.
    void decodesForeignSymbolsAsTheWindowDoes()
    {
        const std::u16string first = codec::EncodeString(u"pwXY", codec::EncryptionAlphabet);
        const std::u16string text = first + u"\r\n  ab~~c d\u00e4!?  \n~~~~YW~~\rQ\n\n ab ";
        const Result result = run({QStringLiteral("entschluesseln"),
                                   QStringLiteral("--passwort-datei"), passwordFile("pw")},
                                  utf8(text));
        QCOMPARE(result.status, 0);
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
        for (char16_t c = 0xFF; alphabet.size() < 65; --c)
            alphabet += c;
        const QByteArray cp1252 =
            QString::fromStdU16String(alphabet).toLatin1(); // all in 0xBF..0xFF
        const std::u16string text = randomText(random, 500);
        const QByteArray expected = asLines(codec::EncryptText(text, u"pw", alphabet));
        const QString pw = passwordFile("pw");

        testing::writeFile(path(QStringLiteral("eigenes.txt")), cp1252 + "\r\n");
        const Result named =
            run({QStringLiteral("zerkrypten"), QStringLiteral("--alphabet"),
                 QStringLiteral("eigenes.txt"), QStringLiteral("--passwort-datei"), pw},
                utf8(text));
        QCOMPARE(named.status, 0);
        QCOMPARE(named.out, expected);

        testing::writeFile(path(QStringLiteral("Alphabet.txt")), cp1252);
        const Result beside =
            run({QStringLiteral("zerkrypten"), QStringLiteral("--passwort-datei"), pw}, utf8(text));
        QCOMPARE(beside.out, expected);
        const Result back = run(
            {QStringLiteral("entschluesseln"), QStringLiteral("--passwort-datei"), pw}, beside.out);
        QCOMPARE(back.out, asLines(codec::DecryptText(codec::EncryptText(text, u"pw", alphabet),
                                                      u"pw", alphabet)
                                       .text));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");

        const QString pw = passwordFile("pw");
        testing::writeFile(path(QStringLiteral("leer")), {});
        testing::writeFile(path(QStringLiteral("leer-pw")), "\nzweite Zeile\n");
        testing::writeFile(path(QStringLiteral("Text")), "Hallo\n");
        QDir(m_dir.path()).mkpath(QStringLiteral("Ordner"));
        testing::writeFile(path(QStringLiteral("kurz.txt")), "ABC");
        testing::writeFile(path(QStringLiteral("doppelt.txt")),
                           QByteArray(codec::EncryptionAlphabet.size() - 1, 'A') + 'B');
        testing::writeFile(path(QStringLiteral("leerzeichen.txt")),
                           QString::fromStdU16String(std::u16string(codec::EncryptionAlphabet))
                               .toLatin1()
                               .replace('U', ' '));
        const QByteArray encrypted =
            utf8(codec::EncryptText(u"Hallo", u"pw", codec::EncryptionAlphabet));
        const QStringList enc{QStringLiteral("zerkrypten"), QStringLiteral("--passwort-datei"), pw};
        const QStringList dec{QStringLiteral("entschluesseln"), QStringLiteral("--passwort-datei"),
                              pw};

        QTest::newRow("empty input, encryption")
            << enc << QByteArray() << 2 << "Die Eingabe ist leer: es gibt nichts zu zerkrypten.";
        QTest::newRow("empty input, decryption") << (dec + QStringList{QStringLiteral("leer")})
                                                 << QByteArray() << 2 << "nichts zu entschlüsseln";
        QTest::newRow("missing file")
            << (enc + QStringList{QStringLiteral("fehlt.txt")}) << QByteArray() << 3
            << "Eingabedatei „fehlt.txt“: Die angegebene Datei wurde "
               "nicht gefunden";
        QTest::newRow("folder as input")
            << (enc + QStringList{QStringLiteral("Ordner")}) << QByteArray() << 3
            << "Eingabedatei „Ordner“: Dateizugriff verweigert";
        QTest::newRow("wrong password")
            << QStringList{QStringLiteral("entschluesseln"), QStringLiteral("--passwort-datei"),
                           passwordFile("PW")}
            << encrypted << 1
            << "Das Entschlüsseln ist fehlgeschlagen. Bitte überprüfen Sie das Passwort.";
        QTest::newRow("invalid UTF-8") << enc << QByteArray("eins\r\nzw\xE4i\n") << 2
                                       << "Standardeingabe, Zeile 2, Spalte 3: kein gültiges UTF-8";
        QTest::newRow("NUL byte") << (enc + QStringList{QStringLiteral("-")})
                                  << QByteArray("ab\0c", 4) << 2
                                  << "Zeile 1, Spalte 3: ein NUL-Zeichen (U+0000)";
        QTest::newRow("character above U+00FF")
            << enc << QByteArray("Preis: 5 \xE2\x82\xAC") << 2
            << "Zeile 1, Spalte 10: das Zeichen „€“ (U+20AC) lässt sich nicht zerkrypten";
        QTest::newRow("character above U+00FF in encoded text")
            << dec << encrypted + "\n\xE2\x82\xAC" << 2
            << "(U+20AC) kommt in zerkryptetem Text nicht vor";
        QTest::newRow("password file empty")
            << QStringList{QStringLiteral("zerkrypten"), QStringLiteral("--passwort-datei"),
                           QStringLiteral("leer-pw"), QStringLiteral("Text")}
            << QByteArray() << 2 << "Die erste Zeile der Passwort-Datei „leer-pw“ ist leer";
        QTest::newRow("password file missing")
            << QStringList{QStringLiteral("zerkrypten"), QStringLiteral("--passwort-datei"),
                           QStringLiteral("fehlt"), QStringLiteral("Text")}
            << QByteArray() << 3
            << "Passwort-Datei „fehlt“: Die angegebene Datei wurde nicht gefunden";
        QTest::newRow("no terminal for the password")
            << QStringList{QStringLiteral("zerkrypten"), QStringLiteral("Text")} << QByteArray()
            << 2 << "Kein Terminal";
        QTest::newRow("alphabet too short")
            << (enc + QStringList{QStringLiteral("--alphabet"), QStringLiteral("kurz.txt"),
                                  QStringLiteral("Text")})
            << QByteArray() << 2
            << "Die Alphabet-Datei kann nicht verwendet werden:\nkurz.txt\n\nSie enthält 3 "
               "Zeichen, nötig sind genau 65 verschiedene.";
        QTest::newRow("alphabet repeats")
            << (enc + QStringList{QStringLiteral("--alphabet"), QStringLiteral("doppelt.txt"),
                                  QStringLiteral("Text")})
            << QByteArray() << 2 << "Das Zeichen „A“ (U+0041) an Stelle 2 steht schon an Stelle 1.";
        QTest::newRow("alphabet with a blank")
            << (enc + QStringList{QStringLiteral("--alphabet"), QStringLiteral("leerzeichen.txt"),
                                  QStringLiteral("Text")})
            << QByteArray() << 2
            << "Das Zeichen U+0020 (Leerzeichen) an Stelle 1 ist nicht erlaubt";
        QTest::newRow("alphabet missing")
            << (enc + QStringList{QStringLiteral("--alphabet=fehlt.txt"), QStringLiteral("Text")})
            << QByteArray() << 3
            << "Alphabet-Datei „fehlt.txt“: Die angegebene Datei wurde nicht gefunden";
        QTest::newRow("no command")
            << QStringList{} << QByteArray() << 2 << "Bitte geben Sie einen Befehl an";
        QTest::newRow("unknown command")
            << QStringList{QStringLiteral("verschluesseln")} << QByteArray() << 2
            << "Unbekannter Befehl „verschluesseln“";
        QTest::newRow("unknown option") << (enc + QStringList{QStringLiteral("-x")}) << QByteArray()
                                        << 2 << "Unbekannte Option „-x“.";
        QTest::newRow("two inputs")
            << (enc + QStringList{QStringLiteral("a"), QStringLiteral("b")}) << QByteArray() << 2
            << "Nur eine Eingabedatei ist möglich, nicht „a“ und „b“.";
        QTest::newRow("output without a name")
            << (enc + QStringList{QStringLiteral("-o")}) << QByteArray() << 2
            << "Die Option „-o“ braucht einen Dateinamen.";
        QTest::newRow("password on the command line")
            << QStringList{QStringLiteral("zerkrypten"), QStringLiteral("--passwort=geheim")}
            << QByteArray() << 2 << "Das Passwort steht nie auf der Befehlszeile";
    }
    // Each refusal: its status and German message, nothing on standard output, and with -o the old
    // output file as it was.
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(int, status);
        QFETCH(QString, message);
        const QString output = path(QStringLiteral("alt.txt"));
        testing::writeFile(output, "alter Inhalt\n");
        for (const bool toFile : {false, true}) {
            if (toFile && (arguments.isEmpty() || arguments.contains(QStringLiteral("-o"))))
                continue;
            const QStringList withOutput =
                toFile ? arguments + QStringList{QStringLiteral("-o"), output} : arguments;
            const Result result = run(withOutput, input);
            QCOMPARE(result.status, status);
            QVERIFY2(result.err.startsWith(QStringLiteral("chiffrolan-cli: ")),
                     qPrintable(result.err));
            QVERIFY2(result.err.contains(message), qPrintable(result.err));
            QCOMPARE(result.out, QByteArray());
            QCOMPARE(testing::readFile(output), QByteArray("alter Inhalt\n"));
        }
    }

    // Invalid input late in a long text: standard output has the lines before it, an output file
    // keeps its old contents.
    void lateRefusalLeavesTheOldFile()
    {
        QByteArray text;
        for (int i = 0; i < 100000; ++i)
            text += "Zeile " + QByteArray::number(i) + '\n';
        text += "kaputt \xFF\n";
        const QString output = path(QStringLiteral("alt.txt"));
        testing::writeFile(output, "alter Inhalt\n");
        const Result result = run({QStringLiteral("zerkrypten"), QStringLiteral("-o"), output,
                                   QStringLiteral("--passwort-datei"), passwordFile("pw")},
                                  text);
        QCOMPARE(result.status, 2);
        QVERIFY(result.err.contains(QStringLiteral("Zeile 100001, Spalte 8")));
        QCOMPARE(testing::readFile(output), QByteArray("alter Inhalt\n"));
    }

    // A folder the user cannot write, and a disk that is full (a file size limit): a file error,
    // the old file as it was, no temporary file left behind.
    void outputFileErrors()
    {
        QByteArray text;
        for (int i = 0; i < 50000; ++i)
            text += "Eine Zeile Text, die etwas länger ist als nötig.\n";
        testing::writeFile(path(QStringLiteral("gross.txt")), text);
        const QString pw = passwordFile("pw");
        const QString output = path(QStringLiteral("alt.txt"));
        testing::writeFile(output, "alter Inhalt\n");
        {
            const testing::FileSizeLimit limit(64 * 1024);
            const Result full =
                run({QStringLiteral("zerkrypten"), QStringLiteral("gross.txt"),
                     QStringLiteral("-o"), output, QStringLiteral("--passwort-datei"), pw});
            QCOMPARE(full.status, 3);
            QVERIFY2(full.err.contains(QStringLiteral("Ausgabedatei „") + output +
                                       QStringLiteral("“: E/A-Fehler 112")),
                     qPrintable(full.err));
        }
        QCOMPARE(testing::readFile(output), QByteArray("alter Inhalt\n"));

        QDir(m_dir.path()).mkpath(QStringLiteral("zu"));
        const QString closed = path(QStringLiteral("zu"));
        ::chmod(QFile::encodeName(closed).constData(), 0555);
        QStringList arguments{QStringLiteral("zerkrypten"),
                              path(QStringLiteral("gross.txt")),
                              QStringLiteral("-o"),
                              closed + QStringLiteral("/aus.txt"),
                              QStringLiteral("--passwort-datei"),
                              pw};
        QString program = m_cli;
        if (::geteuid() == 0) { // root writes anywhere: run as nobody
            arguments =
                QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                            QStringLiteral("--clear-groups"), m_cli} +
                arguments;
            program = QStringLiteral("setpriv");
            ::chmod(QFile::encodeName(pw).constData(), 0644);
            ::chmod(QFile::encodeName(path(QStringLiteral("gross.txt"))).constData(), 0644);
        }
        const Result denied = run(arguments, {}, program);
        QCOMPARE(denied.status, 3);
        QVERIFY2(denied.err.contains(QStringLiteral("„") + closed +
                                     QStringLiteral("/aus.txt“: Dateizugriff verweigert")),
                 qPrintable(denied.err));
        QCOMPARE(QDir(closed).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());

        // A write-protected file in a folder the user may write: left as it is.
        QDir(m_dir.path()).mkpath(QStringLiteral("offen"));
        const QString open = path(QStringLiteral("offen"));
        ::chmod(QFile::encodeName(open).constData(), 0777);
        const QString readOnly = open + QStringLiteral("/geschuetzt.txt");
        testing::writeFile(readOnly, "geschützt\n");
        ::chmod(QFile::encodeName(readOnly).constData(), 0444);
        arguments[arguments.indexOf(closed + QStringLiteral("/aus.txt"))] = readOnly;
        const Result protectedFile = run(arguments, {}, program);
        QCOMPARE(protectedFile.status, 3);
        QVERIFY2(
            protectedFile.err.contains(QStringLiteral("geschuetzt.txt“: Dateizugriff verweigert")),
            qPrintable(protectedFile.err));
        QCOMPARE(testing::readFile(readOnly), QByteArray("geschützt\n"));
        QCOMPARE(QDir(open).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("geschuetzt.txt")});
    }

    // An output file that exists keeps its permissions; the result replaces it whole.
    void replacesTheOutputFile()
    {
        const QString output = path(QStringLiteral("ziel.txt"));
        testing::writeFile(output, QByteArray(100000, 'x'));
        ::chmod(QFile::encodeName(output).constData(), 0640);
        const Result result = run({QStringLiteral("zerkrypten"), QStringLiteral("-o"), output,
                                   QStringLiteral("--passwort-datei"), passwordFile("pw")},
                                  "kurz\n");
        QCOMPARE(result.status, 0);
        QCOMPARE(testing::readFile(output),
                 asLines(codec::EncryptText(u"kurz", u"pw", codec::EncryptionAlphabet)));
        struct stat info
        {
        };
        ::stat(QFile::encodeName(output).constData(), &info);
        QCOMPARE(info.st_mode & 0777, 0640u);
        // The input may be the output file itself.
        const Result inPlace =
            run({QStringLiteral("entschluesseln"), output, QStringLiteral("-o"), output,
                 QStringLiteral("--passwort-datei"), passwordFile("pw")});
        QCOMPARE(inPlace.status, 0);
        QCOMPARE(testing::readFile(output), QByteArray("kurz\n"));
    }

    // More than ten characters: the first ten are carried, with a warning; decrypting takes
    // exactly those.
    void longPasswordIsCutWithAWarning()
    {
        const Result encrypted =
            run({QStringLiteral("zerkrypten"), QStringLiteral("--passwort-datei"),
                 passwordFile("abcdefghijKLMN")},
                "Text\n");
        QCOMPARE(encrypted.status, 0);
        QVERIFY(encrypted.err.contains(QStringLiteral("Hinweis: Das Passwort hat 14 Zeichen")));
        QCOMPARE(encrypted.out,
                 asLines(codec::EncryptText(u"Text", u"abcdefghij", codec::EncryptionAlphabet)));
        const Result back = run({QStringLiteral("entschluesseln"),
                                 QStringLiteral("--passwort-datei"), passwordFile("abcdefghij")},
                                encrypted.out);
        QCOMPARE(back.status, 0);
        QCOMPARE(back.out, QByteArray("Text\n"));
        QCOMPARE(back.err, QString());
        // The whole password no longer matches; the message says which ten characters to try.
        const Result whole =
            run({QStringLiteral("entschluesseln"), QStringLiteral("--passwort-datei"),
                 passwordFile("abcdefghijKLMN")},
                encrypted.out);
        QCOMPARE(whole.status, 1);
        QVERIFY(whole.err.contains(QStringLiteral("Das Passwort hat 14 Zeichen")));
    }

    void helpAndVersion()
    {
        const Result help = run({QStringLiteral("zerkrypten"), QStringLiteral("--help")});
        QCOMPARE(help.status, 0);
        QVERIFY(help.out.startsWith("Aufruf: chiffrolan-cli zerkrypten [OPTION]... [DATEI]\n"));
        QVERIFY(QString::fromUtf8(help.out).contains(QStringLiteral("--passwort-datei=DATEI")));
        const Result wrong = run({QStringLiteral("zerkrypten"), QStringLiteral("--gibts-nicht")});
        QCOMPARE(wrong.status, 2);
        QVERIFY(wrong.err.endsWith(
            QStringLiteral("\nWeitere Informationen mit „chiffrolan-cli --help“.\n")));
        const Result version = run({QStringLiteral("--version")});
        QCOMPARE(version.status, 0);
        QCOMPARE(version.out, QByteArray("chiffrolan-cli (Chiffrolan) ") + facts::Version + '\n');
    }

    // A reader that stops early (| head) ends the command quietly, by SIGPIPE.
    void closedPipeEndsQuietly()
    {
        QByteArray text;
        for (int i = 0; i < 200000; ++i)
            text += "noch eine Zeile\n";
        testing::writeFile(path(QStringLiteral("lang.txt")), text);
        const Result result =
            run({QStringLiteral("-c"),
                 QStringLiteral("'%1' zerkrypten lang.txt --passwort-datei '%2' | head -c 10; "
                                "echo \" ${PIPESTATUS[0]}\"")
                     .arg(m_cli, passwordFile("pw"))},
                {}, QStringLiteral("bash"));
        QCOMPARE(result.out.size(), 10 + 5);
        QVERIFY(result.out.endsWith(" 141\n"));
        QCOMPARE(result.err, QString());
    }

    // SIGTERM and SIGINT in the middle of writing the output file: the temporary file goes, the
    // old file stays.
    void interruptedRunLeavesTheOldFile()
    {
        const QString output = path(QStringLiteral("alt.txt"));
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            testing::writeFile(output, "alter Inhalt\n");
            QProcess process;
            process.setWorkingDirectory(m_dir.path());
            process.setChildProcessModifier([] { ::setsid(); });
            process.start(m_cli, {QStringLiteral("zerkrypten"), QStringLiteral("-o"), output,
                                  QStringLiteral("--passwort-datei"), passwordFile("pw")});
            QVERIFY(process.waitForStarted());
            process.write(QByteArray(1 << 20, 'a'));
            QTRY_COMPARE(leftovers().size(), 1);
            ::kill(pid_t(process.processId()), signal);
            QVERIFY(process.waitForFinished());
            QCOMPARE(process.exitStatus(), QProcess::CrashExit);
            QCOMPARE(leftovers(), QStringList());
            QCOMPARE(testing::readFile(output), QByteArray("alter Inhalt\n"));
        }
    }

    // The password asked on the terminal, without echo: twice for encryption. `script` gives the
    // command a terminal; each answer is typed only once its question shows.
    void asksOnTheTerminal()
    {
        testing::writeFile(path(QStringLiteral("klar.txt")), "Hallo Welt\n");
        const auto viaTerminal = [&](const QString& command, const QList<QByteArray>& answers) {
            QProcess process;
            process.setWorkingDirectory(m_dir.path());
            process.setChildProcessModifier([] { ::setsid(); });
            process.start(QStringLiteral("script"),
                          {QStringLiteral("-qec"),
                           QStringLiteral("'%1' %2 -o aus.txt").arg(m_cli, command),
                           QStringLiteral("/dev/null")});
            Result result;
            if (!process.waitForStarted())
                return result;
            for (const QByteArray& answer : answers) {
                const qsizetype questions = result.out.count("Passwort");
                while (result.out.count("Passwort") == questions && process.waitForReadyRead(10000))
                    result.out += process.readAllStandardOutput();
                process.write(answer + '\n');
            }
            process.waitForFinished(10000);
            result.out += process.readAllStandardOutput();
            result.status = process.exitCode();
            return result;
        };
        const Result encrypted =
            viaTerminal(QStringLiteral("zerkrypten klar.txt"), {"Geheim", "Geheim"});
        QCOMPARE(encrypted.status, 0);
        QVERIFY(encrypted.out.contains("Passwort: "));
        QVERIFY(encrypted.out.contains("Passwort wiederholen: "));
        QVERIFY2(!encrypted.out.contains("Geheim"), encrypted.out.constData()); // no echo
        QCOMPARE(testing::readFile(path(QStringLiteral("aus.txt"))),
                 asLines(codec::EncryptText(u"Hallo Welt", u"Geheim", codec::EncryptionAlphabet)));

        const Result decrypted = viaTerminal(QStringLiteral("entschluesseln aus.txt"), {"Geheim"});
        QCOMPARE(decrypted.status, 0);
        QCOMPARE(testing::readFile(path(QStringLiteral("aus.txt"))), QByteArray("Hallo Welt\n"));

        const Result differ =
            viaTerminal(QStringLiteral("zerkrypten klar.txt"), {"Geheim", "Geheimm"});
        QCOMPARE(differ.status, 2);
        QVERIFY(QString::fromUtf8(differ.out).contains(QStringLiteral("stimmen nicht überein")));
        QCOMPARE(testing::readFile(path(QStringLiteral("aus.txt"))), QByteArray("Hallo Welt\n"));
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
