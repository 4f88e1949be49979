#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QLockFile>
#include <QString>

// Leaves at path a lock file as this platform's Qt writes it, naming a process that has ended:
// Qt reads its own lock file differently on each system, so no hand-made format stands in for it.
// False when the file could not be made.
inline bool Write_Lock_Of_An_Ended_Process(const QString& path)
{
    QByteArray content;
    {
        QLockFile real(path);
        if (!real.tryLock(0)) {
            return false;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return false;
        }
        content = file.readAll();
        file.close();
        real.unlock();
    }
    QList<QByteArray> lines = content.split('\n');
    if (lines.size() < 3) {
        return false;
    }
    lines[0] = "2147483000"; // no such process
    QFile stale(path);
    return stale.open(QIODevice::WriteOnly) && stale.write(lines.join('\n')) > 0;
}
