#pragma once

#include <string>

// Room on the disk that nothing outlives: a file without a name, gone when its last descriptor
// closes, however the process ends.
namespace storage {

// The folder for such room: $TMPDIR, else /tmp.
std::string temporaryFolder();

// A file without a name in `folder`, open for reading and writing (O_TMPFILE). Where the file
// system has no unnamed files, a file made under a name of its own and removed at once: the name
// lasts only between two system calls. The descriptor, or -1 with errno set.
int openUnnamedFile(const std::string& folder);

} // namespace storage
