#pragma once

#include <QString>

// The one-line style file: the name of the style in force, in Windows-1252, nothing else.
namespace storage {

// The file's first line: its bytes up to the first CR or LF (or the end), converted from
// Windows-1252. Nothing is trimmed; a byte-order mark is taken as three characters.
// Throws FileError, with the path, when the file cannot be opened or read (a folder at the path:
// code 5).
QString readStyleFile(const QString& path);

// Replaces the file's content with the name in Windows-1252: no line break, no byte-order mark.
// Replaced as a whole where a new file can take its place with the old one's owner and rights,
// written in place otherwise (FileReplacement); an existing file that may not be written (a
// read-only one, also for root) is refused and left as it was. Throws FileError, with the path,
// on any failure.
void writeStyleFile(const QString& path, const QString& name);

} // namespace storage
