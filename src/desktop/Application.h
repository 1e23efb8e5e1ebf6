#pragma once

#include <QApplication>

namespace desktop {

// The application object. An exception that leaves an event handler is shown in the default error
// box, and the program goes on with the next event. Memory that the program frees in large blocks
// goes back to the system at once.
class Application : public QApplication
{
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace desktop
