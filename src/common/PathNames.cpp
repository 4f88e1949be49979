/*
 * Accepts a name only when it is non-empty, is neither dot entry, and holds no slash, backslash or
 * NUL, nor a colon on Windows.
 */
#include "common/PathNames.h"

bool Is_Single_Path_Component(const QString& name)
{
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..")) {
        return false;
    }
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c == QChar(0)) {
            return false;
        }
#ifdef Q_OS_WIN
        if (c == u':') {
            return false; // drive letters and alternate data streams
        }
#endif
    }
    return true;
}
