#include "desktop/Application.h"

#include "desktop/Messages.h"

#include <exception>
#include <malloc.h>

namespace desktop {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // Large blocks (a run's texts, a text view's buffer) come from the system and go back to it
    // as soon as they are freed. By default glibc raises this threshold each time it frees such a
    // block, and later blocks up to that size then stay in the heap once freed: after a run over
    // ten megabytes its texts went on counting to the process's memory, a third more at the peak.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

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
    return true;
}

} // namespace desktop
