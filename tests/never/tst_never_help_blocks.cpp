// Never: opening the help file waits on what stands in its place.
//
// A FIFO without a writer, a FIFO whose writer sends nothing, devices that never end or give
// nothing, a socket, a link to a FIFO: each in the help file's place, Hilfe must answer within a
// second with the message for a file that is no help file, and open no window.
#include "desktop/Help.h"
#include "help_file/ChmFile.h"
#include "support/MessageRecorder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using helpfile::ChmFile;

namespace {

enum class Kind { Fifo, FifoWithSilentWriter, Device, Socket, LinkToFifo };

// Should the help wait on the FIFO, this lets it go once the promised second is well past: it
// opens the FIFO for writing again and again (a reader waiting for a writer goes on) and closes the
// silent writer the case holds (a reader waiting for data sees the end). The test then fails on
// the time taken instead of hanging.
class Release
{
public:
    Release(const QString& fifo, std::atomic<int>& held)
        : m_thread([this, &held, path = QFile::encodeName(fifo)] {
              for (int waited = 0; waited < 40 && !m_done; ++waited)
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
              while (!m_done) {
                  const int writer = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                  if (writer >= 0)
                      ::close(writer);
                  if (const int fd = held.exchange(-1); fd >= 0)
                      ::close(fd);
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
              }
          })
    {
    }
    ~Release()
    {
        m_done = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_done = false;
    std::thread m_thread;
};

// A socket bound at `path`, listening, for as long as the descriptor stays open.
int listeningSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (fd < 0 || name.size() >= qsizetype(sizeof address.sun_path))
        return -1;
    std::copy(name.begin(), name.end(), address.sun_path);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 1) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

class TestNeverHelpBlocks : public QObject
{
    Q_OBJECT

private slots:
    void noSpecialFileInTheHelpFilesPlaceMakesHelpWait_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("device"); // for devices: the minor number of a memory device
        QTest::newRow("a FIFO without a writer") << Kind::Fifo << 0;
        QTest::newRow("a FIFO whose writer sends nothing") << Kind::FifoWithSilentWriter << 0;
        QTest::newRow("a device without end (zero)") << Kind::Device << 5;
        QTest::newRow("a device without content (null)") << Kind::Device << 3;
        QTest::newRow("a device of random bytes (urandom)") << Kind::Device << 9;
        QTest::newRow("a socket") << Kind::Socket << 0;
        QTest::newRow("a link to a FIFO") << Kind::LinkToFifo << 0;
    }
    void noSpecialFileInTheHelpFilesPlaceMakesHelpWait()
    {
        QFETCH(Kind, kind);
        QFETCH(int, device);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("Chiffrolan-Hilfe.chm"));
        const QString fifo =
            kind == Kind::LinkToFifo ? folder.filePath(QStringLiteral("fifo")) : path;
        std::atomic<int> held = -1; // a descriptor the case keeps open while Hilfe runs
        switch (kind) {
        case Kind::Fifo:
        case Kind::LinkToFifo:
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
            if (kind == Kind::LinkToFifo)
                QVERIFY(QFile::link(fifo, path));
            break;
        case Kind::FifoWithSilentWriter:
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
            // Open for reading and writing, so that the FIFO has a writer that never writes.
            held = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_CLOEXEC);
            QVERIFY(held >= 0);
            break;
        case Kind::Device:
            if (::geteuid() != 0)
                QSKIP("Only root may make device nodes.");
            QCOMPARE(::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0644,
                             makedev(1, unsigned(device))),
                     0);
            break;
        case Kind::Socket:
            held = listeningSocket(path);
            QVERIFY(held >= 0);
            break;
        }

        QElapsedTimer timer;
        ChmFile::Status status;
        testing::MessageRecorder recorder;
        {
            const Release release(fifo, held);
            timer.start();
            status = ChmFile(path).status();
            desktop::showHelp(path, 100);
        }
        const qint64 elapsed = timer.elapsed();
        if (const int fd = held.exchange(-1); fd >= 0)
            ::close(fd);

        QVERIFY2(elapsed < 1'000, qPrintable(QString::number(elapsed)));
        QCOMPARE(status, ChmFile::Status::NotChm);
        QCOMPARE(recorder.messages().size(), 1);
        QCOMPARE(recorder.messages().first().text,
                 QStringLiteral("Die Hilfe-Datei konnte nicht geöffnet werden:\n%1\n\n"
                                "Sie ist keine vollständige CHM-Hilfedatei.")
                     .arg(path));
        QVERIFY(!desktop::helpWindow());
    }
};

QTEST_MAIN(TestNeverHelpBlocks)
#include "tst_never_help_blocks.moc"
