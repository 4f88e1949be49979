/*
 * Tests sw58302-tool on files that other processes share. Two chains of tool runs change one
 * configuration at once and must lose no change. A lock held by this process must stop set,
 * build-images, rename and delete from touching anything. A link planted by another user in a
 * sticky folder must not be followed. Names that break on other systems must be refused before any
 * folder is made. Control characters from names and settings must reach the terminal only in
 * escaped form. Set_Lane advances only through QProcess signals, so two lanes interleave while
 * QTRY_VERIFY_WITH_TIMEOUT spins the event loop.
 */
#include "archives/ConfigurationArchive.h"
#include "common/FolderLock.h"
#include "settings/ParGenModel.h"
#include "support/TestFiles.h"
#include "support/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

// sw58302-tool on files that other processes share: two tools at once on one configuration, a
// lock held by another program, names that break on other systems (called in this process), and
// what reaches a terminal; the others run the real program as separate processes.
namespace {

// One script of tool calls, one after another, each started when the one before ended: `set`
// of one field to 1, 2, ... count (plus base), each followed by `show --json`, which must find
// the value just set. Another writer that undid it in between is a lost change.
class Set_Lane : public QObject
{
public:
    // base is added to each step number. With base 1000 and count 60 the lane sets 1001 to 1060 in
    // turn.
    Set_Lane(const QString& conf, const QString& field, int base, int count)
        : m_conf(conf)
        , m_field(field)
        , m_base(base)
        , m_count(count)
    {
        // Each finished signal moves the lane one phase on. The next process is started only from
        // here, so m_process never starts while it is still running.
        connect(&m_process, &QProcess::finished, this, &Set_Lane::Step_Ended);
    }

    // Only the first set starts here. All later calls need the event loop to run.
    void Start() { Run_Set(); }
    bool Done() const { return m_done; }
    const QStringList& Failures() const { return m_failures; }
    // This is the value the file must hold after the last step, for example 1000 + 60 = 1060.
    QString Last_Value() const { return QString::number(m_base + m_count); }

private:
    // m_step is raised before each set, so the first value is base + 1 and the last is base +
    // count.
    QString Value() const { return QString::number(m_base + m_step); }

    void Run_Set()
    {
        ++m_step;
        m_checking = false;
        // The argument has the form field=value, for example "Port_Master_TO=1001".
        m_process.start(QStringLiteral(SW58302_TOOL), {"set", m_conf, m_field + "=" + Value()});
    }

    // Each step has two phases, told apart by m_checking: a set, then a show --json that reads
    // back what the set wrote.
    void Step_Ended(int exit_code, QProcess::ExitStatus status)
    {
        const QByteArray out = m_process.readAllStandardOutput();
        const QByteArray err = m_process.readAllStandardError();
        // A crash or a nonzero exit in either phase ends the lane at once. m_done is set so the
        // test stops waiting instead of running into the timeout.
        if (status != QProcess::NormalExit || exit_code != 0) {
            m_failures << QStringLiteral("%1=%2 %3: exit %4 %5")
                              .arg(m_field, Value(), m_checking ? "show" : "set")
                              .arg(exit_code)
                              .arg(QString::fromUtf8(err));
            m_done = true;
            return;
        }
        if (!m_checking) {
            m_checking = true;
            m_process.start(QStringLiteral(SW58302_TOOL), {"show", m_conf, "--json"});
            return;
        }
        // A field missing from the JSON reads as an empty string, so it is recorded as undone too.
        const QString found = QJsonDocument::fromJson(out).object().value(m_field).toString();
        if (found != Value()) {
            m_failures << QStringLiteral("%1=%2 was undone: %3").arg(m_field, Value(), found);
        }
        // The lane ends after the check for step count. Otherwise the next set starts.
        if (m_step >= m_count) {
            m_done = true;
            return;
        }
        Run_Set();
    }

    QString m_conf;
    QString m_field;
    int m_base;
    int m_count;
    int m_step = 0;
    bool m_checking = false;
    bool m_done = false;
    QStringList m_failures;
    QProcess m_process;
};

} // namespace

class Test_Tool_Shared_Files : public QObject
{
    Q_OBJECT

private slots:
    // The two lanes change different fields of the same ParGen.xml. A set that rewrote the file
    // from a copy read before the other lane's set would bring back the older value, and that
    // lane's next show would report it.
    void two_tools_setting_one_configuration_lose_no_change()
    {
        QTemporaryDir dir;
        const QString conf = dir.filePath("PROJECTS/Line1");
        QVERIFY(Write_File(conf + "/ParGen.xml", ParGen_Xml_Bytes(ParGen_Defaults_Without_File())));
        // 60 steps of two runs each make 120 runs per lane, all within the 240 s the test waits.
        constexpr int kSets = 60;
        Set_Lane time_out(conf, "Port_Master_TO", 1000, kSets);
        Set_Lane address(conf, "Ethernet_IP4", 100, kSets);
        time_out.Start();
        address.Start();
        QTRY_VERIFY_WITH_TIMEOUT(time_out.Done() && address.Done(), 240000);
        QVERIFY2(time_out.Failures().isEmpty(), qPrintable(time_out.Failures().join('\n')));
        QVERIFY2(address.Failures().isEmpty(), qPrintable(address.Failures().join('\n')));
        TParGen_Values values;
        QVERIFY(Read_ParGen_File(conf + "/ParGen.xml", values).ok());
        QCOMPARE(values.Port_Master_TO, time_out.Last_Value());
        // Setting Ethernet_IP4 is expected to land in Ethernet_IP[3].
        QCOMPARE(values.Ethernet_IP[3], address.Last_Value());
        // The lock goes with the last writer.
        QVERIFY(!QFileInfo::exists(QDir(conf).filePath(Folder_Lock_File_Name())));
    }

    void a_writer_that_cannot_get_the_lock_changes_nothing()
    {
        QTemporaryDir dir;
        const QString program = dir.path();
        const QString conf = dir.filePath("PROJECTS/Line1");
        const QByteArray stored = ParGen_Xml_Bytes(ParGen_Defaults_Without_File());
        QVERIFY(Write_File(conf + "/ParGen.xml", stored));
        // The lock is held by this test process, so the separately started tool must find it
        // taken.
        Folder_Lock held(conf);
        QVERIFY(held.Acquire().ok());
        // The path is written with native separators, as the tool prints it on each system.
        const QString busy = "Another program is changing this configuration right now; nothing was changed. Try "
                             "again in a moment: "
                             + QDir::toNativeSeparators(conf);

        Tool_Run run = Run_Tool_Process({"set", conf, "Port_Master_TO=2000"});
        QCOMPARE(run.exit_code, 1);
        // Standard error must hold exactly this line and nothing more. The file must be byte for
        // byte as stored.
        QCOMPARE(QString::fromUtf8(run.err), "sw58302-tool set: " + busy + "\n");
        QCOMPARE(Read_File_Or_Missing(conf + "/ParGen.xml"), stored);

        // For build-images only the busy message is required, and no image file may appear.
        run = Run_Tool_Process({"build-images", conf});
        QCOMPARE(run.exit_code, 1);
        QVERIFY2(QString::fromUtf8(run.err).contains(busy), run.err.constData());
        QVERIFY(!QFileInfo::exists(conf + "/bin/bank.bin"));

        // rename and delete take the program folder and a configuration name. The folder must
        // still be there under its old name.
        run = Run_Tool_Process({"rename", program, "Line1", "Line2"});
        QCOMPARE(run.exit_code, 1);
        QCOMPARE(QString::fromUtf8(run.err), "sw58302-tool rename: " + busy + "\n");
        QVERIFY(QFileInfo(conf).isDir());

        run = Run_Tool_Process({"delete", program, "Line1"});
        QCOMPARE(run.exit_code, 1);
        QVERIFY(QFileInfo(conf).isDir());
    }

    void outputs_named_by_the_user_refuse_a_planted_link_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("report --html") << "html";
        QTest::newRow("report --pdf") << "pdf";
        QTest::newRow("export") << "export";
    }

    void outputs_named_by_the_user_refuse_a_planted_link()
    {
#ifndef Q_OS_UNIX
        QSKIP("Links of other users in shared folders are a Unix matter");
#else
        QFETCH(QString, command);
        // Only root can give the link another owner with lchown.
        if (::geteuid() != 0) {
            QSKIP("Planting a link of another user needs root");
        }
        if (command == "export" && !Configuration_Archives_Available()) {
            QSKIP("A build without archives has no export");
        }
        QTemporaryDir dir;
        QVERIFY(
            Write_File(dir.filePath("PROJECTS/Line1/ParGen.xml"), ParGen_Xml_Bytes(ParGen_Defaults_Without_File())));
        // A folder like /tmp, and in it a link that the user nobody planted to the user's own file.
        const QString shared = dir.filePath("tmp");
        QVERIFY(QDir().mkpath(shared));
        // 01777 lets everyone write into the folder and sets the sticky bit.
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
        const QString victim = dir.filePath("victim.txt");
        QVERIFY(Write_File(victim, "precious"));
        const QString planted = shared + "/out." + command;
        QVERIFY(QFile::link(victim, planted));
        // lchown changes the owner of the link itself and not of victim.txt. A group of -1 leaves
        // the group as it is.
        QCOMPARE(::lchown(QFile::encodeName(planted).constData(), 65534, static_cast<gid_t>(-1)), 0);

        // export takes the program folder and a name, while report takes the configuration folder
        // and one output option.
        const QStringList line = command == "export"
                                     ? QStringList{"export", dir.path(), "Line1", planted}
                                     : QStringList{"report", dir.filePath("PROJECTS/Line1"), "--" + command, planted};
        const Tool_Run run = Run_Tool_Process(line);
        QCOMPARE(run.exit_code, 1);
        // The run fails with a message naming the link, and the file behind it is left untouched.
        QVERIFY2(QString::fromUtf8(run.err).contains(planted
                                                     + " is a link that belongs to another user, in a folder "
                                                       "that others may write to. It is not followed"),
                 run.err.constData());
        QCOMPARE(Read_File_Or_Missing(victim), QByteArray("precious"));

        // The user's own link there is followed.
        QFile::remove(planted);
        // The same link made again by the test's own user is followed, and the output overwrites
        // victim.txt.
        QVERIFY(QFile::link(victim, planted));
        QCOMPARE(Run_Tool_Process(line).exit_code, 0);
        QVERIFY(Read_File_Or_Missing(victim) != QByteArray("precious"));
#endif
    }

    void names_that_break_elsewhere_are_refused_data()
    {
        QTest::addColumn<QStringList>("arguments"); // after PROGRAM_DIR
        QTest::addColumn<QString>("message");
        const QString case_only = "A configuration of that name already exists, written in other letter case.";
        const QString device = "The name is reserved by Windows for a device (CON, PRN, AUX, NUL, COM1 to COM9, "
                               "LPT1 to LPT9), also with an extension.";
        const QString hidden = "The name must not hold control characters or marks that turn the writing direction.";
        // "plant" differs from the existing "Plant" only in letter case.
        QTest::newRow("new beside Plant") << QStringList{"new", "plant"} << case_only;
        QTest::newRow("new CON") << QStringList{"new", "CON"} << device;
        // A device name is refused even with an extension.
        QTest::newRow("new aux.txt") << QStringList{"new", "aux.txt"} << device;
        QTest::newRow("new leading dot") << QStringList{"new", ".hidden"}
                                         << "The name must not begin with a dot or a blank.";
        QTest::newRow("new trailing dot")
            << QStringList{"new", "plant2."} << "The name must not end with a blank or a dot.";
        QTest::newRow("new escape") << QStringList{"new", "red\x1b[31m"} << hidden;
        QTest::newRow("rename to NUL") << QStringList{"rename", "Plant", "NUL"} << device;
        QTest::newRow("rename to a right-to-left name")
            << QStringList{"rename", "Plant", QString("a") + QChar(0x202e) + "b"} << hidden;
        QTest::newRow("duplicate beside Plant") << QStringList{"duplicate", "Plant", "PLANT"} << case_only;
        QTest::newRow("duplicate to COM1") << QStringList{"duplicate", "Plant", "com1"} << device;
    }

    // Each row gets its own folder holding only the configuration Plant.
    void names_that_break_elsewhere_are_refused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(Write_File(dir.filePath("PROJECTS/Plant/ParGen.xml"), "<Par_Gen/>"));
        QStringList line = arguments;
        // The program folder goes right after the command, so {"rename","Plant","NUL"} becomes
        // {"rename", dir, "Plant", "NUL"}.
        line.insert(1, dir.path());
        const Tool_Run run = Call_Tool(line);
        QCOMPARE(run.exit_code, 1);
        QCOMPARE(QString::fromUtf8(run.err), "sw58302-tool " + arguments.first() + ": " + message + "\n");
        // Hidden entries are listed too, so neither a new folder nor a renamed one may appear
        // beside Plant.
        QCOMPARE(QDir(dir.filePath("PROJECTS")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"Plant"});
    }

    void nothing_printed_moves_the_terminal()
    {
        QTemporaryDir dir;
        Tool_Run run;
#ifdef Q_OS_UNIX
        // Folders made by other means still list, written out. (Windows holds no control
        // characters in file names.)
        const QString red = "red\x1b[31mX";
        const QString turned = QString("invoice") + QChar(0x202e) + "fdp.exe";
        const QString two_lines = "one\ntwo";
        for (const QString& name : {red, turned, two_lines}) {
            QVERIFY(QDir().mkpath(dir.filePath("PROJECTS/" + name)));
        }
        run = Run_Tool_Process({"list", dir.path()});
        QCOMPARE(run.exit_code, 0);
        QStringList listed = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
        listed.sort();
        QCOMPARE(listed, (QStringList{"invoice\\u202efdp.exe", "one\\x0atwo", "red\\x1b[31mX"}));
#endif
        // An error that names what the user typed.
        run = Run_Tool_Process({"delete", dir.path(), "gone\x1b]0;title\a"});
        QCOMPARE(run.exit_code, 1);
        QVERIFY2(run.err.endsWith("gone\\x1b]0;title\\x07\n"), run.err.constData());
        QVERIFY(!run.err.contains('\x1b'));

        // Settings shown in words and as JSON: the words written out, the JSON still valid and
        // reading back the very same text.
#ifdef Q_OS_UNIX
        const QString conf = dir.filePath("PROJECTS/" + red);
#else
        const QString conf = dir.filePath("PROJECTS/Plain");
        QVERIFY(QDir().mkpath(conf));
#endif
        TParGen_Values values = ParGen_Defaults_Without_File();
        // A device list entry holds U+202E between 1 and 2.
        values.Port_0_Devices = {QString("1") + QChar(0x202e) + "2"};
        QVERIFY(Write_File(conf + "/ParGen.xml", ParGen_Xml_Bytes(values)));
        run = Run_Tool_Process({"show", conf});
        QCOMPARE(run.exit_code, 0);
        QVERIFY2(run.out.contains("Slave port 0 IDs:  1\\u202e2\n"), run.out.constData());
        run = Run_Tool_Process({"show", conf, "--json"});
        QCOMPARE(run.exit_code, 0);
        // The JSON holds no raw U+202E, yet parsing it must give back the very same string.
        QVERIFY(!QString::fromUtf8(run.out).contains(QChar(0x202e)));
        QJsonParseError error{};
        const QJsonDocument json = QJsonDocument::fromJson(run.out, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(json.object().value("Port_0_Devices").toVariant().toStringList(), values.Port_0_Devices);
    }
};

// Runs without a Gui application; the tool runs this slot needs are started as processes of their
// own.
QTEST_GUILESS_MAIN(Test_Tool_Shared_Files)
#include "test_tool_shared_files.moc"
