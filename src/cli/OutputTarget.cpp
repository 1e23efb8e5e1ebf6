#include "cli/OutputTarget.h"

#include "cli/CliTexts.h"
#include "cli/Failure.h"
#include "storage/FileReplacement.h"

#include <cerrno>
#include <unistd.h>

namespace cli {
namespace {

[[noreturn]] void fail(const std::string& path, int errnoValue)
{
    throw fileFailure(texts::outputFile(path), errnoValue);
}

std::string endOfLinks(const std::string& path)
{
    std::string end;
    if (const int error = storage::endOfLinks(path, end))
        fail(path, error);
    return end;
}

} // namespace

OutputTarget findOutputTarget(const std::string& path)
{
    // "neu.zk/" names a folder, whether there is one or not: never a file to make.
    if (path.ends_with('/'))
        throw Failure{FileProblem, storage::texts::fileError(texts::outputFile(path),
                                                             storage::texts::FolderNameGiven)};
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
    if (!S_ISREG(existing.st_mode)) {
        // A device, FIFO or socket the user may not write is refused before the password is
        // asked; a FIFO is opened only later, when the first bytes are ready.
        if (::access(path.c_str(), W_OK) != 0)
            fail(path, errno);
        return {OutputTarget::Kind::Direct, path, std::nullopt, existing.st_mode & S_IFMT};
    }
    const std::string file = endOfLinks(path);
    struct stat atEnd
    {
    };
    // A file that the name reaches by another way than its links (/proc/self/fd/1 of a deleted
    // file, say) cannot be replaced by its name: it is written into.
    if (::lstat(file.c_str(), &atEnd) != 0 || atEnd.st_ino != existing.st_ino ||
        atEnd.st_dev != existing.st_dev) {
        if (::access(path.c_str(), W_OK) != 0)
            fail(path, errno);
        return {OutputTarget::Kind::Direct, path, std::nullopt, S_IFREG};
    }
    return {OutputTarget::Kind::Replace, file, existing, 0};
}

} // namespace cli
