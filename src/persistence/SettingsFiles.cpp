#include "persistence/SettingsFiles.h"

#include "bridge/U16.h"
#include "codec/LineText.h"
#include "desktop/HandlerGuard.h"
#include "desktop/Messages.h"
#include "desktop/StyleManager.h"
#include "globals/Globals.h"
#include "storage/FileError.h"
#include "storage/FileExists.h"
#include "storage/FileReplacement.h"
#include "storage/FixedNames.h"
#include "storage/SettingsFolder.h"
#include "storage/SettingsRecordFile.h"
#include "storage/StyleFile.h"

#include <exception>

namespace {

// True while the create runs its save: that save makes the file, and must not create again.
bool creatingRecordFile = false;

SettingsWindowLink& settingsWindow()
{
    static SettingsWindowLink link;
    return link;
}

// A settings folder of the user's own is made only when a save needs it. The program folder is
// never made: a save there fails when it is gone.
void makeSettingsFolderForSave()
{
    if (settingsFolder != lpf)
        storage::makeSettingsFolder(settingsFolder);
}

QString trimmedAlphabet(const QString& alphabet)
{
    return qstr(codec::TrimLine(u16(alphabet)));
}

} // namespace

void linkSettingsWindow(SettingsWindowLink link)
{
    settingsWindow() = std::move(link);
}

void unlinkSettingsWindow()
{
    settingsWindow() = {};
}

QString settingsRecordPath()
{
    return settingsFolder + storage::names::SettingsRecordFile;
}

void dateneingabe_lesen(QObject* /*Sender*/)
{
    storage::loadRecord(settingsRecordPath(), datei);
}

void dateneingabe_speichern(QObject* Sender)
{
    const QString path = settingsRecordPath();
    // The create runs this save for a file that is not there yet: the save makes it, with its
    // whole record at once.
    if (storage::fileExists(path) || creatingRecordFile) {
        storage::RecordSaver saver(path);
        if (saver.open()) {
            datei.key.assign(trimmedAlphabet(Schluessel_Neu));
            EncDecKey = datei.key.text();
            if (saver.write(datei) && settingsWindow().setCaption)
                settingsWindow().setCaption(SavedCaption);
        }
    } else {
        dateneingabe_anlegen(Sender);
    }
    if (settingsWindow().close)
        settingsWindow().close();
}

void dateneingabe_anlegen(QObject* Sender)
{
    // The file is not made empty first: a save that failed, or a process that ended, between an
    // empty file and its record would leave a record of nothing behind. The folder is made here;
    // the save makes the file, whole or not at all, and runs only once.
    if (creatingRecordFile)
        return;
    creatingRecordFile = true;
    makeSettingsFolderForSave();
    dateneingabe_speichern(Sender);
    creatingRecordFile = false;
}

void removeLeftoverSaves()
{
    storage::removeLeftovers(settingsFolder,
                             {storage::names::SettingsRecordFile, storage::names::StyleFile});
}

QString styleFilePath()
{
    return settingsFolder + storage::names::StyleFile;
}

void useDefaultStyle()
{
    Style = storage::names::DefaultStyle;
    desktop::trySetStyle(Style);
}

void style_lesen()
{
    const QString path = styleFilePath();
    if (storage::fileExists(path)) {
        Style = storage::readStyleFile(path);
        desktop::setStyle(Style);
    } else {
        useDefaultStyle();
    }
}

void startupStyle()
{
    try {
        style_lesen();
    } catch (const std::exception& error) {
        // Reported as the platform reports any error; the window then opens in the default style,
        // and the style line says so.
        desktop::showErrorBox(error);
        useDefaultStyle();
    }
}

void chooseStyle(const QString& name)
{
    const QString stored = Style;
    Style = name;
    desktop::setStyle(Style);
    try {
        style_speichern();
    } catch (const storage::FileError&) {
        // The new style could not be kept: the stored one comes back, so that what the windows
        // show is what the next start shows.
        Style = stored;
        if (!Style.isEmpty())
            desktop::trySetStyle(Style);
        throw;
    }
}

void style_speichern()
{
    const QString path = styleFilePath();
    if (storage::fileExists(path)) {
        storage::writeStyleFile(path, Style);
        return;
    }
    try {
        makeSettingsFolderForSave();
        storage::writeStyleFile(path, Style);
    } catch (const storage::FileError&) {
        // No style file yet, and none can be made here: the style stays for this run.
    }
}
