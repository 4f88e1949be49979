#include "platform/ProcessFileLock.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>

#include <string>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN
std::wstring Native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// Nobody else may write or lock it while this handle is open; the system deletes the file when the
// last handle closes, also when the process is killed. Not through a link.
HANDLE Open_Lock_File(const QString& path, DWORD disposition)
{
    return ::CreateFileW(Native(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                         FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, disposition,
                         FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}
#else
// A regular file that is still the one at path: between an open and its lock, another process may
// have removed the file and a third made a new one under the name.
bool Still_At(int fd, const QString& path)
{
    struct stat opened
    {
    };
    struct stat named
    {
    };
    return ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)
           && ::lstat(QFile::encodeName(path).constData(), &named) == 0 && opened.st_dev == named.st_dev
           && opened.st_ino == named.st_ino;
}
#endif

} // namespace

Process_File_Lock::~Process_File_Lock()
{
    Release();
}

bool Process_File_Lock::Held() const
{
#ifdef Q_OS_WIN
    return m_handle != nullptr;
#else
    return m_fd >= 0;
#endif
}

bool Process_File_Lock::Create(const QString& path)
{
    Release();
#ifdef Q_OS_WIN
    const HANDLE handle = Open_Lock_File(path, CREATE_NEW);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    m_handle = handle;
#else
    // Close-on-exec: a child started meanwhile (an updater) must not keep the lock alive.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                          S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
    if (fd < 0) {
        return false;
    }
    // A cleaner that came between the open and the lock took the new file for a leftover; it
    // removes it, and this name is given up.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !Still_At(fd, path)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
#endif
    m_path = path;
    return true;
}

Process_File_Lock::Probe Process_File_Lock::Take_Over(const QString& path)
{
    Release();
#ifdef Q_OS_WIN
    const HANDLE handle = Open_Lock_File(path, OPEN_EXISTING);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // A sharing violation is the live holder; anything else that is not "no such file" is
        // left alone as well.
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Probe::Missing : Probe::Held;
    }
    m_handle = handle;
#else
    // Read-only is enough for flock, and lets another user's leftover be judged too.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        return errno == ENOENT ? Probe::Missing : Probe::Held;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return Probe::Held;
    }
    if (!Still_At(fd, path)) {
        ::close(fd);
        return QFile::exists(path) ? Probe::Held : Probe::Missing;
    }
    m_fd = fd;
#endif
    m_path = path;
    return Probe::Taken;
}

void Process_File_Lock::Release()
{
#ifdef Q_OS_WIN
    if (m_handle == nullptr) {
        return;
    }
    // The handle deletes the file as it closes.
    ::CloseHandle(m_handle);
    m_handle = nullptr;
#else
    if (m_fd < 0) {
        return;
    }
    // Removed while still locked: whoever opened it meanwhile finds, once it has the lock, that
    // the name no longer leads to it.
    if (Still_At(m_fd, m_path)) {
        ::unlink(QFile::encodeName(m_path).constData());
    }
    ::close(m_fd);
    m_fd = -1;
#endif
    m_path.clear();
}
