// The configuration folders from the command line: list, new, duplicate, rename, delete, export
// and import, with the rules and messages of the open and new-configuration dialogs.
#include "ToolCommand.h"
#include "ToolTexts.h"
#include "archives/ConfigurationArchive.h"
#include "common/HiddenCharacters.h"
#include "configurations/ConfigurationFolders.h"
#include "configurations/ConfigurationOperations.h"
#include "configurations/ProgramSettings.h"
#include "language/ULanguage.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The exit status of every configuration command.
constexpr const char* kExitStatus = "0 success, 1 the configurations were left as they were (the reason is\n"
                                    "printed), 2 wrong usage.\n";

// PROGRAM_DIR, the first argument of every configuration command, is a folder.
bool Program_Dir_Ok(const QString& command, const QStringList& arguments, Tool_Streams& streams)
{
    // Reads the first positional without a count check, so it relies on PROGRAM_DIR being declared
    // required. A file or a missing path gives Exit_Failure from the callers, not a usage error.
    if (!QFileInfo(arguments.first()).isDir()) {
        Report_Error(streams, command, QStringLiteral("%1 is not a folder").arg(arguments.first()));
        return false;
    }
    return true;
}

QString Projects_Of(const QString& program_dir)
{
    // Every command works under PROGRAM_DIR/PROJECTS; this only builds the path and creates
    // nothing.
    return QDir(program_dir).filePath(QStringLiteral("PROJECTS"));
}

int Finish(const char* name, const Configuration_Result& result, Tool_Streams& streams)
{
    // Success gives Exit_Ok with nothing printed. Failure prints the result, worded by the tool's
    // texts, on stderr under the command name and gives Exit_Failure.
    if (!result.ok()) {
        Report_Error(streams, name, Configuration_Result_Text(Tool_Texts(), result));
        return Exit_Failure;
    }
    return Exit_Ok;
}

// Keeps Tessaly.xml in step when the configuration it names as open was renamed or deleted.
void Follow_Open_Configuration(const QString& program_dir, const QString& name, const QString& new_name,
                               Tool_Streams& streams, const char* command)
{
    // The settings file sits directly in PROGRAM_DIR, beside PROJECTS. Without it there is no open
    // configuration to follow, and nothing is written.
    const QString path = QDir(program_dir).filePath(QStringLiteral("Tessaly.xml"));
    if (!QFileInfo(path).isFile()) {
        return;
    }
    TProgram_Settings settings;
    // A missing or unusable file gives the defaults, as the configurator reads it.
    static_cast<void>(Read_Program_Settings(path, settings));
    // Only an exact, case-sensitive match with the old name is followed; any other name leaves the
    // file unwritten.
    if (settings.Conf_Name != name) {
        return;
    }
    // Delete passes an empty new name, so the file afterwards names no configuration.
    settings.Conf_Name = new_name;
    const Result written = Write_Program_Settings(path, settings);
    // A failed write is reported but returns nothing, so the caller's exit status stays as the
    // rename or delete left it.
    if (!written.ok()) {
        Report_Error(streams, command, written.error());
    }
}

int Run_List(const Command_Line& line, Tool_Streams& streams)
{
    const QStringList& arguments = line.Positional();
    if (!Program_Dir_Ok("list", arguments, streams)) {
        return Exit_Failure;
    }
    // Names are listed in the order Existing_Configurations gives them; only the printed text is
    // escaped, not the folders.
    for (const QString& name : Existing_Configurations(Projects_Of(arguments[0]))) {
        // A line feed in a name would read as two configurations.
        streams.out << Escape_Hidden_Characters(name) << '\n';
    }
    return Exit_Ok;
}

int Run_New(const Command_Line& line, Tool_Streams& streams)
{
    const QStringList& arguments = line.Positional();
    if (!Program_Dir_Ok("new", arguments, streams)) {
        return Exit_Failure;
    }
    const QString projects = Projects_Of(arguments[0]);
    // A fresh program folder may have no PROJECTS yet. The result of mkpath is not checked here.
    QDir().mkpath(projects);
    const New_Configuration_Outcome outcome = Create_Configuration_Folder(projects, arguments[1]);
    // Only Created succeeds. Every other outcome becomes a failed result carrying
    // New_Configuration_Message's text and goes through Finish like the other commands.
    if (outcome == New_Configuration_Outcome::Created) {
        return Exit_Ok;
    }
    return Finish("new", Configuration_Failure(New_Configuration_Message(outcome)), streams);
}

int Run_Duplicate(const Command_Line& line, Tool_Streams& streams)
{
    const QStringList& arguments = line.Positional();
    if (!Program_Dir_Ok("duplicate", arguments, streams)) {
        return Exit_Failure;
    }
    // Positionals are PROGRAM_DIR, NAME and NEW_NAME in that order; the name rules and the copy
    // are left to Duplicate_Configuration.
    return Finish("duplicate", Duplicate_Configuration(Projects_Of(arguments[0]), arguments[1], arguments[2]), streams);
}

int Run_Rename(const Command_Line& line, Tool_Streams& streams)
{
    const QStringList& arguments = line.Positional();
    if (!Program_Dir_Ok("rename", arguments, streams)) {
        return Exit_Failure;
    }
    const int status =
        Finish("rename", Rename_Configuration(Projects_Of(arguments[0]), arguments[1], arguments[2]), streams);
    // Tessaly.xml is followed only after the rename succeeded, so a refused rename leaves it
    // naming the old name.
    if (status == Exit_Ok) {
        Follow_Open_Configuration(arguments[0], arguments[1], arguments[2], streams, "rename");
    }
    return status;
}

int Run_Delete(const Command_Line& line, Tool_Streams& streams)
{
    const QStringList& arguments = line.Positional();
    if (!Program_Dir_Ok("delete", arguments, streams)) {
        return Exit_Failure;
    }
    const int status = Finish("delete", Delete_Configuration(Projects_Of(arguments[0]), arguments[1]), streams);
    // As with rename, Tessaly.xml is touched only after the delete succeeded, and then it is
    // cleared instead of renamed.
    if (status == Exit_Ok) {
        Follow_Open_Configuration(arguments[0], arguments[1], {}, streams, "delete");
    }
    return status;
}

int Run_Export(const Command_Line& line, Tool_Streams& streams)
{
    const QStringList& arguments = line.Positional();
    if (!Program_Dir_Ok("export", arguments, streams)) {
        return Exit_Failure;
    }
    return Finish("export", Export_Configuration(Projects_Of(arguments[0]), arguments[1], arguments[2]), streams);
}

int Run_Import(const Command_Line& line, Tool_Streams& streams)
{
    const QStringList& arguments = line.Positional();
    if (!Program_Dir_Ok("import", arguments, streams)) {
        return Exit_Failure;
    }
    const QString projects = Projects_Of(arguments[0]);
    // As with new, PROJECTS is created first so an import also works in a program folder that has
    // none.
    QDir().mkpath(projects);
    const Configuration_Result result =
        Import_Configuration(projects, arguments[1], arguments.size() > 2 ? arguments[2] : QString());
    return Finish("import", result, streams);
}

} // namespace

Command_Declaration List_Command()
{
    // Only PROGRAM_DIR is declared, so the line takes exactly one positional argument.
    return {
        .name = "list",
        .summary = "list the configurations under PROGRAM_DIR/PROJECTS",
        .positional = {{"PROGRAM_DIR"}},
        .description = "Lists the configurations under PROGRAM_DIR/PROJECTS, one a line, as the open dialog finds\n"
                       "them.\n",
        .exit_status = kExitStatus,
        .run = &Run_List,
    };
}

Command_Declaration New_Command()
{
    return {
        .name = "new",
        .summary = "create a configuration",
        .positional = {{"PROGRAM_DIR"}, {"NAME"}},
        .description = "Creates the configuration NAME (a folder under PROJECTS with an empty bin folder) by the\n"
                       "name rule of the configurator (see the README): not equal to another name but for case, no\n"
                       "device name of Windows (CON, NUL, COM1, aux.txt...), no dot or blank at the start, no blank\n"
                       "or dot at the end, no control characters or writing-direction marks.\n",
        .exit_status = kExitStatus,
        .run = &Run_New,
    };
}

Command_Declaration Duplicate_Command()
{
    // list_arguments shortens NEW_NAME to NEW in the list of commands only; the usage line of
    // --help still shows NEW_NAME.
    return {
        .name = "duplicate",
        .summary = "copy a configuration's settings into a new one",
        .positional = {{"PROGRAM_DIR"}, {"NAME"}, {"NEW_NAME"}},
        .description = "Creates the configuration NEW_NAME with a copy of NAME's ParGen.xml; the images are not\n"
                       "copied.\n",
        .exit_status = kExitStatus,
        .run = &Run_Duplicate,
        .list_arguments = "PROGRAM_DIR NAME NEW",
    };
}

Command_Declaration Rename_Command()
{
    return {
        .name = "rename",
        .summary = "rename a configuration",
        .positional = {{"PROGRAM_DIR"}, {"NAME"}, {"NEW_NAME"}},
        .description = "Renames the configuration NAME. When Tessaly.xml names it as the open configuration, it\n"
                       "names NEW_NAME afterwards.\n",
        .exit_status = kExitStatus,
        .run = &Run_Rename,
        .list_arguments = "PROGRAM_DIR NAME NEW",
    };
}

Command_Declaration Delete_Command()
{
    return {
        .name = "delete",
        .summary = "move a configuration to the trash",
        .positional = {{"PROGRAM_DIR"}, {"NAME"}},
        .description = "Moves the configuration NAME to the system's trash, or where there is none into\n"
                       "PROJECTS/.trash/\"NAME DATE TIME\"; nothing is deleted outright. When Tessaly.xml names it\n"
                       "as the open configuration, no configuration is open afterwards.\n",
        .exit_status = kExitStatus,
        .run = &Run_Delete,
    };
}

Command_Declaration Export_Command()
{
    return {
        .name = "export",
        .summary = "write a configuration into a zip archive",
        .positional = {{"PROGRAM_DIR"}, {"NAME"}, {"FILE"}},
        .description = "Writes the configuration NAME (ParGen.xml and the images) into the zip archive FILE.\n",
        .exit_status = kExitStatus,
        .run = &Run_Export,
    };
}

Command_Declaration Import_Command()
{
    // The optional NAME lets the line take two or three positionals, and Run_Import reads the
    // third only when it is there.
    return {
        .name = "import",
        .summary = "create a configuration from a zip archive",
        .positional = {{"PROGRAM_DIR"}, {"FILE"}, {"NAME", Arity::Optional}},
        .description = "Creates a configuration from the zip archive FILE, named as the archive's folder or NAME.\n"
                       "Refuses absolute or climbing paths, links, devices, files a configuration does not hold\n"
                       "and archives of more than 16 MB unpacked; a refused archive leaves nothing behind.\n",
        .exit_status = kExitStatus,
        .run = &Run_Import,
    };
}
