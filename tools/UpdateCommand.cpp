// sw58302-tool update: Step 3 from the command line, for one or several converters in a row.
#include "ToolCommand.h"

#include "CommandParts.h"
#include "ToolTexts.h"

#include "UpdaterOutputFile.h"
#include "check/CheckReport.h"
#include "check/DeviceCheck.h"
#include "check/DeviceCheckRecord.h"
#include "common/ConfigurationWork.h"
#include "common/DecimalNumber.h"
#include "history/UpdateOutcome.h"
#include "image/USaveBincc.h"
#include "language/ULanguage.h"
#include "platform/IcmpEchoClient.h"
#include "settings/ParGenModel.h"
#include "update/UpdateParameters.h"
#include "update/UpdateSequence.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <optional>

namespace {

// The command's name, also given to Report_Error and Save_Check.
constexpr const char* kName = "update";

// The number of an update option's word (firmware+configuration, firmware, configuration).
std::optional<int> Option_Number(const QString& word)
{
    // Tries the three option numbers in turn; a word that matches none of their words gives
    // nullopt.
    for (const int option : {0, 1, 2}) {
        if (word == Update_Option_Word(option)) {
            return option;
        }
    }
    return std::nullopt;
}

QString Update_Option_Value(const QString& option, const QStringList& values)
{
    // Only the last value counts when the option is given more than once; an empty return means
    // the value is accepted, anything else is the problem text.
    const QString word = values.isEmpty() ? QString() : values.last();
    return Option_Number(word).has_value()
               ? QString()
               : QStringLiteral("--%1 expects firmware+configuration, firmware or configuration, not '%2'")
                     .arg(option, word);
}

QString Tcp_Port_Value(const QString& option, const QStringList& values)
{
    // A value that does not parse and one outside the range get the same message: 0 or 70000 are
    // refused, 502 passes.
    const std::optional<int> port = Parse_Decimal(values.isEmpty() ? QString() : values.last());
    return port.has_value() && *port >= 1 && *port <= 65535
               ? QString()
               : QStringLiteral("--%1 expects a port from 1 to 65535").arg(option);
}

// The defaults hold when an option is absent: option 0, read-back on, Modbus port 502, no check
// and no JSON.
struct Options
{
    QStringList folders;
    bool ethernet = false;
    QString serial_port;
    int option = 0;
    bool read_back = true;
    bool allow_defaults = false;
    bool check = false;
    int check_port = 502;
    bool json = false;
    bool quiet = false;
};

// The ways to the converters fit together: one of --serial and --ethernet, one folder per port.
QString Way_Problem(const Command_Line& line)
{
    // Checked before Exactly_One_Of so that a port made only of blanks gets its own message.
    if (line.Is_Set(QStringLiteral("serial")) && line.Value(QStringLiteral("serial")).trimmed().isEmpty()) {
        return QStringLiteral("--serial needs a port");
    }
    if (const QString problem = Exactly_One_Of(line, QStringLiteral("serial"), QStringLiteral("ethernet"));
        !problem.isEmpty()) {
        return problem;
    }
    // Several folders are allowed only with --ethernet, since with --serial they would all go
    // through the same port.
    if (line.Is_Set(QStringLiteral("serial")) && line.Positional().size() > 1) {
        return QStringLiteral("one serial port reaches one converter: give one configuration folder with --serial");
    }
    return {};
}

// The options of a command line that the declaration has checked.
Options Read_Options(const Command_Line& line)
{
    Options options;
    options.folders = line.Positional();
    options.ethernet = line.Is_Set(QStringLiteral("ethernet"));
    // Trimmed here as in Way_Problem, so that spaces around the port never reach the order.
    options.serial_port = line.Value(QStringLiteral("serial")).trimmed();
    if (line.Is_Set(QStringLiteral("option"))) {
        // Relies on Update_Option_Value having accepted this value when the line was checked;
        // otherwise the optional would be empty.
        options.option = *Option_Number(line.Value(QStringLiteral("option")));
    }
    if (line.Is_Set(QStringLiteral("check-port"))) {
        // Relies on Tcp_Port_Value having accepted the value, so it parses and lies from 1 to
        // 65535.
        options.check_port = *Parse_Decimal(line.Value(QStringLiteral("check-port")));
    }
    options.read_back = !line.Is_Set(QStringLiteral("no-read-back"));
    options.allow_defaults = line.Is_Set(QStringLiteral("allow-defaults"));
    options.check = line.Is_Set(QStringLiteral("check"));
    options.json = line.Is_Set(QStringLiteral("json"));
    options.quiet = line.Is_Set(QStringLiteral("quiet"));
    return options;
}

// What became of one configuration folder.
struct Folder_Result
{
    QString folder;
    QString target;
    QString refused;                      // why it was not sent at all (before the update sequence)
    std::optional<Update_Record> record;  // the update as recorded
    Captured_Output updater_output;       // with --json: what the updater printed
    std::optional<QString> check_summary; // the device check after a successful update
    bool check_all_answered = false;

    // A folder refused before the sequence has no record, so it never counts as updated.
    bool Updated() const { return record.has_value() && Update_Succeeded(*record); }
    // Without --check, Ok is just Updated. With it, every device must also have answered.
    // check_all_answered starts false, so a check that could not hold the configuration leaves the
    // folder failing.
    bool Ok(bool with_check) const { return Updated() && (!with_check || check_all_answered); }
    // The recorded outcome line when the sequence ran, otherwise the refusal text.
    QString Text(const TText_Table& texts) const { return record ? Update_Outcome_Line(*record, texts) : refused; }
};

// Runs the folders one after another on the event loop: images, the update sequence, the
// optional device check; then quits the loop.
class Update_Run : public QObject
{
public:
    // m_sequence is built from m_updater and m_echo, which are declared before it, so both already
    // exist when it is constructed.
    Update_Run(const Options& options, const TText_Table& texts, Tool_Streams& streams)
        : m_options(options)
        , m_texts(texts)
        , m_streams(streams)
        , m_sequence(m_updater, m_echo)
    {
        // A test seam: the tool's tests cannot wait 150 s for an updater that outlives the limit.
        const int limit = qEnvironmentVariableIntValue("SW58302_TEST_WAIT_LIMIT_MS");
        // An unset or non-numeric variable reads as 0 and leaves the updater's own limit in place.
        if (limit > 0) {
            m_updater.Wait_Limit_Ms = limit;
        }
        // The updater's own words never mix with our results on standard output.
        if (m_options.json) {
            // With --json, the updater writes into the capture file, which Updated takes for each
            // folder.
            m_updater.Output = Updater_Output::To_File;
            m_updater.Output_File = m_output.Path();
        } else {
            // Otherwise the updater writes to standard error, where the progress lines go too.
            m_updater.Output = Updater_Output::To_Error;
        }
        connect(&m_sequence, &Update_Sequence::Step_Progress, this, &Update_Run::Progress);
        // Finished from the sequence moves the run on through Updated, which decides between the
        // check and the next folder.
        connect(&m_sequence, &Update_Sequence::Finished, this, &Update_Run::Updated);
    }

    // Deferred so that Next first runs inside the event loop Run starts; a quit before exec would
    // be lost and the loop would never end.
    void Start() { QTimer::singleShot(0, this, &Update_Run::Next); }
    const QList<Folder_Result>& Results() const { return m_results; }

private:
    // --quiet silences only the progress lines; errors from Report_Error and the final table or
    // JSON still print.
    void Say(const QString& line)
    {
        if (!m_options.quiet) {
            m_streams.err << line << Qt::endl;
        }
    }

    void Next()
    {
        // A folder's result is appended when its turn begins, so equal sizes mean the last folder
        // has finished.
        if (m_results.size() == m_options.folders.size()) {
            QCoreApplication::quit();
            return;
        }
        Folder_Result result;
        result.folder = m_options.folders.at(m_results.size());
        // Appended before Prepare so that Prepare, Updated and Checked all work on
        // m_results.last() for the current folder.
        m_results.append(result);
        Say(QStringLiteral("%1:").arg(QDir::toNativeSeparators(result.folder)));
        const QString refused = Prepare(m_results.last());
        if (!refused.isEmpty()) {
            m_results.last().refused = refused;
            Say(QStringLiteral("  ") + refused);
            // The next folder is started from the event loop rather than by a direct call, so a
            // long row of refused folders does not deepen the stack.
            QTimer::singleShot(0, this, &Update_Run::Next);
            return;
        }
        // m_order was filled by Prepare; the sequence reports back through Progress and Updated.
        m_sequence.Start(m_order);
    }

    // The order for the folder, with its images built; a text when it cannot be sent.
    QString Prepare(Folder_Result& result)
    {
        const QDir conf(result.folder);
        // Checked first, so a missing path or a file is refused before anything is read.
        if (!QFileInfo(result.folder).isDir()) {
            return QStringLiteral("not sent: not a folder");
        }
        const QString pargen = conf.filePath(QStringLiteral("ParGen.xml"));
        // Without ParGen.xml the device would get the defaults; only --allow-defaults lets such a
        // folder through.
        if (!QFileInfo::exists(pargen) && !m_options.allow_defaults) {
            return QStringLiteral("not sent: no ParGen.xml, the device would get the defaults (--allow-defaults "
                                  "sends them)");
        }
        // Defaults first, then the file's values read over them. m_values also supplies the IP
        // address below and the settings of the later device check.
        m_values = ParGen_Defaults_Without_File();
        if (QFileInfo::exists(pargen)) {
            if (const Result read = Read_ParGen_File(pargen, m_values); !read.ok()) {
                return QStringLiteral("not sent: ") + read.error();
            }
        }
        int dev_type = 0;
        // A result of 1 is taken as an Ethernet device type; dev_type is filled by the same call
        // and goes into the order.
        const bool ethernet = Get_DevideType(pargen, dev_type) == 1;
        // The folder's device type must match the way chosen on the command line: an Ethernet
        // device type with --serial, or the reverse, is refused before any image is built.
        if (ethernet != m_options.ethernet) {
            return ethernet ? QStringLiteral("not sent: this device type is updated over Ethernet; use --ethernet")
                            : QStringLiteral("not sent: this device type has no Ethernet port; use --serial");
        }
        // The updaters and the MASTER folder are looked for in the program folder main passes in,
        // the tool's own folder.
        const QString program = m_streams.program_dir;
        // Reset, so that nothing from the previous folder's order carries over.
        m_order = Update_Order();
        m_order.Mode = ethernet ? Update_Mode::Ethernet : Update_Mode::Serial;
        m_order.Conf_Path = conf.absolutePath();
        m_order.Prog_Path = program;
        m_order.Master_Path = QDir(program).filePath(QStringLiteral("MASTER"));
        m_order.Option = m_options.option;
        m_order.Read_Back = m_options.read_back;
        m_order.DevType = dev_type;
        // All or nothing, exactly as Step 3 builds them, once the update holds the configuration.
        m_order.Build_Images = true;
        m_order.ParGen_File = pargen;
        m_order.Serial_Port = m_options.serial_port;
        // Joins the address parts with dots: parts 192, 168, 0 and 10 give 192.168.0.10.
        m_order.IP_Address = QStringList(m_values.Ethernet_IP.begin(), m_values.Ethernet_IP.end()).join(u'.');
        // The target is what the table and JSON show: the address over Ethernet, the port over
        // serial.
        result.target = ethernet ? m_order.IP_Address : m_order.Serial_Port;
        return QString();
    }

    void Progress(Update_Step step, int seconds, int limit)
    {
        // The echo-test step names the address it pings; every other step is reported as the
        // updater running.
        const QString what = step == Update_Step::Echo_Test ? QStringLiteral("echo test of %1").arg(m_order.IP_Address)
                                                            : QStringLiteral("updater running");
        Say(QStringLiteral("  %1: %2 / %3 s").arg(what).arg(seconds).arg(limit));
    }

    void Updated(const Update_Record& record, const Result& history)
    {
        Folder_Result& result = m_results.last();
        // The captured output belongs to the folder now finishing.
        result.updater_output = m_output.Take();
        // ran is set only when the updater was started, whether it finished or was still running
        // at the limit; the JSON adds updater_output only then.
        result.updater_output.ran =
            record.Outcome == Recorded_Outcome::Finished || record.Outcome == Recorded_Outcome::Still_Running;
        // Images that cannot be built count as not sent: record stays empty, so the folder is not
        // updated and its JSON outcome is not-sent.
        if (m_sequence.Stopped_By() == Update_Stop::Images_Failed) {
            result.refused = QStringLiteral("not sent: the images cannot be built: ") + m_sequence.Refusal();
            Say(QStringLiteral("  ") + result.refused);
            QTimer::singleShot(0, this, &Update_Run::Next);
            return;
        }
        result.record = record;
        Say(QStringLiteral("  ") + Update_Outcome_Line(record, m_texts));
        // A failure to write the history is reported on standard error but does not change the
        // folder's result.
        if (!history.ok()) {
            Report_Error(m_streams, kName, QStringLiteral("not in the update history: ") + history.error());
        }
        // The check runs only with --check and only after a successful update; Checked then starts
        // the next folder.
        if (m_options.check && result.Updated()) {
            Start_Check();
            return;
        }
        QTimer::singleShot(0, this, &Update_Run::Next);
    }

    void Start_Check()
    {
        Check_Settings settings = Check_Settings_From(m_values);
        // A serial update is checked over RTU on the same port; an Ethernet one uses --check-port
        // as its TCP port.
        if (m_order.Mode == Update_Mode::Serial) {
            settings.way = Check_Way::Rtu;
            settings.serial_port = m_order.Serial_Port;
        } else {
            settings.tcp_port = m_options.check_port;
        }
        const QList<Check_Target> targets = Check_Targets(m_values);
        // The configuration is held for the whole check and released in Checked. A refusal becomes
        // the summary and leaves check_all_answered false, so the folder fails.
        if (const Result held = Hold_Configuration(m_check_hold, m_order.Conf_Path, Work_Check); !held.ok()) {
            m_results.last().check_summary = held.error();
            Say(QStringLiteral("  device check: ") + held.error());
            QTimer::singleShot(0, this, &Update_Run::Next);
            return;
        }
        m_check = std::make_unique<Device_Check>(settings, targets, m_texts);
        // The progress line is built from the number of rows to be checked, before the check
        // starts.
        Say(QStringLiteral("  device check: ")
            + Longest_Check_Text(settings, Summarize(m_check->Rows()).checked, m_texts));
        // Queued, so Checked, which destroys m_check, never runs inside a call coming from the
        // check itself.
        connect(m_check.get(), &Device_Check::Finished, this, &Update_Run::Checked, Qt::QueuedConnection);
        m_check->Start();
    }

    void Checked()
    {
        Folder_Result& result = m_results.last();
        const QList<Check_Row>& rows = m_check->Rows();
        const Check_Summary summary = Summarize(rows);
        result.check_summary = Summary_Line(rows, false, m_texts);
        // All answered needs at least one checked row: 3 of 3 passes, while 2 of 3 or 0 of 0 fail.
        result.check_all_answered = summary.checked > 0 && summary.answered == summary.checked;
        Say(QStringLiteral("  device check: ") + *result.check_summary);
        const Device_Check_Record record{m_order.Conf_Path, QDateTime::currentDateTime(), m_check->Settings(), rows,
                                         false};
        // Whether the record is saved does not affect the folder's result.
        static_cast<void>(Save_Check(kName, record, m_texts, m_streams));
        // The check is destroyed before its hold on the configuration is released, and both before
        // the next folder starts.
        m_check.reset();
        m_check_hold.reset();
        QTimer::singleShot(0, this, &Update_Run::Next);
    }

    const Options& m_options;
    const TText_Table& m_texts;
    Tool_Streams& m_streams;
    Updater_Output_File m_output;
    Updater_Run m_updater;
    Icmp_Echo_Client m_echo_client;
    System_Ping_Clock m_clock;
    Echo_Test m_echo{m_echo_client, m_clock};
    Update_Sequence m_sequence;
    Update_Order m_order;
    TParGen_Values m_values;
    std::unique_ptr<Device_Check> m_check;
    std::unique_ptr<Work_Lock> m_check_hold; // of the configuration, while its check runs
    QList<Folder_Result> m_results;
};

void Print_Table(const QList<Folder_Result>& results, bool check, const TText_Table& texts, QTextStream& out)
{
    int updated = 0;
    for (const Folder_Result& result : results) {
        // A folder refused before its target was known shows a dash.
        out << QDir::toNativeSeparators(result.folder) << "  " << (result.target.isEmpty() ? "-" : result.target)
            << "  " << result.Text(texts);
        // A summary exists only when a check was attempted, so without --check nothing is
        // appended.
        if (check && result.check_summary.has_value()) {
            out << "; device check: " << *result.check_summary;
        }
        out << '\n';
        // Each true adds 1: three folders with two updated end with "2 of 3 converters updated".
        updated += result.Updated();
    }
    out << updated << " of " << results.size() << " converters updated\n";
}

QByteArray Results_Json(const QList<Folder_Result>& results, const TText_Table& texts)
{
    QJsonArray list;
    int updated = 0;
    for (const Folder_Result& result : results) {
        QJsonObject item;
        item.insert(QStringLiteral("folder"), result.folder);
        item.insert(QStringLiteral("target"), result.target);
        item.insert(QStringLiteral("updated"), result.Updated());
        item.insert(QStringLiteral("text"), result.Text(texts));
        if (result.record.has_value()) {
            item.insert(QStringLiteral("mode"), Update_Mode_Word(result.record->Mode));
            item.insert(QStringLiteral("outcome"), Recorded_Outcome_Word(result.record->Outcome));
            // exit_code is null when the record holds no exit code.
            item.insert(QStringLiteral("exit_code"),
                        result.record->Exit_Code ? QJsonValue(*result.record->Exit_Code) : QJsonValue());
        } else {
            // A refused folder gets the outcome not-sent and neither mode nor exit_code.
            item.insert(QStringLiteral("outcome"), QStringLiteral("not-sent"));
        }
        // Only folders whose updater ran carry its output and whether that output was truncated.
        if (result.updater_output.ran) {
            item.insert(QStringLiteral("updater_output"), result.updater_output.text);
            item.insert(QStringLiteral("updater_output_truncated"), result.updater_output.truncated);
        }
        if (result.check_summary.has_value()) {
            item.insert(QStringLiteral("check"), *result.check_summary);
            item.insert(QStringLiteral("all_answered"), result.check_all_answered);
        }
        updated += result.Updated();
        list.append(item);
    }
    QJsonObject top;
    top.insert(QStringLiteral("configurations"), list);
    top.insert(QStringLiteral("updated"), updated);
    top.insert(QStringLiteral("total"), static_cast<int>(results.size()));
    // Indented JSON with one item per folder, in the order given, plus the updated and total
    // counts.
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

int Run(const Command_Line& line, Tool_Streams& streams)
{
    const Options options = Read_Options(line);
    const TText_Table texts = Tool_Texts();
    Update_Run run(options, texts, streams);
    run.Start();
    // Blocks until Next quits the loop after the last folder; the results are printed only then,
    // all at once.
    QCoreApplication::exec();
    const QList<Folder_Result>& results = run.Results();
    if (options.json) {
        streams.out << QString::fromUtf8(Results_Json(results, texts));
    } else {
        Print_Table(results, options.check, texts, streams.out);
    }
    for (const Folder_Result& result : results) {
        // Any folder that is not Ok fails the whole run, even if others succeeded. With --check,
        // an update that worked but a device that did not answer gives Exit_Failure.
        if (!result.Ok(options.check)) {
            return Exit_Failure;
        }
    }
    return Exit_Ok;
}

} // namespace

// The option validators and check_line reject a bad line before Run, which Read_Options relies on
// when it dereferences the parsed option and port.
Command_Declaration Update_Command()
{
    return {
        .name = kName,
        .summary = "send firmware and configuration, as Step 3 does",
        .positional = {{"CONF_DIR", Arity::Repeating}},
        .options = {{"ethernet",
                     {},
                     "over Ethernet to the address in each configuration: echo test,\n"
                     "Ethernet_Update.xml, the Ethernet updater; for device types with\n"
                     "an Ethernet port; several CONF_DIRs run one after another"},
                    {"serial", "PORT",
                     "over a serial port (COM3, ttyUSB0 or a device path) with the serial\n"
                     "updater; one CONF_DIR only, since one port reaches one converter"},
                    {"option", "WHAT", "firmware+configuration (the default), firmware or configuration",
                     &Update_Option_Value},
                    {"no-read-back", {}, "the updater does not read the data back"},
                    {"allow-defaults", {}, "also send a configuration without ParGen.xml (the device defaults)"},
                    {"check",
                     {},
                     "after each successful update, the device check of the configuration\n"
                     "(Modbus TCP to its address, or RTU on PORT)"},
                    {"check-port", "N", "the converter's Modbus TCP port for --check (default 502)", &Tcp_Port_Value},
                    Json_Option(),
                    Quiet_Option()},
        .description = "Sends firmware and/or configuration to the converter of each configuration folder, as\n"
                       "Step 3 of the configurator does: builds the images from CONF_DIR/ParGen.xml (all or\n"
                       "nothing), then runs the updater beside this tool, in this tool's folder, and waits for it\n"
                       "(at most 150 s; an updater still running then is left running). The updaters and the\n"
                       "MASTER folder with the firmware files are found beside the tool.\n",
        .details = "Every update is recorded in its configuration's history, as the configurator records\n"
                   "it. Only one updater runs at a time per program folder, also across processes: while\n"
                   "the configurator or another run of this tool updates from this folder, the update is\n"
                   "refused and says which update holds the folder.\n",
        .exit_status = "0 every updater ended with exit code 0 (and, with --check, every device\n"
                       "answered), 1 otherwise, 2 wrong usage.\n",
        .run = &Run,
        .list_arguments = "CONF_DIR... (--serial PORT | --ethernet)",
        .usage = "CONF_DIR... (--serial PORT | --ethernet)\n"
                 "         [--option firmware+configuration|firmware|configuration] [--no-read-back]\n"
                 "         [--allow-defaults] [--check] [--check-port N] [--json] [--quiet]",
        .errors = Usage_Errors::Detailed_Arguments_First,
        .expects = "at least one configuration folder",
        .check_line = &Way_Problem,
    };
}
