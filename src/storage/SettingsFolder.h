#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Where the program keeps the files a user changes, the settings record and the style file:
// beside the program wherever the user may write there (a build tree, a copy of one's own),
// otherwise in the user's own configuration folder (a program installed for every user under
// /usr, a read-only mount). Nothing here keeps state; the program asks once at start.
namespace storage {

// Whether a file can be made in `folder` now: makes a uniquely named empty file there and removes
// it again. A real attempt, since the permission bits cannot tell: root writes regardless of them,
// and a read-only mount refuses everyone.
bool canCreateFilesIn(const QString& folder);

// The user's own folder for the program, with its trailing '/': $XDG_CONFIG_HOME/chiffrolan/, or
// $HOME/.config/chiffrolan/ where that variable is unset, empty or not an absolute path (the
// system's user database stands in for an unset HOME). Empty when the user has no home folder.
QString userSettingsFolder(const QProcessEnvironment& environment);

// The folder of the settings record and the style file, with its trailing '/': the program folder
// (given with its '/') when files can be made there, the user's own folder otherwise. A program
// folder under /usr/ is never chosen, not even by root, who may make files there: /usr holds what
// is installed, and a run there (the Debian package's, through sudo) keeps its settings in the
// user's folder like every other run of the installed program. Without a home folder it stays
// the program folder, where a save then fails as it would anyway.
QString chooseSettingsFolder(const QString& programFolder, const QProcessEnvironment& environment);

// The folders in which Alphabet.txt is looked for, in order: the settings folder first, then the
// program folder; one folder when both are the same.
QStringList alphabetFolders(const QString& programFolder, const QString& settingsFolder);

// Makes the folder for a save where it is missing, with every missing folder above it, each with
// mode 0700 (only its owner may look inside). True when the path is a folder afterwards. Nothing
// in the way is changed: a file where a folder should be makes it fail. A folder that root makes
// goes to the owner of the folder it is made in: under a user's home, to that user.
bool makeSettingsFolder(const QString& folder);

} // namespace storage
