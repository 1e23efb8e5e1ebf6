#include "app/Globals.h"
#include "platform/Application.h"
#include "platform/Fonts.h"
#include "platform/StyleManager.h"
#include "ui/main_window/TForm1.h"
#include "ui/settings_window/TForm2.h"

#include <QIcon>
#include <QScreen>

int main(int argc, char** argv)
{
    platform::Application application(argc, argv);
    // The windows show the program's icon, and the desktop matches them to the menu entry.
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(
            QStringLiteral(":/icons/hicolor/%1x%1/apps/" CHIFFROLAN_APP_ID ".png").arg(size),
            QSize(size, size));
    application.setWindowIcon(icon);
    application.setDesktopFileName(QStringLiteral(CHIFFROLAN_APP_ID));
    initialiseProgramGlobals();
    platform::registerTahoma();
    platform::trySetStyle(QStringLiteral("Lavender Classico"));

    // Creating the main window runs its start-up sequence.
    TForm1 mainWindow;
    // The settings window stays hidden until the user opens it.
    TForm2 settingsWindow;
    Form2 = &settingsWindow;

    if (const QScreen* screen = mainWindow.screen())
        mainWindow.move(screen->availableGeometry().center() - mainWindow.rect().center());
    mainWindow.show();
    const int result = application.exec();
    Form2 = nullptr;
    return result;
}
