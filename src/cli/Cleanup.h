#pragma once

#include <csignal>
#include <termios.h>

// What a signal must undo first: a temporary output file to remove, a terminal whose echo is off.
// Set and cleared by the code that owns them; read by the handlers.
namespace cli::cleanup {

// Catches SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE: undo, then end by the same signal, so that
// the caller sees why the command ended (a closed pipe ends it quietly). A signal that is ignored
// when the command starts (nohup, a background job of a script) stays ignored. Catches SIGTSTP
// and SIGCONT: a stopped command (Ctrl+Z) gives the terminal back as it found it, and takes the
// echo off again when it continues. Ignores SIGXFSZ, so that a write past the file size limit
// fails with EFBIG and the command can clean up.
void installHandlers();

void setTemporaryFile(const char* path); // nullptr: none
// The terminal as it was and as the command set it; fd < 0: none.
void setTerminal(int fd, const termios* saved, const termios* silent);

// Blocks the signals above while it lives, so that none falls between making something the
// handlers must undo (or turning the echo off) and telling them about it.
class SignalsHeld
{
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t m_old;
};

} // namespace cli::cleanup
