/*
 * Tests the export and import of configuration folders as zip archives. Each test works in its own
 * Test_Projects temporary folder and makes archives in one of two ways: by Export_Configuration,
 * or built by hand with Zip_Of and Zip_With_Type so that they hold entries an export would never
 * write. A refused import is checked by its message, by its reason number or named reason, and by
 * its detail. A Listing taken before the import is compared with one taken after it, which shows
 * that nothing under PROJECTS was created, removed or resized.
 */
#include "ArchiveWriter.h"
#include "TestProjects.h"
#include "archives/ConfigurationArchive.h"
#include "configurations/ConfigurationFolders.h"
#include "language/ULanguage.h"
#include "settings/ParGenModel.h"
#include "state/RunTexts.h"

#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// Lets QTest::addColumn and QFETCH take a list of Test_Entry as a column type. The hostile-archive
// table needs this.
Q_DECLARE_METATYPE(QList<Test_Entry>)

namespace {

QByteArray Settings_Bytes()
{
    TParGen_Values values = ParGen_Defaults_Without_File();
    values.Device_Type_Type = 2;
    values.Port_0_Devices = {"5", "012", "250"};
    values.Port_Master_TO = "0500";
    values.Ethernet_EN_GAT = true;
    return ParGen_Xml_Bytes(values);
}

// Deterministic bytes: byte i is seed + 7·i, and the cast to char wraps it modulo 256. For
// example, Image(3, 1) gives 1, 8, 15. Different seeds give each image different contents, so
// swapped files in a round trip do not compare equal.
QByteArray Image(int size, char seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(seed + i * 7);
    }
    return bytes;
}

} // namespace

class Test_Configuration_Archives : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once before any test function, before any result is turned into text by
    // Configuration_Result_Text.
    void initTestCase() { Load_Default_Texts(); }

    void export_then_import_gives_identical_files()
    {
        Test_Projects projects;
        projects.Write("Plant A/ParGen.xml", Settings_Bytes());
        projects.Write("Plant A/bin/bank.bin", Image(300, 1));
        projects.Write("Plant A/bin/bankK1.bin", Image(2048, 2));
        projects.Write("Plant A/bin/bankK2.bin", Image(512, 3));
        // Not part of a configuration: stays out of the archive.
        projects.Write("Plant A/notes.txt", "private");
        const QString archive = projects.Program() + "/plant.zip";
        QVERIFY(Export_Configuration(projects.Path(), "Plant A", archive).ok());

        // The archive's own name is taken: it exists, so the import is refused and changes nothing.
        const QStringList before = projects.Listing();
        // With no name given, the import uses the name stored in the archive ("Plant A"). That
        // folder exists here, so the refusal is compared as message 106.
        const Configuration_Result refused = Import_Configuration(projects.Path(), archive);
        QCOMPARE(refused.message, 106);
        QCOMPARE(projects.Listing(), before);

        // The third argument renames the imported configuration, so the same archive goes in
        // beside its source.
        QVERIFY(Import_Configuration(projects.Path(), archive, "Plant B").ok());
        // Each file of the configuration must come back byte for byte.
        for (const char* file : {"ParGen.xml", "bin/bank.bin", "bin/bankK1.bin", "bin/bankK2.bin"}) {
            QCOMPARE(projects.Read(QString("Plant B/") + file), projects.Read(QString("Plant A/") + file));
        }
        QVERIFY(!QFileInfo::exists(projects.File("Plant B/notes.txt")));

        // Into another program folder under the archive's own name.
        Test_Projects other;
        QVERIFY(Import_Configuration(other.Path(), archive).ok());
        QCOMPARE(other.Read("Plant A/ParGen.xml"), Settings_Bytes());
        QCOMPARE(Existing_Configurations(other.Path()), QStringList{"Plant A"});
    }

    void a_new_configuration_round_trips_empty()
    {
        Test_Projects projects;
        QCOMPARE(Create_Configuration_Folder(projects.Path(), "Empty"), New_Configuration_Outcome::Created);
        // Only the folder made by Create_Configuration_Folder is exported, with no settings file
        // or images.
        const QString archive = projects.Program() + "/empty.zip";
        QVERIFY(Export_Configuration(projects.Path(), "Empty", archive).ok());
        QVERIFY(Import_Configuration(projects.Path(), archive, "Empty 2").ok());
        // The import must still bring back the bin folder, even though the configuration holds no
        // files.
        QVERIFY(QFileInfo(projects.File("Empty 2/bin")).isDir());
        QVERIFY(!QFileInfo::exists(projects.File("Empty 2/ParGen.xml")));
    }

    // Each row is a list of entries for Zip_Of and the reason number that the import must report.
    // The row names say what is wrong with each archive.
    void hostile_archives_are_refused_data()
    {
        QTest::addColumn<QList<Test_Entry>>("entries");
        QTest::addColumn<int>("reason");
        const QByteArray xml = "<Par_Gen/>";
        // The first entry is acceptable, so the whole archive must be refused because of its
        // second entry alone.
        QTest::newRow("climbs out of the folder")
            << QList<Test_Entry>{{"Plant/ParGen.xml", xml}, {"Plant/../../evil.txt", "x"}} << 601;
        QTest::newRow("climbs from the top") << QList<Test_Entry>{{"../Plant/ParGen.xml", xml}} << 601;
        // Backslashes must count as separators just as forward slashes do.
        QTest::newRow("backslash climb") << QList<Test_Entry>{{"Plant\\..\\..\\evil.txt", "x"}} << 601;
        QTest::newRow("absolute") << QList<Test_Entry>{{"/tmp/Plant/ParGen.xml", xml}} << 600;
        QTest::newRow("drive letter") << QList<Test_Entry>{{"C:/Plant/ParGen.xml", xml}} << 600;
        // Zip_Of stores the link target and a size of 0 for AE_IFLNK entries.
        QTest::newRow("symbolic link") << QList<Test_Entry>{{"Plant/ParGen.xml", {}, AE_IFLNK, "/etc/passwd"}} << 602;
        QTest::newRow("link folder") << QList<Test_Entry>{{"Plant/bin", {}, AE_IFLNK, "/tmp"}} << 602;
        QTest::newRow("foreign file") << QList<Test_Entry>{{"Plant/ParGen.xml", xml}, {"Plant/run.sh", "x"}} << 604;
        // The trailing slash together with AE_IFDIR makes this a folder entry.
        QTest::newRow("foreign folder") << QList<Test_Entry>{{"Plant/bin/deeper/", {}, AE_IFDIR}} << 604;
        QTest::newRow("file with a folder's name") << QList<Test_Entry>{{"Plant/bin", "x"}} << 604;
        QTest::newRow("file at the top") << QList<Test_Entry>{{"ParGen.xml", xml}} << 604;
        QTest::newRow("two configurations")
            << QList<Test_Entry>{{"Plant/ParGen.xml", xml}, {"Other/ParGen.xml", xml}} << 608;
        QTest::newRow("same file twice") << QList<Test_Entry>{{"Plant/ParGen.xml", xml},
                                                              {"Plant/ParGen.xml", "<Par_Gen><x/></Par_Gen>"}}
                                         << 609;
        // A single entry one byte past the unpacked limit for the whole archive.
        QTest::newRow("oversized entry") << QList<Test_Entry>{{"Plant/bin/bank.bin",
                                                               QByteArray(Archive_Unpacked_Limit + 1, '\0')}}
                                         << 605;
        // Each file is held to its own reader's limit before the sum is reached.
        QTest::newRow("oversized together")
            << QList<Test_Entry>{{"Plant/bin/bank.bin", QByteArray(Archive_Unpacked_Limit / 2 + 1, '\0')},
                                 {"Plant/bin/bankK1.bin", QByteArray(Archive_Unpacked_Limit / 2 + 1, '\0')}}
            << 1089;
        // What the program's own readers would refuse later is refused before anything is created.
        QTest::newRow("2 MB settings file")
            << QList<Test_Entry>{{"Plant/ParGen.xml", "<Par_Gen>" + QByteArray(2 * 1024 * 1024, ' ') + "</Par_Gen>"}}
            << 1089;
        // 4000 bytes of the Image pattern. They are not XML, so the refusal comes from the content
        // and not from the size.
        QTest::newRow("settings file of random bytes")
            << QList<Test_Entry>{{"Plant/ParGen.xml", Image(4000, 5)}} << 1090;
        // A pattern image of 1024·1024 bytes, expected with the same reason as the other size
        // refusals.
        QTest::newRow("1 MB image") << QList<Test_Entry>{{"Plant/bin/bank.bin", Image(1024 * 1024, 3)}} << 1089;
        QTest::newRow("history of random bytes")
            << QList<Test_Entry>{{"Plant/ParGen.xml", xml}, {"Plant/history.csv", Image(3000, 11)}} << 1090;
        // The entry is 16·1024·1024 + 10 bytes ("date_time," plus 16777216 x's), which is 16777226
        // bytes.
        QTest::newRow("history over 16 MB")
            << QList<Test_Entry>{{"Plant/history.csv", "date_time," + QByteArray(16 * 1024 * 1024, 'x')}} << 1089;
        // This is valid JSON, yet it is still refused, so the check goes further than JSON syntax.
        QTest::newRow("device check that does not parse")
            << QList<Test_Entry>{{"Plant/device-check.json", "{\"way\":\"tcp\"}"}} << 1090;
        // 1048577 spaces: one byte over 1 MB.
        QTest::newRow("device check over 1 MB")
            << QList<Test_Entry>{{"Plant/device-check.json", QByteArray(1024 * 1024 + 1, ' ')}} << 1089;
        // The top level is an array where an object is expected.
        QTest::newRow("report details not an object")
            << QList<Test_Entry>{{"Plant/report-details.json", "[\"customer\"]"}} << 1090;
        // "site" holds a number, while "customer" holds a string.
        QTest::newRow("report details with a number")
            << QList<Test_Entry>{{"Plant/report-details.json", "{\"customer\":\"ACME\",\"site\":3}"}} << 1090;
        // The notes value alone is 65536 bytes, and the braces and key add more, so the entry is
        // over 64 KB.
        QTest::newRow("report details over 64 KB")
            << QList<Test_Entry>{{"Plant/report-details.json", "{\"notes\":\"" + QByteArray(64 * 1024, 'n') + "\"}"}}
            << 1089;

        // Zip_Of writes an archive with no entries at all.
        QTest::newRow("no entries") << QList<Test_Entry>{} << 606;
    }

    void hostile_archives_are_refused()
    {
        QFETCH(QList<Test_Entry>, entries);
        QFETCH(int, reason);
        Test_Projects projects;
        // An existing configuration, so the listings compared below are not empty and must stay as
        // they are.
        projects.Write("Kept/ParGen.xml", "<Par_Gen/>");
        const QString archive = projects.Program() + "/hostile.zip";
        {
            // The inner block closes the QFile, so the archive is written out before the import
            // opens it.
            QFile file(archive);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(Zip_Of(entries));
        }
        const QStringList before = projects.Listing();
        const Configuration_Result result = Import_Configuration(projects.Path(), archive, "Imported");
        QCOMPARE(result.message, Configuration_Texts::Import_Failed);
        QCOMPARE(result.reason, reason);
        // The message text must read as an import error, whatever the reason.
        QVERIFY(
            Configuration_Result_Text(Text_Table(), result).startsWith("Error! The archive could not be imported: "));
        // Nothing was created anywhere: not under PROJECTS, not beside it.
        QCOMPARE(projects.Listing(), before);
        // This is the folder above PROJECTS, where an entry that climbs out of PROJECTS could
        // land.
        QVERIFY(!QFileInfo::exists(projects.Program() + "/evil.txt"));
        // The refused entry is named.
        if (reason == 603 || reason == 1089 || reason == 1090) {
            // The first space-separated word of the detail must be the end of some entry's path.
            // For example, for the entry "Plant/bin/bank.bin", a detail starting "bin/bank.bin …"
            // passes.
            const QString named = result.detail.section(u' ', 0, 0);
            QVERIFY2(!named.isEmpty()
                         && std::any_of(
                             entries.cbegin(), entries.cend(),
                             [&](const Test_Entry& entry) { return QString::fromUtf8(entry.path).endsWith(named); }),
                     qPrintable(result.detail));
        }
    }

    // Entries that are no regular file, as a zip made on Unix marks them: refused by name, and
    // nothing is created.
    void special_entries_are_refused_data()
    {
        // Each row names the entry whose type Zip_With_Type rewrites in the central directory, and
        // the file type to put there.
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<unsigned>("type");
        QTest::newRow("FIFO as the settings file") << QByteArray("Plant/ParGen.xml") << unsigned(AE_IFIFO);
        QTest::newRow("FIFO as the history") << QByteArray("Plant/history.csv") << unsigned(AE_IFIFO);
        QTest::newRow("character device") << QByteArray("Plant/bin/bank.bin") << unsigned(AE_IFCHR);
        QTest::newRow("block device") << QByteArray("Plant/bin/bankK1.bin") << unsigned(AE_IFBLK);
        QTest::newRow("socket") << QByteArray("Plant/device-check.json") << unsigned(AE_IFSOCK);
        // This link exists only through its mode bits: Zip_Of writes the entry as a regular file
        // with data and no link target.
        QTest::newRow("link by its mode") << QByteArray("Plant/report-details.json") << unsigned(AE_IFLNK);
    }

    void special_entries_are_refused()
    {
        QFETCH(QByteArray, path);
        QFETCH(unsigned, type);
        Test_Projects projects;
        // A complete configuration. Only the entry named by the row changes its type, so the
        // refusal can come from that type alone.
        const QList<Test_Entry> entries = {
            {"Plant/ParGen.xml", Settings_Bytes()},   {"Plant/bin/bank.bin", Image(300, 1)},
            {"Plant/bin/bankK1.bin", Image(2048, 2)}, {"Plant/history.csv", "date_time,mode\n"},
            {"Plant/device-check.json", "{}"},        {"Plant/report-details.json", "{}"}};
        const QString archive = projects.Program() + "/special.zip";
        {
            QFile file(archive);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(Zip_With_Type(entries, path, type));
        }
        const QStringList before = projects.Listing();
        const Configuration_Result result = Import_Configuration(projects.Path(), archive, "Imported");
        QCOMPARE(result.message, Configuration_Texts::Import_Failed);
        // A link type must be reported as a link. Every other type is reported as a special entry.
        QCOMPARE(result.reason,
                 type == AE_IFLNK ? Configuration_Texts::Link_Entry : Configuration_Texts::Special_Entry);
        // The detail is exactly the stored path, "Plant/" included.
        QCOMPARE(result.detail, QString::fromUtf8(path));
        QCOMPARE(projects.Listing(), before);
    }

    // The record travels with the settings: history, last device check and report details, the
    // history as large as the program reads one.
    void the_record_travels_with_the_configuration()
    {
        Test_Projects projects;
        projects.Write("Plant A/ParGen.xml", Settings_Bytes());
        // One history row. Its last field is quoted CSV holding JSON, with the quotes doubled
        // inside it.
        const QByteArray line = "2026-03-14T09:26:53+01:00,serial,ttyUSB0,configuration,1,,not-run,,,,,,,,,2.100,,"
                                "firmware-missing,\"{\"\"path\"\":\"\"/m/sim58302.sim\"\"}\"\n";
        QByteArray history = "date_time,mode,target,option,read_back,echo_test,outcome,exit_code,reason,bank_size,"
                             "bank_sha256,bankK1_size,bankK1_sha256,bankK2_size,bankK2_sha256,program_version,"
                             "follows,reason_code,reason_values\n";
        // More than the former 16 MB limit of the whole archive, within the history's own limit.
        while (history.size() + line.size() <= File_Limit::History_File) {
            // Adds whole lines only while the total stays within History_File. The history ends at
            // the last whole line that fits: header + k·line ≤ limit < header + (k+1)·line.
            history += line;
        }
        projects.Write("Plant A/history.csv", history);
        const QByteArray check = "{\"way\":\"tcp\",\"host\":\"127.0.0.1\",\"port\":502,\"function\":3,"
                                 "\"address\":0,\"count\":1,\"timeout_ms\":500,\"stopped\":false,"
                                 "\"finished\":\"2026-03-14T10:00:00+01:00\",\"devices\":[{\"port\":\"RS485 1\","
                                 "\"id\":5,\"entry\":\"5\",\"result\":\"bad-answer\",\"time_ms\":12,"
                                 "\"fault\":{\"kind\":\"unit\",\"expected\":5,\"found\":7}}]}";
        projects.Write("Plant A/device-check.json", check);
        // The details contain a non-ASCII letter. Going through QString::fromUtf8 and back gives
        // the same UTF-8 bytes.
        const QByteArray details = QString::fromUtf8("{\"customer\":\"Müller AG\",\"site\":\"Halle 3\","
                                                     "\"technician\":\"J. Roe\",\"notes\":\"\"}")
                                       .toUtf8();
        projects.Write("Plant A/report-details.json", details);
        const QString archive = projects.Program() + "/plant.zip";
        const Configuration_Result exported = Export_Configuration(projects.Path(), "Plant A", archive);
        // On failure the full result text is printed to the test log.
        QVERIFY2(exported.ok(), qPrintable(Configuration_Result_Text(Text_Table(), exported)));
        const Configuration_Result imported = Import_Configuration(projects.Path(), archive, "Plant B");
        QVERIFY2(imported.ok(), qPrintable(Configuration_Result_Text(Text_Table(), imported)));
        // The whole record must come back byte for byte: history, device check and report details.
        for (const char* file : {"ParGen.xml", "history.csv", "device-check.json", "report-details.json"}) {
            QCOMPARE(projects.Read(QString("Plant B/") + file), projects.Read(QString("Plant A/") + file));
        }
        // The import's unpacked limit is the same value as Configuration_Content_Limit(). It is
        // larger than the history limit, which is why the near-limit history above passes.
        QCOMPARE(Archive_Unpacked_Limit, Configuration_Content_Limit());
        QVERIFY(Archive_Unpacked_Limit > File_Limit::History_File);
    }

    // The check itself, as any other importer of configuration files uses it: each file is held to
    // its own reader's limit and content.
    void content_check_holds_each_file_to_its_reader()
    {
        // Each case is a relative file name, its bytes and the expected reason. A reason of 0
        // means the check succeeds.
        const QList<std::tuple<QString, QByteArray, int>> cases = {
            {"ParGen.xml", Settings_Bytes(), 0},
            {"ParGen.xml", "<Par_Gen>" + QByteArray(File_Limit::Xml_File, ' ') + "</Par_Gen>", 1089},
            {"bin/bank.bin", Image(int(File_Limit::Image_File), 1), 0},
            {"bin/bankK2.bin", Image(int(File_Limit::Image_File) + 1, 1), 1089},
            {"history.csv", "date_time,mode\n", 0},
            {"history.csv", "mode,date_time\n", 1090},
            {"report-details.json", "{\"customer\":\"ACME\"}", 0},
            {"report-details.json", "{\"customer\":5}", 1090},
            {"report-details.json", "[\"ACME\"]", 1090},
            {"notes.txt", "x", Configuration_Texts::Foreign_Entry},
        };
        for (const auto& [file, bytes, reason] : cases) {
            // A configuration named "Plant" that holds this single file.
            Configuration_Content content{"Plant", {{file, bytes}}};
            const Configuration_Result result =
                Check_Configuration_Content(content, Configuration_Texts::Import_Failed);
            // On mismatch, the file name and the reason actually returned are logged.
            QVERIFY2(result.reason == reason, qPrintable(file + QStringLiteral(": ") + QString::number(result.reason)));
            QVERIFY(result.ok() == (reason == 0));
            // For a refusal, the detail starts with the relative file name.
            QVERIFY(reason == 0 || result.detail.startsWith(file));
        }
    }

#ifdef Q_OS_UNIX
    // A FIFO in a configuration folder is never opened by an export (which would wait forever) and
    // does not travel.
    void export_leaves_out_what_is_no_file()
    {
        Test_Projects projects;
        projects.Write("Plant/ParGen.xml", Settings_Bytes());
        // mkfifo returns 0 on success. It puts a FIFO where the history file would be.
        QCOMPARE(::mkfifo(QFile::encodeName(projects.File("Plant/history.csv")).constData(), 0600), 0);
        const QString archive = projects.Program() + "/plant.zip";
        QVERIFY(Export_Configuration(projects.Path(), "Plant", archive).ok());
        Configuration_Content content;
        // Reads the written archive back, to see which files it actually holds.
        QVERIFY(Read_Configuration_Archive(archive, content).ok());
        QCOMPARE(content.files.keys(), QStringList{"ParGen.xml"});
    }
#endif

    void damaged_archives_are_refused_data()
    {
        // A percentage of the exported archive to keep. For example, a 1000-byte archive with keep
        // 50 is cut to 500 bytes.
        QTest::addColumn<int>("keep"); // bytes of a sound archive kept; -1: not an archive at all
        QTest::newRow("truncated to half") << 50;
        // Keeping 95 percent cuts off the end of the file, where a zip keeps its central directory
        // and end record.
        QTest::newRow("central directory cut off") << 95;
        QTest::newRow("not an archive") << -1;
    }

    void damaged_archives_are_refused()
    {
        QFETCH(int, keep);
        Test_Projects projects;
        projects.Write("Plant/ParGen.xml", Settings_Bytes());
        projects.Write("Plant/bin/bankK1.bin", Image(2048, 9));
        const QString archive = projects.Program() + "/plant.zip";
        QVERIFY(Export_Configuration(projects.Path(), "Plant", archive).ok());
        QFile file(archive);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The file is emptied and refilled with text, so it no longer starts as a zip.
        if (keep < 0) {
            file.resize(0);
            file.write("This is not an archive.\n");
        } else {
            // Truncates the file to size·keep/100 bytes, rounded down by integer division.
            QVERIFY(file.resize(file.size() * keep / 100));
        }
        file.close();
        const QStringList before = projects.Listing();
        const Configuration_Result result = Import_Configuration(projects.Path(), archive, "Plant 2");
        QCOMPARE(result.message, Configuration_Texts::Import_Failed);
        QCOMPARE(result.reason, Configuration_Texts::Damaged_Archive);
        // A damaged archive must create nothing, not even an empty folder named "Plant 2".
        QCOMPARE(projects.Listing(), before);
    }

    // Odd files in an archive's place: refused at once, never waited on or read whole.
    void odd_files_are_refused()
    {
        Test_Projects projects;
        projects.Write("Plant/ParGen.xml", Settings_Bytes());
        const QString oversized = projects.Program() + "/big.zip";
        {
            QFile file(oversized);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Extends an empty file to 2·Archive_Unpacked_Limit + 1 zero bytes. Only its size
            // makes it unacceptable.
            QVERIFY(file.resize(2 * Archive_Unpacked_Limit + 1));
        }
        const Configuration_Result too_big = Import_Configuration(projects.Path(), oversized, "Plant 2");
        QCOMPARE(too_big.message, Configuration_Texts::Import_Failed);
        // Refused as Too_Big, and the target folder is not created.
        QCOMPARE(too_big.reason, Configuration_Texts::Too_Big);
        QVERIFY(!QFileInfo::exists(projects.File("Plant 2")));
#ifdef Q_OS_UNIX
        const QString fifo = projects.Program() + "/fifo.zip";
        // Opening a FIFO for reading would wait for a writer. The import must refuse it as a file
        // that is not regular, not wait on it.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const Configuration_Result from_fifo = Import_Configuration(projects.Path(), fifo, "Plant 3");
        QCOMPARE(from_fifo.reason, Configuration_Texts::Read_Failed);
        QVERIFY2(from_fifo.detail.contains("not a regular file"), qPrintable(from_fifo.detail));
        QVERIFY(!QFileInfo::exists(projects.File("Plant 3")));
#else
        // The size check above has already run before the test is marked as skipped.
        QSKIP("Windows has no FIFO files; its named pipes live outside the file system's folders");
#endif
    }

    void export_failures_leave_no_file()
    {
        Test_Projects projects;
        projects.Write("Plant/ParGen.xml", Settings_Bytes());
        // No configuration named "Gone" exists, so the export fails before any archive is written.
        const Configuration_Result missing =
            Export_Configuration(projects.Path(), "Gone", projects.Program() + "/x.zip");
        QCOMPARE(missing.message, Configuration_Texts::No_Such_Configuration);
        const QString into_missing_folder = projects.Program() + "/no/such/folder/x.zip";
        // The target's folders do not exist, so the archive cannot be written. This is reported as
        // Write_Failed.
        const Configuration_Result unwritable = Export_Configuration(projects.Path(), "Plant", into_missing_folder);
        QCOMPARE(unwritable.message, Configuration_Texts::Export_Failed);
        QCOMPARE(unwritable.reason, Configuration_Texts::Write_Failed);
        // Neither failed export may leave the x.zip of its first call beside PROJECTS.
        QVERIFY(!QFileInfo::exists(projects.Program() + "/x.zip"));
    }
};

// Creates the application object and runs every private slot above as a test.
QTEST_MAIN(Test_Configuration_Archives)

#include "test_configuration_archives.moc"
