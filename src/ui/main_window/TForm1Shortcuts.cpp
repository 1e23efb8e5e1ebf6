#include "ui/main_window/TForm1.h"

#include "controls/Shortcuts.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

namespace keys = controls::shortcuts;

// Each shortcut acts as a click on its control, and only while the user could click it: while the
// control is shown and enabled. A shortcut is the window's: while a message box is open, or while
// another window is active, it does nothing here.
void TForm1::bindShortcuts()
{
    const auto press = [this](const QKeySequence& keys, QAbstractButton* button) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, button, [button] {
            if (button->isVisible() && button->isEnabled())
                button->click();
        });
    };
    press(keys::Help, Button6);
    press(keys::Quit, Button5);
    press(keys::Settings, SpeedButton1);
    press(keys::RandomPassword, SpeedButton2);
    press(keys::ClearPassword, SpeedButton3);
    press(keys::CopyPassword, SpeedButton4);

    auto* toggle = Edit1->findChild<QAction*>(QStringLiteral("passwordVisibilityToggle"));
    auto* shortcut = new QShortcut(keys::ShowPassword, this);
    connect(shortcut, &QShortcut::activated, toggle, [this, toggle] {
        if (Edit1->isVisible() && Edit1->isEnabled())
            toggle->trigger();
    });
}
