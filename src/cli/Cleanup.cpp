/*
 * Keeps what the signal handlers must undo in plain globals: setTemporaryFile and setTerminal fill
 * them, the handlers that installHandlers sets read them. An ending signal restores the terminal,
 * removes the temporary file, and then ends the process by the same signal under its default
 * action. SIGTSTP restores the terminal before the stop and sets its handler again afterwards;
 * SIGCONT turns the silent settings back on. SignalsHeld blocks these signals while the shared
 * state is being changed.
 */
#include "cli/Cleanup.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <initializer_list>
#include <unistd.h>

namespace cli::cleanup {
namespace {

// One list for the handlers' masks, for installHandlers and for SignalsHeld, so the three always
// cover the same signals.
constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

// Only what a signal handler may touch: fixed buffers and flags.
char temporaryPath[PATH_MAX + 1];
volatile sig_atomic_t haveTemporary = 0;
termios savedTerminal;
termios silentTerminal;
volatile sig_atomic_t terminalFd = -1;

void setHandler(int signal, void (*handler)(int), int flags)
{
    struct sigaction action
    {
    };
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    // While any handler runs, all ending signals are blocked, so a second one cannot cut into a
    // restore or unlink that is under way.
    for (const int ending : EndingSignals)
        sigaddset(&action.sa_mask, ending);
    sigaction(signal, &action, nullptr);
}

void undoAndEnd(int signal)
{
    if (terminalFd >= 0)
        tcsetattr(terminalFd, TCSANOW, &savedTerminal);
    if (haveTemporary)
        unlink(temporaryPath);
    setHandler(signal, SIG_DFL, 0);
    // The signal is blocked while its own handler runs, so raise only leaves it pending; on return
    // it is delivered with the default action and ends the process.
    raise(signal); // delivered when the handler returns
}

void stop(int signal)
{
    // errno is saved because tcsetattr and sigprocmask may change it under the code the signal
    // interrupted.
    const int savedErrno = errno;
    if (terminalFd >= 0)
        tcsetattr(terminalFd, TCSANOW, &savedTerminal);
    setHandler(signal, SIG_DFL, 0);
    raise(signal);
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, signal);
    // Unblocking the pending SIGTSTP lets its default action stop the process right here; once
    // SIGCONT arrives, the handler is set again for the next Ctrl+Z.
    sigprocmask(SIG_UNBLOCK, &stopping, nullptr); // stops here until SIGCONT
    setHandler(signal, stop, SA_RESTART);
    errno = savedErrno;
}

void resume(int)
{
    const int savedErrno = errno;
    if (terminalFd >= 0)
        tcsetattr(terminalFd, TCSANOW, &silentTerminal);
    errno = savedErrno;
}

bool ignored(int signal)
{
    struct sigaction current
    {
    };
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

} // namespace

void installHandlers()
{
    for (const int signal : EndingSignals) {
        if (!ignored(signal))
            setHandler(signal, undoAndEnd, 0);
    }
    if (!ignored(SIGTSTP))
        setHandler(SIGTSTP, stop, SA_RESTART);
    setHandler(SIGCONT, resume, SA_RESTART);
    std::signal(SIGXFSZ, SIG_IGN);
}

void setTemporaryFile(const char* path)
{
    // The flag is cleared before the copy, so a handler never unlinks a path that is half written;
    // a path longer than PATH_MAX is not recorded at all.
    haveTemporary = 0;
    if (path && std::strlen(path) <= PATH_MAX) {
        std::strcpy(temporaryPath, path);
        haveTemporary = 1;
    }
}

void setTerminal(int fd, const termios* saved, const termios* silent)
{
    // As above: the descriptor is cleared first and set only after both termios copies are
    // complete.
    terminalFd = -1;
    if (fd >= 0 && saved && silent) {
        savedTerminal = *saved;
        silentTerminal = *silent;
        terminalFd = fd;
    }
}

SignalsHeld::SignalsHeld()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : EndingSignals)
        sigaddset(&set, signal);
    sigaddset(&set, SIGTSTP);
    sigaddset(&set, SIGCONT);
    // The previous mask is kept in m_old and restored whole, so a SignalsHeld inside another
    // leaves the signals blocked until the outer one ends.
    sigprocmask(SIG_BLOCK, &set, &m_old);
}

SignalsHeld::~SignalsHeld()
{
    sigprocmask(SIG_SETMASK, &m_old, nullptr);
}

} // namespace cli::cleanup
