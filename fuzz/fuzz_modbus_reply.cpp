// The device check's verdict on the bytes that come back for a read request. The first seven
// bytes of the input are the request: unit, function, address (2 bytes), a count of 1 to 125 and
// the TCP transaction (2 bytes); the rest is the reply, judged as Modbus TCP and as Modbus RTU.
// A verdict covers whole frames only and never more than the bytes; a reply counts only when it
// answers the very request, which is checked here again from the bytes; more bytes behind a
// frame never change its verdict; the request's own answer, put together here, always counts;
// and a bad answer always has a reason in words.
#include "FuzzCheck.h"
#include "check/CheckReport.h"
#include "check/ModbusFrames.h"
#include "language/ULanguage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <array>
#include <cstdint>

namespace {

constexpr qsizetype kRequestSize = 7;
constexpr qsizetype kMbapSize = 7;
constexpr int kExceptionBit = 0x80;

const TText_Table& Texts()
{
    static const TText_Table texts = [] {
        TText_Table table;
        Load_Default_Texts(table);
        return table;
    }();
    return texts;
}

int Byte(QByteArrayView bytes, qsizetype at)
{
    return static_cast<quint8>(bytes[at]);
}

int Word(QByteArrayView bytes, qsizetype at)
{
    return Byte(bytes, at) << 8 | Byte(bytes, at + 1);
}

void Append_Word(QByteArray& bytes, int word)
{
    bytes.append(static_cast<char>(word >> 8));
    bytes.append(static_cast<char>(word & 0xFF));
}

// Modbus RTU's CRC a byte at a time through a table, apart from the program's bit-by-bit one.
quint16 Crc(QByteArrayView bytes)
{
    static const std::array<quint16, 256> table = [] {
        std::array<quint16, 256> entries{};
        for (unsigned byte = 0; byte < entries.size(); ++byte) {
            unsigned crc = byte;
            for (int bit = 0; bit < 8; ++bit) {
                crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xA001 : crc >> 1;
            }
            entries[byte] = static_cast<quint16>(crc);
        }
        return entries;
    }();
    unsigned crc = 0xFFFF;
    for (const char byte : bytes) {
        crc = (crc >> 8) ^ table[(crc ^ static_cast<quint8>(byte)) & 0xFF];
    }
    return static_cast<quint16>(crc);
}

// The last two bytes of frame are the CRC of the others, low byte first.
bool Crc_Fits(QByteArrayView frame)
{
    const qsizetype size = frame.size();
    return size >= 2 && Crc(frame.first(size - 2)) == (Byte(frame, size - 2) | Byte(frame, size - 1) << 8);
}

void Append_Crc(QByteArray& frame)
{
    const quint16 crc = Crc(frame);
    frame.append(static_cast<char>(crc & 0xFF));
    frame.append(static_cast<char>(crc >> 8));
}

// The bytes with their last two replaced by the CRC of the others, so that a serial reply gets
// past its checksum far more often than random bytes do.
QByteArray With_Fitting_Crc(QByteArrayView bytes)
{
    QByteArray frame = bytes.first(bytes.size() - 2).toByteArray();
    Append_Crc(frame);
    return frame;
}

bool Same(const Reply_Verdict& a, const Reply_Verdict& b)
{
    return a.kind == b.kind && a.fault == b.fault && a.consumed == b.consumed && a.values == b.values
           && a.exception_code == b.exception_code && a.expected == b.expected && a.found == b.found;
}

// What holds for every verdict, whichever way the bytes came.
void Check_Any_Verdict(const Modbus_Read& request, QByteArrayView reply, const Reply_Verdict& verdict)
{
    FUZZ_CHECK(verdict.consumed >= 0 && verdict.consumed <= reply.size());
    FUZZ_CHECK((verdict.kind == Reply_Kind::Incomplete) == (verdict.consumed == 0));
    FUZZ_CHECK((verdict.kind == Reply_Kind::Bad) == (verdict.fault != Reply_Fault::None));
    if (verdict.kind == Reply_Kind::Values) {
        FUZZ_CHECK(verdict.values.size() == request.count);
    } else {
        FUZZ_CHECK(verdict.values.isEmpty());
    }
    if (verdict.kind != Reply_Kind::Exception) {
        FUZZ_CHECK(verdict.exception_code == 0);
    }
    if (verdict.kind == Reply_Kind::Bad) {
        const QString reason = Bad_Answer_Reason(verdict, Texts());
        FUZZ_CHECK(!reason.isEmpty());
        FUZZ_CHECK(!reason.contains(u'%')); // every place holder filled
    }
}

// The frame whose unit ID stands at unit_at answers the request: unit and function (or its
// exception), then the byte count and the values, or the exception code.
void Check_Answers_Request(const Modbus_Read& request, QByteArrayView frame, qsizetype unit_at,
                           const Reply_Verdict& verdict)
{
    FUZZ_CHECK(Byte(frame, unit_at) == request.unit);
    const int function = Byte(frame, unit_at + 1);
    if (verdict.kind == Reply_Kind::Values) {
        FUZZ_CHECK(function == request.function);
        FUZZ_CHECK(Byte(frame, unit_at + 2) == 2 * request.count);
        for (int i = 0; i < request.count; ++i) {
            FUZZ_CHECK(verdict.values[i] == Word(frame, unit_at + 3 + 2 * i));
        }
    } else {
        FUZZ_CHECK(function == (request.function | kExceptionBit) && function != request.function);
        FUZZ_CHECK(verdict.exception_code == Byte(frame, unit_at + 2));
    }
}

void Check_Tcp(const Modbus_Read& request, QByteArrayView reply)
{
    const Reply_Verdict verdict = Judge_Tcp_Reply(request, reply);
    Check_Any_Verdict(request, reply, verdict);
    FUZZ_CHECK(verdict.kind != Reply_Kind::Garbled);

    // The frame's size comes from its length field alone; a length no Modbus frame has spends
    // everything received.
    const int length = reply.size() >= kMbapSize ? Word(reply, 4) : 0;
    const bool spent = reply.size() >= kMbapSize && (length < 3 || length > 254);
    const qsizetype frame_size = reply.size() < kMbapSize ? 0 : kMbapSize - 1 + length;
    if (spent) {
        FUZZ_CHECK(verdict.kind == Reply_Kind::Bad && verdict.fault == Reply_Fault::Length);
        FUZZ_CHECK(verdict.consumed == reply.size());
    } else if (reply.size() < kMbapSize || reply.size() < frame_size) {
        FUZZ_CHECK(verdict.kind == Reply_Kind::Incomplete);
    } else {
        FUZZ_CHECK(verdict.consumed == frame_size);
    }

    if (verdict.kind == Reply_Kind::Values || verdict.kind == Reply_Kind::Exception) {
        FUZZ_CHECK(Word(reply, 0) == request.transaction);
        FUZZ_CHECK(Word(reply, 2) == 0);
        Check_Answers_Request(request, reply, kMbapSize - 1, verdict);
        FUZZ_CHECK(verdict.consumed == (verdict.kind == Reply_Kind::Values ? 9 + 2 * request.count : 9));
    }
    if (verdict.kind != Reply_Kind::Incomplete) {
        // No verdict before the whole frame, and the same verdict with more bytes behind it.
        if (!spent) {
            FUZZ_CHECK(Judge_Tcp_Reply(request, reply.first(verdict.consumed - 1)).kind == Reply_Kind::Incomplete);
        }
        const QByteArray longer = reply.toByteArray() + reply.toByteArray();
        Reply_Verdict again = Judge_Tcp_Reply(request, longer);
        if (spent) {
            FUZZ_CHECK(again.consumed == longer.size());
            again.consumed = verdict.consumed;
        }
        FUZZ_CHECK(Same(again, verdict));
    }
}

// The size of the first RTU frame of bytes, or 0 while it is not whole: the function code tells
// it, or for a function whose answers the check cannot size, a CRC that fits the whole run.
qsizetype Rtu_Frame_Size(QByteArrayView bytes, bool& sized_by_crc)
{
    sized_by_crc = false;
    if (bytes.size() < 2) {
        return 0;
    }
    const int function = Byte(bytes, 1);
    qsizetype size = 0;
    if ((function & kExceptionBit) != 0) {
        size = 5;
    } else if (function == 3 || function == 4) {
        if (bytes.size() < 3) {
            return 0;
        }
        size = 5 + Byte(bytes, 2);
    } else {
        sized_by_crc = true;
        size = bytes.size();
        if (size < 4 || !Crc_Fits(bytes)) {
            return 0;
        }
    }
    return bytes.size() >= size ? size : 0;
}

void Check_Rtu(const Modbus_Read& request, QByteArrayView reply)
{
    const Reply_Verdict verdict = Judge_Rtu_Reply(request, reply);
    Check_Any_Verdict(request, reply, verdict);

    bool sized_by_crc = false;
    const qsizetype frame_size = Rtu_Frame_Size(reply, sized_by_crc);
    FUZZ_CHECK(verdict.consumed == frame_size);
    if (frame_size > 0) {
        FUZZ_CHECK((verdict.kind == Reply_Kind::Garbled) == !Crc_Fits(reply.first(frame_size)));
    }
    if (verdict.kind == Reply_Kind::Values || verdict.kind == Reply_Kind::Exception) {
        Check_Answers_Request(request, reply, 0, verdict);
        FUZZ_CHECK(frame_size == (verdict.kind == Reply_Kind::Values ? 5 + 2 * request.count : 5));
    }
    // A serial frame has no transaction or protocol, and no time-out cuts it short.
    FUZZ_CHECK(verdict.fault != Reply_Fault::Transaction && verdict.fault != Reply_Fault::Protocol
               && verdict.fault != Reply_Fault::Truncated);

    if (verdict.kind != Reply_Kind::Incomplete && !sized_by_crc) {
        FUZZ_CHECK(Judge_Rtu_Reply(request, reply.first(verdict.consumed - 1)).kind == Reply_Kind::Incomplete);
        FUZZ_CHECK(Same(Judge_Rtu_Reply(request, reply.toByteArray() + reply.toByteArray()), verdict));
    }
}

// The answer the request asks for, put together here byte by byte: a values response with
// values, or an exception response with code.
QByteArray Values_Pdu(const Modbus_Read& request, const QList<quint16>& values)
{
    QByteArray pdu;
    pdu.append(static_cast<char>(request.function));
    pdu.append(static_cast<char>(2 * request.count));
    for (const quint16 value : values) {
        Append_Word(pdu, value);
    }
    return pdu;
}

QByteArray Exception_Pdu(const Modbus_Read& request, quint8 code)
{
    QByteArray pdu;
    pdu.append(static_cast<char>(request.function | kExceptionBit));
    pdu.append(static_cast<char>(code));
    return pdu;
}

QByteArray Tcp_Frame(const Modbus_Read& request, const QByteArray& pdu)
{
    QByteArray frame;
    Append_Word(frame, request.transaction);
    Append_Word(frame, 0);
    Append_Word(frame, static_cast<int>(pdu.size() + 1));
    frame.append(static_cast<char>(request.unit));
    return frame + pdu;
}

QByteArray Rtu_Frame(const Modbus_Read& request, const QByteArray& pdu)
{
    QByteArray frame(1, static_cast<char>(request.unit));
    frame += pdu;
    Append_Crc(frame);
    return frame;
}

// The request's own answers, followed by the input's reply bytes or not: the values response
// gives its values, the exception response its code, and neither reads the bytes behind it.
void Check_Own_Answers(const Modbus_Read& request, QByteArrayView reply)
{
    // The check only asks with functions below the exception bit.
    if ((request.function & kExceptionBit) != 0) {
        return;
    }
    QList<quint16> values;
    for (int i = 0; i < request.count; ++i) {
        values.append(2 * i + 1 < reply.size() ? static_cast<quint16>(Word(reply, 2 * i)) : static_cast<quint16>(i));
    }
    const quint8 code = reply.isEmpty() ? 2 : static_cast<quint8>(reply[0]);
    const QByteArray values_pdu = Values_Pdu(request, values);
    const QByteArray exception_pdu = Exception_Pdu(request, code);
    const QByteArray behind = reply.toByteArray();

    const auto gives_values = [&](const Reply_Verdict& verdict, const QByteArray& frame) {
        FUZZ_CHECK(verdict.kind == Reply_Kind::Values && verdict.values == values);
        FUZZ_CHECK(verdict.consumed == frame.size());
    };
    const auto gives_exception = [&](const Reply_Verdict& verdict, const QByteArray& frame) {
        FUZZ_CHECK(verdict.kind == Reply_Kind::Exception && verdict.exception_code == code);
        FUZZ_CHECK(verdict.consumed == frame.size());
    };

    const QByteArray tcp_values = Tcp_Frame(request, values_pdu);
    const QByteArray tcp_exception = Tcp_Frame(request, exception_pdu);
    gives_values(Judge_Tcp_Reply(request, tcp_values), tcp_values);
    gives_values(Judge_Tcp_Reply(request, tcp_values + behind), tcp_values);
    gives_exception(Judge_Tcp_Reply(request, tcp_exception), tcp_exception);
    gives_exception(Judge_Tcp_Reply(request, tcp_exception + behind), tcp_exception);

    const QByteArray rtu_values = Rtu_Frame(request, values_pdu);
    const QByteArray rtu_exception = Rtu_Frame(request, exception_pdu);
    gives_values(Judge_Rtu_Reply(request, rtu_values), rtu_values);
    // Over a serial line only the read functions' answers have a size of their own; any other
    // ends where a CRC fits the whole run.
    if (request.function == 3 || request.function == 4) {
        gives_values(Judge_Rtu_Reply(request, rtu_values + behind), rtu_values);
    }
    gives_exception(Judge_Rtu_Reply(request, rtu_exception), rtu_exception);
    gives_exception(Judge_Rtu_Reply(request, rtu_exception + behind), rtu_exception);
}

// The requests on the wire, by their bytes.
void Check_Request_Frames(const Modbus_Read& request)
{
    const QByteArray tcp = Tcp_Request_Frame(request);
    FUZZ_CHECK(tcp.size() == 12);
    FUZZ_CHECK(Word(tcp, 0) == request.transaction && Word(tcp, 2) == 0 && Word(tcp, 4) == 6);
    FUZZ_CHECK(Byte(tcp, 6) == request.unit && Byte(tcp, 7) == request.function);
    FUZZ_CHECK(Word(tcp, 8) == request.address && Word(tcp, 10) == request.count);
    const QByteArray rtu = Rtu_Request_Frame(request);
    FUZZ_CHECK(rtu.size() == 8 && Crc_Fits(rtu));
    FUZZ_CHECK(rtu.first(6) == tcp.sliced(6));
}

// A time-out with bytes left over: a reply cut short, or nothing when none came.
void Check_Leftover(QByteArrayView reply)
{
    const Reply_Verdict verdict = Judge_Tcp_Leftover(reply);
    if (reply.isEmpty()) {
        FUZZ_CHECK(verdict.kind == Reply_Kind::Incomplete && verdict.consumed == 0);
        return;
    }
    FUZZ_CHECK(verdict.kind == Reply_Kind::Bad && verdict.fault == Reply_Fault::Truncated);
    FUZZ_CHECK(verdict.consumed == reply.size() && verdict.found == reply.size());
    FUZZ_CHECK(verdict.Breaks_Framing());
    FUZZ_CHECK(!Bad_Answer_Reason(verdict, Texts()).isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kRequestSize) {
        return 0;
    }
    const QByteArrayView input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Modbus_Read request;
    request.unit = static_cast<quint8>(Byte(input, 0));
    request.function = static_cast<quint8>(Byte(input, 1));
    request.address = static_cast<quint16>(Word(input, 2));
    request.count = static_cast<quint16>(1 + Byte(input, 4) % 125);
    request.transaction = static_cast<quint16>(Word(input, 5));
    const QByteArrayView reply = input.sliced(kRequestSize);

    FUZZ_CHECK(Modbus_Crc(reply) == Crc(reply));
    Check_Request_Frames(request);
    Check_Tcp(request, reply);
    Check_Rtu(request, reply);
    if (reply.size() >= 4) {
        Check_Rtu(request, With_Fitting_Crc(reply));
    }
    Check_Own_Answers(request, reply);
    Check_Leftover(reply);
    return 0;
}
