#pragma once

#include "check/DeviceCheckPlan.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <optional>

class TText_Table;

class QModbusClient;
class QModbusReply;

enum class Check_Outcome
{
    Pending,
    Answered,          // a normal response with the values
    Exception,         // the device answered with an exception: the path works
    Gateway_Exception, // the converter answered for the device (10, 11): the device did not
    Bad_Answer,        // something came back, but not a valid response
    No_Answer,         // nothing within the time-out
    Connection_Failed,
    Not_Checked, // the list entry is no device address
    Stopped,
};

struct Check_Row
{
    Check_Target target;
    Check_Outcome outcome = Check_Outcome::Pending;
    QList<quint16> values;
    int exception_code = 0;
    qint64 round_trip_ms = -1; // -1 when no request went out or came back
    QString detail;            // the transport's own words on a failed connection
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
// the connect time-out plus one time-out (and a small margin) per device. One object per run.
class Device_Check : public QObject
{
    Q_OBJECT

public:
    // The rows' failure texts come from texts, in the language of the run that starts the check.
    Device_Check(const Check_Settings& settings, const QList<Check_Target>& targets, const TText_Table& texts,
                 QObject* parent = nullptr);
    ~Device_Check() override;

    void Start();
    // Ends the run at once: the request under way and those not sent yet are marked Stopped.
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
    void On_State_Changed();
    void On_Connect_Timed_Out();
    void Send_Next();
    void On_Reply_Finished();
    void On_Request_Guard();
    void Fail_Remaining(const QString& detail);
    void Complete_Row(int row, Check_Outcome outcome);
    void Drop_Reply();
    void Finish();

    Check_Settings m_settings;
    QString m_no_connection_text;
    QList<Check_Row> m_rows;
    QModbusClient* m_client = nullptr;
    QPointer<QModbusReply> m_reply;
    int m_current = -1;
    int m_done = 0;
    int m_total = 0;
    bool m_running = false;
    bool m_stopped = false;
    bool m_connected = false;
    QTimer m_connect_timer;
    QTimer m_request_guard;
    QElapsedTimer m_clock;
};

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
