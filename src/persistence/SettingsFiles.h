#pragma once

#include <QString>
#include <functional>

class QObject;

// The settings unit's file operations. They work on the globals alone, so the start-up can call
// them before the settings window exists. The settings record's operations show nothing: they
// swallow every file error, and the program goes on. The style file's load, and its save over an
// existing file, raise their errors to the caller, which shows them.

// What the record save does to the settings window: it renames the window and closes it. The
// program links the window once it has made it; before that, and without a window, the save touches
// none.
struct SettingsWindowLink
{
    std::function<void(const QString& caption)> setCaption;
    std::function<void()> close;
};
void linkSettingsWindow(SettingsWindowLink link);
void unlinkSettingsWindow();

// The caption the settings window takes after the first save.
inline const QString SavedCaption = QStringLiteral("Daten erfolgreich gespeichert.");

// The path of the settings record file in the settings folder.
QString settingsRecordPath();

// Loads `datei` from the settings record file if there is one; a short file replaces only the
// leading bytes.
void dateneingabe_lesen(QObject* Sender);
// Saves `datei` (without the password prefix), taking the alphabet from `Schluessel_Neu` into `key`
// and `EncDecKey`; creates the file first when it is missing. Closes the settings window.
void dateneingabe_speichern(QObject* Sender);
// Creates the missing file by the save: the settings folder is made where it is missing, and the
// save makes the file with its whole record, or leaves none.
void dateneingabe_anlegen(QObject* Sender);
// Removes what saves of the settings record and the style file left in the settings folder when
// the program ended in the middle of one (a new file still under its temporary name).
void removeLeftoverSaves();

// The path of the style file in the settings folder.
QString styleFilePath();
// Puts the default style in `Style` and in force; a style the style manager lacks is reported in
// its own error box.
void useDefaultStyle();
// Reads the saved style into `Style` and applies it; without a style file, the default style.
// A file that cannot be read or names no style raises its error to the caller.
void style_lesen();
// The style at start-up: style_lesen, and after an error it raises (shown in the default error
// box) the default style, so that the window opens as usual and its style line tells the truth.
void startupStyle();
// A style chosen in the list: in `Style`, in force and saved. Where the save fails, the style
// that was stored is in `Style` and in force again, and the save's error is raised.
void chooseStyle(const QString& name);
// Writes `Style` to the style file. Replacing an existing file raises its error; creating a new one
// fails silently (a folder that cannot be written).
void style_speichern();
