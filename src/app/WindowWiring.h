#pragma once

#include "persistence/SettingsFiles.h"
#include "ui/main_window/TForm1.h"
#include "ui/settings_window/TForm2.h"

#include <QGuiApplication>
#include <QWindow>

// How the program's two windows meet. Neither knows the other: the main window asks for the
// settings window, the settings window reports a chosen style and asks the program to end, and
// the settings unit's record save renames and closes the settings window. While an object of this
// class lives, these requests reach the other window.
class WindowWiring
{
public:
    WindowWiring(TForm1& mainWindow, TForm2& settingsWindow)
    {
        linkSettingsWindow(
            {[&settingsWindow](const QString& caption) { settingsWindow.setWindowTitle(caption); },
             [&settingsWindow] { settingsWindow.close(); }});
        QObject::connect(&mainWindow, &TForm1::settingsRequested, &settingsWindow,
                         [&mainWindow, &settingsWindow] {
                             keepAboveMainWindow(settingsWindow, mainWindow);
                             settingsWindow.open();
                         });
        QObject::connect(&settingsWindow, &TForm2::styleChosen, &mainWindow, &TForm1::showStyle);
        // Closing the main window ends the program, the settings window with it.
        QObject::connect(&settingsWindow, &TForm2::quitRequested, &mainWindow, &QWidget::close);
    }
    ~WindowWiring() { unlinkSettingsWindow(); }
    WindowWiring(const WindowWiring&) = delete;
    WindowWiring& operator=(const WindowWiring&) = delete;

private:
    // On Wayland the settings window belongs to the main window (a transient window): Wayland
    // lets no program place its own windows, so this is all the program can say about where the
    // settings window stands; the compositor keeps it above the main window, and most place it
    // over the main window. Elsewhere the settings window places itself.
    static void keepAboveMainWindow(QWidget& settingsWindow, QWidget& mainWindow)
    {
        if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            return;
        settingsWindow.winId(); // makes its QWindow
        mainWindow.winId();
        settingsWindow.windowHandle()->setTransientParent(mainWindow.windowHandle());
    }
};
