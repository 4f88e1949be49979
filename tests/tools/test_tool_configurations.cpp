/*
 * Tests the configuration subcommands of sw58302-tool (help, list, new, duplicate, rename, delete,
 * show, set, export, import) by running each one through Call_Tool inside a fresh temporary
 * program folder. Program_Dir owns that folder for one test: it runs commands there, writes
 * fixture files, reads results back and lists the folder tree. Expected error lines are built as
 * "sw58302-tool <command>: " followed by an entry from the default text table, so the tests follow
 * the table rather than fixed wording. Data-driven tests pair a *_data slot that adds rows with a
 * slot that fetches one row per run.
 */
#include "archives/ConfigurationArchive.h"
#include "language/ULanguage.h"
#include "settings/ParGenModel.h"
#include "settings/ParGenRules.h"
#include "settings/ParGenWords.h"
#include "state/RunTexts.h"
#include "support/ToolRun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// The configuration commands of sw58302-tool, called in this process in a program folder of their
// own and judged by exit status, output and the files left behind.
namespace {

// Result of one call; exit_code stays -1 unless the call fills it.
struct Text_Run
{
    int exit_code = -1;
    QString out;
    QString err;
};

// One temporary program folder per test, removed with the object unless the test failed.
class Program_Dir
{
public:
    // Every test starts with an empty PROJECTS folder, the place where new, duplicate, rename,
    // delete and import are expected to act.
    Program_Dir() { QDir(m_dir.path()).mkpath("PROJECTS"); }
    // A failed test leaves its folder on disk so the files can be inspected; otherwise
    // QTemporaryDir removes it on destruction.
    ~Program_Dir() { m_dir.setAutoRemove(!QTest::currentTestFailed()); }

    QString Path(const QString& relative = {}) const
    {
        // An empty relative path gives the folder itself, for example as the program-folder
        // argument of commands.
        return relative.isEmpty() ? m_dir.path() : m_dir.filePath(relative);
    }

    // The command in this process, in this folder (also its HOME, so that the system trash, if
    // the tool finds one, lies inside it too).
    Text_Run Run(const QStringList& arguments) const
    {
        const Tool_Run run = Call_Tool(arguments, {Path()});
        // Output is decoded as UTF-8 so it can be compared with QString messages from the text
        // table.
        return {run.exit_code, QString::fromUtf8(run.out), QString::fromUtf8(run.err)};
    }

    void Write(const QString& relative, const QByteArray& bytes) const
    {
        // Parent folders are made first because opening a QFile for writing does not create them;
        // "PROJECTS/Line1/bin/bank.bin" creates PROJECTS/Line1/bin.
        QDir(Path()).mkpath(QFileInfo(Path(relative)).path());
        QFile file(Path(relative));
        // On failure QVERIFY returns from this helper and marks the test failed, but the calling
        // test keeps running.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray Read(const QString& relative) const
    {
        QFile file(Path(relative));
        // A missing file reads as "<missing>", so comparing it with expected bytes fails visibly
        // instead of matching an empty read.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Each entry is a path relative to the listed folder plus its size, hidden entries included,
    // sorted. Two listings are equal only if nothing was added, removed or resized.
    QStringList Listing(const QString& relative = "PROJECTS") const
    {
        QStringList entries;
        QDirIterator it(Path(relative), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            entries << QDir(Path(relative)).relativeFilePath(path) + " " + QString::number(QFileInfo(path).size());
        }
        entries.sort();
        return entries;
    }

private:
    QTemporaryDir m_dir;
};

// Defaults with two slave IDs on port 0, so show has a non-empty list to print ("5, 12") and set
// has something to preserve.
TParGen_Values Stored_Values()
{
    TParGen_Values values = ParGen_Defaults_Without_File();
    values.Port_0_Devices = {"5", "12"};
    return values;
}

// Loads the default texts before indexing, so expected messages come from the default table.
QString Message(int index)
{
    Load_Default_Texts();
    return Text_Table()[index];
}

} // namespace

class Test_Tool_Configurations : public QObject
{
    Q_OBJECT

private slots:
    // One row per configuration command, nine in all.
    void every_command_has_help_data()
    {
        QTest::addColumn<QString>("command");
        for (const char* command :
             {"list", "show", "set", "new", "duplicate", "rename", "delete", "export", "import"}) {
            QTest::newRow(command) << command;
        }
    }

    // Help must print a Usage line naming the command and an exit-status section. The bare command
    // with no arguments is a usage error (2), and the top-level help lists the command indented by
    // two spaces.
    void every_command_has_help()
    {
        QFETCH(QString, command);
        Program_Dir program;
        const Text_Run run = program.Run({command, "--help"});
        QCOMPARE(run.exit_code, 0);
        QVERIFY2(run.out.startsWith("Usage: sw58302-tool " + command + " "), qPrintable(run.out));
        QVERIFY(run.out.contains("Exit status"));
        QCOMPARE(program.Run({command}).exit_code, 2);
        QVERIFY(program.Run({"--help"}).out.contains("  " + command + " "));
    }

    // The steps share one folder and depend on order: Line1 is created and filled, Line2 comes
    // from the duplicate, and the later rename to Line2 fails because of it.
    void list_new_duplicate_rename()
    {
        Program_Dir program;
        QCOMPARE(program.Run({"new", program.Path(), "Line1"}).exit_code, 0);
        QVERIFY(QFileInfo(program.Path("PROJECTS/Line1/bin")).isDir());
        program.Write("PROJECTS/Line1/ParGen.xml", ParGen_Xml_Bytes(Stored_Values()));
        program.Write("PROJECTS/Line1/bin/bank.bin", "image");

        // Creating an existing name again is refused with status 1 and entry 106.
        Text_Run run = program.Run({"new", program.Path(), "Line1"});
        QCOMPARE(run.exit_code, 1);
        QCOMPARE(run.err, "sw58302-tool new: " + Message(106) + "\n");
        // An empty name and a name that climbs out of PROJECTS are refused, each with its own
        // entry.
        QCOMPARE(program.Run({"new", program.Path(), ""}).err, "sw58302-tool new: " + Message(107) + "\n");
        QCOMPARE(program.Run({"new", program.Path(), "../x"}).err, "sw58302-tool new: " + Message(105) + "\n");

        QCOMPARE(program.Run({"duplicate", program.Path(), "Line1", "Line2"}).exit_code, 0);
        // The duplicate copies ParGen.xml byte for byte, but the next check shows bin contents are
        // not copied.
        QCOMPARE(program.Read("PROJECTS/Line2/ParGen.xml"), ParGen_Xml_Bytes(Stored_Values()));
        QVERIFY(!QFileInfo::exists(program.Path("PROJECTS/Line2/bin/bank.bin")));
        run = program.Run({"duplicate", program.Path(), "Missing", "Line3"});
        QCOMPARE(run.exit_code, 1);
        // The message entry is followed directly by the missing name, with no separator added.
        QCOMPARE(run.err, "sw58302-tool duplicate: " + Message(227) + "Missing\n");

        // Tessaly.xml names Line1 as open: the rename follows it there.
        program.Write("Tessaly.xml", "<Conf_Settings><lastproj><projectname>Line1</projectname></lastproj>"
                                     "<lastlang><language>Deutsch</language></lastlang></Conf_Settings>");
        // Refused because Line2 already exists from the duplicate above.
        QCOMPARE(program.Run({"rename", program.Path(), "Line1", "Line2"}).exit_code, 1);
        QCOMPARE(program.Run({"rename", program.Path(), "Line1", "Line One"}).exit_code, 0);
        // Renaming the open configuration rewrites its name in Tessaly.xml and leaves the other
        // settings, such as the language, as they were.
        QVERIFY(program.Read("Tessaly.xml").contains("<projectname>Line One</projectname>"));
        QVERIFY(program.Read("Tessaly.xml").contains("<language>Deutsch</language>"));

        run = program.Run({"list", program.Path()});
        QCOMPARE(run.exit_code, 0);
        // list prints one name per line; sorting here makes the check independent of the tool's
        // order.
        QStringList listed = run.out.split('\n', Qt::SkipEmptyParts);
        listed.sort();
        QCOMPARE(listed, (QStringList{"Line One", "Line2"}));
        // A program folder that does not exist is an error, not an empty list.
        QCOMPARE(program.Run({"list", program.Path("nowhere")}).exit_code, 1);
    }

    void delete_moves_to_a_trash()
    {
        Program_Dir program;
        program.Write("PROJECTS/Line1/ParGen.xml", "<Par_Gen/>");
        program.Write("Tessaly.xml",
                      "<Conf_Settings><lastproj><projectname>Line1</projectname></lastproj></Conf_Settings>");
        QCOMPARE(program.Run({"delete", program.Path(), "Line1"}).exit_code, 0);
        QVERIFY(!QFileInfo::exists(program.Path("PROJECTS/Line1")));
        // Either serialisation of an empty project name is accepted.
        QVERIFY(program.Read("Tessaly.xml").contains("<projectname></projectname>")
                || program.Read("Tessaly.xml").contains("<projectname/>"));
        // Kept in a trash: the system's (inside the temporary home) or PROJECTS/.trash. Never in the
        // working folder, where a trash that cannot be set up could put it.
        QStringList kept;
        // Searches the whole program folder, hidden entries included, for every ParGen.xml; with
        // Line1 gone, exactly one copy must remain.
        QDirIterator it(program.Path(), {"ParGen.xml"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            kept << QDir(program.Path()).relativeFilePath(it.next());
        }
        QCOMPARE(kept.size(), 1);
        // A trashed entry is named starting with "Line1 " in PROJECTS/.trash, or lies under
        // xdg/Trash/files/.
        QVERIFY2(kept.first().startsWith("PROJECTS/.trash/Line1 ") || kept.first().startsWith("xdg/Trash/files/"),
                 qPrintable(kept.first()));
        const Text_Run again = program.Run({"delete", program.Path(), "Line1"});
        // A second delete finds nothing, so it fails like duplicate with a missing source.
        QCOMPARE(again.exit_code, 1);
        QCOMPARE(again.err, "sw58302-tool delete: " + Message(227) + "Line1\n");
    }

    void show_names_the_master_interface_data()
    {
        // Rows pair a device type and a stored master choice with the interface name show must
        // print.
        QTest::addColumn<int>("device_type");
        QTest::addColumn<int>("master_choice");
        QTest::addColumn<QString>("interface");
        QTest::newRow("no Ethernet, RS232 master") << 0 << 0 << "RS232";
        QTest::newRow("no Ethernet, RS485 master") << 0 << 1 << "RS485 0";
        QTest::newRow("1xRS232 2xRS485, RS485 master") << 1 << 1 << "RS485 0";
        // Three RS485 ports: the master is RS485 0 whatever the stored choice says.
        QTest::newRow("3xRS485, choice RS232") << 2 << 0 << "RS485 0";
        QTest::newRow("3xRS485, choice RS485") << 2 << 1 << "RS485 0";
    }

    // The same words as the report's, from the device type and the master choice.
    void show_names_the_master_interface()
    {
        // Both the tool's output and Port_Interface are checked, so the command and the function
        // it is compared with give the same name.
        QFETCH(int, device_type);
        QFETCH(int, master_choice);
        QFETCH(QString, interface);
        Program_Dir program;
        TParGen_Values values = Stored_Values();
        values.Device_Type_Type = device_type;
        values.Port_Master_Serial = master_choice;
        program.Write("PROJECTS/Line1/ParGen.xml", ParGen_Xml_Bytes(values));
        const Text_Run run = program.Run({"show", program.Path("PROJECTS/Line1")});
        QCOMPARE(run.exit_code, 0);
        QVERIFY2(run.out.contains("Master port:       " + interface + ", 115200 baud"), qPrintable(run.out));
        QCOMPARE(Port_Interface(values, ParGen_Group::Master_Port), interface);
    }

    void show_in_words_and_json()
    {
        Program_Dir program;
        program.Write("PROJECTS/Line1/ParGen.xml", ParGen_Xml_Bytes(Stored_Values()));
        Text_Run run = program.Run({"show", program.Path("PROJECTS/Line1")});
        QCOMPARE(run.exit_code, 0);
        // The stored defaults give device type 1 and the RS232 master port.
        QVERIFY2(run.out.contains("Device type:       1 With Ethernet Port (1xRS232, 2xRS485)\n"), qPrintable(run.out));
        QVERIFY(run.out.contains("Master port:       RS232, 115200 baud, parity NONE, 1 Stop Bits\n"));
        QVERIFY(run.out.contains("Master time-out:   1000 ms\n"));
        QVERIFY(run.out.contains("Slave port 0 IDs:  5, 12\n"));
        QVERIFY(run.out.contains("Slave port 1 IDs:  (none)\n"));
        QVERIFY(run.out.contains("Ethernet address:  192.168.0.10\n"));
        // The gateway is still printed while Ethernet_EN_GAT is false, marked "(not used)".
        QVERIFY(run.out.contains("Ethernet gateway:  192.168.0.1 (not used)\n"));

        run = program.Run({"show", program.Path("PROJECTS/Line1"), "--json"});
        QCOMPARE(run.exit_code, 0);
        const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
        // The JSON form has one key per stored value (27), with raw values: Port_0_Baud is the
        // list index 7, the time-out stays text and the flag is a boolean.
        QCOMPARE(json.size(), 27);
        QCOMPARE(json["Device_Type_Type"].toInt(), 1);
        QCOMPARE(json["Port_0_Baud"].toInt(), 7);
        QCOMPARE(json["Port_Master_TO"].toString(), QString("1000"));
        QCOMPARE(json["Port_0_Devices"].toVariant().toStringList(), (QStringList{"5", "12"}));
        QCOMPARE(json["Ethernet_EN_GAT"].toBool(), false);

        // Malformed XML and a missing configuration folder are both status 1.
        program.Write("PROJECTS/Bad/ParGen.xml", "<Par_Gen><unclosed>");
        QCOMPARE(program.Run({"show", program.Path("PROJECTS/Bad")}).exit_code, 1);
        QCOMPARE(program.Run({"show", program.Path("PROJECTS/None")}).exit_code, 1);
    }

    void set_writes_as_the_dialog_does()
    {
        Program_Dir program;
        const QString conf = program.Path("PROJECTS/Line1");
        program.Write("PROJECTS/Line1/ParGen.xml", ParGen_Xml_Bytes(Stored_Values()));
        // Values are given as the dialog shows them and stored as it stores them: "9600" becomes
        // baud index 3, "even" becomes parity 1, text such as "0500" and "003" keeps its leading
        // zeros, and Ethernet_IP4 sets Ethernet_IP[3]. Port_Master_StopBits=1 leaves the stored
        // value unchanged.
        const Text_Run run = program.Run({"set", conf, "Port_1_Baud=9600", "Port_Master_Par=even",
                                          "Port_Master_StopBits=1", "Port_Master_TO=0500", "Port_1_Devices=7,003",
                                          "Ethernet_IP4=20", "Ethernet_EN_GAT=1", "Device_Type_Type=2"});
        QCOMPARE(run.exit_code, 0);
        QVERIFY(run.err.isEmpty());
        TParGen_Values expected = Stored_Values();
        expected.Port_1_Baud = 3;
        expected.Port_Master_Par = 1;
        expected.Port_Master_TO = "0500";
        expected.Port_1_Devices = {"7", "003"};
        expected.Ethernet_IP[3] = "20";
        expected.Ethernet_EN_GAT = true;
        expected.Device_Type_Type = 2;
        // The whole file must match, byte for byte, what serialising the expected values gives.
        QCOMPARE(program.Read("PROJECTS/Line1/ParGen.xml"), ParGen_Xml_Bytes(expected));
        // The flag goes back to 0 as well.
        QCOMPARE(program.Run({"set", conf, "Ethernet_EN_GAT=0"}).exit_code, 0);
        expected.Ethernet_EN_GAT = false;
        QCOMPARE(program.Read("PROJECTS/Line1/ParGen.xml"), ParGen_Xml_Bytes(expected));

        // Without a ParGen.xml the dialog's defaults for a new configuration apply.
        QDir(program.Path()).mkpath("PROJECTS/Fresh");
        // Parity is matched without regard to case: "ODD" stores index 2, where "even" above
        // stored 1.
        QCOMPARE(program.Run({"set", program.Path("PROJECTS/Fresh"), "Port_0_Par=ODD"}).exit_code, 0);
        TParGen_Values fresh = ParGen_Defaults_Without_File();
        fresh.Port_0_Par = 2;
        QCOMPARE(program.Read("PROJECTS/Fresh/ParGen.xml"), ParGen_Xml_Bytes(fresh));
    }

    void set_refuses_as_the_dialog_does_data()
    {
        // Status 1 rows break a rule and print its message; status 2 rows are malformed
        // assignments.
        QTest::addColumn<QStringList>("assignments");
        QTest::addColumn<int>("exit_code");
        QTest::addColumn<QString>("message"); // empty: only the exit status is compared
        // Four assignments each break a rule, yet only entry 492 is expected: the first failing
        // rule in the tool's order is the one reported.
        QTest::newRow("first rule first")
            << QStringList{"Device_Type_Type=2", "Port_1_Par=ODD", "Port_1_StopBits=2", "Port_Master_TO=70000"} << 1
            << Message(492);
        QTest::newRow("time-out") << QStringList{"Port_Master_TO=65001"} << 1 << Message(497);
        // A time-out with a blank inside is refused with the same entry as one that is too large.
        QTest::newRow("time-out with a blank") << QStringList{"Port_Master_TO=1 0"} << 1 << Message(497);
        QTest::newRow("RS232 with two stop bits")
            << QStringList{"Device_Type_Type=0", "Port_Master_StopBits=2 Stop Bits"} << 1 << Message(496);
        QTest::newRow("IP octet 3") << QStringList{"Ethernet_IP3=256"} << 1 << Message(500);
        QTest::newRow("gateway checked") << QStringList{"Ethernet_GAT1=300", "Ethernet_EN_GAT=1"} << 1 << Message(506);
        // The message entry for a device list comes from Device_List_Text_Entries for that port.
        QTest::newRow("device ID out of range") << QStringList{"Port_1_Devices=5,251"} << 1
                                                << Message(Device_List_Text_Entries(Slave_Port::Port_1).range_message);
        // "05" counts as the same ID as "5", so the list holds a duplicate even though set stores
        // IDs as text.
        QTest::newRow("device ID twice") << QStringList{"Port_0_Devices=5,05"} << 1
                                         << Message(Device_List_Text_Entries(Slave_Port::Port_0).duplicate_message);
        // Unknown names, missing values, values not in the list, out-of-range indexes and
        // non-numeric flags are usage errors with status 2.
        QTest::newRow("unknown name") << QStringList{"Port_9_Baud=7"} << 2 << QString();
        QTest::newRow("no value") << QStringList{"Port_1_Baud"} << 2 << QString();
        QTest::newRow("not in the list") << QStringList{"Port_1_Baud=9601"} << 2 << QString();
        QTest::newRow("index past the list") << QStringList{"Port_1_Par=3"} << 2 << QString();
        QTest::newRow("flag") << QStringList{"Ethernet_EN_GAT=true"} << 2 << QString();
    }

    void set_refuses_as_the_dialog_does()
    {
        QFETCH(QStringList, assignments);
        QFETCH(int, exit_code);
        QFETCH(QString, message);
        Program_Dir program;
        const QByteArray stored = ParGen_Xml_Bytes(Stored_Values());
        program.Write("PROJECTS/Line1/ParGen.xml", stored);
        const Text_Run run = program.Run(QStringList{"set", program.Path("PROJECTS/Line1")} + assignments);
        QCOMPARE(run.exit_code, exit_code);
        if (!message.isEmpty()) {
            QCOMPARE(run.err, "sw58302-tool set: " + message + "\n");
        }
        // Whatever the failure, ParGen.xml must be unchanged: a refused set writes nothing, not
        // even the valid assignments.
        QCOMPARE(program.Read("PROJECTS/Line1/ParGen.xml"), stored);
    }

    void export_and_import()
    {
        Program_Dir program;
        program.Write("PROJECTS/Line1/ParGen.xml", ParGen_Xml_Bytes(Stored_Values()));
        program.Write("PROJECTS/Line1/bin/bankK2.bin", QByteArray(512, '\x05'));
        const QString archive = program.Path("line1.zip");
        Text_Run run = program.Run({"export", program.Path(), "Line1", archive});
        // Without archive support, export must fail with entry 613 and the rest of the test is
        // skipped.
        if (!Configuration_Archives_Available()) {
            QCOMPARE(run.exit_code, 1);
            QVERIFY(run.err.contains(Message(613)));
            return;
        }
        QCOMPARE(run.exit_code, 0);

        // The name exists: refused, nothing changed; then under another name.
        const QStringList before = program.Listing();
        run = program.Run({"import", program.Path(), archive});
        QCOMPARE(run.exit_code, 1);
        // Importing onto an existing name is refused with the same entry new uses, and the listing
        // shows nothing was written.
        QCOMPARE(run.err, "sw58302-tool import: " + Message(106) + "\n");
        QCOMPARE(program.Listing(), before);
        QCOMPARE(program.Run({"import", program.Path(), archive, "Line1 copy"}).exit_code, 0);
        QCOMPARE(program.Read("PROJECTS/Line1 copy/ParGen.xml"), program.Read("PROJECTS/Line1/ParGen.xml"));
        // The import brings back the bin contents too, unlike duplicate.
        QCOMPARE(program.Read("PROJECTS/Line1 copy/bin/bankK2.bin"), QByteArray(512, '\x05'));

        // A damaged archive: the reason is printed and nothing is left behind.
        QFile::resize(archive, 40);
        const QStringList before_damaged = program.Listing();
        run = program.Run({"import", program.Path(), archive, "Line1 again"});
        QCOMPARE(run.exit_code, 1);
        // Only the start of the message is fixed: entry 223 followed by 606, then whatever reason
        // the archive reader gives.
        QVERIFY2(run.err.startsWith("sw58302-tool import: " + Message(223) + Message(606)), qPrintable(run.err));
        QCOMPARE(program.Listing(), before_damaged);
        // Exporting a configuration that does not exist fails with status 1.
        QCOMPARE(program.Run({"export", program.Path(), "Missing", archive}).exit_code, 1);
    }
};

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(Test_Tool_Configurations)
#include "test_tool_configurations.moc"
