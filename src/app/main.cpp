#include "app/WindowWiring.h"
#include "desktop/Application.h"
#include "desktop/DisplayPlatform.h"
#include "desktop/Fonts.h"
#include "desktop/PictureFilesIcon.h"
#include "desktop/WindowPlacement.h"
#include "facts/BuildFacts.h"
#include "globals/Globals.h"
#include "persistence/SettingsFiles.h"
#include "ui/main_window/TForm1.h"
#include "ui/settings_window/TForm2.h"

#include <vector>

namespace {

// The program's icon in every size compiled in, for the windows and the task bar; its pictures are
// decoded when a platform first shows one.
QIcon programIcon()
{
    QList<desktop::IconPicture> pictures;
    for (const int size : facts::WindowIconSizes)
        pictures.append({QStringLiteral(":/icons/hicolor/%1x%1/apps/%2.png")
                             .arg(size)
                             .arg(QLatin1String(facts::AppId)),
                         size});
    return desktop::pictureFilesIcon(pictures);
}

} // namespace

int main(int argc, char** argv)
{
    // The display platform is chosen before the application object exists, and handed to it as
    // Qt's -platform argument, so that programs started from here choose for themselves.
    const desktop::SessionEnvironment session = desktop::currentSessionEnvironment();
    const desktop::WaylandCompositor compositor = desktop::isWaylandSession(session)
                                                      ? desktop::probeWaylandCompositor()
                                                      : desktop::WaylandCompositor{};
    QByteArray displayPlatform = desktop::chooseDisplayPlatform(session, compositor).toLatin1();
    char platformOption[] = "-platform";
    std::vector<char*> arguments(argv, argv + argc);
    if (!displayPlatform.isEmpty())
        arguments.insert(arguments.end(), {platformOption, displayPlatform.data()});
    int argumentCount = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);

    desktop::Application application(argumentCount, arguments.data());
    desktop::setSelectionRule(desktop::selectionRule(QGuiApplication::platformName(), compositor));
    application.setWindowIcon(programIcon());
    // The desktop matches the windows to the menu entry by it.
    application.setDesktopFileName(QString::fromLatin1(facts::AppId));
    initialiseProgramGlobals();
    desktop::registerTahoma();
    QApplication::setFont(desktop::windowFont());
    // The windows are made in the default style, which their start-up then replaces by the
    // saved one.
    useDefaultStyle();

    // Creating the main window runs its start-up sequence.
    TForm1 mainWindow;
    // The settings window stays hidden until the user opens it.
    TForm2 settingsWindow;
    const WindowWiring wiring(mainWindow, settingsWindow);

    desktop::placeCentred(mainWindow);
    mainWindow.show();
    return application.exec();
}
