#include "storage/StyleFile.h"

#include "storage/BoundedRead.h"
#include "storage/Cp1252.h"
#include "storage/FileError.h"
#include "storage/FileReplacement.h"

#include <QFile>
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
        throw FileError(file.error, QFile::encodeName(path).toStdString());
    qsizetype lineEnd = 0;
    while (lineEnd < file.bytes.size() && file.bytes[lineEnd] != '\r' &&
           file.bytes[lineEnd] != '\n')
        ++lineEnd;
    return fromCp1252(QByteArrayView(file.bytes).first(lineEnd));
}

void writeStyleFile(const QString& path, const QString& name)
{
    // The style file is one word: where no new file can take its place (the folder allows none,
    // or the file's owner or rights cannot be given to one), it is written in place rather than
    // not at all.
    FileReplacement file(
        path, {.existingAccess = O_WRONLY, .otherwise = FileReplacement::Otherwise::WriteInPlace});
    int error = file.open();
    if (error == 0)
        error = file.commit(toCp1252(name));
    if (error != 0)
        throw FileError(error, QFile::encodeName(path).toStdString());
}

} // namespace storage
