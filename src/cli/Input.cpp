#include "cli/Input.h"

#include "cli/CliTexts.h"
#include "cli/Failure.h"
#include "cli/Streams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace cli {
namespace {

// Large enough that the system calls cost nothing beside the work on the bytes, small enough to
// stay in the processor's second-level cache. (Mapping a file saves less than a tenth of the
// time, and a file cut short meanwhile would end the command with SIGBUS.)
constexpr std::size_t PieceSize = 256 * 1024;
constexpr std::size_t HeadSize = 4;

} // namespace

Input::Input(const std::string& path)
    : m_path(path), m_buffer(std::make_unique_for_overwrite<char[]>(PieceSize))
{
    if (!path.empty() && (m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY)) < 0)
        throw fileFailure(name(), errno);
}

Input::~Input()
{
    if (!m_path.empty())
        ::close(m_fd);
}

QString Input::name() const
{
    return texts::inputFile(m_path);
}

bool Input::isSameFileAs(int fd) const
{
    struct stat in
    {
    };
    struct stat out
    {
    };
    return ::fstat(m_fd, &in) == 0 && ::fstat(fd, &out) == 0 && S_ISREG(in.st_mode) &&
           in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

std::string_view Input::next()
{
    const ssize_t got = streams::readSome(m_fd, m_buffer.get(), PieceSize);
    if (got < 0)
        throw fileFailure(name(), errno);
    if (m_head.size() < HeadSize)
        m_head.append(m_buffer.get(), std::min(HeadSize - m_head.size(), std::size_t(got)));
    return {m_buffer.get(), static_cast<std::size_t>(got)};
}

} // namespace cli
