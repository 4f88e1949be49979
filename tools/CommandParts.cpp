/*
 * Provides pieces that several subcommands share: the --json and --quiet flags, and a line check
 * for two options that exclude each other. It also loads a folder's ParGen.xml with its errors
 * reported on the streams, and saves a device check, reporting a history failure.
 */
#include "CommandParts.h"

#include <QDir>
#include <QFileInfo>

Option_Declaration Json_Option()
{
    return {"json", {}, "one JSON object instead of the table"};
}

Option_Declaration Quiet_Option()
{
    return {"quiet", {}, "no progress on stderr"};
}

QString Exactly_One_Of(const Command_Line& line, const QString& first, const QString& second)
{
    // Equal Is_Set results mean both or neither were given; for example, tcp and serial then give
    // "expects either --tcp or --serial".
    return line.Is_Set(first) == line.Is_Set(second) ? QStringLiteral("expects either --%1 or --%2").arg(first, second)
                                                     : QString();
}

bool Load_Configuration(const QString& command, const QString& folder, TParGen_Values& values, Tool_Streams& streams)
{
    if (!QFileInfo(folder).isDir()) {
        Report_Error(streams, command, QStringLiteral("%1 is not a folder").arg(folder));
        return false;
    }
    const QString path = QDir(folder).filePath(QStringLiteral("ParGen.xml"));
    if (const Result read = Read_ParGen_File(path, values); !read.ok()) {
        Report_Error(streams, command, read.error());
        return false;
    }
    return true;
}

Device_Check_Saved Save_Check(const QString& command, const Device_Check_Record& record, const TText_Table& texts,
                              Tool_Streams& streams)
{
    // Only the history failure is reported here; the caller gets the whole result and handles the
    // result file itself.
    const Device_Check_Saved saved = Save_Device_Check(record, texts);
    if (!saved.history.ok()) {
        Report_Error(streams, command,
                     QStringLiteral("the check is not in the update history: ") + saved.history.error());
    }
    return saved;
}
