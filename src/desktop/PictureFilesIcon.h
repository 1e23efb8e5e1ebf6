#pragma once

#include <QIcon>
#include <QList>
#include <QSize>
#include <QString>

namespace desktop {

// One square picture file of an icon, and its size in pixels.
struct IconPicture
{
    QString file;
    int size;
};

// An icon made of picture files that are decoded only when a picture is first asked for. Qt's own
// file icons decode every file as it is added: for a window icon that costs the start-up a few
// milliseconds, on platforms that never show it too (offscreen, and Wayland, where the desktop
// takes the icon of the menu entry). The sizes are known without decoding.
QIcon pictureFilesIcon(const QList<IconPicture>& pictures);

} // namespace desktop
