#pragma once

#include <QString>

// The status line and the title (which the version follows), kept in encoded form with the
// start-up alphabet and decoded when the window is created.
namespace mainwindow::stored {

inline const QString Panel4Text = QStringLiteral(
    "k2kX\u00D02\u00DE\u00F47xkvLV\u00FE\u00D5N\u00CAzE\u00D2\u00C8\u00DBF\u00D2x\u00C2\u00F4Q"
    "\u00FA\u00D5jNeKO\u00D2Y\u00CFnNeky\u00D2\u00C8\u00CE\u00E0t2k\u00CB\u00D2xQ\u00EB\u00E6e"
    "\u00F4\u00F4N2kvt\u00F0\u00CBVL\u00E8K\u00FBL2k4\u00E6\u00FA\u00FEy\u00E6\u00FA\u00D0E");

inline const QString TitleText =
    QStringLiteral("\u00C2e\u00EB\u00CBQxQv\u00D2e\u00CF\u00EB\u00D2\u00C8\u00CE\u00A7");

} // namespace mainwindow::stored
