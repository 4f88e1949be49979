/*
 * Detects symbolic links and decides whether a write may pass through them. Check_Named_Output
 * walks a path one link at a time with lstat and readlink, and refuses a link in a sticky,
 * world-writable folder unless the effective user or the folder's owner owns that link.
 * Remove_Own_File_Link deletes a link at a path, so the write that follows creates a regular file
 * instead.
 */
#include "common/LinkSafety.h"

#include "common/CommonTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef Q_OS_UNIX
namespace {

Result Refused(const QString& link)
{
    return Result::Failure(Common_Text().link_refused.arg(QDir::toNativeSeparators(link)));
}

} // namespace
#endif

bool Is_Link(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat status
    {
    };
    // lstat describes the link itself, not its target, so a dangling link still counts as a link.
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
#else
    return QFileInfo(path).isSymLink();
#endif
}

Result Check_Named_Output(const QString& path)
{
#ifdef Q_OS_UNIX
    // As the kernel does, up to its own limit of links in a row.
    constexpr int kMostLinks = 40;
    QString current = QFileInfo(path).absoluteFilePath();
    for (int step = 0; step < kMostLinks; ++step) {
        struct stat link
        {
        };
        // The walk succeeds at the first path that is missing or is not a link.
        if (::lstat(QFile::encodeName(current).constData(), &link) != 0 || !S_ISLNK(link.st_mode)) {
            return {};
        }
        const QString folder = QFileInfo(current).absolutePath();
        struct stat holder
        {
        };
        if (::stat(QFile::encodeName(folder).constData(), &holder) != 0) {
            return Refused(current);
        }
        const bool shared_folder = (holder.st_mode & S_ISVTX) != 0 && (holder.st_mode & S_IWOTH) != 0;
        if (shared_folder && link.st_uid != ::geteuid() && link.st_uid != holder.st_uid) {
            return Refused(current);
        }
        // One link further, as written in the link (readlink), relative to the link's folder.
        QByteArray target(4096, '\0');
        // readlink does not terminate its text, so only length bytes are used below; a length of
        // zero or less is refused.
        const ssize_t length = ::readlink(QFile::encodeName(current).constData(), target.data(), target.size() - 1);
        if (length <= 0) {
            return Refused(current);
        }
        current = QDir::cleanPath(QDir(folder).absoluteFilePath(QFile::decodeName(target.left(length))));
    }
    // Still a link after 40 steps, so the path is refused as a loop would be.
    return Refused(current);
#else
    Q_UNUSED(path);
    return {};
#endif
}

Result Remove_Own_File_Link(const QString& path)
{
    if (!Is_Link(path)) {
        return {};
    }
    if (!QFile::remove(path)) {
        return Result::Failure(Common_Text().own_link.arg(QDir::toNativeSeparators(path)));
    }
    return {};
}
