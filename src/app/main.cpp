#include "app/Globals.h"
#include "platform/Application.h"
#include "platform/Fonts.h"
#include "platform/StyleManager.h"
#include "ui/main_window/TForm1.h"
#include "ui/settings_window/TForm2.h"

#include <QScreen>

int main(int argc, char** argv)
{
    platform::Application application(argc, argv);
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
