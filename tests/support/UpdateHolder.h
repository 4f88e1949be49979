#pragma once

#include "common/WorkLock.h"

#include <QDateTime>
#include <QHostInfo>

// The description that another process's update of "Plant South" leaves in a lock file, on this
// computer unless host says otherwise: in words "update Plant South, Serial COM9, 2026-12-13 10:00:00".
inline Work_Description Plant_South_Update(const QString& host = QHostInfo::localHostName())
{
    Work_Description about;
    about.Kind = QStringLiteral("update");
    about.Configuration = QStringLiteral("Plant South");
    about.Way = QStringLiteral("serial");
    about.Target = QStringLiteral("COM9");
    about.Since = QDateTime(QDate(2026, 12, 13), QTime(10, 0));
    about.Host = host;
    return about;
}
