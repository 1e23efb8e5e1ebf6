#pragma once

#include <QString>

namespace storage {

// The file test of the program's files: a regular file, or a link to one. A folder, a link without
// target or any other kind of file does not count.
bool fileExists(const QString& path);

} // namespace storage
