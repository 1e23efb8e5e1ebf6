/*
 * Catches every exception that escapes event delivery and shows its message, or a fixed text for a
 * non-standard one, in the error box.
 */
#include "platform/Application.h"

#include "platform/Messages.h"

#include <exception>

namespace platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // The last resort: handlers catch their own errors (HandlerGuard.h).
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        messages::showError(QString::fromUtf8(error.what()));
    } catch (...) {
        messages::showError(QStringLiteral("Unbekannter Fehler"));
    }
    // Reached only after an error: the event counts as handled.
    return true;
}

} // namespace platform
