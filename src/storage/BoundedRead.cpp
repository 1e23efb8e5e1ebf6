#include "storage/BoundedRead.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace storage {
namespace {

// Closes the descriptor on every way out.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Opens a file for reading without waiting: O_NONBLOCK lets a FIFO without a writer, or a device
// that would wait, open at once, and O_NOCTTY keeps a terminal from becoming the program's own.
// What the file is shows only then, on the opened descriptor.
Descriptor openForReading(const QString& path, struct stat* info, int* error)
{
    Descriptor file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.fd() < 0)
        *error = errno;
    else if (::fstat(file.fd(), info) != 0)
        *error = errno;
    else if (S_ISDIR(info->st_mode))
        *error = EISDIR;
    return file;
}

// Reads up to `limit` bytes; an empty FIFO with a writer gives what it holds now.
BoundedRead readUpTo(int fd, qsizetype limit)
{
    BoundedRead result;
    result.bytes.resize(limit);
    qsizetype total = 0;
    while (total < limit) {
        const ssize_t got =
            ::read(fd, result.bytes.data() + total, static_cast<size_t>(limit - total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN)
            break; // an empty FIFO with a writer: nothing more to read now
        if (got < 0) {
            result.error = errno;
            result.bytes.clear();
            return result;
        }
        if (got == 0)
            break;
        total += got;
    }
    result.bytes.truncate(total);
    return result;
}

} // namespace

BoundedRead readBounded(const QString& path, qsizetype limit)
{
    struct stat info = {};
    int error = 0;
    const Descriptor file = openForReading(path, &info, &error);
    if (error != 0)
        return {{}, error};
    return readUpTo(file.fd(), limit);
}

BoundedRead readWholeRegularFile(const QString& path, qsizetype limit)
{
    struct stat info = {};
    int error = 0;
    const Descriptor file = openForReading(path, &info, &error);
    if (error != 0)
        return {{}, error};
    if (!S_ISREG(info.st_mode))
        return {{}, ENXIO};
    if (info.st_size > limit)
        return {{}, EFBIG};
    // One byte more than the file holds shows a file that grew while it was read.
    const qsizetype size = qsizetype(info.st_size);
    BoundedRead result = readUpTo(file.fd(), size + 1);
    if (result.error == 0 && result.bytes.size() > size)
        return {{}, EAGAIN};
    return result;
}

} // namespace storage
