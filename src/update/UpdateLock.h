#pragma once

#include "common/ConfigurationWork.h"
#include "common/Result.h"
#include "common/WorkLock.h"

#include <QString>

// One updater at a time per program folder, also across processes: the configurator and any
// number of sw58302-tool runs share the updaters, the parameter file and the serial ports of one
// folder. The lock is the system's (common/WorkLock.h): it is taken before anything is written
// for an update and handed down to the updater, so it stays held for as long as the updater runs,
// even when the process that started it is killed or stops waiting after its time limit. The lock
// file names the update that holds it, so whoever is refused can say which.
class Update_Lock
{
public:
    explicit Update_Lock(const QString& prog_path);

    // Success when this process holds the folder now. A refusal (kind Busy) names the update
    // that holds it; any other failure says why no lock could be made.
    Result Take(const Work_Description& about);
    void Release() { m_lock.Release(); }
    bool Held() const { return m_lock.Held(); }
    Work_Lock& Lock() { return m_lock; }

    static constexpr int Busy = Work_Held;

    static QString Lock_File_Name() { return QStringLiteral("sw58302-update.lock"); }

private:
    Work_Lock m_lock;
};
