#include "update/UpdateLock.h"

#include "common/ConfigurationWork.h"

#include <QDir>

Update_Lock::Update_Lock(const QString& prog_path)
    : m_lock(QDir(prog_path).filePath(Lock_File_Name()))
{
}

Result Update_Lock::Take(const Work_Description& about)
{
    switch (m_lock.Take(about)) {
    case Work_Lock::Outcome::Taken:
        return {};
    case Work_Lock::Outcome::Held_Elsewhere:
        return Result::Failure(
            Work_In_Words(Work_Lock::Holder(m_lock.Path()).value_or(Work_Description{}), m_lock.Path()), Busy);
    case Work_Lock::Outcome::Failed:
        break;
    }
    return Result::Failure(m_lock.Error());
}
