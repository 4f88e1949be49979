#include "common/FolderLock.h"

#include "common/CommonTexts.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kDefaultWaitMs = 5000;
// A live holder keeps its lock this long at most: our writes take milliseconds.
constexpr int kStaleMs = 30000;

int& Wait_Ms()
{
    static int wait = kDefaultWaitMs;
    return wait;
}

} // namespace

QString Folder_Lock_File_Name()
{
    return QStringLiteral(".sw58302.lock");
}

int Folder_Lock_Wait_Ms()
{
    return Wait_Ms();
}

void Set_Folder_Lock_Wait_Ms(int milliseconds)
{
    Wait_Ms() = milliseconds > 0 ? milliseconds : kDefaultWaitMs;
}

Folder_Lock::Folder_Lock(const QString& folder)
    : m_folder(folder)
    , m_lock(QDir(folder).filePath(Folder_Lock_File_Name()))
{
    m_lock.setStaleLockTime(kStaleMs);
}

Result Folder_Lock::Acquire()
{
    if (m_lock.isLocked() || m_lock.tryLock(Folder_Lock_Wait_Ms())) {
        return {};
    }
    const QString folder = QDir::toNativeSeparators(m_folder);
    if (m_lock.error() == QLockFile::LockFailedError) {
        return Result::Failure(Common_Text().lock_busy + folder, Busy);
    }
    // No lock file could be made: a folder that vanished or may not be written.
    if (!QFileInfo(m_folder).isDir()) {
        return Result::Failure(QStringLiteral("The configuration folder %1 does not exist").arg(folder));
    }
    return Result::Failure(QStringLiteral("%1: %2").arg(folder, QStringLiteral("no lock file can be made here")));
}
