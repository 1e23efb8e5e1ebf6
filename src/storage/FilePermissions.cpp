#include "storage/FilePermissions.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace storage {

bool isReadOnly(mode_t mode)
{
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

int openForWriting(const QString& path, int access, struct stat* info)
{
    const int fd = ::open(QFile::encodeName(path).constData(), access | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat status = {};
    int reason = 0;
    if (::fstat(fd, &status) != 0)
        reason = errno;
    else if (isReadOnly(status.st_mode))
        reason = EACCES;
    if (reason != 0) {
        ::close(fd);
        errno = reason;
        return -1;
    }
    if (info)
        *info = status;
    return fd;
}

void giveToFolderOwner(int fd, const QString& folder)
{
    if (::geteuid() != 0)
        return;
    struct stat parent = {};
    if (::stat(QFile::encodeName(folder).constData(), &parent) == 0)
        giveToFolderOwner(fd, parent);
}

void giveToFolderOwner(int fd, const struct stat& folder)
{
    if (::geteuid() != 0)
        return;
    struct stat own = {};
    if (::fstat(fd, &own) != 0)
        return;
    // A file system without owners (a FAT stick) refuses, and the file stays root's: the file is
    // made all the same, as root would make it anywhere.
    if ((own.st_uid != folder.st_uid || own.st_gid != folder.st_gid) &&
        ::fchown(fd, folder.st_uid, folder.st_gid) != 0)
        return;
}

} // namespace storage
