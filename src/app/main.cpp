#include "app/WindowWiring.h"
#include "globals/Globals.h"
#include "platform/Application.h"
#include "platform/Fonts.h"
#include "platform/StyleManager.h"
#include "platform/WindowPlacement.h"
#include "storage/FixedNames.h"
#include "ui/main_window/TForm1.h"
#include "ui/settings_window/TForm2.h"

#include <QDirIterator>
#include <QIcon>

namespace {

// The program's icon in every size compiled in, for the windows and the task bar.
QIcon programIcon()
{
    QIcon icon;
    QDirIterator pictures(QStringLiteral(":/icons/hicolor"),
                          {QStringLiteral(CHIFFROLAN_APP_ID ".png")}, QDir::Files,
                          QDirIterator::Subdirectories);
    while (pictures.hasNext())
        icon.addFile(pictures.next());
    return icon;
}

} // namespace

int main(int argc, char** argv)
{
    platform::Application application(argc, argv);
    application.setWindowIcon(programIcon());
    // The desktop matches the windows to the menu entry by it.
    application.setDesktopFileName(QStringLiteral(CHIFFROLAN_APP_ID));
    initialiseProgramGlobals();
    platform::registerTahoma();
    platform::trySetStyle(storage::names::DefaultStyle);

    // Creating the main window runs its start-up sequence.
    TForm1 mainWindow;
    // The settings window stays hidden until the user opens it.
    TForm2 settingsWindow;
    const WindowWiring wiring(mainWindow, settingsWindow);

    platform::placeCentred(mainWindow);
    mainWindow.show();
    return application.exec();
}
