#pragma once

// Ends the event loop once a window has been painted for the first time, so that a start-up
// measured from outside (wall time and peak memory of the process) stops at the moment the user
// would see the window.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace bench {

class Quit_After_First_Paint : public QObject
{
public:
    explicit Quit_After_First_Paint(QWidget* window)
        : m_window(window)
    {
        m_window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Paint) {
            m_window->removeEventFilter(this);
            // Queued: the children paint in the same pass, after the window itself.
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget* m_window;
};

} // namespace bench
