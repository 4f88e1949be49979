#include "TerminalDevice.h"
#include "ToolCommand.h"
#include "state/RunTexts.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <array>
#include <memory>

namespace {

constexpr std::array<Tool_Command, 16> kCommands{{
    {"build-images", "DIR", "build bin/bank.bin, bin/bankK1.bin and bin/bankK2.bin of a configuration folder",
     &Run_Build_Images},
    {"check", "CONF_DIR", "ask every listed device through the converter (--tcp or --serial)", &Run_Check},
    {"dump", "FILE...", "decode configuration images into readable fields", &Run_Dump},
    {"lang-check", "FILE.lng", "check a language file the way the configurator reads it", &Run_Lang_Check},
    {"list", "PROGRAM_DIR", "list the configurations under PROGRAM_DIR/PROJECTS", &Run_List},
    {"show", "CONF_DIR [--json]", "show the communication settings of a configuration", &Run_Show},
    {"set", "CONF_DIR NAME=VALUE...", "change settings with the settings dialog's checks", &Run_Set},
    {"new", "PROGRAM_DIR NAME", "create a configuration", &Run_New},
    {"duplicate", "PROGRAM_DIR NAME NEW", "copy a configuration's settings into a new one", &Run_Duplicate},
    {"rename", "PROGRAM_DIR NAME NEW", "rename a configuration", &Run_Rename},
    {"delete", "PROGRAM_DIR NAME", "move a configuration to the trash", &Run_Delete},
    {"export", "PROGRAM_DIR NAME FILE", "write a configuration into a zip archive", &Run_Export},
    {"import", "PROGRAM_DIR FILE [NAME]", "create a configuration from a zip archive", &Run_Import},
    {"report", "DIR --html|--pdf FILE", "write the commissioning report of a configuration folder", &Run_Report},
    {"history", "DIR [--json]", "print the update history of a configuration folder", &Run_History},
    {"update", "CONF_DIR... (--serial PORT | --ethernet)", "send firmware and configuration, as Step 3 does",
     &Run_Update},
}};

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

// Commands that lay out documents need Qt Gui; they run on the offscreen platform, so the tool
// never needs a display. Decided before the application object exists, from the raw arguments.
bool Needs_Gui(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return Parse_Tool_Line(arguments).command == QLatin1String("report");
}

void Print_Usage(QTextStream& stream)
{
    stream << "Usage: sw58302-tool COMMAND [ARGUMENTS]\n"
              "\n"
              "Command-line companion of the SW58302 configurator.\n"
              "\n"
              "Commands:\n";
    for (const Tool_Command& command : kCommands) {
        const QString call =
            QStringLiteral("%1 %2").arg(QString::fromLatin1(command.name), QString::fromLatin1(command.arguments));
        stream << "  " << call.leftJustified(34) << command.summary << '\n';
    }
    stream << "\n"
              "Run 'sw58302-tool COMMAND --help' for the details of a command.\n"
              "Exit status: 0 success; 1 failure, also a file that cannot be read; 2 wrong usage\n"
              "(an unknown command, missing or extra arguments, a bad option).\n";
    stream.flush();
}

} // namespace

int main(int argc, char* argv[])
{
    std::unique_ptr<QCoreApplication> application;
    if (Needs_Gui(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Everything printed passes the escaping of control characters (TerminalDevice.h).
    Terminal_Device out_device(stdout);
    Terminal_Device err_device(stderr);
    QTextStream out(&out_device);
    QTextStream err(&err_device);
    // The texts the lowest layer writes itself (a held lock, a refused link) come from the table.
    Load_Default_Texts();
    Tool_Streams streams{out, err};

    const Tool_Line line = Parse_Tool_Line(QCoreApplication::arguments().mid(1));
    if (line.help) {
        Print_Usage(out);
        return Exit_Ok;
    }
    // An option the tool does not know stands where the command belongs.
    const QString name = line.unknown_option.isEmpty() ? line.command : line.unknown_option;
    if (name.isEmpty()) {
        Print_Usage(err);
        return Exit_Usage;
    }
    for (const Tool_Command& command : kCommands) {
        if (line.unknown_option.isEmpty() && name == QLatin1String(command.name)) {
            const int status = command.run(line.arguments, streams);
            out.flush();
            err.flush();
            return status;
        }
    }
    err << "sw58302-tool: unknown command '" << name << "'; run 'sw58302-tool --help' for the list" << Qt::endl;
    return Exit_Usage;
}
