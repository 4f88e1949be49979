#pragma once

#include "settings/ParGenModel.h"
#include "support/EnvGuard.h"
#include "support/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <list>

// sw58302-tool update from a program folder of its own: the tool, the stand-in updaters and the
// firmware files side by side, as a technician installs them. Most runs call the command in this
// process with that folder as its own; an updater left running and a folder held by another
// process take the real tool, a separate process. Ethernet
// configurations point at 127.0.0.1, which the echo test reaches on every machine.
namespace {

struct Update_Run
{
    int exit_code = -1;
    QString out;
    QString err;
};

class Program_Folder
{
public:
    Program_Folder()
    {
        const QString tool = m_dir.filePath(QStringLiteral("sw58302-tool") + Exe());
        QFile::copy(QStringLiteral(SW58302_TOOL), tool);
        for (const char* updater : {"Ethernet_Update.exe", "Ser_58302_Update.exe"}) {
            const QString path = m_dir.filePath(QLatin1String(updater));
            QFile::copy(QStringLiteral(SW58302_HELPER_PROGRAM), path);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QDir().mkpath(m_dir.filePath(QStringLiteral("MASTER")));
        for (const char* firmware : {"MASTER/sim58302.sim", "MASTER/Sim58302K.sim"}) {
            QFile file(m_dir.filePath(QLatin1String(firmware)));
            if (file.open(QIODevice::WriteOnly)) {
                file.write("firmware");
            }
        }
    }

    static QString Exe()
    {
#ifdef Q_OS_WIN
        return QStringLiteral(".exe");
#else
        return QString();
#endif
    }

    QString Path(const QString& relative) const
    {
        return m_dir.filePath(relative);
    }

    // A configuration under PROJECTS: Ethernet (type 1, 127.0.0.1) or serial (type 0).
    QString Configuration(const QString& name, int device_type, const QStringList& devices = {"5"}) const
    {
        TParGen_Values values = ParGen_Defaults_Without_File();
        values.Device_Type_Type = device_type;
        values.Ethernet_IP = {"127", "0", "0", "1"};
        values.Port_0_Devices = devices;
        values.Port_Master_TO = QStringLiteral("200");
        const QString folder = Path(QStringLiteral("PROJECTS/") + name);
        QDir().mkpath(folder);
        if (!Write_ParGen_File(QDir(folder).filePath(QStringLiteral("ParGen.xml")), values).ok()) {
            qFatal("cannot write the configuration");
        }
        return folder;
    }

    int Starts() const
    {
        QFile log(Path(QStringLiteral("starts.log")));
        return log.open(QIODevice::ReadOnly) ? static_cast<int>(log.readAll().count("started\n")) : 0;
    }

    // Runs the tool of this folder from another working folder; extra environment for the updaters.
    Update_Run Run(const QStringList& arguments, const QList<QPair<QString, QString>>& environment = {}) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SW58302_HELPER_LOG"), Path(QStringLiteral("starts.log")));
        env.insert(QStringLiteral("SW58302_HELPER_RECORD"), Path(QStringLiteral("arguments.txt")));
        for (const auto& [name, value] : environment) {
            env.insert(name, value);
        }
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(QDir::tempPath());
        QSignalSpy finished(&process, &QProcess::finished);
        process.start(Path(QStringLiteral("sw58302-tool") + Exe()), QStringList{QStringLiteral("update")} + arguments);
        if (!finished.wait(60000) || process.exitStatus() != QProcess::NormalExit) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        return {process.exitCode(), QString::fromUtf8(Tool_Text(process.readAllStandardOutput())),
                QString::fromUtf8(Tool_Text(process.readAllStandardError()))};
    }

    // The command in this process, as the tool of this folder runs it: this folder is its own.
    Update_Run Call(const QStringList& arguments, const QList<QPair<QString, QString>>& environment = {}) const
    {
        // The guards keep the names they are given; the names outlive them.
        QList<QByteArray> names;
        for (const auto& [name, value] : environment) {
            names.append(name.toLatin1());
        }
        std::list<Env_Guard> guards;
        guards.emplace_back("SW58302_HELPER_LOG", Path(QStringLiteral("starts.log")).toLocal8Bit());
        guards.emplace_back("SW58302_HELPER_RECORD", Path(QStringLiteral("arguments.txt")).toLocal8Bit());
        for (qsizetype i = 0; i < environment.size(); ++i) {
            guards.emplace_back(names[i].constData(), environment[i].second.toLocal8Bit());
        }
        const ::Tool_Run run =
            Call_Tool(QStringList{QStringLiteral("update")} + arguments, {QDir::tempPath(), m_dir.path()});
        return {run.exit_code, QString::fromUtf8(run.out), QString::fromUtf8(run.err)};
    }

private:
    QTemporaryDir m_dir;
};

inline bool Echo_Unavailable(const Update_Run& run)
{
    return run.err.contains(QStringLiteral("cannot be sent from this computer"));
}

} // namespace
