// The style file rewritten in place (its folder allows no temporary file) when the system refuses
// a step of the write: the save fails with the reason, and reports none as success. The test is
// linked with `-Wl,--wrap=ftruncate`, so that the storage layer's calls to cut a file can be made
// to fail.
#include "storage/FileError.h"
#include "storage/StyleFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The errno every cut of a file fails with while it is not 0.
std::atomic<int> g_cutFails{0};

} // namespace

extern "C" int __real_ftruncate(int fd, off_t length);
extern "C" int __wrap_ftruncate(int fd, off_t length)
{
    if (const int reason = g_cutFails.load()) {
        errno = reason;
        return -1;
    }
    return __real_ftruncate(fd, length);
}

namespace {

class CutFails
{
public:
    explicit CutFails(int reason) { g_cutFails = reason; }
    ~CutFails() { g_cutFails = 0; }
    CutFails(const CutFails&) = delete;
    CutFails& operator=(const CutFails&) = delete;
};

} // namespace

class TestInPlaceWrite : public QObject
{
    Q_OBJECT

private slots:
    void failedStepIsReported_data()
    {
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<QString>("name");
        QTest::addColumn<long>("sizeLimit"); // 0: none
        QTest::addColumn<int>("cutFails");   // errno, 0: the cut works
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("after");

        QTest::newRow("longer name, no room: the file as it was")
            << QByteArray("Luna") << "Carbon" << 4L << 0 << 112 << QByteArray("Luna");
        // The file could not be put back to its old size: that is what the save reports, not
        // the missing room.
        QTest::newRow("longer name, no room, the file cannot be put back")
            << QByteArray("Luna") << "Carbon" << 4L << EIO << 1117 << QByteArray("Luna");
        // The new bytes are written, the old tail cannot be cut off: a failure, not a success
        // with a name the file does not hold alone.
        QTest::newRow("shorter name, the old tail cannot be cut")
            << QByteArray("Lavender Classico") << "Luna" << 0L << EIO << 1117
            << QByteArray("Lunander Classico");
        QTest::newRow("shorter name, cut")
            << QByteArray("Lavender Classico") << "Luna" << 0L << 0 << 0 << QByteArray("Luna");
    }

    void failedStepIsReported()
    {
        QFETCH(QByteArray, old);
        QFETCH(QString, name);
        QFETCH(long, sizeLimit);
        QFETCH(int, cutFails);
        QFETCH(int, code);
        QFETCH(QByteArray, after);

        // A folder the user may not write, with a file the user may: only the in-place write
        // can save it.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Styledat.txt"));
        testing::writeFile(path, old);
        testing::openToEveryone(dir.path(), 0755);
        testing::openToEveryone(path, 0666);

        const int result = testing::runUnprivileged([&] {
            std::optional<testing::FileSizeLimit> limit;
            if (sizeLimit > 0)
                limit.emplace(sizeLimit);
            const CutFails cut(cutFails);
            try {
                storage::writeStyleFile(path, name);
            } catch (const storage::FileError& error) {
                return error.code();
            }
            return 0;
        });
        QCOMPARE(result, code);
        QCOMPARE(testing::readFile(path), after);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("Styledat.txt")});
    }
};

QTEST_GUILESS_MAIN(TestInPlaceWrite)
#include "tst_in_place_write.moc"
