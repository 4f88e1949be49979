/*
 * Runs sw58302-tool's commands and judges them by exit status, stdout, stderr and the files they
 * leave. The files are compared with fixtures and with the library functions the tool is built on.
 * Most tests call the tool in this process through Call_Tool, sometimes in a temporary working
 * folder. exit_status starts the real program with Run_Tool_Process, so its code is the one the
 * system sees. Each slot with a _data twin gets its rows through QFETCH. The anonymous-namespace
 * helpers give fixture paths and a generated ParGen.xml whose device list is too long.
 */
#include "image/USaveBincc.h"
#include "language/LanguageCheck.h"
#include "support/TestFiles.h"
#include "support/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include <utility>

// sw58302-tool's commands, called in this process with the output kept, judged by the exit status,
// the output and the files they leave; the exit statuses of every command also from the real
// program, a separate process.
namespace {

// The path of a language fixture by file name. SW58302_FIXTURES must be a string literal, since
// the compiler joins it to the literal that follows.
QString Language_Fixture(const QString& name)
{
    return QStringLiteral(SW58302_FIXTURES "/language_files/") + name;
}

// The names of the commands, as the overview lists them.
const QStringList kCommands = {"build-images", "check",  "dump",   "lang-check", "list",   "show",   "set",    "new",
                               "duplicate",    "rename", "delete", "export",     "import", "report", "history"};

// The ParGen.xml that builds a complete set of images. Several tests build from it and compare the
// tool's output with Create_Banks run on the same file.
QString Full_Fixture()
{
    return QStringLiteral(SW58302_FIXTURES "/image/full/ParGen.xml");
}

// A well-formed ParGen.xml whose Port_1_Devices holds 256 Device entries, for the row that expects
// build-images to refuse the list by name. i % 251 keeps every value between 0 and 250, so 251 to
// 255 wrap to 0 to 4 and those five values appear twice.
QByteArray Long_List()
{
    QByteArray xml = "<Par_Gen><Port_1_Devices>";
    for (int i = 0; i < 256; ++i) {
        xml += "<Device>" + QByteArray::number(i % 251) + "</Device>";
    }
    return xml + "</Port_1_Devices></Par_Gen>";
}

} // namespace

// Each slot ending in _data fills the rows of the slot of the same name, and QTest runs that slot
// once per row.
class Test_Tool : public QObject
{
    Q_OBJECT

private slots:
    void build_images_as_step3_data();
    void build_images_as_step3();
    void build_images_refused_data();
    void build_images_refused();
    void dump_known_images();
    void dump_finds_faults_data();
    void dump_finds_faults();
    void usage_data();
    void usage();
    void odd_files_are_refused_data();
    void odd_files_are_refused();
    void lang_check_output_is_bounded();
    void lang_check_report_format();
    void lang_check_table();
    void lang_check_unreadable_data();
    void lang_check_unreadable();
    void lang_check_status_data();
    void lang_check_status();
    void help_states_the_exit_statuses_data();
    void help_states_the_exit_statuses();
    void exit_status_data();
    void exit_status();
    void help_texts_are_kept_data();
    void help_texts_are_kept();
    void usage_errors_are_worded_data();
    void usage_errors_are_worded();
};

void Test_Tool::build_images_as_step3_data()
{
    QTest::addColumn<QString>("pargen");
    QTest::newRow("dialog-written ParGen.xml") << Full_Fixture();
    QTest::newRow("without ParGen.xml") << QString();
}

// build-images must write bin/bank.bin, bin/bankK1.bin and bin/bankK2.bin byte for byte as
// Create_Banks builds them here from the same path. In the row without ParGen.xml, both the tool
// and Create_Banks must succeed on a folder that has none.
void Test_Tool::build_images_as_step3()
{
    QFETCH(QString, pargen);
    // QTemporaryDir removes the folder, and the bin/ the tool writes into it, when the test
    // leaves, even after a failed check.
    QTemporaryDir conf;
    const QString target = conf.filePath(QStringLiteral("ParGen.xml"));
    if (!pargen.isEmpty()) {
        QVERIFY(QFile::copy(pargen, target));
    }
    const Tool_Run run = Call_Tool({QStringLiteral("build-images"), conf.path()});
    QCOMPARE(run.exit_code, 0);
    // QVERIFY2 prints stderr on failure, so whatever the tool complained about shows in the test
    // log.
    QVERIFY2(run.err.isEmpty(), run.err.constData());

    TBank_Images images;
    // Built after the tool ran, from target, which is absent in the second row just as it was for
    // the tool.
    QVERIFY(Create_Banks(target, images).ok());
    QCOMPARE(Read_File(conf.filePath(QStringLiteral("bin/bank.bin"))), images.Bank);
    QCOMPARE(Read_File(conf.filePath(QStringLiteral("bin/bankK1.bin"))), images.BankK1);
    QCOMPARE(Read_File(conf.filePath(QStringLiteral("bin/bankK2.bin"))), images.BankK2);
}

void Test_Tool::build_images_refused_data()
{
    QTest::addColumn<QByteArray>("pargen");
    QTest::addColumn<bool>("folder_in_place_of_bankK1");
    QTest::addColumn<QStringList>("files_left");
    QTest::addColumn<QString>("error_part");

    QTest::newRow("not well-formed") << Read_File(QStringLiteral(SW58302_FIXTURES "/image/malformed/ParGen.xml"))
                                     << false << QStringList() << QStringLiteral("ParGen.xml");
    QTest::newRow("256 device IDs") << Long_List() << false << QStringList() << QStringLiteral("Port_1_Devices");
    QTest::newRow("bankK1.bin cannot be written")
        << Read_File(Full_Fixture()) << true << QStringList() << QStringLiteral("bankK1.bin");
}

// Each row must fail with status 1, one stderr line with the command's prefix that names the
// fault, and no file in bin/. entryList with QDir::Files skips the bankK1.bin folder, so any image
// file left behind would show up against the empty list.
void Test_Tool::build_images_refused()
{
    QFETCH(QByteArray, pargen);
    QFETCH(bool, folder_in_place_of_bankK1);
    QFETCH(QStringList, files_left);
    QFETCH(QString, error_part);
    QTemporaryDir conf;
    QVERIFY(Write_File(conf.filePath(QStringLiteral("ParGen.xml")), pargen));
    if (folder_in_place_of_bankK1) {
        // A folder under bankK1.bin's name makes writing that file fail, while bin/ itself exists.
        QVERIFY(QDir(conf.path()).mkpath(QStringLiteral("bin/bankK1.bin")));
    }
    const Tool_Run run = Call_Tool({QStringLiteral("build-images"), conf.path()});
    QCOMPARE(run.exit_code, 1);
    QVERIFY(run.err.startsWith("sw58302-tool build-images: "));
    // Exactly one newline: the error is a single line with no usage text after it.
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY2(run.err.contains(error_part.toUtf8()), run.err.constData());
    QCOMPARE(QDir(conf.filePath(QStringLiteral("bin"))).entryList(QDir::Files), files_left);

    // A folder that does not exist is refused, and the tool must not create it on the way.
    const Tool_Run missing = Call_Tool({QStringLiteral("build-images"), conf.filePath(QStringLiteral("none"))});
    QCOMPARE(missing.exit_code, 1);
    QVERIFY(missing.err.contains("is not a folder"));
    QVERIFY(!QDir(conf.filePath(QStringLiteral("none"))).exists());
}

void Test_Tool::dump_known_images()
{
    QTemporaryDir conf;
    QVERIFY(QFile::copy(Full_Fixture(), conf.filePath(QStringLiteral("ParGen.xml"))));
    QCOMPARE(Call_Tool({QStringLiteral("build-images"), conf.path()}).exit_code, 0);
    // Relative image paths, resolved against conf.path(), which Call_Tool makes the working folder
    // for the run.
    const Tool_Run run = Call_Tool({QStringLiteral("dump"), QStringLiteral("bin/bank.bin"),
                                    QStringLiteral("bin/bankK1.bin"), QStringLiteral("bin/bankK2.bin")},
                                   {conf.path()});
    QCOMPARE(run.exit_code, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    // Compared as QString so a mismatch prints as text. full_dump.txt must change with any change
    // to the dump's wording or to the full fixture.
    QCOMPARE(QString::fromUtf8(run.out),
             QString::fromUtf8(Read_File(QStringLiteral(SW58302_FIXTURES "/image/full_dump.txt"))));
}

void Test_Tool::dump_finds_faults_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("exit_code");
    QTest::addColumn<QString>("expected");

    // Built once for all rows. qFatal ends the test program, since no row means anything if the
    // fixture does not build.
    TBank_Images images;
    if (!Create_Banks(Full_Fixture(), images).ok()) {
        qFatal("fixture does not build");
    }
    QByteArray changed_k1 = images.BankK1;
    // One byte changed in the block: the stored checksum stays 2523 and the computed one becomes
    // 2524, so the dump reports MISMATCH with status 1.
    changed_k1[0x690] = 1;
    QTest::newRow("changed block") << "bankK1.bin" << changed_k1 << 1
                                   << "checksum (0x7FC): stored 2523, computed 2524: MISMATCH";
    QTest::newRow("short block") << "bankK1.bin" << images.BankK1.left(2047) << 1
                                 << "size: WRONG (2047 bytes; 2048 expected)";
    // Under a name the dump does not recognize, the image is known by its length. The 2048-byte
    // block and the K2 table each dump as sound, with status 0.
    QTest::newRow("block known by its size")
        << "saved.img" << images.BankK1 << 0 << "checksum (0x7FC): stored 2523, computed 2523: OK";
    QTest::newRow("table known by its size")
        << "saved.img" << images.BankK2 << 0 << "second list (bytes 256-511), 2 IDs: 5 12";
    // The built bank is 31 bytes, since dropping one leaves the 30 the expected text names. Any
    // length other than the expected one is a wrong size, status 1.
    QTest::newRow("bank missing its last ID") << "bank.bin" << images.Bank.chopped(1) << 1 << "size: WRONG (30 bytes";
    QTest::newRow("bank shorter than its header") << "bank.bin" << images.Bank.left(8) << 1 << "size: WRONG (8 bytes";
    // Twelve bytes, written as three groups of four. A bank of this shape belongs to a
    // configuration without ParGen.xml and is sound, with status 0; exit_status writes the same
    // bytes as @CONF's bank.bin.
    QTest::newRow("bank without ParGen.xml") << "bank.bin" << QByteArray::fromHex("0C000000 0C000000 0C000000") << 0
                                             << "settings: none (configuration without ParGen.xml)\nsize: OK";
}

// Even a faulty image's report goes to stdout, so the expected line is looked for there and only
// the status tells the fault.
void Test_Tool::dump_finds_faults()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, exit_code);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(Write_File(dir.filePath(name), bytes));
    const Tool_Run run = Call_Tool({QStringLiteral("dump"), dir.filePath(name)});
    QCOMPARE(run.exit_code, exit_code);
    QVERIFY2(run.out.contains(expected.toUtf8()), run.out.constData());
}

// Where out_part or err_part is empty, only the other stream is checked, since contains() of an
// empty array is always true.
void Test_Tool::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exit_code");
    QTest::addColumn<QString>("out_part");
    QTest::addColumn<QString>("err_part");

    QTest::newRow("no command") << QStringList() << 2 << QString() << "Usage: sw58302-tool COMMAND";
    QTest::newRow("help") << QStringList{"--help"} << 0 << "  dump FILE...  " << QString();
    QTest::newRow("build-images help") << QStringList{"build-images", "--help"} << 0
                                       << "Usage: sw58302-tool build-images DIR" << QString();
    QTest::newRow("dump help") << QStringList{"dump", "-h"} << 0 << "Usage: sw58302-tool dump FILE..." << QString();
    // A misspelt command is wrong usage (2) and is named in quotes.
    QTest::newRow("unknown command") << QStringList{"lang-chek"} << 2 << QString()
                                     << "sw58302-tool: unknown command 'lang-chek'";
    QTest::newRow("build-images without folder") << QStringList{"build-images"} << 2 << QString()
                                                 << "sw58302-tool build-images: expects one configuration folder";
    QTest::newRow("build-images with two folders")
        << QStringList{"build-images", "a", "b"} << 2 << QString() << "expects one configuration folder";
    QTest::newRow("dump without files") << QStringList{"dump"} << 2 << QString() << "sw58302-tool dump: expects one";
    QTest::newRow("lang-check help") << QStringList{"lang-check", "--help"} << 0
                                     << "Usage: sw58302-tool lang-check FILE.lng" << QString();
    QTest::newRow("lang-check without file")
        << QStringList{"lang-check"} << 2 << QString() << "sw58302-tool lang-check: expects one language file";
    QTest::newRow("lang-check of a shipped file")
        << QStringList{"lang-check", QStringLiteral(SW58302_SOURCE_DIR "/languages/Deutsch.lng")} << 0 << "Warnings: 0"
        << QString();
    // The trap fixture gives status 1 and the explanation on stdout, not stderr.
    QTest::newRow("lang-check of the trap")
        << QStringList{"lang-check", QStringLiteral(SW58302_FIXTURES "/language_files/missing_blank.lng")} << 1
        << "sets entry 1, not entry 12" << QString();
    // With --table, the same file gives 0, and the table shows a tab-separated row for entry 1.
    QTest::newRow("lang-check table") << QStringList{"lang-check", "--table",
                                                     QStringLiteral(SW58302_FIXTURES
                                                                    "/language_files/missing_blank.lng")}
                                      << 0 << "1\tInfo" << QString();
    QTest::newRow("dump of a missing file")
        << QStringList{"dump", "no-such.bin"} << 1 << QString() << "sw58302-tool dump: cannot read no-such.bin";
}

void Test_Tool::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exit_code);
    QFETCH(QString, out_part);
    QFETCH(QString, err_part);
    QTemporaryDir dir;
    // Runs in an empty temporary working folder, which Call_Tool also makes HOME and the base of
    // XDG_DATA_HOME for the run.
    const Tool_Run run = Call_Tool(arguments, {dir.path()});
    QCOMPARE(run.exit_code, exit_code);
    QVERIFY2(run.out.contains(out_part.toUtf8()), run.out.constData());
    QVERIFY2(run.err.contains(err_part.toUtf8()), run.err.constData());
    // A successful run writes nothing at all to stderr, not just nothing that matches err_part.
    if (exit_code == 0) {
        QVERIFY(run.err.isEmpty());
    }
}

// What lies under the name the command reads.
enum class Odd_File
{
    Fifo,
    Link_To_Dev_Zero,
    // Cut to 32 bits, 4294967308 bytes reads as 12, the length of a bank the dump accepts (the
    // last dump_finds_faults row). 2147483648 in a signed 32-bit int reads as -2147483648.
    Sparse_4_GiB_And_12,
    Sparse_2_GiB,
};

// Twelve rows: each of three commands with each kind of odd file. The enum travels in an int
// column and is cast back in the test.
void Test_Tool::odd_files_are_refused_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name"); // the file the command reads, in the folder
    QTest::addColumn<int>("odd");
    QTest::addColumn<QString>("err_part");
    // Pairs of const char*, so command and name are C strings that the QString columns and
    // addRow's format take.
    for (const auto& [command, name] : {std::pair{"dump", "bank.bin"}, std::pair{"lang-check", "Deutsch.lng"},
                                        std::pair{"build-images", "ParGen.xml"}}) {
        QTest::addRow("%s, FIFO", command) << command << name << int(Odd_File::Fifo) << "not a regular file";
        QTest::addRow("%s, link to /dev/zero", command)
            << command << name << int(Odd_File::Link_To_Dev_Zero) << "not a regular file";
        QTest::addRow("%s, 4 GiB + 12 bytes", command)
            << command << name << int(Odd_File::Sparse_4_GiB_And_12) << "has 4294967308 bytes, more than the limit";
        QTest::addRow("%s, 2 GiB", command) << command << name << int(Odd_File::Sparse_2_GiB) << "has 2147483648 bytes";
    }
}

// Each is refused at once with the file named and, for a large one, its true 64-bit size; a
// cut size could pass as a sound image, and a FIFO would wait for a writer for ever.
void Test_Tool::odd_files_are_refused()
{
#ifndef Q_OS_UNIX
    QSKIP("FIFOs and /dev/zero are POSIX things");
#else
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(int, odd);
    QFETCH(QString, err_part);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    switch (Odd_File(odd)) {
    case Odd_File::Fifo:
        // A FIFO with owner-only access. ::mkfifo needs the path in the file system's encoding,
        // which QFile::encodeName gives.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        break;
    case Odd_File::Link_To_Dev_Zero:
        // A symbolic link under the expected name. /dev/zero behind it never reaches an end, so
        // reading it whole would never finish.
        QVERIFY(QFile::link("/dev/zero", path));
        break;
    case Odd_File::Sparse_4_GiB_And_12:
    case Odd_File::Sparse_2_GiB: {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // resize extends the new, empty file to its size in one call. 2 << 30 is 2147483648 and (4
        // << 30) + 12 is 4294967308, the sizes the error text must state.
        QVERIFY(file.resize(Odd_File(odd) == Odd_File::Sparse_2_GiB ? (qint64(2) << 30) : (qint64(4) << 30) + 12));
        break;
    }
    }
    // build-images reads ParGen.xml from the folder it is given; dump and lang-check get the file
    // itself.
    const Tool_Run run = Call_Tool({command, command == "build-images" ? dir.path() : path});
    // A file that cannot be read is a failure, not wrong usage.
    QCOMPARE(run.exit_code, 1);
    QVERIFY2(run.err.contains(path.toUtf8()), run.err.constData());
    QVERIFY2(run.err.contains(err_part.toUtf8()), run.err.constData());
    // The output may show neither a passed size check nor a 2 GiB size read as a negative 32-bit
    // number.
    QVERIFY(!run.out.contains("size: OK"));
    QVERIFY(!run.out.contains("-2147483648"));
#endif
}

// A file of many thousand faulty lines gives a report of bounded length that says how much
// was left out; the warning count is still complete.
void Test_Tool::lang_check_output_is_bounded()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Many.lng");
    // A UTF-8 byte order mark and one sound entry, then 50000 copies of the same faulty line.
    QByteArray bytes = "\xEF\xBB\xBF"
                       "STR1199 = en\r\n";
    for (int i = 0; i < 50000; ++i) {
        bytes += "STR12=x\r\n";
    }
    Write_File(path, bytes);
    const Tool_Run run = Call_Tool({"lang-check", path});
    QCOMPARE(run.exit_code, 1);
    // Each line misreads the separator and sets entry 1 again: two warnings a line.
    QVERIFY2(run.out.contains("Warnings: 99999"), run.out.right(300).constData());
    // 2000 findings are shown and 98000 are counted as left out, 100000 in all.
    QVERIFY2(run.out.contains(": 98000 more findings not shown (98000 of them warnings); only the first 2000"),
             run.out.right(600).constData());
    // Fewer than 2100 lines: the 2000 shown findings plus at most 99 others. The report's length
    // does not grow with the input.
    QVERIFY(run.out.count('\n') < 2100);
}

// The report as the translator reads it, line by line; FILE stands for the path as given.
void Test_Tool::lang_check_report_format()
{
    // Passed through Tool_Arguments so that on Windows the path carries a drive. The same string
    // replaces FILE, so the expected text matches what the tool printed.
    const QString path = Tool_Arguments({Language_Fixture("mixed.lng")}).first();
    const Tool_Run run = Call_Tool({"lang-check", path});
    QCOMPARE(run.exit_code, 1);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    QString expected = QString::fromUtf8(Read_File(Language_Fixture("mixed.expected.txt")));
    expected.replace(QStringLiteral("FILE"), path);
    // Split into lines so a failing comparison names the first line that differs.
    QCOMPARE(QString::fromUtf8(run.out).split('\n'), expected.split('\n'));
}

void Test_Tool::lang_check_table()
{
    const Tool_Run run = Call_Tool({"lang-check", "--table", Language_Fixture("table.lng")});
    QCOMPARE(run.exit_code, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    // Exactly 1200 newline-ended lines, checked before the line-by-line comparison, so a missing
    // or extra line fails with the count.
    QCOMPARE(run.out.count('\n'), 1200);
    const QString expected = QString::fromUtf8(Read_File(Language_Fixture("table.expected.txt")));
    QCOMPARE(QString::fromUtf8(run.out).split('\n'), expected.split('\n'));
}

void Test_Tool::lang_check_unreadable_data()
{
    QTest::addColumn<bool>("table");
    QTest::addColumn<bool>("folder"); // a folder under the file's name, else nothing at all
    QTest::newRow("missing") << false << false;
    QTest::newRow("folder") << false << true;
    QTest::newRow("missing, table") << true << false;
    QTest::newRow("folder, table") << true << true;
}

// A file that cannot be read is a failure (1), reported on stderr with the file's name.
void Test_Tool::lang_check_unreadable()
{
    QFETCH(bool, table);
    QFETCH(bool, folder);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Deutsch.lng"));
    if (folder) {
        // mkdir on the full path makes the file's name an empty folder, which cannot be read as a
        // file.
        QVERIFY(QDir().mkdir(path));
    }
    const Tool_Run run =
        Call_Tool(table ? QStringList{"lang-check", "--table", path} : QStringList{"lang-check", path});
    QCOMPARE(run.exit_code, 1);
    // Nothing on stdout, not even a partial report or table.
    QVERIFY2(run.out.isEmpty(), run.out.constData());
    // The message starts with the path as the tool received it (Tool_Arguments gives the Windows
    // form), then the reason.
    QVERIFY2(run.err.startsWith((Tool_Arguments({path}).first() + ": cannot read the file: ").toUtf8()),
             run.err.constData());
}

// Every .lng fixture and every shipped language file, sorted by name so the rows keep their order.
// A file added to either folder is checked with no new row written.
void Test_Tool::lang_check_status_data()
{
    QTest::addColumn<QString>("path");
    const QStringList fixtures = QDir(QStringLiteral(SW58302_FIXTURES "/language_files"))
                                     .entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name);
    for (const QString& name : fixtures) {
        QTest::newRow(qPrintable(name)) << Language_Fixture(name);
    }
    const QDir shipped(QStringLiteral(SW58302_SOURCE_DIR "/languages"));
    for (const QString& name : shipped.entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name)) {
        QTest::newRow(qPrintable(QStringLiteral("shipped ") + name)) << shipped.filePath(name);
    }
}

// 1 exactly when the check warns, with the warning count as the last line.
void Test_Tool::lang_check_status()
{
    QFETCH(QString, path);
    // The library's own check of the same bytes gives the expected warning count. The tool's
    // status and its last line must agree with it.
    const Language_Check_Result result = Check_Language_Bytes(Read_File(path));
    const Tool_Run run = Call_Tool({"lang-check", path});
    QCOMPARE(run.exit_code, result.warnings > 0 ? 1 : 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    // The count is the report's last line, after a newline. right(200) shows the tail when it is
    // not.
    QVERIFY2(run.out.endsWith("\nWarnings: " + QByteArray::number(result.warnings) + "\n"), run.out.right(200));
}

void Test_Tool::help_states_the_exit_statuses_data()
{
    QTest::addColumn<QString>("command");
    // One row per name in kCommands. update has a help text, checked in help_texts_are_kept, but
    // is not among these.
    for (const QString& command : kCommands) {
        QTest::newRow(qPrintable(command)) << command;
    }
}

void Test_Tool::help_states_the_exit_statuses()
{
    QFETCH(QString, command);
    const Tool_Run overview = Call_Tool({"--help"});
    QCOMPARE(overview.exit_code, 0);
    // Each command has its own overview line, indented two spaces and followed by a space. So
    // check is not found inside lang-check's line.
    QVERIFY(overview.out.contains("\n  " + command.toUtf8() + ' '));
    QVERIFY(overview.out.contains("Exit status: 0 success; 1 failure, also a file that cannot be read; 2 wrong usage\n"
                                  "(an unknown command, missing or extra arguments, a bad option).\n"));

    const Tool_Run help = Call_Tool({command, "--help"});
    QCOMPARE(help.exit_code, 0);
    // A command's help is not an error, so stderr must not carry a message with the tool's name.
    QVERIFY2(!help.err.contains("sw58302-tool"), help.err.constData());
    QVERIFY2(help.out.startsWith("Usage: sw58302-tool " + command.toUtf8() + ' '), help.out.constData());
    // From the first "Exit status: " to the end, with newlines turned into spaces, so a sentence
    // wrapped over lines still matches.
    QString statuses = QString::fromUtf8(help.out.mid(help.out.indexOf("Exit status: ")));
    statuses.replace(u'\n', u' ');
    // Each command may word 0 and 1 as fits it; only the words after 2 are fixed.
    QVERIFY2(statuses.startsWith("Exit status: 0 "), qPrintable(statuses));
    QVERIFY2(statuses.contains(", 1 "), qPrintable(statuses));
    QVERIFY2(statuses.contains(", 2 wrong usage"), qPrintable(statuses));
}

void Test_Tool::exit_status_data()
{
    // In the arguments: @P the program folder, @CONF a sound configuration in it, @BAD one whose
    // ParGen.xml is not well-formed, @ODD one where every file the commands read is a folder,
    // @FIX the fixtures, @OUT a folder to write into.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exit_code");
    // Rows are named by C strings. The arguments keep their @ markers until exit_status replaces
    // them with this run's paths.
    const auto row = [](const char* name, const QStringList& arguments, int exit_code) {
        QTest::newRow(name) << arguments << exit_code;
    };
    row("no command", {}, 2);
    row("unknown option", {"--bogus"}, 2);
    row("help", {"-h"}, 0);

    row("build-images", {"build-images", "@CONF"}, 0);
    row("build-images, not well-formed", {"build-images", "@BAD"}, 1);
    // @ODD has a folder named ParGen.xml, which is a failure (1), not wrong usage.
    row("build-images, unreadable", {"build-images", "@ODD"}, 1);
    row("build-images, no folder", {"build-images", "@P/none"}, 1);
    // Two folders where one is expected is wrong usage (2), even when both are sound.
    row("build-images, two folders", {"build-images", "@CONF", "@CONF"}, 2);
    row("build-images, bad option", {"build-images", "--bogus", "@CONF"}, 2);

    row("dump", {"dump", "@CONF/bin/bank.bin"}, 0);
    // @CONF's bankK1.bin is 10 zero bytes, a wrong size, so the dump's own report is the failure.
    row("dump, wrong size", {"dump", "@CONF/bin/bankK1.bin"}, 1);
    // One readable and one unreadable file: the run as a whole fails.
    row("dump, unreadable", {"dump", "@CONF/bin/bank.bin", "@ODD/bank.bin"}, 1);
    row("dump, no file", {"dump"}, 2);
    row("dump, bad option", {"dump", "-x", "@CONF/bin/bank.bin"}, 2);

    row("lang-check", {"lang-check", "@FIX/language_files/clean.lng"}, 0);
    row("lang-check, warnings", {"lang-check", "@FIX/language_files/missing_blank.lng"}, 1);
    row("lang-check, unreadable", {"lang-check", "@ODD/Odd.lng"}, 1);
    // --table after the file name is accepted as well as before it.
    row("lang-check table", {"lang-check", "@FIX/language_files/clean.lng", "--table"}, 0);
    row("lang-check table, unreadable", {"lang-check", "--table", "@ODD/Odd.lng"}, 1);
    row("lang-check, two files", {"lang-check", "@FIX/language_files/clean.lng", "@FIX/language_files/clean.lng"}, 2);
    row("lang-check, bad option", {"lang-check", "--tabel", "@FIX/language_files/clean.lng"}, 2);

    row("list", {"list", "@P"}, 0);
    row("list, no folder", {"list", "@P/none"}, 1);
    row("list, no argument", {"list"}, 2);
    row("list, bad option", {"list", "--bogus", "@P"}, 2);
    row("show", {"show", "@CONF", "--json"}, 0);
    row("show, not well-formed", {"show", "@BAD"}, 1);
    row("show, unreadable", {"show", "@ODD"}, 1);
    row("show, two folders", {"show", "@CONF", "@CONF"}, 2);
    row("show, bad option", {"show", "@CONF", "--xml"}, 2);
    // The fixture asks for two stop bits with a parity, which the rules refuse.
    row("set", {"set", "@CONF", "Port_0_StopBits=1", "Port_1_StopBits=1", "Port_Master_StopBits=1"}, 0);
    row("set, refused by a rule", {"set", "@CONF", "Port_0_Devices=999"}, 1);
    row("set, unreadable", {"set", "@ODD", "Port_Master_Baud=19200"}, 1);
    row("set, no setting", {"set", "@CONF"}, 2);
    row("set, unknown setting", {"set", "@CONF", "Bogus=1"}, 2);
    row("set, bad option", {"set", "@CONF", "--bogus"}, 2);
    // exit_status makes PROJECTS/Line1, Bad and Odd under @P, so Line2 is new and Line1 already
    // exists.
    row("new", {"new", "@P", "Line2"}, 0);
    row("new, exists", {"new", "@P", "Line1"}, 1);
    row("new, name missing", {"new", "@P"}, 2);
    row("new, bad option", {"new", "@P", "--bogus"}, 2);
    // After --, a name starting with a dash is taken as the name, not as an option.
    row("new, name after --", {"new", "@P", "--", "-odd"}, 0);
    row("duplicate", {"duplicate", "@P", "Line1", "Copy"}, 0);
    row("duplicate, no such configuration", {"duplicate", "@P", "None", "Copy"}, 1);
    row("duplicate, extra argument", {"duplicate", "@P", "Line1", "Copy", "More"}, 2);
    row("rename", {"rename", "@P", "Line1", "Line9"}, 0);
    row("rename, no such configuration", {"rename", "@P", "None", "Line9"}, 1);
    row("rename, new name missing", {"rename", "@P", "Line1"}, 2);
    // Bad can be deleted even though its ParGen.xml is not well-formed.
    row("delete", {"delete", "@P", "Bad"}, 0);
    row("delete, no such configuration", {"delete", "@P", "None"}, 1);
    row("delete, name missing", {"delete", "@P"}, 2);
#ifdef SW58302_ARCHIVES
    row("export", {"export", "@P", "Line1", "@OUT/Line1.zip"}, 0);
#else
    // A build without configuration archives says so and fails.
    row("export", {"export", "@P", "Line1", "@OUT/Line1.zip"}, 1);
#endif
    row("export, no such configuration", {"export", "@P", "None", "@OUT/None.zip"}, 1);
    row("export, file missing", {"export", "@P", "Line1"}, 2);
    // A ParGen.xml given to import is not an archive. That is a failure, not wrong usage.
    row("import, not an archive", {"import", "@P", "@CONF/ParGen.xml"}, 1);
    row("import, file missing", {"import", "@P"}, 2);

    row("report", {"report", "@CONF", "--html", "@OUT/report.html"}, 0);
    // A -- before the command name still lets the command and its options be read.
    row("report after --", {"--", "report", "@CONF", "--pdf", "@OUT/report.pdf"}, 0);
    row("report, no such language", {"report", "@CONF", "--html", "@OUT/report.html", "--language", "None"}, 1);
    row("report, unreadable language", {"report", "@CONF", "--html", "@OUT/report.html", "--language", "@ODD/Odd.lng"},
        1);
    row("report, value missing", {"report", "@CONF", "--html"}, 2);
    row("report, no output", {"report", "@CONF"}, 2);
    row("history", {"history", "@CONF"}, 0);
    row("history, unreadable", {"history", "@ODD"}, 1);
    row("history, bad option", {"history", "@CONF", "--csv"}, 2);

    // A check that runs needs a converter; the check's own tests have one.
    row("check, not well-formed", {"check", "@BAD", "--tcp", "127.0.0.1:1"}, 1);
    row("check, no folder", {"check", "@P/none", "--tcp", "127.0.0.1:1"}, 1);
    row("check, no way", {"check", "@CONF"}, 2);
    row("check, value missing", {"check", "@CONF", "--tcp"}, 2);
    row("check, bad option", {"check", "@CONF", "--write", "1"}, 2);
    // A flag given with =1 is wrong usage.
    row("check, flag with a value", {"check", "@CONF", "--tcp", "127.0.0.1:1", "--json=1"}, 2);
}

// 0 success, 1 failure (a file that cannot be read included), 2 wrong usage, for every command.
void Test_Tool::exit_status()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exit_code);
    QTemporaryDir dir;
    // The program folder holds PROJECTS/Line1 (sound, with a bin/), PROJECTS/Bad and PROJECTS/Odd,
    // the names the rows use.
    const QString program = dir.filePath(QStringLiteral("program"));
    const QString conf = program + QStringLiteral("/PROJECTS/Line1");
    const QString bad = program + QStringLiteral("/PROJECTS/Bad");
    const QString odd = program + QStringLiteral("/PROJECTS/Odd");
    QVERIFY(QDir().mkpath(conf + QStringLiteral("/bin")));
    QVERIFY(QFile::copy(Full_Fixture(), conf + QStringLiteral("/ParGen.xml")));
    // A 12-byte bank.bin that dump accepts, and a 10-byte bankK1.bin it must call a wrong size.
    QVERIFY(Write_File(conf + QStringLiteral("/bin/bank.bin"), QByteArray::fromHex("0C000000 0C000000 0C000000")));
    QVERIFY(Write_File(conf + QStringLiteral("/bin/bankK1.bin"), QByteArray(10, '\0')));
    QVERIFY(Write_File(bad + QStringLiteral("/ParGen.xml"),
                       Read_File(QStringLiteral(SW58302_FIXTURES "/image/malformed/ParGen.xml"))));
    for (const char* name : {"ParGen.xml", "history.csv", "bank.bin", "Odd.lng"}) {
        // Each of these names under Odd is a folder, so every command that reads it finds
        // something that is not a file.
        QVERIFY(QDir().mkpath(odd + u'/' + QString::fromLatin1(name)));
    }
    for (QString& argument : arguments) {
        // Markers become paths: @CONF, @BAD, @ODD and @P point into this run's program folder,
        // @OUT is the temporary folder itself and @FIX is the fixture folder.
        argument.replace(QStringLiteral("@CONF"), conf)
            .replace(QStringLiteral("@BAD"), bad)
            .replace(QStringLiteral("@ODD"), odd)
            .replace(QStringLiteral("@FIX"), QStringLiteral(SW58302_FIXTURES))
            .replace(QStringLiteral("@OUT"), dir.path())
            .replace(QStringLiteral("@P"), program);
    }
    // The real program in its own process, with dir as its working folder and HOME. If it is still
    // running after 20 s it is killed and its exit code stays -1, which no row expects.
    const Tool_Run run = Run_Tool_Process(arguments, dir.path(), 20000);
    // On failure, the message gives the actual exit code and stderr.
    QVERIFY2(run.exit_code == exit_code, qPrintable(QStringLiteral("exit %1: %2").arg(run.exit_code).arg(run.err)));
    // Wrong usage is always told on stderr; a failure may be the output itself (a wrong image).
    if (exit_code == 0) {
        // A success may print to stderr, but nothing with the tool's name, the prefix of its error
        // messages.
        QVERIFY2(!run.err.contains("sw58302-tool"), run.err.constData());
    } else if (exit_code == 2) {
        // Wrong usage names the tool, or starts with the usage text, as when no command is given.
        QVERIFY2(run.err.contains("sw58302-tool") || run.err.startsWith("Usage: "), run.err.constData());
    }
}

void Test_Tool::help_texts_are_kept_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("fixture");
    QTest::newRow("overview") << QStringList{"--help"} << "overview";
    QTest::newRow("help command") << QStringList{"help"} << "overview";
    // kCommands plus update, so every command's help has a fixture named after it. The overview
    // fixture serves both --help and the help command.
    for (const QString& command : kCommands + QStringList{"update"}) {
        QTest::newRow(qPrintable(command)) << QStringList{command, "--help"} << command;
    }
}

// Every help text, word for word: tests/fixtures/tool_help holds them as users read them.
void Test_Tool::help_texts_are_kept()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, fixture);
    const Tool_Run run = Call_Tool(arguments);
    QCOMPARE(run.exit_code, 0);
    // stderr must be exactly empty before stdout is compared with the fixture as text, so a
    // difference prints readably.
    QCOMPARE(run.err, QByteArray());
    // tool_help/<fixture>.txt: changing a help text means changing its fixture too.
    QCOMPARE(QString::fromUtf8(run.out),
             QString::fromUtf8(Read_File(QStringLiteral(SW58302_FIXTURES "/tool_help/") + fixture + ".txt")));
}

void Test_Tool::usage_errors_are_worded_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    // Rows are named by their arguments joined with spaces. report A --html with and without an
    // empty value differ only by a trailing space.
    const auto row = [](const QStringList& arguments, const QString& error) {
        QTest::newRow(qPrintable(arguments.join(u' '))) << arguments << error;
    };
    // Missing arguments and an unknown option, for every command.
    row({"build-images"}, "build-images: expects one configuration folder");
    // Where a command takes no options, an unknown one gets the command's usage line. check, set,
    // report and update name the option itself.
    row({"build-images", "--no-such-option", "x"}, "build-images: expects one configuration folder");
    row({"check"}, "check: expects a configuration folder");
    row({"check", "--no-such-option", "x"}, "check: unknown option --no-such-option");
    row({"dump"}, "dump: expects one or more image files");
    row({"dump", "--no-such-option", "x"}, "dump: expects one or more image files");
    row({"lang-check"}, "lang-check: expects one language file");
    row({"lang-check", "--no-such-option", "x"}, "lang-check: expects one language file");
    row({"list"}, "list: expects PROGRAM_DIR");
    row({"list", "--no-such-option", "x"}, "list: expects PROGRAM_DIR");
    row({"show"}, "show: expects CONF_DIR [--json]");
    row({"show", "--no-such-option", "x"}, "show: expects CONF_DIR [--json]");
    row({"set"}, "set: expects CONF_DIR NAME=VALUE...");
    row({"set", "--no-such-option", "x"}, "set: unknown setting '--no-such-option'");
    row({"new"}, "new: expects PROGRAM_DIR NAME");
    row({"new", "--no-such-option", "x"}, "new: expects PROGRAM_DIR NAME");
    row({"duplicate"}, "duplicate: expects PROGRAM_DIR NAME NEW_NAME");
    row({"rename", "--no-such-option", "x"}, "rename: expects PROGRAM_DIR NAME NEW_NAME");
    row({"delete"}, "delete: expects PROGRAM_DIR NAME");
    row({"export", "--no-such-option", "x"}, "export: expects PROGRAM_DIR NAME FILE");
    row({"import"}, "import: expects PROGRAM_DIR FILE [NAME]");
    row({"report"}, "report: expects a configuration folder and --html or --pdf");
    row({"report", "--no-such-option", "x"}, "report: unexpected argument '--no-such-option'");
    row({"history"}, "history: expects one configuration folder");
    row({"history", "--no-such-option", "x"}, "history: expects one configuration folder");
    row({"update"}, "update: expects at least one configuration folder");
    row({"update", "--no-such-option", "x"}, "update: unknown option --no-such-option");
    // Extra arguments, an option without its value or with one it does not take, a value refused,
    // options that do not fit together; where a line has two faults, the one named first.
    row({"check", "A", "B", "--tcp", "h"}, "check: expects one configuration folder");
    row({"check", "A", "--function", "x", "--tcp", "h"}, "check: --function expects a number, not 'x'");
    // A bad --function value is named before the missing folder and the missing --tcp or --serial.
    row({"check", "--function", "x"}, "check: --function expects a number, not 'x'");
    row({"check", "A", "--tcp"}, "check: --tcp needs a value");
    row({"check", "A", "--tcp", "h", "--json=1"}, "check: --json takes no value");
    row({"check", "A"}, "check: expects either --tcp or --serial");
    // An empty folder argument counts as no folder.
    row({"check", "", "--tcp", "h"}, "check: expects a configuration folder");
    row({"check", "A", "--tcp", "h", "--serial", "p", "--function", "x"},
        "check: --function expects a number, not 'x'");
    row({"report", "A", "--html", "a", "--html", "b"}, "report: --html needs one value");
    row({"report", "A", "B", "--html", "a"}, "report: unexpected argument 'B'");
    row({"report", "A", "--html"}, "report: --html needs one value");
    // An empty value counts as a missing one, in the same words as a repeated --html.
    row({"report", "A", "--html", ""}, "report: --html needs one value");
    row({"report", "A", "--pdf", "a", "--customer", "x", "--customer", "y"}, "report: --customer needs one value");
    row({"update", "A", "--ethernet", "--option", "all"},
        "update: --option expects firmware+configuration, firmware or configuration, not 'all'");
    row({"update", "A", "--ethernet", "--check-port", "0"}, "update: --check-port expects a port from 1 to 65535");
    // The missing folder is named before the bad --option value; with a folder given, as two rows
    // above, the value is named.
    row({"update", "--ethernet", "--option", "all"}, "update: expects at least one configuration folder");
    row({"update", "A", "--option", "all"}, "update: expects either --serial or --ethernet");
    // A port made only of a blank counts as no port.
    row({"update", "A", "--serial", " ", "--option", "all"}, "update: --serial needs a port");
    row({"update", "A", "B", "--serial", "p"},
        "update: one serial port reaches one converter: give one configuration folder with --serial");
    row({"history", "A", "B"}, "history: expects one configuration folder");
    row({"import", "P", "F", "N", "X"}, "import: expects PROGRAM_DIR FILE [NAME]");
    row({"set", "A", "--json"}, "set: unknown setting '--json'");
    row({"show", "A", "B"}, "show: expects CONF_DIR [--json]");
    // An unknown option in NAME=VALUE form still gets dump's usage line.
    row({"dump", "--x=1", "f"}, "dump: expects one or more image files");
    row({"lang-check", "--table"}, "lang-check: expects one language file");
}

// A wrong line: one line on stderr that says what is wrong, nothing on stdout, exit status 2.
void Test_Tool::usage_errors_are_worded()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    // Called in this process like most tests; exit_status checks the separate program's statuses.
    const Tool_Run run = Call_Tool(arguments);
    QCOMPARE(run.exit_code, 2);
    QCOMPARE(run.out, QByteArray());
    // stderr is exactly the tool's name, the error, "; see --help" and one newline: a single line.
    QCOMPARE(QString::fromUtf8(run.err), "sw58302-tool " + error + "; see --help\n");
}

// Runs every slot without a GUI application object. The .moc include supplies the Q_OBJECT code
// for the class defined in this file.
QTEST_GUILESS_MAIN(Test_Tool)
#include "test_tool.moc"
