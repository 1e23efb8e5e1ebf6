#include "cli/Cleanup.h"

#include <climits>
#include <csignal>
#include <cstring>
#include <initializer_list>
#include <unistd.h>

namespace cli::cleanup {
namespace {

// Only what a signal handler may touch: fixed buffers and flags.
char temporaryPath[PATH_MAX + 1];
volatile sig_atomic_t haveTemporary = 0;
termios savedTerminal;
volatile sig_atomic_t terminalFd = -1;

void undoAndEnd(int signal)
{
    if (terminalFd >= 0)
        tcsetattr(terminalFd, TCSANOW, &savedTerminal);
    if (haveTemporary)
        unlink(temporaryPath);
    struct sigaction fallback
    {
    };
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

} // namespace

void installHandlers()
{
    struct sigaction action
    {
    };
    action.sa_handler = undoAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        sigaddset(&action.sa_mask, signal);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        sigaction(signal, &action, nullptr);
    std::signal(SIGXFSZ, SIG_IGN);
}

void setTemporaryFile(const char* path)
{
    haveTemporary = 0;
    if (path && std::strlen(path) <= PATH_MAX) {
        std::strcpy(temporaryPath, path);
        haveTemporary = 1;
    }
}

void setTerminal(int fd, const termios* saved)
{
    terminalFd = -1;
    if (fd >= 0 && saved) {
        savedTerminal = *saved;
        terminalFd = fd;
    }
}

} // namespace cli::cleanup
