#include "cli/Output.h"

#include "cli/Cleanup.h"
#include "cli/CliTexts.h"
#include "cli/Failure.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <initializer_list>
#include <sys/stat.h>
#include <unistd.h>

namespace cli {
namespace {

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Blocks the ending signals while it lives, so that no signal falls between making the temporary
// file and telling the handler about it.
class SignalsHeld
{
public:
    SignalsHeld()
    {
        sigset_t set;
        sigemptyset(&set);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
            sigaddset(&set, signal);
        sigprocmask(SIG_BLOCK, &set, &m_old);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &m_old, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t m_old;
};

} // namespace

Output::Output(const std::string& path) : m_path(path)
{
    if (path.empty())
        return;
    // A folder in the file's place would only fail at the very end, after all the work.
    struct stat existing
    {
    };
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        fail(EISDIR);
    // A file the user may not write stays as it is, although the folder would let it be replaced.
    if (exists && ::access(path.c_str(), W_OK) != 0)
        fail(errno);

    std::string pattern = folderOf(path) + "/." + nameOf(path) + ".XXXXXX";
    {
        const SignalsHeld held;
        m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (m_fd < 0)
            fail(errno);
        m_temporary = pattern;
        cleanup::setTemporaryFile(m_temporary.c_str());
    }
    // The new file gets the old one's permissions, or those of any newly created file.
    const mode_t mode =
        exists && S_ISREG(existing.st_mode) ? existing.st_mode & 07777 : 0666 & ~currentUmask();
    if (::fchmod(m_fd, mode) != 0)
        fail(errno);
}

Output::~Output()
{
    discard();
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
    while (size > 0) {
        const ssize_t done = ::write(m_fd, data, size);
        if (done < 0 && errno == EINTR)
            continue;
        // A reader that went away (| head) ends the command quietly, by the signal's handler.
        if (done < 0 && errno == EPIPE)
            ::raise(SIGPIPE);
        if (done < 0)
            fail(errno);
        data += done;
        size -= static_cast<std::size_t>(done);
    }
}

void Output::commit()
{
    if (m_temporary.empty())
        return;
    if (::fsync(m_fd) != 0)
        fail(errno);
    if (::close(m_fd) != 0) {
        m_fd = -1;
        const int error = errno;
        ::unlink(m_temporary.c_str());
        cleanup::setTemporaryFile(nullptr);
        m_temporary.clear();
        throw fileFailure(texts::outputFile(m_path), error);
    }
    m_fd = -1;
    if (::rename(m_temporary.c_str(), m_path.c_str()) != 0) {
        const int error = errno;
        ::unlink(m_temporary.c_str());
        cleanup::setTemporaryFile(nullptr);
        m_temporary.clear();
        throw fileFailure(texts::outputFile(m_path), error);
    }
    cleanup::setTemporaryFile(nullptr);
    m_temporary.clear();
    // The new name lasts once the folder is on the disk as well.
    const int folder = ::open(folderOf(m_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

} // namespace cli
