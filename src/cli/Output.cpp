#include "cli/Output.h"

#include "cli/Cleanup.h"
#include "cli/CliTexts.h"
#include "cli/Failure.h"
#include "cli/Streams.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace cli {
namespace {

// A stream socket's reader, connected; -1 with errno set when that fails.
int connectTo(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

} // namespace

Output::Output(const std::string& path) : m_path(path)
{
    if (path.empty())
        return;
    m_target = findOutputTarget(path);
    m_fd = -1;
    if (m_target.kind == OutputTarget::Kind::Replace)
        openReplacement();
    else if (m_target.type != S_IFIFO)
        openDirectly();
}

Output::~Output()
{
    discard();
    if (m_target.kind != OutputTarget::Kind::Direct)
        return;
    // A FIFO not yet opened (the run stopped before its first bytes): a reader that waits gets
    // the end, as it would from a shell's redirection; none that waits is waited for.
    if (m_fd < 0 && m_target.type == S_IFIFO)
        m_fd = ::open(m_target.path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd >= 0)
        ::close(m_fd);
}

bool Output::takesThePlaceOf(const struct stat& file) const
{
    if (isStandardOutput())
        return false;
    struct stat target
    {
    };
    if (m_target.kind == OutputTarget::Kind::Replace) {
        if (!m_target.old)
            return false;
        target = *m_target.old;
    } else if (::stat(m_target.path.c_str(), &target) != 0) {
        return false;
    }
    return target.st_dev == file.st_dev && target.st_ino == file.st_ino;
}

void Output::openReplacement()
{
    // Found out before any work: how the file can be replaced, or why it cannot be written.
    m_replacement = std::make_unique<storage::FileReplacement>(
        m_target.path, storage::FileReplacement::Options{
                           .existingAccess = O_WRONLY,
                           .otherwise = storage::FileReplacement::Otherwise::WriteInPlace});
    int error = 0;
    {
        // A temporary name (only where the file system has no unnamed files) is known to the
        // signal handlers before a signal can end the command.
        const cleanup::SignalsHeld held;
        error = m_replacement->open();
        if (error == 0 && !(m_temporary = m_replacement->temporaryPath()).empty())
            cleanup::setTemporaryFile(m_temporary.c_str());
    }
    if (error == ENOENT) {
        m_replacement.reset();
        throw Failure{FileProblem, storage::texts::fileError(texts::outputFile(m_path),
                                                             storage::texts::FolderMissing)};
    }
    if (error != 0)
        fail(error);
}

void Output::openDirectly()
{
    if (m_target.type == S_IFSOCK)
        m_fd = connectTo(m_target.path);
    else
        m_fd = ::open(m_target.path.c_str(),
                      O_WRONLY | O_CLOEXEC | O_NOCTTY | (m_target.type == S_IFREG ? O_TRUNC : 0));
    if (m_fd < 0)
        fail(errno);
}

void Output::discard()
{
    if (!m_replacement)
        return;
    const cleanup::SignalsHeld held;
    m_replacement->abandon();
    m_replacement.reset();
    if (!m_temporary.empty())
        cleanup::setTemporaryFile(nullptr);
    m_temporary.clear();
}

void Output::fail(int errnoValue)
{
    // A failure while the result waits for an in-place write is one of the folder it waits in.
    const std::string spoolFolder = m_replacement ? m_replacement->spoolFolder() : std::string();
    discard();
    if (!spoolFolder.empty())
        throw fileFailure(texts::spoolFile(spoolFolder), errnoValue);
    throw fileFailure(texts::outputFile(m_path), errnoValue);
}

void Output::write(const char* data, std::size_t size)
{
    if (m_replacement) {
        if (const int error = m_replacement->write(data, size))
            fail(error);
        return;
    }
    if (m_fd < 0)
        openDirectly();
    const int error = streams::writeAll(m_fd, data, size);
    // A reader that went away (| head) ends the command quietly, by the signal's handler; where
    // SIGPIPE is ignored, it is an error like any other.
    if (error == EPIPE)
        ::raise(SIGPIPE);
    if (error != 0)
        fail(error);
}

void Output::commit()
{
    if (isStandardOutput())
        return;
    if (m_target.kind == OutputTarget::Kind::Direct) {
        if (m_fd < 0)
            openDirectly(); // an empty result still reaches the reader, as its end
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0)
            fail(errno);
        return;
    }
    int error = 0;
    {
        // No signal between the new file's naming and its rename, nor while it is written in
        // place: the old file or the new one, never a part.
        const cleanup::SignalsHeld held;
        error = m_replacement->commit();
        if (!m_temporary.empty())
            cleanup::setTemporaryFile(nullptr);
        m_temporary.clear();
    }
    if (error != 0)
        fail(error);
    m_replacement.reset();
}

} // namespace cli
