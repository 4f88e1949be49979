#include "common/BusyWork.h"

#include <QApplication>
#include <QEvent>

Busy_Work& Busy_Work::Instance()
{
    static auto* work = new Busy_Work;
    return *work;
}

void Busy_Work::Begin()
{
    if (m_depth++ == 0) {
        qApp->installEventFilter(this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

void Busy_Work::End()
{
    if (m_depth == 0) {
        return;
    }
    if (--m_depth == 0) {
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
        emit Idle();
    }
}

bool Busy_Work::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    // A text dragged onto an edit, or typed through an input method, changes it as keys do.
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
        return true;
    case QEvent::Close:
        // The close box and Alt+F4 arrive here: a close event that is swallowed but still
        // accepted would close the window all the same.
        event->ignore();
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}
