#pragma once

#include <QByteArray>
#include <QString>

namespace storage {

struct BoundedRead
{
    QByteArray bytes; // what was read, at most the limit
    int error = 0;    // the errno of a failed open or read; 0 when it went well
};

// Reads a small file's first `limit` bytes: the program's one-line and one-word files. A file
// larger than any such file can be is not loaded whole. A FIFO in the file's place gives what it
// holds at once instead of waiting for a writer; a folder fails with EISDIR.
BoundedRead readBounded(const QString& path, qsizetype limit);

// Reads a whole regular file of at most `limit` bytes, never waiting on what stands in its place:
// a folder fails with EISDIR, a FIFO, device or socket with ENXIO, a larger file with EFBIG, a
// file that grows while it is read with EAGAIN.
BoundedRead readWholeRegularFile(const QString& path, qsizetype limit);

} // namespace storage
