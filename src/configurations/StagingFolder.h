#pragma once

#include "platform/ProcessFileLock.h"

#include <QString>

// A hidden folder under PROJECTS in which a new configuration is put together; it is renamed to
// the configuration's name when everything is in place, and removed again unless it was. A
// leading dot keeps it out of the configuration list while it exists.
//
// A process that is killed leaves its staging folder behind. Beside each folder lies a lock file
// (".staging-XXXXXXXX.lock") that the filling process holds for as long as it lives, so a leftover
// is told from a folder that another process is still filling. The lock file lies beside the
// folder, not in it: Windows does not move a folder that holds an open file.
class Staging_Folder
{
public:
    explicit Staging_Folder(const QString& projects_path);
    ~Staging_Folder();
    Staging_Folder(const Staging_Folder&) = delete;
    Staging_Folder& operator=(const Staging_Folder&) = delete;

    bool Is_Valid() const { return !m_path.isEmpty(); }
    QString Path() const { return m_path; }
    // The folder has been renamed into place: it is not removed.
    void Keep() { m_kept = true; }

private:
    QString m_path;
    Process_File_Lock m_lock;
    bool m_kept = false;
};

// Removes the staging folders under projects_path that no live process fills any more, and lock
// files left without a folder. Folders that another process is filling stay.
void Remove_Abandoned_Staging_Folders(const QString& projects_path);
