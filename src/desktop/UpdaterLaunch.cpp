#include "desktop/UpdaterLaunch.h"

#include "storage/FileError.h"
#include "storage/FixedNames.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace desktop {

namespace {

constexpr int Started = 42;

// What the launch tells the program through the error pipe when a step before the updater
// runs fails. A successful exec closes the pipe (close-on-exec) and nothing is written.
enum class Step : int { Fork, Folder, Program };
struct Failure
{
    Step step;
    int error;
};

// The code of a failed step: the file errors' codes, and the updater's own where they differ. The
// updater's codes are those of a failed start, all of them 32 or less.
int codeFor(Step step, int error)
{
    if (step == Step::Folder && error == ENOENT)
        return 3; // a missing working folder is "folder not found"
    if (error == ENOEXEC)
        return 11; // not a program
    const int code = storage::FileError::codeFromErrno(error);
    return code <= 32 ? code : 31;
}

// Only async-signal-safe calls between fork and exec: the parent is multi-threaded.
[[noreturn]] void reportAndExit(int pipeFd, Step step, int error)
{
    const Failure failure{step, error};
    [[maybe_unused]] const ssize_t written = ::write(pipeFd, &failure, sizeof failure);
    _exit(127);
}

// Runs in the grandchild: becomes the leader of a new session, enters the folder, execs.
[[noreturn]] void becomeUpdater(int pipeFd, const char* folder, const char* program)
{
    ::setsid();
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr); // the updater starts with no signal blocked
    if (::chdir(folder) != 0)
        reportAndExit(pipeFd, Step::Folder, errno);
    char* const argv[] = {const_cast<char*>(program), nullptr};
    ::execve(program, argv, environ);
    reportAndExit(pipeFd, Step::Program, errno);
}

} // namespace

// The updater is started through a double fork: the intermediate child forks the updater and
// ends at once, the program reaps the intermediate right away, and the updater, orphaned, is
// reaped by init when it ends. So the program never waits for the updater, installs no SIGCHLD
// handler and leaves no zombie. Failures before the updater runs come back through a
// close-on-exec pipe, so the result tells exactly which step failed and why.
int launchUpdater(const QString& programFolder)
{
    // Everything the children need is prepared here: after fork they may not allocate.
    const QByteArray folder = QFile::encodeName(programFolder);
    const QByteArray program =
        QFile::encodeName(QFileInfo(programFolder + storage::names::Updater).absoluteFilePath());

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return codeFor(Step::Fork, errno);

    const pid_t middle = ::fork();
    if (middle == 0) {
        ::close(fds[0]);
        const pid_t updater = ::fork();
        if (updater == 0)
            becomeUpdater(fds[1], folder.constData(), program.constData());
        if (updater < 0)
            reportAndExit(fds[1], Step::Fork, errno);
        _exit(0);
    }
    const int forkError = errno;
    ::close(fds[1]);
    if (middle < 0) {
        ::close(fds[0]);
        return codeFor(Step::Fork, forkError);
    }
    while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }

    Failure failure{};
    ssize_t got = 0;
    do {
        got = ::read(fds[0], &failure, sizeof failure);
    } while (got < 0 && errno == EINTR);
    ::close(fds[0]);
    if (got == 0)
        return Started; // the pipe closed on exec
    if (got != static_cast<ssize_t>(sizeof failure))
        return 31;
    return codeFor(failure.step, failure.error);
}

QString updaterErrorText(int code)
{
    switch (code) {
    case 0:
        return QStringLiteral("Zuwenig Speicher, ausführbare Datei war zerstört, Relokationswerte "
                              "waren ungültig");
    case 2:
        return QStringLiteral("Datei wurde nicht gefunden.");
    case 3:
        return QStringLiteral("Verzeichnis wurde nicht gefunden.");
    case 5:
        return QStringLiteral("Fehler beim gemeinsamen Zugriff auf eine Datei im Netz oder Fehler "
                              "beim Zugriff auf eine gesperrte Datei im Netz.");
    case 6:
        return QStringLiteral("Bibliothek forderte separate Datensegmente für jede Task an.");
    case 8:
        return QStringLiteral("Zuwenig Speicher, um die Anwendung zu starten.");
    case 10:
        return QStringLiteral("Falsche Windows-Version.");
    case 11:
        return QStringLiteral("Ungültige ausführbare Datei. Entweder keine Windows-Anwendung oder "
                              "Fehler in der EXE-Datei.");
    case 12:
        return QStringLiteral("Anwendung für ein anderes Betriebssystem.");
    case 13:
        return QStringLiteral("Anwendung für MS-DOS 4.0.");
    case 14:
        return QStringLiteral("Typ der ausführbaren Datei unbekannt.");
    case 15:
        return QStringLiteral(
            "Versuch, eine Real-Mode-Anwendung (für eine frühere Windows-Version) "
            "zu laden.");
    case 16:
        return QStringLiteral("Versuch, eine zweite Instanz einer ausführbaren Datei mit mehreren "
                              "Datensegmenten, die nicht als nur lesbar gekennzeichnet waren, zu "
                              "laden.");
    case 19:
        return QStringLiteral(
            "Versuch, eine komprimierte ausführbare Datei zu laden. Die Datei muß "
            "dekomprimiert werden, bevor sie geladen werden kann.");
    case 20:
        return QStringLiteral("Ungültige dynamische Linkbibliothek (DLL). Eine der DLLs, die "
                              "benötigt wurde, um die Anwendung auszuführen, war beschädigt.");
    case 21:
        return QStringLiteral("Anwendung benötigt Windows-32-Bit-Erweiterungen.");
    default:
        return {};
    }
}

} // namespace desktop
