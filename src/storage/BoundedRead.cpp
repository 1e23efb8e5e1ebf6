#include "storage/BoundedRead.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

BoundedRead readBounded(const QString& path, qsizetype limit)
{
    BoundedRead result;
    const Descriptor file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.fd() < 0) {
        result.error = errno;
        return result;
    }
    struct stat info = {};
    if (::fstat(file.fd(), &info) != 0) {
        result.error = errno;
        return result;
    }
    if (S_ISDIR(info.st_mode)) {
        result.error = EISDIR;
        return result;
    }
    result.bytes.resize(limit);
    qsizetype total = 0;
    while (total < limit) {
        const ssize_t got =
            ::read(file.fd(), result.bytes.data() + total, static_cast<size_t>(limit - total));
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

} // namespace storage
