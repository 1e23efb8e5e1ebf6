// What must never happen: a save that loses a file or leaves a broken one. The program is ended by
// SIGKILL at a step of a save (strace stops it at the system call: the naming of a new file, the
// rename over an old one, a write), through the window (the main window started over a folder,
// then an encryption run or a style save) and through the command's -o; and a save meets a full
// disk. Afterwards the old file is whole, or, where there was none, there is none: never an empty
// record, never half of a file. What a killed save leaves under a temporary name is gone after
// the window's next start.
#include "cli/CommandFolder.h"
#include "storage/FileReplacement.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

enum class Face { Window, Command };

const QByteArray OldRecord(1960, 'x');
const QByteArray OldText = "alter Inhalt\n";

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestNeverLostFile : public QObject
{
    Q_OBJECT

    clitest::CommandFolder m_command;
    std::unique_ptr<QTemporaryDir> m_dir;

    QString folder() const { return m_dir->filePath(u"ordner"_s); }

    // The program run under strace, which ends it by SIGKILL when it enters the system call.
    // The trace of that call, so that the test can tell where the program was ended.
    clitest::Result killedAt(const QString& syscall, const QString& program,
                             const QStringList& arguments, QString& trace) const
    {
        const QString log = m_dir->filePath(u"strace.log"_s);
        const clitest::Result result =
            m_command.run(QStringList{u"-f"_s, u"-qq"_s, u"-s"_s, u"200"_s, u"-o"_s, log, u"-e"_s,
                                      u"trace="_s + syscall, u"-e"_s,
                                      u"inject="_s + syscall + u":signal=SIGKILL"_s, program} +
                              arguments,
                          {}, u"strace"_s);
        trace = QString::fromUtf8(testing::readFile(log));
        QFile::remove(log);
        return result;
    }

    // A shell script in a mount namespace of its own, with a small file system at "fs" in the
    // current folder; "$0" is the command, "$1" the window's helper.
    clitest::Result withSmallFileSystem(const QString& script) const
    {
        return m_command.run({u"-m"_s, u"sh"_s, u"-c"_s,
                              u"mount -t tmpfs -o size=64k tmpfs fs && cd fs && "_s + script,
                              m_command.cli(), QStringLiteral(CHIFFROLAN_WINDOW_SAVE)},
                             {}, u"unshare"_s);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_command.isValid());
        testing::writeFile(m_command.path(u"klar.txt"_s), "Hallo Welt\n");
        testing::writeFile(m_command.path(u"pw"_s), "pw\n");
        QByteArray big;
        for (int i = 0; big.size() < (1 << 20); ++i)
            big += "Zeile " + QByteArray::number(i) + '\n';
        testing::writeFile(m_command.path(u"gross.txt"_s), big);
        for (const char* name : {"klar.txt", "pw", "gross.txt"})
            testing::openToEveryone(m_command.path(QLatin1String(name)), 0644);
        if (m_command.run({u"-V"_s}, {}, u"strace"_s).status != 0)
            QSKIP("strace (Debian's strace) is needed to end the program at a system call");
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkdir(folder()));
    }

    // SIGKILL as the save names its new file, renames it over the old one, or writes it.
    void killedInTheMiddleOfASave_data()
    {
        QTest::addColumn<Face>("face");
        QTest::addColumn<QString>("action"); // the window's helper: encrypt or style
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("syscall"); // the calls at which the program is ended
        // Whichever call names the new file, or renames it over the old.
        const QString naming = u"linkat,rename,renameat,renameat2"_s;
        const QString renaming = u"rename,renameat,renameat2"_s;
        QTest::newRow("window: the very first settings record, as it gets its name")
            << Face::Window << u"encrypt"_s << u"Einst.Dat"_s << false << naming;
        QTest::newRow("window: the settings record replaced, at the rename")
            << Face::Window << u"encrypt"_s << u"Einst.Dat"_s << true << renaming;
        QTest::newRow("window: the first style file, as it gets its name")
            << Face::Window << u"style"_s << u"Styledat.txt"_s << false << naming;
        QTest::newRow("window: the style file replaced, at the rename")
            << Face::Window << u"style"_s << u"Styledat.txt"_s << true << renaming;
        QTest::newRow("command: a new output file, as it gets its name")
            << Face::Command << QString() << u"brief.zk"_s << false << naming;
        QTest::newRow("command: an output file replaced, while it is written")
            << Face::Command << QString() << u"brief.zk"_s << true << u"write"_s;
        QTest::newRow("command: an output file replaced, at the rename")
            << Face::Command << QString() << u"brief.zk"_s << true << renaming;
    }
    void killedInTheMiddleOfASave()
    {
        QFETCH(Face, face);
        QFETCH(QString, action);
        QFETCH(QString, file);
        QFETCH(bool, exists);
        QFETCH(QString, syscall);
        const QString renaming = u"rename,renameat,renameat2"_s;
        const QString path = folder() + u'/' + file;
        const QByteArray old = file == u"Einst.Dat"_s ? OldRecord : OldText;
        if (exists)
            testing::writeFile(path, old);

        QString trace;
        const clitest::Result result =
            face == Face::Window ? killedAt(syscall, QStringLiteral(CHIFFROLAN_WINDOW_SAVE),
                                            {folder(), action}, trace)
                                 : killedAt(syscall, m_command.cli(),
                                            {u"zerkrypten"_s, u"klar.txt"_s, u"--passwort-datei"_s,
                                             u"pw"_s, u"-o"_s, path},
                                            trace);
        // Ended where the row says, in the save of its file, or the test would prove nothing.
        QVERIFY2(trace.contains(u"+++ killed by SIGKILL +++"_s), qPrintable(trace));
        const QString killedCall = trace.section(u'\n', -3, -3);
        const QStringList calls = syscall.split(u',');
        QVERIFY2(
            std::any_of(calls.begin(), calls.end(),
                        [&](const QString& call) { return killedCall.contains(call + u'('); }) &&
                killedCall.endsWith(u"= ?"_s),
            qPrintable(trace));
        if (syscall != u"write"_s)
            QVERIFY2(killedCall.contains(u'"' + file + u'"'), qPrintable(trace));
        QCOMPARE(result.status, -1);

        // The old file whole, or none: never an empty or half a file.
        QCOMPARE(QFileInfo::exists(path), exists);
        if (exists)
            QCOMPARE(testing::readFile(path), old);
        // Beside it, at most the new file under its temporary name, where the end came between
        // its naming and the rename.
        const QStringList expected = exists ? QStringList{file} : QStringList{};
        QStringList left = entries(folder());
        left.removeAll(file);
        for (const QString& name : left)
            QVERIFY2(storage::isTemporaryNameOf(name, file), qPrintable(name));
        QCOMPARE(left.size(), syscall == renaming ? 1 : 0);

        if (face == Face::Window) {
            // The next start removes it.
            const clitest::Result start =
                m_command.run({folder(), u"start"_s}, {}, QStringLiteral(CHIFFROLAN_WINDOW_SAVE));
            QCOMPARE(start.status, 0);
            QCOMPARE(entries(folder()), expected);
            if (exists)
                QCOMPARE(testing::readFile(path), old);
        }
    }

    // A full disk: the save fails with its reason, and the old file stays whole. Replaced, the
    // new file finds no room; written in place (a sticky folder and another user's file), the
    // room is reserved before a byte is written.
    void fullDiskLeavesTheOldFile_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // Fills the file system, after the file was made with its old content.
        const QString fill = u"{ cat /dev/zero >fuellung 2>/dev/null; true; } && "_s;
        const QString report = u"; echo \"status $?\"; cat %1; ls -A"_s;
        const QString reason = u"Kein Speicherplatz mehr auf dem Gerät"_s;
        QTest::newRow("window, style file")
            << u"printf 'alter Inhalt\\n' >Styledat.txt && "_s + fill + u"\"$1\" . style"_s +
                   report.arg(u"Styledat.txt"_s)
            << u"Styledat.txt"_s << OldText << 3
            << u"E/A-Fehler 112\nDatei „./Styledat.txt“: "_s + reason;
        QTest::newRow("window, settings record")
            << u"head -c 1960 /dev/zero | tr '\\0' x >Einst.Dat && "_s + fill +
                   u"\"$1\" . encrypt"_s + report.arg(u"Einst.Dat"_s)
            << u"Einst.Dat"_s << OldRecord << 0 << QString();
        QTest::newRow("command, replaced")
            << u"printf 'alter Inhalt\\n' >brief.zk && "_s + fill +
                   u"\"$0\" zerkrypten ../gross.txt --passwort-datei ../pw -o brief.zk"_s +
                   report.arg(u"brief.zk"_s)
            << u"brief.zk"_s << OldText << 3
            << u"chiffrolan-cli: Ausgabedatei „brief.zk“: "_s + reason;
        QTest::newRow("command, in place: a sticky folder and another user's file")
            << u"chmod 1777 . && printf 'alter Inhalt\\n' >brief.zk && chown daemon:daemon "
               "brief.zk && chmod 666 brief.zk && "_s +
                   fill +
                   u"setpriv --reuid=65534 --regid=65534 --clear-groups \"$0\" zerkrypten "
                   "../gross.txt --passwort-datei ../pw -o brief.zk"_s +
                   report.arg(u"brief.zk"_s)
            << u"brief.zk"_s << OldText << 3
            << u"chiffrolan-cli: Ausgabedatei „brief.zk“: "_s + reason;
    }
    void fullDiskLeavesTheOldFile()
    {
        QFETCH(QString, script);
        QFETCH(QString, file);
        QFETCH(QByteArray, old);
        QFETCH(int, status);
        QFETCH(QString, message);
        if (::geteuid() != 0)
            QSKIP("needs root, to mount a small file system");
        QVERIFY(QDir(m_command.folder()).mkpath(u"fs"_s));
        const clitest::Result result = withSmallFileSystem(script);
        if (result.status != 0 && result.out.isEmpty())
            QSKIP(qPrintable(u"no mount namespace here: "_s + result.err));
        // What the script reports: the save's status, the file's content, the folder.
        const QByteArray expected =
            "status " + QByteArray::number(status) + '\n' + old + file.toUtf8() + "\nfuellung\n";
        QCOMPARE(result.out, expected);
        if (message.isEmpty())
            QVERIFY2(!result.err.contains(u"Fehler"_s), qPrintable(result.err));
        else
            QVERIFY2(result.err.contains(message), qPrintable(result.err));
    }
};

QTEST_GUILESS_MAIN(TestNeverLostFile)
#include "tst_never_lost_file.moc"
