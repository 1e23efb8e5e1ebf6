#pragma once

#include "facts/BuildFacts.h"

#include <QString>

// The fixed names the program works with: the files it keeps and looks for, in its program folder
// or its settings folder, and the style it shows when no style file names one. The help file's
// name is the build's (CMakeLists.txt), which also builds it.
namespace storage::names {

inline const QString SettingsRecordFile = QStringLiteral("Einst.Dat");
inline const QString StyleFile = QStringLiteral("Styledat.txt");
inline const QString AlphabetFile = QStringLiteral("Alphabet.txt");
inline const QString HelpFile = QString::fromLatin1(facts::HelpFile);
inline const QString Updater = QStringLiteral("Update.Exe");

inline const QString DefaultStyle = QStringLiteral("Lavender Classico");

} // namespace storage::names
