#pragma once

#include <QString>
#include <string_view>

// The words for a file that could not be read or written, the same in the window and in the
// command: the short texts of the window's error codes, what a failed system call means, and how
// a file's name is shown.
namespace storage::texts {

// The text of a window's error code: the few common codes have their own words, all others
// "E/A-Fehler N".
QString codeText(int code);

// What a failed system call on a file means, in words ("Kein Speicherplatz mehr auf dem Gerät").
QString reason(int errnoValue);

// A name as the system gives it (a file's path, an argument), for a message: in „…“. A name with
// a control character, or with bytes that are no UTF-8, is shown as the shell would take it back
// ('neu'$'\n''.zk', as GNU tools show such names), so that no byte of it can break the message's
// lines or reach the terminal as a control sequence.
QString quotedName(std::string_view bytes);

// A file as the window names it in an error: "Datei „/pfad/Styledat.txt“".
QString namedFile(std::string_view path);

// "<what>: <reason>", as every file error is told.
QString fileError(const QString& what, const QString& reason);
QString fileError(const QString& what, int errnoValue);

// Reasons that no errno value names.
inline const QString FolderMissing = QStringLiteral("Der Ordner dafür fehlt");
inline const QString FolderNameGiven =
    QStringLiteral("Der Name endet mit „/“ und nennt so einen Ordner, keine Datei");
inline const QString NotOpenForReading = QStringLiteral("Nicht zum Lesen geöffnet");

} // namespace storage::texts
