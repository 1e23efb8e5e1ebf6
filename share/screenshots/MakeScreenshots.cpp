// Writes the screenshots that the program's AppStream metadata shows: the main window while a text
// is written, the main window with the text encoded, and the settings window. The windows are drawn
// offscreen in the default style, over a temporary program folder.
//
//   QT_QPA_PLATFORM=offscreen chiffrolan_screenshots <folder>

#include "desktop/Application.h"
#include "desktop/Fonts.h"
#include "desktop/Messages.h"
#include "desktop/StyleManager.h"
#include "globals/Globals.h"
#include "ui/main_window/TForm1.h"
#include "ui/settings_window/TForm2.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

const QString SampleText =
    QStringLiteral("Liebe Anna,\n"
                   "der Schlüssel zum Gartenhaus liegt unter dem dritten Blumentopf links.\n"
                   "Bitte gieß die Tomaten am Mittwoch und am Samstag.\n"
                   "Viele Grüße\n"
                   "Jonas\n");

bool save(QWidget& window, const QString& path)
{
    const bool saved = window.grab().save(path, "PNG");
    QTextStream(stderr) << (saved ? "geschrieben: " : "FEHLER beim Schreiben: ") << path << '\n';
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    desktop::Application application(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "Aufruf: chiffrolan_screenshots <Ordner>\n";
        return 2;
    }
    const QString target = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();

    // A program folder of its own, with the help file present so that the start is the usual one.
    QTemporaryDir folder;
    lpf = folder.path() + u'/';
    settingsFolder = lpf;
    version = programVersion();
    QFile(lpf + QStringLiteral("Chiffrolan-Hilfe.chm")).open(QIODevice::WriteOnly);

    // Any message box would spoil the pictures: report it and stop.
    bool messageShown = false;
    desktop::messages::setTestHook([&messageShown](const desktop::messages::Message& message) {
        QTextStream(stderr) << "Unerwartete Meldung: " << message.text << '\n';
        messageShown = true;
    });

    desktop::registerTahoma();
    TForm1 mainWindow;
    TForm2 settingsWindow;
    mainWindow.show();

    bool saved = true;
    mainWindow.Button7Click(mainWindow.Button7);
    mainWindow.Button1Click(mainWindow.Button1);
    mainWindow.Memo1->setPlainText(SampleText);
    mainWindow.RzSpinner1->setValue(8);
    mainWindow.Edit1->setText(QStringLiteral("Tomate42"));
    saved &= save(mainWindow, target + QStringLiteral("/klartext.png"));

    mainWindow.Button3Click(mainWindow.Button3);
    saved &= save(mainWindow, target + QStringLiteral("/zerkrypten.png"));

    settingsWindow.addStyleNames(desktop::styleNames());
    settingsWindow.show();
    const auto current = settingsWindow.ListBox1->findItems(Style, Qt::MatchFixedString);
    if (!current.isEmpty())
        settingsWindow.ListBox1->setCurrentItem(current.front());
    saved &= save(settingsWindow, target + QStringLiteral("/einstellungen.png"));

    desktop::messages::setTestHook({});
    return saved && !messageShown ? 0 : 1;
}
