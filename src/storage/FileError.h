#pragma once

#include <QString>
#include <stdexcept>
#include <string>

namespace storage {

// A failed file operation, with the code the user sees and its German text, and, where known,
// the file and what the system said. Thrown by the operations whose errors reach the user; the
// guarded ones catch it themselves.
class FileError : public std::runtime_error
{
public:
    explicit FileError(int code);
    // The code of an errno value, with the file it happened to.
    FileError(int errnoValue, const std::string& path);

    int code() const { return m_code; }
    // The error's own text, by its code: "E/A-Fehler 112".
    QString text() const { return textFor(m_code); }
    // The file and the reason, as the command says them: "Datei „/pfad/Styledat.txt“: Kein
    // Speicherplatz mehr auf dem Gerät". Empty without a file.
    const QString& detail() const { return m_detail; }

    // The text of a code: the few common codes have their own words, all others "E/A-Fehler N".
    static QString textFor(int code);
    // The code for an errno value of a failed system call.
    static int codeFromErrno(int errnoValue);
    static FileError fromErrno(int errnoValue) { return FileError(codeFromErrno(errnoValue)); }

private:
    int m_code;
    QString m_detail;
};

} // namespace storage
