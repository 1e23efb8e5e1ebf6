/*
 * Registers the two Tahoma faces from the wine fonts folder with Qt's font database, each only
 * when its file exists.
 */
#include "platform/Fonts.h"

#include <QFile>
#include <QFontDatabase>

namespace platform {

void registerTahoma()
{
    for (const char* path :
         {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"})
        if (QFile::exists(QString::fromLatin1(path)))
            QFontDatabase::addApplicationFont(QString::fromLatin1(path));
}

} // namespace platform
