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

bool takeOverOwnerAndMode(int fd, const struct stat& replaced)
{
    struct stat own = {};
    if (::fstat(fd, &own) != 0)
        return false;
    if ((own.st_uid != replaced.st_uid || own.st_gid != replaced.st_gid) &&
        ::fchown(fd, replaced.st_uid, replaced.st_gid) != 0)
        return false;
    // After the owner: a change of owner clears the setuid and setgid bits, which a settings file
    // has no use for either way.
    return ::fchmod(fd, replaced.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO | S_ISVTX)) == 0;
}

void giveToFolderOwner(int fd, const QString& folder)
{
    if (::geteuid() != 0)
        return;
    struct stat parent = {};
    struct stat own = {};
    if (::stat(QFile::encodeName(folder).constData(), &parent) != 0 || ::fstat(fd, &own) != 0)
        return;
    if (own.st_uid == parent.st_uid && own.st_gid == parent.st_gid)
        return;
    // A file system without owners (a FAT stick) refuses: the file then stays root's, and the
    // save, whole either way, goes on.
    [[maybe_unused]] const int refused = ::fchown(fd, parent.st_uid, parent.st_gid);
}

} // namespace storage
