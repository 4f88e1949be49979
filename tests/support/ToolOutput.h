#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QStringList>

// What the tests that run sw58302-tool as a separate process share, so they read its output and
// hand it paths alike on every platform.

// The tool's stdout or stderr with LF line ends: on Windows text written there ends its lines
// with CR LF.
inline QByteArray Tool_Text(QByteArray bytes)
{
#ifdef Q_OS_WIN
    bytes.replace("\r\n", "\n");
#endif
    return bytes;
}

// The arguments as the tool gets them. The fixture paths are compiled in without a drive on
// Windows; the tool would take them on the drive of its own working folder.
inline QStringList Tool_Arguments(const QStringList& arguments)
{
#ifdef Q_OS_WIN
    QStringList given;
    for (const QString& argument : arguments) {
        given.append(argument.startsWith(u'/') ? QFileInfo(argument).absoluteFilePath() : argument);
    }
    return given;
#else
    return arguments;
#endif
}
