#pragma once

#include <QString>

namespace desktop {

class HelpViewer;

// Opens the help window at the topic of `context` in the compiled help file at `chmPath`, or
// brings the open help window to the front at that topic. A file that is missing, unreadable or
// not a help file (a FIFO, device or socket in its place included, refused without waiting on
// it), or that has neither a topic for `context` nor a default topic, is reported in the plain
// message box, naming the path; the help window then stays as it was.
void showHelp(const QString& chmPath, int context);

// The pages of the help window, while one is open; for tests.
HelpViewer* helpWindow();

} // namespace desktop
