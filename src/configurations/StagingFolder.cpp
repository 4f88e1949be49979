#include "configurations/StagingFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

const QString kPrefix = QStringLiteral(".staging-");
const QString kLockSuffix = QStringLiteral(".lock");

} // namespace

Staging_Folder::Staging_Folder(const QString& projects_path)
{
    const QDir projects(projects_path);
    for (int attempt = 0; attempt < 16 && m_path.isEmpty(); ++attempt) {
        const QString name =
            kPrefix + QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        // The lock first: a folder that exists always has its holder already, so a cleaner never
        // takes a folder being made for a leftover.
        if (!m_lock.Create(projects.filePath(name + kLockSuffix))) {
            continue;
        }
        if (!QFileInfo::exists(projects.filePath(name)) && projects.mkdir(name)) {
            m_path = projects.filePath(name);
        } else {
            m_lock.Release();
        }
    }
}

Staging_Folder::~Staging_Folder()
{
    if (!m_path.isEmpty() && !m_kept) {
        QDir(m_path).removeRecursively();
    }
    // The lock goes last: until then no cleaner takes the folder for a leftover.
    m_lock.Release();
}

void Remove_Abandoned_Staging_Folders(const QString& projects_path)
{
    const QDir projects(projects_path);
    const QFileInfoList entries = projects.entryInfoList(
        {kPrefix + QLatin1Char('*')}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        // A link is never followed into whatever it names.
        if (entry.isSymLink()) {
            continue;
        }
        if (entry.isDir()) {
            Process_File_Lock lock;
            // No lock file at all: a leftover of a version without one, or of a holder that
            // ended after its folder was gone.
            if (lock.Take_Over(entry.filePath() + kLockSuffix) != Process_File_Lock::Probe::Held) {
                QDir(entry.filePath()).removeRecursively();
            }
            continue;
        }
        if (name.endsWith(kLockSuffix) && !QFileInfo::exists(projects.filePath(name.chopped(kLockSuffix.size())))) {
            // Taken and released: the file goes with the lock.
            Process_File_Lock lock;
            static_cast<void>(lock.Take_Over(entry.filePath()));
        }
    }
}
