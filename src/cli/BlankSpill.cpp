#include "cli/BlankSpill.h"

#include "cli/Cleanup.h"
#include "cli/CliTexts.h"
#include "cli/Failure.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace cli {

BlankSpill::BlankSpill()
{
    const char* folder = std::getenv("TMPDIR");
    m_folder = folder && *folder ? folder : "/tmp";
}

BlankSpill::~BlankSpill()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void BlankSpill::fail(int errnoValue) const
{
    throw fileFailure(texts::blanksFile(m_folder), errnoValue);
}

void BlankSpill::open()
{
    m_fd = ::open(m_folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (m_fd >= 0)
        return;
    // A file system without unnamed files: a named one, unlinked at once.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        fail(errno);
    std::string pattern = m_folder + "/.chiffrolan-cli-XXXXXX";
    const cleanup::SignalsHeld held;
    m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd < 0)
        fail(errno);
    ::unlink(pattern.c_str());
}

void BlankSpill::write(std::uint64_t offset, const std::uint8_t* data, std::size_t size)
{
    if (m_fd < 0)
        open();
    while (size > 0) {
        const ssize_t done = ::pwrite(m_fd, data, size, off_t(offset));
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0)
            fail(errno);
        data += done;
        size -= std::size_t(done);
        offset += std::uint64_t(done);
    }
}

void BlankSpill::read(std::uint64_t offset, std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t got = ::pread(m_fd, data, size, off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            fail(got == 0 ? EIO : errno); // the file is shorter than what was written
        data += got;
        size -= std::size_t(got);
        offset += std::uint64_t(got);
    }
}

} // namespace cli
