#pragma once

#include <QApplication>

namespace platform {

// The application object. An exception that leaves an event handler is shown in the default error
// box, and the program goes on with the next event.
class Application : public QApplication
{
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace platform
