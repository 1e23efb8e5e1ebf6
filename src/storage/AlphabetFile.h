#pragma once

#include <QString>
#include <optional>

namespace storage {

struct AlphabetFile
{
    QString text;      // the file's characters, a trailing line break removed
    int errorCode = 0; // a FileError code when the file exists but cannot be read
};

// Reads the optional alphabet file: nothing when there is no file at the path. Reads at most a
// few kilobytes: anything longer is no alphabet anyway, and the check reports its length.
std::optional<AlphabetFile> readAlphabetFile(const QString& path);

} // namespace storage
