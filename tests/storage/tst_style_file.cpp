/*
 * Tests readStyleFile and writeStyleFile, which keep a single style name in a text file: the first
 * line is read as Windows-1252 characters, and a save leaves the name alone in the file. Failures
 * arrive as storage::FileError, whose code errorCodeOf pulls out so each test can compare a plain
 * number. Tests that need refused permissions set folder and file modes first and run the
 * operation through testing::runUnprivileged, which returns 0 when every check inside holds.
 */
#include "storage/FileError.h"
#include "storage/StyleFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The code of the FileError that `operation` throws; 0 when it throws none.
template <typename Operation> int errorCodeOf(Operation operation)
{
    // Any exception other than FileError passes through to the test.
    try {
        operation();
    } catch (const storage::FileError& error) {
        return error.code();
    }
    return 0;
}

bool accessAllowed(const QString& path, int mode)
{
    // Asks the kernel with the real user and group IDs, which inside runUnprivileged are those of
    // the unprivileged user.
    return ::access(QFile::encodeName(path).constData(), mode) == 0;
}

} // namespace

class TestStyleFile : public QObject
{
    Q_OBJECT

private:
    // Held through a pointer so init can replace it; the replaced QTemporaryDir removes its folder
    // when destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path() const { return m_dir->filePath(QStringLiteral("Styledat.txt")); }

private slots:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void readsTheFirstLine_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("name");
        QTest::newRow("no line break") << QByteArray("Carbon") << "Carbon";
        QTest::newRow("LF") << QByteArray("Carbon\nLuna\n") << "Carbon";
        QTest::newRow("CR") << QByteArray("Carbon\rLuna") << "Carbon";
        QTest::newRow("CRLF") << QByteArray("Carbon\r\nLuna") << "Carbon";
        // The first line break of either kind ends the line, even when it is an LF and a CR comes
        // later.
        QTest::newRow("LF before CR") << QByteArray("Car\nbon\r") << "Car";
        QTest::newRow("empty file") << QByteArray() << "";
        QTest::newRow("empty first line") << QByteArray("\nCarbon") << "";
        QTest::newRow("spaces kept") << QByteArray(" Carbon \t\n") << " Carbon \t";
        // The bytes are not taken as UTF-8: each of the three marker bytes becomes its own
        // character.
        QTest::newRow("BOM is part of the name") << QByteArray("\xEF\xBB\xBF"
                                                               "Carbon")
                                                 << QString::fromUtf8("\u00EF\u00BB\u00BFCarbon");
        // The bytes 0x80 to 0x9F map to Windows-1252 characters such as € for 0x80, and 0xA0 to
        // 0xFF to the same code points.
        QTest::newRow("upper half in Windows-1252")
            << QByteArray("\x80\x8A\x9F\xA0\xC4\xE4\xF6\xFC\xDF\xFF")
            << QString::fromUtf8("\u20AC\u0160\u0178\u00A0\u00C4\u00E4\u00F6\u00FC\u00DF\u00FF");
        QTest::newRow("long line across reads")
            << QByteArray(10000, 'x') + "\r\n" + QByteArray(10, 'y') << QString(10000, u'x');
        // Reading stops after 64 KiB, also when a line break follows soon after.
        QTest::newRow("line beyond the read limit") << QByteArray(65536 + 100, 'x') + "\n"
                                                    << QString(65536, u'x');
    }
    void readsTheFirstLine()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        testing::writeFile(path(), content);
        QCOMPARE(storage::readStyleFile(path()), name);
    }

    void readsThroughALink()
    {
        const QString target = m_dir->filePath(QStringLiteral("real.txt"));
        testing::writeFile(target, "Luna");
        QVERIFY(QFile::link(target, path()));
        QCOMPARE(storage::readStyleFile(path()), QStringLiteral("Luna"));
    }

    void everyByteComesBackThroughWriteAndRead()
    {
        QByteArray all;
        // Bytes 1 to 255 less CR and LF give 253 bytes, none of which could end the line.
        for (int byte = 1; byte < 256; ++byte)
            if (byte != '\r' && byte != '\n')
                all.append(static_cast<char>(byte));
        testing::writeFile(path(), all);
        const QString name = storage::readStyleFile(path());
        // One character per byte, so no byte was dropped or merged.
        QCOMPARE(name.size(), all.size());
        storage::writeStyleFile(path(), name);
        // Writing the name back gives the very same bytes, so the byte-to-character mapping is
        // reversed exactly.
        QCOMPARE(testing::readFile(path()), all);
    }

    void readErrorsCarryTheirCode_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("code");
        QTest::newRow("missing file") << "missing" << 2;
        QTest::newRow("folder at the path") << "folder" << 5;
        QTest::newRow("file in the folder's place") << "notdir" << 3;
    }
    void readErrorsCarryTheirCode()
    {
        QFETCH(QString, kind);
        QFETCH(int, code);
        QString file = path();
        // A folder at the path and a path through a regular file each yield a different code than
        // a missing file.
        if (kind == QStringLiteral("folder"))
            QVERIFY(QDir().mkdir(file));
        if (kind == QStringLiteral("notdir")) {
            testing::writeFile(path(), "Carbon");
            // The regular file stands where a folder is expected.
            file = path() + QStringLiteral("/Styledat.txt");
        }
        QCOMPARE(errorCodeOf([&file] { storage::readStyleFile(file); }), code);
    }

    void readOfAFifoDoesNotWait()
    {
        // A FIFO with no writer; the read must return an empty name instead of blocking.
        QCOMPARE(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
        QCOMPARE(storage::readStyleFile(path()), QString());
    }

    void unreadableFileIsRefused()
    {
        testing::writeFile(path(), "Carbon");
        testing::openToEveryone(m_dir->path(), 0777);
        // Mode 0200 allows writing the file but not reading it.
        testing::openToEveryone(path(), 0200);
        const QString file = path();
        const int failed = testing::runUnprivileged([&file]() {
            if (accessAllowed(file, R_OK))
                return 10; // readable after all: the test would prove nothing
            // Returns 11 when the read throws no error or one with another code than 5.
            return errorCodeOf([&file] { storage::readStyleFile(file); }) == 5 ? 0 : 11;
        });
        QCOMPARE(failed, 0);
    }

    void writesTheNameAlone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("Carbon") << "Carbon" << QByteArray("Carbon");
        QTest::newRow("spaces kept") << " Lavender Classico " << QByteArray(" Lavender Classico ");
        QTest::newRow("Windows-1252")
            << QString::fromUtf8("Z\u00F6\u00DF\u20AC") << QByteArray("Z\xF6\xDF\x80");
        QTest::newRow("empty name") << "" << QByteArray();
    }
    void writesTheNameAlone()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        // Runs once with no file and once over a longer file of two lines, so the size checks show
        // the old tail is gone.
        for (const bool existing : {false, true}) {
            if (existing)
                testing::writeFile(path(), "Lavender Classico\r\nand a longer tail\r\n");
            else
                QFile::remove(path());
            storage::writeStyleFile(path(), name);
            QCOMPARE(testing::readFile(path()), bytes);
            QCOMPARE(QFileInfo(path()).size(), qint64(bytes.size()));
        }
        // No temporary file is left beside the saved one after either save.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("Styledat.txt")});
    }

    void writeThroughALinkReplacesTheTarget()
    {
        const QString target = m_dir->filePath(QStringLiteral("real.txt"));
        testing::writeFile(target, "Luna");
        QVERIFY(QFile::link(target, path()));
        storage::writeStyleFile(path(), QStringLiteral("Carbon"));
        QVERIFY(QFileInfo(path()).isSymLink());
        QCOMPARE(testing::readFile(target), QByteArray("Carbon"));
    }

    void folderAtThePathIsRefused()
    {
        QVERIFY(QDir().mkdir(path()));
        // Writing over a folder fails with code 5 and leaves the folder in place.
        QCOMPARE(errorCodeOf([this] { storage::writeStyleFile(path(), QStringLiteral("Carbon")); }),
                 5);
        QVERIFY(QFileInfo(path()).isDir());
    }

    void readOnlyFileIsRefusedAndKept()
    {
        testing::writeFile(path(), "Luna");
        testing::openToEveryone(m_dir->path(), 0777);
        testing::openToEveryone(path(), 0444);
        const QString file = path();
        const int failed = testing::runUnprivileged([&file]() {
            // A writable file would let the save succeed, so the check would prove nothing.
            if (accessAllowed(file, W_OK))
                return 10;
            if (!accessAllowed(QFileInfo(file).path(), W_OK))
                return 11; // the folder must allow the temporary file the save would use
            return errorCodeOf(
                       [&file] { storage::writeStyleFile(file, QStringLiteral("Carbon")); }) == 5
                       ? 0
                       : 12;
        });
        QCOMPARE(failed, 0);
        QCOMPARE(testing::readFile(path()), QByteArray("Luna"));
        // The refused save leaves only the old file, with its old content.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("Styledat.txt")});
    }

    void folderThatCannotBeWritten()
    {
        // With 0755 the unprivileged run can enter the folder but not create files in it.
        testing::openToEveryone(m_dir->path(), 0755);
        const QString file = path();
        const int failed = testing::runUnprivileged([&file]() {
            if (accessAllowed(QFileInfo(file).path(), W_OK))
                return 10;
            return errorCodeOf(
                       [&file] { storage::writeStyleFile(file, QStringLiteral("Carbon")); }) == 5
                       ? 0
                       : 11;
        });
        QCOMPARE(failed, 0);
        // The refused save created nothing at the path.
        QVERIFY(!QFileInfo::exists(path()));

        // A writable file in that folder is rewritten in place, as no temporary file can be made.
        testing::writeFile(path(), "Lavender Classico");
        // Mode 0666 lets the unprivileged run write the file itself.
        testing::openToEveryone(path(), 0666);
        const int rewritten = testing::runUnprivileged([&file]() {
            return errorCodeOf(
                [&file] { storage::writeStyleFile(file, QStringLiteral("Carbon")); });
        });
        // 0 means writeStyleFile threw no FileError.
        QCOMPARE(rewritten, 0);
        QCOMPARE(testing::readFile(path()), QByteArray("Carbon"));
    }

    void failedWriteKeepsTheOldFile()
    {
        testing::writeFile(path(), "Luna");
        int code = 0;
        {
            // Three bytes are fewer than the six of "Carbon", so the write cannot finish.
            testing::FileSizeLimit limit(3);
            code =
                errorCodeOf([this] { storage::writeStyleFile(path(), QStringLiteral("Carbon")); });
        }
        QCOMPARE(code, 112); // the file size limit stands for a full disk
        QCOMPARE(testing::readFile(path()), QByteArray("Luna"));
        // The failed save leaves no temporary file behind.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("Styledat.txt")});
    }
};

QTEST_GUILESS_MAIN(TestStyleFile)
#include "tst_style_file.moc"
