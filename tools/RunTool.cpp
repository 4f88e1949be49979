#include "RunTool.h"

#include "CommandRunner.h"
#include "TerminalDevice.h"
#include "ToolCommands.h"
#include "ToolTexts.h"

#include "common/ProductIdentity.h"

#include <QBuffer>

namespace {

// The list of commands: a call longer than the column goes on a line of its own.
constexpr qsizetype kSummaryColumn = 34;

// The tool's own line: [-h|--help] COMMAND [ARGUMENTS]. The first positional argument is the
// command; all that follows it belongs to the command, which reads it with its own options.
struct Tool_Line
{
    bool help = false;
    QString command;
    QStringList arguments;
    QString unknown_option; // an option before the command that the tool does not know
};

Tool_Line Parse_Tool_Line(const QStringList& arguments)
{
    const Command_Line line(arguments, {}, QCommandLineParser::ParseAsPositionalArguments);
    Tool_Line tool;
    tool.arguments = line.Positional();
    if (!tool.arguments.isEmpty()) {
        tool.command = tool.arguments.takeFirst();
    }
    tool.help = line.Wants_Help() || tool.command == QLatin1String("help");
    tool.unknown_option = line.Unknown_Option();
    return tool;
}

const Command_Declaration* Find_Command(const QString& name)
{
    for (const Command_Declaration& command : Tool_Commands()) {
        if (command.name == name) {
            return &command;
        }
    }
    return nullptr;
}

void Print_Usage(QTextStream& stream)
{
    stream << "Usage: sw58302-tool COMMAND [ARGUMENTS]\n"
              "\n"
              "Command-line companion of the "
           << Product_Code
           << " configurator.\n"
              "\n"
              "Commands:\n";
    for (const Command_Declaration& command : Tool_Commands()) {
        const QString call = command.name + u' ' + List_Arguments(command);
        stream << "  " << call;
        if (call.size() < kSummaryColumn) {
            stream << QString(kSummaryColumn - call.size(), u' ');
        } else {
            stream << '\n' << QString(kSummaryColumn + 2, u' ');
        }
        stream << command.summary << '\n';
    }
    stream << "\n"
              "Run 'sw58302-tool COMMAND --help' for the details of a command.\n"
              "Exit status: 0 success; 1 failure, also a file that cannot be read; 2 wrong usage\n"
              "(an unknown command, missing or extra arguments, a bad option).\n";
    stream.flush();
}

} // namespace

int Run_Tool(const QStringList& arguments, Tool_Streams& streams)
{
    // The texts the lowest layer writes itself (a held lock, a refused link) come from the table.
    Share_Common_Texts(Tool_Texts());
    const Tool_Line line = Parse_Tool_Line(arguments);
    if (line.help) {
        Print_Usage(streams.out);
        return Exit_Ok;
    }
    // An option the tool does not know stands where the command belongs.
    const QString name = line.unknown_option.isEmpty() ? line.command : line.unknown_option;
    if (name.isEmpty()) {
        Print_Usage(streams.err);
        return Exit_Usage;
    }
    const Command_Declaration* command = line.unknown_option.isEmpty() ? Find_Command(name) : nullptr;
    if (command == nullptr) {
        streams.err << "sw58302-tool: unknown command '" << name << "'; run 'sw58302-tool --help' for the list"
                    << Qt::endl;
        return Exit_Usage;
    }
    const int status = Run_Declared(*command, line.arguments, streams);
    streams.out.flush();
    streams.err.flush();
    return status;
}

bool Tool_Needs_Gui(const QStringList& arguments)
{
    const Command_Declaration* command = Find_Command(Parse_Tool_Line(arguments).command);
    return command != nullptr && command->needs_gui;
}

Captured_Tool_Run Run_Tool_Captured(const QStringList& arguments, const QString& program_dir)
{
    QBuffer out_buffer;
    QBuffer err_buffer;
    out_buffer.open(QIODevice::WriteOnly);
    err_buffer.open(QIODevice::WriteOnly);
    Terminal_Device out_device(&out_buffer);
    Terminal_Device err_device(&err_buffer);
    QTextStream out(&out_device);
    QTextStream err(&err_device);
    Tool_Streams streams{out, err, program_dir};
    Captured_Tool_Run run;
    run.exit_code = Run_Tool(arguments, streams);
    out.flush();
    err.flush();
    run.out = out_buffer.data();
    run.err = err_buffer.data();
    return run;
}
