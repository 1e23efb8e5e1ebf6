/*
 * Tests the fixed-layout settings record of storage: where each field lies in its byte image, how
 * numbers and short strings are encoded, and how loadRecord and RecordSaver behave on whole,
 * short, missing, linked, read-only and unwritable files. Each test builds a record from
 * zeroRecord or from raw bytes, turns it into bytes with imageOf, and compares byte arrays. Tests
 * that need refused permissions widen the folder and file modes, then run their checks through
 * testing::runUnprivileged, which hands back a nonzero number naming the first check that failed.
 */
#include "storage/SettingsRecordFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using storage::dateien;
using storage::LoadResult;

namespace {

// One row per field: where it lies, how long it is, and how to give it a recognisable value.
struct FieldRow
{
    // Used as the data-row name, so a failure names the field.
    const char* name;
    int offset;
    int size;
    // Sets the field to a value whose image has no zero byte, so every byte of the field can be
    // told apart from the zeroed rest.
    void (*set)(dateien&);
};

template <std::size_t N> void fillShortString(storage::ShortString<N>& field)
{
    // N characters make the length byte and each character byte nonzero, as
    // everyFieldLiesAtItsOffset requires.
    field.assign(QString(static_cast<qsizetype>(N), u'x'));
}

#define SHORT_FIELD(field, offset, size)                                                           \
    FieldRow                                                                                       \
    {                                                                                              \
#field, offset, size, [](dateien & r) { fillShortString(r.field); }                        \
    }
#define VALUE_FIELD(field, offset, size, value)                                                    \
    FieldRow                                                                                       \
    {                                                                                              \
#field, offset, size, [](dateien & r) { r.field = value; }                                 \
    }

// Each offset is the previous offset plus its size, from 0 up to pcheck ending at 1879 + 81 =
// 1960, so the rows cover the record image with no gap or overlap; 1960 is also the "whole record"
// size in loadsTheFirstRecord_data.
const FieldRow fieldRows[] = {
    SHORT_FIELD(str1, 0, 61),
    SHORT_FIELD(str2, 61, 61),
    SHORT_FIELD(str3, 122, 61),
    SHORT_FIELD(datum, 183, 11),
    SHORT_FIELD(zeit, 194, 11),
    SHORT_FIELD(code, 205, 11),
    SHORT_FIELD(str6, 216, 11),
    SHORT_FIELD(notizen, 227, 256),
    SHORT_FIELD(key, 483, 256),
    SHORT_FIELD(str8, 739, 256),
    SHORT_FIELD(str9, 995, 256),
    VALUE_FIELD(gap, 1251, 1, 0x5A),
    VALUE_FIELD(anz, 1252, 4, -1),
    VALUE_FIELD(int2, 1256, 4, -1),
    VALUE_FIELD(int3, 1260, 4, -1),
    VALUE_FIELD(int4, 1264, 4, -1),
    VALUE_FIELD(int5, 1268, 4, -1),
    VALUE_FIELD(doub1, 1272, 8, -1.0 / 3),
    VALUE_FIELD(doub2, 1280, 8, -1.0 / 3),
    VALUE_FIELD(doub3, 1288, 8, -1.0 / 3),
    VALUE_FIELD(doub4, 1296, 8, -1.0 / 3),
    VALUE_FIELD(doub5, 1304, 8, -1.0 / 3),
    SHORT_FIELD(name, 1312, 81),
    SHORT_FIELD(login, 1393, 81),
    SHORT_FIELD(login2, 1474, 81),
    SHORT_FIELD(passwort, 1555, 81),
    SHORT_FIELD(str10, 1636, 81),
    SHORT_FIELD(str11, 1717, 81),
    SHORT_FIELD(str12, 1798, 81),
    SHORT_FIELD(pcheck, 1879, 81),
};

QByteArray imageBytes(const dateien& record)
{
    const storage::RecordImage image = storage::imageOf(record);
    // Copies exactly RecordSize bytes, so every comparison below is against a full record image.
    return QByteArray(reinterpret_cast<const char*>(image.data()), storage::RecordSize);
}

// A record image with every byte set, as another tool might leave it.
QByteArray patternImage()
{
    // Starts zeroed and then overwrites every byte, e.g. byte 0 becomes 3 and byte 1 becomes 10.
    QByteArray bytes(storage::RecordSize, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 7 + 3) % 251);
    return bytes;
}

dateien recordFrom(const QByteArray& bytes)
{
    dateien record = storage::zeroRecord();
    // The zeroed record is overwritten with the raw bytes in memory order, so the result holds
    // whatever those bytes say, padding included.
    std::memcpy(&record, bytes.constData(), storage::RecordSize);
    return record;
}

} // namespace

class TestSettingsRecordFile : public QObject
{
    Q_OBJECT

private:
    // Made once for the whole test object; init empties it before each test function.
    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("Einst.Dat")); }

private slots:
    void init()
    {
        // Removing and recreating the folder gives every test an empty folder, even when an
        // earlier test left files, links or changed modes behind.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    void everyFieldLiesAtItsOffset_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(fieldRows)); ++i)
            QTest::newRow(fieldRows[i].name) << i;
    }
    void everyFieldLiesAtItsOffset()
    {
        QFETCH(int, row);
        const FieldRow& field = fieldRows[row];
        dateien record = storage::zeroRecord();
        field.set(record);
        const QByteArray bytes = imageBytes(record);
        // Every byte of the image is checked: bytes inside the field must be nonzero and all
        // others zero, which proves the field's offset and size.
        for (int i = 0; i < bytes.size(); ++i) {
            const bool inside = i >= field.offset && i < field.offset + field.size;
            // The message gives the index of the first byte that breaks the rule.
            QVERIFY2((bytes[i] != 0) == inside, qPrintable(QString::number(i)));
        }
    }

    void numbersAreLittleEndian()
    {
        dateien record = storage::zeroRecord();
        record.anz = 0x01020304;
        record.doub3 = 1.0; // 0x3FF0000000000000
        const QByteArray bytes = imageBytes(record);
        // The lowest byte comes first: 0x01020304 is stored as 04 03 02 01.
        QCOMPARE(bytes.mid(1252, 4), QByteArray("\x04\x03\x02\x01"));
        // Little-endian order puts the sign and exponent bytes of the double last.
        QCOMPARE(bytes.mid(1288, 8), QByteArray("\0\0\0\0\0\0\xF0\x3F", 8));
    }

    void shortStringsCutAndKeepTheirTail()
    {
        dateien record = storage::zeroRecord();
        // The field holds 11 bytes, one length byte and ten characters, so the twelve letters are
        // cut to "abcdefghij" with length 10.
        record.code.assign(u"abcdefghijkl");
        QCOMPARE(record.code.length, 10);
        QCOMPARE(record.code.text(), QStringLiteral("abcdefghij"));
        record.code.assign(u"Zö");
        QCOMPARE(record.code.text(), QStringLiteral("Zö"));
        // The shorter text only rewrites the length byte and its first two characters, with ö
        // stored as the single byte 0xF6; the last eight bytes still hold "cdefghij" from the
        // earlier assignment.
        QCOMPARE(imageBytes(record).mid(205, 11), QByteArray("\x02Z\xF6"
                                                             "cdefghij"));
    }

    void savesOneRecordWithoutThePassword()
    {
        // A 4000-byte file is in place first, so the size check below proves the save replaces it
        // with a single record instead of writing over its start.
        writeFileBytes(QByteArray(4000, 'q'));
        dateien record = recordFrom(patternImage());
        record.code.assign(u"Geheim");
        storage::RecordSaver saver(path());
        QVERIFY(saver.open());
        QVERIFY(saver.write(record));

        const QByteArray saved = testing::readFile(path());
        QCOMPARE(saved.size(), qsizetype(storage::RecordSize));
        // The 11 bytes of code are written as zeros, whatever the record holds.
        QCOMPARE(saved.mid(205, 11), QByteArray(11, '\0'));
        QByteArray expected = patternImage();
        // Every other byte of the saved file is the pattern, unchanged.
        expected.replace(205, 11, QByteArray(11, '\0'));
        QCOMPARE(saved, expected);
        QCOMPARE(record.code.text(), QStringLiteral("Geheim")); // memory keeps it
    }

    void loadsTheFirstRecord_data()
    {
        QTest::addColumn<int>("fileSize");
        QTest::addColumn<int>("result");
        QTest::newRow("whole record") << 1960 << int(LoadResult::Loaded);
        QTest::newRow("longer file") << 4000 << int(LoadResult::Loaded);
        QTest::newRow("short file") << 1000 << int(LoadResult::Short);
        QTest::newRow("empty file") << 0 << int(LoadResult::Short);
    }
    void loadsTheFirstRecord()
    {
        QFETCH(int, fileSize);
        QFETCH(int, result);
        // Three pattern images are joined so the 4000-byte row has more than one record's worth of
        // bytes to cut from.
        QByteArray file = patternImage().repeated(3).left(fileSize);
        writeFileBytes(file);

        // Filling the record with 0x11 makes any byte that loadRecord does not overwrite visible.
        QByteArray before(storage::RecordSize, '\x11');
        dateien record = recordFrom(before);
        QCOMPARE(int(storage::loadRecord(path(), record)), result);

        // With fileSize 1000 the first 1000 bytes come from the file and the remaining 960 stay
        // 0x11; with 0 the record stays unchanged yet the result is Short.
        const int taken = std::min<int>(fileSize, storage::RecordSize);
        QByteArray expected = file.left(taken) + before.mid(taken);
        QCOMPARE(imageBytes(record), expected);
    }

    void loadsNothingWhereNoFileIs_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("directory") << "directory";
        QTest::newRow("dangling link") << "link";
    }
    void loadsNothingWhereNoFileIs()
    {
        QFETCH(QString, kind);
        if (kind == QStringLiteral("directory"))
            QVERIFY(QDir().mkdir(path()));
        if (kind == QStringLiteral("link"))
            QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("nowhere")), path()));
        dateien record = recordFrom(patternImage());
        QCOMPARE(storage::loadRecord(path(), record), LoadResult::Missing);
        // A Missing result leaves the record untouched.
        QCOMPARE(imageBytes(record), patternImage());
    }

    void loadsThroughALink()
    {
        const QString target = m_dir.filePath(QStringLiteral("real.dat"));
        testing::writeFile(target, patternImage());
        QVERIFY(QFile::link(target, path()));
        dateien record = storage::zeroRecord();
        QCOMPARE(storage::loadRecord(path(), record), LoadResult::Loaded);

        // The save replaces the target, not the link.
        storage::RecordSaver saver(path());
        QVERIFY(saver.open());
        QVERIFY(saver.write(storage::zeroRecord()));
        // The link is still a link after the save, and its target now holds the zeroed record.
        QVERIFY(QFileInfo(path()).isSymLink());
        QCOMPARE(testing::readFile(target), QByteArray(storage::RecordSize, '\0'));
    }

    void failedWriteKeepsTheOldFile()
    {
        writeFileBytes(patternImage());
        storage::RecordSaver saver(path());
        QVERIFY(saver.open());
        {
            // The limit of 1000 bytes is below RecordSize, so the write fails; the limit ends with
            // this scope, before the checks below.
            testing::FileSizeLimit limit(1000);
            QVERIFY(!saver.write(storage::zeroRecord()));
        }
        QCOMPARE(testing::readFile(path()), patternImage());
        // After the failure only the original file is in the folder, with no second file left
        // beside it.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("Einst.Dat")});
    }

    void readOnlyFileIsNeitherLoadedNorReplaced()
    {
        writeFileBytes(patternImage());
        // The folder is open to everyone, so only the file's own mode of 0444 can keep the
        // unprivileged run from writing it.
        testing::openToEveryone(m_dir.path(), 0777);
        testing::openToEveryone(path(), 0444);
        const QString file = path();
        const int failed = testing::runUnprivileged([&file]() {
            if (access(QFile::encodeName(file).constData(), W_OK) == 0)
                return 10; // the file is writable after all: the test would prove nothing
            dateien record = storage::zeroRecord();
            // A file that can be read but not written is expected to load as Failed, not Loaded.
            if (storage::loadRecord(file, record) != LoadResult::Failed)
                return 11;
            // The failed load must leave the zeroed record as it was.
            if (imageBytes(record) != QByteArray(storage::RecordSize, '\0'))
                return 12;
            storage::RecordSaver saver(file);
            if (saver.open())
                return 13;
            return 0;
        });
        QCOMPARE(failed, 0);
        QCOMPARE(testing::readFile(path()), patternImage());
    }

    void folderThatCannotBeWrittenGetsNoFile()
    {
        // With 0755 the unprivileged run may list the folder but not create a file in it.
        testing::openToEveryone(m_dir.path(), 0755);
        const QString file = path();
        const int failed = testing::runUnprivileged([&file]() {
            if (access(QFile::encodeName(QFileInfo(file).path()).constData(), W_OK) == 0)
                return 10;
            storage::RecordSaver saver(file);
            // Gives 11 only when both opening and writing succeed, which the test forbids.
            return saver.open() && saver.write(storage::zeroRecord()) ? 11 : 0;
        });
        QCOMPARE(failed, 0);
        // Nothing was created at the path.
        QVERIFY(!QFileInfo::exists(path()));
    }

    void saveInAFolderThatCannotBeWrittenKeepsTheFile()
    {
        // The file may be written, but no temporary file can be made beside it.
        writeFileBytes(patternImage());
        testing::openToEveryone(m_dir.path(), 0755);
        testing::openToEveryone(path(), 0666);
        const QString file = path();
        const int failed = testing::runUnprivileged([&file]() {
            storage::RecordSaver saver(file);
            // The file itself has mode 0666, yet the save is expected to fail rather than rewrite
            // it in place.
            return saver.open() && saver.write(storage::zeroRecord()) ? 11 : 0;
        });
        QCOMPARE(failed, 0);
        QCOMPARE(testing::readFile(path()), patternImage());
    }

private:
    // Writes the raw bytes straight to the record's path, outside RecordSaver.
    void writeFileBytes(const QByteArray& bytes) { testing::writeFile(path(), bytes); }
};

QTEST_GUILESS_MAIN(TestSettingsRecordFile)
#include "tst_settings_record_file.moc"
