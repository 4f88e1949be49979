// The configuration folders from the command line: list, new, duplicate, rename, delete, export
// and import, with the rules and messages of the open and new-configuration dialogs.
#include "ToolCommand.h"
#include "archives/ConfigurationArchive.h"
#include "common/HiddenCharacters.h"
#include "configurations/ConfigurationFolders.h"
#include "configurations/ConfigurationOperations.h"
#include "configurations/ProgramSettings.h"
#include "language/ULanguage.h"
#include "state/RunTexts.h"

#include <QDir>
#include <QFileInfo>

namespace {

struct Command_Help
{
    const char* name;
    const char* usage;
    const char* text;
};

constexpr Command_Help kHelp[] = {
    {"list", "PROGRAM_DIR",
     "Lists the configurations under PROGRAM_DIR/PROJECTS, one a line, as the open dialog finds\nthem.\n"},
    {"new", "PROGRAM_DIR NAME",
     "Creates the configuration NAME (a folder under PROJECTS with an empty bin folder) by the\n"
     "name rule of the configurator (see the README): not equal to another name but for case, no\n"
     "device name of Windows (CON, NUL, COM1, aux.txt...), no dot or blank at the start, no blank\n"
     "or dot at the end, no control characters or writing-direction marks.\n"},
    {"duplicate", "PROGRAM_DIR NAME NEW_NAME",
     "Creates the configuration NEW_NAME with a copy of NAME's ParGen.xml; the images are not\ncopied.\n"},
    {"rename", "PROGRAM_DIR NAME NEW_NAME",
     "Renames the configuration NAME. When Tessaly.xml names it as the open configuration, it\n"
     "names NEW_NAME afterwards.\n"},
    {"delete", "PROGRAM_DIR NAME",
     "Moves the configuration NAME to the system's trash, or where there is none into\n"
     "PROJECTS/.trash/\"NAME DATE TIME\"; nothing is deleted outright. When Tessaly.xml names it\n"
     "as the open configuration, no configuration is open afterwards.\n"},
    {"export", "PROGRAM_DIR NAME FILE",
     "Writes the configuration NAME (ParGen.xml and the images) into the zip archive FILE.\n"},
    {"import", "PROGRAM_DIR FILE [NAME]",
     "Creates a configuration from the zip archive FILE, named as the archive's folder or NAME.\n"
     "Refuses absolute or climbing paths, links, devices, files a configuration does not hold\n"
     "and archives of more than 16 MB unpacked; a refused archive leaves nothing behind.\n"},
};

const Command_Help& Help_Of(const char* name)
{
    for (const Command_Help& help : kHelp) {
        if (qstrcmp(help.name, name) == 0) {
            return help;
        }
    }
    return kHelp[0];
}

// Help, then the arguments: returns -1 when the command may go on with them in positional.
int Check_Arguments(const char* name, const QStringList& arguments, qsizetype least, qsizetype most,
                    QStringList& positional, Tool_Streams& streams)
{
    const Command_Help& help = Help_Of(name);
    const Command_Line line(arguments);
    if (line.Wants_Help()) {
        streams.out << "Usage: sw58302-tool " << help.name << ' ' << help.usage << "\n\n"
                    << help.text
                    << "\nExit status: 0 success, 1 the configurations were left as they were (the reason is\n"
                       "printed), 2 wrong usage.\n";
        return Exit_Ok;
    }
    positional = line.Positional();
    if (!line.Options_Ok() || positional.size() < least || positional.size() > most) {
        Report_Error(streams, name, QStringLiteral("expects %1; see --help").arg(QString::fromLatin1(help.usage)));
        return Exit_Usage;
    }
    if (!QFileInfo(positional.first()).isDir()) {
        Report_Error(streams, name, QStringLiteral("%1 is not a folder").arg(positional.first()));
        return Exit_Failure;
    }
    return -1;
}

QString Projects_Of(const QString& program_dir)
{
    return QDir(program_dir).filePath(QStringLiteral("PROJECTS"));
}

int Finish(const char* name, const Configuration_Result& result, Tool_Streams& streams)
{
    if (!result.ok()) {
        Load_Default_Texts();
        Report_Error(streams, name, Configuration_Result_Text(Text_Table(), result));
        return Exit_Failure;
    }
    return Exit_Ok;
}

// Keeps Tessaly.xml in step when the configuration it names as open was renamed or deleted.
void Follow_Open_Configuration(const QString& program_dir, const QString& name, const QString& new_name,
                               Tool_Streams& streams, const char* command)
{
    const QString path = QDir(program_dir).filePath(QStringLiteral("Tessaly.xml"));
    if (!QFileInfo(path).isFile()) {
        return;
    }
    TProgram_Settings settings;
    // A missing or unusable file gives the defaults, as the configurator reads it.
    static_cast<void>(Read_Program_Settings(path, settings));
    if (settings.Conf_Name != name) {
        return;
    }
    settings.Conf_Name = new_name;
    const Result written = Write_Program_Settings(path, settings);
    if (!written.ok()) {
        Report_Error(streams, command, written.error());
    }
}

} // namespace

int Run_List(const QStringList& command_line, Tool_Streams& streams)
{
    QStringList arguments;
    if (const int status = Check_Arguments("list", command_line, 1, 1, arguments, streams); status >= 0) {
        return status;
    }
    for (const QString& name : Existing_Configurations(Projects_Of(arguments[0]))) {
        // A line feed in a name would read as two configurations.
        streams.out << Escape_Hidden_Characters(name) << '\n';
    }
    return Exit_Ok;
}

int Run_New(const QStringList& command_line, Tool_Streams& streams)
{
    QStringList arguments;
    if (const int status = Check_Arguments("new", command_line, 2, 2, arguments, streams); status >= 0) {
        return status;
    }
    const QString projects = Projects_Of(arguments[0]);
    QDir().mkpath(projects);
    const New_Configuration_Outcome outcome = Create_Configuration_Folder(projects, arguments[1]);
    if (outcome == New_Configuration_Outcome::Created) {
        return Exit_Ok;
    }
    return Finish("new", Configuration_Failure(New_Configuration_Message(outcome)), streams);
}

int Run_Duplicate(const QStringList& command_line, Tool_Streams& streams)
{
    QStringList arguments;
    if (const int status = Check_Arguments("duplicate", command_line, 3, 3, arguments, streams); status >= 0) {
        return status;
    }
    return Finish("duplicate", Duplicate_Configuration(Projects_Of(arguments[0]), arguments[1], arguments[2]), streams);
}

int Run_Rename(const QStringList& command_line, Tool_Streams& streams)
{
    QStringList arguments;
    if (const int status = Check_Arguments("rename", command_line, 3, 3, arguments, streams); status >= 0) {
        return status;
    }
    const int status =
        Finish("rename", Rename_Configuration(Projects_Of(arguments[0]), arguments[1], arguments[2]), streams);
    if (status == Exit_Ok) {
        Follow_Open_Configuration(arguments[0], arguments[1], arguments[2], streams, "rename");
    }
    return status;
}

int Run_Delete(const QStringList& command_line, Tool_Streams& streams)
{
    QStringList arguments;
    if (const int status = Check_Arguments("delete", command_line, 2, 2, arguments, streams); status >= 0) {
        return status;
    }
    const int status = Finish("delete", Delete_Configuration(Projects_Of(arguments[0]), arguments[1]), streams);
    if (status == Exit_Ok) {
        Follow_Open_Configuration(arguments[0], arguments[1], {}, streams, "delete");
    }
    return status;
}

int Run_Export(const QStringList& command_line, Tool_Streams& streams)
{
    QStringList arguments;
    if (const int status = Check_Arguments("export", command_line, 3, 3, arguments, streams); status >= 0) {
        return status;
    }
    return Finish("export", Export_Configuration(Projects_Of(arguments[0]), arguments[1], arguments[2]), streams);
}

int Run_Import(const QStringList& command_line, Tool_Streams& streams)
{
    QStringList arguments;
    if (const int status = Check_Arguments("import", command_line, 2, 3, arguments, streams); status >= 0) {
        return status;
    }
    const QString projects = Projects_Of(arguments[0]);
    QDir().mkpath(projects);
    const Configuration_Result result =
        Import_Configuration(projects, arguments[1], arguments.size() > 2 ? arguments[2] : QString());
    return Finish("import", result, streams);
}
