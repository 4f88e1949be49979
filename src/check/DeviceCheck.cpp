#include "check/DeviceCheck.h"

#include "language/ULanguage.h"
#include "language/texts/CheckTexts.h"

#include <QModbusReply>
#include <QModbusRtuSerialClient>
#include <QModbusTcpClient>

namespace {

// Beyond the client's own time-out, so that a reply that never completes cannot stall the run.
constexpr int kGuardMarginMs = 500;

} // namespace

bool Counts_As_Answered(Check_Outcome outcome)
{
    return outcome == Check_Outcome::Answered || outcome == Check_Outcome::Exception;
}

Check_Summary Summarize(const QList<Check_Row>& rows)
{
    Check_Summary summary;
    for (const Check_Row& row : rows) {
        if (row.target.id < 0) {
            continue;
        }
        ++summary.checked;
        summary.answered += Counts_As_Answered(row.outcome);
    }
    return summary;
}

Device_Check::Device_Check(const Check_Settings& settings, const QList<Check_Target>& targets, const TText_Table& texts,
                           QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_no_connection_text(texts[Check_Text::No_Connection_In_Time])
{
    for (const Check_Target& target : targets) {
        Check_Row row;
        row.target = target;
        m_rows.append(row);
    }
    m_connect_timer.setSingleShot(true);
    m_request_guard.setSingleShot(true);
    connect(&m_connect_timer, &QTimer::timeout, this, &Device_Check::On_Connect_Timed_Out);
    connect(&m_request_guard, &QTimer::timeout, this, &Device_Check::On_Request_Guard);
}

Device_Check::~Device_Check()
{
    Drop_Reply();
}

void Device_Check::Start()
{
    if (m_running || m_done > 0) {
        return;
    }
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
    if (m_total == 0) {
        Finish();
        return;
    }
    if (m_settings.way == Check_Way::Tcp) {
        auto* client = new QModbusTcpClient(this);
        client->setConnectionParameter(QModbusDevice::NetworkAddressParameter, m_settings.host);
        client->setConnectionParameter(QModbusDevice::NetworkPortParameter, m_settings.tcp_port);
        m_client = client;
    } else {
        auto* client = new QModbusRtuSerialClient(this);
        client->setConnectionParameter(QModbusDevice::SerialPortNameParameter, m_settings.serial_port);
        client->setConnectionParameter(QModbusDevice::SerialBaudRateParameter, m_settings.baud_rate);
        client->setConnectionParameter(QModbusDevice::SerialDataBitsParameter, QSerialPort::Data8);
        client->setConnectionParameter(QModbusDevice::SerialParityParameter, m_settings.parity);
        client->setConnectionParameter(QModbusDevice::SerialStopBitsParameter, m_settings.stop_bits);
        m_client = client;
    }
    m_client->setTimeout(m_settings.timeout_ms);
    m_client->setNumberOfRetries(0);
    connect(m_client, &QModbusDevice::stateChanged, this, &Device_Check::On_State_Changed);
    m_connect_timer.start(m_settings.connect_timeout_ms);
    if (!m_client->connectDevice()) {
        Fail_Remaining(m_client->errorString());
        return;
    }
    if (m_client->state() == QModbusDevice::ConnectedState) {
        On_State_Changed();
    }
}

void Device_Check::On_State_Changed()
{
    if (!m_running || m_client == nullptr) {
        return;
    }
    const QModbusDevice::State state = m_client->state();
    if (state == QModbusDevice::ConnectedState && !m_connected) {
        m_connected = true;
        m_connect_timer.stop();
        Send_Next();
    } else if (state == QModbusDevice::UnconnectedState && !m_connected) {
        // The client states its error only after the state change.
        QTimer::singleShot(0, this, [this] { Fail_Remaining(m_client->errorString()); });
    }
    // A connection lost later shows in the reply under way; Send_Next notices it before the next.
}

void Device_Check::On_Connect_Timed_Out()
{
    if (m_running && !m_connected) {
        Fail_Remaining(m_no_connection_text);
    }
}

void Device_Check::Send_Next()
{
    if (!m_running) {
        return;
    }
    m_current = -1;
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
    if (m_client->state() != QModbusDevice::ConnectedState) {
        Fail_Remaining(m_client->errorString());
        return;
    }
    const auto table = m_settings.function == Check_Function::Read_Input_Registers ? QModbusDataUnit::InputRegisters
                                                                                   : QModbusDataUnit::HoldingRegisters;
    const QModbusDataUnit unit(table, m_settings.address, static_cast<quint16>(m_settings.count));
    m_clock.start();
    QModbusReply* reply = m_client->sendReadRequest(unit, m_rows[m_current].target.id);
    if (reply == nullptr) {
        m_rows[m_current].detail = m_client->errorString();
        Complete_Row(m_current, Check_Outcome::Connection_Failed);
        QTimer::singleShot(0, this, &Device_Check::Send_Next);
        return;
    }
    m_reply = reply;
    m_request_guard.start(m_settings.timeout_ms + kGuardMarginMs);
    if (reply->isFinished()) {
        QTimer::singleShot(0, this, &Device_Check::On_Reply_Finished);
    } else {
        connect(reply, &QModbusReply::finished, this, &Device_Check::On_Reply_Finished);
    }
}

void Device_Check::On_Reply_Finished()
{
    if (!m_running || m_reply == nullptr || m_current < 0) {
        return;
    }
    m_request_guard.stop();
    Check_Row& row = m_rows[m_current];
    QModbusReply* reply = m_reply;
    Check_Outcome outcome = Check_Outcome::Connection_Failed;
    switch (reply->error()) {
    case QModbusDevice::NoError:
        outcome = Check_Outcome::Answered;
        row.values = reply->result().values();
        break;
    case QModbusDevice::ProtocolError:
        if (reply->rawResult().isException()) {
            row.exception_code = reply->rawResult().exceptionCode();
            // A gateway answers 10 and 11 itself when the device behind it stays silent.
            const bool gateway = row.exception_code == QModbusPdu::GatewayPathUnavailable
                                 || row.exception_code == QModbusPdu::GatewayTargetDeviceFailedToRespond;
            outcome = gateway ? Check_Outcome::Gateway_Exception : Check_Outcome::Exception;
        } else {
            outcome = Check_Outcome::Bad_Answer;
        }
        break;
    case QModbusDevice::TimeoutError:
        outcome = Check_Outcome::No_Answer;
        break;
    default:
        row.detail = reply->errorString();
        break;
    }
    if (outcome != Check_Outcome::No_Answer && outcome != Check_Outcome::Connection_Failed) {
        row.round_trip_ms = m_clock.elapsed();
    }
    Drop_Reply();
    Complete_Row(m_current, outcome);
    if (outcome == Check_Outcome::Connection_Failed && m_client->state() != QModbusDevice::ConnectedState) {
        Fail_Remaining(row.detail);
        return;
    }
    Send_Next();
}

void Device_Check::On_Request_Guard()
{
    if (!m_running || m_current < 0) {
        return;
    }
    Drop_Reply();
    Complete_Row(m_current, Check_Outcome::No_Answer);
    Send_Next();
}

void Device_Check::Fail_Remaining(const QString& detail)
{
    if (!m_running) {
        return;
    }
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].outcome == Check_Outcome::Pending) {
            m_rows[i].detail = detail;
            Complete_Row(i, Check_Outcome::Connection_Failed);
        }
    }
    Finish();
}

void Device_Check::Complete_Row(int row, Check_Outcome outcome)
{
    m_rows[row].outcome = outcome;
    ++m_done;
    emit Row_Done(row);
    emit Progress(m_done, m_total);
}

void Device_Check::Stop()
{
    if (!m_running) {
        return;
    }
    m_stopped = true;
    Drop_Reply();
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].outcome == Check_Outcome::Pending) {
            Complete_Row(i, Check_Outcome::Stopped);
        }
    }
    Finish();
}

void Device_Check::Drop_Reply()
{
    if (m_reply != nullptr) {
        disconnect(m_reply, nullptr, this, nullptr);
        m_reply->deleteLater();
        m_reply = nullptr;
    }
}

void Device_Check::Finish()
{
    if (!m_running) {
        return;
    }
    m_running = false;
    m_connect_timer.stop();
    m_request_guard.stop();
    Drop_Reply();
    if (m_client != nullptr) {
        disconnect(m_client, nullptr, this, nullptr);
        m_client->disconnectDevice();
    }
    emit Finished();
}
