/*
 * Builds the device check's read requests as Modbus TCP and RTU frames and judges the bytes that
 * come back. Each Judge_ function first cuts one frame off the front of the input using its
 * envelope: the MBAP length, or the RTU function code and CRC. It checks what the envelope
 * carries, then hands the PDU to Judge_Pdu, which checks the function, the exception form, the
 * byte count and that the sizes agree. consumed tells the caller how many bytes the frame took,
 * and an Incomplete verdict asks for more bytes.
 */
#include "check/ModbusFrames.h"

namespace {

constexpr quint8 kExceptionBit = 0x80;
constexpr qsizetype kMbapSize = 7; // transaction, protocol, length (2 bytes each), unit
// The length field counts the unit and the PDU: at least a function and one byte, at most the
// 253-byte PDU of Modbus.
constexpr int kShortestLength = 3;
constexpr int kLongestLength = 254;

quint16 Word_At(QByteArrayView bytes, qsizetype at)
{
    // Register words travel big-endian, high byte first; only the RTU CRC goes low byte first.
    return static_cast<quint16>((quint8(bytes[at]) << 8) | quint8(bytes[at + 1]));
}

void Append_Word(QByteArray& bytes, quint16 word)
{
    bytes.append(char(word >> 8));
    bytes.append(char(word & 0xFF));
}

QByteArray Request_Pdu(const Modbus_Read& request)
{
    // Five bytes: the function, then the start address and register count as words. Both frame
    // kinds share this PDU.
    QByteArray pdu;
    pdu.append(char(request.function));
    Append_Word(pdu, request.address);
    Append_Word(pdu, request.count);
    return pdu;
}

Reply_Verdict Bad(Reply_Fault fault, int expected, int found)
{
    Reply_Verdict verdict;
    verdict.kind = Reply_Kind::Bad;
    verdict.fault = fault;
    verdict.expected = expected;
    verdict.found = found;
    return verdict;
}

// The PDU of a frame already matched to the request by transaction and unit. length_field is the
// size of unit + PDU that must fit what the PDU holds: the TCP length, or over a serial line the
// frame without its CRC, which a checksum alone sizes for a function the check does not know.
Reply_Verdict Judge_Pdu(const Modbus_Read& request, QByteArrayView pdu, int length_field)
{
    const auto fits = [&](int needed_pdu) {
        // length_field counts the unit byte as well, hence the + 1.
        return length_field == needed_pdu + 1;
    };
    const quint8 function = quint8(pdu[0]);
    if ((function & kExceptionBit) != 0) {
        if ((function & ~kExceptionBit) != request.function) {
            return Bad(Reply_Fault::Exception_Kind, request.function, function & ~kExceptionBit);
        }
        // An exception PDU is the function and the code, so its length field must be 3.
        if (!fits(2)) {
            return Bad(Reply_Fault::Length, 3, length_field);
        }
        Reply_Verdict verdict;
        verdict.kind = Reply_Kind::Exception;
        verdict.exception_code = quint8(pdu[1]);
        return verdict;
    }
    if (function != request.function) {
        return Bad(Reply_Fault::Function, request.function, function);
    }
    // Worked case: count 2 asks for 4 bytes. A correct reply PDU is the function, byte count 4 and
    // four data bytes, so fits needs a length field of 7.
    const int asked_bytes = 2 * request.count;
    if (pdu.size() < 2) {
        return Bad(Reply_Fault::Length, asked_bytes + 3, length_field);
    }
    const int byte_count = quint8(pdu[1]);
    if (byte_count != asked_bytes) {
        return Bad(Reply_Fault::Byte_Count, asked_bytes, byte_count);
    }
    if (!fits(2 + byte_count)) {
        return Bad(Reply_Fault::Length, byte_count + 3, length_field);
    }
    Reply_Verdict verdict;
    verdict.kind = Reply_Kind::Values;
    for (int i = 0; i < request.count; ++i) {
        verdict.values.append(Word_At(pdu, 2 + 2 * i));
    }
    return verdict;
}

} // namespace

bool Reply_Verdict::Breaks_Framing() const
{
    // Unit, Function, Exception_Kind and Byte_Count faults come from a frame whose end the
    // envelope still fixed, so they leave the stream in step.
    return kind == Reply_Kind::Bad
           && (fault == Reply_Fault::Transaction || fault == Reply_Fault::Protocol || fault == Reply_Fault::Length
               || fault == Reply_Fault::Truncated);
}

quint16 Modbus_Crc(QByteArrayView bytes)
{
    quint16 crc = 0xFFFF;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit) {
            // Reflected CRC: each byte is folded into the low end and shifted out bit by bit,
            // xoring 0xA001 whenever a 1 falls off.
            crc = (crc & 1) != 0 ? static_cast<quint16>((crc >> 1) ^ 0xA001) : static_cast<quint16>(crc >> 1);
        }
    }
    return crc;
}

QByteArray Tcp_Request_Frame(const Modbus_Read& request)
{
    const QByteArray pdu = Request_Pdu(request);
    QByteArray frame;
    Append_Word(frame, request.transaction);
    Append_Word(frame, 0);
    // The length counts the unit plus the PDU: 6 for a read request, which makes a 12-byte frame.
    Append_Word(frame, static_cast<quint16>(pdu.size() + 1));
    frame.append(char(request.unit));
    frame.append(pdu);
    return frame;
}

QByteArray Rtu_Request_Frame(const Modbus_Read& request)
{
    QByteArray frame;
    frame.append(char(request.unit));
    frame.append(Request_Pdu(request));
    const quint16 crc = Modbus_Crc(frame);
    // Eight bytes in all: the unit, the 5-byte PDU and the CRC, low byte first, unlike the words
    // inside the PDU.
    frame.append(char(crc & 0xFF));
    frame.append(char(crc >> 8));
    return frame;
}

Reply_Verdict Judge_Tcp_Reply(const Modbus_Read& request, QByteArrayView bytes)
{
    if (bytes.size() < kMbapSize) {
        return {};
    }
    const quint16 transaction = Word_At(bytes, 0);
    const quint16 protocol = Word_At(bytes, 2);
    const int length = Word_At(bytes, 4);
    // This is checked before waiting for the rest, so a nonsense length never makes the caller
    // wait for up to 65535 more bytes.
    if (length < kShortestLength || length > kLongestLength) {
        // No frame can be cut out of this: everything received is spent.
        Reply_Verdict verdict = Bad(Reply_Fault::Length, 2 * request.count + 3, length);
        verdict.consumed = bytes.size();
        return verdict;
    }
    // The length counts from the unit, the header's last byte, so the frame is 6 header bytes plus
    // length. A count-2 reply has length 7 and 13 bytes.
    const qsizetype frame_size = kMbapSize - 1 + length;
    if (bytes.size() < frame_size) {
        return {};
    }
    const QByteArrayView frame = bytes.first(frame_size);
    Reply_Verdict verdict;
    // Transaction, protocol and unit are checked in that order, and only the first mismatch is
    // reported. The PDU is judged only when all three match.
    if (transaction != request.transaction) {
        verdict = Bad(Reply_Fault::Transaction, request.transaction, transaction);
    } else if (protocol != 0) {
        verdict = Bad(Reply_Fault::Protocol, 0, protocol);
    } else if (quint8(frame[6]) != request.unit) {
        verdict = Bad(Reply_Fault::Unit, request.unit, quint8(frame[6]));
    } else {
        verdict = Judge_Pdu(request, frame.sliced(kMbapSize), length);
    }
    verdict.consumed = frame_size;
    return verdict;
}

Reply_Verdict Judge_Rtu_Reply(const Modbus_Read& request, QByteArrayView bytes)
{
    if (bytes.size() < 2) {
        return {};
    }
    const quint8 function = quint8(bytes[1]);
    qsizetype frame_size = 0;
    if ((function & kExceptionBit) != 0) {
        // An exception frame is always 5 bytes: the unit, the function, the code and the CRC.
        frame_size = 5;
    } else if (function == 3 || function == 4) {
        if (bytes.size() < 3) {
            return {};
        }
        // The size comes from the reply's own byte count, not the request's, so a wrong count
        // still yields a whole frame that Judge_Pdu refuses as Byte_Count. A byte count of 4 gives
        // 9 bytes.
        frame_size = 3 + quint8(bytes[2]) + 2;
    } else {
        // A function whose answers this check does not know: only a checksum that fits the
        // whole run tells that a frame has ended.
        frame_size = bytes.size();
        // Four bytes is the least that holds a unit, a function and a CRC.
        if (frame_size < 4) {
            return {};
        }
        const quint16 crc = static_cast<quint16>(quint8(bytes[frame_size - 2]) | (quint8(bytes[frame_size - 1]) << 8));
        if (Modbus_Crc(bytes.first(frame_size - 2)) != crc) {
            return {};
        }
    }
    if (bytes.size() < frame_size) {
        return {};
    }
    const QByteArrayView frame = bytes.first(frame_size);
    const quint16 crc = static_cast<quint16>(quint8(frame[frame_size - 2]) | (quint8(frame[frame_size - 1]) << 8));
    Reply_Verdict verdict;
    // The CRC is checked before the unit, so a frame damaged in its first byte counts as Garbled,
    // not as a reply from another unit.
    if (Modbus_Crc(frame.first(frame_size - 2)) != crc) {
        verdict.kind = Reply_Kind::Garbled;
    } else if (quint8(frame[0]) != request.unit) {
        verdict = Bad(Reply_Fault::Unit, request.unit, quint8(frame[0]));
    } else {
        // The PDU lies between the unit and the CRC. frame_size - 2 is the unit plus the PDU, the
        // same measure as the TCP length field.
        verdict = Judge_Pdu(request, frame.sliced(1, frame_size - 3), static_cast<int>(frame_size - 2));
    }
    verdict.consumed = frame_size;
    return verdict;
}

Reply_Verdict Judge_Tcp_Leftover(QByteArrayView bytes)
{
    if (bytes.isEmpty()) {
        return {};
    }
    // Six bytes already show the length field, so the announced size is 6 plus that field; fewer
    // bytes announce only the 7-byte header. Example: 10 bytes with length 7 give expected 13 and
    // found 10.
    const int announced = bytes.size() >= kMbapSize - 1 ? kMbapSize - 1 + Word_At(bytes, 4) : kMbapSize;
    Reply_Verdict verdict = Bad(Reply_Fault::Truncated, announced, static_cast<int>(bytes.size()));
    verdict.consumed = bytes.size();
    return verdict;
}
