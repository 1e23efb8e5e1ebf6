/*
 * Tests helpfile::pageResource and helpfile::opensOutside. pageResource takes an open ChmFile, the
 * address of the page being shown and a reference from that page, and returns the bytes to load or
 * nothing. opensOutside decides whether a link goes to another program. The built help file is
 * opened once in initTestCase and shared by every test. References into it are compared with what
 * ChmFile::read gives for the expected object, and data: addresses are compared with their decoded
 * content and checked against the LargestResource limit.
 */
#include "help_file/ChmFile.h"
#include "help_file/PageResources.h"

#include <QTest>

using helpfile::ChmFile;

namespace {

// Path of the help file built with the program, passed in by the build as a macro; initTestCase
// refuses to go on if it does not open.
const QString builtHelpFile = QStringLiteral(CHIFFROLAN_HELP_FILE);
// A chm: address with no host names an object of the open file; relative references are resolved
// against this page.
const QUrl startPage = QUrl(QStringLiteral("chm:/start.html"));

// Joins the parts as "data:<type>,<content>" through Latin-1, so content must already be base64 or
// percent-encoded ASCII. The comma is always added, which is why the "no comma" row builds its
// address directly.
QUrl dataAddress(const QByteArray& mediaType, const QByteArray& content)
{
    return QUrl(QString::fromLatin1("data:" + mediaType + ',' + content));
}

} // namespace

// What a help page may load: objects of its own help file and small data: addresses, nothing
// else and nothing too large.
class TestPageResources : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so the file is opened in initTestCase, where a failure is reported by
    // QVERIFY, and then kept for every test.
    std::unique_ptr<ChmFile> m_file;

private slots:
    void initTestCase()
    {
        // Opened once; each test only reads from it.
        m_file = std::make_unique<ChmFile>(builtHelpFile);
        QVERIFY(m_file->isOpen());
    }

    void addressesInsideTheFileLoadItsObjects_data()
    {
        QTest::addColumn<QUrl>("page");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("object");
        QTest::newRow("beside the page") << startPage << "help.css"
                                         << "/help.css";
        QTest::newRow("from a subfolder's page")
            << QUrl(QStringLiteral("chm:/kapitel/seite.html")) << "../fenster.png"
            << "/fenster.png";
        QTest::newRow("absolute in the file") << startPage << "chm:/zerkrypten.html"
                                              << "/zerkrypten.html";
        // With no page address yet, a relative reference is resolved against the root of the file.
        QTest::newRow("before any page") << QUrl() << "start.html"
                                         << "/start.html";
        // %66 decodes to the letter f, so the reference names fenster.png.
        QTest::newRow("escaped letters") << startPage << "%66enster.png"
                                         << "/fenster.png";
        // Leading ".." steps that go above the root are dropped, so the address still names an
        // object in the file rather than a path on disk.
        QTest::newRow("climbing above the root stays in the file")
            << startPage << "../../../../help.css"
            << "/help.css";
    }
    void addressesInsideTheFileLoadItsObjects()
    {
        QFETCH(QUrl, page);
        QFETCH(QString, reference);
        QFETCH(QString, object);
        const auto loaded = helpfile::pageResource(*m_file, page, QUrl(reference));
        QVERIFY(loaded);
        QVERIFY(!loaded->isEmpty());
        // The expected object must exist: read is dereferenced, so an empty result would fail the
        // test before any comparison is made.
        QCOMPARE(*loaded, *m_file->read(object));
    }

    // Files of the system exist at each of these addresses, and none is loaded.
    void everyOtherAddressLoadsNothing_data()
    {
        QTest::addColumn<QString>("reference");
        // The built help file's own path on disk: the bytes exist, but a file: address must still
        // be refused.
        QTest::newRow("a local file") << QUrl::fromLocalFile(builtHelpFile).toString();
        QTest::newRow("a device") << "file:///dev/zero";
        QTest::newRow("a local file, no host") << "file:/etc/hostname";
        QTest::newRow("an absolute path") << "/etc/hostname";
        QTest::newRow("a network path") << "//localhost/etc/hostname";
        // The right scheme with a host is refused, so only chm: addresses without a host reach the
        // file's objects.
        QTest::newRow("the file's scheme with a host") << "chm://localhost/help.css";
        QTest::newRow("a missing object") << "fehlt.css";
        QTest::newRow("a folder") << "chm:/";
        QTest::newRow("web") << "https://localhost/help.css";
        QTest::newRow("plain web") << "http://localhost/help.css";
        QTest::newRow("script") << "javascript:alert(1)";
        QTest::newRow("Qt's resources") << "qrc:/qt-project.org/qmessagebox/images/qtlogo-64.png";
        QTest::newRow("ftp") << "ftp://localhost/help.css";
    }
    void everyOtherAddressLoadsNothing()
    {
        QFETCH(QString, reference);
        QVERIFY(!helpfile::pageResource(*m_file, startPage, QUrl(reference)));
    }

    void dataAddressesLoadWhatTheyHold_data()
    {
        QTest::addColumn<QUrl>("address");
        QTest::addColumn<QByteArray>("content");
        const QByteArray small = "<p>klein</p>";
        // Exactly LargestResource bytes still loads; the next test shows that one byte more does
        // not.
        const QByteArray limit(helpfile::LargestResource, 'x');
        QTest::newRow("base64") << dataAddress("text/html;base64", small.toBase64()) << small;
        QTest::newRow("percent-encoded")
            << dataAddress("text/html", small.toPercentEncoding()) << small;
        // An empty media type is accepted, and "a%20b" is percent-decoded to "a b".
        QTest::newRow("no media type") << dataAddress("", "a%20b") << QByteArray("a b");
        QTest::newRow("at the limit") << dataAddress(";base64", limit.toBase64()) << limit;
    }
    void dataAddressesLoadWhatTheyHold()
    {
        QFETCH(QUrl, address);
        QFETCH(QByteArray, content);
        // Compares the optional result with the expected bytes, so an empty result fails the test.
        QCOMPARE(helpfile::pageResource(*m_file, startPage, address), content);
    }

    void dataAddressesBeyondTheLimitOrDamagedLoadNothing_data()
    {
        QTest::addColumn<QUrl>("address");
        const QByteArray over(helpfile::LargestResource + 1, 'x');
        // The limit applies to the decoded size, in both encodings.
        QTest::newRow("a byte over the limit, base64") << dataAddress(";base64", over.toBase64());
        QTest::newRow("a byte over the limit") << dataAddress("", over);
        QTest::newRow("no comma") << QUrl(QStringLiteral("data:text/html;base64"));
        QTest::newRow("not base64") << dataAddress("image/png;base64", "!!nicht base64!!");
    }
    void dataAddressesBeyondTheLimitOrDamagedLoadNothing()
    {
        QFETCH(QUrl, address);
        QVERIFY(!helpfile::pageResource(*m_file, startPage, address));
    }

    void onlyWebAndMailLinksLeaveTheFile_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opensOutside");
        QTest::newRow("https") << "https://example.org/" << true;
        QTest::newRow("http") << "http://example.org/" << true;
        QTest::newRow("mail") << "mailto:hilfe@example.org" << true;
        QTest::newRow("a local file") << "file:///etc/hostname" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("data") << "data:text/html,<p>x</p>" << false;
        // Of these rows, only https, http and mailto are expected to open outside; every other
        // scheme stays in the viewer and opens nothing.
        QTest::newRow("a program's scheme") << "ssh://example.org/" << false;
    }
    void onlyWebAndMailLinksLeaveTheFile()
    {
        QFETCH(QString, link);
        QFETCH(bool, opensOutside);
        QCOMPARE(helpfile::opensOutside(QUrl(link)), opensOutside);
    }
};

QTEST_GUILESS_MAIN(TestPageResources)
#include "tst_page_resources.moc"
