#pragma once

#include "desktop/Messages.h"
#include "storage/FileError.h"

#include <QObject>
#include <QString>
#include <exception>

namespace desktop {

// Shows an error in the default error box: its text, and for a file error the file and what the
// system said, as the command words them.
inline void showErrorBox(const std::exception& error)
{
    if (const auto* fileError = dynamic_cast<const storage::FileError*>(&error))
        messages::showError(fileError->text(), fileError->detail());
    else
        messages::showError(QString::fromUtf8(error.what()));
}

// Runs an event handler; an error that leaves it is shown in the default error box, and the
// program goes on with the next event. Catching at the handler keeps the error from unwinding
// through Qt's own frames, which are not built for exceptions.
template <typename Handler> void runHandler(Handler&& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        showErrorBox(error);
    }
}

} // namespace desktop

namespace desktop {

// Connects a control's signal to a window's handler, which receives the control as its sender and
// runs guarded as above.
template <typename Control, typename Signal, typename Window>
void bindHandler(Control* control, Signal signal, Window* window, void (Window::*handler)(QObject*))
{
    QObject::connect(control, signal, window, [control, window, handler] {
        runHandler([&] { (window->*handler)(control); });
    });
}

} // namespace desktop
