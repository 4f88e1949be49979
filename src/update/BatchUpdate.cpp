/*
 * Drives a list of converters through one Update_Sequence, one converter at a time. Start fills a
 * row per converter and schedules Next; Next builds that converter's order and starts the
 * sequence. Each ending (Update_Finished, Start_Check's early exits, Check_Finished) schedules
 * Next again through a zero timer. m_current indexes the row being worked on; every step writes
 * into that row and emits Row_Changed. A stop request is acted on only in Next, which marks the
 * remaining rows Not_Reached and finishes.
 */
#include "update/BatchUpdate.h"

#include "check/DeviceCheckPlan.h"
#include "check/DeviceCheckRecord.h"
#include "common/ConfigurationWork.h"
#include "history/UpdateOutcome.h"
#include "image/USaveBincc.h"
#include "language/texts/BatchTexts.h"
#include "language/texts/SettingsTexts.h"
#include "settings/ParGenModel.h"

#include <QDir>
#include <QTimer>

namespace {

// Next and Start_Check both need this path, so the file-name rule lives in one place.
QString ParGen_File_Of(const QString& conf_path)
{
    return QDir(conf_path).filePath(QStringLiteral("ParGen.xml"));
}

} // namespace

// Updated counts only Done rows whose record Update_Succeeded accepts: rows Done-ok, Done-failed,
// Images_Failed and Not_Reached give Updated 1, Not_Reached 1, Total 4.
Batch_Summary Summarize(const QList<Batch_Row>& rows)
{
    Batch_Summary summary;
    summary.Total = static_cast<int>(rows.size());
    for (const Batch_Row& row : rows) {
        if (row.Stage == Batch_Stage::Not_Reached) {
            ++summary.Not_Reached;
        } else if (row.Stage == Batch_Stage::Done && Update_Succeeded(row.Record)) {
            ++summary.Updated;
        }
    }
    return summary;
}

QString Batch_Summary_Line(const QList<Batch_Row>& rows, const TText_Table& texts)
{
    const Batch_Summary summary = Summarize(rows);
    // Any row not reached means the run was stopped, so the stopped line with its third number is
    // chosen.
    if (summary.Not_Reached > 0) {
        return texts[Batch_Text::Summary_Stopped].arg(summary.Updated).arg(summary.Total).arg(summary.Not_Reached);
    }
    return texts[Batch_Text::Summary].arg(summary.Updated).arg(summary.Total);
}

Batch_Update::Batch_Update(Updater_Run& updater, Echo_Test& echo, const TText_Table& texts, QObject* parent)
    : QObject(parent)
    , m_sequence(updater, echo)
    , m_texts(texts)
{
    connect(&m_sequence, &Update_Sequence::Step_Progress, this, &Batch_Update::Step_Progress);
    connect(&m_sequence, &Update_Sequence::Finished, this, &Batch_Update::Update_Finished);
    // The result of the late-ended run is dropped; only its record reaches the rows.
    connect(&m_sequence, &Update_Sequence::Left_Running_Ended, this,
            [this](const Update_Record& record, const Result&) { Left_Running_Ended(record); });
}

Batch_Update::~Batch_Update() = default;

void Batch_Update::Start(const Batch_Order& order)
{
    m_order = order;
    m_rows.clear();
    for (const Batch_Converter& converter : order.Converters) {
        Batch_Row row;
        row.Converter = converter;
        m_rows.append(row);
    }
    // Set to -1 so that the first Next increments it to row 0.
    m_current = -1;
    m_running = true;
    m_stop_requested = false;
    // Deferred to the event loop, so callers get Row_Changed and Finished only after Start has
    // returned.
    QTimer::singleShot(0, this, &Batch_Update::Next);
}

void Batch_Update::Stop()
{
    if (!m_running) {
        return;
    }
    // Only a flag: the current converter's sequence runs on, and Next acts on the flag afterwards.
    m_stop_requested = true;
    // m_check is non-null only while a check is under way.
    if (m_check != nullptr) {
        m_check->Stop();
    }
}

void Batch_Update::Next()
{
    ++m_current;
    if (m_current >= m_rows.size()) {
        Finish();
        return;
    }
    if (m_stop_requested) {
        // Every row from the current one on is marked Not_Reached, including the one this call
        // just moved to.
        for (int row = m_current; row < m_rows.size(); ++row) {
            m_rows[row].Stage = Batch_Stage::Not_Reached;
            emit Row_Changed(row);
        }
        Finish();
        return;
    }
    Batch_Row& row = m_rows[m_current];
    row.Stage = Batch_Stage::Building;
    emit Row_Changed(m_current);
    Update_Order order;
    order.Mode = Update_Mode::Ethernet;
    order.Conf_Path = row.Converter.Conf_Path;
    order.Prog_Path = m_order.Prog_Path;
    order.Master_Path = m_order.Master_Path;
    order.Option = m_order.Option;
    order.Read_Back = m_order.Read_Back;
    order.IP_Address = row.Converter.Address;
    order.DevType = row.Converter.DevType;
    // Exactly what Step 3 builds, once the update holds the configuration: stale images never
    // reach a device.
    order.Build_Images = true;
    order.ParGen_File = ParGen_File_Of(row.Converter.Conf_Path);
    row.Seconds = 0;
    row.Limit_Seconds = 0;
    m_sequence.Start(order);
}

void Batch_Update::Step_Progress(Update_Step step, int seconds, int limit_seconds)
{
    // Drops progress that arrives when no row is current, such as before the first Next or after
    // the last row.
    if (m_current < 0 || m_current >= m_rows.size()) {
        return;
    }
    Batch_Row& row = m_rows[m_current];
    row.Stage = step == Update_Step::Echo_Test ? Batch_Stage::Echo_Test : Batch_Stage::Updater;
    row.Seconds = seconds;
    row.Limit_Seconds = limit_seconds;
    emit Row_Changed(m_current);
}

void Batch_Update::Update_Finished(const Update_Record& record, const Result& history)
{
    Batch_Row& row = m_rows[m_current];
    // When the images failed, nothing was sent, so the row gets the refusal and the batch moves on
    // to the next converter.
    if (m_sequence.Stopped_By() == Update_Stop::Images_Failed) {
        row.Stage = Batch_Stage::Images_Failed;
        // For damaged settings the settings text comes first, followed by a space and the refusal;
        // other refusals are shown as they are.
        row.Error = m_sequence.Refusal_Kind() == Build_Failure::Settings_Damaged
                        ? m_texts[Settings_Text::Settings_Damaged] + u' ' + m_sequence.Refusal()
                        : m_sequence.Refusal();
        emit Row_Changed(m_current);
        QTimer::singleShot(0, this, &Batch_Update::Next);
        return;
    }
    row.Stage = Batch_Stage::Done;
    row.Record = record;
    row.History_Error = history.ok() ? QString() : history.error();
    if (record.Outcome == Recorded_Outcome::Still_Running) {
        // Another updater must not start while this one runs: the converters after it wait for
        // another run.
        m_stop_requested = true;
    }
    // A check follows only a successful update; in that case Start_Check emits Row_Changed and
    // schedules the next step.
    if (m_order.Check_Devices && Update_Succeeded(record)) {
        Start_Check();
        return;
    }
    emit Row_Changed(m_current);
    QTimer::singleShot(0, this, &Batch_Update::Next);
}

void Batch_Update::Start_Check()
{
    Batch_Row& row = m_rows[m_current];
    TParGen_Values values;
    const Result read = Read_ParGen_File(ParGen_File_Of(row.Converter.Conf_Path), values);
    const QList<Check_Target> targets = Check_Targets(values);
    // An unreadable ParGen.xml gives Not_Possible with its error, and a readable one with no
    // targets gives No_Devices; either way the batch goes on without a check.
    if (!read.ok() || targets.isEmpty()) {
        row.Check = read.ok() ? Batch_Check::No_Devices : Batch_Check::Not_Possible;
        row.Error = read.ok() ? QString() : read.error();
        emit Row_Changed(m_current);
        QTimer::singleShot(0, this, &Batch_Update::Next);
        return;
    }
    Check_Settings settings = Check_Settings_From(values);
    // The batch always checks over TCP; a port from the order replaces the one the configuration
    // gives.
    settings.way = Check_Way::Tcp;
    if (m_order.Check_Tcp_Port.has_value()) {
        settings.tcp_port = *m_order.Check_Tcp_Port;
    }
    // Held until the result is kept, so the record lands where the check started.
    if (const Result held = Hold_Configuration(m_check_hold, row.Converter.Conf_Path, Work_Check); !held.ok()) {
        row.Check = Batch_Check::Not_Possible;
        row.Error = held.error();
        emit Row_Changed(m_current);
        QTimer::singleShot(0, this, &Batch_Update::Next);
        return;
    }
    row.Stage = Batch_Stage::Checking;
    row.Check = Batch_Check::Running;
    // Parented to this object; Check_Finished deletes it later and clears the pointer.
    m_check = new Device_Check(settings, targets, m_texts, this);
    connect(m_check, &Device_Check::Finished, this, &Batch_Update::Check_Finished);
    emit Row_Changed(m_current);
    // Started after Row_Changed, so the row shows Checking before any of the check's signals
    // arrive.
    m_check->Start();
}

void Batch_Update::Check_Finished()
{
    Batch_Row& row = m_rows[m_current];
    row.Stage = Batch_Stage::Done;
    row.Check = Batch_Check::Done;
    row.Check_Rows = m_check->Rows();
    row.Check_Stopped = m_check->Was_Stopped();
    // Kept with the configuration as every device check is: a line in its history and the
    // result file the report shows.
    const Device_Check_Record record{row.Converter.Conf_Path, QDateTime::currentDateTime(), m_check->Settings(),
                                     row.Check_Rows, row.Check_Stopped};
    // A failed history write is shown in the row; the check's result is kept either way.
    const Device_Check_Saved saved = Save_Device_Check(record, m_texts);
    if (!saved.history.ok()) {
        row.History_Error = saved.history.error();
    }
    // deleteLater rather than delete, because this slot runs from the check's own Finished signal.
    m_check->deleteLater();
    m_check = nullptr;
    // The hold is released only after the record has been saved.
    m_check_hold.reset();
    emit Row_Changed(m_current);
    QTimer::singleShot(0, this, &Batch_Update::Next);
}

void Batch_Update::Left_Running_Ended(const Update_Record& record)
{
    // Its own record follows the one of the press; the row shows how it ended after all.
    for (int row = 0; row < m_rows.size(); ++row) {
        // The row is found by its record's time: the late record's Follows equals the When of the
        // record it continues.
        if (m_rows[row].Stage == Batch_Stage::Done && m_rows[row].Record.When == record.Follows) {
            m_rows[row].Record = record;
            emit Row_Changed(row);
        }
    }
}

void Batch_Update::Finish()
{
    // m_running is cleared before the emit, so a Finished handler already sees the batch as idle.
    m_running = false;
    emit Finished();
}
