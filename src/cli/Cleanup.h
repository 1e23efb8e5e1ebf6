#pragma once

#include <termios.h>

// What a signal that ends the command must undo first: a temporary output file to remove, a
// terminal whose echo is off. Set and cleared by the code that owns them; read by the handler.
namespace cli::cleanup {

// Catches SIGINT, SIGTERM, SIGHUP and SIGPIPE: undo, then end by the same signal, so that the
// caller sees why the command ended (a closed pipe ends it quietly). Ignores SIGXFSZ, so that a
// write past the file size limit fails with EFBIG and the command can clean up.
void installHandlers();

void setTemporaryFile(const char* path);        // nullptr: none
void setTerminal(int fd, const termios* saved); // fd < 0: none

} // namespace cli::cleanup
