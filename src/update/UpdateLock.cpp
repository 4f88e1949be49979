/*
 * Binds the update lock to its file in the program folder and takes it through Take_Work.
 */
#include "update/UpdateLock.h"

#include <QDir>

Update_Lock::Update_Lock(const QString& prog_path)
    : m_lock(QDir(prog_path).filePath(Lock_File_Name()))
{
}

Result Update_Lock::Take(const Work_Description& about)
{
    return Take_Work(m_lock, about);
}
