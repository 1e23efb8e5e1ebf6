/*
 * Reads the optional alphabet file through a bounded read, turns a failed read into a FileError
 * code, and decodes the bytes with fromCp1252 once one trailing line break is removed.
 */
#include "storage/AlphabetFile.h"

#include "storage/BoundedRead.h"
#include "storage/Cp1252.h"
#include "storage/FileError.h"
#include "storage/FileExists.h"

namespace storage {
namespace {

// Anything longer is no alphabet anyway, and the check reports its length.
constexpr qsizetype MaxAlphabetFile = 4096;

} // namespace

std::optional<AlphabetFile> readAlphabetFile(const QString& path)
{
    if (!fileExists(path))
        return std::nullopt;
    const BoundedRead file = readBounded(path, MaxAlphabetFile);
    AlphabetFile result;
    if (file.error != 0) {
        result.errorCode = FileError::codeFromErrno(file.error);
        return result;
    }
    QByteArrayView bytes = file.bytes;
    // Only one line break comes off, "\r\n" before a lone "\n" or "\r": "abc\n\n" keeps one "\n",
    // which the alphabet check then counts.
    if (bytes.endsWith("\r\n"))
        bytes.chop(2);
    else if (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    result.text = fromCp1252(bytes);
    return result;
}

} // namespace storage
