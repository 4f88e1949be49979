#pragma once

#include <QString>

// An exclusive lock on a file of its own, held by this process until Release or the end of the
// process: the system lets it go when the process ends in any way, kill -9 included. It tells work
// that another live process is still doing from work that a killed one left behind. (Linux:
// flock on a descriptor that no child inherits; Windows: a handle that shares no writing and
// deletes the file when it is closed.)
class Process_File_Lock
{
public:
    Process_File_Lock() = default;
    ~Process_File_Lock();
    Process_File_Lock(const Process_File_Lock&) = delete;
    Process_File_Lock& operator=(const Process_File_Lock&) = delete;

    // Makes the file at path, which must not exist yet, and locks it. False when it exists, cannot
    // be made, or another process took it in the meantime.
    bool Create(const QString& path);

    enum class Probe
    {
        Taken,   // nobody held the file; now this object does
        Held,    // another live process holds it (or it cannot be judged: left alone)
        Missing, // no file at path
    };
    // Takes the lock of an existing file when no live process holds it.
    Probe Take_Over(const QString& path);

    bool Held() const;

    // Removes the file and lets the lock go; nothing when none is held.
    void Release();

private:
    QString m_path;
#ifdef Q_OS_WIN
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};
