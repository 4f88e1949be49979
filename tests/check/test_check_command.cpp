#include "PtyPair.h"
#include "StandInConverter.h"

#include "check/DeviceCheckRecord.h"
#include "configurations/ConfigurationOperations.h"
#include "history/UpdateHistory.h"
#include "history/UpdateOutcome.h"
#include "language/ULanguage.h"
#include "settings/ParGenModel.h"
#include "support/ToolRun.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QModbusPdu>
#include <QModbusRtuSerialServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// sw58302-tool check, called in this process against the stand-in converter of this test, which
// answers on the same event loop while the command waits.
namespace {

// Decoded result of one check call; exit_code starts at -1, so a value never set cannot pass as
// the 0, 1 or 2 the tests compare against.
struct Check_Run
{
    int exit_code = -1;
    QString out;
    QString err;
};

// sw58302-tool check, called in this process: the stand-in converter answers on the same loop.
Check_Run Run_Check(const QStringList& arguments)
{
    // Puts the subcommand name first, so callers pass only the folder and options; Call_Tool
    // returns bytes, which are read here as UTF-8.
    const Tool_Run run = Call_Tool(QStringList{QStringLiteral("check")} + arguments);
    return {run.exit_code, QString::fromUtf8(run.out), QString::fromUtf8(run.err)};
}

// A configuration folder whose lists hold port0 and port1.
QString Write_Configuration(const QTemporaryDir& dir, int device_type, const QStringList& port0,
                            const QStringList& port1)
{
    // Starting from the built-in defaults means only the device type, both slave lists and the
    // master time-out differ between tests; every other setting the command reads keeps its
    // default.
    TParGen_Values values = ParGen_Defaults_Without_File();
    values.Device_Type_Type = device_type;
    values.Port_0_Devices = port0;
    values.Port_1_Devices = port1;
    // A short master time-out keeps the check's own default time-out small, so tests that pass no
    // --timeout do not wait long for silent devices.
    values.Port_Master_TO = QStringLiteral("300");
    const QString folder = dir.path();
    // qFatal aborts the whole test run, because a test without its configuration has nothing to
    // check.
    if (!Write_ParGen_File(QDir(folder).filePath(QStringLiteral("ParGen.xml")), values).ok()) {
        qFatal("cannot write the configuration");
    }
    // The folder is the temporary directory itself, so it lives only while the caller keeps dir
    // alive; every test holds its QTemporaryDir for its whole body.
    return folder;
}

} // namespace

class Test_Check_Command : public QObject
{
    Q_OBJECT

private slots:
    // Device 3 answers and device 4 replies with Illegal Data Address; both count as answered
    // because the device itself replied, which gives exit status 0 and a summary of 2 of 2.
    void every_device_answers()
    {
        Stand_In_Converter converter;
        QVERIFY(converter.Listen());
        converter.Answer(3);
        converter.Exception(4, QModbusPdu::IllegalDataAddress);
        QTemporaryDir dir;
        // With device type 1 the first list is shown as RS485 0 and the second as RS485 1, which
        // is what the line prefixes below test.
        const QString conf = Write_Configuration(dir, 1, {"3"}, {"4"});
        const Check_Run run =
            Run_Check({conf, "--tcp", QStringLiteral("127.0.0.1:%1").arg(converter.Port()), "--address", "7"});
        QCOMPARE(run.exit_code, 0);
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        // One line per device and one summary line; Qt::SkipEmptyParts drops the empty part after
        // the final newline.
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[0].startsWith("RS485 0") && lines[0].contains("Answered: 307"), qPrintable(lines[0]));
        QVERIFY2(lines[1].startsWith("RS485 1") && lines[1].contains("Exception: Illegal Data Address"),
                 qPrintable(lines[1]));
        QCOMPARE(lines[2], QString("2 of 2 devices answered"));
        // One request per device ID, and the --address value reaches the wire as the start
        // register of the request.
        QCOMPARE(converter.requests.size(), 2);
        QCOMPARE(converter.requests[0].address, 7);

        // The check is kept with the configuration it was given.
        const Update_History history = Read_Update_History(conf);
        // One run adds exactly one history record, written to the configuration folder that was
        // passed in.
        QCOMPARE(history.Records.size(), 1);
        QCOMPARE(history.Records[0].Mode, Update_Mode::Device_Check);
        // The target is kept as the host:port text that was given to --tcp.
        QCOMPARE(history.Records[0].Target, QStringLiteral("127.0.0.1:%1").arg(converter.Port()));
        QCOMPARE(Record_Reason_Text(history.Records[0], Tool_English_Texts()), QString("2 of 2 devices answered"));
        const std::optional<Device_Check_Record> saved = Read_Device_Check_File(conf);
        QVERIFY(saved.has_value());
        // The saved check keeps the settings it ran with, here the start register from --address.
        QCOMPARE(saved->settings.address, 7);
        QCOMPARE(saved->rows.size(), 2);
        QCOMPARE(saved->rows[1].outcome, Check_Outcome::Exception);
        QVERIFY(saved->finished.isValid());
        // The finish time must be real and recent: within two minutes of now rules out an unset or
        // stale timestamp.
        QVERIFY(qAbs(saved->finished.secsTo(QDateTime::currentDateTime())) < 120);

        // A second run adds its line and replaces the result.
        converter.Exception(3, QModbusPdu::GatewayTargetDeviceFailedToRespond);
        // This second run passes no --address, so a saved address of 0 shows that the device check
        // file was replaced as a whole rather than merged with the first run.
        QCOMPARE(Run_Check({conf, "--tcp", QStringLiteral("127.0.0.1:%1").arg(converter.Port())}).exit_code, 1);
        const Update_History second = Read_Update_History(conf);
        QCOMPARE(second.Records.size(), 2);
        QCOMPARE(Record_Reason_Text(second.Records[1], Tool_English_Texts()), QString("1 of 2 devices answered"));
        QCOMPARE(Read_Device_Check_File(conf)->settings.address, 0);
        QCOMPARE(Read_Device_Check_File(conf)->rows[0].outcome, Check_Outcome::Gateway_Exception);

        // The history tool shows the check in its own words.
        Tool_Run history_tool = Call_Tool({QStringLiteral("history"), conf});
        // The history subcommand reads the same folder and prints one line per record, the newest
        // last.
        QCOMPARE(history_tool.exit_code, 0);
        const QStringList history_lines = QString::fromUtf8(history_tool.out).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(history_lines.size(), 2);
        // Mode, target and summary appear in that order and are separated by two blanks; only the
        // end of the line is compared because the part before it varies between runs.
        QVERIFY2(history_lines[1].endsWith(
                     QStringLiteral("  device-check  127.0.0.1:%1  1 of 2 devices answered").arg(converter.Port())),
                 qPrintable(history_lines[1]));
        // The --json form holds the records in a "records" array, oldest first, so index 0 is the
        // first check with 2 of 2.
        history_tool = Call_Tool({QStringLiteral("history"), conf, QStringLiteral("--json")});
        QCOMPARE(history_tool.exit_code, 0);
        const QJsonArray records = QJsonDocument::fromJson(history_tool.out).object()["records"].toArray();
        QCOMPARE(records.size(), 2);
        QCOMPARE(records[0]["mode"].toString(), QString("device-check"));
        // Counts, not words: the reader words them in its own language.
        QVERIFY(!records[0].toObject().contains("reason"));
        // reason_code names the kind of summary and reason_values holds the numbers as strings, so
        // a reader can build the sentence in its own language.
        QCOMPARE(records[0]["reason_code"].toString(), QString("check-summary"));
        QCOMPARE(records[0]["reason_values"].toObject(),
                 (QJsonObject{{"answered", "2"}, {"checked", "2"}, {"stopped", "0"}, {"not_asked", "0"}}));
        QCOMPARE(records[0]["outcome"].toString(), QString("finished"));
    }

    // The history file path and the device check file path are both made into directories, so
    // neither file can be written; the check itself still decides the exit status.
    void records_that_cannot_be_written_keep_the_exit_status()
    {
        Stand_In_Converter converter;
        QVERIFY(converter.Listen());
        converter.Answer(3);
        QTemporaryDir dir;
        const QString conf = Write_Configuration(dir, 1, {"3"}, {});
        // A directory in place of the file makes the write fail without changing any permissions,
        // so the test behaves the same on every platform.
        QVERIFY(QDir().mkdir(Update_History_Path(conf)));
        QVERIFY(QDir().mkdir(Device_Check_File_Path(conf)));
        const Check_Run run =
            Run_Check({conf, "--tcp", QStringLiteral("127.0.0.1:%1").arg(converter.Port()), "--json"});
        QCOMPARE(run.exit_code, 0);
        // The result still reaches stdout as JSON even though both records failed.
        QCOMPARE(QJsonDocument::fromJson(run.out.toUtf8()).object()["answered"].toInt(), 1);
        // Each failed write has its own warning on stderr, and the history warning names the path
        // in the platform's native separators.
        QVERIFY2(run.err.contains("not in the update history")
                     && run.err.contains(QDir::toNativeSeparators(Update_History_Path(conf))),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains("not saved for the report"), qPrintable(run.err));
    }

    // Device type 2 shows the lists as RS485 1 and RS485 2; the entry "0" is the broadcast ID and
    // is not checked, so 3 of the 4 entries are asked.
    void some_devices_stay_silent_json()
    {
        Stand_In_Converter converter;
        QVERIFY(converter.Listen());
        converter.Answer(3);
        converter.Exception(9, QModbusPdu::GatewayPathUnavailable);
        QTemporaryDir dir;
        // Unit 3 answers, unit 9 gets a gateway exception, and unit 5, which is not set, stays
        // silent.
        const QString conf = Write_Configuration(dir, 2, {"3", "0"}, {"5", "9"});
        const Check_Run run = Run_Check({conf, "--tcp", QStringLiteral("[::1]:%1").arg(converter.Port()), "--json",
                                         "--function", "4", "--count", "3", "--timeout", "150"});
        // The stand-in listens on 127.0.0.1 only: ::1 finds nobody.
        QCOMPARE(run.exit_code, 1);
        // Even a failed connection produces full JSON on stdout, with each device marked
        // connection-failed.
        QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QCOMPARE(json["answered"].toInt(), 0);
        QCOMPARE(json["devices"].toArray()[0].toObject()["result"].toString(), QString("connection-failed"));
        // A failed connection is a finished check too; an IPv6 target keeps its brackets.
        QCOMPARE(Read_Update_History(conf).Records.value(0).Target, QStringLiteral("[::1]:%1").arg(converter.Port()));
        QCOMPARE(Record_Reason_Text(Read_Update_History(conf).Records.value(0), Tool_English_Texts()),
                 QString("0 of 3 devices answered"));

        const Check_Run ipv4 = Run_Check({conf, "--tcp", QStringLiteral("127.0.0.1:%1").arg(converter.Port()), "--json",
                                          "--function", "4", "--count", "3", "--timeout", "150"});
        QCOMPARE(ipv4.exit_code, 1);
        json = QJsonDocument::fromJson(ipv4.out.toUtf8()).object();
        // The JSON repeats the settings the run used, so a script can tell which request produced
        // the values.
        QCOMPARE(json["way"].toString(), QString("tcp"));
        QCOMPARE(json["function"].toInt(), 4);
        QCOMPARE(json["count"].toInt(), 3);
        QCOMPARE(json["timeout_ms"].toInt(), 150);
        QCOMPARE(json["answered"].toInt(), 1);
        // The value for checked is 3 because the broadcast entry is neither asked nor counted;
        // only unit 3 answers, because a gateway exception does not count.
        QCOMPARE(json["checked"].toInt(), 3);
        const QJsonArray devices = json["devices"].toArray();
        QCOMPARE(devices.size(), 4);
        QCOMPARE(devices[0]["port"].toString(), QString("RS485 1"));
        // Three input registers because of --function 4 and --count 3.
        QCOMPARE(devices[0]["values"].toArray(), (QJsonArray{1300, 1301, 1302}));
        QCOMPARE(devices[1]["result"].toString(), QString("not-checked"));
        QCOMPARE(devices[2]["port"].toString(), QString("RS485 2"));
        QCOMPARE(devices[2]["result"].toString(), QString("no-answer"));
        QCOMPARE(devices[3]["result"].toString(), QString("gateway-exception"));
        // QModbusPdu::GatewayPathUnavailable is Modbus exception code 0x0A, which the JSON reports
        // as 10.
        QCOMPARE(devices[3]["exception"].toInt(), 10);
        QVERIFY(!devices[3]["answered"].toBool());
    }

    // A check keeps its configuration where it is: renamed or deleted during the check, its
    // record would land in another folder (or in a new one of the old name).
    void the_configuration_stays_put_while_it_is_checked()
    {
        // No unit is set to answer, so devices 3, 4 and 5 each wait out the 400 ms time-out; the
        // check runs for about 1.2 s, well after the 150 ms timer.
        Stand_In_Converter converter;
        QVERIFY(converter.Listen());
        QTemporaryDir projects;
        QVERIFY(QDir(projects.path()).mkdir(QStringLiteral("Plant")));
        const QString conf = QDir(projects.path()).filePath(QStringLiteral("Plant"));
        TParGen_Values values = ParGen_Defaults_Without_File();
        values.Device_Type_Type = 2;
        values.Port_0_Devices = {"3", "4", "5"};
        QVERIFY(Write_ParGen_File(QDir(conf).filePath(QStringLiteral("ParGen.xml")), values).ok());
        // Both results are default-constructed here and filled in by the timer, which runs while
        // Run_Check waits on the event loop.
        Configuration_Result renamed;
        Configuration_Result deleted;
        // While the silent devices are waited for.
        QTimer::singleShot(150, [&] {
            // Rename and delete are attempted while the check holds the configuration; each must
            // be refused rather than waiting.
            renamed = Rename_Configuration(projects.path(), QStringLiteral("Plant"), QStringLiteral("Renamed"));
            deleted = Delete_Configuration(projects.path(), QStringLiteral("Plant"));
        });
        const Check_Run run =
            Run_Check({conf, "--tcp", QStringLiteral("127.0.0.1:%1").arg(converter.Port()), "--timeout", "400"});
        // Exit status 1 because none of the silent devices answered.
        QCOMPARE(run.exit_code, 1);
        // Both refusals must name the activity that holds the folder (a device check) and the
        // folder's name.
        for (const Configuration_Result& refused : {renamed, deleted}) {
            QVERIFY(!refused.ok());
            const QString text = Configuration_Result_Text(Tool_English_Texts(), refused);
            QVERIFY2(text.startsWith(QStringLiteral("This configuration is in use: device check Plant, ")),
                     qPrintable(text));
        }
        // Exactly one record in the original folder shows that the result landed where the check
        // started.
        QCOMPARE(Read_Update_History(conf).Records.size(), 1);
        // Nothing named Renamed exists, so the refused rename left no partial copy behind.
        QVERIFY(!QFile::exists(QDir(projects.path()).filePath(QStringLiteral("Renamed"))));
        // Once it has ended, the configuration moves again.
        QVERIFY(Rename_Configuration(projects.path(), QStringLiteral("Plant"), QStringLiteral("Renamed")).ok());
    }

    // Before the first request: how long it can take; then a line per device on stderr, so that a
    // long check is never silent. The result itself stays on stdout.
    void progress_on_stderr_over_ipv6()
    {
        // Listening on ::1 can fail on machines without IPv6 loopback; the test is then skipped
        // rather than failed.
        Stand_In_Converter converter;
        if (!converter.Listen(QHostAddress::LocalHostIPv6)) {
            QSKIP("no IPv6 loopback on this machine");
        }
        converter.Answer(3);
        // Unit 4 answers with a different unit ID in the reply, which the check reports as an
        // answer it did not understand.
        converter.Wrong(4, Stand_In_Converter::Fault::Other_Unit);
        QTemporaryDir dir;
        // The entry "x" is not a device ID, so it is listed on stdout but never asked, which
        // leaves 2 devices to check.
        const QString conf = Write_Configuration(dir, 1, {"3", "4"}, {"x"});
        const QString address = QStringLiteral("[::1]:%1").arg(converter.Port());
        const Check_Run run = Run_Check({conf, "--tcp", address, "--timeout", "400"});
        QCOMPARE(run.exit_code, 1);
        const QStringList err = run.err.split('\n', Qt::SkipEmptyParts);
        // One estimate line and one progress line per asked device; the entry that is not an ID
        // gets no progress line.
        QCOMPARE(err.size(), 3);
        // 5 s to connect and 2 x 400 ms.
        QCOMPARE(err[0], QString("2 devices: the check takes at most 6 s"));
        // The text after " (" is the round-trip time, which varies, so only the fixed start of the
        // line is compared.
        QVERIFY2(err[1].startsWith("[1/2] RS485 0     3  Answered: 300 ("), qPrintable(err[1]));
        // section with field 0 keeps the text before the first " (", which holds the port, the ID
        // and the outcome.
        QCOMPARE(err[2].section(" (", 0, 0), QString("[2/2] RS485 0     4  Answer not understood"));
        // section with field -1 takes the part after the last " (", the time, so the line must end
        // with the unit detail followed by that time.
        QVERIFY2(err[2].endsWith("(unit ID 5 instead of 4) (" + err[2].section(" (", -1)), qPrintable(err[2]));
        const QStringList out = run.out.split('\n', Qt::SkipEmptyParts);
        // Three device lines, including the entry that was not checked, plus the summary.
        QCOMPARE(out.size(), 4);
        QCOMPARE(out[2], QString("RS485 1     x  Not checked: not a device ID"));
        QCOMPARE(out[3], QString("1 of 2 devices answered"));
        // The history keeps the address once, in the form the tool reads.
        QCOMPARE(Read_Update_History(conf).Records.value(0).Target, address);

        // --quiet turns off the progress on stderr; with --json the result still reaches stdout.
        const Check_Run quiet = Run_Check({conf, "--tcp", address, "--quiet", "--json"});
        QCOMPARE(quiet.exit_code, 1);
        QVERIFY2(quiet.err.isEmpty(), qPrintable(quiet.err));
        QCOMPARE(QJsonDocument::fromJson(quiet.out.toUtf8()).object()["answered"].toInt(), 1);
    }

    void wrong_usage_data()
    {
        // Each row gives a device type, the options that follow the folder, and a fragment the
        // error message must contain.
        QTest::addColumn<int>("device_type");
        QTest::addColumn<QStringList>("arguments"); // after the folder
        QTest::addColumn<QString>("message");
        // Exactly one of --tcp and --serial must be given; both rows below share the message.
        QTest::newRow("neither way") << 1 << QStringList{} << "either --tcp or --serial";
        QTest::newRow("both ways") << 1 << QStringList{"--tcp", "127.0.0.1", "--serial", "/dev/null"}
                                   << "either --tcp or --serial";
        // Only the read functions 3 and 4 are accepted.
        QTest::newRow("write function") << 1 << QStringList{"--tcp", "127.0.0.1", "--function", "6"} << "3 or 4";
        QTest::newRow("no count") << 1 << QStringList{"--tcp", "127.0.0.1", "--count", "0"} << "--count";
        // Start register 65535 with two registers would run past the last register address, 65535.
        QTest::newRow("too many registers")
            << 1 << QStringList{"--tcp", "127.0.0.1", "--address", "65535", "--count", "2"} << "--count";
        QTest::newRow("time-out not a number")
            << 1 << QStringList{"--tcp", "127.0.0.1", "--timeout", "1s"} << "expects a number";
        QTest::newRow("port not a number") << 1 << QStringList{"--tcp", "127.0.0.1:http"} << "HOST:PORT";
        // Without brackets the port of an IPv6 address cannot be told apart from the address, so
        // the message shows the bracketed form.
        QTest::newRow("IPv6 and port without brackets") << 1 << QStringList{"--tcp", "::1:1502x"} << "[IPV6]:PORT";
        // 70000 is above the highest TCP port, 65535.
        QTest::newRow("port out of range") << 1 << QStringList{"--tcp", "127.0.0.1:70000"} << "TCP port";
        QTest::newRow("missing value") << 1 << QStringList{"--tcp"} << "needs a value";
        QTest::newRow("unknown option") << 1 << QStringList{"--write", "1"} << "unknown option";
        // Device type 0 has no Ethernet port, so --tcp is refused for it.
        QTest::newRow("no Ethernet port") << 0 << QStringList{"--tcp", "127.0.0.1"} << "no Ethernet port";
    }

    void wrong_usage()
    {
        // Every row must stop with exit status 2, print nothing on stdout, and leave no history or
        // device check file.
        QFETCH(int, device_type);
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // A single valid device ID means only the options in the row can cause the failure.
        const QString conf = Write_Configuration(dir, device_type, {"1"}, {});
        const Check_Run run = Run_Check(QStringList{conf} + arguments);
        QCOMPARE(run.exit_code, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        // Usage errors stop before anything is written, so neither file exists afterwards.
        QVERIFY(!QFile::exists(Update_History_Path(conf)));
        QVERIFY(!QFile::exists(Device_Check_File_Path(conf)));
    }

    void configuration_that_cannot_be_checked()
    {
        QTemporaryDir dir;
        // A folder that does not exist gives exit status 1, not the usage status 2.
        Check_Run run = Run_Check({dir.filePath("missing"), "--tcp", "127.0.0.1:1"});
        QCOMPARE(run.exit_code, 1);
        // Port 1 is never contacted in either case, because both checks end before any connection
        // is made.
        QVERIFY(run.err.contains("is not a folder"));
        // No ParGen.xml: the lists are empty, so nothing can prove the path.
        run = Run_Check({dir.path(), "--tcp", "127.0.0.1:1"});
        QCOMPARE(run.exit_code, 1);
        QVERIFY(run.err.contains("no device"));
    }

    void over_a_serial_line()
    {
        // Pty_Pair links two pseudo-terminals with socat; the check opens the first and the Qt RTU
        // server the second.
        Pty_Pair pair;
        if (!pair.Open()) {
            QSKIP("socat is needed for the serial line");
        }
        QModbusRtuSerialServer device;
        device.setConnectionParameter(QModbusDevice::SerialPortNameParameter, pair.Second());
        device.setConnectionParameter(QModbusDevice::SerialBaudRateParameter, 115200);
        // The server answers as unit 12 and holds input registers 0 to 3, with register 1 set to
        // 99.
        device.setServerAddress(12);
        QModbusDataUnitMap map;
        map.insert(QModbusDataUnit::InputRegisters, {QModbusDataUnit::InputRegisters, 0, 4});
        QVERIFY(device.setMap(map));
        QVERIFY(device.setData(QModbusDataUnit::InputRegisters, 1, 99));
        QVERIFY2(device.connectDevice(), qPrintable(device.errorString()));
        QTemporaryDir dir;
        // Device type 0 has no Ethernet port, so a serial check fits this configuration; the list
        // holds only unit 12.
        const QString conf = Write_Configuration(dir, 0, {"12"}, {});
        // Function 4 with start register 1 reads the input register set to 99, one register by
        // default.
        const Check_Run run = Run_Check({conf, "--serial", pair.First(), "--function", "4", "--address", "1"});
        QCOMPARE(run.exit_code, 0);
        QVERIFY2(run.out.contains("Answered: 99"), qPrintable(run.out));
        QVERIFY(run.out.contains("1 of 1 devices answered"));
        // Closes the serial port before the pseudo-terminal pair goes away.
        device.disconnectDevice();
    }
};

QTEST_GUILESS_MAIN(Test_Check_Command)
#include "test_check_command.moc"
