// sw58302-tool check: asks every device of a configuration's ID lists through the converter.
#include "ToolCommand.h"

#include "CommandParts.h"
#include "TerminalDevice.h"
#include "ToolTexts.h"
#include "check/CheckReport.h"
#include "check/DeviceCheck.h"
#include "check/DeviceCheckRecord.h"
#include "common/ConfigurationWork.h"
#include "common/DecimalNumber.h"
#include "language/ULanguage.h"
#include "language/texts/CheckTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

constexpr const char* kName = "check";

// A folder named, and one way to the converter.
QString Way_Problem(const Command_Line& line)
{
    // The argument count is checked before this line check runs, so this catches a folder given as
    // an empty string.
    if (line.Positional().first().isEmpty()) {
        return QStringLiteral("expects a configuration folder");
    }
    // Gives a message when both or neither of --tcp and --serial are set, so Run can treat any
    // line without --tcp as serial.
    return Exactly_One_Of(line, QStringLiteral("tcp"), QStringLiteral("serial"));
}

// A number option's value; Decimal_Number has checked it.
std::optional<int> Number_Value(const Command_Line& line, const char* option)
{
    // An option that was not given yields nullopt, so each caller's value_or keeps the
    // configuration's own value, or 3 for --function.
    const QString name = QString::fromLatin1(option);
    return line.Is_Set(name) ? Parse_Decimal(line.Value(name)) : std::nullopt;
}

// Maps each problem from Check_Settings_Problem to the usage message Run prints before returning
// Exit_Usage; Run calls it only for values other than None.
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
        // The limits come from Check_Count_Max and Check_Timeout_Max_Ms, so these messages follow
        // the constants instead of fixed numbers.
        return QStringLiteral("--count must be between 1 and %1, within the 65536 registers").arg(Check_Count_Max);
    case Settings_Problem::Timeout:
        return QStringLiteral("--timeout must be between 10 and %1 ms").arg(Check_Timeout_Max_Ms);
    }
    // Reached only for a value outside the named enumerators, for example one cast from an int;
    // the switch returns for each named value.
    return QString();
}

// Port, ID, result, time and the detail of one row, as the table and the progress show it.
QString Row_Line(const Check_Row& row, const TText_Table& texts)
{
    // Fixed widths keep the columns aligned. For example, port COM3 and ID 12 give COM3, seven
    // spaces and 12, then two spaces before the result. A port longer than 8 characters is not
    // cut; it pushes the rest of the line to the right.
    QString line = row.target.port.leftJustified(8) + u' ' + row.target.id_text.rightJustified(4) + QStringLiteral("  ")
                   + Result_Text(row, texts);
    // When Round_Trip_Text is empty, no time part and no parentheses are appended.
    const QString time = Round_Trip_Text(row);
    if (!time.isEmpty()) {
        line += QStringLiteral(" (") + time + QStringLiteral(" ms)");
    }
    // A bad answer's reason is part of its result already.
    const QString detail = Row_Detail_Text(row, texts);
    if (!detail.isEmpty() && row.outcome != Check_Outcome::Bad_Answer) {
        line += QStringLiteral(" - ") + detail;
    }
    return line;
}

// Writes every row with Row_Line, the same wording the progress lines use. It ends with one
// summary line that also reflects whether the check was stopped.
void Print_Table(const QList<Check_Row>& rows, bool stopped, const TText_Table& texts, QTextStream& out)
{
    for (const Check_Row& row : rows) {
        out << Row_Line(row, texts) << '\n';
    }
    out << Summary_Line(rows, stopped, texts) << '\n';
}

// The check as it goes, on stderr: a line per device asked, or one line that rewrites itself on
// a terminal, so that a long check is never silent.
class Progress_Printer
{
public:
    // Holds references only, so the check, texts and stream must outlive the printer; Run declares
    // all of them before the printer in the same scope.
    Progress_Printer(const Device_Check& check, const TText_Table& texts, QTextStream& err, bool terminal)
        : m_check(check)
        , m_texts(texts)
        , m_err(err)
        , m_terminal(terminal)
    {
    }

    // Called for each Row_Done signal, with the index of the finished row in the check's rows.
    void Row_Done(int row)
    {
        const Check_Row& done = m_check.Rows().at(row);
        // Rows with a negative target ID and rows cut short by a stop are not printed and not
        // counted, so m_done counts only devices that were actually asked.
        if (done.target.id < 0 || done.outcome == Check_Outcome::Stopped) {
            return;
        }
        ++m_done;
        // The total is Summarize's checked count of the current rows. For example, the third
        // device of twelve is shown as [3/12] before the row text.
        const QString line =
            QStringLiteral("[%1/%2] ").arg(m_done).arg(Summarize(m_check.Rows()).checked) + Row_Line(done, m_texts);
        if (m_terminal) {
            // Padded over the longer line before it; a new line only at the end.
            Write_Unescaped(m_err, "\r");
            // For example, a 40-character line written after a 52-character one gets 12 trailing
            // spaces, which blank the old characters.
            m_err << line.leftJustified(m_width) << Qt::flush;
            // m_width only grows, so the padding covers the widest line written so far, not just
            // the previous one.
            m_width = std::max(m_width, static_cast<int>(line.size()));
        } else {
            // Off a terminal each row is its own line, flushed by endl, so logs and pipes see the
            // progress as it happens.
            m_err << line << Qt::endl;
        }
    }

    void Finished()
    {
        // Ends the self-rewriting line so later output starts on a line of its own. Nothing is
        // needed when no row was printed, or when each row already ended its own line.
        if (m_terminal && m_done > 0) {
            m_err << Qt::endl;
        }
    }

private:
    const Device_Check& m_check;
    const TText_Table& m_texts;
    QTextStream& m_err;
    bool m_terminal = false;
    // Rows printed so far; this is the n in [n/total].
    int m_done = 0;
    // Width in characters of the widest progress line written so far.
    int m_width = 0;
};

// Loads the configuration and builds the settings from it and the options. It then holds the
// folder and runs the check in the Qt event loop until Finished. Finally it records the result and
// prints either the table or JSON.
int Run(const Command_Line& line, Tool_Streams& streams)
{
    const QString folder = line.Positional().first();
    TParGen_Values values;
    if (!Load_Configuration(kName, folder, values, streams)) {
        return Exit_Failure;
    }

    // Starts from the configuration's values, so each option overrides only what it names.
    Check_Settings settings = Check_Settings_From(values);
    if (line.Is_Set(QStringLiteral("tcp"))) {
        const QString tcp = line.Value(QStringLiteral("tcp"));
        // The Ethernet check comes before the address is parsed, so a device type without Ethernet
        // is refused whatever the host text says.
        if (!Has_Ethernet_Port(values)) {
            Report_Error(streams, kName, QStringLiteral("this device type has no Ethernet port; use --serial"));
            return Exit_Usage;
        }
        settings.way = Check_Way::Tcp;
        // The current settings.tcp_port is passed as the port to use when the text gives none.
        const std::optional<Host_And_Port> address = Parse_Host_Port(tcp, settings.tcp_port);
        if (!address.has_value()) {
            Report_Error(streams, kName,
                         QStringLiteral("--tcp expects HOST, HOST:PORT, IPV6 or [IPV6]:PORT, not '%1'").arg(tcp));
            return Exit_Usage;
        }
        settings.host = address->host;
        settings.tcp_port = address->port;
    } else {
        // Way_Problem has already required exactly one of --tcp and --serial, so --serial is set
        // here.
        settings.way = Check_Way::Rtu;
        settings.serial_port = line.Value(QStringLiteral("serial"));
    }
    // Defaults to 3, not to a configuration value; the cast value is validated below together with
    // the other settings.
    settings.function = static_cast<Check_Function>(Number_Value(line, "function").value_or(3));
    settings.address = Number_Value(line, "address").value_or(settings.address);
    settings.count = Number_Value(line, "count").value_or(settings.count);
    settings.timeout_ms = Number_Value(line, "timeout").value_or(settings.timeout_ms);
    // All range checks run together after every override, so any problem concerns the final
    // combination, and each one exits with usage status 2.
    const Settings_Problem problem = Check_Settings_Problem(settings);
    if (problem != Settings_Problem::None) {
        Report_Error(streams, kName, Problem_Text(problem));
        return Exit_Usage;
    }

    const TText_Table texts = Tool_Texts();
    // A configuration that lists no device is a failure (status 1), not a usage error.
    const QList<Check_Target> targets = Check_Targets(values);
    if (targets.isEmpty()) {
        Report_Error(streams, kName, texts[Check_Text::No_Devices]);
        return Exit_Failure;
    }
    // Held until the result is kept: the configuration is not renamed or deleted meanwhile, so the
    // record lands where the check started.
    std::unique_ptr<Work_Lock> hold;
    // The lock lives in hold until Run returns, which is after Save_Check has written the record.
    if (const Result held = Hold_Configuration(hold, folder, Work_Check); !held.ok()) {
        Report_Error(streams, kName, held.error());
        return Exit_Failure;
    }
    Device_Check check(settings, targets, texts);
    Progress_Printer progress(check, texts, streams.err, streams.err_is_terminal);
    // With --quiet neither the time estimate nor the per-row lines are printed, and the printer is
    // never connected.
    if (!line.Is_Set(QStringLiteral("quiet"))) {
        // Printed before Start, so the estimate comes before every progress line.
        streams.err << Longest_Check_Text(settings, Summarize(check.Rows()).checked, texts) << Qt::endl;
        // The check is the context object, so these connections end with it. The lambdas capture
        // the printer by reference, and the printer lives in this scope alongside the check.
        QObject::connect(&check, &Device_Check::Row_Done, &check, [&progress](int row) { progress.Row_Done(row); });
        QObject::connect(&check, &Device_Check::Finished, &check, [&progress] { progress.Finished(); });
    }
    // Queued, so quit is delivered through the event loop. A Finished emitted during Start, before
    // exec is running, still ends the loop instead of being lost; the printer's final newline also
    // comes first.
    QObject::connect(&check, &Device_Check::Finished, QCoreApplication::instance(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    check.Start();
    // Blocks until quit; the rows and Was_Stopped are read only after this returns.
    QCoreApplication::exec();

    const QList<Check_Row>& rows = check.Rows();
    // The record carries the time the check ended, not the time it began.
    const Device_Check_Record record{folder, QDateTime::currentDateTime(), settings, rows, check.Was_Stopped()};
    const Device_Check_Saved saved = Save_Check(kName, record, texts, streams);
    // A result file that cannot be written is reported but leaves the exit status unchanged; a
    // history failure is already reported inside Save_Check.
    if (!saved.result_file.ok()) {
        Report_Error(streams, kName,
                     QStringLiteral("the result is not saved for the report: ") + saved.result_file.error());
    }
    // Exactly one of the JSON object or the table goes to stdout; progress and errors stay on
    // stderr.
    if (line.Is_Set(QStringLiteral("json"))) {
        streams.out << QString::fromUtf8(Check_Json(settings, rows, check.Was_Stopped(), texts));
    } else {
        Print_Table(rows, check.Was_Stopped(), texts, streams.out);
    }
    const Check_Summary summary = Summarize(rows);
    // Success needs at least one checked device and every checked device to have answered. For
    // example, 12 checked with 11 answered gives 1, and 0 checked also gives 1.
    return summary.checked > 0 && summary.answered == summary.checked ? Exit_Ok : Exit_Failure;
}

} // namespace

// Returns the declaration the runner works from. check_line runs Way_Problem once the argument
// count is right, and Usage_Errors::Detailed makes usage messages name the option's own problem.
Command_Declaration Check_Command()
{
    return {
        .name = kName,
        .summary = "ask every listed device through the converter (--tcp or --serial)",
        .positional = {{"CONF_DIR"}},
        .options = {{"tcp", "HOST[:PORT]",
                     "Modbus TCP to the converter (port 502 when not given): a host name,\n"
                     "an IPv4 address, an IPv6 address (bare, or in brackets as\n"
                     "[ADDRESS] or [ADDRESS]:PORT); only for device types with an\n"
                     "Ethernet port"},
                    {"serial", "PORT",
                     "Modbus RTU through a serial port of this computer, with the master\n"
                     "port's baud rate, parity and stop bits of the configuration"},
                    {"function", "3|4", "read holding registers (3, the default) or input registers (4)",
                     &Decimal_Number},
                    {"address", "N", "first register, 0 to 65535 (default 0)", &Decimal_Number},
                    {"count", "N", "registers per request, 1 to 125 (default 1)", &Decimal_Number},
                    {"timeout", "MS",
                     "time-out per request, 10 to 10000 ms (default: the master\n"
                     "time-out of the configuration plus 500 ms, so that the converter's\n"
                     "own exception 11 for a silent device still arrives; at most 5000)",
                     &Decimal_Number},
                    Json_Option(),
                    Quiet_Option()},
        .description = "Sends one read request to every device ID of the two slave lists in CONF_DIR/ParGen.xml,\n"
                       "through the converter, and reports per device whether it answered (with the values),\n"
                       "answered with a Modbus exception, or stayed silent, with the round-trip time. A reply\n"
                       "counts only when it answers its request (transaction, unit, function, register count);\n"
                       "any other reply is a bad answer, with the reason.\n",
        .details = "A gateway exception (10, 11) comes from the converter itself and counts as no answer.\n"
                   "\n"
                   "Before the first request, stderr tells how long the check can take at most; then one\n"
                   "line per device as it is asked (a single line that updates itself when stderr is a\n"
                   "terminal). The table or the JSON object goes to stdout at the end.\n"
                   "\n"
                   "The finished check is recorded in CONF_DIR: one line in the update history\n"
                   "(history.csv) and the whole result in device-check.json for the commissioning report.\n"
                   "When they cannot be written, a message goes to stderr; the exit status stays the check's.\n",
        .exit_status = "0 every device answered, 1 some did not (or the configuration cannot be\n"
                       "read or lists no device), 2 wrong usage.\n",
        .run = &Run,
        .usage = "CONF_DIR (--tcp HOST[:PORT] | --serial PORT)\n"
                 "                          [--function 3|4] [--address N] [--count N] [--timeout MS] [--json]\n"
                 "                          [--quiet]",
        .errors = Usage_Errors::Detailed,
        .expects = "a configuration folder",
        .expects_one = "one configuration folder",
        .check_line = &Way_Problem,
    };
}
