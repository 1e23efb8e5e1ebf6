#pragma once

#include "storage/FileError.h"

#include <QString>
#include <stdexcept>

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

// A failed system call on a file, in the program's German words for file errors.
inline Failure fileFailure(const QString& what, int errnoValue)
{
    return {FileProblem,
            QStringLiteral("%1: %2").arg(
                what, storage::FileError::textFor(storage::FileError::codeFromErrno(errnoValue)))};
}

} // namespace cli
