#pragma once

#include "support/ToolOutput.h"

#include <QProcess>
#include <QStringList>

// sw58302-tool (SW58302_TOOL of the test's target) run to its end as a separate process.

struct Tool_Run
{
    int exit_code = -1; // -1 when it did not end by itself within 30 seconds
    QByteArray out;
    QByteArray err;
};

inline Tool_Run Run_Tool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(SW58302_TOOL), arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitCode(), Tool_Text(process.readAllStandardOutput()), Tool_Text(process.readAllStandardError())};
}
