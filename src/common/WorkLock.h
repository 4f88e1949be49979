#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// What a holder of a work lock tells the others: which work runs, where and since when.
struct Work_Description
{
    QString Kind;          // "update" or "check"
    QString Configuration; // the configuration's folder name
    QString Way;           // "serial" or "ethernet", where the work goes to a converter
    QString Target;        // the serial port or address, where the work has one
    QDateTime Since;
    QString Host;       // the computer the holder runs on
    qint64 Process = 0; // the holder's process id

    QByteArray To_Bytes() const;
    static Work_Description From_Bytes(const QByteArray& bytes);
    // A description as this process gives it: its host, its process, now.
    static Work_Description Of_This_Process(const QString& kind, const QString& configuration, const QString& way = {},
                                            const QString& target = {});
};

// A lock that the operating system holds for as long as any process that holds it lives: the one
// that took it, and a child program it was handed down to (an updater that outlives the process
// that started it, be that process killed, crashed or gone after its time limit). Nothing stale
// can stay behind and nothing needs to be taken over: the system lets go when the last holder
// ends, however it ends. The file itself only says who holds it.
// - Linux and other Unix: flock() on the file; the descriptor is inherited across fork and exec.
// - Windows: the file held open without write sharing; the handle is inherited by CreateProcess.
class Work_Lock
{
public:
    explicit Work_Lock(const QString& path);
    ~Work_Lock();
    Work_Lock(const Work_Lock&) = delete;
    Work_Lock& operator=(const Work_Lock&) = delete;

    enum class Outcome
    {
        Taken,
        Held_Elsewhere, // another process (or another lock object of this one) holds it
        Failed,         // no lock file could be opened here; error() says why
    };

    // Does not wait (beyond a moment for a process that only looks); about is written into the
    // file for the others.
    Outcome Take(const Work_Description& about);
    // Tells the others anew who holds it (the updater that took the hold over, say).
    void Describe(const Work_Description& about);
    // Lets go of this process's hold; a child that the lock was handed down to keeps holding it.
    void Release();
    bool Held() const;
    const QString& Error() const { return m_error; }
    const QString& Path() const { return m_path; }

    // Around the start of a child program: while on, the next child inherits the hold.
    void Hand_Down(bool on);

    // The description of the holder when some process holds the lock at path, else nothing.
    static std::optional<Work_Description> Holder(const QString& path);

private:
    QString m_path;
    QString m_error;
#ifdef Q_OS_WIN
    void* m_handle = nullptr;
#else
    int m_fd = -1;
    bool m_writable = false;
#endif
};
