/*
 * Serves codec::BlankOverflow with one temporary file that has no name, opened on the first write;
 * writes and reads go to explicit offsets with pwrite and pread, so no file position is shared
 * between them. Any failed system call throws a file Failure that names the folder, since the file
 * itself has no name.
 */
#include "cli/BlankSpill.h"

#include "cli/Cleanup.h"
#include "cli/CliTexts.h"
#include "cli/Failure.h"
#include "storage/UnnamedFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace cli {

BlankSpill::BlankSpill() : m_folder(storage::temporaryFolder()) {}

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
    // errno is copied inside the block, before the destructor of held restores the signal mask and
    // could change it.
    int error = 0;
    {
        // On a file system without unnamed files, no signal falls between a name and its removal.
        const cleanup::SignalsHeld held;
        m_fd = storage::openUnnamedFile(m_folder);
        error = errno;
    }
    if (m_fd < 0)
        fail(error);
}

void BlankSpill::write(std::uint64_t offset, const std::uint8_t* data, std::size_t size)
{
    if (m_fd < 0)
        open();
    // pwrite may write fewer bytes than asked or be interrupted by a signal; the loop advances
    // data, size and offset together until all is written.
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
    // Unlike write, read does not open the file; a pread that returns 0 means the file ends before
    // the asked range, reported as EIO.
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
