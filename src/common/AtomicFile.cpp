#include "common/AtomicFile.h"

#include "common/LinkSafety.h"
#include "common/WindowsRetry.h"

#include <QSaveFile>

namespace {

// One try; replace_failed tells that everything but the final replace of the file went well.
Result Write_Once(const QString& path, const QByteArray& data, bool& replace_failed)
{
    replace_failed = false;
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
        replace_failed = true;
        return Result::Failure(QStringLiteral("Cannot save %1: %2").arg(path, file.errorString()));
    }
    return {};
}

} // namespace

Result Write_File_Atomically(const QString& path, const QByteArray& data, Output_Kind kind)
{
    // QSaveFile writes to the target of a link at path and replaces that target.
    if (const Result links = kind == Output_Kind::Own_File ? Remove_Own_File_Link(path) : Check_Named_Output(path);
        !links.ok()) {
        return links;
    }
    // Only the final replace is worth another try: the companion tool may hold the file open for
    // a moment while it shows the settings.
    Result written;
    Retry_While_Windows_Refuses([&] {
        bool replace_failed = false;
        written = Write_Once(path, data, replace_failed);
        return written.ok() || !replace_failed;
    });
    return written;
}
