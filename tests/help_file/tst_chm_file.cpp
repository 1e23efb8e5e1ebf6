#include "help_file/ChmFile.h"
#include "support/ChmBuilder.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using helpfile::ChmFile;

namespace {

const QString builtHelpFile = QStringLiteral(CHIFFROLAN_HELP_FILE);
const QString fixtures = QStringLiteral(CHIFFROLAN_HELP_FIXTURES);

QString fixture(const QString& name)
{
    return fixtures + u'/' + name + QStringLiteral(".chm");
}

} // namespace

// The help file reader: what it opens and refuses, the topics it finds, the objects it reads.
class TestChmFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    QString m_helpFile; // a copy of the built help file in the temporary program folder
    QByteArray m_helpBytes;

    QString writeInFolder(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_folder.filePath(name);
        testing::writeFile(path, bytes);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        m_helpBytes = testing::readFile(builtHelpFile);
        QVERIFY2(!m_helpBytes.isEmpty(), qPrintable(builtHelpFile));
        m_helpFile = writeInFolder(QStringLiteral("Chiffrolan-Hilfe.chm"), m_helpBytes);
    }

    // A file whose directory index leads back into itself, which a search through the index would
    // follow without end. The reader looks objects up in the file's listing instead, so every
    // lookup answers at once, whether the file is refused or opened.
    void directoryLoopNeverHangsALookup()
    {
        QElapsedTimer timer;
        timer.start();
        const helpfile::ChmFile file(QStringLiteral(CHIFFROLAN_DAMAGED_FIXTURES "/index-loop.chm"));
        for (const char* object : {"/start.html", "/nicht/da.html", "/#SYSTEM", "/"}) {
            const auto bytes = file.read(QString::fromLatin1(object));
            QVERIFY(!bytes || file.contains(QString::fromLatin1(object)));
        }
        (void)file.topicForContext(100);
        QVERIFY2(timer.elapsed() < 15'000, qPrintable(QString::number(timer.elapsed())));
    }

    // The built file: context 100 comes from its map (not only from the default topic, which is
    // the same page), although the compiler stored the topic as an absolute build path.
    void builtFileMapsContext100ToTheStartPage()
    {
        const ChmFile file(m_helpFile);
        QCOMPARE(file.status(), ChmFile::Status::Open);
        QCOMPARE(file.mappedTopic(100), QStringLiteral("/start.html"));
        QCOMPARE(file.topicForContext(100), QStringLiteral("/start.html"));
        QCOMPARE(file.defaultTopic(), QStringLiteral("/start.html"));
        QCOMPARE(file.title(), QStringLiteral("Chiffrolan-Hilfe"));
        QVERIFY(file.mappedTopic(101).isEmpty());
    }

    void storedTopicPathsResolveToObjects_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("bare name") << "real"
                                   << "start.html"
                                   << "/start.html";
        QTest::newRow("build path") << "real"
                                    << "/home/bau/help/start.html"
                                    << "/start.html";
        QTest::newRow("windows path") << "real"
                                      << "C:\\Hilfe\\Quellen\\passwort.html"
                                      << "/passwort.html";
        QTest::newRow("anchor") << "real"
                                << "/bau/dateien.html#teil"
                                << "/dateien.html#teil";
        QTest::newRow("not in the file") << "real"
                                         << "/bau/fehlt.html"
                                         << "";
        QTest::newRow("folder only") << "real"
                                     << "/bau/"
                                     << "";
        QTest::newRow("empty") << "real"
                               << ""
                               << "";
        QTest::newRow("subfolder kept") << "teilkarte"
                                        << "/bau/tests/kapitel/andere.html"
                                        << "/kapitel/andere.html";
        QTest::newRow("root page") << "teilkarte"
                                   << "/bau/tests/andere.html"
                                   << "/andere.html";
    }
    void storedTopicPathsResolveToObjects()
    {
        QFETCH(QString, file);
        QFETCH(QString, stored);
        QFETCH(QString, resolved);
        const ChmFile chm(file == u"real" ? m_helpFile : fixture(file));
        QVERIFY(chm.isOpen());
        QCOMPARE(chm.resolveTopic(stored), resolved);
    }

    void readingGivesWholeObjectsOrNothing()
    {
        const ChmFile file(m_helpFile);
        const auto page = file.read(QStringLiteral("/start.html"));
        QVERIFY(page);
        QVERIFY(page->startsWith("<!DOCTYPE"));
        QVERIFY(page->trimmed().endsWith("</html>"));
        QVERIFY(!file.read(QStringLiteral("/fehlt.html")));
        QVERIFY(!file.read(QStringLiteral("/")));
        QVERIFY(!file.read(QString()));
    }

    // The help compiler that builds the program's help file writes the format's first GUID twice;
    // the reader takes that as well as the GUID pair other compilers write, and nothing else.
    void theFormatIsNamedByItsGuids_data()
    {
        QTest::addColumn<QByteArray>("secondGuid");
        QTest::addColumn<bool>("opens");
        const QByteArray first = chmbuild::formatGuids.left(16);
        const QByteArray second = chmbuild::formatGuids.mid(16);
        QTest::newRow("the first one twice, as chmcmd writes") << first << true;
        QTest::newRow("both, as other compilers write") << second << true;
        QByteArray other = second;
        other[0] = char(0x12);
        QTest::newRow("another one") << other << false;
    }
    void theFormatIsNamedByItsGuids()
    {
        QFETCH(QByteArray, secondGuid);
        QFETCH(bool, opens);
        QCOMPARE(m_helpBytes.mid(0x18, 16), chmbuild::formatGuids.left(16));
        QByteArray bytes = m_helpBytes;
        bytes.replace(0x28, 16, secondGuid);
        const ChmFile file(writeInFolder(QStringLiteral("Guid.chm"), bytes));
        QCOMPARE(file.isOpen(), opens);
        if (opens)
            QCOMPARE(file.read(QStringLiteral("/start.html")),
                     ChmFile(m_helpFile).read(QStringLiteral("/start.html")));
    }

    // Files made byte by byte: what opens, and which of its objects can be read. The compressed
    // section is described but holds no data, so none of its objects can be unpacked; the page
    // stored as it is can always be read, and no file makes the reader wait.
    void damagedFilesOpenAsFarAsTheyAreSound_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("object");
        QTest::addColumn<bool>("readable");
        using chmbuild::HelpFile;
        const HelpFile sound;
        QTest::newRow("sound") << sound.bytes() << true << "/seite.html" << true;
        QTest::newRow("letters in another case") << sound.bytes() << true << "/SEITE.Html" << true;
        QTest::newRow("a folder") << sound.bytes() << true << "/" << false;
        QTest::newRow("cut short by a byte") << sound.bytes().chopped(1) << false << "" << false;
        QTest::newRow("longer than it says")
            << sound.bytes() + "Rest" << true << "/seite.html" << true;

        HelpFile outside;
        outside.extraEntries = {{"/draussen.html", 0, 1'000'000, 10}};
        QTest::newRow("an object past the file's end")
            << outside.bytes() << true << "/draussen.html" << false;

        HelpFile packed;
        packed.extraEntries = {{"/gepackt.html", 1, 0, 100}};
        QTest::newRow("a compressed object without data")
            << packed.bytes() << true << "/gepackt.html" << false;

        // Looking for the compressed section's own files, libmspack would search the directory's
        // index, whose only page leads back to itself: that search never ends.
        HelpFile circle = packed;
        circle.compressedSection = false;
        circle.rootPage = 1;
        circle.pages = {chmbuild::listingPage(circle.listing()), chmbuild::indexPage({{"/", 1}})};
        QTest::newRow("a compressed object, an index in a circle")
            << circle.bytes() << true << "/gepackt.html" << false;
        QTest::newRow("... and the page stored as it is")
            << circle.bytes() << true << "/seite.html" << true;
    }
    void damagedFilesOpenAsFarAsTheyAreSound()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, opens);
        QFETCH(QString, object);
        QFETCH(bool, readable);
        QElapsedTimer timer;
        timer.start();
        const ChmFile file(writeInFolder(QStringLiteral("Gebaut.chm"), bytes));
        QCOMPARE(file.status(), opens ? ChmFile::Status::Open : ChmFile::Status::NotChm);
        if (opens) {
            const auto content = file.read(object);
            QCOMPARE(bool(content), readable);
            if (object.compare(u"/seite.html", Qt::CaseInsensitive) == 0)
                QCOMPARE(*content, chmbuild::HelpFile().text);
        }
        QVERIFY2(timer.elapsed() < 5'000, qPrintable(QString::number(timer.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestChmFile)
#include "tst_chm_file.moc"
