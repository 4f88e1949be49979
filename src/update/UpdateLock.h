#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// One updater at a time per program folder, also across processes: the configurator and any
// number of sw58302-tool runs share the updaters, the parameter file and the serial ports of one
// folder. A lock file beside the program says that an updater runs; a second file beside it
// names that update, so whoever is refused can say which update holds the folder. A lock left by
// a process that has ended is taken over.
class Update_Lock
{
public:
    explicit Update_Lock(const QString& prog_path);
    ~Update_Lock();

    // True when this process holds the folder now; what_runs names the update for the others.
    bool Take(const QString& what_runs);
    void Release();
    bool Held() const { return m_held; }
    // The update that holds the folder, as its holder named it (empty when unknown).
    QString Holder() const;

    static QString Lock_File_Name() { return QStringLiteral("sw58302-update.lock"); }
    static QString About_File_Name() { return QStringLiteral("sw58302-update.running"); }

private:
    QString m_prog_path;
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};
