// chiffrolan-cli as a Unix tool: what -o does with devices, FIFOs, sockets, links and long names;
// signals that a caller ignores; the terminal's echo across stop, continue and every way out;
// file errors in words; the standard streams named "-"; empty input; the input as its own output;
// the small habits of GNU tools. Real files, processes, signals and terminals throughout.
#include "cli/CommandFolder.h"
#include "cli/Terminal.h"
#include "codec/Alphabets.h"
#include "codec/TextRuns.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using clitest::asLines;
using clitest::Result;

namespace {

const QByteArray Text = "Hallo Welt\nzweite Zeile\n";

QByteArray encrypted(const QByteArray& text, std::u16string_view password)
{
    return asLines(codec::EncryptText(QString::fromUtf8(text).toStdU16String(), password,
                                      codec::EncryptionAlphabet));
}

QByteArray encode(const QString& path)
{
    return QFile::encodeName(path);
}

// What the name itself is (a link is not followed).
struct stat statusOf(const QString& path)
{
    struct stat info
    {
    };
    ::lstat(encode(path).constData(), &info);
    return info;
}

bool isRoot()
{
    return ::geteuid() == 0;
}

// Everything a descriptor gives until its end.
QByteArray readAll(int fd)
{
    QByteArray bytes;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, got);
    return bytes;
}

} // namespace

class TestCliUnix : public QObject
{
    Q_OBJECT

    clitest::CommandFolder m_folder;
    QString m_cli = m_folder.cli();
    const QString m_pw = m_folder.path(u"pw"_s); // the password file: "pw"

    QString path(const QString& name) const { return m_folder.path(name); }

    // A bash script in the program folder, with the command as "$0".
    Result script(const QString& commands, const QByteArray& input = {}) const
    {
        return m_folder.run({u"-c"_s, commands, m_cli}, input, u"bash"_s);
    }

    // The command on a terminal of its own, or a shell there; the environment of a plain login.
    clitest::Terminal* onTerminal(const QString& program, const QStringList& arguments)
    {
        return new clitest::Terminal(m_folder.folder(), program, arguments,
                                     {u"PATH=/usr/bin:/bin"_s, u"HOME="_s + m_folder.folder(),
                                      u"LANG=C"_s, u"TERM=dumb"_s, u"PS1=EINGABE> "_s});
    }

    // The test row's script ("commands") gives its status, standard output, and a standard error
    // that begins with its "err" (empty: none).
    void scriptGivesTheRowsResult() const
    {
        QFETCH(QString, commands);
        QFETCH(int, status);
        QFETCH(QByteArray, out);
        QFETCH(QString, err);
        const Result result = script(commands);
        QCOMPARE(result.status, status);
        QCOMPARE(result.out, out);
        QVERIFY2(err.isEmpty() ? result.err.isEmpty() : result.err.startsWith(err),
                 qPrintable(result.err));
    }

private slots:
    void initTestCase() { QVERIFY(m_folder.isValid()); }

    // The text and the password file "pw", readable for everyone, as each test begins.
    void init()
    {
        for (const auto& [name, bytes] :
             {std::pair{m_pw, QByteArray("pw\n")}, std::pair{path(u"klar.txt"_s), Text}}) {
            testing::writeFile(name, bytes);
            ::chmod(encode(name).constData(), 0644);
        }
    }

    void cleanup() { QCOMPARE(m_folder.leftovers(), QStringList()); }

    // -o onto a device, a FIFO or a socket writes into it: it stays what it is, its reader gets
    // the result (or its end, when the text is refused), and nothing is made beside it.
    void specialFilesAreWrittenInto_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("character device") << int(S_IFCHR) << Text;
        QTest::newRow("FIFO with a reader") << int(S_IFIFO) << Text;
        QTest::newRow("FIFO with a reader, text refused") << int(S_IFIFO) << QByteArray("\xFF\n");
        QTest::newRow("socket with a reader") << int(S_IFSOCK) << Text;
    }
    void specialFilesAreWrittenInto()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, text);
        testing::writeFile(path(u"klar.txt"_s), text);
        const QString target = path(u"ziel"_s);
        const QByteArray name = encode(target);
        QByteArray received;
        std::atomic<bool> read = false;
        std::thread reader;
        int listening = -1;
        if (type == S_IFCHR) {
            if (!isRoot())
                QSKIP("mknod needs root");
            // A private node of the null device: whatever is written into it is gone.
            QCOMPARE(::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        } else if (type == S_IFIFO) {
            QCOMPARE(::mkfifo(name.constData(), 0666), 0);
            QCOMPARE(::link(name.constData(), encode(path(u"fifo"_s)).constData()), 0);
            reader = std::thread([&] {
                const int fd = ::open(name.constData(), O_RDONLY);
                received = readAll(fd);
                ::close(fd);
                read = true;
            });
        } else {
            listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            QVERIFY(std::size_t(name.size()) < sizeof address.sun_path);
            std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()) + 1);
            QCOMPARE(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address),
                     0);
            QCOMPARE(::listen(listening, 1), 0);
            reader = std::thread([&] {
                pollfd ready{listening, POLLIN, 0};
                if (::poll(&ready, 1, 20000) != 1)
                    return;
                const int connection = ::accept(listening, nullptr, nullptr);
                received = readAll(connection);
                ::close(connection);
                read = true;
            });
        }

        const Result result = m_folder.run(
            {u"zerkrypten"_s, u"klar.txt"_s, u"-o"_s, target, u"--passwort-datei"_s, m_pw});
        const bool readToTheEnd = type == S_IFCHR || QTest::qWaitFor([&] { return read.load(); });
        if (type == S_IFIFO) {
            // A reader still waiting for a writer is let go.
            const int fd = ::open(encode(path(u"fifo"_s)).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            QFile::remove(path(u"fifo"_s));
        }
        if (reader.joinable())
            reader.join();
        if (listening >= 0)
            ::close(listening);
        const mode_t typeAfter = statusOf(target).st_mode & S_IFMT;
        QFile::remove(target);
        QVERIFY(readToTheEnd);
        QCOMPARE(result.status, text == Text ? 0 : 2);
        QCOMPARE(int(typeAfter), type);
        if (type != S_IFCHR)
            QCOMPARE(received, text == Text ? encrypted(Text, u"pw") : QByteArray());
    }

    // -o onto a symbolic link replaces the file it leads to, and the link stays; a link to
    // nothing makes the file where it points. A hard link's other name keeps the old file: the
    // result is a new file.
    void linksStay()
    {
        QDir(m_folder.folder()).mkpath(u"punkt"_s);
        const QString file = path(u"punkt/datei"_s);
        testing::writeFile(file, "alter Inhalt\n");
        QCOMPARE(::symlink("punkt/datei", encode(path(u"link"_s)).constData()), 0);
        QCOMPARE(::symlink("link", encode(path(u"link-auf-link"_s)).constData()), 0);
        QCOMPARE(::symlink("punkt/neu", encode(path(u"link-ins-leere"_s)).constData()), 0);
        QCOMPARE(::link(encode(file).constData(), encode(path(u"harter-link"_s)).constData()), 0);

        for (const QString& link : {u"link"_s, u"link-auf-link"_s, u"link-ins-leere"_s}) {
            testing::writeFile(file, "alter Inhalt\n");
            const Result result = m_folder.run(
                {u"zerkrypten"_s, u"klar.txt"_s, u"-o"_s, link, u"--passwort-datei"_s, m_pw});
            QCOMPARE(result.status, 0);
            QVERIFY2(S_ISLNK(statusOf(path(link)).st_mode), qPrintable(link));
            QCOMPARE(testing::readFile(path(link)), encrypted(Text, u"pw"));
        }
        QCOMPARE(testing::readFile(path(u"punkt/neu"_s)), encrypted(Text, u"pw"));
        QCOMPARE(QFileInfo(path(u"link"_s)).symLinkTarget(), file);
        QCOMPARE(testing::readFile(path(u"harter-link"_s)), QByteArray("alter Inhalt\n"));
        QCOMPARE(QDir(path(u"punkt"_s))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{u"datei"_s, u"neu"_s}));
    }

    // A replaced file keeps its owner, group and mode, as writing into it would.
    void replacedFileKeepsOwnerGroupAndMode()
    {
        if (!isRoot())
            QSKIP("only root may give a file to another user");
        const QString file = path(u"fremd.txt"_s);
        testing::writeFile(file, "alter Inhalt\n");
        const QByteArray name = encode(file);
        QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
        QCOMPARE(::chmod(name.constData(), 0604), 0);
        const ino_t before = statusOf(file).st_ino;
        const Result result = m_folder.run(
            {u"zerkrypten"_s, u"klar.txt"_s, u"-o"_s, file, u"--passwort-datei"_s, m_pw});
        QCOMPARE(result.status, 0);
        const struct stat after = statusOf(file);
        QVERIFY(after.st_ino != before); // replaced, not written into
        QCOMPARE(after.st_uid, uid_t(65534));
        QCOMPARE(after.st_gid, gid_t(65534));
        QCOMPARE(after.st_mode & 07777, mode_t(0604));
        QCOMPARE(testing::readFile(file), encrypted(Text, u"pw"));
    }

    // Every name the folder takes works as -o, up to 255 bytes, new or replaced.
    void longOutputNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("exists");
        QTest::newRow("248 bytes") << QByteArray(248, 'n') << false;
        QTest::newRow("255 bytes") << QByteArray(255, 'n') << false;
        QTest::newRow("255 bytes, replaced") << QByteArray(255, 'r') << true;
        QTest::newRow("255 bytes of two-byte characters")
            << QString(127, u'ä').toUtf8() + 'x' << false;
    }
    void longOutputNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, exists);
        const QString file = path(QFile::decodeName(name));
        if (exists)
            testing::writeFile(file, "alter Inhalt\n");
        const Result result = m_folder.run(
            {u"zerkrypten"_s, u"klar.txt"_s, u"-o"_s, file, u"--passwort-datei"_s, m_pw});
        QCOMPARE(result.err, QString());
        QCOMPARE(result.status, 0);
        QCOMPARE(testing::readFile(file), encrypted(Text, u"pw"));
        QFile::remove(file);
    }

    // A signal that the caller ignores stays ignored: the run goes on to its end.
    void ignoredSignalsStayIgnored_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("underNohup");
        QTest::newRow("SIGHUP under nohup") << SIGHUP << true;
        QTest::newRow("SIGINT ignored, as in a background job of a script") << SIGINT << false;
    }
    void ignoredSignalsStayIgnored()
    {
        QFETCH(int, signal);
        QFETCH(bool, underNohup);
        const QString output = path(u"aus.txt"_s);
        QProcess process;
        process.setWorkingDirectory(m_folder.folder());
        process.setChildProcessModifier([underNohup] {
            ::setsid();
            if (!underNohup)
                ::signal(SIGINT, SIG_IGN); // what a shell does for a job started with &
        });
        const QStringList arguments{u"zerkrypten"_s, u"-o"_s, output, u"--passwort-datei"_s, m_pw};
        if (underNohup)
            process.start(u"nohup"_s, QStringList{m_cli} + arguments);
        else
            process.start(m_cli, arguments);
        QVERIFY(process.waitForStarted());
        const QByteArray first(1 << 20, 'a');
        process.write(first);
        QTRY_VERIFY(m_folder.writesUnnamedFile(process.processId())); // the run has begun
        ::kill(pid_t(process.processId()), signal);
        const QByteArray rest = "\nEnde\n";
        process.write(rest);
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(testing::readFile(output), encrypted(first + rest, u"pw"));
        QFile::remove(output);
    }

    // Where SIGPIPE is ignored, a reader that went away is an error with its message.
    void closedPipeWithSigpipeIgnored()
    {
        testing::writeFile(path(u"lang.txt"_s), QByteArray(4 << 20, 'x'));
        const Result result =
            script(u"trap '' PIPE; \"$0\" zerkrypten lang.txt --passwort-datei "
                   "'%1' | head -c 10 >/dev/null; echo \"${PIPESTATUS[0]}\""_s.arg(m_pw));
        QCOMPARE(result.out, QByteArray("3\n"));
        QCOMPARE(result.err,
                 u"chiffrolan-cli: Standardausgabe: Der Leser hat die Pipe geschlossen\n"_s);
    }

    // At the password prompt, Ctrl+Z gives the shell its terminal back as it was; after fg the
    // echo is off again, so the password never shows. Under bash (which restores its own settings
    // on a stop) and dash (which does not), without line editing, so that the terminal's settings
    // are what the shell leaves.
    void echoStaysOffAcrossStopAndContinue_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("bash") << u"/bin/bash"_s
                              << QStringList{u"--norc"_s, u"--noprofile"_s, u"--noediting"_s,
                                             u"-i"_s};
        QTest::newRow("dash") << u"/bin/dash"_s << QStringList{u"-i"_s};
    }
    void echoStaysOffAcrossStopAndContinue()
    {
        QFETCH(QString, shell);
        QFETCH(QStringList, arguments);
        const std::unique_ptr<clitest::Terminal> terminal(onTerminal(shell, arguments));
        QVERIFY(terminal->started());
        QVERIFY(terminal->waitFor("EINGABE> "));
        terminal->type("'" + encode(m_cli) + "' zerkrypten klar.txt -o aus.txt\n");
        QVERIFY(terminal->waitFor("Passwort: "));
        QTRY_VERIFY(!terminal->echoOn());
        terminal->type("\x1a"); // Ctrl+Z
        QVERIFY2(terminal->waitFor("Stopped"), terminal->screen().constData());
        QVERIFY(terminal->waitFor("EINGABE> "));
        QVERIFY(terminal->echoOn()); // the shell's prompt as it was
        terminal->type("fg\n");
        QTRY_VERIFY_WITH_TIMEOUT(!terminal->echoOn(), 20000);
        terminal->type("Geheim\n");
        QVERIFY(terminal->waitFor("Passwort wiederholen: "));
        terminal->type("Geheim\n");
        QVERIFY(terminal->waitFor("EINGABE> "));
        QVERIFY(terminal->echoOn());
        QVERIFY2(!terminal->screen().contains("Geheim"), terminal->screen().constData());
        QCOMPARE(testing::readFile(path(u"aus.txt"_s)), encrypted(Text, u"Geheim"));
        terminal->type("exit\n");
        QCOMPARE(terminal->wait(), 0);
        QFile::remove(path(u"aus.txt"_s));
    }

    // The echo comes back on every way out of the prompt: the keys that end the command, its end
    // of input, and signals from elsewhere.
    void echoComesBackOnEveryWayOut_data()
    {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("status");
        QTest::newRow("Ctrl+C") << QByteArray("\x03") << 0 << 128 + SIGINT;
        QTest::newRow("Ctrl+\\") << QByteArray("\x1c") << 0 << 128 + SIGQUIT;
        QTest::newRow("Ctrl+D") << QByteArray("\x04") << 0 << 2;
        QTest::newRow("SIGTERM") << QByteArray() << SIGTERM << 128 + SIGTERM;
        QTest::newRow("SIGHUP") << QByteArray() << SIGHUP << 128 + SIGHUP;
    }
    void echoComesBackOnEveryWayOut()
    {
        QFETCH(QByteArray, keys);
        QFETCH(int, signal);
        QFETCH(int, status);
        const std::unique_ptr<clitest::Terminal> terminal(
            onTerminal(m_cli, {u"zerkrypten"_s, u"klar.txt"_s}));
        QVERIFY(terminal->waitFor("Passwort: "));
        QVERIFY(terminal->echoOn() == false);
        terminal->type(keys);
        if (signal != 0)
            ::kill(terminal->pid(), signal);
        QCOMPARE(terminal->wait(), status);
        QVERIFY(terminal->echoOn());
    }

    // The password asked on the terminal, without echo: twice for encryption, and again after a
    // mismatch, up to three times.
    void asksOnTheTerminal_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QList<QByteArray>>("answers");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("mismatches");
        QTest::addColumn<QByteArray>("result");
        testing::writeFile(path(u"zerkryptet.txt"_s), encrypted(Text, u"Geheim"));
        const QStringList encrypt{u"zerkrypten"_s, u"klar.txt"_s, u"-o"_s, u"aus.txt"_s};
        QTest::newRow("encryption asks twice") << encrypt << QList<QByteArray>{"Geheim", "Geheim"}
                                               << 0 << 0 << encrypted(Text, u"Geheim");
        QTest::newRow("decryption asks once")
            << QStringList{u"entschluesseln"_s, u"zerkryptet.txt"_s, u"-o"_s, u"aus.txt"_s}
            << QList<QByteArray>{"Geheim"} << 0 << 0 << Text;
        QTest::newRow("a mismatch asks again")
            << encrypt << QList<QByteArray>{"Geheim", "Geheimm", "Geheim", "Geheim"} << 0 << 1
            << encrypted(Text, u"Geheim");
        QTest::newRow("the third mismatch ends it")
            << encrypt
            << QList<QByteArray>{"Geheim1", "Geheim", "Geheim2", "Geheim", "Geheim3", "Geheim"} << 2
            << 3 << QByteArray("alt\n");
    }
    void asksOnTheTerminal()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QList<QByteArray>, answers);
        QFETCH(int, status);
        QFETCH(int, mismatches);
        QFETCH(QByteArray, result);
        testing::writeFile(path(u"aus.txt"_s), "alt\n");
        const std::unique_ptr<clitest::Terminal> terminal(onTerminal(m_cli, arguments));
        for (const QByteArray& answer : answers) {
            QVERIFY(terminal->waitFor("Passwort"));
            QVERIFY(terminal->waitFor(": "));
            terminal->type(answer + '\n');
        }
        QCOMPARE(terminal->wait(), status);
        const QByteArray screen = terminal->screen();
        QVERIFY2(!screen.contains("Geheim"), screen.constData()); // no echo
        QCOMPARE(screen.count("Passwort wiederholen: "), answers.size() / 2);
        QCOMPARE(screen.count("stimmen nicht überein"), qsizetype(mismatches));
        QCOMPARE(testing::readFile(path(u"aus.txt"_s)), result);
    }

    // --help, --version and a run check their writes: a full disk or a closed standard output is
    // a file error with its message.
    void writeErrorsOfStandardOutput_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("message");
        const QString full =
            u"chiffrolan-cli: Standardausgabe: Kein Speicherplatz mehr auf dem Gerät\n"_s;
        const QString closed = u"chiffrolan-cli: Standardausgabe: Nicht geöffnet\n"_s;
        const QStringList run{u"zerkrypten"_s, u"klar.txt"_s, u"--passwort-datei"_s, m_pw};
        QTest::newRow("--help, disk full") << QStringList{u"--help"_s} << false << full;
        QTest::newRow("--version, disk full") << QStringList{u"--version"_s} << false << full;
        QTest::newRow("a run, disk full") << run << false << full;
        QTest::newRow("--help, closed") << QStringList{u"--help"_s} << true << closed;
        QTest::newRow("a run, closed") << run << true << closed;
    }
    void writeErrorsOfStandardOutput()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, closed);
        QFETCH(QString, message);
        const Result result = m_folder.run(arguments, {}, {}, [closed](QProcess& process) {
            if (closed)
                process.setChildProcessModifier([] {
                    ::setsid();
                    ::close(1);
                });
            else
                process.setStandardOutputFile(u"/dev/full"_s);
        });
        QCOMPARE(result.status, 3);
        QCOMPARE(result.err, message);
    }

    // Every file error in words, naming the file: what the system says, not a number.
    void fileErrorsInWords_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("within"); // "", "nobody", or the options of a tmpfs at "fs"
        QTest::addColumn<bool>("needsRoot");
        QTest::addColumn<QString>("message");

        QDir(m_folder.folder()).mkpath(u"Ordner"_s);
        ::symlink("schleife2", encode(path(u"schleife1"_s)).constData());
        ::symlink("schleife1", encode(path(u"schleife2"_s)).constData());
        testing::writeFile(path(u"geheim.txt"_s), "x");
        ::chmod(encode(path(u"geheim.txt"_s)).constData(), 0);
        testing::writeFile(path(u"gross.txt"_s), QByteArray(1 << 20, 'g'));
        ::chmod(encode(path(u"gross.txt"_s)).constData(), 0644);
        if (isRoot()) {
            // A private node of the full device, and one of a terminal whose other side is still
            // locked, which the system refuses to open with an input/output error.
            ::mknod(encode(path(u"voll"_s)).constData(), S_IFCHR | 0666, makedev(1, 7));
            m_lockedTerminal = ::posix_openpt(O_RDWR | O_NOCTTY);
            struct stat terminal
            {
            };
            ::stat(::ptsname(m_lockedTerminal), &terminal);
            ::mknod(encode(path(u"gesperrt"_s)).constData(), S_IFCHR | 0666, terminal.st_rdev);
        }
        const QStringList enc{u"zerkrypten"_s, u"--passwort-datei"_s, m_pw};
        const auto input = [&](const QString& name) { return enc + QStringList{name}; };
        const auto output = [&](const QString& name) {
            return enc + QStringList{u"klar.txt"_s, u"-o"_s, name};
        };
        const QString longName = QString(256, u'n');

        QTest::newRow("output into a missing folder")
            << output(u"fehlt/aus.txt"_s) << QString() << false
            << u"Ausgabedatei „fehlt/aus.txt“: Der Ordner dafür fehlt"_s;
        QTest::newRow("a file as a folder")
            << input(u"klar.txt/x"_s) << QString() << false
            << u"Eingabedatei „klar.txt/x“: Ein Teil des Pfades ist kein Ordner"_s;
        QTest::newRow("a folder as input") << input(u"Ordner"_s) << QString() << false
                                           << u"Eingabedatei „Ordner“: Ist ein Ordner"_s;
        QTest::newRow("a folder as output") << output(u"Ordner"_s) << QString() << false
                                            << u"Ausgabedatei „Ordner“: Ist ein Ordner"_s;
        QTest::newRow("a loop of links as input")
            << input(u"schleife1"_s) << QString() << false
            << u"Eingabedatei „schleife1“: Zu viele symbolische Links hintereinander"_s;
        QTest::newRow("a loop of links as output")
            << output(u"schleife1"_s) << QString() << false
            << u"Ausgabedatei „schleife1“: Zu viele symbolische Links hintereinander"_s;
        QTest::newRow("a folder's name as output")
            << output(u"neu.zk/"_s) << QString() << false
            << u"Ausgabedatei „neu.zk/“: Der Name endet mit „/“ und nennt so einen Ordner, keine "
               "Datei"_s;
        // A line feed in a name cannot break the message into lines: the shell's form.
        QTest::newRow("a name with a line feed")
            << input(u"fehlt\nneu"_s) << QString() << false
            << u"Eingabedatei 'fehlt'$'\\n''neu': Datei oder Ordner nicht gefunden"_s;
        QTest::newRow("a name too long")
            << input(longName) << QString() << false
            << u"Eingabedatei „%1“: Der Name ist zu lang"_s.arg(longName);
        QTest::newRow("no permission") << input(u"geheim.txt"_s) << u"nobody"_s << false
                                       << u"Eingabedatei „geheim.txt“: Keine Berechtigung"_s;
        QTest::newRow("an alphabet file without permission")
            << QStringList{u"zerkrypten"_s, u"--passwort-datei"_s, m_pw,
                           u"--alphabet"_s, u"geheim.txt"_s,       u"klar.txt"_s}
            << u"nobody"_s << false << u"Alphabet-Datei „geheim.txt“: Keine Berechtigung"_s;
        QTest::newRow("a full device")
            << output(u"voll"_s) << QString() << true
            << u"Ausgabedatei „voll“: Kein Speicherplatz mehr auf dem Gerät"_s;
        QTest::newRow("a full disk")
            << (enc + QStringList{u"gross.txt"_s, u"-o"_s, u"fs/aus.txt"_s}) << u"size=64k"_s
            << true << u"Ausgabedatei „fs/aus.txt“: Kein Speicherplatz mehr auf dem Gerät"_s;
        QTest::newRow("a read-only file system")
            << output(u"fs/aus.txt"_s) << u"ro"_s << true
            << u"Ausgabedatei „fs/aus.txt“: Das Dateisystem ist nur lesbar eingehängt"_s;
        QTest::newRow("an input/output error") << input(u"gesperrt"_s) << QString() << true
                                               << u"Eingabedatei „gesperrt“: Ein-/Ausgabefehler"_s;
    }
    void fileErrorsInWords()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, within);
        QFETCH(bool, needsRoot);
        QFETCH(QString, message);
        if (needsRoot && !isRoot())
            QSKIP("needs root");
        QString program = m_cli;
        if (within == u"nobody"_s && isRoot()) { // root reads anything
            arguments =
                QStringList{u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s, m_cli} +
                arguments;
            program = u"setpriv"_s;
        } else if (!within.isEmpty() && within != u"nobody"_s) {
            // A small file system of its own, in a mount namespace that ends with the command.
            QDir(m_folder.folder()).mkpath(u"fs"_s);
            if (m_folder
                    .run({u"-m"_s, u"mount"_s, u"-t"_s, u"tmpfs"_s, u"tmpfs"_s, u"fs"_s}, {},
                         u"unshare"_s)
                    .status != 0)
                QSKIP("no mount namespace here");
            arguments =
                QStringList{u"-m"_s, u"sh"_s, u"-c"_s,
                            u"mount -t tmpfs -o %1 tmpfs fs && exec \"$0\" \"$@\""_s.arg(within),
                            m_cli} +
                arguments;
            program = u"unshare"_s;
        }
        const Result result = m_folder.run(arguments, {}, program);
        QCOMPARE(result.status, 3);
        QVERIFY2(result.err.startsWith(u"chiffrolan-cli: "_s + message), qPrintable(result.err));
        QCOMPARE(result.out, QByteArray());
    }
    void cleanupTestCase()
    {
        if (m_lockedTerminal >= 0)
            ::close(m_lockedTerminal);
    }

    // "-" names the standard streams; --passwort-fd reads the password from a descriptor.
    void standardStreams_data()
    {
        QTest::addColumn<QString>("commands");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QString>("err");
        const QByteArray result = encrypted(Text, u"pw");
        const QString both = u"chiffrolan-cli: Passwort und Text können nicht beide von der "
                             "Standardeingabe kommen"_s;
        QTest::newRow("-o -")
            << u"\"$0\" zerkrypten klar.txt --passwort-datei pw -o - && test ! -e ./-"_s << 0
            << result << QString();
        QTest::newRow("--passwort-datei -")
            << u"\"$0\" zerkrypten klar.txt --passwort-datei - <pw"_s << 0 << result << QString();
        QTest::newRow("--passwort-datei - and the text from standard input")
            << u"\"$0\" zerkrypten --passwort-datei - <klar.txt"_s << 2 << QByteArray() << both;
        QTest::newRow("--passwort-fd")
            << u"\"$0\" zerkrypten klar.txt --passwort-fd 3 3<pw"_s << 0 << result << QString();
        QTest::newRow("--passwort-fd 0 and the text from standard input")
            << u"\"$0\" zerkrypten --passwort-fd 0 - <klar.txt"_s << 2 << QByteArray() << both;
        QTest::newRow("--passwort-fd of a closed descriptor")
            << u"\"$0\" zerkrypten klar.txt --passwort-fd 7"_s << 3 << QByteArray()
            << u"chiffrolan-cli: Dateideskriptor 7: Nicht geöffnet"_s;
        QTest::newRow("--passwort-fd of a descriptor open only for writing")
            << u"\"$0\" zerkrypten klar.txt --passwort-fd 3 3>>pw"_s << 3 << QByteArray()
            << u"chiffrolan-cli: Dateideskriptor 3: Nicht zum Lesen geöffnet"_s;
        // The result would take the password's place: refused as the input would be, and the
        // password file stays.
        const QString keepsPw = u"; s=$?; cat pw; exit $s"_s;
        QTest::newRow("--passwort-datei pw -o pw")
            << u"\"$0\" zerkrypten klar.txt --passwort-datei pw -o pw"_s + keepsPw << 2
            << QByteArray("pw\n") << u"chiffrolan-cli: „pw“: Passwort-Datei ist Ausgabedatei"_s;
        QTest::newRow("--passwort-datei through a link, -o the file")
            << u"ln -sf pw pw-link && \"$0\" zerkrypten klar.txt --passwort-datei pw-link -o pw"_s +
                   keepsPw
            << 2 << QByteArray("pw\n")
            << u"chiffrolan-cli: „pw-link“: Passwort-Datei ist Ausgabedatei"_s;
        QTest::newRow("--passwort-fd on the output file")
            << u"\"$0\" entschluesseln klar.txt --passwort-fd 3 -o pw 3<pw"_s + keepsPw << 2
            << QByteArray("pw\n")
            << u"chiffrolan-cli: Dateideskriptor 3: Passwort-Datei ist Ausgabedatei"_s;
        QTest::newRow("--passwort-fd without a number")
            << u"\"$0\" zerkrypten klar.txt --passwort-fd=drei"_s << 2 << QByteArray()
            << u"chiffrolan-cli: Die Option „--passwort-fd“ braucht die Nummer eines offenen "
               "Dateideskriptors, nicht „drei“."_s;
    }
    void standardStreams() { scriptGivesTheRowsResult(); }

    // An empty input gives an empty output and success, in both directions, as base64 does.
    void emptyInputGivesEmptyOutput_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("encryption") << u"zerkrypten"_s;
        QTest::newRow("decryption") << u"entschluesseln"_s;
    }
    void emptyInputGivesEmptyOutput()
    {
        QFETCH(QString, command);
        const Result piped = m_folder.run({command, u"--passwort-datei"_s, m_pw});
        QCOMPARE(piped.status, 0);
        QCOMPARE(piped.out, QByteArray());
        QCOMPARE(piped.err, QString());
        const QString output = path(u"leer-aus.txt"_s);
        testing::writeFile(output, "alter Inhalt\n");
        const Result toFile =
            m_folder.run({command, u"--passwort-datei"_s, m_pw, u"-o"_s, output, u"/dev/null"_s});
        QCOMPARE(toFile.status, 0);
        QCOMPARE(testing::readFile(output), QByteArray());
    }

    // When standard output writes into the input file, the command refuses, as cat does; the
    // file stays as it was. (A limit on the file's size stops a command that does not.)
    void inputIsOutput_data()
    {
        QTest::addColumn<QString>("commands");
        QTest::addColumn<QString>("message");
        QTest::newRow("named input")
            << u"\"$0\" zerkrypten --passwort-datei pw klar.txt >>klar.txt"_s
            << u"„klar.txt“: Eingabedatei ist Ausgabedatei"_s;
        QTest::newRow("standard input")
            << u"\"$0\" zerkrypten --passwort-datei pw <klar.txt >>klar.txt"_s
            << u"Standardeingabe: Eingabedatei ist Ausgabedatei"_s;
    }
    void inputIsOutput()
    {
        QFETCH(QString, commands);
        QFETCH(QString, message);
        Result result;
        {
            const testing::FileSizeLimit limit(1 << 20);
            result = script(commands);
        }
        QCOMPARE(result.status, 2);
        QCOMPARE(result.err, u"chiffrolan-cli: "_s + message + u'\n');
        QCOMPARE(testing::readFile(path(u"klar.txt"_s)), Text);
    }

    // The habits of GNU tools: options anywhere, the last of a repeated option wins, long ones
    // may be cut short, an unknown option is called one; -q silences the warning.
    void conventions_data()
    {
        QTest::addColumn<QString>("commands");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QString>("err"); // the start of standard error; empty: nothing there
        const QByteArray result = encrypted(Text, u"pw");
        testing::writeFile(path(u"falsch"_s), "falsch\n");
        testing::writeFile(path(u"lang"_s), "abcdefghijKLMN\n");
        QTest::newRow("an unknown option before the command")
            << u"\"$0\" -x zerkrypten"_s << 2 << QByteArray()
            << u"chiffrolan-cli: Unbekannte Option „-x“.\nWeitere Informationen"_s;
        QTest::newRow("options before the command")
            << u"\"$0\" --passwort-datei pw -o aus.txt zerkrypten klar.txt && cat aus.txt"_s << 0
            << result << QString();
        QTest::newRow("the last of a repeated option wins")
            << u"\"$0\" zerkrypten --passwort-datei falsch --passwort-datei pw -o a.txt -o b.txt "
               "klar.txt && cat b.txt && ! test -e a.txt"_s
            << 0 << result << QString();
        QTest::newRow("an option cut short")
            << u"\"$0\" zerkrypten --passwort-d=pw --aus x.txt klar.txt && cat x.txt"_s << 0
            << result << QString();
        QTest::newRow("an option cut too short")
            << u"\"$0\" zerkrypten --passw=pw klar.txt"_s << 2 << QByteArray()
            << u"chiffrolan-cli: Die Option „--passw“ ist mehrdeutig; gemeint sein kann "
               "„--passwort-datei“ oder „--passwort-fd“."_s;
        QTest::newRow("a value for an option that takes none")
            << u"\"$0\" zerkrypten --leise=ja"_s << 2 << QByteArray()
            << u"chiffrolan-cli: Die Option „--leise“ nimmt keinen Wert an."_s;
        QTest::newRow("the warning about a long password")
            << u"\"$0\" zerkrypten --passwort-datei lang klar.txt >/dev/null"_s << 0 << QByteArray()
            << u"chiffrolan-cli: Hinweis: Das Passwort hat 14 Zeichen; zerkryptet wird nur mit "
               "seinen ersten 10 Zeichen."_s;
        QTest::newRow("-q silences it")
            << u"\"$0\" zerkrypten -q --passwort-datei lang klar.txt >/dev/null"_s << 0
            << QByteArray() << QString();
        QTest::newRow("--leise silences it")
            << u"\"$0\" zerkrypten --leise --passwort-datei lang klar.txt >/dev/null"_s << 0
            << QByteArray() << QString();
        QTest::newRow("UTF-16 named as such")
            << u"printf '\\xff\\xfeH\\0i\\0' | \"$0\" zerkrypten --passwort-datei pw"_s << 2
            << QByteArray()
            << u"chiffrolan-cli: Standardeingabe: der Text ist in UTF-16LE (er beginnt mit dessen "
               "Byte-Order-Markierung); er muss in UTF-8 vorliegen"_s;
        QTest::newRow("UTF-16BE named as such")
            << u"printf '\\xfe\\xff\\0H' >be.txt; \"$0\" entschluesseln be.txt --passwort-datei pw"_s
            << 2 << QByteArray()
            << u"chiffrolan-cli: Eingabedatei „be.txt“: der Text ist in UTF-16BE"_s;
    }
    void conventions() { scriptGivesTheRowsResult(); }

    // Blanks that a line holds back beyond what memory keeps wait in a temporary file in $TMPDIR;
    // a $TMPDIR that is not there is named in the message.
    void blanksWaitInTmpdir()
    {
        QByteArray line = "a";
        for (int i = 0; i < 3 * 4096; ++i)
            line += i % 2 ? ' ' : '\t';
        const QString tmp = path(u"tmp"_s);
        QDir(m_folder.folder()).mkpath(u"tmp"_s);
        for (const QString& folder : {tmp, path(u"fehlt"_s)}) {
            // The line so far, its end still to come: the run holds its blanks.
            QProcess process;
            process.setWorkingDirectory(m_folder.folder());
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(u"TMPDIR"_s, folder);
            process.setProcessEnvironment(environment);
            process.start(m_cli, {u"zerkrypten"_s, u"--passwort-datei"_s, m_pw});
            QVERIFY(process.waitForStarted());
            process.write(line);
            if (folder != tmp) {
                QVERIFY(process.waitForFinished());
                QCOMPARE(process.exitCode(), 3);
                QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
                         u"chiffrolan-cli: Zwischendatei für Leerzeichen in „%1“: Datei oder "
                         "Ordner nicht gefunden\n"_s.arg(folder));
                continue;
            }
            const QString descriptors = u"/proc/%1/fd"_s.arg(process.processId());
            const auto openInTmp = [&] {
                for (const QFileInfo& fd :
                     QDir(descriptors).entryInfoList(QDir::Files | QDir::System))
                    if (fd.symLinkTarget().startsWith(tmp + u'/'))
                        return true;
                return false;
            };
            QTRY_VERIFY_WITH_TIMEOUT(openInTmp(), 20000);
            process.write("b\n");
            process.closeWriteChannel();
            QVERIFY(process.waitForFinished());
            QCOMPARE(process.exitCode(), 0);
            QCOMPARE(process.readAllStandardOutput(), encrypted(line + "b\n", u"pw"));
            QCOMPARE(QDir(tmp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList());
        }
    }

private:
    int m_lockedTerminal = -1;
};

QTEST_GUILESS_MAIN(TestCliUnix)
#include "tst_cli_unix.moc"
