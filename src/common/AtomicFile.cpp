#include "common/AtomicFile.h"

#include "common/LinkSafety.h"

#include <QSaveFile>

Result Write_File_Atomically(const QString& path, const QByteArray& data, Output_Kind kind)
{
    // QSaveFile writes to the target of a link at path and replaces that target.
    if (const Result links = kind == Output_Kind::Own_File ? Remove_Own_File_Link(path) : Check_Named_Output(path);
        !links.ok()) {
        return links;
    }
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
