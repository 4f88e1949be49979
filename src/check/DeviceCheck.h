#pragma once

#include "check/DeviceCheckPlan.h"
#include "check/ModbusFrames.h"
#include "language/ULanguage.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

class Modbus_Link;

enum class Check_Outcome
{
    Pending,
    Answered,          // a normal response with the values
    Exception,         // the device answered with an exception: the path works
    Gateway_Exception, // the converter answered for the device (10, 11): the device did not
    Bad_Answer,        // something came back that does not answer the request
    No_Answer,         // nothing within the time-out
    Connection_Failed,
    Not_Checked, // the list entry is no device address
    Stopped,     // not asked: the check was stopped before
};

enum class Row_Detail_Code
{
    None,
    Garbled,               // only bytes that form no frame came over the serial line
    No_Connection_In_Time, // the connection did not come up within the time-out
};

struct Check_Row
{
    Check_Target target;
    Check_Outcome outcome = Check_Outcome::Pending;
    QList<quint16> values;
    int exception_code = 0;    // 0-255, as the reply holds it
    qint64 round_trip_ms = -1; // -1 when no request went out or came back
    QString detail;            // the system's words on a failed connection, as they came
    // Why an answer was bad or nothing usable came, as codes, worded when shown (Row_Detail_Text).
    Reply_Fault fault = Reply_Fault::None;
    int fault_expected = 0;
    int fault_found = 0;
    Row_Detail_Code detail_code = Row_Detail_Code::None;
};

// Proves the path to the device.
bool Counts_As_Answered(Check_Outcome outcome);

struct Check_Summary
{
    int answered = 0;
    int checked = 0; // rows with a device address
};
Check_Summary Summarize(const QList<Check_Row>& rows);

// One run of the device check: connects, sends the read requests one after the other and
// reports each row as it completes. Everything happens on signals; the whole run is bounded by
// the connect time-out plus one time-out per device (Longest_Check_Ms), and a new connect
// time-out after each reply that put the connection out of step. One object per run.
class Device_Check : public QObject
{
    Q_OBJECT

public:
    // The rows keep codes and values, worded when shown; the text table is no longer needed here.
    Device_Check(const Check_Settings& settings, const QList<Check_Target>& targets, const TText_Table& /*texts*/,
                 QObject* parent = nullptr);
    ~Device_Check() override;

    void Start();
    // Ends the run at once: the request under way and those not sent yet are marked Stopped;
    // progress stays where it was.
    void Stop();

    bool Is_Running() const { return m_running; }
    bool Was_Stopped() const { return m_stopped; }
    const QList<Check_Row>& Rows() const { return m_rows; }
    const Check_Settings& Settings() const { return m_settings; }

signals:
    void Row_Done(int row);
    void Progress(int done, int total);
    void Finished();

private:
    void Connect();
    void On_Opened();
    void On_Link_Failed(const QString& detail);
    void On_Connect_Timed_Out();
    void Send_Next();
    void On_Answered(const Reply_Verdict& verdict);
    void On_Request_Timed_Out();
    void Fail_Remaining(const QString& detail, Row_Detail_Code code = Row_Detail_Code::None);
    void Complete_Row(int row, Check_Outcome outcome);
    void Finish();

    Check_Settings m_settings;
    QList<Check_Row> m_rows;
    std::unique_ptr<Modbus_Link> m_link;
    int m_current = -1; // the row whose request is under way
    int m_done = 0;
    int m_total = 0;
    bool m_started = false;
    bool m_running = false;
    bool m_stopped = false;
    bool m_connecting = false;
    QTimer m_connect_timer;
    QTimer m_request_timer;
    QElapsedTimer m_clock;
};

// The longest a run over devices targets can take, by the settings' time-outs.
qint64 Longest_Check_Ms(const Check_Settings& settings, int devices);

// The outcome of a finished check, as the update history of a configuration and its result file
// keep it.
struct Device_Check_Record
{
    QString conf_path;
    QDateTime finished;
    Check_Settings settings;
    QList<Check_Row> rows;
    bool stopped = false;
};
