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
            // Queued: the children paint in the same pass, after the window itself. exit(), not
            // quit(): quit() closes the windows first, and closing the main window saves the
            // settings, which belongs to the end of a session, not to its start.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget* m_window;
};

} // namespace bench
