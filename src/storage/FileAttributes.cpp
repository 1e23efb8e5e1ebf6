#include "storage/FileAttributes.h"

#include <algorithm>
#include <cerrno>
#include <sys/xattr.h>
#include <unistd.h>

namespace storage {
namespace {

// The names of the file's extended attributes that this user may see; none where the file
// system keeps none.
int listNames(int fd, std::vector<std::string>& names)
{
    names.clear();
    std::string buffer;
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? 0 : errno;
        buffer.resize(std::size_t(size));
        const ssize_t got = ::flistxattr(fd, buffer.data(), buffer.size());
        if (got >= 0) {
            buffer.resize(std::size_t(got));
            break;
        }
        if (errno != ERANGE) // grown meanwhile: ask again
            return errno;
    }
    for (std::size_t start = 0; start < buffer.size();) {
        const std::size_t end = buffer.find('\0', start);
        const std::size_t stop = end == std::string::npos ? buffer.size() : end;
        if (stop > start)
            names.emplace_back(buffer, start, stop - start);
        start = stop + 1;
    }
    return 0;
}

// The value of one attribute; ENODATA when it went meanwhile.
int readValue(int fd, const std::string& name, std::string& value)
{
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0)
            return errno;
        value.resize(std::size_t(size));
        const ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got >= 0) {
            value.resize(std::size_t(got));
            return 0;
        }
        if (errno != ERANGE)
            return errno;
    }
}

} // namespace

int readAttributes(int fd, FileAttributes& attributes)
{
    attributes = {};
    if (::fstat(fd, &attributes.status) != 0)
        return errno;
    std::vector<std::string> names;
    if (const int error = listNames(fd, names))
        return error;
    for (const std::string& name : names) {
        std::string value;
        const int error = readValue(fd, name, value);
        if (error == ENODATA)
            continue;
        if (error != 0)
            return error;
        attributes.extended.emplace_back(name, std::move(value));
    }
    return 0;
}

int giveAttributes(int fd, const FileAttributes& attributes)
{
    const struct stat& old = attributes.status;
    struct stat own = {};
    if (::fstat(fd, &own) != 0)
        return errno;
    // The owner first: a change of owner takes a file's capabilities (security.capability) away,
    // which the attributes then give back.
    if ((own.st_uid != old.st_uid || own.st_gid != old.st_gid) &&
        ::fchown(fd, own.st_uid != old.st_uid ? old.st_uid : uid_t(-1),
                 own.st_gid != old.st_gid ? old.st_gid : gid_t(-1)) != 0)
        return errno;

    std::vector<std::string> present;
    if (const int error = listNames(fd, present))
        return error;
    for (const std::string& name : present) {
        const bool kept = std::any_of(attributes.extended.begin(), attributes.extended.end(),
                                      [&name](const auto& entry) { return entry.first == name; });
        if (!kept && ::fremovexattr(fd, name.c_str()) != 0 && errno != ENODATA)
            return errno;
    }
    for (const auto& [name, value] : attributes.extended) {
        std::string current;
        if (readValue(fd, name, current) == 0 && current == value)
            continue; // given by the system already, as a security label is
        if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0)
            return errno;
    }

    // Last: the mode agrees with the access control list just given, whose mask its group bits
    // are. A settings file or a text has no use for set-user-ID or set-group-ID.
    if (::fchmod(fd, old.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO | S_ISVTX)) != 0)
        return errno;
    return 0;
}

} // namespace storage
