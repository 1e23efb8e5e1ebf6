#pragma once

#include <QWidget>

namespace desktop {

class HelpViewer;

// The help window: a frame around the help file's pages, titled by the page shown. It closes with
// Esc and Ctrl+W, as readers of help do, and goes with the pages when they go.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent = nullptr);

    HelpViewer* viewer() const { return m_viewer; }

private:
    HelpViewer* m_viewer;
};

} // namespace desktop
