#pragma once

#include "storage/Dateien.h"

#include <QString>
#include <cstdint>

// The program's shared state. Each global lives from start-up to the end of the process; strings
// start empty and numbers at 0 unless set below.

// The program folder, with its trailing '/': the help file, the updater and Alphabet.txt.
extern QString lpf;
// The folder of the settings record and the style file, with its trailing '/': the program folder
// when the user may write there, the user's own configuration folder otherwise. Chosen at start.
extern QString settingsFolder;
// The version, shown behind the title.
extern QString version;
// The help file's path, kept for the check at start-up.
extern QString chmFile;
// The name of the style in force.
extern QString Style;
// The alphabet of the line codec.
extern QString EncDecKey;
// The result of the last codec call.
extern QString name2;
// The encoded text being decoded at start-up.
extern QString Namen;
// The alphabet as the runs pass it on: Schluessel_alt to Schluessel_Neu to the record's key.
extern QString Schluessel_alt;
extern QString Schluessel_Neu;
// 1 once the plaintext view had the focus; Enter is swallowed while it is 0.
extern std::int32_t aus;
// Counts the characters typed into the password field since the last clear.
extern std::int32_t r_taste;
// Half of the main window's width, the axis of its horizontal layout.
extern double breit;
// The settings record in memory.
extern storage::dateien datei;

// Sets the program folder from the executable's folder, the settings folder and the version text.
void initialiseProgramGlobals();
// The program's version, as the project states it.
QString programVersion();
// Returns every global to its value at process start; for tests.
void resetGlobals();
