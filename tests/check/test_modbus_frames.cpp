/*
 * Checks the Modbus read helpers byte for byte: the RTU and TCP request frames built from a
 * Modbus_Read, and the verdicts Judge_Tcp_Reply and Judge_Rtu_Reply give on replies to one fixed
 * request (unit 5 reading two registers as transaction 7). Each data table pairs raw reply bytes
 * with the expected kind and fault. Faulted rows also give the found and expected numbers the
 * fault reports, and TCP rows give how many bytes the verdict consumes. Judge_Tcp_Leftover covers
 * bytes still buffered when the wait ends. Bad_Answer_Reason turns bad verdicts into the texts
 * loaded by Load_Default_Texts.
 */
#include "StandInConverter.h"

#include "check/CheckReport.h"
#include "check/ModbusFrames.h"
#include "language/ULanguage.h"

#include <QTest>

// The device check's request frames and its verdict on the bytes that come back: a reply counts
// only when it answers the very request. The frames here are written out byte by byte.
namespace {

// Spaces only group the bytes for reading; they are removed before the hex digits are decoded, so
// "0007 0000" becomes the four bytes 00 07 00 00.
QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// An RTU frame: unit and PDU in hex, with the checksum the stand-in computes on its own.
QByteArray Rtu(const char* text, bool crc_ok = true)
{
    QByteArray frame = Hex(text);
    const quint16 crc = Stand_In_Converter::Crc(frame);
    // Modbus RTU sends the CRC low byte first; with crc_ok false the two bytes are swapped, which
    // keeps the frame's length and content but makes the checksum fail.
    frame.append(char(crc_ok ? crc & 0xFF : crc >> 8));
    frame.append(char(crc_ok ? crc >> 8 : crc & 0xFF));
    return frame;
}

// Unit 5, holding registers 0-1, as transaction 7.
Modbus_Read Request()
{
    Modbus_Read request;
    request.transaction = 7;
    request.unit = 5;
    // Function 3 for two registers expects a byte count of 2 × 2 = 4, so a values reply holds
    // unit, function, count and four data bytes, 7 in all; the length and byte-count rows below
    // are measured against these numbers.
    request.function = 3;
    request.address = 0;
    request.count = 2;
    return request;
}

} // namespace

// Registering the enums lets QTest::addColumn and QFETCH carry them as table columns.
Q_DECLARE_METATYPE(Reply_Kind)
Q_DECLARE_METATYPE(Reply_Fault)

class Test_Modbus_Frames : public QObject
{
    Q_OBJECT

private slots:
    void request_frames()
    {
        // The textbook example: unit 1 asks for 10 holding registers from 0; CRC C5 CD.
        Modbus_Read request;
        // No transaction is set here because the RTU frame carries none: only unit, function,
        // address, count and the two CRC bytes.
        request.unit = 1;
        request.function = 3;
        request.address = 0;
        request.count = 10;
        QCOMPARE(Rtu_Request_Frame(request), Hex("01 03 0000 000A C5CD"));
        // For TCP the frame is transaction 1234, protocol 0000 and length 0006, which counts unit,
        // function, address and count (1 + 1 + 2 + 2); 247 becomes F7 and 125 becomes 007D.
        request.transaction = 0x1234;
        request.unit = 247;
        request.function = 4;
        request.address = 0xFFFF;
        request.count = 125;
        QCOMPARE(Tcp_Request_Frame(request), Hex("1234 0000 0006 F7 04 FFFF 007D"));
    }

    void tcp_replies_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Reply_Kind>("kind");
        QTest::addColumn<Reply_Fault>("fault");
        // consumed is how far the stream moves on: 6 header bytes plus the length field, so the
        // plain values row gives 6 + 7 = 13.
        QTest::addColumn<int>("found");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("consumed");
        const auto none = Reply_Fault::None;
        QTest::newRow("values") << Hex("0007 0000 0007 05 03 04 0001 0002") << Reply_Kind::Values << none << 0 << 0
                                << 13;
        // The two trailing bytes begin a following frame and must stay unread, so consumed stays
        // 13.
        QTest::newRow("values, next frame behind")
            << Hex("0007 0000 0007 05 03 04 0001 0002 0008 00") << Reply_Kind::Values << none << 0 << 0 << 13;
        // An Incomplete verdict consumes 0 bytes, so nothing of a partial frame is dropped.
        QTest::newRow("header not whole") << Hex("0007 0000 00") << Reply_Kind::Incomplete << none << 0 << 0 << 0;
        QTest::newRow("data not whole") << Hex("0007 0000 0007 05 03 04 0001") << Reply_Kind::Incomplete << none << 0
                                        << 0 << 0;
        // An exception reply is unit, function 83 and one code byte, so the length field is 3 and
        // 6 + 3 = 9 bytes are consumed.
        QTest::newRow("exception") << Hex("0007 0000 0003 05 83 02") << Reply_Kind::Exception << none << 0 << 0 << 9;
        // Code 8A is above 127 and checks that the exception code is read as an unsigned byte.
        QTest::newRow("exception code above 127")
            << Hex("0007 0000 0003 05 83 8A") << Reply_Kind::Exception << none << 0 << 0 << 9;
        QTest::newRow("another transaction")
            << Hex("0008 0000 0007 05 03 04 0001 0002") << Reply_Kind::Bad << Reply_Fault::Transaction << 8 << 7 << 13;
        QTest::newRow("protocol 1") << Hex("0007 0001 0007 05 03 04 0001 0002") << Reply_Kind::Bad
                                    << Reply_Fault::Protocol << 1 << 0 << 13;
        QTest::newRow("another unit") << Hex("0007 0000 0007 06 03 04 0001 0002") << Reply_Kind::Bad
                                      << Reply_Fault::Unit << 6 << 5 << 13;
        QTest::newRow("another function")
            << Hex("0007 0000 0007 05 04 04 0001 0002") << Reply_Kind::Bad << Reply_Fault::Function << 4 << 3 << 13;
        // 84 is the exception form of function 4, so the fault reports 4 against the requested 3.
        QTest::newRow("exception for another function")
            << Hex("0007 0000 0003 05 84 02") << Reply_Kind::Bad << Reply_Fault::Exception_Kind << 4 << 3 << 9;
        // The byte count must be twice the register count, 4; counts of 6 and 2 fail even where
        // the length field agrees with them.
        QTest::newRow("one register more") << Hex("0007 0000 0009 05 03 06 0001 0002 0003") << Reply_Kind::Bad
                                           << Reply_Fault::Byte_Count << 6 << 4 << 15;
        QTest::newRow("one register less")
            << Hex("0007 0000 0005 05 03 02 0001") << Reply_Kind::Bad << Reply_Fault::Byte_Count << 2 << 4 << 11;
        // Here the length field agrees with the bytes present, but the byte count 5 claims one
        // byte more than the four data bytes.
        QTest::newRow("byte count beyond the data")
            << Hex("0007 0000 0007 05 03 05 0001 0002") << Reply_Kind::Bad << Reply_Fault::Byte_Count << 5 << 4 << 13;
        // The length field two short: the frame ends inside the data, the rest is out of step.
        QTest::newRow("length field short")
            << Hex("0007 0000 0005 05 03 04 0001 0002") << Reply_Kind::Bad << Reply_Fault::Length << 5 << 7 << 11;
        // Length 9 against the 7 the request needs: all 15 bytes the field announces are consumed,
        // trailing zeros included.
        QTest::newRow("length field long, data behind")
            << Hex("0007 0000 0009 05 03 04 0001 0002 0000") << Reply_Kind::Bad << Reply_Fault::Length << 9 << 7 << 15;
        QTest::newRow("exception with a byte too many")
            << Hex("0007 0000 0004 05 83 02 00") << Reply_Kind::Bad << Reply_Fault::Length << 4 << 3 << 10;
        // A length of 1 cannot even hold unit and function; in this row and the next the verdict
        // consumes the whole buffer (9 and 8 bytes) instead of header plus length.
        QTest::newRow("length field 1") << Hex("0007 0000 0001 05 0000") << Reply_Kind::Bad << Reply_Fault::Length << 1
                                        << 7 << 9;
        // 0xFFFF is far beyond any Modbus TCP frame, so the reply is Bad at once rather than
        // Incomplete, although only 8 bytes are there.
        QTest::newRow("length field beyond Modbus")
            << Hex("0007 0000 FFFF 05 03") << Reply_Kind::Bad << Reply_Fault::Length << 0xFFFF << 7 << 8;
    }

    void tcp_replies()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Reply_Kind, kind);
        QFETCH(Reply_Fault, fault);
        QFETCH(int, found);
        QFETCH(int, expected);
        QFETCH(int, consumed);
        // Every row is judged against the same Request(): transaction 7, unit 5, function 3, two
        // registers.
        const Reply_Verdict verdict = Judge_Tcp_Reply(Request(), bytes);
        QCOMPARE(verdict.kind, kind);
        QCOMPARE(verdict.fault, fault);
        QCOMPARE(verdict.consumed, consumed);
        // found and expected only carry meaning with a fault, so rows without one leave them
        // unchecked.
        if (fault != Reply_Fault::None) {
            QCOMPARE(verdict.found, found);
            QCOMPARE(verdict.expected, expected);
            // A reply that could belong to the request's frame keeps the stream in step.
            const bool breaks =
                fault == Reply_Fault::Transaction || fault == Reply_Fault::Protocol || fault == Reply_Fault::Length;
            QCOMPARE(verdict.Breaks_Framing(), breaks);
        }
        if (kind == Reply_Kind::Values) {
            // Registers are big-endian pairs, so 0001 0002 decodes to 1 and 2.
            QCOMPARE(verdict.values, (QList<quint16>{1, 2}));
        }
        if (kind == Reply_Kind::Exception) {
            // Byte 8 is the exception code after the 6-byte header, unit and function; reading it
            // through quint8 keeps 8A at 138 instead of a negative char.
            QCOMPARE(int(verdict.exception_code), quint8(bytes[8]));
        }
    }

    void rtu_replies_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Reply_Kind>("kind");
        QTest::addColumn<Reply_Fault>("fault");
        // RTU has no transaction or length field, so these rows check kind, fault and found only,
        // with no expected count or consumed bytes.
        QTest::addColumn<int>("found");
        const auto none = Reply_Fault::None;
        QTest::newRow("values") << Rtu("05 03 04 0001 0002") << Reply_Kind::Values << none << 0;
        // Bytes after a valid CRC are left alone; the frame still judges as Values.
        QTest::newRow("noise behind the frame")
            << Rtu("05 03 04 0001 0002") + Hex("00 FF") << Reply_Kind::Values << none << 0;
        // The full frame is 9 bytes (unit, function, count, four data bytes and the CRC); its
        // first 6 are not enough.
        QTest::newRow("not whole") << Rtu("05 03 04 0001 0002").left(6) << Reply_Kind::Incomplete << none << 0;
        // With the CRC bytes swapped the frame is Garbled rather than Bad, and carries no fault.
        QTest::newRow("checksum fails") << Rtu("05 03 04 0001 0002", false) << Reply_Kind::Garbled << none << 0;
        QTest::newRow("exception") << Rtu("05 83 02") << Reply_Kind::Exception << none << 0;
        // Code FF checks the unsigned reading of the exception code at its top value.
        QTest::newRow("exception code 255") << Rtu("05 83 FF") << Reply_Kind::Exception << none << 0;
        QTest::newRow("another unit") << Rtu("06 03 04 0001 0002") << Reply_Kind::Bad << Reply_Fault::Unit << 6;
        QTest::newRow("another function") << Rtu("05 04 04 0001 0002") << Reply_Kind::Bad << Reply_Fault::Function << 4;
        QTest::newRow("exception for another function")
            << Rtu("05 84 02") << Reply_Kind::Bad << Reply_Fault::Exception_Kind << 4;
        QTest::newRow("one register more")
            << Rtu("05 03 06 0001 0002 0003") << Reply_Kind::Bad << Reply_Fault::Byte_Count << 6;
        QTest::newRow("one register less") << Rtu("05 03 02 0001") << Reply_Kind::Bad << Reply_Fault::Byte_Count << 2;
        // A function whose answer this check cannot size: its checksum tells where it ends.
        QTest::newRow("unknown function") << Rtu("05 10 0000 0002") << Reply_Kind::Bad << Reply_Fault::Function << 16;
        // The same bytes with 0000 where the checksum would be give no end the CRC can confirm, so
        // the verdict stays Incomplete.
        QTest::newRow("unknown function, no checksum")
            << Hex("05 10 0000 0002 0000") << Reply_Kind::Incomplete << none << 0;
    }

    void rtu_replies()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Reply_Kind, kind);
        QFETCH(Reply_Fault, fault);
        QFETCH(int, found);
        const Reply_Verdict verdict = Judge_Rtu_Reply(Request(), bytes);
        QCOMPARE(verdict.kind, kind);
        QCOMPARE(verdict.fault, fault);
        QCOMPARE(verdict.found, found);
        // Every RTU row here, faulted or not, is expected to leave framing intact.
        QVERIFY(!verdict.Breaks_Framing());
        if (kind == Reply_Kind::Values) {
            QCOMPARE(verdict.values, (QList<quint16>{1, 2}));
        }
        if (kind == Reply_Kind::Exception) {
            // In RTU the exception code is byte 2, right after unit and function.
            QCOMPARE(int(verdict.exception_code), quint8(bytes[2]));
        }
    }

    void a_cut_reply_at_the_time_out()
    {
        // Eight bytes remain whose length field announces 9, so the whole frame would be 6 + 9 =
        // 15 bytes; the verdict reports 8 of 15 as Truncated.
        const Reply_Verdict cut = Judge_Tcp_Leftover(Hex("0007 0000 0009 05 03"));
        QCOMPARE(cut.kind, Reply_Kind::Bad);
        QCOMPARE(cut.fault, Reply_Fault::Truncated);
        QCOMPARE(cut.found, 8);
        QCOMPARE(cut.expected, 15);
        QVERIFY(cut.Breaks_Framing());
        // An empty leftover is no reply at all and counts as Incomplete, not as a fault.
        QCOMPARE(Judge_Tcp_Leftover(QByteArray()).kind, Reply_Kind::Incomplete);
        TText_Table texts;
        Load_Default_Texts(texts);
        QCOMPARE(Bad_Answer_Reason(cut, texts), QString("the answer ended after 8 of 15 bytes"));
    }

    void reasons_in_words_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("transaction") << Hex("0008 0000 0007 05 03 04 0001 0002") << "transaction 8 instead of 7";
        QTest::newRow("protocol") << Hex("0007 0001 0007 05 03 04 0001 0002") << "protocol identifier 1 instead of 0";
        QTest::newRow("unit") << Hex("0007 0000 0007 06 03 04 0001 0002") << "unit ID 6 instead of 5";
        // Function codes are printed as two hex digits, 04 and 03, while the other numbers are
        // decimal.
        QTest::newRow("function") << Hex("0007 0000 0007 05 04 04 0001 0002") << "function code 04 instead of 03";
        QTest::newRow("exception") << Hex("0007 0000 0003 05 84 02") << "exception for function 04 instead of 03";
        QTest::newRow("byte count") << Hex("0007 0000 0005 05 03 02 0001") << "2 data bytes instead of 4";
        // The length row sets the 5 read from the field against the 7 the request's answer needs.
        QTest::newRow("length") << Hex("0007 0000 0005 05 03 04 0001 0002")
                                << "the length field announces 5 bytes, the answer needs 7";
    }

    void reasons_in_words()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        TText_Table texts;
        Load_Default_Texts(texts);
        QCOMPARE(Bad_Answer_Reason(Judge_Tcp_Reply(Request(), bytes), texts), reason);
    }
};

// Only byte arrays and texts are tested, so no application object is created.
QTEST_APPLESS_MAIN(Test_Modbus_Frames)
#include "test_modbus_frames.moc"
