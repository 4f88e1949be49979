#pragma once

#include "common/Result.h"

#include <QLockFile>
#include <QString>

// The lock of one configuration folder, shared by every process that writes its files (the
// tool's commands, the configurator): a hidden file inside the folder, held around each
// read-modify-write so that two writers never undo each other's changes. A lock left by a
// process that ended is taken over.
class Folder_Lock
{
public:
    // How long Acquire waits for another holder by default: a few seconds.
    static constexpr int kDefaultWaitMs = 5000;

    // wait_ms of 0 or less is the default wait (tests shorten it).
    explicit Folder_Lock(const QString& folder, int wait_ms = kDefaultWaitMs);

    // The kind() of a failed Acquire when another process holds the lock (else 0: no lock file
    // could be made, as in a folder that vanished or may not be written).
    static constexpr int Busy = 1;

    // Waits the lock's wait at most; a failure says that another program
    // holds the folder, or why the lock file could not be made, and the caller changes nothing.
    Result Acquire();
    bool Held() const { return m_lock.isLocked(); }

private:
    QString m_folder;
    int m_wait_ms;
    QLockFile m_lock;
};

// The lock file's name inside the folder: a leading dot keeps it out of listings and archives.
QString Folder_Lock_File_Name();
