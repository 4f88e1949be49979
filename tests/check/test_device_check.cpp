/*
 * Tests the device check as a library. Check_Targets turns the configuration's two slave lists
 * into targets, and Check_Settings_From and Parse_Host_Port decide how the converter is reached.
 * Device_Check sends one request per target with a valid ID on the event loop and collects a
 * Check_Row for each target. Summarize, Summary_Text, Result_Text, Check_Csv and Check_Json turn
 * those rows into counts, text, CSV and JSON. Each run waits for Finished through Run, and
 * initTestCase loads the default texts once so the compared strings are the table's English words.
 */
#include "PtyPair.h"
#include "StandInConverter.h"

#include "check/CheckReport.h"
#include "check/DeviceCheck.h"
#include "check/DeviceCheckRecord.h"
#include "language/ULanguage.h"
#include "language/texts/SettingsTexts.h"
#include "state/RunTexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QModbusPdu>
#include <QModbusRtuSerialServer>
#include <QSignalSpy>
#include <QTest>

// The device check against stand-ins on loopback and on a pseudo-terminal pair: what each row
// says, how the run ends (all done, stopped, no connection) and the files made from it.
namespace {

// Places every ID on "RS485 1" with its own number as the entry text, for tests where the port
// does not matter.
QList<Check_Target> Targets(const QList<int>& ids)
{
    QList<Check_Target> targets;
    for (const int id : ids) {
        targets.append({QStringLiteral("RS485 1"), QString::number(id), id});
    }
    return targets;
}

// Loopback with a short default time-out; function, start register and count keep the defaults of
// Check_Settings unless a test sets them.
Check_Settings Tcp_Settings(quint16 port, int timeout_ms = 300)
{
    Check_Settings settings;
    settings.way = Check_Way::Tcp;
    settings.host = QStringLiteral("127.0.0.1");
    settings.tcp_port = port;
    settings.timeout_ms = timeout_ms;
    return settings;
}

// Runs the check to its end on the event loop of the test.
QList<Check_Row> Run(Device_Check& check)
{
    // The spy is attached before Start, so Finished is caught whether it comes at once or later on
    // the loop.
    QSignalSpy finished(&check, &Device_Check::Finished);
    check.Start();
    // A check that never ends only logs a warning here; the test then fails on the rows it
    // compares.
    if (!finished.wait(30000)) {
        qWarning("the check did not finish");
    }
    return check.Rows();
}

} // namespace

// Q_DECLARE_METATYPE lets the QTest data columns below carry the fault and outcome enums.
Q_DECLARE_METATYPE(Stand_In_Converter::Fault)
Q_DECLARE_METATYPE(Check_Outcome)

class Test_Device_Check : public QObject
{
    Q_OBJECT

private slots:
    // Loads the default texts once, so every Text_Table() call in the tests gives the same English
    // words.
    void initTestCase() { Load_Default_Texts(); }

    void targets_from_the_lists_data()
    {
        QTest::addColumn<int>("device_type");
        QTest::addColumn<int>("master_serial");
        QTest::addColumn<QStringList>("ports");
        // An ID of -1 marks an entry that is kept as a target but is not a device address.
        QTest::addColumn<QList<int>>("ids");
        // Slave port 0 first, then slave port 1, each in list order.
        QTest::newRow("type 1, master on RS232")
            << 1 << 0 << QStringList{"RS485 0", "RS485 0", "RS485 1", "RS485 1", "RS485 1"}
            << QList<int>{12, 3, 5, -1, -1};
        QTest::newRow("type 0, master on RS485")
            << 0 << 1 << QStringList{"RS232", "RS232", "RS485 1", "RS485 1", "RS485 1"} << QList<int>{12, 3, 5, -1, -1};
        QTest::newRow("type 2") << 2 << 1 << QStringList{"RS485 1", "RS485 1", "RS485 2", "RS485 2", "RS485 2"}
                                << QList<int>{12, 3, 5, -1, -1};
    }

    void targets_from_the_lists()
    {
        QFETCH(int, device_type);
        QFETCH(int, master_serial);
        QFETCH(QStringList, ports);
        QFETCH(QList<int>, ids);
        // A plain TParGen_Values is enough here, because only the device type, the master port and
        // the lists matter to Check_Targets.
        TParGen_Values values;
        values.Device_Type_Type = device_type;
        values.Port_Master_Serial = master_serial;
        // "003" parses to ID 3, while id_text keeps the entry exactly as written.
        values.Port_0_Devices = {"12", "003"};
        // The broadcast ID and a hand-edited entry are no device addresses.
        values.Port_1_Devices = {"5", "0", "abc"};
        const QList<Check_Target> targets = Check_Targets(values);
        // Every list entry becomes a target, valid or not: 2 entries plus 3 entries make 5.
        QCOMPARE(targets.size(), ports.size());
        for (int i = 0; i < targets.size(); ++i) {
            QCOMPARE(targets[i].port, ports[i]);
            QCOMPARE(targets[i].id, ids[i]);
        }
        QCOMPARE(targets[1].id_text, QString("003"));
    }

    // The ends of what the lists may hold: the lowest and highest device IDs, the IDs just past
    // them, empty lists, and both lists at their longest (every ID from 0 to 250).
    void targets_at_the_ends_of_the_lists_data()
    {
        // Each row's ids hold the expected IDs of the first list followed by those of the second,
        // in list order.
        QTest::addColumn<QStringList>("port0");
        QTest::addColumn<QStringList>("port1");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("both empty") << QStringList{} << QStringList{} << QList<int>{};
        QTest::newRow("only the second") << QStringList{} << QStringList{"7"} << QList<int>{7};
        QTest::newRow("only the first") << QStringList{"7"} << QStringList{} << QList<int>{7};
        QTest::newRow("lowest and highest")
            << QStringList{"1", "250"} << QStringList{"250", "1"} << QList<int>{1, 250, 250, 1};
        // 0 is the broadcast ID, 251 and 255 lie above the highest device ID of 250, -1 is
        // negative and 65536 does not fit a register; all five become -1.
        QTest::newRow("just past them") << QStringList{"0", "251"} << QStringList{"-1", "255", "65536"}
                                        << QList<int>{-1, -1, -1, -1, -1};
        // Leading zeros are read as decimal, so "0250" is 250, while "000" is still 0 and so is no
        // device ID.
        QTest::newRow("with leading zeros")
            << QStringList{"001", "0250"} << QStringList{"000"} << QList<int>{1, 250, -1};
        // IDs 0 to 250 make 251 entries per list, 502 targets in all, with the first entry of each
        // list mapped to -1.
        QStringList longest;
        QList<int> ids;
        for (int id = 0; id <= 250; ++id) {
            longest << QString::number(id);
            ids << (id == 0 ? -1 : id);
        }
        QTest::newRow("both at their longest") << longest << longest << ids + ids;
    }

    void targets_at_the_ends_of_the_lists()
    {
        QFETCH(QStringList, port0);
        QFETCH(QStringList, port1);
        QFETCH(QList<int>, ids);
        TParGen_Values values;
        // Device type 2, so the first list is RS485 1 and the second RS485 2.
        values.Device_Type_Type = 2;
        values.Port_0_Devices = port0;
        values.Port_1_Devices = port1;
        const QList<Check_Target> targets = Check_Targets(values);
        QCOMPARE(targets.size(), ids.size());
        for (int i = 0; i < targets.size(); ++i) {
            QCOMPARE(targets[i].id, ids[i]);
            // Targets of the first list come first; index i belongs to the second list once it
            // reaches the first list's size.
            QCOMPARE(targets[i].port, i < port0.size() ? QString("RS485 1") : QString("RS485 2"));
            // Taking i minus the first list's size gives the position in the second list, and the
            // entry text must match it unchanged.
            QCOMPARE(targets[i].id_text, i < port0.size() ? port0[i] : port1[i - port0.size()]);
        }
    }

    void settings_from_the_configuration_data()
    {
        QTest::addColumn<int>("device_type");
        QTest::addColumn<QString>("master_timeout");
        QTest::addColumn<int>("timeout_ms");
        QTest::addColumn<bool>("tcp");
        // The master's time-out and a margin, so that the converter's own exception 11 for a
        // silent device comes in time.
        QTest::newRow("master time-out and margin") << 1 << "1000" << 1500 << true;
        QTest::newRow("just below the cap") << 1 << "4500" << 5000 << true;
        QTest::newRow("at the cap") << 1 << "4501" << 5000 << true;
        QTest::newRow("long master time-out capped") << 2 << "65000" << 5000 << true;
        // An unreadable or zero master time-out gives the same 1500 ms as a 1000 ms one.
        QTest::newRow("unreadable time-out") << 1 << "abc" << 1500 << true;
        QTest::newRow("zero time-out") << 1 << "0" << 1500 << true;
        // Device type 0 has no Ethernet port, so the check goes over the serial line; 150 plus 500
        // gives 650 ms.
        QTest::newRow("no Ethernet port: serial") << 0 << "150" << 650 << false;
    }

    void settings_from_the_configuration()
    {
        QFETCH(int, device_type);
        QFETCH(QString, master_timeout);
        QFETCH(int, timeout_ms);
        QFETCH(bool, tcp);
        TParGen_Values values = ParGen_Defaults_Without_File();
        values.Device_Type_Type = device_type;
        values.Port_Master_TO = master_timeout;
        // These line settings must give 9600 baud, even parity and two stop bits, as the
        // comparisons below require.
        values.Port_Master_Baud = 3;
        values.Port_Master_Par = 1;
        values.Port_Master_StopBits = 1;
        const Check_Settings settings = Check_Settings_From(values);
        QCOMPARE(settings.timeout_ms, timeout_ms);
        QCOMPARE(settings.way == Check_Way::Tcp, tcp);
        // Host and TCP port come from the defaults even for the serial case; the way decides which
        // settings are used.
        QCOMPARE(settings.host, QString("192.168.0.10"));
        QCOMPARE(settings.tcp_port, 502);
        QCOMPARE(settings.baud_rate, 9600);
        QCOMPARE(settings.parity, QSerialPort::EvenParity);
        QCOMPARE(settings.stop_bits, QSerialPort::TwoStop);
        // Master_Line_Text joins the baud rate, parity and stop bits, taking the words from the
        // given text table.
        QCOMPARE(Master_Line_Text(values, Text_Table()), QString("9600, EVEN, 2 Stop Bits"));
        // The list words come from the table, as the settings dialog shows them.
        TText_Table german;
        Load_Default_Texts(german);
        // Parity_Item + 1 matches Port_Master_Par 1, and Stop_Bits_Item + 1 matches
        // Port_Master_StopBits 1, so replacing those entries must change the line.
        german.Replace(Settings_Text::Parity_Item + 1, QStringLiteral("GERADE"));
        german.Replace(Settings_Text::Stop_Bits_Item + 1, QStringLiteral("2 Stoppbits"));
        QCOMPARE(Master_Line_Text(values, german), QString("9600, GERADE, 2 Stoppbits"));
    }

    void host_and_port_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("shown"); // as the history keeps it
        // The default port 502 is used when the text has none; the shown form always carries the
        // port and puts IPv6 in brackets.
        QTest::newRow("IPv4") << "127.0.0.1" << true << "127.0.0.1" << 502 << "127.0.0.1:502";
        // Blanks around the text are trimmed before it is parsed.
        QTest::newRow("IPv4 and port") << " 127.0.0.1:1502 " << true << "127.0.0.1" << 1502 << "127.0.0.1:1502";
        QTest::newRow("name") << "localhost" << true << "localhost" << 502 << "localhost:502";
        QTest::newRow("name and port") << "localhost:8502" << true << "localhost" << 8502 << "localhost:8502";
        // A bare IPv6 address is taken as a host with no port, since its colons cannot start a
        // port.
        QTest::newRow("bare IPv6") << "::1" << true << "::1" << 502 << "[::1]:502";
        QTest::newRow("long bare IPv6") << "fd00:1:2::10" << true << "fd00:1:2::10" << 502 << "[fd00:1:2::10]:502";
        QTest::newRow("IPv6 in brackets") << "[::1]" << true << "::1" << 502 << "[::1]:502";
        QTest::newRow("IPv6 and port") << "[::1]:1502" << true << "::1" << 1502 << "[::1]:1502";
        QTest::newRow("empty") << "" << false << "" << 0 << "";
        QTest::newRow("port not a number") << "127.0.0.1:http" << false << "" << 0 << "";
        // A colon with nothing after it is refused rather than falling back to the default port.
        QTest::newRow("colon, no port") << "127.0.0.1:" << false << "" << 0 << "";
        QTest::newRow("brackets, colon, no port") << "[::1]:" << false << "" << 0 << "";
        QTest::newRow("bracket not closed") << "[::1" << false << "" << 0 << "";
        // Brackets are only for IPv6, so an IPv4 address inside them is refused.
        QTest::newRow("IPv4 in brackets") << "[127.0.0.1]" << false << "" << 0 << "";
        QTest::newRow("junk after the bracket") << "[::1]x" << false << "" << 0 << "";
        // Several colons without a valid IPv6 address, and a non-numeric part after the last
        // colon, match neither form.
        QTest::newRow("not an IPv6 address") << "a:b:c" << false << "" << 0 << "";
        QTest::newRow("blank inside") << "local host" << false << "" << 0 << "";
    }

    void host_and_port()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, shown);
        // 502 is the default port for texts that do not give one.
        const std::optional<Host_And_Port> parsed = Parse_Host_Port(text, 502);
        QCOMPARE(parsed.has_value(), valid);
        if (valid) {
            QCOMPARE(parsed->host, host);
            QCOMPARE(parsed->port, port);
            QCOMPARE(Host_Port_Text(parsed->host, parsed->port), shown);
            // What the history keeps reads back the same.
            QCOMPARE(Parse_Host_Port(shown, 1)->host, host);
        }
    }

    void rows_over_tcp_data()
    {
        QTest::addColumn<int>("function");
        QTest::newRow("holding registers") << 3;
        QTest::newRow("input registers") << 4;
    }

    void rows_over_tcp()
    {
        QFETCH(int, function);
        Stand_In_Converter converter;
        QVERIFY(converter.Listen());
        // Units 5 and 17 answer, 8 reports Illegal Data Address, and 11 gets a gateway exception.
        converter.Answer(5);
        converter.Answer(17);
        converter.Exception(8, QModbusPdu::IllegalDataAddress);
        converter.Exception(11, QModbusPdu::GatewayTargetDeviceFailedToRespond);
        // 9 stays silent.

        Check_Settings settings = Tcp_Settings(converter.Port());
        settings.function = static_cast<Check_Function>(function);
        settings.address = 40;
        settings.count = 2;
        QList<Check_Target> targets = Targets({5, 8, 9, 11, 17});
        // The entry inserted at index 1 is not a device ID, so the targets become 5, (no ID), 8,
        // 9, 11 and 17, giving six rows.
        targets.insert(1, {QStringLiteral("RS485 0"), QStringLiteral("0"), -1});
        Device_Check check(settings, targets, Text_Table());
        QSignalSpy progress(&check, &Device_Check::Progress);
        const QList<Check_Row> rows = Run(check);

        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows[0].outcome, Check_Outcome::Answered);
        QCOMPARE(rows[0].values, (QList<quint16>{Stand_In_Converter::Value(5, function, 40),
                                                 Stand_In_Converter::Value(5, function, 41)}));
        QVERIFY(rows[0].round_trip_ms >= 0);
        QCOMPARE(rows[1].outcome, Check_Outcome::Not_Checked);
        QCOMPARE(rows[2].outcome, Check_Outcome::Exception);
        // QModbusPdu::IllegalDataAddress is Modbus exception code 2.
        QCOMPARE(rows[2].exception_code, 2);
        QVERIFY(rows[2].round_trip_ms >= 0);
        QCOMPARE(rows[3].outcome, Check_Outcome::No_Answer);
        // A device that stays silent has no round trip, and the row keeps -1.
        QCOMPARE(rows[3].round_trip_ms, -1);
        // The converter itself says the device did not answer: not a proof of the path.
        QCOMPARE(rows[4].outcome, Check_Outcome::Gateway_Exception);
        QCOMPARE(rows[5].outcome, Check_Outcome::Answered);

        // One request per device ID, exactly as asked; nothing for the entry that is no ID.
        QCOMPARE(converter.requests.size(), 5);
        for (const Stand_In_Converter::Request& request : converter.requests) {
            QCOMPARE(request.function, function);
            QCOMPARE(request.address, 40);
            QCOMPARE(request.count, 2);
        }
        // Requests go out in target order, so the third request is for unit 9.
        QCOMPARE(converter.requests[2].unit, 9);

        // Progress fires once per asked device, and its last signal carries 5 of 5: done and total
        // count only the asked devices, not all six rows.
        QCOMPARE(progress.size(), 5);
        QCOMPARE(progress.last().at(0).toInt(), 5);
        QCOMPARE(progress.last().at(1).toInt(), 5);
        const Check_Summary summary = Summarize(rows);
        // Units 5 and 17 answered and 8's exception also counts, since the device itself replied;
        // the gateway exception from 11 does not count.
        QCOMPARE(summary.answered, 3);
        QCOMPARE(summary.checked, 5);
        QCOMPARE(Summary_Text(rows, Text_Table()), QString("3 of 5 devices answered"));
        QCOMPARE(Result_Text(rows[0], Text_Table()), QString("Answered: %1, %2")
                                                         .arg(Stand_In_Converter::Value(5, function, 40))
                                                         .arg(Stand_In_Converter::Value(5, function, 41)));
        QCOMPARE(Result_Text(rows[2], Text_Table()), QString("Exception: Illegal Data Address"));
        QCOMPARE(Result_Text(rows[3], Text_Table()), QString("No answer within the time-out"));
        QCOMPARE(Result_Text(rows[4], Text_Table()), QString("Exception: Gateway Target Device Failed to Respond"));
    }

    // Each wrong answer is a bad answer with its reason, never counted; the device after it is
    // asked on a connection in step again.
    void wrong_answers_over_tcp_data()
    {
        using Fault = Stand_In_Converter::Fault;
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("result");
        // All these faults give Bad_Answer; the text in brackets names what did not match.
        const QString bad = QStringLiteral("Answer not understood (%1)");
        QTest::newRow("other function") << Fault::Other_Function << bad.arg("function code 04 instead of 03");
        QTest::newRow("other unit") << Fault::Other_Unit << bad.arg("unit ID 6 instead of 5");
        // Count 2 expects 4 data bytes, two per register, so 6 or 2 are wrong.
        QTest::newRow("more registers") << Fault::More_Registers << bad.arg("6 data bytes instead of 4");
        QTest::newRow("fewer registers") << Fault::Fewer_Registers << bad.arg("2 data bytes instead of 4");
        QTest::newRow("exception for the other function")
            << Fault::Exception_Other_Function << bad.arg("exception for function 04 instead of 03");
        QTest::newRow("length field short")
            << Fault::Short_Length << bad.arg("the length field announces 5 bytes, the answer needs 7");
        // A length field of 9 announces 15 bytes, but the reply ends after the 13 actually sent.
        QTest::newRow("length field long") << Fault::Long_Length << bad.arg("the answer ended after 13 of 15 bytes");
        QTest::newRow("byte count off") << Fault::Byte_Count_Off << bad.arg("5 data bytes instead of 4");
        QTest::newRow("protocol ID") << Fault::Protocol_Id << bad.arg("protocol identifier 1 instead of 0");
        // The first request of a run carries transaction 1, so a reply with 1001 belongs to no
        // request.
        QTest::newRow("other transaction") << Fault::Other_Transaction << bad.arg("transaction 1001 instead of 1");
    }

    void wrong_answers_over_tcp()
    {
        QFETCH(Stand_In_Converter::Fault, fault);
        QFETCH(QString, result);
        Stand_In_Converter converter;
        QVERIFY(converter.Listen());
        // Unit 5 replies with the fault and unit 7 answers correctly afterwards, which shows that
        // the next request gets a matching reply.
        converter.Wrong(5, fault);
        converter.Answer(7);
        Check_Settings settings = Tcp_Settings(converter.Port());
        settings.count = 2;
        Device_Check check(settings, Targets({5, 7}), Text_Table());
        const QList<Check_Row> rows = Run(check);
        QCOMPARE(rows[0].outcome, Check_Outcome::Bad_Answer);
        QCOMPARE(Result_Text(rows[0], Text_Table()), result);
        QVERIFY(!Counts_As_Answered(rows[0].outcome));
        QVERIFY(rows[0].values.isEmpty());
        QCOMPARE(rows[1].outcome, Check_Outcome::Answered);
        // With the default start register, unit 7's two registers read 700 and 701.
        QCOMPARE(rows[1].values, (QList<quint16>{700, 701}));
        QCOMPARE(Summary_Text(rows, Text_Table()), QString("1 of 2 devices answered"));
        // The third argument of Check_Json is the stopped flag, which is false here.
        const QJsonObject json = QJsonDocument::fromJson(Check_Json(settings, rows, false, Text_Table())).object();
        QCOMPARE(json["devices"].toArray()[0].toObject()["result"].toString(), QString("bad-answer"));
        QCOMPARE(json["devices"].toArray()[0].toObject()["answered"].toBool(), false);
        QCOMPARE(json["answered"].toInt(), 1);
    }

    void wrong_answers_over_rtu_data()
    {
        using Fault = Stand_In_Converter::Fault;
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<Check_Outcome>("outcome");
        QTest::addColumn<QString>("result");
        const QString bad = QStringLiteral("Answer not understood (%1)");
        // Over RTU the TCP-only faults (length field, protocol ID and transaction) do not apply.
        QTest::newRow("other function") << Fault::Other_Function << Check_Outcome::Bad_Answer
                                        << bad.arg("function code 04 instead of 03");
        QTest::newRow("other unit") << Fault::Other_Unit << Check_Outcome::Bad_Answer
                                    << bad.arg("unit ID 6 instead of 5");
        QTest::newRow("more registers") << Fault::More_Registers << Check_Outcome::Bad_Answer
                                        << bad.arg("6 data bytes instead of 4");
        QTest::newRow("exception for the other function")
            << Fault::Exception_Other_Function << Check_Outcome::Bad_Answer
            << bad.arg("exception for function 04 instead of 03");
        // Bytes that never make a frame with a good checksum: no answer, with a hint.
        QTest::newRow("checksum") << Fault::Bad_Crc << Check_Outcome::No_Answer << "No answer within the time-out";
        // A byte count that does not match also ends as no answer over RTU, not as a bad answer.
        QTest::newRow("byte count off") << Fault::Byte_Count_Off << Check_Outcome::No_Answer
                                        << "No answer within the time-out";
    }

    void wrong_answers_over_rtu()
    {
        QFETCH(Stand_In_Converter::Fault, fault);
        QFETCH(Check_Outcome, outcome);
        QFETCH(QString, result);
        Pty_Pair pair;
        if (!pair.Open()) {
            QSKIP("socat is needed for the serial line");
        }
        Stand_In_Converter converter;
        QVERIFY(converter.Open_Serial(pair.Second()));
        converter.Wrong(5, fault);
        converter.Answer(7);
        Check_Settings settings;
        settings.way = Check_Way::Rtu;
        settings.serial_port = pair.First();
        settings.count = 2;
        settings.timeout_ms = 300;
        Device_Check check(settings, Targets({5, 7}), Text_Table());
        const QList<Check_Row> rows = Run(check);
        QCOMPARE(rows[0].outcome, outcome);
        QCOMPARE(Result_Text(rows[0], Text_Table()), result);
        if (outcome == Check_Outcome::No_Answer) {
            // Rows with no answer carry Garbled as their detail when bytes came in but never
            // formed a frame, and the detail text points to the line settings.
            QCOMPARE(rows[0].detail_code, Row_Detail_Code::Garbled);
            QVERIFY2(Row_Detail_Text(rows[0], Text_Table()).contains("check the line settings"),
                     qPrintable(Row_Detail_Text(rows[0], Text_Table())));
        }
        QCOMPARE(rows[1].outcome, Check_Outcome::Answered);
        QCOMPARE(rows[1].values, (QList<quint16>{700, 701}));
        QCOMPARE(converter.rejected, 0);
    }

    // Codes 128-255 are codes like any other, never negative.
    void exception_codes_are_unsigned()
    {
        Stand_In_Converter converter;
        QVERIFY(converter.Listen());
        // 0x8A is 138 and 0xFF is 255; read as signed bytes they would be -118 and -1.
        converter.Exception(5, 0x8A);
        converter.Exception(6, 0xFF);
        Device_Check check(Tcp_Settings(converter.Port()), Targets({5, 6}), Text_Table());
        const QList<Check_Row> rows = Run(check);
        QCOMPARE(rows[0].outcome, Check_Outcome::Exception);
        QCOMPARE(rows[0].exception_code, 138);
        QCOMPARE(rows[1].exception_code, 255);
        // A code that has no name of its own is shown by its number.
        QCOMPARE(Result_Text(rows[0], Text_Table()), QString("Exception: Exception Code 138"));
        // Only the device rows are compared, so the port given to Tcp_Settings does not matter.
        const QJsonArray devices = QJsonDocument::fromJson(Check_Json(Tcp_Settings(1), rows, false, Text_Table()))
                                       .object()["devices"]
                                       .toArray();
        QCOMPARE(devices[0]["exception"].toInt(), 138);
        QCOMPARE(devices[1]["exception"].toInt(), 255);
        QCOMPARE(Check_Csv(rows, Text_Table()).split('\n')[2], QByteArray("RS485 1,6,Exception: Exception Code 255,")
                                                                   + QByteArray::number(rows[1].round_trip_ms) + '\r');
    }

    void over_ipv6_loopback()
    {
        Stand_In_Converter converter;
        if (!converter.Listen(QHostAddress::LocalHostIPv6)) {
            QSKIP("no IPv6 loopback on this machine");
        }
        converter.Answer(5);
        Check_Settings settings = Tcp_Settings(converter.Port());
        settings.host = QStringLiteral("::1");
        Device_Check check(settings, Targets({5}), Text_Table());
        const QList<Check_Row> rows = Run(check);
        QCOMPARE(rows[0].outcome, Check_Outcome::Answered);
        // Device_Check_Target puts an IPv6 host in brackets before the port, the same form
        // Host_Port_Text gives.
        QCOMPARE(Device_Check_Target(settings), QStringLiteral("[::1]:%1").arg(converter.Port()));
    }

    void every_silent_device_times_out()
    {
        Stand_In_Converter converter;
        QVERIFY(converter.Listen());
        // No unit answers and the time-out is 100 ms, so the run takes about 400 ms.
        Device_Check check(Tcp_Settings(converter.Port(), 100), Targets({1, 2, 3, 4}), Text_Table());
        const QList<Check_Row> rows = Run(check);
        for (const Check_Row& row : rows) {
            QCOMPARE(row.outcome, Check_Outcome::No_Answer);
        }
        // Each device still gets its own request after the previous one timed out.
        QCOMPARE(converter.requests.size(), 4);
        QCOMPARE(Summary_Text(rows, Text_Table()), QString("0 of 4 devices answered"));
    }

    void stop_ends_the_run_at_once()
    {
        Stand_In_Converter converter;
        QVERIFY(converter.Listen());
        converter.Answer(1);
        // With a 5000 ms time-out, three silent devices would keep the run going for 15 s, so
        // finishing within the 4 s limit shows that the stop does not wait for the time-out.
        Device_Check check(Tcp_Settings(converter.Port(), 5000), Targets({1, 2, 3, 4}), Text_Table());
        QSignalSpy finished(&check, &Device_Check::Finished);
        QSignalSpy progress(&check, &Device_Check::Progress);
        // Stop while the silent second device keeps the check waiting.
        connect(&converter, &Stand_In_Converter::Request_Received, &check, [&] {
            // The second request is the one for silent unit 2, so the stop comes while that
            // request is waiting for a reply.
            if (converter.requests.size() == 2) {
                check.Stop();
            }
        });
        check.Start();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 4000);
        QVERIFY(!check.Is_Running());
        QVERIFY(check.Was_Stopped());
        const QList<Check_Row>& rows = check.Rows();
        QCOMPARE(rows[0].outcome, Check_Outcome::Answered);
        for (int i = 1; i < 4; ++i) {
            QCOMPARE(rows[i].outcome, Check_Outcome::Stopped);
            QCOMPARE(Result_Text(rows[i], Text_Table()), QString("Not asked (stopped)"));
        }
        // The progress stays where the stop found it, and the summary says so.
        QCOMPARE(progress.last().at(0).toInt(), 1);
        QCOMPARE(progress.last().at(1).toInt(), 4);
        // The second argument marks the run as stopped, which adds the prefix and the count of
        // devices not asked.
        QCOMPARE(Summary_Line(rows, true, Text_Table()),
                 QString("Stopped early: 1 of 4 devices answered, 3 not asked"));
        // Nothing more goes out after the stop, and Finished came only once.
        QTest::qWait(200);
        QCOMPARE(converter.requests.size(), 2);
        QCOMPARE(finished.size(), 1);
    }

    void no_converter_listening()
    {
        QTcpServer closed;
        // Listening on port 0 takes a free port; closing it right away leaves a port on which
        // nothing listens.
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        Device_Check check(Tcp_Settings(port), Targets({1, 2}), Text_Table());
        const QList<Check_Row> rows = Run(check);
        for (const Check_Row& row : rows) {
            QCOMPARE(row.outcome, Check_Outcome::Connection_Failed);
            // Each failed row keeps the reason in its detail text.
            QVERIFY(!row.detail.isEmpty());
        }
        QCOMPARE(Summary_Text(rows, Text_Table()), QString("0 of 2 devices answered"));
    }

    void connection_lost_during_the_run()
    {
        Stand_In_Converter converter;
        QVERIFY(converter.Listen());
        converter.Answer(1);
        converter.Hang_Up(2);
        converter.Answer(3);
        Device_Check check(Tcp_Settings(converter.Port(), 2000), Targets({1, 2, 3}), Text_Table());
        const QList<Check_Row> rows = Run(check);
        QCOMPARE(rows[0].outcome, Check_Outcome::Answered);
        QCOMPARE(rows[1].outcome, Check_Outcome::Connection_Failed);
        QCOMPARE(rows[2].outcome, Check_Outcome::Connection_Failed);
        QCOMPARE(converter.requests.size(), 2);
        QCOMPARE(Result_Text(rows[1], Text_Table()), QString("Connection failed"));
    }

    void a_list_without_devices_finishes_at_once()
    {
        // The only target is the broadcast ID, so there is nothing to send.
        Device_Check check(Tcp_Settings(1), {{QStringLiteral("RS485 1"), QStringLiteral("0"), -1}}, Text_Table());
        QSignalSpy finished(&check, &Device_Check::Finished);
        check.Start();
        // Start does not emit Finished itself; it comes on the next pass of the event loop, so a
        // receiver connected right after Start still gets it.
        QCOMPARE(finished.size(), 0); // only on the event loop
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(check.Rows()[0].outcome, Check_Outcome::Not_Checked);
    }

    void rows_over_rtu()
    {
        Pty_Pair pair;
        if (!pair.Open()) {
            QSKIP("socat is needed for the serial line");
        }
        QModbusRtuSerialServer device;
        device.setConnectionParameter(QModbusDevice::SerialPortNameParameter, pair.Second());
        device.setConnectionParameter(QModbusDevice::SerialBaudRateParameter, 19200);
        device.setConnectionParameter(QModbusDevice::SerialParityParameter, QSerialPort::EvenParity);
        device.setConnectionParameter(QModbusDevice::SerialDataBitsParameter, QSerialPort::Data8);
        device.setConnectionParameter(QModbusDevice::SerialStopBitsParameter, QSerialPort::OneStop);
        // The RTU server is unit 7 with holding registers 0 to 9, register 0 holding 4711, at
        // 19200 baud, 8 data bits, even parity and one stop bit.
        device.setServerAddress(7);
        QModbusDataUnitMap map;
        map.insert(QModbusDataUnit::HoldingRegisters, {QModbusDataUnit::HoldingRegisters, 0, 10});
        QVERIFY(device.setMap(map));
        QVERIFY(device.setData(QModbusDataUnit::HoldingRegisters, 0, 4711));
        QVERIFY2(device.connectDevice(), qPrintable(device.errorString()));

        TParGen_Values values = ParGen_Defaults_Without_File();
        values.Device_Type_Type = 0;
        // These configuration values must give the server's baud rate and parity, because the
        // check takes its line settings from Check_Settings_From.
        values.Port_Master_Baud = 4;
        values.Port_Master_Par = 1;
        Check_Settings settings = Check_Settings_From(values);
        // Only the port name and the time-out are overridden; the line settings stay as the
        // configuration gives them.
        settings.serial_port = pair.First();
        settings.timeout_ms = 300;
        QCOMPARE(settings.way, Check_Way::Rtu);
        Device_Check check(settings, Targets({7, 9}), Text_Table());
        const QList<Check_Row> rows = Run(check);
        QCOMPARE(rows[0].outcome, Check_Outcome::Answered);
        QCOMPARE(rows[0].values, QList<quint16>{4711});
        // Unit 9 does not exist on the line, so nothing answers it.
        QCOMPARE(rows[1].outcome, Check_Outcome::No_Answer);

        // A register the device does not have: it answers with an exception, which still
        // proves the line.
        settings.address = 50;
        Device_Check outside(settings, Targets({7}), Text_Table());
        const QList<Check_Row> exception = Run(outside);
        QCOMPARE(exception[0].outcome, Check_Outcome::Exception);
        QCOMPARE(exception[0].exception_code, 2);
        device.disconnectDevice();
    }

    void serial_port_that_cannot_open()
    {
        Check_Settings settings;
        settings.way = Check_Way::Rtu;
        // A device path that cannot be opened fails the connection, and every row is marked
        // Connection_Failed.
        settings.serial_port = QStringLiteral("/nonexistent/ttyNONE");
        Device_Check check(settings, Targets({1, 2}), Text_Table());
        const QList<Check_Row> rows = Run(check);
        QCOMPARE(rows[0].outcome, Check_Outcome::Connection_Failed);
        QCOMPARE(rows[1].outcome, Check_Outcome::Connection_Failed);
    }

    void csv_and_json()
    {
        // The rows are built by hand, so the CSV and JSON output depend on no network or timing.
        QList<Check_Row> rows(4);
        rows[0].target = {QStringLiteral("RS485 1"), QStringLiteral("5"), 5};
        rows[0].outcome = Check_Outcome::Answered;
        rows[0].values = {1, 2};
        rows[0].round_trip_ms = 12;
        rows[1].target = {QStringLiteral("RS485 1"), QStringLiteral("8"), 8};
        rows[1].outcome = Check_Outcome::Exception;
        rows[1].exception_code = 99;
        rows[1].round_trip_ms = 3;
        // An entry that begins with '=' and contains a quote tests the CSV escaping.
        rows[2].target = {QStringLiteral("RS232"), QStringLiteral("=x\"y"), -1};
        rows[2].outcome = Check_Outcome::Not_Checked;
        rows[3].target = {QStringLiteral("RS232"), QStringLiteral("9"), 9};
        rows[3].outcome = Check_Outcome::No_Answer;
        // A field with a comma or a quote is quoted and inner quotes are doubled, a leading '='
        // gets an apostrophe in front, rows with no round trip leave the time empty, and every
        // line ends in CRLF.
        QCOMPARE(Check_Csv(rows, Text_Table()), QByteArray("Port,ID,Result,Time (ms)\r\n"
                                                           "RS485 1,5,\"Answered: 1, 2\",12\r\n"
                                                           "RS485 1,8,Exception: Exception Code 99,3\r\n"
                                                           "RS232,\"'=x\"\"y\",Not checked: not a device ID,\r\n"
                                                           "RS232,9,No answer within the time-out,\r\n"));

        const QJsonObject json =
            QJsonDocument::fromJson(Check_Json(Tcp_Settings(1502), rows, false, Text_Table())).object();
        QCOMPARE(json["way"].toString(), QString("tcp"));
        QCOMPARE(json["port"].toInt(), 1502);
        // The answer and the exception count as answered; checked leaves out the entry that is not
        // a device ID.
        QCOMPARE(json["answered"].toInt(), 2);
        QCOMPARE(json["checked"].toInt(), 3);
        const QJsonArray devices = json["devices"].toArray();
        QCOMPARE(devices.size(), 4);
        QCOMPARE(devices[0]["result"].toString(), QString("answered"));
        QCOMPARE(devices[0]["values"].toArray(), (QJsonArray{1, 2}));
        QCOMPARE(devices[0]["time_ms"].toInt(), 12);
        QCOMPARE(devices[1]["exception"].toInt(), 99);
        QVERIFY(devices[1]["answered"].toBool());
        // A target without a valid ID has a null id in the JSON, while its entry text is still
        // written.
        QVERIFY(devices[2]["id"].isNull());
        QCOMPARE(devices[3]["result"].toString(), QString("no-answer"));
        // A row with no round trip has a null time_ms rather than -1.
        QVERIFY(devices[3]["time_ms"].isNull());

        // The key names are what scripts read: every one of them, over TCP and over RTU.
        QCOMPARE(json.keys(), (QStringList{"address", "answered", "checked", "count", "devices", "function", "host",
                                           "port", "stopped", "timeout_ms", "way"}));
        QCOMPARE(devices[0].toObject().keys(),
                 (QStringList{"answered", "entry", "id", "port", "result", "text", "time_ms", "values"}));
        // exception appears only on exception rows, and values only on answered rows.
        QCOMPARE(devices[1].toObject().keys(),
                 (QStringList{"answered", "entry", "exception", "id", "port", "result", "text", "time_ms"}));
        Check_Settings rtu = Tcp_Settings(1502);
        rtu.way = Check_Way::Rtu;
        rtu.serial_port = QStringLiteral("ttyUSB0");
        // Over RTU the host and port keys give way to serial_port and baud_rate, and passing true
        // sets stopped.
        const QJsonObject over_rtu = QJsonDocument::fromJson(Check_Json(rtu, rows, true, Text_Table())).object();
        QCOMPARE(over_rtu.keys(), (QStringList{"address", "answered", "baud_rate", "checked", "count", "devices",
                                               "function", "serial_port", "stopped", "timeout_ms", "way"}));
        QCOMPARE(over_rtu["way"].toString(), QString("rtu"));
        QCOMPARE(over_rtu["serial_port"].toString(), QString("ttyUSB0"));
        QVERIFY(over_rtu["stopped"].toBool());
        QVERIFY(!json["stopped"].toBool());
    }
};

QTEST_GUILESS_MAIN(Test_Device_Check)
#include "state/RunTexts.h"
#include "test_device_check.moc"
