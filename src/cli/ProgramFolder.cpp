/*
 * Gives the running executable's folder by reading the /proc/self/exe link.
 */
#include "cli/ProgramFolder.h"

#include <climits>
#include <unistd.h>

namespace cli {

std::string programFolder()
{
    char path[PATH_MAX + 1];
    const ssize_t length = ::readlink("/proc/self/exe", path, PATH_MAX);
    if (length <= 0)
        return {};
    const std::string executable(path, static_cast<std::size_t>(length));
    // With no '/', npos + 1 wraps to 0, giving an empty string.
    return executable.substr(0, executable.rfind('/') + 1);
}

} // namespace cli
