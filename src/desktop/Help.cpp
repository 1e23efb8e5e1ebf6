/*
 * Opens the help window at a context's topic in a compiled help file. showHelp opens a ChmFile,
 * looks up the topic and reads that page once, and stops at the first failure with a plain message
 * from problemText. Only after all three steps succeed is the file handed to the single viewer,
 * which is kept in a function-local QPointer. The help window is created on first use, and created
 * again if the viewer has since been destroyed.
 */
#include "desktop/Help.h"

#include "desktop/HelpViewer.h"
#include "desktop/HelpWindow.h"
#include "desktop/Messages.h"
#include "desktop/WindowPlacement.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>

namespace desktop {
namespace {

using helpfile::ChmFile;

// The pages of the help window, while it is open.
QPointer<HelpViewer>& theViewer()
{
    // The QPointer turns null once the viewer is deleted, so the next showHelp builds a new window
    // instead of using a dangling one.
    static QPointer<HelpViewer> viewer;
    return viewer;
}

// The texts of the help's messages, all in one place.
QString problemText(const ChmFile& file, int context, bool pageUnreadable)
{
    const QString path = QDir::toNativeSeparators(file.path());
    switch (file.status()) {
    case ChmFile::Status::Missing:
        return QStringLiteral("Die Hilfe-Datei wurde nicht gefunden:\n%1").arg(path);
    case ChmFile::Status::Unreadable:
        return QStringLiteral("Die Hilfe-Datei konnte nicht geöffnet werden:\n%1\n\n"
                              "Sie darf nicht gelesen werden.")
            .arg(path);
    case ChmFile::Status::NotChm:
        return QStringLiteral("Die Hilfe-Datei konnte nicht geöffnet werden:\n%1\n\n"
                              "Sie ist keine vollständige CHM-Hilfedatei.")
            .arg(path);
    case ChmFile::Status::Open:
        break;
    }
    // Only an opened file reaches here: a page that could not be read is reported as damage,
    // otherwise the topic was empty.
    if (pageUnreadable)
        return QStringLiteral("Die Hilfe-Datei konnte nicht gelesen werden:\n%1\n\n"
                              "Sie ist beschädigt.")
            .arg(path);
    return QStringLiteral("Die Hilfe-Datei enthält weder ein Thema zur Hilfe-Kennung %1 "
                          "noch eine Startseite:\n%2")
        .arg(context)
        .arg(path);
}

} // namespace

void showHelp(const QString& chmPath, int context)
{
    auto file = std::make_unique<ChmFile>(chmPath);
    if (!file->isOpen()) {
        messages::showMessage(problemText(*file, context, false));
        return;
    }
    // An empty topic gets the message that the file has neither a topic for the context nor a
    // start page.
    const QString topic = file->topicForContext(static_cast<std::uint32_t>(context));
    if (topic.isEmpty()) {
        messages::showMessage(problemText(*file, context, false));
        return;
    }
    // The page is read while the file is still local, so a damaged file returns here and the
    // viewer keeps the file it already shows.
    if (!file->read(HelpViewer::urlForTopic(topic).path())) {
        messages::showMessage(problemText(*file, context, true));
        return;
    }

    QPointer<HelpViewer>& viewer = theViewer();
    if (!viewer) {
        // The window has no parent, so it is deleted when the application is about to quit rather
        // than with some owner.
        auto* window = new HelpWindow;
        viewer = window->viewer();
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
    }
    viewer->showTopic(std::move(file), topic);
    QWidget* window = viewer->window();
    // Only a window that is not yet shown is centred; an open one keeps where the user put it.
    if (!window->isVisible())
        placeCentred(*window);
    window->show();
    window->raise();
    window->activateWindow();
}

HelpViewer* helpWindow()
{
    return theViewer();
}

} // namespace desktop
