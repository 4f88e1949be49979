// The history keeps reasons as codes and values and words them when shown: every reason kind
// reads back as written, lines of earlier versions are shown as they were written, and records
// made while the program ran in English are worded in German by the history window, the report
// and the tool, with no English sentence left.
#include "check/CheckReport.h"
#include "check/DeviceCheckRecord.h"
#include "history/UpdateHistory.h"
#include "history/UpdateOutcome.h"
#include "language/ULanguage.h"
#include "language/texts/CheckTexts.h"
#include "language/texts/UpdateTexts.h"
#include "report/CommissioningReport.h"
#include "settings/ParGenModel.h"
#include "state/RunTexts.h"
#include "support/Controls.h"
#include "support/FakeEcho.h"
#include "support/TestFiles.h"
#include "support/UpdateHolder.h"
#include "update/UHistory.h"
#include "update/UpdateLock.h"
#include "update/UpdateParameters.h"
#include "update/UpdateSequence.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Values = QMap<QString, QString>;

// Builds a record in which only mode, outcome, reason kind and values vary, so the round-trip test
// can compare the whole record read back against it with one equality.
Update_Record Coded(Update_Mode mode, Recorded_Outcome outcome, Record_Reason reason, const Values& values)
{
    Update_Record record;
    // A fixed time with an explicit offset of 3600 seconds east of UTC, so the written timestamp
    // carries its offset and parses back to an equal value.
    record.When = QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53), Qt::OffsetFromUTC, 3600);
    record.Mode = mode;
    record.Target = QStringLiteral("10.0.0.7");
    // A device check keeps no option and stores -1; every other mode uses option 2 here.
    record.Option = mode == Update_Mode::Device_Check ? -1 : 2;
    record.Outcome = outcome;
    record.Reason_Kind = reason;
    record.Reason_Values = values;
    record.Program_Version = QStringLiteral("2.100");
    // Names the images in order; the list holds three names, one for each index the loop reaches.
    for (std::size_t i = 0; i < record.Images.size(); ++i) {
        record.Images[i].File_Name = QStringList{"bank.bin", "bankK1.bin", "bankK2.bin"}[int(i)];
    }
    return record;
}

// Loads the German language file onto a table that already holds the default texts, so German
// wording is checked independently of the program's current table; qFatal ends the whole run when
// the file cannot be read.
TText_Table German()
{
    TText_Table table;
    Load_Default_Texts(table);
    const Result loaded = Load_Language_File(QStringLiteral(SW58302_LANGUAGES_DIR "/Deutsch.lng"), table);
    if (!loaded.ok()) {
        qFatal("cannot read Deutsch.lng: %s", qPrintable(loaded.error()));
    }
    return table;
}

// The English words of the entries that word a record, cut at their placeholders: pieces long
// enough that no German text holds them by chance.
QStringList English_Pieces()
{
    // Builds its own default table, so switching the program's table to German later does not
    // change these pieces.
    TText_Table english;
    Load_Default_Texts(english);
    QList<int> entries;
    // Each loop takes every id from the first named entry to the last, so all entries lying
    // between them in the enum are included as well.
    for (int i = Update_Text::Updater_Still_Running; i <= Update_Text::Another_Update_Running; ++i) {
        entries.append(i);
    }
    for (int i = Update_Text::Start_Refused; i <= Update_Text::Echo_Not_Possible_Line; ++i) {
        entries.append(i);
    }
    for (int i = 630; i <= 697; ++i) { // the report's texts
        entries.append(i);
    }
    for (int i = Check_Text::Summary_Of; i <= Check_Text::Summary_Answered; ++i) {
        entries.append(i);
    }
    for (int i = Check_Text::Stopped_Summary; i <= Check_Text::Not_Asked_Count; ++i) {
        entries.append(i);
    }
    entries << Check_Text::Bad_Answer << Check_Text::No_Connection_In_Time;
    QStringList pieces;
    for (const int entry : entries) {
        // Splits at single-digit placeholders; for a text like "%1 of %2 devices answered" the
        // pieces are "", " of " and " devices answered", and only "devices answered" (16
        // characters) is long enough to be kept.
        for (const QString& piece : english[entry].split(QRegularExpression(QStringLiteral("%\\d")))) {
            // Short pieces such as "of" or a lone word would match German text or values by
            // chance, so only trimmed pieces of at least 12 characters count.
            if (piece.trimmed().size() >= 12) {
                pieces.append(piece.trimmed());
            }
        }
    }
    return pieces;
}

// Fails naming the first English piece that text holds.
void Verify_No_English(const QString& text, const QString& where)
{
    // Static, so the pieces are built once, on the first call, and reused for the window, the
    // report and the tool.
    static const QStringList pieces = English_Pieces();
    // Guards against a nearly empty list, which would let every text pass the check below without
    // proving anything.
    QVERIFY(pieces.size() > 40);
    for (const QString& piece : pieces) {
        // QVERIFY2 returns at the first piece found, so the message names exactly that piece and
        // where it was found.
        QVERIFY2(!text.contains(piece), qPrintable(where + QStringLiteral(" holds \"") + piece + u'"'));
    }
}

} // namespace

// Needed so Update_Record can be a QTest data column and be taken by QFETCH.
Q_DECLARE_METATYPE(Update_Record)

class Test_History_Codes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void Reasons_Read_Back_As_Codes_data();
    void Reasons_Read_Back_As_Codes();
    void Lines_Written_Before_Codes_Shown_As_Written();
    void Device_Check_File_Written_Before_Codes_Shown_As_Written();
    void English_Run_Worded_In_German();

private:
    // The configuration lies in the temporary folder under PROJECTS/Plant; the program folder is
    // the temporary folder itself.
    QString Conf() const { return m_folder->filePath(QStringLiteral("PROJECTS/Plant")); }
    QString Prog() const { return m_folder->path(); }
    // Runs one press to its end, with the English table as the run's language.
    Update_Record Press(const Update_Order& order, Echo_Status echo);

    // Replaced in init and released in cleanup, so each test function starts with empty folders.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void Test_History_Codes::init()
{
    // The default table is loaded again before each test because the German-wording test switches
    // the program's table to German.
    Load_Default_Texts();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // The bin folder must exist under the configuration and MASTER under the program folder before
    // any press or record is written.
    QVERIFY(QDir().mkpath(Conf() + QStringLiteral("/bin")));
    QVERIFY(QDir().mkpath(Prog() + QStringLiteral("/MASTER")));
}

void Test_History_Codes::cleanup()
{
    Load_Default_Texts();
    // A failed test keeps its folder on disk for inspection; a passing one removes it.
    m_folder->setAutoRemove(!QTest::currentTestFailed());
    m_folder.reset();
}

void Test_History_Codes::Reasons_Read_Back_As_Codes_data()
{
    // Each row gives a record, the code that must appear in the file, and the English outcome
    // line; an empty line means the line is not compared.
    QTest::addColumn<Update_Record>("record");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("english"); // the line in the English table

    using Mode = Update_Mode;
    using Outcome = Recorded_Outcome;
    using Reason = Record_Reason;
    // A path that needs every kind of care: comma, quotes, a line break and a formula start.
    const QString path = QStringLiteral("=HYPERLINK(\"x\"),\n/opt/Ser_58302_Update.exe");
    // The path holds a comma, quotes, a line break and a leading "=", so this row checks that the
    // values column survives CSV quoting and reads back unchanged.
    QTest::newRow("updater missing") << Coded(Mode::Serial, Outcome::Not_Started, Reason::Updater_Missing,
                                              {{"path", path}})
                                     << "updater-missing"
                                     << QStringLiteral("The updater could not be started: file not found: ") + path;
    QTest::newRow("updater not runnable")
        << Coded(Mode::Serial, Outcome::Not_Started, Reason::Updater_Not_Runnable, {{"path", "/p/u.exe"}})
        << "updater-not-runnable"
        << "The updater could not be started: the file cannot be run: /p/u.exe";
    // The value of process_error chooses the wording: "failed-to-start" gives "the system could
    // not start", while any other value, like "crashed" in the next row, gives "failed to run"
    // with the value in parentheses.
    QTest::newRow("start refused by the system")
        << Coded(Mode::Serial, Outcome::Not_Started, Reason::Start_Failed,
                 {{"path", "/p/u.exe"}, {"process_error", "failed-to-start"}})
        << "start-failed"
        << "The updater could not be started: the system could not start /p/u.exe";
    QTest::newRow("start failed otherwise") << Coded(Mode::Serial, Outcome::Not_Started, Reason::Start_Failed,
                                                     {{"path", "/p/u.exe"}, {"process_error", "crashed"}})
                                            << "start-failed"
                                            << "The updater could not be started: /p/u.exe failed to run (crashed)";
    QTest::newRow("another update runs")
        << Coded(Mode::Ethernet, Outcome::Refused, Reason::Other_Update,
                 {{"holder", "North, ethernet 10.0.0.9, 2026-03-14T09:00:00"}})
        << "other-update"
        << "An update from this program folder is already running (North, ethernet 10.0.0.9, "
           "2026-03-14T09:00:00). Wait until it ends before you start another update.";
    QTest::newRow("firmware missing") << Coded(Mode::Serial, Outcome::Not_Run, Reason::Firmware_Missing,
                                               {{"path", "/m/sim58302.sim"}})
                                      << "firmware-missing"
                                      << "not started: The firmware file is missing: /m/sim58302.sim";
    // The system_error value is stored with the record but does not appear in the outcome line.
    QTest::newRow("echo not possible, the system's words kept for the tool only")
        << Coded(Mode::Ethernet, Outcome::Not_Run, Reason::Echo_Not_Possible,
                 {{"address", "10.0.0.7"}, {"system_error", "Operation not permitted"}})
        << "echo-not-possible"
        << "not started: Echo requests (ping) cannot be sent from this computer";
    QTest::newRow("echo without answer") << Coded(Mode::Ethernet, Outcome::Not_Run, Reason::Echo_No_Answer,
                                                  {{"address", "10.0.0.7"}})
                                         << "echo-no-answer" << QString();
    QTest::newRow("echo address error")
        << Coded(Mode::Ethernet, Outcome::Not_Run, Reason::Echo_Address_Error, {{"address", "plant.local"}})
        << "echo-address-error"
        << "not started: Error!!! plant.local cannot be reached from this computer: check the address.";
    QTest::newRow("parameter file") << Coded(
        Mode::Ethernet, Outcome::Not_Run, Reason::Parameter_File,
        {{"path", "/p/Ethernet_Update.xml"}, {"system_error", "Permission denied"}})
                                    << "parameter-file"
                                    << "not started: The parameter file /p/Ethernet_Update.xml could not be written";
    // The summary is worded from its values: answered 2 and checked 3 give "2 of 3 devices
    // answered".
    QTest::newRow("device check") << Coded(Mode::Device_Check, Outcome::Finished, Reason::Check_Summary,
                                           {{"answered", "2"}, {"checked", "3"}, {"stopped", "0"}, {"not_asked", "0"}})
                                  << "check-summary"
                                  << "2 of 3 devices answered";
}

void Test_History_Codes::Reasons_Read_Back_As_Codes()
{
    QFETCH(Update_Record, record);
    QFETCH(QString, code);
    QFETCH(QString, english);

    // The record is appended, read back as bytes and parsed; it must yield one record, no skipped
    // lines, and a record equal to the one written.
    QVERIFY(Append_Update_Record(Conf(), record).ok());
    const QByteArray bytes = Read_File(Update_History_Path(Conf()));
    const Update_History history = Parse_Update_History(bytes);
    QCOMPARE(history.Skipped, 0);
    QCOMPARE(history.Records.size(), 1);
    QVERIFY(history.Records.front() == record);

    // The file holds the code and its values, never the sentence.
    const QList<QByteArray> lines = bytes.split('\n');
    // The header line must end with the newest columns, so a reader can tell the coded format from
    // older files.
    QVERIFY(lines.front().endsWith(",follows,reason_code,reason_values"));
    // The code column must be followed directly by the values column, which starts as a quoted
    // JSON object.
    QVERIFY2(bytes.contains(',' + code.toLatin1() + ",\"{"), bytes.constData());
    const QString line = Update_Outcome_Line(record, Text_Table());
    if (!english.isEmpty()) {
        QCOMPARE(line, english);
    }
    const QString reason = Record_Reason_Text(record, Text_Table());
    QVERIFY(!reason.isEmpty());
    // The first 20 characters of the worded reason must not be in the file, which shows the
    // sentence itself was never stored.
    QVERIFY2(!bytes.contains(reason.left(20).toUtf8()), bytes.constData());
}

void Test_History_Codes::Lines_Written_Before_Codes_Shown_As_Written()
{
    // As earlier versions wrote them: 16 columns without "follows", 17 with it, each with its
    // reason as a sentence; and a line of a later version with a reason code this one does not
    // know, which still counts and names its code.
    const QByteArray hash(64, 'c');
    // Sixteen header columns without follows, reason_code or reason_values, as older files were
    // written.
    QByteArray file = "date_time,mode,target,option,read_back,echo_test,outcome,exit_code,reason,bank_size,"
                      "bank_sha256,bankK1_size,bankK1_sha256,bankK2_size,bankK2_sha256,program_version\n";
    file += "2026-05-04T11:30:00+02:00,ethernet,10.20.30.40,configuration,0,no-answer,not-run,,"
            "Device Not Found! No answer from 10.20.30.40,,,2048,"
            + hash + ",2048," + hash + ",2.100\n";
    // This line and the next have a seventeenth, empty field for "follows", as written by the
    // version that added that column.
    file += "2026-05-04T11:40:00+02:00,serial,ttyUSB0,firmware,0,,not-started,,"
            "\"execvp: No such file or directory: /opt/Ser_58302_Update.exe\",,,,,,,2.101,\n";
    file += "2026-05-04T12:30:00+02:00,device-check,127.0.0.1:502,none,0,,finished,,0 von 6 Geräten haben "
            "geantwortet,,,,,,,2.101,\n";
    // A later line: a code this version does not know, its values, and one more column beyond
    // those this version reads.
    file += "2026-05-04T13:00:00+02:00,serial,ttyUSB0,firmware,0,,not-run,,,,,,,,,3.000,,modem-busy,"
            "\"{\"\"line\"\":\"\"2\"\"}\",later-column\n";
    QVERIFY(Write_File(Update_History_Path(Conf()), file));

    const Update_History history = Read_Update_History(Conf());
    QCOMPARE(history.Skipped, 0);
    QCOMPARE(history.Records.size(), 4);
    const TText_Table german = German();
    const QStringList expected = {
        QString::fromUtf8("nicht gestartet: Device Not Found! No answer from 10.20.30.40"),
        QString::fromUtf8("Der Updater konnte nicht gestartet werden: execvp: No such file or directory: "
                          "/opt/Ser_58302_Update.exe"),
        QString::fromUtf8("0 von 6 Geräten haben geantwortet"),
        QString::fromUtf8("nicht gestartet: ein dieser Version unbekannter Grund (modem-busy)"),
    };
    for (int i = 0; i < expected.size(); ++i) {
        // The first three lines have no code and keep their sentence; the fourth has a code,
        // unknown to this version, so its kind is not None.
        QCOMPARE(history.Records[i].Reason_Kind == Record_Reason::None, i < 3);
        // Stored sentences are shown as written after the German outcome words, while the unknown
        // code is named inside a German sentence.
        QCOMPARE(Update_Outcome_Line(history.Records[i], german), expected[i]);
    }
    // Appending keeps the earlier lines byte for byte.
    QVERIFY(Append_Update_Record(Conf(), history.Records[0]).ok());
    // Appending must neither rewrite the header nor change the earlier lines, so the old file is
    // still the exact start of the new one.
    QVERIFY(Read_File(Update_History_Path(Conf())).startsWith(file));
}

void Test_History_Codes::Device_Check_File_Written_Before_Codes_Shown_As_Written()
{
    // The reason of a bad answer in the words of its day, and the result in words that no reader
    // takes; a row with a code beside it for comparison.
    QVERIFY(Write_File(Device_Check_File_Path(Conf()),
                       "{\"way\":\"tcp\",\"host\":\"127.0.0.1\",\"port\":502,\"function\":3,\"address\":0,\"count\":1,"
                       "\"timeout_ms\":500,\"stopped\":false,\"finished\":\"2026-03-14T10:00:00+01:00\",\"devices\":["
                       "{\"port\":\"RS485 1\",\"id\":5,\"entry\":\"5\",\"result\":\"bad-answer\",\"time_ms\":12,"
                       "\"text\":\"Bad answer (unit ID 7 instead of 5)\",\"detail\":\"unit ID 7 instead of 5\"},"
                       "{\"port\":\"RS485 1\",\"id\":6,\"entry\":\"6\",\"result\":\"bad-answer\",\"time_ms\":12,"
                       "\"fault\":{\"kind\":\"unit\",\"expected\":6,\"found\":9}}]}"));
    // Row one carries only the stored text and detail of its day; row two carries a coded fault
    // object instead.
    const std::optional<Device_Check_Record> check = Read_Device_Check_File(Conf());
    QVERIFY(check.has_value());
    QCOMPARE(check->rows.size(), 2);
    const TText_Table german = German();
    // The stored detail is kept in parentheses after the German words for a bad answer; the stored
    // English "text" field is not used.
    QCOMPARE(Result_Text(check->rows[0], german), german[Check_Text::Bad_Answer] + " (unit ID 7 instead of 5)");
    QCOMPARE(Result_Text(check->rows[1], german),
             german[Check_Text::Bad_Answer] + " (" + german[Check_Text::Reason_Unit].arg(9).arg(6) + ")");
}

Update_Record Test_History_Codes::Press(const Update_Order& order, Echo_Status echo)
{
    // The echo client and clock are fakes, so the echo status is chosen by the caller and no
    // network or real waiting is involved.
    Updater_Run updater;
    Fake_Echo_Client client(echo);
    Fake_Clock clock;
    Echo_Test echo_test(client, clock);
    Update_Sequence sequence(updater, echo_test);
    QSignalSpy finished(&sequence, &Update_Sequence::Finished);
    sequence.Start(order);
    // Waits up to 20 seconds for Finished; on timeout a default record comes back with a warning.
    if (!finished.wait(20000)) {
        qWarning("the press did not end");
        return {};
    }
    return sequence.Record();
}

void Test_History_Codes::English_Run_Worded_In_German()
{
    // Presses that end in every way that keeps a reason, while the program runs in English.
    Update_Order serial;
    serial.Mode = Update_Mode::Serial;
    serial.Conf_Path = Conf();
    serial.Prog_Path = Prog();
    serial.Master_Path = Prog() + QStringLiteral("/MASTER");
    serial.Serial_Port = QStringLiteral("ttyUSB0");
    // Firmware and configuration are chosen while MASTER holds no firmware file, so the press
    // stops at the firmware check.
    serial.Option = Update_Firmware_And_Configuration; // the firmware file is missing
    QCOMPARE(Press(serial, Echo_Status::Reply).Reason_Kind, Record_Reason::Firmware_Missing);
    // Configuration only skips the firmware check and reaches the updater lookup, which finds no
    // file.
    serial.Option = Update_Configuration; // no updater in the program folder
    QCOMPARE(Press(serial, Echo_Status::Reply).Reason_Kind, Record_Reason::Updater_Missing);
    // A file the system refuses to start: "execve: Exec format error" in the system's words.
    const QString updater = Serial_Updater_Path(Prog());
    // A text file with the owner's execute bit set is found and runnable by its permissions, but
    // the system refuses to start it.
    QVERIFY(Write_File(updater, "no program\n"));
    QVERIFY(QFile::setPermissions(updater, QFile::permissions(updater) | QFileDevice::ExeOwner));
    const Update_Record start_failed = Press(serial, Echo_Status::Reply);
    QCOMPARE(start_failed.Reason_Kind, Record_Reason::Start_Failed);
    QCOMPARE(start_failed.Reason_Values.value(QStringLiteral("process_error")), QStringLiteral("failed-to-start"));
    {
        QFile::remove(updater);
        // The fake updater replaces the bad file, so only the lock held below can make this press
        // refuse.
        QVERIFY(QFile::copy(QStringLiteral(SW58302_FAKE_UPDATER), updater));
        // A second lock on the same program folder is held for this block only; its release at the
        // closing brace lets the presses after it run.
        Update_Lock other(Prog());
        QVERIFY(other.Take(Plant_South_Update()).ok());
        // Refused before anything was written: told, never recorded.
        QCOMPARE(Press(serial, Echo_Status::Reply).Reason_Kind, Record_Reason::Other_Update);
    }
    // The Ethernet order copies the configuration, program folder and fake updater from the serial
    // order.
    Update_Order ethernet = serial;
    ethernet.Mode = Update_Mode::Ethernet;
    ethernet.IP_Address = QStringLiteral("10.0.0.7");
    QCOMPARE(Press(ethernet, Echo_Status::No_Reply).Reason_Kind, Record_Reason::Echo_No_Answer);
    QCOMPARE(Press(ethernet, Echo_Status::Error).Reason_Kind, Record_Reason::Echo_Address_Error);
    QCOMPARE(Press(ethernet, Echo_Status::Unavailable).Reason_Kind, Record_Reason::Echo_Not_Possible);
    // A folder in place of the parameter file makes writing that file fail, which gives the
    // parameter-file reason.
    QVERIFY(QDir().mkpath(Ethernet_Parameter_File_Path(Prog()))); // a folder where the file belongs
    QCOMPARE(Press(ethernet, Echo_Status::Reply).Reason_Kind, Record_Reason::Parameter_File);

    // A stopped device check with a bad answer, a garbled one and a connection that never came.
    Device_Check_Record check;
    check.conf_path = Conf();
    check.finished = QDateTime(QDate(2026, 3, 14), QTime(10, 0, 0));
    check.settings.host = QStringLiteral("127.0.0.1");
    check.stopped = true;
    Check_Row bad;
    // The bad row expects unit 5 and finds 7; the rows built from it each change the unit ID and
    // their outcome.
    bad.target = {QStringLiteral("RS485 1"), QStringLiteral("5"), 5};
    bad.outcome = Check_Outcome::Bad_Answer;
    bad.fault = Reply_Fault::Unit;
    bad.fault_expected = 5;
    bad.fault_found = 7;
    Check_Row garbled = bad;
    garbled.target.id = 6;
    garbled.outcome = Check_Outcome::No_Answer;
    garbled.fault = Reply_Fault::None;
    garbled.detail_code = Row_Detail_Code::Garbled;
    Check_Row late = garbled;
    late.target.id = 7;
    late.outcome = Check_Outcome::Connection_Failed;
    late.detail_code = Row_Detail_Code::No_Connection_In_Time;
    Check_Row not_asked = late;
    not_asked.target.id = 8;
    not_asked.outcome = Check_Outcome::Stopped;
    not_asked.detail_code = Row_Detail_Code::None;
    // Four rows, none answered and one stopped before it was asked, which the German window must
    // word as "0 von 4" with "1 nicht gefragt".
    check.rows = {bad, garbled, late, not_asked};
    // Saved while the table is English, so any English sentence stored would show up in the checks
    // below.
    const Device_Check_Saved saved = Save_Device_Check(check, Text_Table());
    QVERIFY(saved.history.ok() && saved.result_file.ok());
    const QByteArray result_file = Read_File(Device_Check_File_Path(Conf()));
    QVERIFY2(!result_file.contains("unit ID"), result_file.constData());
    // The fault is stored as codes and numbers with its keys in alphabetical order, never as the
    // English "unit ID" wording.
    QVERIFY2(result_file.contains("\"fault\":{\"expected\":5,\"found\":7,\"kind\":\"unit\"}"), result_file.constData());

    const Update_History history = Read_Update_History(Conf());
    QCOMPARE(history.Skipped, 0);
    // Eight records: seven presses (the one refused by the other update writes none) and the
    // device check.
    QCOMPARE(history.Records.size(), 8);
    const QByteArray csv = Read_File(Update_History_Path(Conf()));
    // Neither the system's words for the start failure nor the English check summary may be stored
    // in the history file.
    QVERIFY2(!csv.contains("execve") && !csv.contains("Exec format") && !csv.contains("devices answered"),
             csv.constData());

    // Read in German: the history window, the report and the tool.
    Load_Language_File(QStringLiteral(SW58302_LANGUAGES_DIR "/Deutsch.lng"));
    const TText_Table& german = Text_Table();
    QString window_text;
    {
        // The window is built, filled and read inside this block, so it is destroyed before the
        // checks on its text.
        TFHistory window(Text_Table());
        window.Set_Lang();
        window.Fill(Conf());
        const QTableWidget* table = Control<QTableWidget>(&window, "G_History");
        QCOMPARE(table->rowCount(), 8);
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int column = 0; column < table->columnCount(); ++column) {
                // Every cell of every row is joined into one text, so the check covers the whole
                // table.
                window_text += table->item(row, column)->text() + u'\n';
            }
        }
    }
    Verify_No_English(window_text, QStringLiteral("the history window"));
    QVERIFY2(window_text.contains(QString::fromUtf8("Die Firmware-Datei fehlt")), qPrintable(window_text));
    QVERIFY2(window_text.contains(QString::fromUtf8("das System konnte")), qPrintable(window_text));
    QVERIFY2(window_text.contains(QString::fromUtf8("Vorzeitig angehalten: 0 von 4 Geräten haben geantwortet, 1 nicht "
                                                    "gefragt")),
             qPrintable(window_text));

    // The report is made from a configuration, so a ParGen.xml with default values is written into
    // it first.
    TParGen_Values values = ParGen_Defaults_Without_File();
    QVERIFY(Write_ParGen_File(QDir(Conf()).filePath(QStringLiteral("ParGen.xml")), values).ok());
    const Report_Html report = Commissioning_Report_Html(Conf(), german, QDateTime::currentDateTime());
    QVERIFY2(report.ok, qPrintable(report.error));
    Verify_No_English(report.html, QStringLiteral("the report"));
    // The report words the stored fault from its codes: found unit 7 and expected unit 5 in the
    // German sentence.
    QVERIFY2(report.html.contains(german[Check_Text::Reason_Unit].arg(7).arg(5)), qPrintable(report.html));

    QProcess tool;
    // The tool runs as its own process and reads the German language file given by --language.
    tool.start(QStringLiteral(SW58302_TOOL), {QStringLiteral("history"), Conf(), QStringLiteral("--language"),
                                              QStringLiteral(SW58302_LANGUAGES_DIR "/Deutsch.lng")});
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 0);
    const QString printed = QString::fromUtf8(tool.readAllStandardOutput());
    Verify_No_English(printed, QStringLiteral("sw58302-tool history"));
    QVERIFY2(printed.contains(QString::fromUtf8("Die Parameterdatei")), qPrintable(printed));

    // The JSON carries the codes and values, not words.
    tool.start(QStringLiteral(SW58302_TOOL), {QStringLiteral("history"), Conf(), QStringLiteral("--json")});
    QVERIFY(tool.waitForFinished(30000));
    const QByteArray json = tool.readAllStandardOutput();
    // With --json the tool prints reason codes and values as stored and no worded "reason" field.
    QVERIFY2(json.contains("\"reason_code\": \"firmware-missing\"")
                 && json.contains("\"process_error\": \"failed-to-start\"")
                 && json.contains("\"reason_code\": \"check-summary\"") && !json.contains("\"reason\":"),
             json.constData());
}

QTEST_MAIN(Test_History_Codes)

#include "test_history_codes.moc"
