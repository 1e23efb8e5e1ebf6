#include "storage/StyleFile.h"

#include "storage/Cp1252.h"
#include "storage/FileError.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace storage {

namespace {

// A style name is a few dozen characters. A first line longer than this names no style either
// way; the cap keeps a huge file put in the style file's place from being loaded whole.
constexpr qsizetype MaxFirstLine = 64 * 1024;

// Closes the descriptor on every way out.
class FdGuard
{
public:
    explicit FdGuard(int fd) : m_fd(fd) {}
    ~FdGuard() { ::close(m_fd); }
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

[[noreturn]] void throwErrno(int errnoValue)
{
    throw FileError::fromErrno(errnoValue);
}

// Qt reports its failures without an errno of its own; the last system call's errno is the
// reason. A short write without one can only mean the disk is full.
[[noreturn]] void throwLastError(int fallbackErrno)
{
    throwErrno(errno != 0 ? errno : fallbackErrno);
}

} // namespace

QString readStyleFile(const QString& path)
{
    // O_NONBLOCK: a FIFO in the file's place gives what it holds instead of waiting for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throwErrno(errno);
    const FdGuard guard(fd);

    struct stat info = {};
    if (::fstat(fd, &info) != 0)
        throwErrno(errno);
    if (S_ISDIR(info.st_mode))
        throwErrno(EISDIR);

    QByteArray bytes;
    char chunk[4096];
    qsizetype lineEnd = -1;
    while (lineEnd < 0 && bytes.size() < MaxFirstLine) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN)
            break; // an empty FIFO with a writer: nothing more to read now
        if (got < 0)
            throwErrno(errno);
        if (got == 0)
            break;
        const qsizetype searchFrom = bytes.size();
        bytes.append(chunk, got);
        for (qsizetype i = searchFrom; i < bytes.size() && lineEnd < 0; ++i)
            if (bytes[i] == '\r' || bytes[i] == '\n')
                lineEnd = i;
    }
    const qsizetype length = std::min(lineEnd < 0 ? bytes.size() : lineEnd, MaxFirstLine);
    return fromCp1252(QByteArrayView(bytes).first(length));
}

void writeStyleFile(const QString& path, const QString& name)
{
    const QByteArray encodedPath = QFile::encodeName(path);
    // The temporary file would replace even a file the user made read-only: refuse that first.
    // The open neither creates nor truncates; a missing file is made by the save below.
    const int existing = ::open(encodedPath.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (existing < 0 && errno != ENOENT)
        throwErrno(errno);
    if (existing >= 0)
        ::close(existing);

    const QByteArray bytes = toCp1252(name);
    QSaveFile file(path);
    // Where the folder allows no temporary file, the file itself is rewritten in place.
    file.setDirectWriteFallback(true);
    // Unbuffered, so that a short write shows in the count: a buffered QSaveFile commits a file
    // cut short by a full disk or a size limit as if it were whole.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throwLastError(EACCES);
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        const int reason = errno != 0 ? errno : ENOSPC;
        file.cancelWriting(); // the temporary file goes, the old file stays
        throwErrno(reason);
    }
    errno = 0;
    if (!file.commit())
        throwLastError(EIO);
}

} // namespace storage
