// The update history: records written and read back for every outcome, a torn last line left by
// a power loss, a history that cannot be written, and the update dialog's records and window.
#include "common/BoundedFile.h"
#include "common/MessageBox.h"
#include "common/ProductVersion.h"
#include "history/UpdateHistory.h"
#include "language/ULanguage.h"
#include "state/ApplicationState.h"
#include "state/RunTexts.h"
#include "support/Controls.h"
#include "support/FakeEcho.h"
#include "support/RunContext.h"
#include "update/UBoot.h"
#include "update/UHistory.h"
#include "update/UpdateParameters.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The serial port the dialog's port list offers, and the text the list shows for it, which the
// record keeps: Windows lists port numbers and shows them as COM ports.
#ifdef Q_OS_WIN
const QString Serial_Port = QStringLiteral("1");
const QString Serial_Port_Shown = QStringLiteral("COM1");
#else
const QString Serial_Port = QStringLiteral("ttyUSB1");
// On other systems the list entry and the text shown for it are the same string, so a serial
// record's Target must equal the port name itself.
const QString Serial_Port_Shown = Serial_Port;
#endif

// Returns an empty array when the file cannot be opened. A missing history therefore fails the
// caller's own comparisons rather than stopping here.
QByteArray Read_File(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Stops the whole run with qFatal if the file will not open or takes fewer bytes than given,
// because every check after it would be meaningless. The default mode truncates; callers pass
// Append to add bytes after what the history already holds.
void Write_File(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly)
{
    QFile file(path);
    if (!file.open(mode) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
}

// Fills every field with a fixed value so the round-trip test can compare each one. Serial records
// get a port as target and Not_Made as echo, matching the dialog rows below, where only Ethernet
// presses make an echo test.
Update_Record Record(Update_Mode mode, Recorded_Outcome outcome)
{
    Update_Record record;
    record.When = QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53));
    record.Mode = mode;
    record.Target = mode == Update_Mode::Serial ? QStringLiteral("ttyUSB0") : QStringLiteral("10.0.0.7");
    record.Option = 2;
    record.Read_Back = true;
    record.Echo = mode == Update_Mode::Serial ? Echo_Outcome::Not_Made : Echo_Outcome::Answered;
    record.Outcome = outcome;
    record.Program_Version = QStringLiteral("2.100");
    // Names go by position: index 0 is bank.bin, 1 is bankK1.bin and 2 is bankK2.bin. This is the
    // order Image_Fingerprints returns and the order of the bank, bankK1 and bankK2 columns. The
    // list has three names, so Images must not hold more than three entries.
    for (std::size_t i = 0; i < record.Images.size(); ++i) {
        record.Images[i].File_Name = QStringList{"bank.bin", "bankK1.bin", "bankK2.bin"}[int(i)];
    }
    // Only the middle image is marked present. The round trip must therefore keep absent images
    // absent next to a present one.
    record.Images[1].Present = true;
    record.Images[1].Size = 2048;
    // Sixty-four characters is the length of a SHA-256 digest written in hex (32 bytes, two
    // characters each), the form Image_Fingerprints produces with toHex.
    record.Images[1].Sha256 = QByteArray(64, 'a');
    return record;
}

} // namespace

// Lets QTest::addColumn<Update_Record> and QFETCH carry whole records as data rows.
Q_DECLARE_METATYPE(Update_Record)

class Test_Update_History : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and before each of its data rows, so each one starts with a
    // fresh program folder and reset state.
    void init();
    void cleanup();

    void Records_Read_Back_data();
    void Records_Read_Back();
    void Header_Once_And_Earlier_Records_Kept();
    void Torn_Last_Line_Skipped_data();
    void Torn_Last_Line_Skipped();
    void Unwritable_History_data();
    void Unwritable_History();
    void Image_Fingerprints_Of_Bin_Folder();
    void Lines_Of_Other_Versions();
    void No_Field_Reads_As_A_Formula();

    void Dialog_Records_Each_Press_data();
    void Dialog_Records_Each_Press();
    void Dialog_Reports_Unwritable_History_And_Still_Updates();
    void History_Window_Shows_Newest_First();
    void History_Window_Shows_Device_Checks_In_Words();
    void History_Window_Says_When_The_File_Cannot_Be_Read_data();
    void History_Window_Says_When_The_File_Cannot_Be_Read();
    void History_Window_Counts_The_Lines_It_Cannot_Read();

private:
    TFBoot* Make_Dialog(Echo_Status echo);
    // Recomputed from m_program on each call, so it is only meaningful between init and cleanup.
    // The folder name contains a space, and every path built from it has to cope with that.
    QString Conf() const { return m_program->filePath(QStringLiteral("PROJECTS/Plant North")); }

    // Owns the temporary program folder for one test. cleanup decides whether the folder is
    // deleted.
    std::unique_ptr<QTemporaryDir> m_program;
    // Held here so cleanup destroys the dialog before recording stops and before the folder it
    // works in goes away.
    std::unique_ptr<TFBoot> m_dialog;
};

void Test_Update_History::init()
{
    Load_Default_Texts();
    // Clears whatever an earlier test left in App() before the paths below are set.
    Reset_App_State();
    m_program = std::make_unique<QTemporaryDir>();
    QVERIFY(m_program->isValid());
    TApplication_State& app = App();
    app.Prog_Path = m_program->path();
    app.Master_Path = m_program->filePath(QStringLiteral("MASTER"));
    app.Conf_Path = Conf();
    app.SW_Code = QStringLiteral("SW58302");
    // MASTER is created before the firmware files are written into it, since QFile does not create
    // folders.
    QDir().mkpath(app.Master_Path);
    // The firmware files the maker ships beside the program.
    for (const char* firmware : {"sim58302.sim", "Sim58302K.sim"}) {
        QFile file(QDir(app.Master_Path).filePath(QLatin1String(firmware)));
        // The eight characters of "firmware" must all be written; write returns the byte count.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("firmware") == 8);
    }
    // The bin folder starts empty. Image_Fingerprints reads the bank images from it, and tests add
    // only the files they need.
    QDir().mkpath(Conf() + QStringLiteral("/bin"));
    // From here on, message boxes are recorded, so tests can count and read them through
    // Message_Box::Recorded().
    Message_Box::Start_Recording();
}

void Test_Update_History::cleanup()
{
    // The dialog goes first so that nothing it does on destruction reaches a folder or a recorder
    // that is already gone.
    m_dialog.reset();
    Message_Box::Stop_Recording();
    // The dialog tests set this variable for the updater they start. Clearing it keeps one row's
    // exit code from reaching the next.
    qunsetenv("SW58302_HELPER_EXIT");
    // A failed test leaves its program folder on disk for inspection; a passing one removes it.
    m_program->setAutoRemove(!QTest::currentTestFailed());
    m_program.reset();
}

void Test_Update_History::Records_Read_Back_data()
{
    QTest::addColumn<Update_Record>("record");
    using Mode = Update_Mode;
    using Outcome = Recorded_Outcome;

    Update_Record finished = Record(Mode::Serial, Outcome::Finished);
    // Sets an exit code here, while the next row leaves it empty, so both a present and an absent
    // optional must survive the round trip.
    finished.Exit_Code = 3;
    QTest::newRow("finished with exit code") << finished;
    QTest::newRow("finished, code unknown") << Record(Mode::Ethernet, Outcome::Finished);
    Update_Record not_started = Record(Mode::Serial, Outcome::Not_Started);
    // A double quote, a comma and a line break in one field: the writer must quote and escape it
    // so the reader rebuilds the same text and the line break does not end the record.
    not_started.Reason = QStringLiteral("cannot start \"Ser_58302_Update.exe\",\nno such file");
    QTest::newRow("not started, reason with quotes, comma and line break") << not_started;
    QTest::newRow("still running") << Record(Mode::Ethernet, Outcome::Still_Running);
    QTest::newRow("refused") << Record(Mode::Serial, Outcome::Refused);
    Update_Record silent = Record(Mode::Ethernet, Outcome::Not_Run);
    silent.Echo = Echo_Outcome::No_Answer;
    silent.Reason = QStringLiteral("Device Not Found!");
    // A target with a comma and quotes needs the same quoting as a reason does.
    silent.Target = QStringLiteral("10,0.0.\"7\"");
    // Option -1 and Read_Back false check the values other than those Record sets.
    silent.Option = -1;
    silent.Read_Back = false;
    QTest::newRow("echo test failed, odd address text") << silent;
    Update_Record utc_minus = Record(Mode::Serial, Outcome::Finished);
    utc_minus.When = QDateTime(QDate(2026, 1, 2), QTime(23, 59, 1), Qt::OffsetFromUTC, -5 * 3600);
    QTest::newRow("other UTC offset") << utc_minus;
    Update_Record check = Record(Mode::Device_Check, Outcome::Finished);
    // A bracketed IPv6 literal with a port, with colons inside the target.
    check.Target = QStringLiteral("[::1]:1502");
    check.Option = -1;
    check.Read_Back = false;
    check.Echo = Echo_Outcome::Not_Made;
    check.Reason = QStringLiteral("Stopped early: 9 of 11 devices answered");
    QTest::newRow("device check") << check;
}

void Test_Update_History::Records_Read_Back()
{
    QFETCH(Update_Record, record);
    // On failure, the Result's error text is printed with the failed check.
    const Result written = Append_Update_Record(Conf(), record);
    QVERIFY2(written.ok(), qPrintable(written.error()));
    const Update_History history = Read_Update_History(Conf());
    QVERIFY(history.ok);
    // Skipped counts lines that could not be parsed; a clean round trip skips none.
    QCOMPARE(history.Skipped, 0);
    QCOMPARE(history.Records.size(), 1);
    const Update_Record& read = history.Records.front();
    QCOMPARE(read.When, record.When);
    QCOMPARE(read.When.offsetFromUtc(), record.When.offsetFromUtc());
    QCOMPARE(read.Mode, record.Mode);
    QCOMPARE(read.Target, record.Target);
    QCOMPARE(read.Option, record.Option);
    QCOMPARE(read.Read_Back, record.Read_Back);
    QCOMPARE(read.Echo, record.Echo);
    QCOMPARE(read.Outcome, record.Outcome);
    QCOMPARE(read.Exit_Code, record.Exit_Code);
    QCOMPARE(read.Reason, record.Reason);
    // QVERIFY with == because the array of fingerprints is compared element by element and has no
    // printed form for QCOMPARE.
    QVERIFY(read.Images == record.Images);
    QCOMPARE(read.Program_Version, record.Program_Version);

    // The time keeps its offset from UTC in the file.
    const QByteArray bytes = Read_File(Update_History_Path(Conf()));
    // An ISO date and time without offset takes 19 characters, so mid(19) leaves only the offset,
    // for example "-05:00" for the row at -18000 seconds. Converting to a fixed offset first makes
    // the string carry an offset even for local times.
    const QString offset = record.When.toOffsetFromUtc(record.When.offsetFromUtc()).toString(Qt::ISODate).mid(19);
    QVERIFY2(!offset.isEmpty() && bytes.contains(offset.toLatin1()), bytes.constData());
}

void Test_Update_History::Header_Once_And_Earlier_Records_Kept()
{
    // Three appends with exit codes 0, 1 and 2 to the same history.
    for (int i = 0; i < 3; ++i) {
        Update_Record record = Record(Update_Mode::Serial, Recorded_Outcome::Finished);
        record.Exit_Code = i;
        QVERIFY(Append_Update_Record(Conf(), record).ok());
    }
    const QByteArray bytes = Read_File(Update_History_Path(Conf()));
    // The column names are a contract with the spreadsheets and scripts that read the file.
    QCOMPARE(bytes.left(bytes.indexOf('\n') + 1),
             QByteArray(
                 "date_time,mode,target,option,read_back,echo_test,outcome,exit_code,reason,bank_size,"
                 "bank_sha256,bankK1_size,bankK1_sha256,bankK2_size,bankK2_sha256,program_version,follows,reason_code,"
                 "reason_values\n"));
    // Only the first append, on a new file, writes the header.
    QCOMPARE(bytes.count("date_time"), 1);
    // Four line breaks: the header plus three records, each ending in its own line break.
    QCOMPARE(bytes.count('\n'), 4);
    const Update_History history = Read_Update_History(Conf());
    QCOMPARE(history.Records.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Records come back in file order, oldest first, so index i holds exit code i.
        QCOMPARE(history.Records[i].Exit_Code, std::optional<int>(i));
    }
}

void Test_Update_History::Torn_Last_Line_Skipped_data()
{
    // Each row names one of the cut points that the test maps to a length.
    QTest::addColumn<QString>("cut"); // where the third record was cut off

    QTest::newRow("after its first byte") << "first";
    QTest::newRow("inside the quoted reason") << "quoted";
    QTest::newRow("inside its last field") << "version";
    QTest::newRow("before its line break") << "last";
}

void Test_Update_History::Torn_Last_Line_Skipped()
{
    QFETCH(QString, cut);
    Update_Record record = Record(Update_Mode::Serial, Recorded_Outcome::Not_Started);
    record.Reason = QStringLiteral("a reason, with a comma");
    QVERIFY(Append_Update_Record(Conf(), record).ok());
    QVERIFY(Append_Update_Record(Conf(), record).ok());
    // The bytes one record takes, whose last byte is the line break: the "last" cut, size minus 1,
    // drops only that byte.
    const QByteArray line = Update_Record_Line(record);
    // With "first" only one byte survives. With "quoted" the opening quote and the four characters
    // after it survive, leaving a quoted field that never closes. With "version" the line break
    // and the two bytes before it are dropped.
    const qsizetype length = cut == QLatin1String("first")     ? 1
                             : cut == QLatin1String("quoted")  ? line.indexOf('"') + 5
                             : cut == QLatin1String("version") ? line.size() - 3
                                                               : line.size() - 1;
    // Appended after the two whole records, as a write cut short would leave it.
    Write_File(Update_History_Path(Conf()), line.left(length), QIODevice::WriteOnly | QIODevice::Append);

    Update_History history = Read_Update_History(Conf());
    QCOMPARE(history.Records.size(), 2);
    // The torn bytes count as one skipped line and never as a record.
    QCOMPARE(history.Skipped, 1);

    // The next record is not swallowed by the torn line before it.
    Update_Record next = Record(Update_Mode::Ethernet, Recorded_Outcome::Still_Running);
    // Passes only if this record is not read as part of the unclosed torn line. Even after the
    // "quoted" cut, the reader still finds three records and one skipped line.
    QVERIFY(Append_Update_Record(Conf(), next).ok());
    history = Read_Update_History(Conf());
    QCOMPARE(history.Records.size(), 3);
    QCOMPARE(history.Skipped, 1);
    QCOMPARE(history.Records.last().Mode, Update_Mode::Ethernet);
    QCOMPARE(history.Records.last().Outcome, Recorded_Outcome::Still_Running);
}

void Test_Update_History::Unwritable_History_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("configuration folder gone") << "missing folder";
    QTest::newRow("a folder where the file belongs") << "folder";
}

void Test_Update_History::Unwritable_History()
{
    QFETCH(QString, what);
    QString conf = Conf();
    if (what == QLatin1String("folder")) {
        // A folder occupies the history file's path, so the file cannot be opened for writing.
        QVERIFY(QDir().mkdir(Update_History_Path(conf)));
    } else {
        // A configuration folder that was never created: the append must fail rather than create
        // it.
        conf = m_program->filePath(QStringLiteral("PROJECTS/Gone"));
    }
    const Result written = Append_Update_Record(conf, Record(Update_Mode::Serial, Recorded_Outcome::Finished));
    QVERIFY(!written.ok());
    // The error names the history file with native separators, which are backslashes on Windows.
    QVERIFY2(written.error().contains(QDir::toNativeSeparators(Update_History_Path(conf))),
             qPrintable(written.error()));
}

void Test_Update_History::Image_Fingerprints_Of_Bin_Folder()
{
    // Twelve bytes, so Size must read 12.
    const QByteArray bank = QByteArray::fromHex("0c0000000c0000000c000000");
    Write_File(Conf() + QStringLiteral("/bin/bank.bin"), bank);
    // 512 bytes of 0xff for the third image; bankK1.bin is left out on purpose to give an absent
    // middle entry.
    Write_File(Conf() + QStringLiteral("/bin/bankK2.bin"), QByteArray(512, '\xff'));
    // Always three entries in the fixed order, whether or not each file exists.
    const std::array<Image_Fingerprint, 3> images = Image_Fingerprints(Conf());
    QCOMPARE(images[0].File_Name, QStringLiteral("bank.bin"));
    QVERIFY(images[0].Present);
    QCOMPARE(images[0].Size, 12);
    // The expected hash is the lowercase hex form QByteArray::toHex gives.
    QCOMPARE(images[0].Sha256, QCryptographicHash::hash(bank, QCryptographicHash::Sha256).toHex());
    QCOMPARE(images[1].File_Name, QStringLiteral("bankK1.bin"));
    QVERIFY(!images[1].Present);
    // An absent image has no hash; Present false alone marks it.
    QVERIFY(images[1].Sha256.isEmpty());
    QCOMPARE(images[2].Size, 512);
    QCOMPARE(images[2].Sha256, QCryptographicHash::hash(QByteArray(512, '\xff'), QCryptographicHash::Sha256).toHex());
}

TFBoot* Test_Update_History::Make_Dialog(Echo_Status echo)
{
    // Assigning replaces any dialog from earlier in the same test, destroying it.
    m_dialog = std::make_unique<TFBoot>(Text_Table());
    Keep_Choices_In_Run(m_dialog.get());
    // The port list offers exactly Serial_Port, the entry whose shown form the serial rows expect
    // as the target.
    m_dialog->Set_COM_Ports_Function([] { return QStringList{Serial_Port}; });
    // The echo client is built with the row's Echo_Status, which picks the echo outcome the record
    // should show.
    m_dialog->Set_Echo_Test(std::make_unique<Fake_Echo_Client>(echo), std::make_unique<Fake_Clock>());
    return m_dialog.get();
}

// A spreadsheet opening history.csv must not take a port name or a reason for a formula; the
// program reads every text back as it was.
void Test_Update_History::No_Field_Reads_As_A_Formula()
{
    // Each text starts with a character a spreadsheet takes as the start of a formula, or with one
    // or two apostrophes, or is plain. "a=b" has its equals sign inside. Reading back must return
    // every text exactly, so any prefix the writer adds must be removed on reading, while
    // apostrophes that belong to the text stay.
    const QStringList texts = {"=HYPERLINK(\"http://127.0.0.1/\",\"x\")",
                               "+1+1",
                               "-2+3",
                               "@SUM(A1)",
                               "\tTAB",
                               "\rCR",
                               "'=already quoted",
                               "''+twice",
                               "'plain",
                               "plain",
                               "a=b"};
    for (const QString& text : texts) {
        Update_Record record = Record(Update_Mode::Serial, Recorded_Outcome::Not_Started);
        // The same text goes into both the target and the reason, which are two separate quoted
        // fields.
        record.Target = text;
        record.Reason = text;
        QVERIFY(Append_Update_Record(Conf(), record).ok());
    }
    QFile file(Update_History_Path(Conf()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Every field as a spreadsheet splits it: none starts with what starts a formula.
    for (const QByteArray& line : bytes.split('\n')) {
        // Every quote flips the state, so a doubled quote inside a quoted field flips it twice and
        // leaves it unchanged, as CSV escaping requires.
        bool quoted = false;
        QByteArray field;
        const auto check = [&field] {
            QByteArray bare = field;
            // A spreadsheet reads a quoted field from the character after its opening quote, so
            // that character is the one checked.
            if (bare.startsWith('"')) {
                bare = bare.mid(1);
            }
            // Fails on any field whose content starts with =, +, -, @, a tab or a carriage return.
            QVERIFY2(bare.isEmpty() || !QByteArray("=+-@\t\r").contains(bare.at(0)), bare.constData());
        };
        for (const char c : line) {
            if (c == '"') {
                quoted = !quoted;
            }
            if (c == ',' && !quoted) {
                check();
                field.clear();
            } else {
                field += c;
            }
        }
        // The field after the last comma has no comma to end it, so it is checked after the loop.
        check();
    }
    const Update_History history = Read_Update_History(Conf());
    // One record per text and none skipped, so all the added quoting parses back.
    QCOMPARE(history.Records.size(), texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        QCOMPARE(history.Records[i].Target, texts[i]);
        QCOMPARE(history.Records[i].Reason, texts[i]);
    }
}

void Test_Update_History::Lines_Of_Other_Versions()
{
    // Lines as the first version wrote them still read; a mode word from a newer version is
    // skipped like a damaged line, and the lines after it still count.
    const QByteArray hash(64, 'b');
    // The lines are written by hand. Each record line has 16 fields, ending at program_version,
    // without the last three columns of the current header. Options are written as words.
    Write_File(Update_History_Path(Conf()),
               Update_History_Columns().join(u',').toLatin1() + '\n'
                   + "2026-05-04T10:15:00+02:00,serial,ttyUSB0,firmware+configuration,1,,finished,3,,512," + hash
                   + ",,,,,2.100\n"
                   + "2026-05-04T11:30:00+02:00,ethernet,10.20.30.40,configuration,0,no-answer,not-run,,Device Not "
                     "Found!,,,2048,"
                   + hash + ",2048," + hash + ",2.100\n"
                   + "2026-05-04T12:00:00+02:00,modem-call,555,none,0,,finished,,,,,,,,,9.000\n"
                   + "2026-05-04T12:30:00+02:00,device-check,127.0.0.1:502,none,0,,finished,,2 of 3 devices "
                     "answered,,,,,,,2.101\n");
    const Update_History history = Read_Update_History(Conf());
    QVERIFY(history.ok);
    // Only the line with the unknown mode is skipped; the lines before and after it both read.
    QCOMPARE(history.Skipped, 1);
    QCOMPARE(history.Records.size(), 3);
    QCOMPARE(history.Records[0].Mode, Update_Mode::Serial);
    QCOMPARE(history.Records[0].Exit_Code, std::optional<int>(3));
    // The 512 in the tenth field is bank_size, the first image's size.
    QCOMPARE(history.Records[0].Images[0].Size, 512);
    QCOMPARE(history.Records[1].Mode, Update_Mode::Ethernet);
    QCOMPARE(history.Records[1].Reason, QStringLiteral("Device Not Found!"));
    // Index 2 is the fourth line written, because the third was skipped.
    QCOMPARE(history.Records[2].Mode, Update_Mode::Device_Check);
    QCOMPARE(history.Records[2].Target, QStringLiteral("127.0.0.1:502"));
    QCOMPARE(history.Records[2].Reason, QStringLiteral("2 of 3 devices answered"));
}

void Test_Update_History::Dialog_Records_Each_Press_data()
{
    QTest::addColumn<int>("form_type");
    QTest::addColumn<int>("echo");
    QTest::addColumn<QString>("updater"); // "fake", "missing", or a Program_Run the start answers
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("echo_outcome");
    QTest::addColumn<int>("exit_code"); // of the stand-in updater, when it runs

    // An exit code of 0 or not, an updater that ends is recorded as Finished; the code itself goes
    // into Exit_Code.
    QTest::newRow("serial, updater ends") << 0 << int(Echo_Status::Reply) << "fake" << Serial_Port_Shown
                                          << int(Recorded_Outcome::Finished) << int(Echo_Outcome::Not_Made) << 0;
    QTest::newRow("serial, updater fails") << 0 << int(Echo_Status::Reply) << "fake" << Serial_Port_Shown
                                           << int(Recorded_Outcome::Finished) << int(Echo_Outcome::Not_Made) << 2;
    QTest::newRow("Ethernet, updater fails")
        << 1 << int(Echo_Status::Reply) << "fake"
        << "10.1.2.3" << int(Recorded_Outcome::Finished) << int(Echo_Outcome::Answered) << 255;
    QTest::newRow("serial, updater missing") << 0 << int(Echo_Status::Reply) << "missing" << Serial_Port_Shown
                                             << int(Recorded_Outcome::Not_Started) << int(Echo_Outcome::Not_Made) << 0;
    // The updater sleeps past the dialog's wait limit, so the press ends while it still runs.
    QTest::newRow("Ethernet, still running")
        << 1 << int(Echo_Status::Reply) << "timed-out"
        << "10.1.2.3" << int(Recorded_Outcome::Still_Running) << int(Echo_Outcome::Answered) << 0;
    // When the echo test fails in any way, the updater is never started and the outcome is
    // Not_Run.
    QTest::newRow("Ethernet, device silent")
        << 1 << int(Echo_Status::No_Reply) << "fake"
        << "10.1.2.3" << int(Recorded_Outcome::Not_Run) << int(Echo_Outcome::No_Answer) << 0;
    QTest::newRow("Ethernet, bad address")
        << 1 << int(Echo_Status::Error) << "fake"
        << "10.1.2.3" << int(Recorded_Outcome::Not_Run) << int(Echo_Outcome::Address_Error) << 0;
    QTest::newRow("Ethernet, no echo on this computer")
        << 1 << int(Echo_Status::Unavailable) << "fake"
        << "10.1.2.3" << int(Recorded_Outcome::Not_Run) << int(Echo_Outcome::Not_Possible) << 0;
}

void Test_Update_History::Dialog_Records_Each_Press()
{
    QFETCH(int, form_type);
    QFETCH(int, echo);
    QFETCH(QString, updater);
    QFETCH(QString, target);
    QFETCH(int, outcome);
    QFETCH(int, echo_outcome);
    QFETCH(int, exit_code);
    // Set before the dialog starts the updater, so the process it starts inherits the value in its
    // environment.
    qputenv("SW58302_HELPER_EXIT", QByteArray::number(exit_code));

    // A 12-byte bank.bin, so the record's first image must be present with size 12 and the others
    // absent.
    Write_File(Conf() + QStringLiteral("/bin/bank.bin"), QByteArray(12, '\x0c'));
    const QString name = form_type == 0 ? Serial_Updater_Name : Ethernet_Updater_Name;
    if (updater != QLatin1String("missing")) {
        // The executable named by SW58302_FAKE_UPDATER is copied under the updater name the form
        // looks for. It gets owner execute permission so it can be started where that bit matters.
        // A "missing" row copies nothing, so the start fails and the outcome is Not_Started.
        const QString path = QDir(App().Prog_Path).filePath(name);
        QVERIFY(QFile::copy(QStringLiteral(SW58302_FAKE_UPDATER), path));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    TFBoot* dialog = Make_Dialog(static_cast<Echo_Status>(echo));
    if (updater == QLatin1String("timed-out")) {
        // The stand-in outlives a short wait limit and is left running.
        qputenv("SW58302_HELPER_SLEEP_MS", "1500");
        dialog->Updater().Wait_Limit_Ms = 200;
    }
    dialog->Form_Type = form_type;
    Show_For_Run(dialog);
    // The four address fields joined with dots give the Ethernet rows' expected target.
    Control<QLineEdit>(dialog, "E_IP1")->setText(QStringLiteral("10"));
    Control<QLineEdit>(dialog, "E_IP2")->setText(QStringLiteral("1"));
    Control<QLineEdit>(dialog, "E_IP3")->setText(QStringLiteral("2"));
    Control<QLineEdit>(dialog, "E_IP4")->setText(QStringLiteral("3"));
    // Index 1 of the option list is recorded as Option 1.
    Control<QComboBox>(dialog, "CB_Update_Options")->setCurrentIndex(1);
    Control<QCheckBox>(dialog, "CB_Update_Option_Read_Back")->setChecked(true);
    QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Update"), Qt::LeftButton);
    // The record is written when the press has come to its outcome.
    QTRY_COMPARE_WITH_TIMEOUT(Read_Update_History(Conf()).Records.size(), qsizetype(1), 10000);
    // Cleared once the first record is written, so any updater started later does not sleep.
    qunsetenv("SW58302_HELPER_SLEEP_MS");

    // Taken after the record appeared, so a When within five seconds of it is a time from this
    // press.
    const QDateTime after = QDateTime::currentDateTime();
    const Update_History history = Read_Update_History(Conf());
    const Update_Record& record = history.Records.front();
    QCOMPARE(int(record.Outcome), outcome);
    QCOMPARE(int(record.Echo), echo_outcome);
    QCOMPARE(record.Mode, form_type == 0 ? Update_Mode::Serial : Update_Mode::Ethernet);
    QCOMPARE(record.Target, target);
    QCOMPARE(record.Option, 1);
    QVERIFY(record.Read_Back);
    QVERIFY(qAbs(record.When.secsTo(after)) <= 5);
    QCOMPARE(record.Program_Version, SW_Version);
    QVERIFY(record.Images[0].Present);
    QCOMPARE(record.Images[0].Size, 12);
    QVERIFY(!record.Images[1].Present);
    // A record says why the updater did not run where the user was told so: as a code, never a sentence.
    QVERIFY(record.Reason.isEmpty());
    QCOMPARE(record.Reason_Kind == Record_Reason::None,
             outcome != int(Recorded_Outcome::Not_Started) && outcome != int(Recorded_Outcome::Not_Run));

    // Only a Finished outcome has an exit code; Not_Started, Still_Running and Not_Run have none.
    if (outcome == int(Recorded_Outcome::Finished)) {
        QCOMPARE(record.Exit_Code, std::optional<int>(exit_code));
    } else {
        QVERIFY(!record.Exit_Code.has_value());
    }

    // A second press adds a second record; while the first updater is still running it is
    // refused, and a refused press changes no file: the record that follows is the one of the
    // first updater's end.
    QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Update"), Qt::LeftButton);
    // In most rows the second press makes a new attempt and writes its own record. In the
    // still-running row that press is refused, and the second record is the one written when the
    // first updater ends.
    QTRY_COMPARE_WITH_TIMEOUT(Read_Update_History(Conf()).Records.size(), qsizetype(2), 10000);
    if (outcome == int(Recorded_Outcome::Still_Running)) {
        // Follows is valid on the record that reports the first updater's end. The test then waits
        // until no updater is running before it ends.
        QVERIFY(Read_Update_History(Conf()).Records.back().Follows.isValid());
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->Updater().Is_Running(), 10000);
    }
}

void Test_Update_History::Dialog_Reports_Unwritable_History_And_Still_Updates()
{
    const QString path = QDir(App().Prog_Path).filePath(Serial_Updater_Name);
    QVERIFY(QFile::copy(QStringLiteral(SW58302_FAKE_UPDATER), path));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // A folder at the history path makes every append fail, while the updater itself is in place.
    QVERIFY(QDir().mkdir(Update_History_Path(Conf())));
    const QString record_file = m_program->filePath(QStringLiteral("record.txt"));
    qputenv("SW58302_HELPER_RECORD", record_file.toLocal8Bit());

    TFBoot* dialog = Make_Dialog(Echo_Status::Reply);
    dialog->Form_Type = 0;
    Show_For_Run(dialog);
    QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Update"), Qt::LeftButton);
    // Waits for the one message box that reports the failed write.
    QTRY_COMPARE_WITH_TIMEOUT(Message_Box::Recorded().size(), qsizetype(1), 10000);
    qunsetenv("SW58302_HELPER_RECORD");

    QVERIFY(QFile::exists(record_file)); // the updater ran
    QCOMPARE(Message_Box::Recorded().first().kind, Message_Box::Kind::Warning);
    // The warning starts with the text table's entry for this case and names the file.
    QVERIFY(Message_Box::Recorded().first().text.startsWith(Text_Table()[1073]));
    QVERIFY(Message_Box::Recorded().first().text.contains(QDir::toNativeSeparators(Update_History_Path(Conf()))));
}

void Test_Update_History::History_Window_Shows_Newest_First()
{
    // kShownRecords + 5 records, one minute apart, each with exit code i.
    for (int i = 0; i < TFHistory::kShownRecords + 5; ++i) {
        Update_Record record = Record(Update_Mode::Serial, Recorded_Outcome::Finished);
        record.Exit_Code = i;
        record.When = record.When.addSecs(60 * i);
        QVERIFY(Append_Update_Record(Conf(), record).ok());
    }
    TFBoot* dialog = Make_Dialog(Echo_Status::Reply);
    Show_For_Run(dialog);
    QPushButton* history_button = Control<QPushButton>(dialog, "Btn_History");
    QCOMPARE(history_button->text(), QStringLiteral("History"));
    bool seen = false;
    // The timer fires inside the event loop of the modal window the click opens. The lambda checks
    // the window and then accepts it, which lets mouseClick return; seen proves the lambda got
    // that far.
    QTimer::singleShot(0, dialog, [&] {
        auto* window = qobject_cast<TFHistory*>(QApplication::activeModalWidget());
        QVERIFY(window != nullptr);
        const QTableWidget* table = Control<QTableWidget>(window, "G_History");
        QCOMPARE(table->rowCount(), TFHistory::kShownRecords);
        // With 25 records holding codes 0 to 24, the newest 20 hold 24 down to 5, so kShownRecords
        // is 20 and codes 0 to 4 are not shown. A nonzero code reads as a failed update.
        QCOMPARE(table->item(0, 5)->text(), QStringLiteral("Update failed: the updater ended with exit code 24"));
        QCOMPARE(table->item(TFHistory::kShownRecords - 1, 5)->text(),
                 QStringLiteral("Update failed: the updater ended with exit code 5"));
        // The newest record is 24 minutes after 09:26:53, shown as 09:50:53 with no offset.
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("2026-03-14 09:50:53"));
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("ttyUSB0"));
        // Option 2 with Read_Back true is shown in words.
        QCOMPARE(table->item(0, 3)->text(), QStringLiteral("Configuration + Read back"));
        seen = true;
        window->accept();
    });
    QTest::mouseClick(history_button, Qt::LeftButton);
    QVERIFY(seen);
}

void Test_Update_History::History_Window_Shows_Device_Checks_In_Words()
{
    Update_Record update = Record(Update_Mode::Ethernet, Recorded_Outcome::Finished);
    update.Exit_Code = 0;
    Update_Record check = Record(Update_Mode::Device_Check, Recorded_Outcome::Finished);
    check.When = update.When.addSecs(60);
    check.Target = QStringLiteral("10.0.0.7:502");
    check.Option = -1;
    // The window must show "-" for a check's option whatever the file holds.
    check.Read_Back = true; // never shown for a check, even when a hand-edited file says so
    check.Echo = Echo_Outcome::Not_Made;
    check.Reason = QStringLiteral("2 of 3 devices answered");
    QVERIFY(Append_Update_Record(Conf(), update).ok());
    QVERIFY(Append_Update_Record(Conf(), check).ok());

    // Built directly, without the dialog, and filled from the configuration's history.
    TFHistory window(Text_Table());
    window.Fill(Conf());
    const QTableWidget* table = Control<QTableWidget>(&window, "G_History");
    QCOMPARE(table->rowCount(), 2);
    // The check is the newest row. Its option and echo columns read "-", and its result column
    // shows the reason text.
    const QStringList newest = {"2026-03-14 09:27:53",    "Device check", "10.0.0.7:502", "-", "-",
                                "2 of 3 devices answered"};
    for (int column = 0; column < newest.size(); ++column) {
        QCOMPARE(table->item(0, column)->text(), newest[column]);
    }
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("Ethernet"));
    QCOMPARE(table->item(1, 5)->text(), QStringLiteral("Update finished successfully"));
    // Each heading above its own column.
    const auto headings = [table] {
        QStringList shown;
        for (int column = 0; column < table->columnCount(); ++column) {
            shown << table->horizontalHeaderItem(column)->text();
        }
        return shown;
    };
    QCOMPARE(headings(), (QStringList{"Date and time", "Mode", "Target", "Update option", "Echo test", "Result"}));

    // After the German language file is loaded, Set_Lang changes the headings and Fill has to run
    // again for the rows to change.
    Load_Language_File(QStringLiteral(SW58302_LANGUAGES_DIR "/Deutsch.lng"));
    window.Set_Lang();
    window.Fill(Conf());
    QCOMPARE(table->item(0, 1)->text(), QString::fromUtf8("Geräteprüfung"));
    QStringList german;
    // The German headings must equal these text table entries, column by column.
    for (const int entry : {671, 672, 673, 674, 676, 677}) {
        german << Text_Table()[entry];
    }
    QCOMPARE(headings(), german);
    QVERIFY(german.first() != QStringLiteral("Date and time"));
    // Restores the default texts for the rest of this test; init loads them again before the next
    // one.
    Load_Default_Texts();
}

void Test_Update_History::History_Window_Says_When_The_File_Cannot_Be_Read_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // the end of the message
    QTest::newRow("a folder in its place") << "folder"
                                           << "not a regular file";
    QTest::newRow("past the size limit") << "oversized"
                                         << "more than the limit";
}

void Test_Update_History::History_Window_Says_When_The_File_Cannot_Be_Read()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = Update_History_Path(Conf());
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else {
        // Records that would read well, and then more than the reader takes: none of them shows.
        Update_Record record = Record(Update_Mode::Serial, Recorded_Outcome::Finished);
        record.Exit_Code = 0;
        QVERIFY(Append_Update_Record(Conf(), record).ok());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(File_Limit::History_File + 1));
    }
    // What an earlier configuration's history left in the table does not stay either.
    TFHistory window(Text_Table());
    QTableWidget* table = Control<QTableWidget>(&window, "G_History");
    // A leftover row checks that Fill clears the table even when it cannot read the file.
    table->setRowCount(1);
    window.Fill(Conf());
    // No rows and a single Error box: the message opens with the fixed sentence, names the file,
    // and ends with the row's reason.
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(Message_Box::Recorded().size(), 1);
    QCOMPARE(Message_Box::Recorded()[0].kind, Message_Box::Kind::Error);
    const QString message = Message_Box::Recorded()[0].text;
    QVERIFY2(message.startsWith(QStringLiteral("The update history could not be read: ")), qPrintable(message));
    QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
    QVERIFY2(message.contains(reason, Qt::CaseInsensitive), qPrintable(message));
}

// A file whose lines do not parse is not an empty history: the window says how many it skipped,
// and the note goes when the next history is whole.
void Test_Update_History::History_Window_Counts_The_Lines_It_Cannot_Read()
{
    Update_Record record = Record(Update_Mode::Serial, Recorded_Outcome::Finished);
    record.Exit_Code = 0;
    // One whole record, then two lines that do not parse.
    QVERIFY(Append_Update_Record(Conf(), record).ok());
    {
        QFile file(Update_History_Path(Conf()));
        QVERIFY(file.open(QIODevice::Append));
        QVERIFY(file.write("not,a,record\nnor this\n") > 0);
    }
    TFHistory window(Text_Table());
    window.Fill(Conf());
    QCOMPARE(Control<QTableWidget>(&window, "G_History")->rowCount(), 1);
    auto* skipped = Control<QLabel>(&window, "L_History_Skipped");
    // The label is shown with the count of 2 while the one good record fills the table. Skipped
    // lines raise no message box.
    QVERIFY(!skipped->isHidden());
    QCOMPARE(skipped->text(), QStringLiteral("Lines skipped as torn or unreadable: 2"));
    QVERIFY(Message_Box::Recorded().isEmpty());

    // A fresh history with only a whole record: the next Fill must hide the label again.
    QVERIFY(QFile::remove(Update_History_Path(Conf())));
    QVERIFY(Append_Update_Record(Conf(), record).ok());
    window.Fill(Conf());
    QVERIFY(skipped->isHidden());
}

// Supplies main. It creates the application object and runs each private slot as a test, with each
// _data slot giving its test's rows.
QTEST_MAIN(Test_Update_History)

#include "test_update_history.moc"
