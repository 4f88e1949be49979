/*
 * Runs one Modbus read check over a list of targets, one request at a time, and records each row's
 * outcome. Start marks rows with no device address Not_Checked, counts the rest and defers Connect
 * to the event loop. Connect opens the link under the connect timer, and On_Opened hands over to
 * Send_Next. Each reply or request time-out completes the current row, then either sends the next
 * request or reconnects. A link failure, a connect time-out and Stop all end the run through
 * Finish, which m_running guards so that Finished is emitted once.
 */
#include "check/DeviceCheck.h"

#include "check/CheckReport.h"
#include "check/ModbusLink.h"
#include "language/texts/CheckTexts.h"

namespace {

// Copies the verdict's fault kind and its expected and found numbers onto the row, so
// Row_Detail_Text can word them later.
void Set_Fault(Check_Row& row, const Reply_Verdict& verdict)
{
    row.fault = verdict.fault;
    row.fault_expected = verdict.expected;
    row.fault_found = verdict.found;
}

} // namespace

bool Counts_As_Answered(Check_Outcome outcome)
{
    // An exception proves that the device was reached; Gateway_Exception is left out because the
    // converter answered in the device's place.
    return outcome == Check_Outcome::Answered || outcome == Check_Outcome::Exception;
}

Check_Summary Summarize(const QList<Check_Row>& rows)
{
    Check_Summary summary;
    for (const Check_Row& row : rows) {
        // Rows with a negative id are list entries that are no device address; they are left out
        // of both counts.
        if (row.target.id < 0) {
            continue;
        }
        ++summary.checked;
        summary.answered += Counts_As_Answered(row.outcome);
    }
    return summary;
}

qint64 Longest_Check_Ms(const Check_Settings& settings, int devices)
{
    // For RTU each request also waits the frame gap for the baud rate, while TCP adds nothing.
    // With a 3000 ms connect time-out, a 1000 ms time-out, no gap and 12 devices, this gives 3000
    // + 12 * 1000 = 15000 ms. The cast to qint64 keeps devices times time-out from overflowing
    // int.
    const qint64 gap = settings.way == Check_Way::Rtu ? Rtu_Frame_Gap_Ms(settings.baud_rate) : 0;
    return settings.connect_timeout_ms + static_cast<qint64>(devices) * (settings.timeout_ms + gap);
}

Device_Check::Device_Check(const Check_Settings& settings, const QList<Check_Target>& targets, const TText_Table&,
                           QObject* parent)
    : QObject(parent)
    , m_settings(settings)
{
    // Every row starts Pending; Start decides which rows will actually be asked.
    for (const Check_Target& target : targets) {
        Check_Row row;
        row.target = target;
        m_rows.append(row);
    }
    m_connect_timer.setSingleShot(true);
    m_request_timer.setSingleShot(true);
    connect(&m_connect_timer, &QTimer::timeout, this, &Device_Check::On_Connect_Timed_Out);
    connect(&m_request_timer, &QTimer::timeout, this, &Device_Check::On_Request_Timed_Out);
}

Device_Check::~Device_Check() = default;

void Device_Check::Start()
{
    // A second Start is ignored, so a run cannot be restarted on the same object.
    if (m_started) {
        return;
    }
    m_started = true;
    m_running = true;
    m_total = 0;
    for (Check_Row& row : m_rows) {
        if (row.target.id < 0) {
            row.outcome = Check_Outcome::Not_Checked;
        } else {
            ++m_total;
        }
    }
    // The caller hears of every step through signals, never from inside Start.
    QTimer::singleShot(0, this, &Device_Check::Connect);
}

void Device_Check::Connect()
{
    if (!m_running) {
        return;
    }
    // With no device addresses at all, the run finishes without making or opening a link.
    if (m_total == 0) {
        Finish();
        return;
    }
    // The link is made once, and its signals are hooked only then; a later Connect after a reply
    // that broke framing reuses it.
    if (m_link == nullptr) {
        m_link = Make_Modbus_Link(m_settings);
        connect(m_link.get(), &Modbus_Link::Opened, this, &Device_Check::On_Opened);
        connect(m_link.get(), &Modbus_Link::Failed, this, &Device_Check::On_Link_Failed);
        connect(m_link.get(), &Modbus_Link::Answered, this, &Device_Check::On_Answered);
    }
    // m_connecting lets On_Opened and On_Connect_Timed_Out act only while this open attempt is
    // outstanding.
    m_connecting = true;
    m_connect_timer.start(m_settings.connect_timeout_ms);
    m_link->Open();
}

void Device_Check::On_Opened()
{
    // An Opened that arrives after the connect time-out or after Stop is dropped.
    if (!m_running || !m_connecting) {
        return;
    }
    m_connecting = false;
    m_connect_timer.stop();
    Send_Next();
}

void Device_Check::On_Link_Failed(const QString& detail)
{
    if (!m_running) {
        return;
    }
    // Failing to connect and losing the connection under a request end the run alike: the rows
    // left cannot be asked.
    Fail_Remaining(detail);
}

void Device_Check::On_Connect_Timed_Out()
{
    if (m_running && m_connecting) {
        // A time-out brings no system words, so the rows carry the detail code instead.
        Fail_Remaining(QString(), Row_Detail_Code::No_Connection_In_Time);
    }
}

void Device_Check::Send_Next()
{
    if (!m_running) {
        return;
    }
    m_current = -1;
    // The first Pending row in list order is next; rows that are completed, Not_Checked or Stopped
    // are skipped.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].outcome == Check_Outcome::Pending) {
            m_current = i;
            break;
        }
    }
    if (m_current < 0) {
        Finish();
        return;
    }
    Modbus_Read request;
    request.unit = static_cast<quint8>(m_rows[m_current].target.id);
    request.function = static_cast<quint8>(m_settings.function);
    request.address = static_cast<quint16>(m_settings.address);
    request.count = static_cast<quint16>(m_settings.count);
    // The clock starts just before the request timer and the send, so round_trip_ms measures from
    // the moment the request goes out.
    m_clock.start();
    m_request_timer.start(m_settings.timeout_ms);
    m_link->Send(request);
}

void Device_Check::On_Answered(const Reply_Verdict& verdict)
{
    // A reply that comes after the request timer has fired is ignored, because that row was
    // already completed by On_Request_Timed_Out. The same holds for a reply outside a run.
    if (!m_running || m_current < 0 || !m_request_timer.isActive()) {
        return;
    }
    m_request_timer.stop();
    Check_Row& row = m_rows[m_current];
    row.round_trip_ms = m_clock.elapsed();
    // Anything that is neither values nor an exception counts as a bad answer, and the verdict's
    // fault is kept on the row.
    Check_Outcome outcome = Check_Outcome::Bad_Answer;
    if (verdict.kind == Reply_Kind::Values) {
        outcome = Check_Outcome::Answered;
        row.values = verdict.values;
    } else if (verdict.kind == Reply_Kind::Exception) {
        row.exception_code = verdict.exception_code;
        // A gateway answers 10 and 11 itself when the device behind it stays silent.
        const bool gateway =
            row.exception_code == Gateway_Path_Unavailable || row.exception_code == Gateway_Target_Failed_To_Respond;
        outcome = gateway ? Check_Outcome::Gateway_Exception : Check_Outcome::Exception;
    } else {
        Set_Fault(row, verdict);
    }
    Complete_Row(m_current, outcome);
    // The row is completed and reported first. Connect then reuses the same link and starts a
    // fresh connect time-out before the next request goes out.
    if (verdict.Breaks_Framing()) {
        Connect(); // what follows on this connection cannot be told apart: start afresh
        return;
    }
    Send_Next();
}

void Device_Check::On_Request_Timed_Out()
{
    if (!m_running || m_current < 0) {
        return;
    }
    Check_Row& row = m_rows[m_current];
    // The bytes the link received but could not judge as a whole reply decide among three cases: a
    // truncated TCP reply, garbled serial bytes, or plain silence.
    const QByteArray unjudged = m_link->Unjudged();
    if (m_settings.way == Check_Way::Tcp && !unjudged.isEmpty()) {
        // Part of a reply came, the rest never did.
        row.round_trip_ms = m_clock.elapsed();
        Set_Fault(row, Judge_Tcp_Leftover(unjudged));
        Complete_Row(m_current, Check_Outcome::Bad_Answer);
        // On TCP a partial reply leaves the stream out of step, so the link is reopened instead of
        // the next request being sent.
        Connect();
        return;
    }
    // On serial there is no reconnect; the row still counts as No_Answer and is marked Garbled.
    if (!unjudged.isEmpty()) {
        // Bytes came over the serial line that form no frame for this device.
        row.detail_code = Row_Detail_Code::Garbled;
    }
    Complete_Row(m_current, Check_Outcome::No_Answer);
    Send_Next();
}

void Device_Check::Fail_Remaining(const QString& detail, Row_Detail_Code code)
{
    if (!m_running) {
        return;
    }
    m_request_timer.stop();
    // Every row still Pending, including the one under way, becomes Connection_Failed with the
    // same detail and code; earlier rows keep their results.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].outcome == Check_Outcome::Pending) {
            m_rows[i].detail = detail;
            m_rows[i].detail_code = code;
            Complete_Row(i, Check_Outcome::Connection_Failed);
        }
    }
    Finish();
}

void Device_Check::Complete_Row(int row, Check_Outcome outcome)
{
    m_rows[row].outcome = outcome;
    emit Row_Done(row);
    // Stopped rows are reported through Row_Done but do not advance Progress, so done stays below
    // total after a Stop.
    if (outcome != Check_Outcome::Stopped) {
        ++m_done;
        emit Progress(m_done, m_total);
    }
}

void Device_Check::Stop()
{
    if (!m_running) {
        return;
    }
    // m_stopped stays set after Finish, so Was_Stopped can tell a stopped run from one that
    // finished.
    m_stopped = true;
    m_request_timer.stop();
    if (m_link != nullptr) {
        m_link->Close();
    }
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].outcome == Check_Outcome::Pending) {
            Complete_Row(i, Check_Outcome::Stopped);
        }
    }
    Finish();
}

void Device_Check::Finish()
{
    if (!m_running) {
        return;
    }
    // m_running is cleared first, so every handler and any second Finish return at once.
    // Disconnecting the link before closing it keeps any further signal from the link from
    // reaching this object.
    m_running = false;
    m_connecting = false;
    m_connect_timer.stop();
    m_request_timer.stop();
    if (m_link != nullptr) {
        disconnect(m_link.get(), nullptr, this, nullptr);
        m_link->Close();
    }
    emit Finished();
}
