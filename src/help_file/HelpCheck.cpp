#include "help_file/HelpCheck.h"

#include "facts/BuildFacts.h"
#include "facts/HelpCheckContract.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace helpfile {
namespace {

using namespace std::chrono_literals;
namespace contract = facts::helpcheck;

// The exit codes of a check that could not run: its own for a file it did not get, and 126 and
// 127 from the dynamic loader or an interpreter.
constexpr int couldNotRun[] = {contract::ExitNoFileHandedOver, 126, 127};

QString& chosenProgram()
{
    static QString path;
    return path;
}

// Starts the check with the file as its descriptor of the contract. posix_spawn runs nothing but
// async-signal-safe calls between its fork and the exec, as a multi-threaded program must.
pid_t startCheck(const QByteArray& program, int fd)
{
    // A duplicate above that number first: a dup2 onto the number it already has would leave the
    // close-on-exec flag set, and the check would find no file.
    const int handedOver = ::fcntl(fd, F_DUPFD_CLOEXEC, contract::FileDescriptor + 1);
    if (handedOver < 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, handedOver, contract::FileDescriptor);
    // Every signal at its default action and none blocked, whatever this program set: a crash
    // must end the check, and so must its own alarm.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    char* const argv[] = {const_cast<char*>(program.constData()), nullptr};
    pid_t child = -1;
    const int failed =
        posix_spawn(&child, program.constData(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(handedOver);
    return failed == 0 ? child : -1;
}

HelpCheck verdict(int status)
{
    if (!WIFEXITED(status))
        return HelpCheck::Damaged; // ended by a signal: chmlib crashed on the file
    const int code = WEXITSTATUS(status);
    if (code == contract::ExitReadable)
        return HelpCheck::Readable;
    if (std::find(std::begin(couldNotRun), std::end(couldNotRun), code) != std::end(couldNotRun))
        return HelpCheck::NotRun;
    return HelpCheck::Damaged;
}

// Waits for the check until it ends, or ends it at the time limit.
HelpCheck waitForCheck(pid_t child)
{
    const auto deadline = std::chrono::steady_clock::now() + contract::TimeLimit;
    auto pause = 1ms;
    int status = 0;
    for (;;) {
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child)
            return verdict(status);
        if (ended < 0 && errno != EINTR)
            return HelpCheck::NotRun; // no longer this process's child: its end is unknown
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, 20ms);
    }
    ::kill(child, SIGKILL);
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return HelpCheck::Damaged;
}

} // namespace

QString helpCheckProgram()
{
    if (!chosenProgram().isEmpty())
        return chosenProgram();
    return QCoreApplication::applicationDirPath() + u'/' +
           QString::fromUtf8(facts::HelpCheckProgram);
}

void setHelpCheckProgram(const QString& path)
{
    chosenProgram() = path;
}

HelpCheck checkInOwnProcess(int fd)
{
    const pid_t child = startCheck(QFile::encodeName(helpCheckProgram()), fd);
    return child < 0 ? HelpCheck::NotRun : waitForCheck(child);
}

} // namespace helpfile
