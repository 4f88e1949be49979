#include "update/UpdateSequence.h"

#include "common/ConfigurationWork.h"
#include "common/ProductVersion.h"
#include "image/USaveBincc.h"
#include "platform/SerialPorts.h"
#include "update/UpdateParameters.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kTickMs = 1000;

int Seconds_Of(int ms)
{
    return (ms + 999) / 1000;
}

} // namespace

Ethernet_Update_Parameters Ethernet_Parameters_Of(const Update_Order& order)
{
    Ethernet_Update_Parameters parameters;
    parameters.IP_Address = order.IP_Address;
    parameters.Option = order.Option;
    parameters.Read_Back = order.Read_Back;
    parameters.DevType = order.DevType;
    parameters.Master_Path = order.Master_Path;
    parameters.Conf_Path = order.Conf_Path;
    return parameters;
}

QString Needed_Firmware_File(const Update_Order& order)
{
    if (order.Option != Update_Firmware_And_Configuration && order.Option != Update_Firmware) {
        return QString();
    }
    const QString name = order.Mode == Update_Mode::Serial ? Serial_Firmware_Name : Ethernet_Firmware_Name;
    return QDir::toNativeSeparators(QDir(order.Master_Path).filePath(name));
}

Update_Sequence::Update_Sequence(Updater_Run& updater, Echo_Test& echo, QObject* parent)
    : QObject(parent)
    , m_updater(updater)
    , m_echo(echo)
{
    m_ticker.setInterval(kTickMs);
    connect(&m_ticker, &QTimer::timeout, this, &Update_Sequence::Tick);
    connect(&m_echo, &Echo_Test::Finished, this, &Update_Sequence::Echo_Finished);
    connect(&m_updater, &Updater_Run::Ended, this, &Update_Sequence::Updater_Ended);
    connect(&m_updater, &Updater_Run::Left_Running_Ended, this, &Update_Sequence::Updater_Ended_Later);
}

void Update_Sequence::Start(const Update_Order& order)
{
    m_order = order;
    m_record = Update_Record{};
    m_record.When = QDateTime::currentDateTime();
    m_record.Mode = order.Mode;
    m_record.Program_Version = SW_Version;
    m_record.Option = order.Option;
    m_record.Read_Back = order.Read_Back;
    m_record.Target = order.Mode == Update_Mode::Serial ? order.Serial_Port : order.IP_Address;
    m_running = true;
    m_stop = Update_Stop::None;
    m_parameter_error.clear();
    m_refusal.clear();
    m_refusal_kind = 0;
    // The caller hears of every step through signals, never from inside Start.
    QTimer::singleShot(0, this, &Update_Sequence::Begin);
}

void Update_Sequence::Begin()
{
    if (m_updater.Is_Running()) {
        // A second updater on the same device, or a rewritten parameter file under the first one,
        // could spoil the update that still runs.
        Refuse({});
        return;
    }
    // Both locks come before the first file written for this update, so a refused run changes
    // nothing; both are handed down to the updater and stay held for as long as it runs.
    if (!Take_Locks()) {
        return;
    }
    if (m_order.Build_Images) {
        const Result built =
            Build_Configuration_Images(m_order.Conf_Path, m_order.ParGen_File, Image_Work::Held_By_Caller);
        if (!built.ok()) {
            m_refusal = built.error();
            m_refusal_kind = built.kind();
            End(Recorded_Outcome::Not_Run, Record_Reason::None, {}, Update_Stop::Images_Failed, false);
            return;
        }
    }
    // The configuration is frozen from here on: the images recorded are the ones the updater reads.
    m_record.Images = Image_Fingerprints(m_order.Conf_Path);
    // Told before anything starts, rather than by the updater half-way through.
    const QString firmware = Needed_Firmware_File(m_order);
    if (!firmware.isEmpty() && !QFileInfo(firmware).isFile()) {
        End(Recorded_Outcome::Not_Run, Record_Reason::Firmware_Missing, {{QStringLiteral("path"), firmware}},
            Update_Stop::Firmware_Missing);
        return;
    }
    if (m_order.Mode == Update_Mode::Serial) {
        Run_Updater(Serial_Updater_Path(m_order.Prog_Path),
                    Serial_Update_Arguments(Serial_Port_Device(m_order.Serial_Port), m_order.Option, m_order.Read_Back,
                                            m_order.Master_Path, m_order.Conf_Path));
        return;
    }
    m_step = Update_Step::Echo_Test;
    m_seconds = 0;
    emit Step_Progress(m_step, 0, Seconds_Of(Echo_Test_Limit_Ms));
    m_ticker.start();
    m_echo.Start(m_order.IP_Address);
}

bool Update_Sequence::Take_Locks()
{
    const QString way = Update_Mode_Word(m_order.Mode);
    m_about = Work_Description::Of_This_Process(QLatin1String(Work_Update), QDir(m_order.Conf_Path).dirName(), way,
                                                m_record.Target);
    m_program_lock = std::make_unique<Update_Lock>(m_order.Prog_Path);
    if (const Result taken = m_program_lock->Take(m_about); !taken.ok()) {
        if (taken.kind() == Update_Lock::Busy) {
            Refuse(taken.error());
        } else {
            m_refusal = taken.error();
            End(Recorded_Outcome::Refused, Record_Reason::None, {}, Update_Stop::Refused, false);
        }
        return false;
    }
    if (const Result taken = Hold_Configuration(m_work_lock, m_order.Conf_Path, Work_Update, way, m_record.Target);
        !taken.ok()) {
        m_refusal = taken.error();
        End(Recorded_Outcome::Refused, Record_Reason::None, {}, Update_Stop::Refused, false);
        return false;
    }
    return true;
}

void Update_Sequence::Release_Locks()
{
    m_work_lock.reset();
    m_program_lock.reset();
}

void Update_Sequence::Refuse(const QString& holder)
{
    // The update that holds the folder names itself; our own earlier one needs no name.
    if (holder.isEmpty()) {
        End(Recorded_Outcome::Refused, Record_Reason::None, {}, Update_Stop::Refused, false);
        return;
    }
    End(Recorded_Outcome::Refused, Record_Reason::Other_Update, {{QStringLiteral("holder"), holder}},
        Update_Stop::Refused, false);
}

void Update_Sequence::Echo_Finished()
{
    if (!m_running || m_step != Update_Step::Echo_Test) {
        return;
    }
    m_ticker.stop();
    const Ping_Outcome& outcome = m_echo.Outcome();
    if (!outcome.Ok) {
        m_record.Echo = Echo_Result_Of(false, outcome.ping_res, outcome.Unavailable);
        // A machine that cannot ping at all says so, rather than blaming the address.
        QMap<QString, QString> values{{QStringLiteral("address"), m_order.IP_Address}};
        Record_Reason reason = Record_Reason::Echo_Address_Error;
        if (outcome.Unavailable) {
            reason = Record_Reason::Echo_Not_Possible;
            values.insert(QStringLiteral("system_error"), outcome.Error_Text);
        } else if (outcome.ping_res == Ping_Reply_No_Data) {
            reason = Record_Reason::Echo_No_Answer;
        }
        End(Recorded_Outcome::Not_Run, reason, values, Update_Stop::Echo_Failed);
        return;
    }
    m_record.Echo = Echo_Outcome::Answered;
    emit Echo_Test_Passed();
    const QString parameter_file = Ethernet_Parameter_File_Path(m_order.Prog_Path);
    const Result written = Compile_XML_Parameter_New_Boot(parameter_file, Ethernet_Parameters_Of(m_order));
    if (!written.ok()) {
        m_parameter_error = written.error();
        End(Recorded_Outcome::Not_Run, Record_Reason::Parameter_File,
            {{QStringLiteral("path"), QDir::toNativeSeparators(parameter_file)},
             {QStringLiteral("system_error"), written.error()}},
            Update_Stop::Parameter_File);
        return;
    }
    Run_Updater(Ethernet_Updater_Path(m_order.Prog_Path), {});
}

void Update_Sequence::Run_Updater(const QString& program, const QStringList& arguments)
{
    // The system's own words for a missing program read "execvp: No such file or directory":
    // the technician is told which file is missing instead.
    const QFileInfo file(program);
    if (!file.exists()) {
        End(Recorded_Outcome::Not_Started, Record_Reason::Updater_Missing,
            {{QStringLiteral("path"), QDir::toNativeSeparators(program)}});
        return;
    }
    if (!file.isFile() || !file.isExecutable()) {
        End(Recorded_Outcome::Not_Started, Record_Reason::Updater_Not_Runnable,
            {{QStringLiteral("path"), QDir::toNativeSeparators(program)}});
        return;
    }
    // The updater inherits both locks: they stay held while it runs, whatever becomes of us.
    m_updater.Hand_Down_Locks({&m_program_lock->Lock(), m_work_lock.get()});
    if (!m_updater.Start(program, arguments, false, m_order.Prog_Path)) {
        End(Recorded_Outcome::Refused, Record_Reason::None, {}, Update_Stop::Refused);
        return;
    }
    // From now on the updater holds the locks: it is the process the others are told of.
    if (const qint64 updater = m_updater.Process_Id(); updater > 0) {
        m_about.Process = updater;
        m_program_lock->Lock().Describe(m_about);
        m_work_lock->Describe(m_about);
    }
    m_step = Update_Step::Updater;
    emit Step_Progress(m_step, 0, Seconds_Of(m_updater.Wait_Limit_Ms));
    m_ticker.start();
}

void Update_Sequence::Tick()
{
    if (m_step == Update_Step::Echo_Test) {
        ++m_seconds;
        emit Step_Progress(m_step, m_seconds, Seconds_Of(Echo_Test_Limit_Ms));
    } else {
        // Rounded: the tick may come a moment before the full second.
        emit Step_Progress(m_step, static_cast<int>((m_updater.Elapsed_Ms() + 500) / 1000),
                           Seconds_Of(m_updater.Wait_Limit_Ms));
    }
}

void Update_Sequence::Updater_Ended()
{
    if (!m_running || m_step != Update_Step::Updater) {
        return;
    }
    m_ticker.stop();
    const Updater_Outcome& outcome = m_updater.Outcome();
    switch (outcome.Result) {
    case Updater_Outcome::Kind::Finished:
        // A crash tells no exit code.
        if (!outcome.Crashed) {
            m_record.Exit_Code = outcome.Exit_Code;
        }
        End(Recorded_Outcome::Finished);
        break;
    case Updater_Outcome::Kind::Not_Started:
        End(Recorded_Outcome::Not_Started, Record_Reason::Start_Failed,
            {{QStringLiteral("path"), QDir::toNativeSeparators(outcome.Program)},
             {QStringLiteral("process_error"), outcome.Process_Error}});
        break;
    case Updater_Outcome::Kind::Still_Running:
        m_left_running = m_record;
        m_left_running_conf = m_order.Conf_Path;
        // The locks stay with us and the updater until it ends.
        m_left_running_locks = {std::move(m_program_lock), std::move(m_work_lock)};
        End(Recorded_Outcome::Still_Running);
        break;
    }
}

void Update_Sequence::Updater_Ended_Later()
{
    const Updater_Outcome& outcome = m_updater.Outcome();
    Update_Record record = m_left_running;
    record.Follows = m_left_running.When;
    record.When = QDateTime::currentDateTime();
    record.Outcome = Recorded_Outcome::Finished;
    record.Exit_Code = outcome.Crashed ? std::nullopt : std::optional<int>(outcome.Exit_Code);
    record.Reason.clear();
    record.Reason_Kind = Record_Reason::None;
    record.Reason_Values.clear();
    const Result history = Append_Update_Record(m_left_running_conf, record);
    m_left_running_locks = {};
    emit Left_Running_Ended(record, history);
}

void Update_Sequence::End(Recorded_Outcome outcome, Record_Reason reason, const QMap<QString, QString>& values,
                          Update_Stop stop, bool recorded)
{
    m_ticker.stop();
    m_stop = stop;
    m_running = false;
    m_record.Outcome = outcome;
    m_record.Reason_Kind = reason;
    m_record.Reason_Values = values;
    if (!m_refusal.isEmpty()) {
        m_record.Reason = m_refusal;
    }
    // Every press that held the locks leaves one line in the configuration's history; a refused
    // one changes no file.
    const Result history = recorded ? Append_Update_Record(m_order.Conf_Path, m_record) : Result{};
    if (outcome != Recorded_Outcome::Still_Running) {
        Release_Locks();
    }
    emit Finished(m_record, history);
}
