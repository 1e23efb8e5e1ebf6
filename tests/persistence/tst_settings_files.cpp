/*
 * Tests the settings record's load (dateneingabe_lesen) and save (dateneingabe_speichern) against
 * the record file in a fresh temporary folder for each test. init resets the globals and points
 * lpf and settingsFolder at that folder. Each test then plants a file, a folder or a write limit,
 * calls load or save, and compares the bytes on disk, the globals datei and EncDecKey, and the
 * settings window's title and visibility. Checks that need a file the process cannot write run in
 * runUnprivileged, where each failed check returns its own nonzero code. cleanup requires that no
 * message was recorded, then unlinks the window before destroying it.
 */
#include "codec/Alphabets.h"
#include "globals/Globals.h"
#include "persistence/SettingsFiles.h"
#include "support/MessageRecorder.h"
#include "support/TestSupport.h"
#include "ui/settings_window/TForm2.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <unistd.h>

namespace {

// The title a successful save gives the linked window; the failing tests below show that a failed
// save leaves the window's own title, Einstellungen.
const QString Saved = QStringLiteral("Daten erfolgreich gespeichert.");
// Held as a QString so it can be fed to Schluessel_Neu and compared with EncDecKey and datei.key;
// the save tests show it is 65 characters long.
const QString Alphabet = QString::fromStdU16String(std::u16string(codec::EncryptionAlphabet));

QByteArray patternImage()
{
    QByteArray bytes(storage::RecordSize, '\0');
    // Each byte is (i*13+5) mod 253, so neighbouring bytes differ: i=0 gives 5, i=1 gives 18, and
    // i=20 gives 265 mod 253 = 12. Any byte the save moves, clears or leaves stale then shows up
    // in a comparison.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 13 + 5) % 253);
    return bytes;
}

} // namespace

class TestSettingsFiles : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TForm2> m_settings;
    testing::MessageRecorder m_messages;

    // The record the save writes and the load reads, found in the folder that init set.
    QString recordPath() const { return m_dir->filePath(QStringLiteral("Einst.Dat")); }
    QByteArray recordOnDisk() const { return testing::readFile(recordPath()); }

    // The settings window, linked to the settings unit as the program links it.
    void openSettingsWindow()
    {
        m_settings = std::make_unique<TForm2>();
        TForm2* window = m_settings.get();
        // Both callbacks capture the raw window pointer. One takes the caption the save reports,
        // and the other closes the window.
        linkSettingsWindow({[window](const QString& caption) { window->setWindowTitle(caption); },
                            [window] { window->close(); }});
        // Shown first, so that the later isVisible checks prove the save closed it.
        window->show();
    }

private slots:
    void init()
    {
        resetGlobals();
        m_dir = std::make_unique<QTemporaryDir>();
        // Both globals take the folder with a trailing slash, the same form the program's start-up
        // gives them.
        lpf = m_dir->path() + u'/';
        settingsFolder = lpf;
    }
    void cleanup()
    {
        QCOMPARE(m_messages.messages().size(), 0); // file operations never show anything
        // Unlinking before reset drops the callbacks while the window they point to still exists.
        unlinkSettingsWindow();
        m_settings.reset();
    }

    void firstSaveInAnEmptyFolder()
    {
        openSettingsWindow();
        datei.anz = 7;
        datei.code.assign(u"Geheim12");
        EncDecKey = QStringLiteral("before");
        // The folder holds no record yet, so this is the first save.
        dateneingabe_speichern(nullptr);

        const QByteArray saved = recordOnDisk();
        QCOMPARE(saved.size(), qsizetype(storage::RecordSize));
        QByteArray expected(storage::RecordSize, '\0');
        // All zeros except a little-endian 7 in bytes 1252 to 1255. The eight characters in
        // datei.code never reach the disk.
        expected.replace(1252, 4, QByteArray("\x07\0\0\0", 4));
        QCOMPARE(saved, expected); // empty key, no password, anz, nothing else
        QCOMPARE(datei.code.text(), QStringLiteral("Geheim12"));
        QCOMPARE(EncDecKey, QString()); // the empty key of the first save
        QCOMPARE(m_settings->windowTitle(), Saved);
        // Success closes the window as well as retitling it.
        QVERIFY(!m_settings->isVisible());
    }

    void saveTakesTheTrimmedAlphabet()
    {
        // A zeroed record already exists, so this save replaces a file.
        testing::writeFile(recordPath(), QByteArray(storage::RecordSize, '\0'));
        // The leading space and tab and the trailing line break must be stripped before the key is
        // taken.
        Schluessel_Neu = QStringLiteral(" \t") + Alphabet + QStringLiteral("\r\n");
        dateneingabe_speichern(nullptr);
        QCOMPARE(EncDecKey, Alphabet);
        QCOMPARE(datei.key.text(), Alphabet);
        const QByteArray saved = recordOnDisk();
        // Byte 483 holds the key's length, 65, and the next 65 bytes hold its characters.
        QCOMPARE(int(static_cast<unsigned char>(saved[483])), 65);
        QCOMPARE(saved.mid(484, 65), Alphabet.toLatin1());
    }

    void loadAndSaveCarryEveryOtherByte()
    {
        testing::writeFile(recordPath(), patternImage());
        // Loading the pattern puts every byte into datei, so the save must write back each byte it
        // does not set itself.
        dateneingabe_lesen(nullptr);
        datei.anz = 3;
        datei.code.assign(u"pw");
        Schluessel_Neu = Alphabet;
        dateneingabe_speichern(nullptr);

        QByteArray expected = patternImage();
        // The pattern with eleven bytes from 205 cleared, even though datei.code held pw; then anz
        // 3 at 1252, and the alphabet with its length at 483.
        expected.replace(205, 11, QByteArray(11, '\0'));
        expected.replace(1252, 4, QByteArray("\x03\0\0\0", 4));
        expected[483] = char(65);
        expected.replace(484, 65, Alphabet.toLatin1());
        QCOMPARE(recordOnDisk(), expected);
    }

    void loadOfAShortOrLongFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("1000 bytes") << 1000;
        QTest::newRow("4000 bytes") << 4000;
    }
    void loadOfAShortOrLongFile()
    {
        QFETCH(int, size);
        // Three pattern images end to end, cut to the row's size, so a row longer than the record
        // still has pattern bytes past its end.
        const QByteArray file = patternImage().repeated(3).left(size);
        testing::writeFile(recordPath(), file);
        // 0x22 in every byte of datei marks what the load did not touch.
        std::memset(&datei, 0x22, sizeof datei);
        dateneingabe_lesen(nullptr);
        // Only min(size, RecordSize) bytes come from the file. The empty row takes none and stays
        // all 0x22; the 1000-byte row keeps 0x22 after its first 1000 bytes; a longer file is cut
        // at the record's end.
        const int taken = std::min<int>(size, storage::RecordSize);
        const QByteArray expected =
            file.left(taken) + QByteArray(storage::RecordSize - taken, '\x22');
        const auto image = storage::imageOf(datei);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(image.data()), storage::RecordSize),
                 expected);

        // Whatever length the file had, the save writes a full record.
        dateneingabe_speichern(nullptr);
        QCOMPARE(recordOnDisk().size(), qsizetype(storage::RecordSize));
    }

    void saveWorksWithoutASettingsWindow()
    {
        // No window is linked here, so the save must succeed without the title and close
        // callbacks.
        dateneingabe_speichern(nullptr);
        QCOMPARE(recordOnDisk().size(), qsizetype(storage::RecordSize));
    }

    void directoryInThePlaceOfTheFile()
    {
        // A folder with the record's name makes both the load and the save fail.
        QVERIFY(QDir().mkdir(recordPath()));
        openSettingsWindow();
        datei.anz = 4;
        dateneingabe_lesen(nullptr);
        // The failed load left anz as it was.
        QCOMPARE(datei.anz, 4);
        dateneingabe_speichern(nullptr);
        QVERIFY(QFileInfo(recordPath()).isDir());
        // A failed save keeps the window's title but still closes the window.
        QCOMPARE(m_settings->windowTitle(), QStringLiteral("Einstellungen"));
        QVERIFY(!m_settings->isVisible());
    }

    void failedFirstWriteLeavesNoEmptyFile()
    {
        openSettingsWindow();
        {
            // While the limit object lives, the record cannot be written whole. This first save
            // must then leave no file at all, not even a short or empty one.
            testing::FileSizeLimit limit(100);
            dateneingabe_speichern(nullptr);
        }
        QVERIFY(!QFileInfo::exists(recordPath()));
        QCOMPARE(m_settings->windowTitle(), QStringLiteral("Einstellungen"));
        QVERIFY(!m_settings->isVisible());
    }

    void failedWriteKeepsTheOldRecord()
    {
        testing::writeFile(recordPath(), patternImage());
        Schluessel_Neu = Alphabet;
        {
            // 1000 bytes is below the record's size, since the record reaches past byte 1255, so
            // this write cannot complete. The old image must survive byte for byte.
            testing::FileSizeLimit limit(1000);
            dateneingabe_speichern(nullptr);
        }
        QCOMPARE(recordOnDisk(), patternImage());
        QCOMPARE(EncDecKey, Alphabet); // set before the write, as the save does
    }

    void readOnlyFileIsLeftAlone()
    {
        testing::writeFile(recordPath(), patternImage());
        // The folder is open to all and the file is read-only to all, so the unprivileged run can
        // reach the file but cannot write it.
        testing::openToEveryone(m_dir->path(), 0777);
        testing::openToEveryone(recordPath(), 0444);
        const QString file = recordPath();
        // In the unprivileged run, 10 means the file is still writable there and the test proves
        // nothing, 11 means the failed load changed datei, and 12 means the failed save set a key.
        const int failed = testing::runUnprivileged([&file]() {
            if (access(QFile::encodeName(file).constData(), W_OK) == 0)
                return 10;
            datei = storage::zeroRecord();
            dateneingabe_lesen(nullptr);
            if (datei.anz != 0 || datei.str1.length != 0)
                return 11; // the load must fail and leave memory alone
            EncDecKey = QStringLiteral("unchanged");
            Schluessel_Neu = Alphabet;
            dateneingabe_speichern(nullptr);
            // Unlike a write that fails after the file is open (failedWriteKeepsTheOldRecord), a
            // failed open sets neither EncDecKey nor datei.key.
            if (EncDecKey != QStringLiteral("unchanged") || datei.key.length != 0)
                return 12;
            return 0;
        });
        QCOMPARE(failed, 0);
        QCOMPARE(recordOnDisk(), patternImage());
    }

    void folderThatCannotBeWrittenEndsTheChainOnce()
    {
        // With 0755, other users may enter the folder but cannot create the record in it.
        testing::openToEveryone(m_dir->path(), 0755);
        const QString folder = m_dir->path();
        const int failed = testing::runUnprivileged([&folder]() {
            if (access(QFile::encodeName(folder).constData(), W_OK) == 0)
                return 10;
            EncDecKey = QStringLiteral("unchanged");
            dateneingabe_speichern(nullptr); // would recurse without end if the chain repeated
            return EncDecKey == QStringLiteral("unchanged") ? 0 : 11;
        });
        QCOMPARE(failed, 0);
        QVERIFY(!QFileInfo::exists(recordPath()));
    }
};

QTEST_MAIN(TestSettingsFiles)
#include "tst_settings_files.moc"
