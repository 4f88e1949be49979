#include "ToolCommand.h"

#include <QCoreApplication>

#include <array>
#include <cstdio>

namespace {

constexpr std::array<Tool_Command, 4> kCommands{{
    {"build-images", "DIR", "build bin/bank.bin, bin/bankK1.bin and bin/bankK2.bin of a configuration folder",
     &Run_Build_Images},
    {"check", "CONF_DIR", "ask every listed device through the converter (--tcp or --serial)", &Run_Check},
    {"dump", "FILE...", "decode configuration images into readable fields", &Run_Dump},
    {"lang-check", "FILE.lng", "check a language file the way the configurator reads it", &Run_Lang_Check},
}};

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
        stream << "  " << call.leftJustified(22) << command.summary << '\n';
    }
    stream << "\n"
              "Run 'sw58302-tool COMMAND --help' for the details of a command.\n"
              "Exit status: 0 success, 1 failure, 2 wrong usage.\n";
    stream.flush();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    Tool_Streams streams{out, err};

    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty()) {
        Print_Usage(err);
        return Exit_Usage;
    }
    const QString name = arguments.takeFirst();
    if (name == QStringLiteral("--help") || name == QStringLiteral("-h") || name == QStringLiteral("help")) {
        Print_Usage(out);
        return Exit_Ok;
    }
    for (const Tool_Command& command : kCommands) {
        if (name == QLatin1String(command.name)) {
            const int status = command.run(arguments, streams);
            out.flush();
            err.flush();
            return status;
        }
    }
    err << "sw58302-tool: unknown command '" << name << "'; run 'sw58302-tool --help' for the list" << Qt::endl;
    return Exit_Usage;
}
