#include "cli/Input.h"

#include "cli/CliTexts.h"
#include "cli/Failure.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace cli {
namespace {

// Large enough that the system calls cost nothing beside the work on the bytes, small enough to
// stay in the processor's second-level cache. (Mapping a file saves less than a tenth of the
// time, and a file cut short meanwhile would end the command with SIGBUS.)
constexpr std::size_t PieceSize = 256 * 1024;

} // namespace

Input::Input(const std::string& path)
    : m_path(path), m_buffer(std::make_unique_for_overwrite<char[]>(PieceSize))
{
    if (!path.empty() && (m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC)) < 0)
        throw fileFailure(texts::inputFile(path), errno);
}

Input::~Input()
{
    if (!m_path.empty())
        ::close(m_fd);
}

std::string_view Input::next()
{
    for (;;) {
        const ssize_t got = ::read(m_fd, m_buffer.get(), PieceSize);
        if (got >= 0)
            return {m_buffer.get(), static_cast<std::size_t>(got)};
        if (errno != EINTR)
            throw fileFailure(texts::inputFile(m_path), errno);
    }
}

} // namespace cli
