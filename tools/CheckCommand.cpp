// sw58302-tool check: asks every device of a configuration's ID lists through the converter.
#include "ToolCommand.h"

#include "check/CheckReport.h"
#include "check/DeviceCheck.h"
#include "check/DeviceCheckRecord.h"
#include "common/DecimalNumber.h"
#include "language/ULanguage.h"
#include "language/texts/CheckTexts.h"
#include "state/RunTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <optional>
#include <utility>

namespace {

constexpr const char* kName = "check";

void Print_Help(QTextStream& out)
{
    out << "Usage: sw58302-tool check CONF_DIR (--tcp HOST[:PORT] | --serial PORT)\n"
           "                          [--function 3|4] [--address N] [--count N] [--timeout MS] [--json]\n"
           "\n"
           "Sends one read request to every device ID of the two slave lists in CONF_DIR/ParGen.xml,\n"
           "through the converter, and reports per device whether it answered (with the values),\n"
           "answered with a Modbus exception, or stayed silent, with the round-trip time.\n"
           "\n"
           "  --tcp HOST[:PORT]  Modbus TCP to the converter (port 502 when not given; an IPv6\n"
           "                     address with a port is written [ADDRESS]:PORT); only for device\n"
           "                     types with an Ethernet port\n"
           "  --serial PORT      Modbus RTU through a serial port of this computer, with the master\n"
           "                     port's baud rate, parity and stop bits of the configuration\n"
           "  --function 3|4     read holding registers (3, the default) or input registers (4)\n"
           "  --address N        first register, 0 to 65535 (default 0)\n"
           "  --count N          registers per request, 1 to 125 (default 1)\n"
           "  --timeout MS       time-out per request, 10 to 10000 ms (default: the master\n"
           "                     time-out of the configuration, at most 2000)\n"
           "  --json             one JSON object instead of the table\n"
           "\n"
           "A gateway exception (10, 11) comes from the converter itself and counts as no answer.\n"
           "\n"
           "The finished check is recorded in CONF_DIR: one line in the update history\n"
           "(history.csv) and the whole result in device-check.json for the commissioning report.\n"
           "When they cannot be written, a message goes to stderr; the exit status stays the check's.\n"
           "\n"
           "Exit status: 0 every device answered, 1 some did not (or the configuration cannot be\n"
           "read or lists no device), 2 wrong usage.\n";
}

struct Options
{
    QString folder;
    std::optional<QString> tcp;
    std::optional<QString> serial;
    std::optional<int> function;
    std::optional<int> address;
    std::optional<int> count;
    std::optional<int> timeout;
    bool json = false;
};

// Empty on success, else what is wrong.
QString Parse_Options(const QStringList& arguments, Options& options, bool& help)
{
    const auto value_option = [](const char* name, const char* value) {
        return QCommandLineOption(QString::fromLatin1(name), QString(), QString::fromLatin1(value));
    };
    const Command_Line line(arguments,
                            {value_option("tcp", "HOST[:PORT]"), value_option("serial", "PORT"),
                             value_option("function", "3|4"), value_option("address", "N"), value_option("count", "N"),
                             value_option("timeout", "MS"), QCommandLineOption(QStringLiteral("json"))});
    help = line.Wants_Help();
    if (help) {
        return QString();
    }
    if (!line.Options_Ok()) {
        return line.Option_Problem();
    }
    for (const auto& [name, into] : {std::pair{"function", &options.function}, std::pair{"address", &options.address},
                                     std::pair{"count", &options.count}, std::pair{"timeout", &options.timeout}}) {
        const QString option = QString::fromLatin1(name);
        if (!line.Is_Set(option)) {
            continue;
        }
        const QString value = line.Value(option);
        *into = Parse_Decimal(value);
        if (!into->has_value()) {
            return QStringLiteral("--%1 expects a number, not '%2'").arg(option, value);
        }
    }
    if (line.Is_Set(QStringLiteral("tcp"))) {
        options.tcp = line.Value(QStringLiteral("tcp"));
    }
    if (line.Is_Set(QStringLiteral("serial"))) {
        options.serial = line.Value(QStringLiteral("serial"));
    }
    options.json = line.Is_Set(QStringLiteral("json"));
    if (line.Positional().size() > 1) {
        return QStringLiteral("expects one configuration folder");
    }
    options.folder = line.Positional().value(0);
    if (options.folder.isEmpty()) {
        return QStringLiteral("expects a configuration folder");
    }
    if (options.tcp.has_value() == options.serial.has_value()) {
        return QStringLiteral("expects either --tcp or --serial");
    }
    return QString();
}

// HOST, HOST:PORT, [IPv6]:PORT or a bare IPv6 address. False when the port is not a number.
bool Split_Host_Port(const QString& text, QString& host, int& port)
{
    port = 502;
    QString port_text;
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        if (close < 0) {
            return false;
        }
        host = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(u':')) {
                return false;
            }
            port_text = rest.mid(1);
        }
    } else if (text.count(u':') == 1) {
        host = text.section(u':', 0, 0);
        port_text = text.section(u':', 1);
    } else {
        host = text;
    }
    if (!port_text.isNull()) {
        const std::optional<int> parsed = Parse_Decimal(port_text);
        if (!parsed.has_value()) {
            return false;
        }
        port = *parsed;
    }
    return true;
}

QString Problem_Text(Settings_Problem problem)
{
    switch (problem) {
    case Settings_Problem::None:
        return QString();
    case Settings_Problem::Host:
        return QStringLiteral("--tcp needs a host");
    case Settings_Problem::Tcp_Port:
        return QStringLiteral("the TCP port must be between 1 and 65535");
    case Settings_Problem::Serial_Port:
        return QStringLiteral("--serial needs a port");
    case Settings_Problem::Function:
        return QStringLiteral("--function must be 3 or 4");
    case Settings_Problem::Address:
        return QStringLiteral("--address must be between 0 and 65535");
    case Settings_Problem::Count:
        return QStringLiteral("--count must be between 1 and %1, within the 65536 registers").arg(Check_Count_Max);
    case Settings_Problem::Timeout:
        return QStringLiteral("--timeout must be between 10 and %1 ms").arg(Check_Timeout_Max_Ms);
    }
    return QString();
}

void Print_Table(const QList<Check_Row>& rows, QTextStream& out)
{
    const TText_Table& texts = Text_Table();
    for (const Check_Row& row : rows) {
        const QString time = Round_Trip_Text(row);
        out << row.target.port.leftJustified(8) << ' ' << row.target.id_text.rightJustified(4) << "  "
            << Result_Text(row, texts);
        if (!time.isEmpty()) {
            out << " (" << time << " ms)";
        }
        if (!row.detail.isEmpty()) {
            out << " - " << row.detail;
        }
        out << '\n';
    }
    out << Summary_Text(rows, texts) << '\n';
}

} // namespace

int Run_Check(const QStringList& arguments, Tool_Streams& streams)
{
    Options options;
    bool help = false;
    const QString wrong = Parse_Options(arguments, options, help);
    if (help) {
        Print_Help(streams.out);
        return Exit_Ok;
    }
    if (!wrong.isEmpty()) {
        Report_Error(streams, kName, wrong + QStringLiteral("; see --help"));
        return Exit_Usage;
    }
    if (!QFileInfo(options.folder).isDir()) {
        Report_Error(streams, kName, QStringLiteral("%1 is not a folder").arg(options.folder));
        return Exit_Failure;
    }
    TParGen_Values values;
    if (const Result read = Read_ParGen_File(QDir(options.folder).filePath(QStringLiteral("ParGen.xml")), values);
        !read.ok()) {
        Report_Error(streams, kName, read.error());
        return Exit_Failure;
    }

    Check_Settings settings = Check_Settings_From(values);
    if (options.tcp.has_value()) {
        if (!Has_Ethernet_Port(values)) {
            Report_Error(streams, kName, QStringLiteral("this device type has no Ethernet port; use --serial"));
            return Exit_Usage;
        }
        settings.way = Check_Way::Tcp;
        if (!Split_Host_Port(*options.tcp, settings.host, settings.tcp_port)) {
            Report_Error(streams, kName, QStringLiteral("--tcp expects HOST[:PORT], not '%1'").arg(*options.tcp));
            return Exit_Usage;
        }
    } else {
        settings.way = Check_Way::Rtu;
        settings.serial_port = *options.serial;
    }
    settings.function = static_cast<Check_Function>(options.function.value_or(3));
    settings.address = options.address.value_or(settings.address);
    settings.count = options.count.value_or(settings.count);
    settings.timeout_ms = options.timeout.value_or(settings.timeout_ms);
    const Settings_Problem problem = Check_Settings_Problem(settings);
    if (problem != Settings_Problem::None) {
        Report_Error(streams, kName, Problem_Text(problem));
        return Exit_Usage;
    }

    Load_Default_Texts();
    const QList<Check_Target> targets = Check_Targets(values);
    if (targets.isEmpty()) {
        Report_Error(streams, kName, Text_Table()[Check_Text::No_Devices]);
        return Exit_Failure;
    }
    Device_Check check(settings, targets, Text_Table());
    QObject::connect(&check, &Device_Check::Finished, QCoreApplication::instance(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    check.Start();
    QCoreApplication::exec();

    const QList<Check_Row>& rows = check.Rows();
    const Device_Check_Record record{options.folder, QDateTime::currentDateTime(), settings, rows, check.Was_Stopped()};
    const Device_Check_Saved saved = Save_Device_Check(record, Text_Table());
    if (!saved.history.ok()) {
        Report_Error(streams, kName,
                     QStringLiteral("the check is not in the update history: ") + saved.history.error());
    }
    if (!saved.result_file.ok()) {
        Report_Error(streams, kName,
                     QStringLiteral("the result is not saved for the report: ") + saved.result_file.error());
    }
    if (options.json) {
        streams.out << QString::fromUtf8(Check_Json(settings, rows, check.Was_Stopped(), Text_Table()));
    } else {
        Print_Table(rows, streams.out);
    }
    const Check_Summary summary = Summarize(rows);
    return summary.checked > 0 && summary.answered == summary.checked ? Exit_Ok : Exit_Failure;
}
