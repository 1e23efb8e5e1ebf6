#pragma once

#include <optional>
#include <string>
#include <sys/stat.h>

namespace cli {

// What the output file's name stands for, and so how the result gets there.
struct OutputTarget
{
    enum class Kind {
        // A regular file, or nothing yet: the file is replaced (storage::FileReplacement).
        // Through symbolic links, the file they lead to is replaced, and the links stay.
        Replace,
        // A device, a FIFO or a socket: there is nothing to replace, the result is written into it.
        Direct,
    };
    Kind kind = Kind::Replace;
    std::string path;               // Replace: the file at the end of the links; Direct: as given
    std::optional<struct stat> old; // Replace: the file that is there
    mode_t type = 0;                // Direct: S_IFCHR, S_IFBLK, S_IFIFO, S_IFSOCK or S_IFREG
};

// Throws Failure: a folder's name, a folder in the name's place, a loop of links, a device the
// user may not write, and the like.
OutputTarget findOutputTarget(const std::string& path);

} // namespace cli
