#include "update/UpdateLock.h"

#include "common/AtomicFile.h"
#include "common/BoundedFile.h"

#include <QDir>
#include <QFile>

namespace {

// The description is one short line; a bigger file is not ours.
constexpr qint64 kAboutLimit = 4096;

} // namespace

Update_Lock::Update_Lock(const QString& prog_path)
    : m_prog_path(prog_path)
    , m_lock(std::make_unique<QLockFile>(QDir(prog_path).filePath(Lock_File_Name())))
{
    // An updater may run for minutes: only a holder that has ended makes the lock stale.
    m_lock->setStaleLockTime(0);
}

Update_Lock::~Update_Lock()
{
    Release();
}

bool Update_Lock::Take(const QString& what_runs)
{
    if (m_held) {
        return true;
    }
    if (!m_lock->tryLock(0)) {
        return false;
    }
    m_held = true;
    // Told to the others only; a description that cannot be written leaves the lock as it is.
    (void)Write_File_Atomically(QDir(m_prog_path).filePath(About_File_Name()), what_runs.toUtf8());
    return true;
}

void Update_Lock::Release()
{
    if (!m_held) {
        return;
    }
    QFile::remove(QDir(m_prog_path).filePath(About_File_Name()));
    m_lock->unlock();
    m_held = false;
}

QString Update_Lock::Holder() const
{
    const Bounded_Read read = Read_File_Bounded(QDir(m_prog_path).filePath(About_File_Name()), kAboutLimit);
    return read.ok() ? QString::fromUtf8(read.bytes).simplified() : QString();
}
