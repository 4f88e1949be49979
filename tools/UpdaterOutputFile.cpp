/*
 * Keeps a named temporary file that outlives its local handle, so an updater can write to its
 * path. Take returns at most the last Output_Limit bytes and empties the file, and the destructor
 * removes it.
 */
#include "UpdaterOutputFile.h"

#include <QDir>
#include <QFile>

Updater_Output_File::Updater_Output_File()
{
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("sw58302-updater-XXXXXX.txt")));
    // Without this the file would be deleted when the local handle goes out of scope at the end of
    // the constructor.
    file.setAutoRemove(false);
    if (file.open()) {
        m_path = file.fileName();
    }
}

Updater_Output_File::~Updater_Output_File()
{
    if (!m_path.isEmpty()) {
        QFile::remove(m_path);
    }
}

Captured_Output Updater_Output_File::Take()
{
    Captured_Output captured;
    QFile file(m_path);
    if (m_path.isEmpty() || !file.open(QIODevice::ReadWrite)) {
        return captured;
    }
    const qint64 size = file.size();
    captured.truncated = size > Output_Limit;
    if (captured.truncated) {
        // For example, 100 KiB of output seeks to 36 KiB, so the read returns the final 64 KiB.
        file.seek(size - Output_Limit);
    }
    captured.text = QString::fromUtf8(file.read(Output_Limit));
    // Emptied so that the next Take sees only what was written after this one.
    file.resize(0);
    return captured;
}
