#pragma once

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QSerialPort>
#include <QTcpServer>
#include <QTcpSocket>

// A converter for the tests, on 127.0.0.1 or on one end of a pseudo-terminal pair: speaks Modbus
// TCP and Modbus RTU and answers per unit ID as told (values, an exception, nothing at all, or
// one of the wrong answers a faulty device or gateway gives). It is strict where a real server
// is: a frame with another protocol ID, a wrong length or a wrong checksum gets no answer, an
// unknown function exception 1, a register count outside 1-125 exception 3. Frames are put
// together byte by byte here, independent of the program's own code.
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
        Wrong,   // answers, but not to the request: see Fault
    };

    enum class Fault
    {
        None,
        Other_Function,           // 04 for 03 and back
        Other_Unit,               // the unit ID plus one
        More_Registers,           // one register more than asked, byte count to match
        Fewer_Registers,          // one register less than asked, byte count to match
        Exception_Other_Function, // exception 2 for the other read function
        Short_Length,             // MBAP length two bytes short of the data (TCP)
        Long_Length,              // MBAP length two bytes beyond the data, which never come (TCP)
        Byte_Count_Off,           // byte count one more than the data that follows
        Protocol_Id,              // protocol ID 1 (TCP)
        Other_Transaction,        // a transaction never asked (TCP)
        Bad_Crc,                  // the checksum's bytes swapped (RTU)
    };

    struct Request
    {
        int unit = 0;
        int function = 0;
        int address = 0;
        int count = 0;
    };

    Stand_In_Converter() { connect(&m_server, &QTcpServer::newConnection, this, &Stand_In_Converter::Accept); }

    bool Listen(const QHostAddress& address = QHostAddress::LocalHost) { return m_server.listen(address, 0); }
    quint16 Port() const { return m_server.serverPort(); }

    // Modbus RTU on a serial device (one end of a pty pair); the line settings do not matter there.
    bool Open_Serial(const QString& path)
    {
        m_serial.setPortName(path);
        if (!m_serial.open(QIODevice::ReadWrite)) {
            return false;
        }
        connect(&m_serial, &QSerialPort::readyRead, this, &Stand_In_Converter::Read_Serial, Qt::UniqueConnection);
        return true;
    }

    void Answer(int unit) { m_behaviour[unit] = {Behaviour::Answer, 0, Fault::None}; }
    // Any code 1-255; 10 and 11 are what a gateway answers for a device it cannot reach.
    void Exception(int unit, int code) { m_behaviour[unit] = {Behaviour::Exception, code, Fault::None}; }
    void Hang_Up(int unit) { m_behaviour[unit] = {Behaviour::Hang_Up, 0, Fault::None}; }
    void Wrong(int unit, Fault fault) { m_behaviour[unit] = {Behaviour::Wrong, 0, fault}; }
    // Units not told anything stay silent.

    // Holding register at address of unit: unit * 100 + address; input registers 1000 more.
    static quint16 Value(int unit, int function, int address)
    {
        return static_cast<quint16>(unit * 100 + address + (function == 4 ? 1000 : 0));
    }

    static quint16 Crc(const QByteArray& bytes)
    {
        quint16 crc = 0xFFFF;
        for (const char byte : bytes) {
            crc ^= quint8(byte);
            for (int bit = 0; bit < 8; ++bit) {
                crc = (crc & 1) ? static_cast<quint16>((crc >> 1) ^ 0xA001) : static_cast<quint16>(crc >> 1);
            }
        }
        return crc;
    }

    QList<Request> requests;
    int rejected = 0; // frames it took no notice of

signals:
    void Request_Received();

private:
    struct Rule
    {
        Behaviour behaviour = Behaviour::Silent;
        int code = 0;
        Fault fault = Fault::None;
    };

    // The answer's unit and PDU, or nothing for silence.
    struct Reply
    {
        bool send = false;
        int unit = 0;
        QByteArray pdu;
    };

    static int Word(const QByteArray& bytes, int at) { return (quint8(bytes[at]) << 8) | quint8(bytes[at + 1]); }

    void Accept()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read_Tcp(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void Read_Tcp(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        while (buffer.size() >= 7) {
            const int length = Word(buffer, 4);
            if (Word(buffer, 2) != 0 || length < 2 || length > 254) {
                // Not Modbus TCP: a real server drops the connection.
                ++rejected;
                buffer.clear();
                socket->disconnectFromHost();
                return;
            }
            if (buffer.size() < 6 + length) {
                return;
            }
            const QByteArray frame = buffer.left(6 + length);
            buffer.remove(0, 6 + length);
            const Reply reply = Handle(quint8(frame[6]), frame.mid(7));
            if (m_hang_up) {
                m_hang_up = false;
                socket->disconnectFromHost();
                return;
            }
            if (reply.send) {
                socket->write(Tcp_Frame(frame, reply));
            }
        }
    }

    QByteArray Tcp_Frame(const QByteArray& request, const Reply& reply) const
    {
        int transaction = Word(request, 0);
        int protocol = 0;
        int length = reply.pdu.size() + 1;
        QByteArray pdu = reply.pdu;
        switch (m_fault) {
        case Fault::Short_Length:
            length -= 2;
            break;
        case Fault::Long_Length:
            length += 2;
            break;
        case Fault::Protocol_Id:
            protocol = 1;
            break;
        case Fault::Other_Transaction:
            transaction = (transaction + 1000) & 0xFFFF;
            break;
        default:
            break;
        }
        QByteArray frame;
        for (const int word : {transaction, protocol, length}) {
            frame.append(char(word >> 8));
            frame.append(char(word & 0xFF));
        }
        frame.append(char(reply.unit));
        frame.append(pdu);
        return frame;
    }

    void Read_Serial()
    {
        m_serial_buffer += m_serial.readAll();
        // Every request of the check is 8 bytes: unit, function, address, count, CRC.
        while (m_serial_buffer.size() >= 8) {
            const QByteArray frame = m_serial_buffer.left(8);
            m_serial_buffer.remove(0, 8);
            const quint16 crc = static_cast<quint16>(quint8(frame[6]) | (quint8(frame[7]) << 8));
            if (Crc(frame.left(6)) != crc) {
                ++rejected; // a real device stays silent on a checksum error
                m_serial_buffer.clear();
                return;
            }
            const Reply reply = Handle(quint8(frame[0]), frame.mid(1, 5));
            if (!reply.send) {
                continue;
            }
            QByteArray answer;
            answer.append(char(reply.unit));
            answer.append(reply.pdu);
            const quint16 answer_crc = Crc(answer);
            if (m_fault == Fault::Bad_Crc) {
                answer.append(char(answer_crc >> 8));
                answer.append(char(answer_crc & 0xFF));
            } else {
                answer.append(char(answer_crc & 0xFF));
                answer.append(char(answer_crc >> 8));
            }
            m_serial.write(answer);
        }
    }

    static QByteArray Exception_Pdu(int function, int code)
    {
        QByteArray pdu;
        pdu.append(char(function | 0x80));
        pdu.append(char(code));
        return pdu;
    }

    Reply Handle(int unit, const QByteArray& pdu)
    {
        m_fault = Fault::None;
        const int function = quint8(pdu[0]);
        const int address = pdu.size() >= 5 ? Word(pdu, 1) : 0;
        const int count = pdu.size() >= 5 ? Word(pdu, 3) : 0;
        requests.append({unit, function, address, count});
        emit Request_Received();
        const Rule rule = m_behaviour.value(unit);
        if (rule.behaviour == Behaviour::Silent) {
            return {};
        }
        if (rule.behaviour == Behaviour::Hang_Up) {
            m_hang_up = true;
            return {};
        }
        if (function != 3 && function != 4) {
            return {true, unit, Exception_Pdu(function, 1)};
        }
        if (pdu.size() != 5 || count < 1 || count > 125) {
            return {true, unit, Exception_Pdu(function, 3)};
        }
        if (rule.behaviour == Behaviour::Exception) {
            return {true, unit, Exception_Pdu(function, rule.code)};
        }
        Reply reply{true, unit, {}};
        int registers = count;
        int answer_function = function;
        if (rule.behaviour == Behaviour::Wrong) {
            m_fault = rule.fault;
            switch (rule.fault) {
            case Fault::Other_Function:
                answer_function = function == 3 ? 4 : 3;
                break;
            case Fault::Other_Unit:
                reply.unit = unit + 1;
                break;
            case Fault::More_Registers:
                ++registers;
                break;
            case Fault::Fewer_Registers:
                --registers;
                break;
            case Fault::Exception_Other_Function:
                reply.pdu = Exception_Pdu(function == 3 ? 4 : 3, 2);
                return reply;
            default:
                break;
            }
        }
        reply.pdu.append(char(answer_function));
        reply.pdu.append(char(registers * 2 + (m_fault == Fault::Byte_Count_Off ? 1 : 0)));
        for (int i = 0; i < registers; ++i) {
            const quint16 value = Value(unit, answer_function, address + i);
            reply.pdu.append(char(value >> 8));
            reply.pdu.append(char(value & 0xFF));
        }
        return reply;
    }

    QTcpServer m_server;
    QSerialPort m_serial;
    QByteArray m_serial_buffer;
    QHash<int, Rule> m_behaviour;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    Fault m_fault = Fault::None; // of the answer being made
    bool m_hang_up = false;
};
