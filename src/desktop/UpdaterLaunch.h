#pragma once

#include <QString>

// Starting the updater that lies beside the program.
namespace desktop {

// Starts programFolder + "Update.Exe" by that absolute path (never looked up on PATH), with the
// program folder as its working folder, no arguments and a session of its own, and does not wait
// for it. Answers a value above 32 when it started, otherwise the error code: 2 file missing,
// 3 folder missing, 5 access denied (also a folder or a file without execute permission),
// 8 out of memory, 11 not an executable, 31 any other failure.
// programFolder ends in its separator.
int launchUpdater(const QString& programFolder);

// The German text the user reads for an error code of launchUpdater; empty for a code without one.
QString updaterErrorText(int code);

} // namespace desktop
