#include "app/WindowWiring.h"
#include "facts/BuildFacts.h"
#include "globals/Globals.h"
#include "platform/Application.h"
#include "platform/DisplayPlatform.h"
#include "platform/Fonts.h"
#include "platform/PictureFilesIcon.h"
#include "platform/WindowPlacement.h"
#include "settings/SettingsFiles.h"
#include "ui/main_window/TForm1.h"
#include "ui/settings_window/TForm2.h"

#include <vector>

namespace {

// The program's icon in every size compiled in, for the windows and the task bar; its pictures are
// decoded when a platform first shows one.
QIcon programIcon()
{
    QList<platform::IconPicture> pictures;
    for (const int size : facts::WindowIconSizes)
        pictures.append({QStringLiteral(":/icons/hicolor/%1x%1/apps/%2.png")
                             .arg(size)
                             .arg(QLatin1String(facts::AppId)),
                         size});
    return platform::pictureFilesIcon(pictures);
}

} // namespace

int main(int argc, char** argv)
{
    // The display platform is chosen before the application object exists, and handed to it as
    // Qt's -platform argument, so that programs started from here choose for themselves.
    const platform::SessionEnvironment session = platform::currentSessionEnvironment();
    const platform::WaylandCompositor compositor = platform::isWaylandSession(session)
                                                       ? platform::probeWaylandCompositor()
                                                       : platform::WaylandCompositor{};
    QByteArray displayPlatform = platform::chooseDisplayPlatform(session, compositor).toLatin1();
    char platformOption[] = "-platform";
    std::vector<char*> arguments(argv, argv + argc);
    if (!displayPlatform.isEmpty())
        arguments.insert(arguments.end(), {platformOption, displayPlatform.data()});
    int argumentCount = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);

    platform::Application application(argumentCount, arguments.data());
    platform::setSelectionRule(
        platform::selectionRule(QGuiApplication::platformName(), compositor));
    application.setWindowIcon(programIcon());
    // The desktop matches the windows to the menu entry by it.
    application.setDesktopFileName(QString::fromLatin1(facts::AppId));
    initialiseProgramGlobals();
    platform::registerTahoma();
    QApplication::setFont(platform::windowFont());
    // The windows are made in the default style, which their start-up then replaces by the
    // saved one.
    useDefaultStyle();

    // Creating the main window runs its start-up sequence.
    TForm1 mainWindow;
    // The settings window stays hidden until the user opens it.
    TForm2 settingsWindow;
    const WindowWiring wiring(mainWindow, settingsWindow);

    platform::placeCentred(mainWindow);
    mainWindow.show();
    return application.exec();
}
