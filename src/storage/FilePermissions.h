#pragma once

#include <QString>
#include <sys/stat.h>

// Who may write the program's files, and whom they belong to. A run as root (through sudo) makes
// files in a user's folders, which must stay the user's.
namespace storage {

// A file without any write permission bit is read-only for every user: for root too, whom the
// system lets write it regardless, so that a file its owner made read-only stays as it is.
bool isReadOnly(mode_t mode);

// Opens an existing file for writing (`access` O_WRONLY or O_RDWR, with any further flags), as
// the saves and the settings record's load need it. A read-only file is refused with EACCES. The
// descriptor, or -1 with errno set; `info` gets the file's status.
int openForWriting(const QString& path, int access, struct stat* info = nullptr);

// A file or folder the program has just made in `folder`, open as `fd`: when the program runs as
// root, it passes to the folder's owner and group, so that a user who runs the program through
// sudo keeps using the files in the user's own folders. Nothing changes for other users.
void giveToFolderOwner(int fd, const QString& folder);
// The same, with the status of the folder.
void giveToFolderOwner(int fd, const struct stat& folder);

} // namespace storage
