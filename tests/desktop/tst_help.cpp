/*
 * Tests the help window against a freshly built CHM file and a set of small fixture files. The
 * built file is copied once into a temporary folder, and every test opens it through
 * desktop::showHelp, which either shows desktop::helpWindow or leaves exactly one message with the
 * recorder. Page tests walk the document Qt built from each page, collecting links and pictures,
 * and load them back through HelpViewer::loadResource to prove they resolve inside the file.
 * Failure tests give broken, missing, unreadable or topicless files and expect one plain message
 * and no window. cleanup deletes the window after each test, so every test starts with none.
 */
#include "desktop/Help.h"
#include "desktop/HelpViewer.h"
#include "help_file/ChmFile.h"
#include "support/MessageRecorder.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <memory>

using desktop::HelpViewer;
using desktop::messages::Kind;
using helpfile::ChmFile;

namespace {

// Both paths come from the build as compile-time definitions: the help file it produced, and the
// folder holding the fixture files.
const QString builtHelpFile = QStringLiteral(CHIFFROLAN_HELP_FILE);
const QString fixtures = QStringLiteral(CHIFFROLAN_HELP_FIXTURES);

QString fixture(const QString& name)
{
    return fixtures + u'/' + name + QStringLiteral(".chm");
}

// The first block of the shown page, which every help page starts with its heading.
QTextBlock heading(const HelpViewer& viewer)
{
    return viewer.document()->firstBlock();
}

// Its text, without the space the page's line break leaves behind it.
QString headingText(const HelpViewer& viewer)
{
    return heading(viewer).text().trimmed();
}

// The link targets and picture names one page refers to, in document order, duplicates kept.
struct PageReferences
{
    QStringList links;
    QStringList images;
};

// Walks every fragment of every block, because Qt keeps link and picture formats on fragments
// rather than on blocks.
PageReferences referencesOf(const QTextDocument& document)
{
    PageReferences found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // Anchors with an empty href are only link targets, not links, so they are left out.
            if (format.isAnchor() && !format.anchorHref().isEmpty())
                found.links << format.anchorHref();
            if (format.isImageFormat())
                found.images << format.toImageFormat().name();
        }
    }
    return found;
}

} // namespace

class TestHelp : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    QString m_helpFile; // a copy of the built help file in the temporary program folder
    // The raw bytes of the built file; the refusal rows cut them to make truncated copies.
    QByteArray m_helpBytes;

    QString writeInFolder(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_folder.filePath(name);
        testing::writeFile(path, bytes);
        return path;
    }

    // Opens the built help file at context 100 and returns its window.
    HelpViewer* openStartPage()
    {
        // An unexpected message is only warned about here, since a helper cannot fail the test;
        // each caller instead checks the window it returns.
        testing::MessageRecorder recorder;
        desktop::showHelp(m_helpFile, 100);
        if (!recorder.messages().isEmpty())
            qWarning() << "unexpected message:" << recorder.messages().first().text;
        return desktop::helpWindow();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        m_helpBytes = testing::readFile(builtHelpFile);
        QVERIFY2(!m_helpBytes.isEmpty(), qPrintable(builtHelpFile));
        // Each test works on this copy, so a test that damages or moves files near it cannot touch
        // the built file.
        m_helpFile = writeInFolder(QStringLiteral("Chiffrolan-Hilfe.chm"), m_helpBytes);
    }

    // Deleting the window after each test keeps the next one from finding it open, which the reuse
    // and failure tests depend on.
    void cleanup() { delete desktop::helpWindow(); }

    void showHelpOpensTheStartPage()
    {
        testing::MessageRecorder recorder;
        desktop::showHelp(m_helpFile, 100);
        QVERIFY(recorder.messages().isEmpty());
        HelpViewer* viewer = desktop::helpWindow();
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        // Context 100 maps to start.html in the built file.
        QCOMPARE(viewer->source(), QUrl(QStringLiteral("chm:/start.html")));
        QCOMPARE(viewer->documentTitle(), QStringLiteral("Chiffrolan-Hilfe"));
        QCOMPARE(headingText(*viewer), QStringLiteral("Chiffrolan-Hilfe"));
        QCOMPARE(heading(*viewer).blockFormat().headingLevel(), 1);
        QVERIFY(viewer->toPlainText().contains(QStringLiteral("kein kryptografischer Schutz")));
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Chiffrolan-Hilfe"));
    }

    void aLinkOnTheStartPageLeadsToAnotherPageOfTheFile()
    {
        HelpViewer* viewer = openStartPage();
        QVERIFY(viewer);
        const QStringList links = referencesOf(*viewer->document()).links;
        QVERIFY(links.contains(QStringLiteral("zerkrypten.html")));
        // A link relative to chm:/start.html resolves inside the chm scheme, so the viewer reads
        // it from the same file.
        const QUrl target = viewer->source().resolved(QUrl(QStringLiteral("zerkrypten.html")));
        QCOMPARE(target, QUrl(QStringLiteral("chm:/zerkrypten.html")));
        viewer->setSource(target);
        QCOMPARE(viewer->documentTitle(), QStringLiteral("Einen Text zerkrypten"));
        QCOMPARE(headingText(*viewer), QStringLiteral("Einen Text zerkrypten"));
        QVERIFY(viewer->isBackwardAvailable());
        viewer->backward();
        QCOMPARE(viewer->documentTitle(), QStringLiteral("Chiffrolan-Hilfe"));
    }

    // Every page reachable from the start page, and every link and picture on it, lies inside
    // the file; all pages are reachable.
    void everyPageAndLinkResolvesInsideTheFile()
    {
        HelpViewer* viewer = openStartPage();
        QVERIFY(viewer);
        // A breadth-first walk over page paths; a page queued more than once is skipped when it
        // comes up again, so links that loop back end the walk.
        QStringList queue{QStringLiteral("/start.html")};
        QSet<QString> visited;
        while (!queue.isEmpty()) {
            const QString page = queue.takeFirst();
            if (visited.contains(page))
                continue;
            visited.insert(page);
            viewer->setSource(HelpViewer::urlForTopic(page));
            QVERIFY2(!viewer->documentTitle().isEmpty(), qPrintable(page));
            QVERIFY2(heading(*viewer).blockFormat().headingLevel() == 1, qPrintable(page));
            const PageReferences references = referencesOf(*viewer->document());
            for (const QString& link : references.links) {
                const QUrl url = viewer->source().resolved(QUrl(link));
                QVERIFY2(url.scheme() == u"chm", qPrintable(page + u' ' + link));
                // Each link must name an object the file really contains, not just carry the chm
                // scheme.
                QVERIFY2(viewer->file()->contains(url.path()), qPrintable(page + u' ' + link));
                queue << url.path();
            }
            for (const QString& image : references.images) {
                const QVariant loaded =
                    viewer->loadResource(QTextDocument::ImageResource, QUrl(image));
                QVERIFY2(!QImage::fromData(loaded.toByteArray()).isNull(),
                         qPrintable(page + u' ' + image));
            }
        }
        // Comparing the whole set shows both that each of these pages can be reached and that no
        // link leads anywhere else.
        const QSet<QString> pages{
            QStringLiteral("/start.html"),          QStringLiteral("/zerkrypten.html"),
            QStringLiteral("/entschluesseln.html"), QStringLiteral("/passwort.html"),
            QStringLiteral("/einstellungen.html"),  QStringLiteral("/update.html"),
            QStringLiteral("/dateien.html"),        QStringLiteral("/sicherheit.html"),
        };
        QCOMPARE(visited, pages);
    }

    void styleSheetLoadsAndStylesThePage()
    {
        HelpViewer* viewer = openStartPage();
        QVERIFY(viewer);
        const QVariant css = viewer->loadResource(QTextDocument::StyleSheetResource,
                                                  QUrl(QStringLiteral("help.css")));
        // The sheet the viewer hands out must be the file's bytes unchanged.
        QCOMPARE(css.toString().toUtf8(), *viewer->file()->read(QStringLiteral("/help.css")));
        QVERIFY(css.toString().contains(QStringLiteral("#1f3a6e")));
        // help.css gives the headings their colour: the page shows it only if the sheet loaded.
        QTextCursor cursor(heading(*viewer));
        // QTextCursor::charFormat gives the format of the character before the cursor, so it moves
        // past the first character of the heading.
        cursor.movePosition(QTextCursor::NextCharacter);
        QCOMPARE(cursor.charFormat().foreground().color(), QColor(QStringLiteral("#1f3a6e")));
    }

    void pictureLoadsThroughTheViewer()
    {
        HelpViewer* viewer = openStartPage();
        QVERIFY(viewer);
        const QStringList images = referencesOf(*viewer->document()).images;
        QCOMPARE(images, QStringList{QStringLiteral("fenster.png")});
        const QVariant loaded = viewer->loadResource(QTextDocument::ImageResource, QUrl(images[0]));
        QCOMPARE(loaded.toByteArray(), *viewer->file()->read(QStringLiteral("/fenster.png")));
        const QImage image = QImage::fromData(loaded.toByteArray());
        QVERIFY(!image.isNull());
        // Compared with the known picture size, so a picture that decodes yet was shrunk or
        // replaced would fail.
        QCOMPARE(image.size(), QSize(410, 330));
    }

    // What the file lacks, or lies outside it, loads as nothing, and the page's document does not
    // look for it elsewhere either (it reads local files where the viewer gives no answer).
    void addressesOutsideTheFileLoadNothing_data()
    {
        QTest::addColumn<QUrl>("address");
        QTest::addColumn<int>("type");
        const int sheet = QTextDocument::StyleSheetResource;
        const int picture = QTextDocument::ImageResource;
        QTest::newRow("missing object") << QUrl(QStringLiteral("fehlt.html")) << sheet;
        // The root of the file is a folder, not an object, so it too must give nothing.
        QTest::newRow("folder") << QUrl(QStringLiteral("chm:/")) << sheet;
        QTest::newRow("local file") << QUrl::fromLocalFile(builtHelpFile) << sheet;
        // A real, readable picture, so an empty result shows the viewer refused a local file, not
        // that the file could not be found.
        const QString localPicture = m_folder.filePath(QStringLiteral("lokal.png"));
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(localPicture));
        QTest::newRow("local picture") << QUrl::fromLocalFile(localPicture) << picture;
        QTest::newRow("web") << QUrl(QStringLiteral("https://example.org/help.css")) << sheet;
    }
    void addressesOutsideTheFileLoadNothing()
    {
        QFETCH(QUrl, address);
        QFETCH(int, type);
        HelpViewer* viewer = openStartPage();
        QVERIFY(viewer);
        const QVariant loaded = viewer->loadResource(type, address);
        // A valid but empty answer, unlike an invalid QVariant, stops the document from looking
        // the address up itself.
        QVERIFY(loaded.isValid());
        QVERIFY(loaded.toByteArray().isEmpty());
        const QVariant shown = viewer->document()->resource(type, address);
        QVERIFY(shown.toByteArray().isEmpty() && shown.toString().isEmpty());
        if (type == QTextDocument::ImageResource)
            QVERIFY(shown.value<QPixmap>().isNull());
    }

    void aSecondCallRaisesTheSameWindowAtTheTopic()
    {
        HelpViewer* first = openStartPage();
        QVERIFY(first);
        first->setSource(QUrl(QStringLiteral("chm:/dateien.html")));
        QCOMPARE(first->documentTitle(), QStringLiteral("Die Dateien neben dem Programm"));

        // A second call for context 100 must reuse the window and move it back to the start page
        // from the page the user left it on.
        HelpViewer* second = openStartPage();
        QCOMPARE(second, first);
        QCOMPARE(second->source(), QUrl(QStringLiteral("chm:/start.html")));
        QCOMPARE(second->documentTitle(), QStringLiteral("Chiffrolan-Hilfe"));
        QVERIFY(second->isVisible());
    }

    void aFailedCallLeavesTheOpenWindowAsItWas()
    {
        HelpViewer* viewer = openStartPage();
        QVERIFY(viewer);
        testing::MessageRecorder recorder;
        // Opening a missing file fails with one message and must not replace the open file or
        // page.
        desktop::showHelp(m_folder.filePath(QStringLiteral("fehlt.chm")), 100);
        QCOMPARE(recorder.messages().size(), 1);
        QCOMPARE(desktop::helpWindow(), viewer);
        QCOMPARE(viewer->source(), QUrl(QStringLiteral("chm:/start.html")));
        QCOMPARE(viewer->file()->path(), m_helpFile);
    }

    void aFileThatIsNoHelpFileIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Fixed-seed noise, so every run sees the same bytes; 4096 bytes fill 1024 words of
        // quint32.
        QByteArray noise(4096, Qt::Uninitialized);
        QRandomGenerator generator(1234);
        generator.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
        QTest::newRow("random bytes") << noise;
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("Aktueller Style : Carbon\r\n");
        QTest::newRow("signature only") << QByteArray("ITSF");
        // The truncated copies keep the real signature and header, so the reader must check the
        // whole layout and not only the first bytes.
        QTest::newRow("cut after the signature") << m_helpBytes.left(10);
        QTest::newRow("header only") << m_helpBytes.left(0x60);
        QTest::newRow("cut in half") << m_helpBytes.left(m_helpBytes.size() / 2);
        QTest::newRow("one byte short") << m_helpBytes.left(m_helpBytes.size() - 1);
    }
    void aFileThatIsNoHelpFileIsRefused()
    {
        QFETCH(QByteArray, bytes);
        const QString path = writeInFolder(QStringLiteral("Kaputt.chm"), bytes);
        // The reader's status is checked on its own first, so a failure here points at the reader
        // rather than at showHelp.
        QCOMPARE(ChmFile(path).status(), ChmFile::Status::NotChm);

        testing::MessageRecorder recorder;
        desktop::showHelp(path, 100);
        QCOMPARE(recorder.messages().size(), 1);
        const auto& message = recorder.messages().first();
        QCOMPARE(message.kind, Kind::Plain);
        QCOMPARE(message.text,
                 QStringLiteral("Die Hilfe-Datei konnte nicht geöffnet werden:\n%1\n\n"
                                "Sie ist keine vollständige CHM-Hilfedatei.")
                     .arg(path));
        QVERIFY(!desktop::helpWindow());
    }

    void aMissingFileIsReported_data()
    {
        QTest::addColumn<bool>("folderInItsPlace");
        QTest::newRow("no file") << false;
        QTest::newRow("a folder in its place") << true;
    }
    void aMissingFileIsReported()
    {
        QFETCH(bool, folderInItsPlace);
        const QString path = m_folder.filePath(QStringLiteral("Fehlt-Hilfe.chm"));
        // A folder at the file's path must count as missing, not as an unreadable file.
        if (folderInItsPlace)
            QVERIFY(QDir().mkpath(path));
        QCOMPARE(ChmFile(path).status(), ChmFile::Status::Missing);

        testing::MessageRecorder recorder;
        desktop::showHelp(path, 100);
        QCOMPARE(recorder.messages().size(), 1);
        QCOMPARE(recorder.messages().first().kind, Kind::Plain);
        QCOMPARE(recorder.messages().first().text,
                 QStringLiteral("Die Hilfe-Datei wurde nicht gefunden:\n%1").arg(path));
        QVERIFY(!desktop::helpWindow());
        // Removes the folder the second row made, so the path is free again for later tests; for
        // the first row there is nothing to remove.
        QDir(path).removeRecursively();
    }

    void anUnreadableFileIsReported()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("Chiffrolan-Hilfe.chm"));
        QVERIFY(QFile::copy(m_helpFile, path));
        // The folder may be entered by anyone but the file may be read by no one, so the
        // unprivileged process finds the file but cannot open it.
        testing::openToEveryone(folder.path(), 0755);
        testing::openToEveryone(path, 0);
        // The checks run in the unprivileged process and report back as one number: 1 for the
        // wrong reader status, 2 for the wrong message, 3 if a window opened, 0 if all held.
        const int failed = testing::runUnprivileged([&path]() {
            if (ChmFile(path).status() != ChmFile::Status::Unreadable)
                return 1;
            testing::MessageRecorder recorder;
            desktop::showHelp(path, 100);
            const QString expected =
                QStringLiteral("Die Hilfe-Datei konnte nicht geöffnet werden:\n%1\n\n"
                               "Sie darf nicht gelesen werden.")
                    .arg(path);
            if (recorder.messages().size() != 1 || recorder.messages().first().text != expected)
                return 2;
            return desktop::helpWindow() ? 3 : 0;
        });
        QCOMPARE(failed, 0);
    }

    // Help files whose map lacks the context, or that have no map: the default topic is shown.
    // A mapped topic in a subfolder resolves to that folder's page, not to a page of the same
    // name higher up.
    void theTopicFallsBackToTheDefaultTopic_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("expectedHeading");
        // teilkarte maps context 200 to a page in the kapitel folder but has no entry for 100;
        // ohnekarte has no map at all.
        QTest::newRow("mapped, in a subfolder") << "teilkarte" << 200 << "/kapitel/andere.html"
                                                << "Andere Seite über Größe";
        QTest::newRow("not in the map") << "teilkarte" << 100 << "/standard.html"
                                        << "Standardseite";
        QTest::newRow("no map") << "ohnekarte" << 100 << "/standard.html"
                                << "Standardseite";
        QTest::newRow("no map, other context") << "ohnekarte" << 200 << "/standard.html"
                                               << "Standardseite";
    }
    void theTopicFallsBackToTheDefaultTopic()
    {
        QFETCH(QString, file);
        QFETCH(int, context);
        QFETCH(QString, topic);
        QFETCH(QString, expectedHeading);
        testing::MessageRecorder recorder;
        desktop::showHelp(fixture(file), context);
        QVERIFY(recorder.messages().isEmpty());
        HelpViewer* viewer = desktop::helpWindow();
        QVERIFY(viewer);
        QCOMPARE(viewer->source(), HelpViewer::urlForTopic(topic));
        QCOMPARE(headingText(*viewer), expectedHeading);
    }

    void aFileWithoutTopicIsReported()
    {
        const QString path = fixture(QStringLiteral("ohnethema"));
        // The file opens and contains standard.html, yet without a topic for 100 and without a
        // start page it must still be refused with one message.
        const ChmFile file(path);
        QCOMPARE(file.status(), ChmFile::Status::Open);
        QVERIFY(file.topicForContext(100).isEmpty());
        QVERIFY(file.contains(QStringLiteral("/standard.html")));

        testing::MessageRecorder recorder;
        desktop::showHelp(path, 100);
        QCOMPARE(recorder.messages().size(), 1);
        QCOMPARE(recorder.messages().first().text,
                 QStringLiteral("Die Hilfe-Datei enthält weder ein Thema zur Hilfe-Kennung 100 "
                                "noch eine Startseite:\n%1")
                     .arg(path));
        QVERIFY(!desktop::helpWindow());
    }
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
