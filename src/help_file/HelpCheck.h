#pragma once

#include <QString>

namespace helpfile {

// A help file is checked in a process of its own before the help window reads it: the program
// chiffrolan-help-check reads every object of the file through chmlib, so that a file chmlib
// crashes or hangs on ends that process, not this one (facts/HelpCheckContract.h).

enum class HelpCheck {
    Readable, // chmlib read every object
    Damaged,  // chmlib refused the file, crashed on it or did not finish in time
    NotRun,   // the check program is missing or could not run: nothing is known about the file
};

// The check program: chiffrolan-help-check beside the running program, unless set otherwise
// (tests run from a folder of their own, not from the built program's).
QString helpCheckProgram();
void setHelpCheckProgram(const QString& path);

// Runs the check program on the file open at `fd`, which it gets as the contract's descriptor,
// and waits for it at most the contract's time limit; a check that takes longer is ended.
HelpCheck checkInOwnProcess(int fd);

} // namespace helpfile
