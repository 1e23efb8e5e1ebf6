#include "desktop/Fonts.h"

#include <QFile>
#include <QFontDatabase>

namespace desktop {

void registerTahoma()
{
    // Only the regular face. The bold file of the wine fonts holds bold pictures for small sizes
    // only; its outlines, which Qt draws, are the regular ones. Without a bold face Qt draws bold
    // from the regular outlines itself.
    const QString regular = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
    if (QFile::exists(regular))
        QFontDatabase::addApplicationFont(regular);
}

QFont tahoma(int points, bool bold)
{
    QFont font(QStringLiteral("Tahoma"), points);
    font.setBold(bold);
    return font;
}

QFont windowFont()
{
    return tahoma(8);
}

} // namespace desktop
