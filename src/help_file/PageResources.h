#pragma once

#include "help_file/ChmFile.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

namespace helpfile {

// The help window's addresses name objects of the open help file by the scheme "chm":
// "chm:/start.html" is the object "/start.html".
inline constexpr char HelpScheme[] = "chm";

// The address of a topic (an object path, maybe with "#anchor").
QUrl urlForTopic(const QString& topic);

// No page, style sheet or picture of a help file comes near this size; a larger one, and a
// data: address holding more, is not shown.
inline constexpr qsizetype LargestResource = 4 * 1024 * 1024;

// What a help page may load by the address `reference`, relative to the page at `page`: an
// object of its own help file, or what a data: address holds. Nothing for every other address (a
// file of the system, a device, anything on the network or of another scheme), for an object the
// file lacks or cannot unpack, and for anything larger than LargestResource. The help window
// shows only what comes from here.
std::optional<QByteArray> pageResource(const ChmFile& file, const QUrl& page,
                                       const QUrl& reference);

// Whether a link that the user follows leaves the help file for the desktop's browser or mail
// program (http, https, mailto). Every other link outside the help file leads nowhere.
bool opensOutside(const QUrl& link);

} // namespace helpfile
