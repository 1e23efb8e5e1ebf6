#include "storage/FileReplacement.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace storage {
namespace {

// Qt reports its failures without an errno of its own; the last system call's errno is the
// reason, with a fallback where it left none.
int lastError(int fallback)
{
    return errno != 0 ? errno : fallback;
}

} // namespace

FileReplacement::FileReplacement(const QString& path, Options options)
    : m_path(path), m_options(options), m_file(path)
{
    m_file.setDirectWriteFallback(options.inPlaceWithoutTemporaryFile);
}

int FileReplacement::open()
{
    // The check neither creates nor truncates: a missing file is made by the commit.
    const int existing = ::open(QFile::encodeName(m_path).constData(),
                                m_options.existingAccess | O_NONBLOCK | O_CLOEXEC);
    if (existing < 0 && errno != ENOENT)
        return errno;
    if (existing >= 0)
        ::close(existing);
    // Unbuffered, so that a short write shows in the count: a buffered QSaveFile commits a file
    // cut short by a full disk or a size limit as if it were whole.
    errno = 0;
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return lastError(EACCES);
    return 0;
}

int FileReplacement::commit(QByteArrayView bytes)
{
    errno = 0;
    if (m_file.write(bytes.data(), bytes.size()) != bytes.size()) {
        const int reason = lastError(ENOSPC); // a short write without a reason: a full disk
        m_file.cancelWriting();               // the temporary file goes, the old file stays
        return reason;
    }
    errno = 0;
    if (!m_file.commit())
        return lastError(EIO);
    return 0;
}

} // namespace storage
