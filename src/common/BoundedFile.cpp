/*
 * Reads a file whole into memory only when it is a regular file no larger than a given limit, and
 * reports each refusal as a status, a bare reason and a full message. Read_File_Bounded first
 * checks the path by name. It then opens the file through the platform's Open_Regular, which
 * checks the opened object again, and finally reads in chunks up to one byte past the limit. The
 * small helpers above build the result forms that every exit returns.
 */
#include "common/BoundedFile.h"

#include "common/WindowsRetry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Builds a refusal. reason stays bare for callers that put it into their own message, while error
// wraps it with the path in native separators.
Bounded_Read Failure(Bounded_Read::Status status, const QString& path, const QString& reason)
{
    Bounded_Read result;
    result.status = status;
    result.reason = reason;
    result.error = QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), reason);
    return result;
}

// The reason gives the size in raw bytes but the limit in Describe_File_Size form, for example
// 2000000 bytes against "1 MB".
Bounded_Read Too_Large(const QString& path, qint64 size, qint64 limit)
{
    return Failure(Bounded_Read::Status::Too_Large, path,
                   QStringLiteral("the file has %1 bytes, more than the limit of %2 for this kind of file")
                       .arg(size)
                       .arg(Describe_File_Size(limit)));
}

// Success with empty bytes; Read_File_Bounded fills them in after the open.
Bounded_Read Opened()
{
    Bounded_Read result;
    result.status = Bounded_Read::Status::Read;
    return result;
}

Bounded_Read Not_Regular(const QString& path)
{
    return Failure(Bounded_Read::Status::Not_Regular, path, QStringLiteral("not a regular file"));
}

#ifndef Q_OS_WIN
// Opens without blocking (a FIFO that appeared after the check would wait for a writer) and
// checks the opened object itself, so a swap between the check and the open changes nothing.
Bounded_Read Open_Regular(const QString& path, qint64 limit, QFile& file)
{
    // O_NOCTTY keeps a terminal device from becoming the controlling terminal, and O_CLOEXEC keeps
    // the descriptor out of child processes.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // Only ENOENT counts as Missing; any other errno, such as EACCES, is Unreadable with the
        // system's message.
        return Failure(error == ENOENT ? Bounded_Read::Status::Missing : Bounded_Read::Status::Unreadable, path,
                       QString::fromLocal8Bit(std::strerror(error)));
    }
    struct stat info
    {
    };
    // A failing fstat is refused the same way as an object that is not a regular file.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Not_Regular(path);
    }
    if (static_cast<qint64>(info.st_size) > limit) {
        ::close(fd);
        return Too_Large(path, static_cast<qint64>(info.st_size), limit);
    }
    // Blocking mode is restored once the object is known to be a regular file; if F_GETFL fails,
    // the descriptor stays non-blocking.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    // With AutoCloseHandle the QFile closes fd when it closes itself; when the open fails, the
    // descriptor is closed here by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Failure(Bounded_Read::Status::Unreadable, path, file.errorString());
    }
    return Opened();
}
#else
Bounded_Read Open_Regular(const QString& path, qint64 limit, QFile& file)
{
    file.setFileName(path);
    // Refused while another program moves its new copy of the file in place; a file that is gone
    // stays gone.
    if (!Retry_While_Windows_Refuses([&] { return file.open(QIODevice::ReadOnly) || !QFileInfo::exists(path); })
        || !file.isOpen()) {
        // The retry ends with the file either open or gone; a file that is gone also lands here,
        // as Unreadable with QFile's error text.
        return Failure(Bounded_Read::Status::Unreadable, path, file.errorString());
    }
    // A sequential device opened under the name counts as not regular.
    if (file.isSequential()) {
        return Not_Regular(path);
    }
    // This checks the size of the object that is actually open, not the one examined by name.
    if (file.size() > limit) {
        return Too_Large(path, file.size(), limit);
    }
    return Opened();
}
#endif

} // namespace

Bounded_Read Read_File_Bounded(const QString& path, qint64 limit)
{
    // The checks by name give Missing and Not_Regular their exact statuses and refuse an oversized
    // file before any open; Open_Regular repeats them on the opened object.
    const QFileInfo info(path);
    if (!info.exists()) {
        return Failure(Bounded_Read::Status::Missing, path, QStringLiteral("no such file"));
    }
    if (!info.isFile()) {
        return Not_Regular(path);
    }
    if (info.size() > limit) {
        return Too_Large(path, info.size(), limit);
    }

    QFile file;
    Bounded_Read result = Open_Regular(path, limit, file);
    if (!result.ok()) {
        return result;
    }
    // The file may grow after the size check; read one byte past the limit to notice.
    const qint64 size = file.size();
    // Reserves the expected size but never more than limit, so a reported size cannot drive a
    // larger allocation.
    result.bytes.reserve(static_cast<qsizetype>(qBound<qint64>(0, size, limit)));
    char chunk[64 * 1024];
    // bytes never grow past limit + 1, because wanted shrinks to what is left up to that. With
    // limit 100, a first read takes 100 bytes, a second read takes the 101st byte, and the file
    // becomes Too_Large.
    while (result.bytes.size() <= limit) {
        const qint64 wanted = qMin<qint64>(static_cast<qint64>(sizeof chunk), limit + 1 - result.bytes.size());
        const qint64 got = file.read(chunk, wanted);
        if (got < 0) {
            return Failure(Bounded_Read::Status::Unreadable, path, file.errorString());
        }
        // End of file ends the read.
        if (got == 0) {
            break;
        }
        result.bytes.append(chunk, static_cast<qsizetype>(got));
    }
    if (result.bytes.size() > limit) {
        // Reports the larger of the size at open and the bytes read, so a file that grew shows at
        // least limit + 1.
        return Too_Large(path, qMax<qint64>(size, result.bytes.size()), limit);
    }
    return result;
}

// Uses the largest unit that divides the number exactly: 1048576 gives "1 MB", 65536 gives "64
// KB", and 1500 stays "1500 bytes".
QString Describe_File_Size(qint64 bytes)
{
    constexpr qint64 kKilo = 1024;
    constexpr qint64 kMega = 1024 * 1024;
    if (bytes >= kMega && bytes % kMega == 0) {
        return QStringLiteral("%1 MB").arg(bytes / kMega);
    }
    if (bytes >= kKilo && bytes % kKilo == 0) {
        return QStringLiteral("%1 KB").arg(bytes / kKilo);
    }
    return QStringLiteral("%1 bytes").arg(bytes);
}
