#include "app/Globals.h"
#include "platform/Application.h"
#include "ui/settings_window/TForm2.h"

int main(int argc, char** argv)
{
    platform::Application application(argc, argv);
    initialiseProgramGlobals();

    // The settings window stays hidden until the user opens it.
    TForm2 settingsWindow;
    Form2 = &settingsWindow;

    return 0;
}
