#include "cli/Output.h"

#include "cli/Cleanup.h"
#include "cli/CliTexts.h"
#include "cli/Failure.h"
#include "cli/Streams.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace cli {
namespace {

constexpr char TemporarySuffix[] = ".XXXXXX";

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// "." + the name + ".XXXXXX", the name cut (at a whole UTF-8 character) so that the whole fits
// every name the folder takes.
std::string temporaryPattern(const std::string& folder, const std::string& name)
{
    long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (longest <= 0)
        longest = NAME_MAX;
    const std::size_t room = std::size_t(longest) - 1 - (sizeof TemporarySuffix - 1);
    std::size_t kept = std::min(name.size(), room);
    while (kept > 0 && kept < name.size() &&
           (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80)
        --kept;
    return folder + "/." + name.substr(0, kept) + TemporarySuffix;
}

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
        makeTemporaryFile();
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

void Output::makeTemporaryFile()
{
    std::string pattern = temporaryPattern(folderOf(m_target.path), nameOf(m_target.path));
    {
        const cleanup::SignalsHeld held;
        m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (m_fd < 0) {
            if (errno == ENOENT)
                throw Failure{FileProblem, texts::outputFolderMissing(m_path)};
            fail(errno);
        }
        m_temporary = pattern;
        cleanup::setTemporaryFile(m_temporary.c_str());
    }
    // The new file takes the old one's place as it was: its owner and group where the user may
    // give them (root may; others may choose among their own groups), then its permissions, since
    // a change of owner clears the set-user-ID bit. A new file gets those of any new file.
    mode_t mode = 0666 & ~currentUmask();
    if (m_target.old) {
        if (::fchown(m_fd, m_target.old->st_uid, m_target.old->st_gid) != 0 &&
            ::fchown(m_fd, uid_t(-1), m_target.old->st_gid) != 0) {
            // The user's own owner and group stay; the old file's were not theirs to give.
        }
        mode = m_target.old->st_mode & 07777;
    }
    if (::fchmod(m_fd, mode) != 0)
        fail(errno);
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
    if (m_temporary.empty())
        return;
    ::close(m_fd);
    ::unlink(m_temporary.c_str());
    cleanup::setTemporaryFile(nullptr);
    m_temporary.clear();
    m_fd = -1;
}

void Output::fail(int errnoValue)
{
    discard();
    throw fileFailure(texts::outputFile(m_path), errnoValue);
}

void Output::write(const char* data, std::size_t size)
{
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
    if (::fsync(m_fd) != 0)
        fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 || ::rename(m_temporary.c_str(), m_target.path.c_str()) != 0)
        fail(errno);
    cleanup::setTemporaryFile(nullptr);
    m_temporary.clear();
    // The new name lasts once the folder is on the disk as well.
    const int folder = ::open(folderOf(m_target.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

} // namespace cli
