#pragma once

#include <QDataStream>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QModbusPdu>
#include <QTcpServer>
#include <QTcpSocket>

// A converter for the tests, on 127.0.0.1 only: speaks Modbus TCP and answers per unit ID as
// told (values, an exception, or nothing at all). The PDUs are Qt's own types; only the 7-byte
// MBAP header is put together here, since Qt's TCP server answers a single unit ID.
class Stand_In_Converter : public QObject
{
    Q_OBJECT

public:
    enum class Behaviour
    {
        Answer,
        Exception,
        Silent,
        Hang_Up, // closes the connection instead of answering
    };

    struct Request
    {
        int unit = 0;
        int function = 0;
        int address = 0;
        int count = 0;
    };

    Stand_In_Converter() { connect(&m_server, &QTcpServer::newConnection, this, &Stand_In_Converter::Accept); }

    bool Listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    quint16 Port() const { return m_server.serverPort(); }

    void Answer(int unit) { m_behaviour[unit] = {Behaviour::Answer, 0}; }
    void Exception(int unit, QModbusPdu::ExceptionCode code) { m_behaviour[unit] = {Behaviour::Exception, code}; }
    void Hang_Up(int unit) { m_behaviour[unit] = {Behaviour::Hang_Up, 0}; }
    // Units not told anything stay silent.

    // Holding register at address of unit: unit * 100 + address; input registers 1000 more.
    static quint16 Value(int unit, int function, int address)
    {
        return static_cast<quint16>(unit * 100 + address + (function == 4 ? 1000 : 0));
    }

    QList<Request> requests;

signals:
    void Request_Received();

private:
    struct Rule
    {
        Behaviour behaviour = Behaviour::Silent;
        int code = 0;
    };

    void Accept()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void Read(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        while (buffer.size() >= 7) {
            const int length = (quint8(buffer[4]) << 8) | quint8(buffer[5]);
            if (buffer.size() < 6 + length) {
                return;
            }
            const QByteArray header = buffer.left(7);
            const int unit = quint8(buffer[6]);
            const QModbusRequest request(static_cast<QModbusPdu::FunctionCode>(quint8(buffer[7])),
                                         buffer.mid(8, length - 2));
            buffer.remove(0, 6 + length);
            Handle(socket, header, unit, request);
        }
    }

    void Handle(QTcpSocket* socket, const QByteArray& header, int unit, const QModbusRequest& request)
    {
        quint16 address = 0;
        quint16 count = 0;
        request.decodeData(&address, &count);
        const int function = request.functionCode();
        requests.append({unit, function, address, count});
        emit Request_Received();
        const Rule rule = m_behaviour.value(unit);
        QModbusResponse response;
        if (rule.behaviour == Behaviour::Silent) {
            return;
        }
        if (rule.behaviour == Behaviour::Hang_Up) {
            socket->disconnectFromHost();
            return;
        }
        if (rule.behaviour == Behaviour::Exception) {
            response =
                QModbusExceptionResponse(request.functionCode(), static_cast<QModbusPdu::ExceptionCode>(rule.code));
        } else {
            QByteArray data;
            data.append(char(count * 2));
            for (int i = 0; i < count; ++i) {
                const quint16 value = Value(unit, function, address + i);
                data.append(char(value >> 8));
                data.append(char(value & 0xFF));
            }
            response = QModbusResponse(request.functionCode(), data);
        }
        QByteArray pdu;
        pdu.append(char(response.functionCode() | (response.isException() ? 0x80 : 0)));
        pdu.append(response.data());
        QByteArray frame = header.left(4);
        frame.append(char((pdu.size() + 1) >> 8));
        frame.append(char((pdu.size() + 1) & 0xFF));
        frame.append(char(unit));
        frame.append(pdu);
        socket->write(frame);
    }

    QTcpServer m_server;
    QHash<int, Rule> m_behaviour;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};
