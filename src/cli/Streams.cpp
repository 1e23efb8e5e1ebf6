#include "cli/Streams.h"

#include "cli/CliTexts.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace cli::streams {
namespace {

// After EAGAIN: waits until the descriptor is ready; false when even that fails.
bool waitFor(int fd, short events)
{
    pollfd ready{fd, events, 0};
    while (::poll(&ready, 1, -1) < 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

} // namespace

void keepStandardStreamsOpen()
{
    for (const int fd : {0, 1, 2}) {
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF)
            ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY); // takes the lowest free number
    }
}

int writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        if (done < 0) {
            if (errno == EINTR || (errno == EAGAIN && waitFor(fd, POLLOUT)))
                continue;
            return errno;
        }
        data += done;
        size -= static_cast<std::size_t>(done);
    }
    return 0;
}

ssize_t readSome(int fd, char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t got = ::read(fd, buffer, size);
        if (got >= 0 || (errno != EINTR && !(errno == EAGAIN && waitFor(fd, POLLIN))))
            return got;
    }
}

void printMessage(const QString& message)
{
    const QByteArray line = (texts::Name + QStringLiteral(": ") + message + u'\n').toUtf8();
    // Nothing is left to tell when standard error itself fails.
    writeAll(2, line.constData(), std::size_t(line.size()));
}

} // namespace cli::streams
