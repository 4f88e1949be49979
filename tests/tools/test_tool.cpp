#include "image/USaveBincc.h"
#include "support/TestFiles.h"
#include "support/ToolOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include <utility>

// sw58302-tool is run as the technician runs it: a separate process, judged by its exit status,
// its output and the files it leaves.
namespace {

struct Tool_Run
{
    int exit_code = -1;
    QByteArray out;
    QByteArray err;
};

Tool_Run Run_Tool(const QStringList& arguments, const QString& working_folder = QString())
{
    QProcess process;
    if (!working_folder.isEmpty()) {
        process.setWorkingDirectory(working_folder);
    }
    process.start(QStringLiteral(SW58302_TOOL), Tool_Arguments(arguments));
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitCode(), Tool_Text(process.readAllStandardOutput()), Tool_Text(process.readAllStandardError())};
}

QString Full_Fixture()
{
    return QStringLiteral(SW58302_FIXTURES "/image/full/ParGen.xml");
}

QByteArray Long_List()
{
    QByteArray xml = "<Par_Gen><Port_1_Devices>";
    for (int i = 0; i < 256; ++i) {
        xml += "<Device>" + QByteArray::number(i % 251) + "</Device>";
    }
    return xml + "</Port_1_Devices></Par_Gen>";
}

} // namespace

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
};

void Test_Tool::build_images_as_step3_data()
{
    QTest::addColumn<QString>("pargen");
    QTest::newRow("dialog-written ParGen.xml") << Full_Fixture();
    QTest::newRow("without ParGen.xml") << QString();
}

void Test_Tool::build_images_as_step3()
{
    QFETCH(QString, pargen);
    QTemporaryDir conf;
    const QString target = conf.filePath(QStringLiteral("ParGen.xml"));
    if (!pargen.isEmpty()) {
        QVERIFY(QFile::copy(pargen, target));
    }
    const Tool_Run run = Run_Tool({QStringLiteral("build-images"), conf.path()});
    QCOMPARE(run.exit_code, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());

    TBank_Images images;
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

void Test_Tool::build_images_refused()
{
    QFETCH(QByteArray, pargen);
    QFETCH(bool, folder_in_place_of_bankK1);
    QFETCH(QStringList, files_left);
    QFETCH(QString, error_part);
    QTemporaryDir conf;
    QVERIFY(Write_File(conf.filePath(QStringLiteral("ParGen.xml")), pargen));
    if (folder_in_place_of_bankK1) {
        QVERIFY(QDir(conf.path()).mkpath(QStringLiteral("bin/bankK1.bin")));
    }
    const Tool_Run run = Run_Tool({QStringLiteral("build-images"), conf.path()});
    QCOMPARE(run.exit_code, 1);
    QVERIFY(run.err.startsWith("sw58302-tool build-images: "));
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY2(run.err.contains(error_part.toUtf8()), run.err.constData());
    QCOMPARE(QDir(conf.filePath(QStringLiteral("bin"))).entryList(QDir::Files), files_left);

    const Tool_Run missing = Run_Tool({QStringLiteral("build-images"), conf.filePath(QStringLiteral("none"))});
    QCOMPARE(missing.exit_code, 1);
    QVERIFY(missing.err.contains("is not a folder"));
    QVERIFY(!QDir(conf.filePath(QStringLiteral("none"))).exists());
}

void Test_Tool::dump_known_images()
{
    QTemporaryDir conf;
    QVERIFY(QFile::copy(Full_Fixture(), conf.filePath(QStringLiteral("ParGen.xml"))));
    QCOMPARE(Run_Tool({QStringLiteral("build-images"), conf.path()}).exit_code, 0);
    const Tool_Run run = Run_Tool({QStringLiteral("dump"), QStringLiteral("bin/bank.bin"),
                                   QStringLiteral("bin/bankK1.bin"), QStringLiteral("bin/bankK2.bin")},
                                  conf.path());
    QCOMPARE(run.exit_code, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    QCOMPARE(QString::fromUtf8(run.out),
             QString::fromUtf8(Read_File(QStringLiteral(SW58302_FIXTURES "/image/full_dump.txt"))));
}

void Test_Tool::dump_finds_faults_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("exit_code");
    QTest::addColumn<QString>("expected");

    TBank_Images images;
    if (!Create_Banks(Full_Fixture(), images).ok()) {
        qFatal("fixture does not build");
    }
    QByteArray changed_k1 = images.BankK1;
    changed_k1[0x690] = 1;
    QTest::newRow("changed block") << "bankK1.bin" << changed_k1 << 1
                                   << "checksum (0x7FC): stored 2523, computed 2524: MISMATCH";
    QTest::newRow("short block") << "bankK1.bin" << images.BankK1.left(2047) << 1
                                 << "size: WRONG (2047 bytes; 2048 expected)";
    QTest::newRow("block known by its size")
        << "saved.img" << images.BankK1 << 0 << "checksum (0x7FC): stored 2523, computed 2523: OK";
    QTest::newRow("table known by its size")
        << "saved.img" << images.BankK2 << 0 << "second list (bytes 256-511), 2 IDs: 5 12";
    QTest::newRow("bank missing its last ID") << "bank.bin" << images.Bank.chopped(1) << 1 << "size: WRONG (30 bytes";
    QTest::newRow("bank shorter than its header") << "bank.bin" << images.Bank.left(8) << 1 << "size: WRONG (8 bytes";
    QTest::newRow("bank without ParGen.xml") << "bank.bin" << QByteArray::fromHex("0C000000 0C000000 0C000000") << 0
                                             << "settings: none (configuration without ParGen.xml)\nsize: OK";
}

void Test_Tool::dump_finds_faults()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, exit_code);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(Write_File(dir.filePath(name), bytes));
    const Tool_Run run = Run_Tool({QStringLiteral("dump"), dir.filePath(name)});
    QCOMPARE(run.exit_code, exit_code);
    QVERIFY2(run.out.contains(expected.toUtf8()), run.out.constData());
}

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
    QTest::newRow("lang-check of the trap")
        << QStringList{"lang-check", QStringLiteral(SW58302_FIXTURES "/language_files/missing_blank.lng")} << 1
        << "sets entry 1, not entry 12" << QString();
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
    const Tool_Run run = Run_Tool(arguments, dir.path());
    QCOMPARE(run.exit_code, exit_code);
    QVERIFY2(run.out.contains(out_part.toUtf8()), run.out.constData());
    QVERIFY2(run.err.contains(err_part.toUtf8()), run.err.constData());
    if (exit_code == 0) {
        QVERIFY(run.err.isEmpty());
    }
}

// What lies under the name the command reads.
enum class Odd_File
{
    Fifo,
    Link_To_Dev_Zero,
    Sparse_4_GiB_And_12,
    Sparse_2_GiB,
};

void Test_Tool::odd_files_are_refused_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name"); // the file the command reads, in the folder
    QTest::addColumn<int>("odd");
    QTest::addColumn<QString>("err_part");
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
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        break;
    case Odd_File::Link_To_Dev_Zero:
        QVERIFY(QFile::link("/dev/zero", path));
        break;
    case Odd_File::Sparse_4_GiB_And_12:
    case Odd_File::Sparse_2_GiB: {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(Odd_File(odd) == Odd_File::Sparse_2_GiB ? (qint64(2) << 30) : (qint64(4) << 30) + 12));
        break;
    }
    }
    const Tool_Run run = Run_Tool({command, command == "build-images" ? dir.path() : path});
    QVERIFY2(run.exit_code == 1 || run.exit_code == 2, qPrintable(QString::number(run.exit_code)));
    QVERIFY2(run.err.contains(path.toUtf8()), run.err.constData());
    QVERIFY2(run.err.contains(err_part.toUtf8()), run.err.constData());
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
    QByteArray bytes = "\xEF\xBB\xBF"
                       "STR1199 = en\r\n";
    for (int i = 0; i < 50000; ++i) {
        bytes += "STR12=x\r\n";
    }
    Write_File(path, bytes);
    const Tool_Run run = Run_Tool({"lang-check", path});
    QCOMPARE(run.exit_code, 1);
    // Each line misreads the separator and sets entry 1 again: two warnings a line.
    QVERIFY2(run.out.contains("Warnings: 99999"), run.out.right(300).constData());
    QVERIFY2(run.out.contains(": 98000 more findings not shown (98000 of them warnings); only the first 2000"),
             run.out.right(600).constData());
    QVERIFY(run.out.count('\n') < 2100);
}

QTEST_GUILESS_MAIN(Test_Tool)
#include "test_tool.moc"
