/*
 * Tests desktop::launchUpdater and desktop::updaterErrorText on a POSIX system. A shell script
 * written as "Update.Exe" into a fresh temporary program folder reports how it was started. The
 * tests check that a success code above 32 comes back without waiting for the updater and without
 * leaving a child process, and that the updater runs in the program folder with no arguments as
 * the leader of its own session. They also check the failure code for each way the file can be
 * unusable, that neither PATH nor the current folder is searched, and the German text for each
 * code. init() gives every test function its own empty folder.
 */
#include "desktop/UpdaterLaunch.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <memory>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// An updater that waits until the test lets it go, then reports its working folder, argument
// count, process id and session id, and ends.
QByteArray reportingUpdater(const QString& reportFile, const QString& goFile)
{
    // The script polls for the go file up to 200 times at 0.05 s, about 10 s. It then writes the
    // physical working folder, the argument count, its PID and field 6 of /proc/$$/stat, which is
    // its session ID. The report is written under ".part" and then renamed, so the test never
    // reads it half-written.
    return QStringLiteral("#!/bin/sh\n"
                          "i=0\n"
                          "while [ ! -e '%2' ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n"
                          "{ pwd -P; echo $#; echo $$; cut -d' ' -f6 /proc/$$/stat; } > '%1.part'\n"
                          "mv '%1.part' '%1'\n")
        .arg(reportFile, goFile)
        .toUtf8();
}

void makeExecutable(const QString& path, const QByteArray& content, int mode)
{
    testing::writeFile(path, content);
    testing::openToEveryone(path, mode);
}

// While it lives, the processes that the launch leaves behind become this process's children
// instead of init's, so that the test can wait until every one of them has ended.
class Adoption
{
public:
    // PR_SET_CHILD_SUBREAPER makes orphaned descendants reparent to this process. m_ok records
    // whether the kernel accepted it, and the destructor turns it off again.
    Adoption() { m_ok = ::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0; }
    ~Adoption() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
    // Copying is deleted so only one object ever turns the flag off.
    Adoption(const Adoption&) = delete;
    Adoption& operator=(const Adoption&) = delete;

    bool ok() const { return m_ok; }

    // Waits until every process adopted or started since has ended; false after 20 s.
    static bool everyProcessEnded()
    {
        // Reaps every ended child without blocking. waitpid returns 0 while a child still runs and
        // -1 with ECHILD once there are none, and only that second case counts as done. The check
        // repeats for up to 20 000 ms.
        return QTest::qWaitFor(
            [] {
                pid_t ended = 0;
                while ((ended = ::waitpid(-1, nullptr, WNOHANG)) > 0) {
                }
                return ended < 0 && errno == ECHILD;
            },
            20'000);
    }

private:
    bool m_ok = false;
};

} // namespace

class TestUpdaterLaunch : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // The trailing slash is kept, so updater() is a plain concatenation.
    QString folder() const { return m_dir->path() + u'/'; } // the program folder, as lpf holds it
    QString updater() const { return folder() + QStringLiteral("Update.Exe"); }

private slots:
    // Replacing the pointer deletes the previous folder, so every test starts empty.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void startsTheUpdaterDetached()
    {
        // The report and go files live outside the program folder, so the reported working folder
        // can only come from the launch.
        QTemporaryDir outside;
        const QString report = outside.filePath(QStringLiteral("report"));
        const QString go = outside.filePath(QStringLiteral("go"));
        makeExecutable(updater(), reportingUpdater(report, go), 0755);

        const int result = desktop::launchUpdater(folder());
        // Any value above 32 is success, and the number is printed on failure.
        QVERIFY2(result > 32, qPrintable(QString::number(result)));
        // Not waited for: the updater is still waiting for the go, and no child is left to reap.
        QVERIFY(!QFileInfo::exists(report));
        // errno is cleared so the ECHILD compared below comes from this waitpid.
        errno = 0;
        // -1 with ECHILD means this process has no child at all, so the updater was detached
        // rather than left as a child.
        QCOMPARE(::waitpid(-1, nullptr, WNOHANG), -1);
        QCOMPARE(errno, ECHILD);

        testing::writeFile(go, "go");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(report), 10000);
        const QList<QByteArray> lines = testing::readFile(report).trimmed().split('\n');
        QCOMPARE(lines.size(), 4);
        // pwd -P resolves links, so the folder is compared in its canonical form.
        QCOMPARE(QString::fromUtf8(lines[0]), QFileInfo(m_dir->path()).canonicalFilePath());
        QCOMPARE(lines[1], QByteArray("0")); // no arguments
        // A session ID equal to the script's own PID makes it a session leader, and the next line
        // shows the session is not the test's.
        QCOMPARE(lines[3], lines[2]);        // the leader of a session of its own
        QVERIFY(lines[3].toLong() != long(::getsid(0)));
    }

    void failuresGiveTheirCode_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("code");
        QTest::newRow("file missing") << "missing" << 2;
        QTest::newRow("folder missing") << "no folder" << 3;
        QTest::newRow("a file in the folder's place") << "file as folder" << 3;
        QTest::newRow("folder named Update.Exe") << "folder" << 5;
        QTest::newRow("no execute permission") << "not executable" << 5;
        QTest::newRow("not a program") << "garbage" << 11;
    }
    void failuresGiveTheirCode()
    {
        QFETCH(QString, kind);
        QFETCH(int, code);
        // With no setup the program folder stays empty, which is the "missing" row.
        QString programFolder = folder();
        if (kind == QStringLiteral("no folder"))
            programFolder = folder() + QStringLiteral("gone/");
        if (kind == QStringLiteral("file as folder")) {
            testing::writeFile(folder() + QStringLiteral("plain"), "x");
            programFolder = folder() + QStringLiteral("plain/");
        }
        if (kind == QStringLiteral("folder"))
            QVERIFY(QDir().mkdir(updater()));
        if (kind == QStringLiteral("not executable"))
            makeExecutable(updater(), "#!/bin/sh\nexit 0\n", 0644);
        if (kind == QStringLiteral("garbage"))
            makeExecutable(updater(), QByteArray("\x01\x02\x03 no program here\n\xFF\xFE", 22),
                           0755);
        QCOMPARE(desktop::launchUpdater(programFolder), code);
        // Every failure code produced here must have a non-empty text.
        QVERIFY(!desktop::updaterErrorText(code).isEmpty());
    }

    void neverLooksOnThePath()
    {
        QTemporaryDir onPath;
        const QString marker = onPath.filePath(QStringLiteral("ran"));
        makeExecutable(onPath.filePath(QStringLiteral("Update.Exe")),
                       QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marker).toUtf8(), 0755);
        const QByteArray oldPath = qgetenv("PATH");
        // An Update.Exe that touches a marker is put first on PATH and made the current folder.
        // The real program folder stays empty, so only a search elsewhere could run it.
        qputenv("PATH", QFile::encodeName(onPath.path()) + ':' + oldPath);
        // Nor in the current folder.
        const QString oldCurrent = QDir::currentPath();
        QDir::setCurrent(onPath.path());

        // Adoption is set up before the launch, so anything the launch starts, even detached, ends
        // up reapable here.
        const Adoption adoption;
        QVERIFY(adoption.ok());
        const int result = desktop::launchUpdater(folder());
        // PATH and the folder are restored before any check, because a failing QCOMPARE returns
        // from the function and would leave them changed.
        QDir::setCurrent(oldCurrent);
        qputenv("PATH", oldPath);
        QCOMPARE(result, 2);
        // Whatever the launch started has ended: what it ran has left its marks by now.
        QVERIFY(Adoption::everyProcessEnded());
        // Once every process has ended, a missing marker shows the decoy was never run.
        QVERIFY(!QFileInfo::exists(marker));
    }

    void errorTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0
                           << "Zuwenig Speicher, ausführbare Datei war zerstört, Relokationswerte "
                              "waren ungültig";
        QTest::newRow("2") << 2 << "Datei wurde nicht gefunden.";
        QTest::newRow("3") << 3 << "Verzeichnis wurde nicht gefunden.";
        QTest::newRow("5") << 5
                           << "Fehler beim gemeinsamen Zugriff auf eine Datei im Netz oder Fehler "
                              "beim Zugriff auf eine gesperrte Datei im Netz.";
        QTest::newRow("6") << 6 << "Bibliothek forderte separate Datensegmente für jede Task an.";
        QTest::newRow("8") << 8 << "Zuwenig Speicher, um die Anwendung zu starten.";
        QTest::newRow("10") << 10 << "Falsche Windows-Version.";
        QTest::newRow("11") << 11
                            << "Ungültige ausführbare Datei. Entweder keine Windows-Anwendung "
                               "oder Fehler in der EXE-Datei.";
        QTest::newRow("12") << 12 << "Anwendung für ein anderes Betriebssystem.";
        QTest::newRow("13") << 13 << "Anwendung für MS-DOS 4.0.";
        QTest::newRow("14") << 14 << "Typ der ausführbaren Datei unbekannt.";
        QTest::newRow("15") << 15
                            << "Versuch, eine Real-Mode-Anwendung (für eine frühere "
                               "Windows-Version) zu laden.";
        QTest::newRow("16") << 16
                            << "Versuch, eine zweite Instanz einer ausführbaren Datei mit "
                               "mehreren Datensegmenten, die nicht als nur lesbar gekennzeichnet "
                               "waren, zu laden.";
        QTest::newRow("19") << 19
                            << "Versuch, eine komprimierte ausführbare Datei zu laden. Die Datei "
                               "muß dekomprimiert werden, bevor sie geladen werden kann.";
        QTest::newRow("20") << 20
                            << "Ungültige dynamische Linkbibliothek (DLL). Eine der DLLs, die "
                               "benötigt wurde, um die Anwendung auszuführen, war beschädigt.";
        QTest::newRow("21") << 21 << "Anwendung benötigt Windows-32-Bit-Erweiterungen.";
        // Codes without a text give an empty string, including 32, which is not yet success.
        for (const int code : {1, 4, 7, 9, 17, 18, 22, 31, 32})
            QTest::newRow(qPrintable(QString::number(code))) << code << QString();
    }
    void errorTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(desktop::updaterErrorText(code), text);
    }
};

QTEST_GUILESS_MAIN(TestUpdaterLaunch)
#include "tst_updater_launch.moc"
