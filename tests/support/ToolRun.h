#pragma once

#include "RunTool.h"
#include "language/ULanguage.h"
#include "support/EnvGuard.h"
#include "support/ToolOutput.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <optional>

// sw58302-tool run to its end: in this process through its library (Call_Tool), as most tests
// do, or as a separate process (Run_Tool_Process, SW58302_TOOL of the test's target) where the
// real program matters: its exit status, a terminal, two processes at once.

// The words the tool prints: the English defaults of the text table. Records that keep codes
// are worded with them when a test compares them with the tool's lines.
inline const TText_Table& Tool_English_Texts()
{
    static const TText_Table texts = [] {
        TText_Table table;
        Load_Default_Texts(table);
        return table;
    }();
    return texts;
}

struct Tool_Run
{
    int exit_code = -1; // -1 when a separate process did not end by itself in time
    QByteArray out;
    QByteArray err;
};

// Where a run takes place: its working folder (also its HOME, so that a configuration moved to
// the trash stays inside it) and the folder the tool counts as its own.
struct Tool_Place
{
    QString working_folder;
    QString program_dir = QFileInfo(QStringLiteral(SW58302_TOOL)).absolutePath();
};

// The working folder and its HOME for the life of a run in this process.
class Tool_Working_Folder
{
public:
    explicit Tool_Working_Folder(const QString& folder)
        : m_old(QDir::currentPath())
    {
        if (folder.isEmpty()) {
            return;
        }
        m_home.emplace("HOME", folder.toLocal8Bit());
        m_data.emplace("XDG_DATA_HOME", (folder + QStringLiteral("/xdg")).toLocal8Bit());
        QDir::setCurrent(folder);
    }

    ~Tool_Working_Folder() { QDir::setCurrent(m_old); }

    Tool_Working_Folder(const Tool_Working_Folder&) = delete;
    Tool_Working_Folder& operator=(const Tool_Working_Folder&) = delete;

private:
    QString m_old;
    std::optional<Env_Guard> m_home;
    std::optional<Env_Guard> m_data;
};

inline Tool_Run Call_Tool(const QStringList& arguments, const Tool_Place& place = {})
{
    const Tool_Working_Folder folder(place.working_folder);
    const Captured_Tool_Run run = Run_Tool_Captured(Tool_Arguments(arguments), place.program_dir);
    return {run.exit_code, run.out, run.err};
}

inline Tool_Run Run_Tool_Process(const QStringList& arguments, const QString& working_folder = QString(),
                                 int wait_ms = 30000)
{
    QProcess process;
    if (!working_folder.isEmpty()) {
        process.setWorkingDirectory(working_folder);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), working_folder);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), working_folder + QStringLiteral("/xdg"));
        process.setProcessEnvironment(environment);
    }
    process.start(QStringLiteral(SW58302_TOOL), Tool_Arguments(arguments));
    if (!process.waitForFinished(wait_ms) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitCode(), Tool_Text(process.readAllStandardOutput()), Tool_Text(process.readAllStandardError())};
}
