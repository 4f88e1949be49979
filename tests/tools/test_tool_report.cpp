// sw58302-tool report, run as a separate process (it lays out its pages on the Gui application the
// tool's main sets up), and history, called in this process; judged by their exit status, their
// output and the files they leave.
#include "history/UpdateHistory.h"
#include "support/TestFiles.h"
#include "support/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

} // namespace

// Each slot gets a fresh temporary folder from init. It holds the configuration Plant_North with
// its images already built, so the report and the history always have image fingerprints to show.
class Test_Tool_Report : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void Report_Writes_Html_And_Pdf();
    void Language_Beside_The_Tool_From_Another_Folder();
    void Report_Statuses_data();
    void Report_Statuses();
    void Report_Sets_The_Details();
    void History_Lines_And_Json();
    void History_Statuses_data();
    void History_Statuses();

private:
    // Owned by the test and replaced in each init, then reset in cleanup, so no slot sees files
    // that an earlier slot left behind.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Path of Plant_North inside m_dir. Every slot passes it to the tool as the configuration
    // folder.
    QString m_conf;
};

void Test_Tool_Report::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_conf = m_dir->filePath(QStringLiteral("Plant_North"));
    QVERIFY(QDir().mkpath(m_conf));
    // The fixture settings are copied, not referenced, because the tool writes into the
    // configuration folder (images, report-details.json, history).
    QVERIFY(QFile::copy(QStringLiteral(SW58302_FIXTURES "/report/Plant_North/ParGen.xml"),
                        QDir(m_conf).filePath(QStringLiteral("ParGen.xml"))));
    // build-images runs in this process through Call_Tool. The images it leaves are what
    // Image_Fingerprints later reads and what the report and the history list (three images in
    // History_Lines_And_Json).
    QCOMPARE(Call_Tool({QStringLiteral("build-images"), m_conf}).exit_code, 0);
}

void Test_Tool_Report::cleanup()
{
    // A failed slot keeps its folder on disk, so the files it left can still be looked at. A
    // passing slot has its folder removed.
    m_dir->setAutoRemove(!QTest::currentTestFailed());
    // Destroying the QTemporaryDir here is what removes the folder when auto-remove is on, before
    // the next init makes a new one.
    m_dir.reset();
}

void Test_Tool_Report::Report_Writes_Html_And_Pdf()
{
    const QString html = m_dir->filePath(QStringLiteral("report.html"));
    const QString pdf = m_dir->filePath(QStringLiteral("report.pdf"));
    // --language is given a full file path here, not a language name, so the report comes out
    // German whatever the tool would pick by itself.
    const Tool_Run run =
        Run_Tool_Process({QStringLiteral("report"), m_conf, QStringLiteral("--html"), html, QStringLiteral("--pdf"),
                          pdf, QStringLiteral("--language"), QStringLiteral(SW58302_LANGUAGES_DIR "/Deutsch.lng")});
    QCOMPARE(run.exit_code, 0);
    QVERIFY(run.out.contains("wrote"));
    const QString text = QString::fromUtf8(Read_File(html));
    // No update record is appended in this slot, so the report must carry the German line for an
    // empty history.
    for (const char* value : {"Inbetriebnahmeprotokoll", "Plant_North", "ungerade Parität", "5, 12, 33", "10.20.30.40",
                              "Für diese Konfiguration ist kein Update aufgezeichnet."}) {
        QVERIFY2(text.contains(QString::fromUtf8(value)), value);
    }
    // Each image built in init must appear in the report with its SHA-256 digest.
    for (const Image_Fingerprint& image : Image_Fingerprints(m_conf)) {
        QVERIFY(text.contains(QString::fromLatin1(image.Sha256)));
    }
    // Only the PDF signature at the start of the file is checked, not its pages.
    QVERIFY(Read_File(pdf).startsWith("%PDF-"));
}

// The tool reads Tessaly.xml and LANGUAGE/ beside itself, whatever folder it is started in; a
// working folder with files of the same names does not count.
void Test_Tool_Report::Language_Beside_The_Tool_From_Another_Folder()
{
    // The folder program stands in for an installed tool; elsewhere is the working folder it is
    // started from.
    const QString program = m_dir->filePath(QStringLiteral("program"));
    const QString elsewhere = m_dir->filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(program + QStringLiteral("/LANGUAGE")));
    QVERIFY(QDir().mkpath(elsewhere + QStringLiteral("/LANGUAGE")));
#ifdef Q_OS_WIN
    const QString tool = program + QStringLiteral("/sw58302-tool.exe");
#else
    const QString tool = program + QStringLiteral("/sw58302-tool");
#endif
    // The tool binary is copied, so that "beside itself" means the program folder, where the
    // German file and a Tessaly.xml naming Deutsch lie.
    QVERIFY(QFile::copy(QStringLiteral(SW58302_TOOL), tool));
    QVERIFY(QFile::copy(QStringLiteral(SW58302_LANGUAGES_DIR "/Deutsch.lng"),
                        program + QStringLiteral("/LANGUAGE/Deutsch.lng")));
    QVERIFY(Write_File(program + QStringLiteral("/Tessaly.xml"),
                       "<Conf_Settings><lastlang><language>Deutsch</language></lastlang></Conf_Settings>"));
    // Decoys in the working folder: another language named there, and a Deutsch.lng that is not German.
    QVERIFY(QFile::copy(QString::fromUtf8(SW58302_LANGUAGES_DIR "/Fran\u00e7ais.lng"),
                        elsewhere + QStringLiteral("/LANGUAGE/Deutsch.lng")));
    QVERIFY(QFile::copy(QString::fromUtf8(SW58302_LANGUAGES_DIR "/Italiano.lng"),
                        elsewhere + QStringLiteral("/LANGUAGE/Italiano.lng")));
    QVERIFY(Write_File(elsewhere + QStringLiteral("/Tessaly.xml"),
                       "<Conf_Settings><lastlang><language>Italiano</language></lastlang></Conf_Settings>"));

    // Two passes. Without --language, the choice must come from Tessaly.xml beside the tool. With
    // --language Deutsch, the name must resolve to LANGUAGE/Deutsch.lng beside the tool. Either
    // way, reading the working folder would give the Italian choice or the non-German Deutsch.lng,
    // and the German title would be missing.
    for (const QStringList& language :
         {QStringList{}, QStringList{QStringLiteral("--language"), QStringLiteral("Deutsch")}}) {
        const QString html = m_dir->filePath(QStringLiteral("report.html"));
        // The report from the first pass is removed, so the second pass cannot pass on a file it
        // did not write.
        QFile::remove(html);
        // QProcess is used directly because this run needs its own tool path and working folder.
        QProcess process;
        process.setWorkingDirectory(elsewhere);
        process.start(tool, QStringList{QStringLiteral("report"), m_conf, QStringLiteral("--html"), html} + language);
        // A run that takes more than 30 seconds makes waitForFinished return false and fails the
        // test.
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        // No warning about a language that could not be loaded.
        const QByteArray err = process.readAllStandardError();
        QVERIFY2(!err.contains("warning"), err.constData());
        QVERIFY2(QString::fromUtf8(Read_File(html)).contains(QStringLiteral("Inbetriebnahmeprotokoll")),
                 qPrintable(language.join(u' ')));
    }
}

// Rows expect 2 when the arguments themselves are malformed (missing, doubled, unknown or without
// value). They expect 1 when the arguments parse but the run fails on files, language or detail
// length.
void Test_Tool_Report::Report_Statuses_data()
{
    QTest::addColumn<QStringList>("arguments"); // CONF stands for the configuration, OUT for a file
    QTest::addColumn<int>("status");

    QTest::newRow("html") << QStringList{"CONF", "--html", "OUT", "--language", "English"} << 0;
    QTest::newRow("no output named") << QStringList{"CONF"} << 2;
    QTest::newRow("no folder") << QStringList{"--pdf", "OUT"} << 2;
    QTest::newRow("option without value") << QStringList{"CONF", "--pdf"} << 2;
    QTest::newRow("unknown option") << QStringList{"CONF", "--pdf", "OUT", "--fast"} << 2;
    QTest::newRow("two folders") << QStringList{"CONF", "CONF", "--pdf", "OUT"} << 2;
    QTest::newRow("folder missing") << QStringList{"CONF/none", "--pdf", "OUT"} << 1;
    QTest::newRow("language missing") << QStringList{"CONF", "--pdf", "OUT", "--language", "Klingon"} << 1;
    // HUGE becomes the path of the 5 MiB Huge.lng made in Report_Statuses.
    QTest::newRow("language file unreadable") << QStringList{"CONF", "--pdf", "OUT", "--language", "HUGE"} << 1;
    // The output goes into CONF/none, a folder that does not exist, so writing fails. OUT is not
    // used in this row.
    QTest::newRow("output not writable") << QStringList{"CONF", "--pdf", "CONF/none/out.pdf"} << 1;
    // BROKEN becomes a configuration whose ParGen.xml stops inside an open element.
    QTest::newRow("settings not well-formed") << QStringList{"BROKEN", "--html", "OUT"} << 1;
    QTest::newRow("a detail twice") << QStringList{"CONF", "--html", "OUT", "--site", "A", "--site", "B"} << 2;
    // A note of 301 characters is refused with status 1 rather than 2.
    QTest::newRow("a detail too long") << QStringList{"CONF", "--html", "OUT", "--notes", QString(301, u'n')} << 1;
}

void Test_Tool_Report::Report_Statuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    // Broken, Huge.lng and out.file are made anew for every row, since init gives each row a new
    // folder.
    const QString broken = m_dir->filePath(QStringLiteral("Broken"));
    QVERIFY(QDir().mkpath(broken));
    QVERIFY(Write_File(QDir(broken).filePath(QStringLiteral("ParGen.xml")), "<Par_Gen><Port_1_Baud>"));
    // A language file there is, but over the loader's limit: it cannot be read.
    const QString huge = m_dir->filePath(QStringLiteral("Huge.lng"));
    QFile huge_file(huge);
    QVERIFY(huge_file.open(QIODevice::WriteOnly) && huge_file.resize(5 * 1024 * 1024));
    huge_file.close();
    const QString out = m_dir->filePath(QStringLiteral("out.file"));
    // Placeholders are replaced inside each argument, so "CONF/none" becomes m_conf + "/none".
    for (QString& argument : arguments) {
        argument.replace(QStringLiteral("CONF"), m_conf).replace(QStringLiteral("BROKEN"), broken);
        argument.replace(QStringLiteral("HUGE"), huge);
        argument.replace(QStringLiteral("OUT"), out);
    }
    // report goes first, so each row only lists what follows the command.
    arguments.prepend(QStringLiteral("report"));
    const Tool_Run run = Run_Tool_Process(arguments);
    QCOMPARE(run.exit_code, status);
    // out.file must exist exactly when the run succeeds. A failing row that names OUT must leave
    // no file behind, not even a partial one.
    QCOMPARE(QFile::exists(out), status == 0);
    if (status != 0) {
        // Each failure message starts with the command prefix, which a script can match on.
        QVERIFY(run.err.contains("sw58302-tool report: "));
    }
}

// The details given are kept in report-details.json, the others stay as they were, and the
// report shows them.
void Test_Tool_Report::Report_Sets_The_Details()
{
    const QString html = m_dir->filePath(QStringLiteral("report.html"));
    const QString details = QDir(m_conf).filePath(QStringLiteral("report-details.json"));
    // The first run sets all four details at once.
    Tool_Run run = Run_Tool_Process({"report", m_conf, "--html", html, "--customer", "Stadtwerke Süd", "--site",
                                     "Pump station 3", "--technician", "A. Meier", "--notes", "Panel B <left>"});
    QCOMPARE(run.exit_code, 0);
    QJsonObject kept = QJsonDocument::fromJson(Read_File(details)).object();
    // The JSON object must hold exactly these four keys and values, with the text as given, markup
    // characters included.
    QCOMPARE(kept, (QJsonObject{{"customer", "Stadtwerke Süd"},
                                {"site", "Pump station 3"},
                                {"technician", "A. Meier"},
                                {"notes", "Panel B <left>"}}));
    QString text = QString::fromUtf8(Read_File(html));
    // The notes appear with < and > escaped, so they show as text and not as markup. With no
    // --language, the labels and signature lines are expected in English.
    for (const char* value : {"Customer", "Stadtwerke Süd", "Site", "Pump station 3", "Technician", "A. Meier",
                              "Panel B &lt;left&gt;", "Signature of the technician", "Signature of the customer"}) {
        QVERIFY2(text.contains(QString::fromUtf8(value)), value);
    }

    // One detail changed, one cleared; the others kept.
    run = Run_Tool_Process({"report", m_conf, "--html", html, "--site", "Pump station 4", "--notes", ""});
    QCOMPARE(run.exit_code, 0);
    kept = QJsonDocument::fromJson(Read_File(details)).object();
    QCOMPARE(
        kept,
        (QJsonObject{
            {"customer", "Stadtwerke Süd"}, {"site", "Pump station 4"}, {"technician", "A. Meier"}, {"notes", ""}}));

    // A damaged file: the report is made and says why the details are missing.
    QVERIFY(Write_File(details, "{\"customer\": 42}"));
    // The damaged file holds a number where text is expected. The report is still written with
    // status 0.
    run = Run_Tool_Process({"report", m_conf, "--html", html});
    QCOMPARE(run.exit_code, 0);
    text = QString::fromUtf8(Read_File(html));
    QVERIFY(text.contains(QStringLiteral("The report details could not be read: ")));
    // None of the stored values leak into the report once the file cannot be read.
    QVERIFY(!text.contains(QStringLiteral("Stadtwerke")));
}

void Test_Tool_Report::History_Lines_And_Json()
{
    // The record starts in Ethernet mode for this configuration. The fields below fix what the
    // history prints.
    Update_Record record = New_Update_Record(m_conf, Update_Mode::Ethernet);
    // The fixed time carries an offset of 3600 s, which the history prints as +01:00.
    record.When = QDateTime(QDate(2026, 5, 4), QTime(11, 30, 0), Qt::OffsetFromUTC, 3600);
    record.Target = QStringLiteral("10.20.30.40");
    record.Option = 1;
    record.Echo = Echo_Outcome::Answered;
    record.Outcome = Recorded_Outcome::Finished;
    record.Exit_Code = 0;
    // The first record finished with exit code 0.
    QVERIFY(Append_Update_Record(m_conf, record).ok());
    record.Outcome = Recorded_Outcome::Refused;
    // The second record keeps the same fields but is refused and has no exit code.
    record.Exit_Code.reset();
    QVERIFY(Append_Update_Record(m_conf, record).ok());

    Tool_Run run = Call_Tool({QStringLiteral("history"), m_conf});
    QCOMPARE(run.exit_code, 0);
    // trimmed drops the final newline, so split gives one entry per record: 2 here.
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    // Fields are separated by two blanks, and the time is printed with its offset.
    QCOMPARE(lines[0], QByteArray("2026-05-04T11:30:00+01:00  ethernet  10.20.30.40  firmware  no-read-back  "
                                  "echo answered  finished (exit code 0)"));
    QVERIFY(lines[1].endsWith("refused"));

    run = Call_Tool({QStringLiteral("history"), m_conf, QStringLiteral("--json")});
    QCOMPARE(run.exit_code, 0);
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(run.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // Both lines were written by Append_Update_Record, so no line is expected to be skipped.
    QCOMPARE(root.value("skipped_lines").toInt(), 0);
    const QJsonArray records = root.value("records").toArray();
    QCOMPARE(records.size(), 2);
    const QJsonObject first = records[0].toObject();
    // toInt(-1) means a missing exit_code would read as -1 instead of passing as 0.
    QCOMPARE(first.value("exit_code").toInt(-1), 0);
    QCOMPARE(first.value("echo_test").toString(), QStringLiteral("answered"));
    const QJsonArray images = first.value("images").toArray();
    QCOMPARE(images.size(), 3);
    // The second image is bankK1.bin, 2048 bytes long. Its digest must equal the fingerprint of
    // the same image on disk.
    QCOMPARE(images[1].toObject().value("file").toString(), QStringLiteral("bankK1.bin"));
    QCOMPARE(images[1].toObject().value("size").toInt(), 2048);
    QCOMPARE(images[1].toObject().value("sha256").toString(),
             QString::fromLatin1(Image_Fingerprints(m_conf)[1].Sha256));
    // A record without an exit code leaves the key out rather than writing null.
    QVERIFY(!records[1].toObject().contains("exit_code"));
    // The key names are what scripts read.
    QCOMPARE(root.keys(), (QStringList{"records", "skipped_lines"}));
    QCOMPARE(first.keys(), (QStringList{"date_time", "echo_test", "exit_code", "images", "mode", "option", "outcome",
                                        "program_version", "read_back", "target"}));
    QCOMPARE(images[1].toObject().keys(), (QStringList{"file", "present", "sha256", "size"}));
    QCOMPARE(images[0].toObject().value("present").toBool(), true);

    // The end of an updater that had been left running says which record it follows.
    Update_Record later = record;
    // The follow-up comes 200 s after the refused record. Follows carries that record's time, and
    // the JSON prints it in the same form as date_time.
    later.When = record.When.addSecs(200);
    later.Outcome = Recorded_Outcome::Finished;
    later.Exit_Code = 6;
    later.Follows = record.When;
    QVERIFY(Append_Update_Record(m_conf, later).ok());
    run = Call_Tool({QStringLiteral("history"), m_conf, QStringLiteral("--json")});
    QCOMPARE(run.exit_code, 0);
    // Index 2 is the record appended last.
    const QJsonObject follow_up = QJsonDocument::fromJson(run.out).object().value("records").toArray()[2].toObject();
    QCOMPARE(follow_up.value("follows").toString(), QStringLiteral("2026-05-04T11:30:00+01:00"));
    QCOMPARE(follow_up.value("exit_code").toInt(-1), 6);
}

// out is compared byte for byte with standard output. The error rows expect nothing there at all.
void Test_Tool_Report::History_Statuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");

    // An empty history prints one line in words, and status 0 in both forms.
    QTest::newRow("empty history") << QStringList{"CONF"} << 0 << QByteArray("no updates recorded\n");
    QTest::newRow("empty history as JSON")
        << QStringList{"--json", "CONF"} << 0
        << QByteArray("{\n    \"records\": [\n    ],\n    \"skipped_lines\": 0\n}\n");
    QTest::newRow("no folder") << QStringList{} << 2 << QByteArray();
    QTest::newRow("two folders") << QStringList{"CONF", "CONF"} << 2 << QByteArray();
    QTest::newRow("unknown option") << QStringList{"CONF", "--csv"} << 2 << QByteArray();
    QTest::newRow("folder missing") << QStringList{"CONF/none"} << 1 << QByteArray();
    QTest::newRow("history unreadable") << QStringList{"UNREADABLE"} << 1 << QByteArray();
}

void Test_Tool_Report::History_Statuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    // A folder where the history file belongs cannot be read as one.
    const QString unreadable = m_dir->filePath(QStringLiteral("Unreadable"));
    // mkpath also makes the Unreadable configuration folder. So the failure comes from the history
    // file itself, not from a missing configuration.
    QVERIFY(QDir().mkpath(Update_History_Path(unreadable)));
    for (QString& argument : arguments) {
        argument.replace(QStringLiteral("UNREADABLE"), unreadable).replace(QStringLiteral("CONF"), m_conf);
    }
    arguments.prepend(QStringLiteral("history"));
    // history runs in this process, unlike report.
    const Tool_Run run = Call_Tool(arguments);
    QCOMPARE(run.exit_code, status);
    QCOMPARE(run.out, out);
}

// The test process has no Gui application, which is why report runs in a process of its own.
QTEST_GUILESS_MAIN(Test_Tool_Report)
#include "test_tool_report.moc"
