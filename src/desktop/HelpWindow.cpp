/*
 * Builds the help window as a margin-free frame around one HelpViewer, titled by the viewer's
 * window title. Esc and Ctrl+W close it, and the window deletes itself when its viewer is
 * destroyed.
 */
#include "desktop/HelpWindow.h"

#include "desktop/AccessibleRole.h"
#include "desktop/HelpViewer.h"
#include "desktop/WindowPlacement.h"

#include <QShortcut>
#include <QVBoxLayout>

namespace desktop {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent), m_viewer(new HelpViewer(this))
{
    // The help window must not keep the program alive once the main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAccessibleRole(*this, QAccessible::Window);
    setAccessibleRole(*m_viewer, QAccessible::Document);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_viewer);
    // The connection below carries only later changes, so the title the viewer already has is
    // copied once here.
    setWindowTitle(m_viewer->windowTitle());
    connect(m_viewer, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
    connect(m_viewer, &QObject::destroyed, this, &QObject::deleteLater);
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
    setStartSize(*this, {660, 600});
}

} // namespace desktop
