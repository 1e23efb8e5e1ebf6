#pragma once

#include <QString>
#include <stdexcept>

namespace storage {

// A failed file operation, with the code the user sees and its German text. Thrown by the
// operations whose errors reach the user; the guarded ones catch it themselves.
class FileError : public std::runtime_error
{
public:
    explicit FileError(int code);

    int code() const { return m_code; }
    QString text() const { return textFor(m_code); }

    // The text of a code: the few common codes have their own words, all others "E/A-Fehler N".
    static QString textFor(int code);
    // The code for an errno value of a failed system call.
    static int codeFromErrno(int errnoValue);
    static FileError fromErrno(int errnoValue) { return FileError(codeFromErrno(errnoValue)); }

private:
    int m_code;
};

} // namespace storage
