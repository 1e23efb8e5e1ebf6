#include "help_file/ChmFile.h"
#include "help_file/HelpCheck.h"
#include "support/ChmBuilder.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using helpfile::ChmFile;

namespace {

const QString builtHelpFile = QStringLiteral(CHIFFROLAN_HELP_FILE);
const QString builtCheckProgram = QStringLiteral(CHIFFROLAN_HELP_CHECK);
const QString fixtures = QStringLiteral(CHIFFROLAN_HELP_FIXTURES);

QString fixture(const QString& name)
{
    return fixtures + u'/' + name + QStringLiteral(".chm");
}

} // namespace

// The help file reader: what it opens and refuses, the topics it finds, the objects it reads, and
// the check of every file in a process of its own.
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
        helpfile::setHelpCheckProgram(builtCheckProgram);
        QVERIFY(m_folder.isValid());
        m_helpBytes = testing::readFile(builtHelpFile);
        QVERIFY2(!m_helpBytes.isEmpty(), qPrintable(builtHelpFile));
        m_helpFile = writeInFolder(QStringLiteral("Chiffrolan-Hilfe.chm"), m_helpBytes);
    }

    void cleanup() { helpfile::setHelpCheckProgram(builtCheckProgram); }

    // A file whose directory index leads back into itself: chmlib's own search for a path the file
    // lacks never ends. The reader looks objects up in the file's listing instead, so every lookup
    // answers at once, whether the file is refused or opened.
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

    // The check in a process of its own decides whether the help file opens. A check program
    // that is missing or cannot run says nothing against the file: it is unchecked, not damaged.
    // Stand-ins for the program show each outcome;
    // one finds the file as its descriptor 3, with the file's content.
    void theCheckProgramDecides_data()
    {
        QTest::addColumn<QByteArray>("script"); // empty: the built check program
        QTest::addColumn<int>("mode");
        QTest::addColumn<ChmFile::Status>("status");
        const QByteArray shell = "#!/bin/sh\n";
        QTest::newRow("the built check program") << QByteArray() << 0755 << ChmFile::Status::Open;
        QTest::newRow("the file as descriptor 3")
            << shell + "exec cmp -s /proc/self/fd/3 '" + QFile::encodeName(builtHelpFile) + "'\n"
            << 0755 << ChmFile::Status::Open;
        QTest::newRow("chmlib refuses the file") << shell + "exit 1\n"
                                                 << 0755 << ChmFile::Status::NotChm;
        QTest::newRow("chmlib crashes") << shell + "kill -SEGV $$\n"
                                        << 0755 << ChmFile::Status::NotChm;
        QTest::newRow("missing") << QByteArray("-") << 0 << ChmFile::Status::Unchecked;
        QTest::newRow("not executable") << shell + "exit 0\n" << 0644 << ChmFile::Status::Unchecked;
        QTest::newRow("no file handed over") << shell + "exit 2\n"
                                             << 0755 << ChmFile::Status::Unchecked;
        QTest::newRow("its libraries missing") << shell + "exit 127\n"
                                               << 0755 << ChmFile::Status::Unchecked;
    }
    void theCheckProgramDecides()
    {
        QFETCH(QByteArray, script);
        QFETCH(int, mode);
        QFETCH(ChmFile::Status, status);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString program = folder.filePath(QStringLiteral("chiffrolan-help-check"));
        if (script.isEmpty()) {
            QVERIFY(QFile::copy(builtCheckProgram, program));
        } else if (script != "-") {
            testing::writeFile(program, script);
        }
        testing::openToEveryone(program, mode);
        helpfile::setHelpCheckProgram(program);

        QCOMPARE(ChmFile(m_helpFile).status(), status);
    }

    // Started without a file, the check program says so, and the reader takes that as a check
    // that could not run.
    void theCheckProgramWithoutAFileSaysSo()
    {
        // Descriptor 3 closed for certain: a test runner may leave one of its files open there.
        QProcess check;
        check.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"), QStringLiteral("exec \"$0\" 3<&-"), builtCheckProgram});
        QVERIFY(check.waitForFinished(10'000));
        QCOMPARE(check.exitStatus(), QProcess::NormalExit);
        QCOMPARE(check.exitCode(), 2);
    }

    // A check that does not end is ended after five seconds, and the file is refused.
    void aCheckThatHangsIsEnded()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString program = folder.filePath(QStringLiteral("chiffrolan-help-check"));
        testing::writeFile(program, "#!/bin/sh\nexec sleep 60\n");
        testing::openToEveryone(program, 0755);
        helpfile::setHelpCheckProgram(program);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(ChmFile(m_helpFile).status(), ChmFile::Status::NotChm);
        QVERIFY2(timer.elapsed() >= 4'900 && timer.elapsed() < 15'000,
                 qPrintable(QString::number(timer.elapsed())));
    }

    // The check program is the second line behind the reader's own check of the structure: on
    // files that this check refuses before, chmlib divides by zero or loops, and the check
    // program ends with it.
    void theCheckProgramSurvivesWhatChmlibDoesNot_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<helpfile::HelpCheck>("verdict");
        QTest::newRow("the built help file") << m_helpBytes << helpfile::HelpCheck::Readable;
        QTest::newRow("other content") << QByteArray(4096, 'x') << helpfile::HelpCheck::Damaged;
        chmbuild::HelpFile noResets;
        noResets.control = chmbuild::controlData(2, 2, 0);
        noResets.table = chmbuild::resetTable({0}, 100, 0);
        noResets.extraEntries = {{"/gepackt.html", 1, 0, 100}};
        QTest::newRow("divides by zero frames per reset")
            << noResets.bytes() << helpfile::HelpCheck::Damaged;
        chmbuild::HelpFile ring;
        ring.pages = {chmbuild::listingPage(ring.listing(), 0)};
        QTest::newRow("loops on a listing page followed by itself")
            << ring.bytes() << helpfile::HelpCheck::Damaged;
    }
    void theCheckProgramSurvivesWhatChmlibDoesNot()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(helpfile::HelpCheck, verdict);
        const QString path = writeInFolder(QStringLiteral("Probe.chm"), bytes);
        if (verdict == helpfile::HelpCheck::Damaged)
            QCOMPARE(ChmFile(path).status(), ChmFile::Status::NotChm);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(helpfile::checkInOwnProcess(file.handle()), verdict);
    }
};

QTEST_GUILESS_MAIN(TestChmFile)
#include "tst_chm_file.moc"
