#include "common/FolderLock.h"

#include "common/CommonTexts.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A live holder keeps its lock this long at most: our writes take milliseconds.
constexpr int kStaleMs = 30000;

} // namespace

QString Folder_Lock_File_Name()
{
    return QStringLiteral(".sw58302.lock");
}

Folder_Lock::Folder_Lock(const QString& folder, int wait_ms)
    : m_folder(folder)
    , m_wait_ms(wait_ms > 0 ? wait_ms : kDefaultWaitMs)
    , m_lock(QDir(folder).filePath(Folder_Lock_File_Name()))
{
    m_lock.setStaleLockTime(kStaleMs);
}

Result Folder_Lock::Acquire()
{
    if (m_lock.isLocked() || m_lock.tryLock(m_wait_ms)) {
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
