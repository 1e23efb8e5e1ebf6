#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>
#include <cstdio>
#include <unistd.h>

// Ends the process as soon as the first window is exposed and its expose event, which paints the
// window, has been handled: the moment the user sees the window. The process ends without tearing
// anything down, so its lifetime is its start-up.
class ExitWhenShown : public QObject
{
public:
    ExitWhenShown() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose) {
            auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isExposed())
                QMetaObject::invokeMethod(
                    this,
                    [] {
                        std::fflush(nullptr);
                        _exit(0);
                    },
                    Qt::QueuedConnection);
        }
        return false;
    }
};
