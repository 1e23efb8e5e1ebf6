#include "storage/AlphabetFile.h"

#include "storage/Cp1252.h"
#include "storage/FileError.h"
#include "storage/SettingsRecordFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace storage {

std::optional<AlphabetFile> readAlphabetFile(const QString& path)
{
    if (!fileExists(path))
        return std::nullopt;

    AlphabetFile result;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        result.errorCode = FileError::codeFromErrno(errno);
        return result;
    }
    constexpr qsizetype Cap = 4096;
    QByteArray bytes(Cap, '\0');
    qsizetype total = 0;
    while (total < Cap) {
        const ssize_t got = ::read(fd, bytes.data() + total, static_cast<size_t>(Cap - total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            result.errorCode = FileError::codeFromErrno(errno);
            ::close(fd);
            return result;
        }
        if (got == 0)
            break;
        total += got;
    }
    ::close(fd);
    bytes.truncate(total);
    if (bytes.endsWith("\r\n"))
        bytes.chop(2);
    else if (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    result.text = fromCp1252(bytes);
    return result;
}

} // namespace storage
