#include "storage/FileReplacement.h"

#include "storage/FilePermissions.h"

#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace storage {
namespace {

// Qt reports its failures without an errno of its own; the last system call's errno is the
// reason, with a fallback where it left none.
int lastError(int fallback)
{
    return errno != 0 ? errno : fallback;
}

// Writes the file's new content over the old. The room for it is taken first: a full disk or a
// file size limit refuses the save before a byte is written.
int writeInPlace(int fd, QByteArrayView bytes)
{
    struct stat old = {};
    if (::fstat(fd, &old) != 0)
        return errno;
    if (bytes.size() > old.st_size) {
        if (const int reason = ::posix_fallocate(fd, 0, bytes.size())) {
            // A failed allocation may have grown the file on the way; it goes back to its old
            // size. Where even that fails, the file is no longer as it was, and that is the
            // failure to report.
            return ::ftruncate(fd, old.st_size) == 0 ? reason : errno;
        }
    }
    for (qsizetype done = 0; done < bytes.size();) {
        errno = 0;
        const ssize_t written = ::pwrite(fd, bytes.data() + done, bytes.size() - done, done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return lastError(ENOSPC);
        done += written;
    }
    return ::ftruncate(fd, bytes.size()) == 0 ? 0 : errno;
}

} // namespace

FileReplacement::FileReplacement(const QString& path, Options options)
    : m_path(path), m_options(options), m_file(path)
{
    // Where it must, this class writes the file in place itself (openInPlace), taking the room
    // first; QSaveFile's own way cuts the file to nothing before it writes.
    m_file.setDirectWriteFallback(false);
}

FileReplacement::~FileReplacement()
{
    if (m_inPlace >= 0)
        ::close(m_inPlace);
}

int FileReplacement::open()
{
    // The check neither creates nor truncates: a missing file is made by the commit.
    struct stat existing = {};
    const int fd = openForWriting(m_path, m_options.existingAccess | O_NONBLOCK, &existing);
    if (fd < 0 && errno != ENOENT)
        return errno;
    const bool exists = fd >= 0;
    if (exists)
        ::close(fd);
    // Unbuffered, so that a short write shows in the count: a buffered QSaveFile commits a file
    // cut short by a full disk or a size limit as if it were whole.
    errno = 0;
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int reason = lastError(EACCES);
        return exists && reason == EACCES ? openInPlace(reason) : reason;
    }
    if (!exists) {
        giveToFolderOwner(m_file.handle(), QFileInfo(m_path).absolutePath());
        return 0;
    }
    if (takeOverOwnerAndMode(m_file.handle(), existing))
        return 0;
    m_file.cancelWriting();
    m_file.commit(); // removes the temporary file
    return openInPlace(EACCES);
}

int FileReplacement::openInPlace(int refusal)
{
    if (!m_options.inPlaceWithoutTemporaryFile)
        return refusal;
    m_inPlace = openForWriting(m_path, O_WRONLY);
    return m_inPlace < 0 ? errno : 0;
}

int FileReplacement::commit(QByteArrayView bytes)
{
    if (m_inPlace >= 0)
        return writeInPlace(m_inPlace, bytes);
    errno = 0;
    if (m_file.write(bytes.data(), bytes.size()) != bytes.size()) {
        const int reason = lastError(ENOSPC); // a short write without a reason: a full disk
        m_file.cancelWriting();               // the temporary file goes, the old file stays
        m_file.commit();
        return reason;
    }
    errno = 0;
    if (!m_file.commit())
        return lastError(EIO);
    return 0;
}

} // namespace storage
