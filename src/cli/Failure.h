#pragma once

#include "cli/CliTexts.h"
#include "storage/FileErrorTexts.h"

#include <QString>

namespace cli {

enum ExitStatus {
    Done = 0,
    WrongPassword = 1,
    Refused = 2,     // wrong use, or input the command does not take
    FileProblem = 3, // a file could not be read or written
};

// What ends a run early: the message for standard error and the exit status.
struct Failure
{
    ExitStatus status;
    QString message;
};

// A failed system call on a file: which file, and what happened, in words.
inline Failure fileFailure(const QString& what, int errnoValue)
{
    return {FileProblem, storage::texts::fileError(what, errnoValue)};
}

} // namespace cli
