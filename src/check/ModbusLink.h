#pragma once

#include "check/DeviceCheckPlan.h"
#include "check/ModbusFrames.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <memory>

class QSerialPort;
class QTcpSocket;

// The way to the converter for the device check: a TCP connection or a serial port that carries
// one request at a time and judges what comes back. The frames are put together and judged here,
// from the raw bytes, so that a reply that answers another request never counts.
class Modbus_Link : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Emits Opened, or Failed with the system's words.
    virtual void Open() = 0;
    // Sends the request; its answer comes as Answered. The transaction is the link's to number.
    virtual void Send(Modbus_Read request) = 0;
    // The bytes that came for the request under way but form no whole frame yet.
    virtual QByteArray Unjudged() const = 0;
    virtual void Close() = 0;

signals:
    void Opened();
    void Failed(const QString& detail);
    void Answered(const Reply_Verdict& verdict);
};

// A link for the settings' way (TCP or RTU).
std::unique_ptr<Modbus_Link> Make_Modbus_Link(const Check_Settings& settings);

class Modbus_Tcp_Link : public Modbus_Link
{
    Q_OBJECT

public:
    Modbus_Tcp_Link(const QString& host, int port);
    ~Modbus_Tcp_Link() override;

    void Open() override;
    void Send(Modbus_Read request) override;
    QByteArray Unjudged() const override { return m_waiting ? m_buffer : QByteArray(); }
    void Close() override;

private:
    void On_Ready_Read();

    QString m_host;
    int m_port = 0;
    QTcpSocket* m_socket = nullptr;
    QByteArray m_buffer;
    Modbus_Read m_request;
    quint16 m_first_transaction = 1; // of this connection: earlier numbers are late answers
    quint16 m_next_transaction = 1;
    bool m_waiting = false;
    bool m_open = false;
};

class Modbus_Rtu_Link : public Modbus_Link
{
    Q_OBJECT

public:
    explicit Modbus_Rtu_Link(const Check_Settings& settings);
    ~Modbus_Rtu_Link() override;

    void Open() override;
    void Send(Modbus_Read request) override;
    QByteArray Unjudged() const override { return m_waiting ? m_buffer : QByteArray(); }
    void Close() override;

private:
    void Write_Request();
    void On_Ready_Read();

    QSerialPort* m_port = nullptr;
    QTimer m_gap;
    QByteArray m_buffer;
    Modbus_Read m_request;
    bool m_waiting = false;
};

// The silence a serial line keeps between two frames: 3.5 characters of 11 bits, at least 2 ms.
int Rtu_Frame_Gap_Ms(int baud_rate);
