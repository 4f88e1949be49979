#include "common/AtomicFile.h"

#include <QSaveFile>

Result Write_File_Atomically(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return Result::Failure(QStringLiteral("Cannot open %1 for writing: %2").arg(path, file.errorString()));
    }
    if (file.write(data) != data.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return Result::Failure(QStringLiteral("Cannot write %1: %2").arg(path, reason));
    }
    // A short write (full disk, file-size limit) can still commit; the flush is what reports it.
    if (!file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return Result::Failure(QStringLiteral("Cannot write %1: %2").arg(path, reason));
    }
    if (!file.commit()) {
        return Result::Failure(QStringLiteral("Cannot save %1: %2").arg(path, file.errorString()));
    }
    return {};
}
