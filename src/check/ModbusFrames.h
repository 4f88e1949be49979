#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// The device check's read request on the wire, and the verdict on the bytes that come back. A
// reply counts only when it answers the very request: its transaction, protocol, unit, function
// and register count. Nothing here knows a socket or a serial port, so any bytes can be judged.

struct Modbus_Read
{
    quint16 transaction = 0; // Modbus TCP only
    quint8 unit = 1;
    quint8 function = 3; // 3 holding registers, 4 input registers
    quint16 address = 0;
    quint16 count = 1;
};

// MBAP header (transaction, protocol 0, length, unit) and the PDU.
QByteArray Tcp_Request_Frame(const Modbus_Read& request);
// Unit, PDU and the CRC, low byte first.
QByteArray Rtu_Request_Frame(const Modbus_Read& request);
// Modbus RTU's CRC-16 (polynomial 0xA001, start 0xFFFF).
quint16 Modbus_Crc(QByteArrayView bytes);

// The exceptions a gateway sends itself when the device behind it cannot be reached.
constexpr quint8 Gateway_Path_Unavailable = 10;
constexpr quint8 Gateway_Target_Failed_To_Respond = 11;

enum class Reply_Kind
{
    Incomplete, // not a whole frame yet
    Values,     // the registers asked for
    Exception,  // an exception response to the function asked
    Bad,        // a whole frame that does not answer the request; fault says why
    Garbled,    // serial line: bytes whose checksum fails, no frame at all
};

enum class Reply_Fault
{
    None,
    Transaction,    // found: the transaction of the reply
    Protocol,       // found: the protocol identifier
    Length,         // expected: bytes the PDU needs after the length field, found: bytes announced
    Unit,           // expected: the unit asked, found: the unit of the reply
    Function,       // expected: the function asked, found: the function of the reply
    Exception_Kind, // an exception for another function; expected and found as for Function
    Byte_Count,     // expected: twice the register count, found: the byte count of the reply
    Truncated,      // expected: bytes announced, found: bytes that came before the time-out
};

struct Reply_Verdict
{
    Reply_Kind kind = Reply_Kind::Incomplete;
    Reply_Fault fault = Reply_Fault::None;
    qsizetype consumed = 0; // bytes of the input the verdict covers
    QList<quint16> values;
    quint8 exception_code = 0;
    int expected = 0;
    int found = 0;

    // True when the bytes after this frame cannot be trusted to start a frame: the stream is out
    // of step and the connection must start afresh.
    bool Breaks_Framing() const;
};

// The first frame of bytes, as an answer to request over Modbus TCP.
Reply_Verdict Judge_Tcp_Reply(const Modbus_Read& request, QByteArrayView bytes);

// The first frame of bytes, as an answer to request over Modbus RTU. A frame whose CRC fails is
// Garbled, as is a run of bytes whose function code tells no length.
Reply_Verdict Judge_Rtu_Reply(const Modbus_Read& request, QByteArrayView bytes);

// What a time-out makes of bytes that came but never formed a whole frame over TCP: a reply
// cut short (Bad, Truncated), or nothing when none came.
Reply_Verdict Judge_Tcp_Leftover(QByteArrayView bytes);
