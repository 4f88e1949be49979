/*
 * Implements a cross-process work lock whose holding rests with the operating system, plus a short
 * key=value description written into the lock file for onlookers. Work_Description turns its
 * fields into one line per key and reads them back, looking at no more than 4096 bytes. Take opens
 * or creates the file and claims it exclusively. It retries briefly because Holder grabs the same
 * lock for a moment when it inspects, and once the claim succeeds, Describe writes the
 * description. On Windows exclusivity comes from opening without write sharing, elsewhere from
 * flock on a descriptor. Hand_Down switches inheritance so that a child keeps the hold after this
 * process releases.
 */
#include "common/WorkLock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QThread>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

// The description is a few short lines; a bigger file is not ours.
constexpr qint64 kDescriptionLimit = 4096;

// A process that only looks takes the lock for a moment: a taker tries again for this long.
constexpr int kLookMs = 300;
// With this pause between tries, roughly 20 tries fit into the 300 ms look window.
constexpr unsigned long kPauseMs = 15;

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QByteArray Work_Description::To_Bytes() const
{
    QByteArray bytes;
    const auto line = [&bytes](const char* key, const QString& value) {
        // One line each: a line break in a name would start a line of its own.
        QString flat = value;
        flat.replace(u'\n', u' ').replace(u'\r', u' ');
        bytes += key;
        bytes += '=';
        bytes += flat.toUtf8();
        bytes += '\n';
    };
    line("kind", Kind);
    line("configuration", Configuration);
    line("way", Way);
    line("target", Target);
    // Converting to a fixed offset equal to its own makes the ISO text include the UTC offset; an
    // invalid Since writes an empty value.
    line("since", Since.isValid() ? Since.toOffsetFromUtc(Since.offsetFromUtc()).toString(Qt::ISODate) : QString());
    line("host", Host);
    line("process", QString::number(Process));
    return bytes;
}

Work_Description Work_Description::From_Bytes(const QByteArray& bytes)
{
    Work_Description about;
    // A line cut off at the limit still parses as far as it goes, and unknown keys are skipped.
    for (const QByteArray& raw : bytes.left(kDescriptionLimit).split('\n')) {
        const qsizetype equals = raw.indexOf('=');
        // Skips lines with no '=' and lines that start with it; the value keeps any later '=', so
        // "target=a=b" gives "a=b".
        if (equals <= 0) {
            continue;
        }
        const QByteArray key = raw.left(equals);
        // Trimming means leading or trailing blanks in a value do not survive the round trip.
        const QString value = QString::fromUtf8(raw.mid(equals + 1)).trimmed();
        if (key == "kind") {
            about.Kind = value;
        } else if (key == "configuration") {
            about.Configuration = value;
        } else if (key == "way") {
            about.Way = value;
        } else if (key == "target") {
            about.Target = value;
        } else if (key == "since") {
            // An empty or malformed value gives an invalid QDateTime, the same as an unset Since.
            about.Since = QDateTime::fromString(value, Qt::ISODate);
        } else if (key == "host") {
            about.Host = value;
        } else if (key == "process") {
            about.Process = value.toLongLong();
        }
    }
    return about;
}

Work_Description Work_Description::Of_This_Process(const QString& kind, const QString& configuration,
                                                   const QString& way, const QString& target)
{
    Work_Description about;
    about.Kind = kind;
    about.Configuration = configuration;
    about.Way = way;
    about.Target = target;
    about.Since = QDateTime::currentDateTime();
    about.Host = QHostInfo::localHostName();
    about.Process = QCoreApplication::applicationPid();
    return about;
}

Work_Lock::Work_Lock(const QString& path)
    : m_path(path)
{
}

Work_Lock::~Work_Lock()
{
    // Releasing in the destructor ties this process's hold to the object's lifetime.
    Release();
}

#ifdef Q_OS_WIN

namespace {

// FILE_FLAG_OPEN_REPARSE_POINT opens a link itself rather than its target; error receives
// GetLastError only when the open fails.
HANDLE Open_Exclusive(const QString& path, DWORD disposition, DWORD& error)
{
    // Others may read who holds it, and may delete the folder around it; nobody else may write.
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                                      GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                      disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    error = handle == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    return handle;
}

QString System_Error(DWORD error)
{
    return qt_error_string(static_cast<int>(error));
}

} // namespace

Work_Lock::Outcome Work_Lock::Take(const Work_Description& about)
{
    // Taking again while holding keeps the existing handle and leaves the description unchanged.
    if (Held()) {
        return Outcome::Taken;
    }
    m_error.clear();
    // Holder opens the file exclusively for a moment when it probes, so a sharing violation may be
    // only a look; it is retried every 15 ms until 300 ms have passed.
    QDeadlineTimer look(kLookMs);
    for (;;) {
        DWORD error = ERROR_SUCCESS;
        const HANDLE handle = Open_Exclusive(m_path, OPEN_ALWAYS, error);
        if (handle != INVALID_HANDLE_VALUE) {
            m_handle = handle;
            break;
        }
        // Any other error is not contention, so waiting cannot help; it is reported with the path
        // in native form.
        if (error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION) {
            m_error = QStringLiteral("%1: %2").arg(Native(m_path), System_Error(error));
            return Outcome::Failed;
        }
        if (look.hasExpired()) {
            return Outcome::Held_Elsewhere;
        }
        QThread::msleep(kPauseMs);
    }
    Describe(about);
    return Outcome::Taken;
}

void Work_Lock::Describe(const Work_Description& about)
{
    if (m_handle == nullptr) {
        return;
    }
    const QByteArray bytes = about.To_Bytes();
    DWORD written = 0;
    // Rewinding and truncating first means a shorter description leaves no tail of the previous
    // one.
    SetFilePointer(m_handle, 0, nullptr, FILE_BEGIN);
    SetEndOfFile(m_handle);
    // Told to the others only; a description that cannot be written leaves the lock as it is.
    WriteFile(m_handle, bytes.constData(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    FlushFileBuffers(m_handle);
}

void Work_Lock::Release()
{
    if (m_handle != nullptr) {
        CloseHandle(m_handle);
        m_handle = nullptr;
    }
}

bool Work_Lock::Held() const
{
    return m_handle != nullptr;
}

void Work_Lock::Hand_Down(bool on)
{
    if (m_handle != nullptr) {
        // Only the inherit flag changes; the handle stays open either way.
        SetHandleInformation(m_handle, HANDLE_FLAG_INHERIT, on ? HANDLE_FLAG_INHERIT : 0);
    }
}

std::optional<Work_Description> Work_Lock::Holder(const QString& path)
{
    // Looking never makes the file.
    DWORD error = ERROR_SUCCESS;
    // The probe uses the same share mode as Take, so succeeding proves nobody holds the lock, and
    // the probe is closed at once.
    const HANDLE probe = Open_Exclusive(path, OPEN_EXISTING, error);
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        return std::nullopt;
    }
    // OPEN_EXISTING never creates the file, so a missing file or any non-sharing error reports no
    // holder.
    if (error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION) {
        return std::nullopt;
    }
    // The holder shares reading, so this read-only open succeeds while the lock is held; sharing
    // write and delete keeps the reader from blocking the holder.
    const HANDLE reader = CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                                      GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    // A failed open or read leaves read at 0 and yields a blank description, which still reports a
    // holder.
    QByteArray bytes(kDescriptionLimit, '\0');
    DWORD read = 0;
    if (reader != INVALID_HANDLE_VALUE) {
        if (!ReadFile(reader, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) {
            read = 0;
        }
        CloseHandle(reader);
    }
    return Work_Description::From_Bytes(bytes.left(static_cast<qsizetype>(read)));
}

#else

namespace {

// Never through a link; read-only when the file belongs to someone who let us read it only
// (flock works on any open descriptor, the description is then not ours to write).
int Open_Lock_File(const QString& path, bool create, bool& writable)
{
    const QByteArray name = QFile::encodeName(path);
    const int flags = O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0);
    // With 0644, other users can read the description; O_NOFOLLOW makes the open fail on a symlink
    // instead of following it.
    int fd = ::open(name.constData(), O_RDWR | flags, 0644);
    writable = fd >= 0;
    // Only EACCES gets the read-only retry; writable stays false then, so Describe later writes
    // nothing.
    if (fd < 0 && errno == EACCES) {
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    return fd;
}

QByteArray Read_All(int fd)
{
    QByteArray bytes(kDescriptionLimit, '\0');
    const ssize_t read = ::pread(fd, bytes.data(), static_cast<size_t>(bytes.size()), 0);
    // A failed or empty read gives empty bytes, which From_Bytes turns into a blank description.
    return read > 0 ? bytes.left(read) : QByteArray();
}

} // namespace

Work_Lock::Outcome Work_Lock::Take(const Work_Description& about)
{
    if (Held()) {
        return Outcome::Taken;
    }
    m_error.clear();
    bool writable = false;
    // create is true here, so the first taker makes the file.
    const int fd = Open_Lock_File(m_path, true, writable);
    if (fd < 0) {
        m_error = QStringLiteral("%1: %2").arg(Native(m_path), QString::fromLocal8Bit(std::strerror(errno)));
        return Outcome::Failed;
    }
    QDeadlineTimer look(kLookMs);
    // LOCK_NB keeps each try from blocking. Holder takes a shared lock for a moment, so
    // EWOULDBLOCK and EINTR are retried until 300 ms pass.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || look.hasExpired()) {
            // errno is read before close can change it. Only contention maps to Held_Elsewhere and
            // sets no error text; an EINTR at the deadline counts as Failed.
            const bool busy = errno == EWOULDBLOCK;
            if (!busy) {
                m_error = QStringLiteral("%1: %2").arg(Native(m_path), QString::fromLocal8Bit(std::strerror(errno)));
            }
            ::close(fd);
            return busy ? Outcome::Held_Elsewhere : Outcome::Failed;
        }
        QThread::msleep(kPauseMs);
    }
    // The descriptor is kept only after the lock is won; every other path closes it.
    m_fd = fd;
    m_writable = writable;
    Describe(about);
    return Outcome::Taken;
}

void Work_Lock::Describe(const Work_Description& about)
{
    // A read-only descriptor still holds the flock, but the file keeps whatever description was
    // written before.
    if (m_fd < 0 || !m_writable) {
        return;
    }
    // Told to the others only; a description that cannot be written leaves the lock as it is.
    const QByteArray bytes = about.To_Bytes();
    // Truncating first means a shorter description leaves no tail of the previous one.
    if (::ftruncate(m_fd, 0) == 0) {
        (void)!::pwrite(m_fd, bytes.constData(), static_cast<size_t>(bytes.size()), 0);
    }
}

void Work_Lock::Release()
{
    if (m_fd >= 0) {
        // Closing lets go of this descriptor; a child that inherited it keeps the lock.
        ::close(m_fd);
        m_fd = -1;
    }
}

bool Work_Lock::Held() const
{
    return m_fd >= 0;
}

void Work_Lock::Hand_Down(bool on)
{
    // Clearing FD_CLOEXEC lets the descriptor survive exec into the next child; setting it again
    // keeps later children from inheriting it.
    if (m_fd >= 0) {
        ::fcntl(m_fd, F_SETFD, on ? 0 : FD_CLOEXEC);
    }
}

std::optional<Work_Description> Work_Lock::Holder(const QString& path)
{
    bool writable = false;
    // With create false, looking never makes the file, and a missing file means no holder.
    const int fd = Open_Lock_File(path, false, writable);
    if (fd < 0) {
        return std::nullopt;
    }
    std::optional<Work_Description> holder;
    // A shared lock that succeeds means nobody holds it exclusively, and it is dropped at once;
    // only EWOULDBLOCK counts as held, and any other error gives nothing.
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        ::flock(fd, LOCK_UN);
    } else if (errno == EWOULDBLOCK) {
        holder = Work_Description::From_Bytes(Read_All(fd));
    }
    ::close(fd);
    return holder;
}

#endif
