/*
 * Checks storage::FileError, which turns an errno value into a numeric code and a German message,
 * and storage::texts::quotedName, which shows a file name in a message. The first table pins each
 * errno to its code and text; several values share one code, and an unlisted value, EPROTO here,
 * gets 31. The same text comes back from what() as UTF-8. The name test compares quotedName with
 * ls in its shell-escape quoting, on a file made with exactly the name's bytes.
 */
#include "storage/FileError.h"
#include "storage/FileErrorTexts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

class TestFileError : public QObject
{
    Q_OBJECT

private slots:
    void mapsErrnoToCodeAndText_data()
    {
        QTest::addColumn<int>("errnoValue");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("ENOENT") << ENOENT << 2 << "Die angegebene Datei wurde nicht gefunden";
        // ENOTDIR has a code but no wording of its own, so its text is the generic one with the
        // number.
        QTest::newRow("ENOTDIR") << ENOTDIR << 3 << "E/A-Fehler 3";
        QTest::newRow("EMFILE") << EMFILE << 4 << "Zu viele geöffnete Dateien";
        QTest::newRow("ENFILE") << ENFILE << 4 << "Zu viele geöffnete Dateien";
        QTest::newRow("EACCES") << EACCES << 5 << "Dateizugriff verweigert";
        QTest::newRow("EPERM") << EPERM << 5 << "Dateizugriff verweigert";
        QTest::newRow("EROFS") << EROFS << 5 << "Dateizugriff verweigert";
        QTest::newRow("EISDIR") << EISDIR << 5 << "Dateizugriff verweigert";
        // ENOSPC and EFBIG share 112 and the generic text, so a full disk and an exceeded size
        // limit read alike.
        QTest::newRow("ENOSPC") << ENOSPC << 112 << "E/A-Fehler 112";
        QTest::newRow("EFBIG") << EFBIG << 112 << "E/A-Fehler 112";
        QTest::newRow("EIO") << EIO << 1117 << "E/A-Fehler 1117";
        QTest::newRow("other") << EPROTO << 31 << "E/A-Fehler 31";
    }
    void mapsErrnoToCodeAndText()
    {
        QFETCH(int, errnoValue);
        QFETCH(int, code);
        QFETCH(QString, text);
        const storage::FileError error = storage::FileError::fromErrno(errnoValue);
        QCOMPARE(error.code(), code);
        QCOMPARE(error.text(), text);
        QCOMPARE(QString::fromUtf8(error.what()), text);
    }

    // With the file, the error carries the file and what the system said, as the command says
    // it; its own text stays the code's.
    void errorWithItsFile()
    {
        // Built from an errno and a path: code and text come from the errno as in the table, and
        // detail adds the quoted path and the system's description.
        const storage::FileError error(ENOSPC, "/home/anna/.config/chiffrolan/Styledat.txt");
        QCOMPARE(error.code(), 112);
        QCOMPARE(error.text(), QStringLiteral("E/A-Fehler 112"));
        QCOMPARE(error.detail(),
                 QStringLiteral("Datei „/home/anna/.config/chiffrolan/Styledat.txt“: Kein "
                                "Speicherplatz mehr auf dem Gerät"));
        // Built from a code alone, the error has no detail.
        QCOMPARE(storage::FileError(5).detail(), QString());
    }

    // A name that shows as it is stands in „…“; one with a control character, or bytes that are
    // no UTF-8, is shown as the shell takes it back, exactly as `ls --quoting-style=shell-escape`
    // shows the same file.
    void namesAsGnuToolsShowThem_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("shellForm");
        QTest::newRow("plain") << QByteArray("brief.zk") << false;
        // Spaces, an apostrophe and umlauts print as they are, so this name stays in plain „…“.
        QTest::newRow("spaces, a quote, umlauts") << QByteArray("Grüße an Anna's Team") << false;
        QTest::newRow("a line feed inside") << QByteArray("neu\n.zk") << true;
        QTest::newRow("a line feed first") << QByteArray("\nneu") << true;
        QTest::newRow("a line feed last") << QByteArray("neu\n") << true;
        QTest::newRow("two in a row, and a tab") << QByteArray("a\r\n\tb") << true;
        QTest::newRow("escape, as a terminal takes it") << QByteArray("rot\x1b[31m") << true;
        QTest::newRow("delete") << QByteArray("x\x7fy") << true;
        // U+0085 encoded in UTF-8, a C1 control character, which counts like a C0 one.
        QTest::newRow("a C1 control character") << QByteArray("c1\xc2\x85z") << true;
        // 0xFF is not valid UTF-8, so the name cannot be shown as text.
        QTest::newRow("a byte that is no UTF-8") << QByteArray("bad\xffq") << true;
        QTest::newRow("a quote beside a line feed") << QByteArray("it's\n'") << true;
        QTest::newRow("umlauts beside a line feed") << QByteArray("ä\nö") << true;
    }
    void namesAsGnuToolsShowThem()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, shellForm);
        const QString quoted = storage::texts::quotedName(name.toStdString());
        // For a plain name, quotedName wraps the UTF-8 name in „ and “ and adds nothing else.
        if (!shellForm) {
            QCOMPARE(quoted, QStringLiteral("„%1“").arg(QString::fromUtf8(name)));
            return;
        }
        QTemporaryDir dir;
        // Made by its bytes: Qt would turn a byte that is no UTF-8 into another character.
        const int fd = ::open((QFile::encodeName(dir.path()) + '/' + name).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        // O_EXCL in a fresh folder means the file is new, so ls lists exactly this one name.
        QVERIFY(fd >= 0);
        ::close(fd);
        QProcess ls;
        ls.setWorkingDirectory(dir.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A fixed UTF-8 locale makes ls treat umlauts as printable and keeps its quoting
        // independent of the user's settings.
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        ls.setProcessEnvironment(environment);
        ls.start(QStringLiteral("ls"), {QStringLiteral("--quoting-style=shell-escape")});
        QVERIFY(ls.waitForFinished());
        // trimmed drops the line break ls prints after the name.
        QCOMPARE(quoted, QString::fromUtf8(ls.readAllStandardOutput()).trimmed());
        // No control character of the name is left in the message.
        for (const QChar c : quoted)
            QVERIFY(c.unicode() >= 0x20 && c.unicode() != 0x7F &&
                    (c.unicode() < 0x80 || c.unicode() > 0x9F));
    }
};

// A QCoreApplication suffices: nothing here draws, and QProcess needs only the core event loop.
QTEST_GUILESS_MAIN(TestFileError)
#include "tst_file_error.moc"
