#include "cli/OutputTarget.h"

#include "cli/CliTexts.h"
#include "cli/Failure.h"

#include <cerrno>
#include <unistd.h>
#include <vector>

namespace cli {
namespace {

// As many links in a row as the system itself follows before it reports a loop.
constexpr int MaxLinks = 40;

[[noreturn]] void fail(const std::string& path, int errnoValue)
{
    throw fileFailure(texts::outputFile(path), errnoValue);
}

// The path that the chain of symbolic links starting at `path` ends in: a file that is not a
// link, or a name where nothing is yet.
std::string endOfLinks(const std::string& path)
{
    std::string current = path;
    for (int links = 0;; ++links) {
        struct stat info
        {
        };
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        if (links == MaxLinks)
            fail(path, ELOOP);
        std::vector<char> target(std::size_t(info.st_size > 0 ? info.st_size : 255) + 1);
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length < 0)
            fail(path, errno);
        const std::string next(target.data(), std::size_t(length));
        current = next.front() == '/' ? next : folderOf(current) + '/' + next;
    }
}

} // namespace

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

OutputTarget findOutputTarget(const std::string& path)
{
    struct stat existing
    {
    };
    if (::stat(path.c_str(), &existing) != 0) {
        if (errno != ENOENT)
            fail(path, errno);
        // Nothing there, or a link to nothing: the new file goes where the links end.
        return {OutputTarget::Kind::Replace, endOfLinks(path), std::nullopt, 0};
    }
    // A folder would only fail at the very end, after all the work.
    if (S_ISDIR(existing.st_mode))
        fail(path, EISDIR);
    // A file the user may not write stays as it is, although the folder would let it be replaced.
    if (::access(path.c_str(), W_OK) != 0)
        fail(path, errno);
    if (!S_ISREG(existing.st_mode))
        return {OutputTarget::Kind::Direct, path, std::nullopt, existing.st_mode & S_IFMT};
    const std::string file = endOfLinks(path);
    struct stat atEnd
    {
    };
    // A file that the name reaches by another way than its links (/proc/self/fd/1 of a deleted
    // file, say) cannot be replaced by its name: it is written into.
    if (::lstat(file.c_str(), &atEnd) != 0 || atEnd.st_ino != existing.st_ino ||
        atEnd.st_dev != existing.st_dev)
        return {OutputTarget::Kind::Direct, path, std::nullopt, S_IFREG};
    return {OutputTarget::Kind::Replace, file, existing, 0};
}

} // namespace cli
