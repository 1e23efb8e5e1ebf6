#pragma once

#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

// What a file that is replaced must keep besides its content: its owner, group and permission
// bits, and its extended attributes, the access control list (system.posix_acl_access) among
// them. Where a file has an access control list, the group bits of its mode are the list's mask,
// not the owning group's rights: carried apart from the list, they would widen the owning group's
// rights to the mask and lock out the users the list names.
namespace storage {

struct FileAttributes
{
    struct stat status = {};
    std::vector<std::pair<std::string, std::string>> extended; // name and value
};

// Reads the attributes of an open file. 0, or the errno value of an attribute that this user may
// not read (the user.* attributes of a file the user may not read).
int readAttributes(int fd, FileAttributes& attributes);

// Gives a new file that this process made, open as `fd`, the attributes of the file it is to
// replace: its owner and group where they differ, exactly its extended attributes (an access
// control list inherited from the folder's default goes), then its permission bits without the
// set-user-ID and set-group-ID bits. 0, or the errno value of the first that could not be given:
// the new file would then have other rights than the old, and must not take its place.
int giveAttributes(int fd, const FileAttributes& attributes);

} // namespace storage
