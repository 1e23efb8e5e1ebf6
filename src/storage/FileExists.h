#pragma once

#include <QString>

namespace storage {

// Whether one of the program's files is there: a regular file, or a link to one. A folder, a link
// without target or any other kind of file does not count.
bool fileExists(const QString& path);

} // namespace storage
