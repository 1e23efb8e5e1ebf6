/*
 * Answers, through QFileInfo, whether a path names a regular file, following links.
 */
#include "storage/FileExists.h"

#include <QFileInfo>

namespace storage {

bool fileExists(const QString& path)
{
    return QFileInfo(path).isFile();
}

} // namespace storage
