#include "storage/StyleFile.h"

#include "storage/BoundedRead.h"
#include "storage/Cp1252.h"
#include "storage/FileError.h"
#include "storage/FileReplacement.h"

#include <fcntl.h>

namespace storage {
namespace {

// A style name is a few dozen characters. A first line longer than this names no style either
// way; the limit keeps a huge file put in the style file's place from being loaded whole.
constexpr qsizetype MaxFirstLine = 64 * 1024;

} // namespace

QString readStyleFile(const QString& path)
{
    const BoundedRead file = readBounded(path, MaxFirstLine);
    if (file.error != 0)
        throw FileError::fromErrno(file.error);
    qsizetype lineEnd = 0;
    while (lineEnd < file.bytes.size() && file.bytes[lineEnd] != '\r' &&
           file.bytes[lineEnd] != '\n')
        ++lineEnd;
    return fromCp1252(QByteArrayView(file.bytes).first(lineEnd));
}

void writeStyleFile(const QString& path, const QString& name)
{
    // The style file is one word: where no temporary file can stand in for it (the folder allows
    // none, or it belongs to another user), it is rewritten in place rather than not at all.
    FileReplacement file(path, {.existingAccess = O_WRONLY, .inPlaceWithoutTemporaryFile = true});
    if (const int error = file.open())
        throw FileError::fromErrno(error);
    if (const int error = file.commit(toCp1252(name)))
        throw FileError::fromErrno(error);
}

} // namespace storage
