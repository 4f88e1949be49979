#include "common/AtomicFile.h"

#include "common/LinkSafety.h"

#include <QSaveFile>
#include <QThread>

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
#ifdef Q_OS_WIN
    // Windows refuses to replace a file that another program holds open for a moment, as the
    // companion tool does while it shows the settings: the replace is tried again for a second.
    constexpr int kAttempts = 20;
#else
    constexpr int kAttempts = 1;
#endif
    constexpr unsigned long kPauseMs = 50;
    for (int attempt = 1;; ++attempt) {
        bool replace_failed = false;
        const Result written = Write_Once(path, data, replace_failed);
        if (written.ok() || !replace_failed || attempt >= kAttempts) {
            return written;
        }
        QThread::msleep(kPauseMs);
    }
}
