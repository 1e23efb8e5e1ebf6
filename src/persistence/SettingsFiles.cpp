#include "persistence/SettingsFiles.h"

#include "bridge/U16.h"
#include "codec/LineText.h"
#include "desktop/Messages.h"
#include "desktop/StyleManager.h"
#include "globals/Globals.h"
#include "storage/FileError.h"
#include "storage/FileExists.h"
#include "storage/FixedNames.h"
#include "storage/SettingsFolder.h"
#include "storage/SettingsRecordFile.h"
#include "storage/StyleFile.h"

#include <QFileInfo>
#include <exception>

namespace {

// True while the create runs its save: that save must not create again, whatever it finds.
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
    if (storage::fileExists(path)) {
        storage::RecordSaver saver(path);
        if (saver.open()) {
            datei.key.assign(trimmedAlphabet(Schluessel_Neu));
            EncDecKey = datei.key.text();
            if (saver.write(datei) && settingsWindow().setCaption)
                settingsWindow().setCaption(SavedCaption);
        }
    } else if (!creatingRecordFile) {
        dateneingabe_anlegen(Sender);
    }
    if (settingsWindow().close)
        settingsWindow().close();
}

void dateneingabe_anlegen(QObject* Sender)
{
    const QString path = settingsRecordPath();
    creatingRecordFile = true;
    makeSettingsFolderForSave();
    const bool created = storage::createRecordFile(path);
    dateneingabe_speichern(Sender);
    creatingRecordFile = false;

    // A save that failed after the create must not leave an empty record behind.
    if (created && QFileInfo(path).size() == 0)
        QFile::remove(path);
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
        desktop::messages::showError(QString::fromUtf8(error.what()));
        useDefaultStyle();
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
