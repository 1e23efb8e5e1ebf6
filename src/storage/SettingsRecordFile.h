#pragma once

#include "storage/Dateien.h"
#include "storage/FileReplacement.h"

#include <QString>

// The settings record file: exactly one 1960-byte record, no header.
namespace storage {

enum class LoadResult {
    Missing, // no file: the record is unchanged
    Loaded,  // the first 1960 bytes replaced the record
    Short,   // the file was shorter: only its bytes replaced the leading bytes of the record
    Failed,  // the file could not be opened for reading and writing: the record is unchanged
};

// Reads the first record of an existing file. The file is opened for reading and writing, as the
// save needs it, so a file the program may not write (a read-only file, also for root) is not
// loaded either.
LoadResult loadRecord(const QString& path, dateien& record);

// Saves a record in two steps, so that the caller can act between a successful open and the write.
// The file is replaced as a whole (FileReplacement): a failed save leaves the old file as it was,
// and a first save makes the file with its whole record at once, never an empty one. Made by root
// in another user's folder, the file goes to that user. Its format asks for a file that may be
// read and written; where no new file can take its place (none can be made beside it, or it
// cannot be given the file's owner and rights), the save is refused rather than written in place.
class RecordSaver
{
public:
    explicit RecordSaver(const QString& path);

    // Checks that the existing file may be written and opens the temporary file beside it.
    bool open();
    // Writes the record with `code` cleared, then replaces the old file.
    bool write(const dateien& record);

private:
    FileReplacement m_file;
};

} // namespace storage
