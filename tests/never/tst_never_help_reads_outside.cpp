// Never: the help window reads anything outside its help file.
//
// A help file whose page refers to a picture and a style sheet of the system by every kind of
// address, to a device that never ends, to a FIFO without a writer and to a device node, and links
// to a page larger than any help page. Each of these is planted where the page points, and none
// may reach the window; opening the page must not wait on any of them.
#include "desktop/Help.h"
#include "desktop/HelpViewer.h"
#include "support/MessageRecorder.h"

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

using desktop::HelpViewer;

namespace {

const QString hostileHelpFile = QStringLiteral(CHIFFROLAN_NEVER_HELP_FILE);
const QString planted = QStringLiteral(CHIFFROLAN_NEVER_PLANTED);

QStringList imagesOf(const QTextDocument& document)
{
    QStringList images;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                images << it.fragment().charFormat().toImageFormat().name();
    return images;
}

// Should the window ever open the FIFO, it would wait for a writer for ever: once the page has had
// ample time, this opens it for writing again and again and lets each reader go, so that the test
// fails instead of hanging.
class FifoWatchdog
{
public:
    explicit FifoWatchdog(const QString& fifo)
        : m_thread([this, path = QFile::encodeName(fifo)] {
              for (int waited = 0; waited < 100 && !m_done; ++waited)
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
              while (!m_done) {
                  const int writer = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                  if (writer >= 0)
                      ::close(writer);
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
              }
          })
    {
    }
    ~FifoWatchdog()
    {
        m_done = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_done = false;
    std::thread m_thread;
};

} // namespace

class TestNeverHelpReadsOutside : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QDir(planted).removeRecursively();
        QVERIFY(QDir().mkpath(planted));
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(planted + QStringLiteral("/bild.png")));
        QFile sheet(planted + QStringLiteral("/fremd.css"));
        QVERIFY(sheet.open(QIODevice::WriteOnly));
        sheet.write("h1 { color: #ff0000; }\n");
        sheet.close();
        QCOMPARE(
            ::mkfifo(QFile::encodeName(planted + QStringLiteral("/fifo.png")).constData(), 0644),
            0);
        // The device of /dev/zero under another name, where only root may make it.
        if (::geteuid() == 0)
            QCOMPARE(::mknod(QFile::encodeName(planted + QStringLiteral("/geraet.png")).constData(),
                             S_IFCHR | 0644, makedev(1, 5)),
                     0);
    }

    void cleanupTestCase() { QDir(planted).removeRecursively(); }

    void thePageShowsNothingFromOutsideTheFile()
    {
        const FifoWatchdog watchdog(planted + QStringLiteral("/fifo.png"));
        QElapsedTimer timer;
        timer.start();
        testing::MessageRecorder recorder;
        desktop::showHelp(hostileHelpFile, 100);
        QVERIFY(recorder.messages().isEmpty());
        HelpViewer* viewer = desktop::helpWindow();
        QVERIFY(viewer);
        QCOMPARE(viewer->documentTitle(), QStringLiteral("Fremde Verweise"));
        viewer->document()->size(); // lays the page out, which loads its pictures
        QVERIFY2(timer.elapsed() < 5'000, qPrintable(QString::number(timer.elapsed())));

        // Every picture but the one the page holds itself (a data: address) is left empty.
        const QStringList images = imagesOf(*viewer->document());
        QCOMPARE(images.size(), 7);
        for (const QString& image : images) {
            const QVariant shown =
                viewer->document()->resource(QTextDocument::ImageResource, QUrl(image));
            const bool own = image.startsWith(u"data:");
            QVERIFY2(shown.value<QPixmap>().isNull() != own, qPrintable(image));
        }

        // Neither style sheet of the system reached the heading.
        QTextCursor cursor(viewer->document()->firstBlock());
        cursor.movePosition(QTextCursor::NextCharacter);
        QVERIFY(cursor.charFormat().foreground().color() != QColor(Qt::red));
        delete viewer;
    }

    // The page larger than any help page is not shown, whatever the link to it.
    void aPageTooLargeIsNotShown()
    {
        testing::MessageRecorder recorder;
        desktop::showHelp(hostileHelpFile, 100);
        HelpViewer* viewer = desktop::helpWindow();
        QVERIFY(viewer);
        QVERIFY(viewer->file()->read(QStringLiteral("/gross.html"))->size() > 4 * 1024 * 1024);
        viewer->setSource(QUrl(QStringLiteral("gross.html")));
        QVERIFY(!viewer->toPlainText().contains(QStringLiteral("Große Seite")));
        QVERIFY(!viewer->toPlainText().contains(QStringLiteral("Fülltext")));
        delete viewer;
    }
};

QTEST_MAIN(TestNeverHelpReadsOutside)
#include "tst_never_help_reads_outside.moc"
