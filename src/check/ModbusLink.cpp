/*
 * Carries the device check's requests to the converter one at a time, over TCP or a serial line.
 * Each link keeps the request under way and a buffer of received bytes, feeds that buffer to the
 * Judge_ functions, and emits Answered once a verdict settles the request. The TCP link numbers
 * transactions so that a late answer to a timed-out request is skipped. The RTU link keeps the
 * line silent for a frame gap before each write and drops whatever arrives meanwhile.
 */
#include "check/ModbusLink.h"

#include "platform/SerialPorts.h"

#include <QSerialPort>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

int Rtu_Frame_Gap_Ms(int baud_rate)
{
    constexpr int kBitsPerCharacter = 11;
    constexpr int kShortestGapMs = 2;
    // Integer ceiling of 3.5 characters: 35 * 11 * 1000 / 10 is 38500. At 9600 baud that gives
    // ceil(4.01) = 5 ms, while at 115200 it gives 1, which is raised to 2.
    const int gap = baud_rate > 0 ? (35 * kBitsPerCharacter * 1000 / 10 + baud_rate - 1) / baud_rate : kShortestGapMs;
    return std::max(gap, kShortestGapMs);
}

std::unique_ptr<Modbus_Link> Make_Modbus_Link(const Check_Settings& settings)
{
    if (settings.way == Check_Way::Tcp) {
        return std::make_unique<Modbus_Tcp_Link>(settings.host, settings.tcp_port);
    }
    return std::make_unique<Modbus_Rtu_Link>(settings);
}

// --- Modbus TCP -----------------------------------------------------------------------------

Modbus_Tcp_Link::Modbus_Tcp_Link(const QString& host, int port)
    : m_host(host)
    , m_port(port)
{
}

Modbus_Tcp_Link::~Modbus_Tcp_Link()
{
    Close();
}

void Modbus_Tcp_Link::Open()
{
    // Closing first means a reopen never leaves two sockets feeding this link.
    Close();
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, [this] {
        m_open = true;
        emit Opened();
    });
    connect(m_socket, &QTcpSocket::readyRead, this, &Modbus_Tcp_Link::On_Ready_Read);
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] {
        m_open = false;
        m_waiting = false;
        emit Failed(m_socket->errorString());
    });
    // Answers to requests of an earlier connection can never arrive on this one.
    m_first_transaction = m_next_transaction;
    m_socket->connectToHost(m_host, static_cast<quint16>(m_port));
}

void Modbus_Tcp_Link::Send(Modbus_Read request)
{
    if (m_socket == nullptr || !m_open) {
        emit Failed(m_socket != nullptr ? m_socket->errorString() : QString());
        return;
    }
    // The quint16 counter wraps from 65535 to 0. Numbering then restarts at 1, and so does the
    // window of late answers.
    if (m_next_transaction == 0) {
        m_next_transaction = m_first_transaction = 1; // 0 stays unused, also after the wrap
    }
    request.transaction = m_next_transaction++;
    m_request = request;
    m_waiting = true;
    m_socket->write(Tcp_Request_Frame(request));
    // Bytes that came while no request was under way were kept but not judged. Judging them now
    // lets an already buffered late answer be skipped.
    if (!m_buffer.isEmpty()) {
        On_Ready_Read();
    }
}

void Modbus_Tcp_Link::On_Ready_Read()
{
    m_buffer += m_socket->readAll();
    // The loop works through one read that holds several frames, such as a late answer followed by
    // the real one. An Incomplete verdict keeps the bytes for the next read.
    while (m_waiting) {
        const Reply_Verdict verdict = Judge_Tcp_Reply(m_request, m_buffer);
        if (verdict.kind == Reply_Kind::Incomplete) {
            return;
        }
        m_buffer.remove(0, verdict.consumed);
        // Only a transaction of this connection below the one under way is late; any other
        // transaction mismatch is emitted as a Bad verdict.
        const bool late = verdict.fault == Reply_Fault::Transaction && verdict.found >= m_first_transaction
                          && verdict.found < m_request.transaction;
        if (late) {
            continue; // an answer that came after its request had timed out
        }
        m_waiting = false;
        emit Answered(verdict);
    }
}

void Modbus_Tcp_Link::Close()
{
    m_open = false;
    m_waiting = false;
    m_buffer.clear();
    if (m_socket != nullptr) {
        // Disconnecting before abort keeps the abort from emitting errorOccurred and so a Failed.
        // deleteLater lets Close run from inside one of the socket's own signal handlers.
        disconnect(m_socket, nullptr, this, nullptr);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
}

// --- Modbus RTU -----------------------------------------------------------------------------

Modbus_Rtu_Link::Modbus_Rtu_Link(const Check_Settings& settings)
    : m_port(new QSerialPort(this))
{
    m_port->setPortName(Serial_Port_Device(settings.serial_port));
    m_port->setBaudRate(settings.baud_rate);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(settings.parity);
    m_port->setStopBits(settings.stop_bits);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    connect(m_port, &QSerialPort::readyRead, this, &Modbus_Rtu_Link::On_Ready_Read);
    m_gap.setSingleShot(true);
    connect(&m_gap, &QTimer::timeout, this, &Modbus_Rtu_Link::Write_Request);
    connect(m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // A port that cannot be opened says so through Open; later errors end the link.
        if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError || !m_port->isOpen()) {
            return;
        }
        m_waiting = false;
        emit Failed(m_port->errorString());
    });
}

Modbus_Rtu_Link::~Modbus_Rtu_Link()
{
    Close();
}

void Modbus_Rtu_Link::Open()
{
    if (m_port->isOpen()) {
        // The zero-time timer makes Opened or Failed always come from the event loop after Open
        // returns, as with the TCP link.
        QTimer::singleShot(0, this, &Modbus_Rtu_Link::Opened);
        return;
    }
    if (!m_port->open(QIODevice::ReadWrite)) {
        const QString detail = m_port->errorString();
        QTimer::singleShot(0, this, [this, detail] { emit Failed(detail); });
        return;
    }
    QTimer::singleShot(0, this, &Modbus_Rtu_Link::Opened);
}

void Modbus_Rtu_Link::Send(Modbus_Read request)
{
    m_request = request;
    m_waiting = true;
    // Calling Send again before the gap ends restarts the gap, and the newer request replaces the
    // older.
    m_buffer.clear();
    // The line keeps its silence between frames before the request goes out.
    m_gap.start(Rtu_Frame_Gap_Ms(m_port->baudRate()));
}

void Modbus_Rtu_Link::Write_Request()
{
    if (!m_waiting || !m_port->isOpen()) {
        return;
    }
    // What is left on the line from the last request (a late answer, noise) is no answer to this.
    m_port->clear(QSerialPort::Input);
    m_port->readAll();
    m_buffer.clear();
    m_port->write(Rtu_Request_Frame(m_request));
}

void Modbus_Rtu_Link::On_Ready_Read()
{
    const QByteArray bytes = m_port->readAll();
    // Bytes read during the gap, or with no request under way, are thrown away and never reach the
    // buffer.
    if (!m_waiting || m_gap.isActive()) {
        return;
    }
    m_buffer += bytes;
    const Reply_Verdict verdict = Judge_Rtu_Reply(m_request, m_buffer);
    // A frame whose checksum fails waits for the time-out: it is no answer, and the time-out
    // tells what came.
    if (verdict.kind == Reply_Kind::Incomplete || verdict.kind == Reply_Kind::Garbled) {
        return;
    }
    m_waiting = false;
    emit Answered(verdict);
}

void Modbus_Rtu_Link::Close()
{
    // Stopping the timer keeps a pending Write_Request from running after the close.
    m_gap.stop();
    m_waiting = false;
    m_buffer.clear();
    if (m_port->isOpen()) {
        m_port->close();
    }
}
