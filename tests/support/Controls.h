#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

// The control of a window by its object name. A missing control ends the test program with its
// name rather than a crash on a null pointer somewhere later.
template <class T> T* Control(const QObject* window, const char* name)
{
    T* control = window->findChild<T*>(QString::fromLatin1(name));
    if (!control) {
        qFatal("no control %s of the expected kind in %s", name, qPrintable(window->objectName()));
    }
    return control;
}
