// The commissioning report: its content against a fixture configuration in English and German,
// the PDF read back with pdftotext, and the report actions of the main window and the open dialog.
#include "check/DeviceCheckRecord.h"
#include "configurations/ConfigurationFolders.h"
#include "history/UpdateHistory.h"
#include "image/USaveBincc.h"
#include "language/ULanguage.h"
#include "language/texts/ReportTexts.h"
#include "report/CommissioningReport.h"
#include "report/ReportActions.h"
#include "report/ReportDetails.h"
#include "report/ReportDocument.h"
#include "report/UReportDetails.h"
#include "shell/ProgramFolder.h"
#include "shell/UOpenConf.h"
#include "shell/UTessalyFirmWare.h"
#include "state/ApplicationState.h"
#include "state/RunTexts.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QShortcut>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace {

// SW58302_FIXTURES is a path given at build time; the folder name Plant_North is what the report
// shows as the configuration's name.
const QString kFixture = QStringLiteral(SW58302_FIXTURES "/report/Plant_North/ParGen.xml");

// A copy of the fixture configuration with its images built and two updates recorded.
QString Make_Configuration(const QString& projects, const QString& name)
{
    const QString conf = QDir(projects).filePath(name);
    // mkpath creates both the configuration folder and its bin subfolder, where the images are
    // built.
    QDir().mkpath(conf + QStringLiteral("/bin"));
    QFile::copy(kFixture, QDir(conf).filePath(QStringLiteral("ParGen.xml")));
    // The images are built from the copied settings, so the report's image list matches this copy.
    const Result built = Build_Configuration_Images(conf, QDir(conf).filePath(QStringLiteral("ParGen.xml")));
    if (!built.ok()) {
        // qFatal aborts the whole test run; QVERIFY cannot be used here, because it returns
        // without a value from a function that must return a QString.
        qFatal("images not built: %s", qPrintable(built.error()));
    }
    Update_Record serial = New_Update_Record(conf, Update_Mode::Serial);
    serial.When = QDateTime(QDate(2026, 5, 4), QTime(10, 15, 0));
    serial.Target = QStringLiteral("ttyUSB0");
    // Option 0 is expected as "Firmware + Configuration", read-back as "yes", and exit code 3 as
    // "Update failed: the updater ended with exit code 3".
    serial.Option = 0;
    serial.Read_Back = true;
    serial.Exit_Code = 3;
    Update_Record ethernet = New_Update_Record(conf, Update_Mode::Ethernet);
    ethernet.When = QDateTime(QDate(2026, 5, 4), QTime(11, 30, 0));
    ethernet.Target = QStringLiteral("10.20.30.40");
    // Option 2 is expected as "Configuration", the echo as "no answer", and Not_Run with its
    // reason as "not started: Device Not Found!".
    ethernet.Option = 2;
    ethernet.Echo = Echo_Outcome::No_Answer;
    ethernet.Outcome = Recorded_Outcome::Not_Run;
    ethernet.Reason = QStringLiteral("Device Not Found!");
    // The serial record is appended first, and Expected_Values relies on that order.
    if (!Append_Update_Record(conf, serial).ok() || !Append_Update_Record(conf, ethernet).ok()) {
        qFatal("history not written");
    }
    return conf;
}

// The report's text; a line break inside a cell (a date above its time) reads as a blank.
QString Plain_Text(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    // A <br> inside a cell becomes a space, so "2026-05-04" and "10:15:00" read as one value;
    // non-breaking spaces become plain ones, and each paragraph ends in a newline.
    return document.toRawText()
        .replace(QChar::LineSeparator, u' ')
        .replace(QChar::Nbsp, u' ')
        .replace(QChar::ParagraphSeparator, u'\n')
        .remove(QChar(0x200B)); // where an overlong run may wrap
}

// Each expected text appears, in this order: a value shows in the section it belongs to.
void Verify_In_Order(const QString& text, const QStringList& expected)
{
    // from moves past each match; for example, if "Product" is found at 20, the search for the
    // next value starts at 27, so a value repeated in the list must occur that many times.
    qsizetype from = 0;
    for (const QString& value : expected) {
        const qsizetype at = text.indexOf(value, from);
        // The failure message shows the value, where the search started and the whole text, so an
        // ordering fault can be seen in the log.
        QVERIFY2(at >= 0,
                 qPrintable(QStringLiteral("'%1' missing after position %2 in:\n%3").arg(value).arg(from).arg(text)));
        from = at + value.size();
    }
}

QStringList Image_Values(const QString& conf)
{
    QStringList values;
    for (const Image_Fingerprint& image : Image_Fingerprints(conf)) {
        // Per image: file name, size in bytes and SHA-256 text, in the order Image_Fingerprints
        // gives.
        values << image.File_Name << QString::number(image.Size) << QString::fromLatin1(image.Sha256);
    }
    return values;
}

void Load_Language_Named(const QString& language)
{
    // The table is reset before a language file is loaded, so texts from an earlier language
    // cannot remain.
    Load_Default_Texts();
    if (language != QLatin1String("English")) {
        // SW58302_LANGUAGES_DIR is set at build time; English is the built-in table and needs no
        // file.
        Load_Language_File(QStringLiteral(SW58302_LANGUAGES_DIR "/") + language + QStringLiteral(".lng"));
    }
}

// The values of the fixture in words, in document order.
QStringList Expected_Values(const QString& language, const QString& conf)
{
    QStringList values;
    if (language == QLatin1String("English")) {
        // "one stop bit" occurs twice in the list, so the master port and slave port 1 must each
        // show it, in that order.
        values = {"Commissioning Report",
                  "Product",
                  "SW58302 - Modbus Master / Modbus MultiSlave - Converter",
                  "Configuration",
                  "Plant_North",
                  "Report date",
                  "2026-06-01 08:05",
                  "Program version",
                  "2.100",
                  "Device type",
                  "With Ethernet port (1 x RS232, 2 x RS485)",
                  "Master port",
                  "RS485 0",
                  "57600 bit/s",
                  "odd parity",
                  "one stop bit",
                  "2500 ms",
                  "Slave port 0",
                  "RS232",
                  "9600 bit/s",
                  "no parity",
                  "two stop bits",
                  "5, 12, 33",
                  "Slave port 1",
                  "RS485 1",
                  "19200 bit/s",
                  "even parity",
                  "one stop bit",
                  "7, 250",
                  "Ethernet settings",
                  "10.20.30.40",
                  "255.255.240.0",
                  "10.20.30.1 (used)",
                  "Images"};
        // The image values stand between the "Images" heading and the update history.
        values << Image_Values(conf);
        // The two records appear in the order Make_Configuration appended them: serial first, then
        // Ethernet.
        values << QStringList{"Update history",
                              "2026-05-04 10:15:00",
                              "Serial",
                              "ttyUSB0",
                              "Firmware + Configuration",
                              "yes",
                              "Update failed: the updater ended with exit code 3",
                              "2026-05-04 11:30:00",
                              "Ethernet",
                              "10.20.30.40",
                              "Configuration",
                              "no",
                              "no answer",
                              "not started: Device Not Found!"};
    } else {
        // Product name, configuration name, addresses and the recorded reason stay as written;
        // only the report's own words change with the language.
        values = {"Inbetriebnahmeprotokoll",
                  "Produkt",
                  "SW58302 - Modbus Master / Modbus MultiSlave - Converter",
                  "Konfiguration",
                  "Plant_North",
                  "Protokolldatum",
                  "2026-06-01 08:05",
                  "Programmversion",
                  "2.100",
                  "Gerätetyp",
                  "Mit Ethernet-Schnittstelle (1 x RS232, 2 x RS485)",
                  "Master-Schnittstelle",
                  "RS485 0",
                  "57600 Bit/s",
                  "ungerade Parität",
                  "ein Stoppbit",
                  "2500 ms",
                  "Slave-Schnittstelle 0",
                  "RS232",
                  "9600 Bit/s",
                  "keine Parität",
                  "zwei Stoppbits",
                  "5, 12, 33",
                  "Slave-Schnittstelle 1",
                  "RS485 1",
                  "19200 Bit/s",
                  "gerade Parität",
                  "ein Stoppbit",
                  "7, 250",
                  "Ethernet-Einstellungen",
                  "10.20.30.40",
                  "255.255.240.0",
                  "10.20.30.1 (verwendet)",
                  "Abbilder"};
        values << Image_Values(conf);
        values << QStringList{"Update-Verlauf",
                              "2026-05-04 10:15:00",
                              "Seriell",
                              "ttyUSB0",
                              "Firmware + Konfiguration",
                              "ja",
                              "Update fehlgeschlagen: der Updater endete mit Exitcode 3",
                              "2026-05-04 11:30:00",
                              "Ethernet",
                              "10.20.30.40",
                              "Konfiguration",
                              "nein",
                              "keine Antwort",
                              "nicht gestartet: Device Not Found!"};
    }
    return values;
}

// A fixed report date, so "2026-06-01 08:05" can be expected instead of the clock's time.
const QDateTime kWhen(QDate(2026, 6, 1), QTime(8, 5));

// Answers the details dialog that every report action asks first: types into the named fields,
// then OK, or Cancel.
void Answer_Details(const QList<QPair<QString, QString>>& typed, bool ok = true)
{
    TFReport_Details* dialog = nullptr;
    // QTRY_VERIFY keeps processing events until the dialog is the active modal widget, because the
    // action may open it only after the call that triggered it returns.
    QTRY_VERIFY((dialog = qobject_cast<TFReport_Details*>(QApplication::activeModalWidget())) != nullptr);
    for (const auto& [name, text] : typed) {
        // Fields are found by object name; a missing field fails with that name.
        auto* edit = dialog->findChild<QLineEdit*>(name);
        QVERIFY2(edit != nullptr, qPrintable(name));
        // selectAll then insert replaces whatever the dialog prefilled, for example details read
        // from the configuration.
        edit->selectAll();
        edit->insert(text); // as typed; keyClicks knows no letters beyond ASCII
    }
    auto* button = dialog->findChild<QPushButton*>(ok ? QStringLiteral("Btn_OK") : QStringLiteral("Btn_Cancel"));
    QVERIFY(button != nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The pages of a PDF as QPdfWriter writes them: one page object each.
int Pdf_Page_Count(const QByteArray& pdf)
{
    // The negative lookahead counts "/Type /Page" but not "/Type /Pages", the tree node that holds
    // the pages.
    return static_cast<int>(
        QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"))));
}

// A check over TCP with one row of each kind the report shows in words.
Device_Check_Record Finished_Check(const QString& conf)
{
    Device_Check_Record check;
    check.conf_path = conf;
    // 14:20 at UTC+2 is expected in the report as "2026-05-05 14:20:00".
    check.finished = QDateTime(QDate(2026, 5, 5), QTime(14, 20, 0), Qt::OffsetFromUTC, 2 * 3600);
    check.settings.way = Check_Way::Tcp;
    check.settings.host = QStringLiteral("10.20.30.40");
    check.settings.tcp_port = 1502;
    check.settings.function = Check_Function::Read_Input_Registers;
    check.settings.address = 7;
    check.settings.count = 2;
    check.settings.timeout_ms = 300;
    const auto row = [](const QString& port, int id, Check_Outcome outcome) {
        Check_Row made;
        // An ID of 0 puts −1 in the target's third field; the report shows that row as "Not
        // checked: not a device ID".
        made.target = {port, QString::number(id), id == 0 ? -1 : id};
        made.outcome = outcome;
        return made;
    };
    Check_Row answered = row("RS232", 5, Check_Outcome::Answered);
    answered.values = {1234, 7};
    answered.round_trip_ms = 17;
    Check_Row exception = row("RS232", 12, Check_Outcome::Exception);
    // Exception code 2 is expected as "Illegal Data Address", and gateway code 11 below as
    // "Gateway Target Device Failed to Respond".
    exception.exception_code = 2;
    exception.round_trip_ms = 21;
    Check_Row gateway = row("RS485 1", 7, Check_Outcome::Gateway_Exception);
    gateway.exception_code = 11;
    gateway.round_trip_ms = 300;
    // Five rows: the not-checked one leaves four devices, and the expected summary "2 of 4 devices
    // answered" counts the answered row and the exception row.
    check.rows = {answered, exception, row("RS232", 33, Check_Outcome::No_Answer), gateway,
                  row("RS485 1", 0, Check_Outcome::Not_Checked)};
    return check;
}

QStringList Expected_Check(const QString& language)
{
    if (language == QLatin1String("English")) {
        // The history row of the check comes first, with target and summary; the full section
        // follows it.
        return {"Update history",
                "2026-05-05 14:20:00",
                "Device check",
                "10.20.30.40:1502",
                "2 of 4 devices answered",
                "Last device check",
                "Date and time",
                "2026-05-05 14:20:00",
                "Connection",
                "Modbus TCP (Ethernet)",
                "Target",
                "10.20.30.40:1502",
                "Function",
                "04 Read Input Registers",
                "Start Address",
                "7",
                "Count",
                "2",
                "Time-out (ms)",
                "300",
                "Result",
                "2 of 4 devices answered",
                "Port",
                "ID",
                "Result",
                "Time (ms)",
                "RS232",
                "5",
                "Answered: 1234, 7",
                "17",
                "RS232",
                "12",
                "Exception: Illegal Data Address",
                "21",
                "RS232",
                "33",
                "No answer within the time-out",
                "RS485 1",
                "7",
                "Exception: Gateway Target Device Failed to Respond",
                "300",
                "RS485 1",
                "0",
                "Not checked: not a device ID"};
    }
    // German report of the same check; register values, addresses and port names stay as they are.
    return {"Update-Verlauf", "2026-05-05 14:20:00", "Geräteprüfung", "10.20.30.40:1502",
            // The history keeps the summary as counts, worded in the report's language.
            "2 von 4 Geräten haben geantwortet", "Letzte Geräteprüfung", "Datum und Uhrzeit", "2026-05-05 14:20:00",
            "Verbindung", "Modbus TCP (Ethernet)", "Ziel", "10.20.30.40:1502", "Funktion", "04 Input-Register lesen",
            "Startadresse", "7", "Anzahl", "2", "Zeitüberschreitung (ms)", "300", "Ergebnis",
            "2 von 4 Geräten haben geantwortet", "Port", "ID", "Ergebnis", "Zeit (ms)", "RS232", "5",
            "Geantwortet: 1234, 7", "17", "RS232", "12", "Ausnahme: Unzulässige Datenadresse", "21", "RS232", "33",
            "Keine Antwort innerhalb der Zeitüberschreitung", "RS485 1", "7",
            "Ausnahme: Zielgerät hinter dem Gateway antwortet nicht", "300", "RS485 1", "0",
            "Nicht geprüft: keine Geräte-ID"};
}

// Sixty updates, the last with a reason far longer than a report shows.
void Record_Long_History(const QString& conf, int count)
{
    for (int i = 0; i < count; ++i) {
        Update_Record record = New_Update_Record(conf, Update_Mode::Ethernet);
        // Records are a minute apart from 08:00 with target 10.20.30.i; for example, i = 10 gives
        // 08:10:00 and 10.20.30.10.
        record.When = QDateTime(QDate(2026, 5, 4), QTime(8, 0)).addSecs(60 * i);
        record.Target = QStringLiteral("10.20.30.%1").arg(i);
        record.Outcome = Recorded_Outcome::Not_Run;
        record.Reason = QStringLiteral("reason %1").arg(i);
        if (i == count - 1) {
            record.Reason.clear();
            // Appends "0000|", "0001|", … of 5 characters each until the reason reaches 1000
            // characters, that is 200 pieces.
            for (int n = 0; record.Reason.size() < 1000; ++n) {
                record.Reason += QStringLiteral("%1|").arg(n, 4, 10, QLatin1Char('0'));
            }
        }
        // A failed QVERIFY returns only from this helper; the calling test goes on but is already
        // marked as failed.
        QVERIFY(Append_Update_Record(conf, record).ok());
    }
}

// The report's pages as one text per page: running header, parts, page count.
QStringList Page_Texts(const Report_Pages& pages)
{
    QStringList texts;
    for (int page = 0; page < pages.Page_Count(); ++page) {
        // Header first, each placed part's text next, footer last, so each page's text ends with
        // its page count.
        QString text = pages.Header_Text(page) + u'\n';
        for (const Report_Pages::Placed& placed : pages.Page(page)) {
            text += pages.Part_Document(placed.part).toPlainText() + u'\n';
        }
        texts << text + pages.Footer_Text(page);
    }
    return texts;
}

} // namespace

class Test_Report : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void Content_In_Words_data();
    void Content_In_Words();
    void Ports_By_Device_Type_data();
    void Ports_By_Device_Type();
    void Values_From_Files_Are_Escaped();
    void Last_Device_Check_In_Words_data();
    void Last_Device_Check_In_Words();
    void Stopped_Check_Over_A_Serial_Line();
    void Damaged_Device_Check_Leaves_No_Section_data();
    void Damaged_Device_Check_Leaves_No_Section();
    void Unreadable_Settings_Refuse_The_Report();
    void Pdf_Holds_The_Values_data();
    void Pdf_Holds_The_Values();
    void Unwritable_Pdf_Reported();
    void Details_File_data();
    void Details_File();
    void Long_History_Is_Bounded_data();
    void Long_History_Is_Bounded();
    void Pages_Keep_Rows_Whole_And_Count_Themselves_data();
    void Pages_Keep_Rows_Whole_And_Count_Themselves();
    void Headings_And_Header_Rows_Never_End_A_Page();
    void Addresses_Dates_And_Checksums_Stay_On_One_Line();
    void German_Report_Holds_No_English();
    void Window_Closed_While_The_Report_Is_Made();
    void Main_Window_Menu_Saves_Pdf();
    void Open_Dialog_Menu_Reports_The_Item_Under_The_Mouse();

private:
    // Held by pointer so cleanup can choose whether to keep the folder before destroying it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Path of the Plant_North copy that init makes for each test function and data row.
    QString m_conf;
};

void Test_Report::init()
{
    // Every test starts from the English table, whatever the previous test loaded.
    Load_Default_Texts();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_conf = Make_Configuration(m_dir->path(), QStringLiteral("Plant_North"));
}

void Test_Report::cleanup()
{
    // A failed test keeps its folder on disk, so the files behind the failure can be inspected.
    m_dir->setAutoRemove(!QTest::currentTestFailed());
    m_dir.reset();
    // Resets the texts again so a German test cannot leave its table to the next one.
    Load_Default_Texts();
}

void Test_Report::Content_In_Words_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "English";
    QTest::newRow("Deutsch") << "Deutsch";
}

void Test_Report::Content_In_Words()
{
    QFETCH(QString, language);
    Load_Language_Named(language);
    // Built from the configuration folder, the current text table and the fixed date.
    const Report_Html report = Commissioning_Report_Html(m_conf, Text_Table(), kWhen);
    QVERIFY2(report.ok, qPrintable(report.error));
    Verify_In_Order(Plain_Text(report.html), Expected_Values(language, m_conf));
}

void Test_Report::Ports_By_Device_Type_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("absent");

    QTest::newRow("type 2: three RS485") << QByteArray(
        "<Par_Gen><Device_Type_Type>2</Device_Type_Type><Port_Master_Serial>0</Port_Master_Serial>"
        "</Par_Gen>")
                                         << QStringList{"With Ethernet port (3 x RS485)",
                                                        "Master port",
                                                        "RS485 0",
                                                        "Slave port 0",
                                                        "RS485 1",
                                                        "Slave port 1",
                                                        "RS485 2",
                                                        "no devices",
                                                        "192.168.0.10",
                                                        "192.168.0.1 (not used)"}
                                         << QStringList{"RS232"};
    // Port_0_Baud 9 is shown as "Unknown value (9)"; the master port shows 115200 bit/s, which
    // this file does not set.
    QTest::newRow("type 0, RS232 master: no Ethernet")
        << QByteArray("<Par_Gen><Device_Type_Type>0</Device_Type_Type><Port_0_Baud>9</Port_0_Baud></Par_Gen>")
        << QStringList{"Without Ethernet port",
                       "Master port",
                       "RS232",
                       "115200 bit/s",
                       "Slave port 0",
                       "RS485 0",
                       "Unknown value (9)",
                       "Slave port 1",
                       "RS485 1",
                       "This device type has no Ethernet port."}
        << QStringList{"192.168.0.10", "Subnet mask"};
    // Without a ParGen.xml the report is still made, with a notice in place of the port sections.
    QTest::newRow("no settings saved yet")
        << QByteArray()
        << QStringList{"The communication settings of this configuration have not been saved yet.", "Images",
                       "Update history"}
        << QStringList{"Master port", "Device type"};
}

void Test_Report::Ports_By_Device_Type()
{
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, absent);
    const QString pargen = QDir(m_conf).filePath(QStringLiteral("ParGen.xml"));
    // The fixture's file is removed first, so the empty row leaves no settings file at all.
    QFile::remove(pargen);
    if (!settings.isEmpty()) {
        QFile file(pargen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(settings);
    }
    const Report_Html report = Commissioning_Report_Html(m_conf, Text_Table(), kWhen);
    // Each row, the one with no settings file included, must still produce a report.
    QVERIFY(report.ok);
    const QString text = Plain_Text(report.html);
    Verify_In_Order(text, expected);
    for (const QString& value : absent) {
        QVERIFY2(!text.contains(value), qPrintable(value));
    }
}

void Test_Report::Values_From_Files_Are_Escaped()
{
#ifdef Q_OS_WIN
    // A Windows file name cannot hold '<' or '>'.
    const QString name = QStringLiteral("A&B");
    const QString escaped = QStringLiteral("A&amp;B");
#else
    // On Unix the configuration's folder name itself carries HTML-special characters.
    const QString name = QStringLiteral("A&B <x>");
    const QString escaped = QStringLiteral("A&amp;B &lt;x&gt;");
#endif
    const QString conf = Make_Configuration(m_dir->path(), name);
    Update_Record record = New_Update_Record(conf, Update_Mode::Ethernet);
    // Markup in a recorded target must come out as text, not as bold.
    record.Target = QStringLiteral("<b>10</b>.0.0.1");
    QVERIFY(Append_Update_Record(conf, record).ok());
    const Report_Html report = Commissioning_Report_Html(conf, Text_Table(), kWhen);
    QVERIFY(report.ok);
    // The raw HTML holds the escaped name, and neither markup fragment survives unescaped.
    QVERIFY(report.html.contains(escaped));
    QVERIFY(!report.html.contains(QStringLiteral("<x>")));
    QVERIFY(!report.html.contains(QStringLiteral("<b>10</b>")));
    // Read as text, the target shows its angle brackets literally.
    QVERIFY(Plain_Text(report.html).contains(QStringLiteral("<b>10</b>.0.0.1")));
}

void Test_Report::Last_Device_Check_In_Words_data()
{
    // The same English and German rows as Content_In_Words.
    Content_In_Words_data();
}

void Test_Report::Last_Device_Check_In_Words()
{
    QFETCH(QString, language);
    // Saved in English, as the companion tool does; the report speaks its own language.
    const Device_Check_Saved saved = Save_Device_Check(Finished_Check(m_conf), Text_Table());
    QVERIFY2(saved.history.ok(), qPrintable(saved.history.error()));
    // Saving gives two results, one for the history row and one for the separate result file; both
    // must succeed.
    QVERIFY2(saved.result_file.ok(), qPrintable(saved.result_file.error()));
    Load_Language_Named(language);
    const Report_Html report = Commissioning_Report_Html(m_conf, Text_Table(), kWhen);
    QVERIFY2(report.ok, qPrintable(report.error));
    const QString text = Plain_Text(report.html);
    // The configuration's own values come first, untouched by the check.
    Verify_In_Order(text, Expected_Values(language, m_conf));
    // Searched again from the start: the check's history row and its section come after the
    // configuration values.
    Verify_In_Order(text, Expected_Check(language));
    // A check sent nothing: no option, read-back or echo test in its history row.
    const QString row =
        QStringLiteral("<td align=\"left\" width=\"27%\">%1<br>10.20.30.40:1502</td><td align=\"left\" width=\"26%\">"
                       "-<br>%2: -<br>%3: -</td><td align=\"left\" width=\"28%\">%4</td>")
            .arg(Text_Table()[696], Text_Table()[675], Text_Table()[676],
                 language == QLatin1String("English") ? QStringLiteral("2 of 4 devices answered")
                                                      : QString::fromUtf8("2 von 4 Geräten haben geantwortet"));
    // The history row is matched as raw HTML, cell widths included, so it carries a dash for the
    // option and for the read-back and echo values of a check.
    QVERIFY2(report.html.contains(row), qPrintable(report.html));
}

void Test_Report::Stopped_Check_Over_A_Serial_Line()
{
    Device_Check_Record check = Finished_Check(m_conf);
    check.settings.way = Check_Way::Rtu;
    check.settings.serial_port = QStringLiteral("/dev/ttyUSB1");
    check.settings.function = Check_Function::Read_Holding_Registers;
    check.stopped = true;
    check.rows[2].outcome = Check_Outcome::Stopped;
    // Row 2 (ID 33) is marked Stopped and copied over row 3, so two rows read "Not asked
    // (stopped)" and the summary becomes "2 of 4 devices answered, 2 not asked".
    check.rows[3] = check.rows[2];
    QVERIFY(Save_Device_Check(check, Text_Table()).result_file.ok());
    const QString text = Plain_Text(Commissioning_Report_Html(m_conf, Text_Table(), kWhen).html);
    Verify_In_Order(text, {"Device check", "/dev/ttyUSB1", "Stopped early: 2 of 4 devices answered, 2 not asked",
                           "Last device check", "Modbus RTU (serial port)", "/dev/ttyUSB1", "03 Read Holding Registers",
                           "Stopped early: 2 of 4 devices answered, 2 not asked", "Not asked (stopped)",
                           "Not asked (stopped)", "Not checked"});
}

void Test_Report::Damaged_Device_Check_Leaves_No_Section_data()
{
    QTest::addColumn<QByteArray>("content"); // what stands at device-check.json

    // The conf path is left empty; only the JSON text matters to these rows.
    const Device_Check_Record check = Finished_Check(QString());
    const QByteArray good = Device_Check_File_Json(check, Text_Table());
    QTest::newRow("cut short") << good.left(good.size() / 2);
    QTest::newRow("not JSON") << QByteArray("9 of 11 devices answered");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("a list, not an object") << QByteArray("[]");
    QByteArray write_function = good;
    // Each damaged row edits the exact text the writer produces; if its spacing changed, replace
    // would find nothing and the row would stay a valid file.
    write_function.replace("\"function\":4", "\"function\":6");
    QTest::newRow("a write function") << write_function;
    QByteArray unknown_result = good;
    unknown_result.replace("\"no-answer\"", "\"maybe\"");
    QTest::newRow("an unknown result") << unknown_result;
    QByteArray no_date = good;
    no_date.replace("\"finished\"", "\"ended\"");
    QTest::newRow("no date") << no_date;
    QByteArray text_value = good;
    text_value.replace("[1234,7]", "[\"1234\",7]");
    QTest::newRow("a register value as text") << text_value;
    // The closing brace is dropped and a field of Device_Check_File_Limit bytes added, so the file
    // is longer than the limit by more than the original file.
    QTest::newRow("larger than the limit")
        << good.left(good.size() - 1) + ",\"pad\":\"" + QByteArray(Device_Check_File_Limit, 'x') + "\"}";
    QTest::newRow("a folder under the name") << QByteArray("folder");
}

void Test_Report::Damaged_Device_Check_Leaves_No_Section()
{
    QFETCH(QByteArray, content);
    const QString path = Device_Check_File_Path(m_conf);
    // "folder" is a marker in the data: a directory is created at the path instead of a file.
    if (content == "folder") {
        QVERIFY(QDir().mkdir(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Every byte must be written; for the empty row that is 0 of 0.
        QCOMPARE(file.write(content), content.size());
    }
    const Report_Html report = Commissioning_Report_Html(m_conf, Text_Table(), kWhen);
    QVERIFY2(report.ok, qPrintable(report.error));
    const QString text = Plain_Text(report.html);
    QVERIFY(!text.contains(QStringLiteral("Last device check")));
    QVERIFY(!text.contains(QStringLiteral("Connection")));
    Verify_In_Order(text, Expected_Values(QStringLiteral("English"), m_conf));
    // The reader itself gives no record, not just the report.
    QVERIFY(!Read_Device_Check_File(m_conf).has_value());
}

void Test_Report::Unreadable_Settings_Refuse_The_Report()
{
    QFile file(QDir(m_conf).filePath(QStringLiteral("ParGen.xml")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The Device_Type_Type element is never closed, so the settings cannot be parsed and the
    // report must be refused.
    file.write("<Par_Gen><Device_Type_Type>1</Par_Gen>");
    file.close();
    const Report_Html report = Commissioning_Report_Html(m_conf, Text_Table(), kWhen);
    QVERIFY(!report.ok);
    QVERIFY(!report.error.isEmpty());
    // A refused report carries an error and no HTML.
    QVERIFY(report.html.isEmpty());
}

void Test_Report::Pdf_Holds_The_Values_data()
{
    Content_In_Words_data();
}

void Test_Report::Pdf_Holds_The_Values()
{
    QFETCH(QString, language);
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) {
#ifdef Q_OS_WIN
        QSKIP("pdftotext, which reads the PDF back, is not part of the Windows test environment");
#endif
        // Off Windows a missing pdftotext fails the test rather than skipping it; QSKIP returns
        // before this on Windows.
        QFAIL("pdftotext (poppler-utils) is missing; scripts/setup.sh installs it");
    }
    Load_Language_Named(language);
    const Report_Html report = Commissioning_Report_Html(m_conf, Text_Table(), kWhen);
    QVERIFY(report.ok);
    const QString pdf = m_dir->filePath(QStringLiteral("report.pdf"));
    const Result written = Write_Report_Pdf(pdf, report);
    QVERIFY2(written.ok(), qPrintable(written.error()));

    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("%PDF-1."));
    // The file must start with a PDF header and end with the end-of-file marker; a file cut short
    // would lack the marker.
    QVERIFY(bytes.trimmed().endsWith("%%EOF"));

    QProcess process;
    // -layout keeps the page's arrangement, and "-" sends the text to standard output.
    process.start(pdftotext, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                              QStringLiteral("-")});
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitCode(), 0);
    // Ligatures (fi) come back as one character; the normal form splits them again. A long value
    // may wrap inside its cell, so blanks and line breaks do not count.
    const auto squeezed = [](QString text) {
        // The KC normal form splits a ligature such as "ﬁ" back into "f" and "i".
        text = text.normalized(QString::NormalizationForm_KC);
        text.remove(QRegularExpression(QStringLiteral("\\s")));
        return text;
    };
    const QString text = squeezed(QString::fromUtf8(process.readAllStandardOutput()));
    // The configuration's values; the history's narrow columns wrap too freely for a text search.
    QStringList values = Expected_Values(language, m_conf);
    // Keeps the values up to and including the history heading; indexOf + 1 includes the heading
    // itself.
    values =
        values.mid(0, values.indexOf(language == QLatin1String("English") ? "Update history" : "Update-Verlauf") + 1);
    // One history value still checked in the PDF, the serial target.
    values << QStringLiteral("ttyUSB0");
    for (const QString& value : values) {
        // The expected value is squeezed the same way, so blanks and wraps in either text do not
        // count.
        QVERIFY2(text.contains(squeezed(value)), qPrintable(value + QStringLiteral(" missing in:\n") + text));
    }
}

void Test_Report::Unwritable_Pdf_Reported()
{
    const Report_Html report = Commissioning_Report_Html(m_conf, Text_Table(), kWhen);
    // The folder does not exist, so the PDF cannot be created.
    const QString path = m_dir->filePath(QStringLiteral("no such folder/report.pdf"));
    const Result written = Write_Report_Pdf(path, report);
    QVERIFY(!written.ok());
    // The error names the path as the platform writes it.
    QVERIFY(written.error().contains(QDir::toNativeSeparators(path)));
    // A failed write leaves no file behind.
    QVERIFY(!QFile::exists(path));
}

void Test_Report::Details_File_data()
{
    QTest::addColumn<QByteArray>("content"); // what stands at report-details.json; "folder" for a folder
    QTest::addColumn<QString>("customer");   // as read; empty with an error when damaged

    // The non-ASCII customer name checks that UTF-8 in the JSON is read correctly.
    QTest::newRow("all four") << QByteArray(R"({"customer":"Stadtwerke Süd","site":"S","technician":"T","notes":"N"})")
                              << "Stadtwerke Süd";
    QTest::newRow("missing fields are empty") << QByteArray(R"({"customer":"C"})") << "C";
    QTest::newRow("not JSON") << QByteArray("customer=C") << "";
    QTest::newRow("a list") << QByteArray(R"(["C"])") << "";
    // A number where text is expected makes the whole file count as damaged.
    QTest::newRow("a number") << QByteArray(R"({"customer":42})") << "";
    // 70000 characters of notes push the file past 65536 bytes.
    QTest::newRow("over 64 KiB") << QByteArray(R"({"customer":"C","notes":")") + QByteArray(70000, 'n') + "\"}"
                                 << "";
    QTest::newRow("a folder under the name") << QByteArray("folder") << "";
}

void Test_Report::Details_File()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, customer);
    const QString path = Report_Details_Path(m_conf);
    QCOMPARE(path, QDir(m_conf).filePath(QStringLiteral("report-details.json")));
    // "folder" in the data means a directory stands at the details path.
    if (content == "folder") {
        QVERIFY(QDir().mkdir(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const Report_Details_Read read = Read_Report_Details(m_conf);
    QCOMPARE(read.details.Customer, customer);
    // Reading succeeds exactly when a customer is expected.
    QCOMPARE(read.read.ok(), !customer.isEmpty());
    const QString text = Plain_Text(Commissioning_Report_Html(m_conf, Text_Table(), kWhen).html);
    if (customer.isEmpty()) {
        // A damaged file gives empty details, not partial ones.
        QVERIFY(read.details == Report_Details());
        QVERIFY(read.read.error().contains(QDir::toNativeSeparators(path)));
        // The report is still made, and it carries the read error between the notes and the serial
        // ports.
        Verify_In_Order(
            text, {"Customer", "Notes", "The report details could not be read: " + read.read.error(), "Serial ports"});
        return;
    }
    Verify_In_Order(text, {"Device type", "Customer", customer, "Site", "Technician", "Notes", "Serial ports"});
    // Written back whole, as the configurator writes it; a field too long is refused.
    QVERIFY(QFile::remove(path));
    QVERIFY(Write_Report_Details(m_conf, read.details).ok());
    // Written and read back, the details compare equal.
    QCOMPARE(Read_Report_Details(m_conf).details, read.details);
    Report_Details too_long = read.details;
    // One character over Report_Details_Field_Max must be refused.
    too_long.Notes = QString(Report_Details_Field_Max + 1, u'n');
    QVERIFY(!Write_Report_Details(m_conf, too_long).ok());
    // The refused write leaves the file written just before unchanged.
    QCOMPARE(Read_Report_Details(m_conf).details, read.details);
}

void Test_Report::Long_History_Is_Bounded_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("earlier");
    QTest::addColumn<QString>("cut");
    // Sixty records, of which the report lists the last 50, so 10 are counted as earlier.
    QTest::newRow("English") << "English"
                             << "Earlier records in the history, not shown here: 10. The report lists the last 50."
                             << "[cut: %1 characters in all]";
    QTest::newRow("Deutsch")
        << "Deutsch"
        << "Ältere Einträge im Verlauf, hier nicht gezeigt: 10. Das Protokoll zeigt die letzten 50."
        << "[gekürzt: insgesamt %1 Zeichen]";
}

void Test_Report::Long_History_Is_Bounded()
{
    QFETCH(QString, language);
    QFETCH(QString, earlier);
    QFETCH(QString, cut);
    // Removes the two records Make_Configuration made, so the history holds exactly 60.
    QVERIFY(QFile::remove(Update_History_Path(m_conf)));
    Record_Long_History(m_conf, 60);
    Load_Language_Named(language);
    const Update_History history = Read_Update_History(m_conf);
    QCOMPARE(history.Records.size(), 60);
    const Report_Html report = Commissioning_Report_Html(m_conf, Text_Table(), kWhen);
    QVERIFY(report.ok);
    const QString text = Plain_Text(report.html);
    // The last 50: the eleventh record is the first shown, after the count of the others.
    Verify_In_Order(text, {earlier, "08:10:00", "10.20.30.10", "10.20.30.58", "10.20.30.59"});
    QVERIFY(!text.contains(QStringLiteral("08:09:00")));
    // With the newline, only record 9's own target cell is searched for.
    QVERIFY(!text.contains(QStringLiteral("10.20.30.9\n")));
    // The long reason: its first characters, the mark with its whole length, not the rest.
    const QString outcome = Updater_Outcome_Text(history.Records.last(), Text_Table());
    // The 40 characters just before the cut point are shown.
    QVERIFY(text.contains(outcome.left(Report_Field_Max).right(40)));
    // The cut mark gives the full length of the outcome.
    QVERIFY(text.contains(cut.arg(outcome.size())));
    // A 20-character window around the cut point, 10 before and 10 after, must not appear whole.
    QVERIFY(!text.contains(outcome.mid(Report_Field_Max - 10, 20)));
}

void Test_Report::Pages_Keep_Rows_Whole_And_Count_Themselves_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("page_of");
    QTest::newRow("English") << "English"
                             << "Page %1 of %2";
    QTest::newRow("Deutsch") << "Deutsch"
                             << "Seite %1 von %2";
}

void Test_Report::Pages_Keep_Rows_Whole_And_Count_Themselves()
{
    QFETCH(QString, language);
    QFETCH(QString, page_of);
    // With the two records from init the history holds 62, more than the 50 shown, which gives the
    // report several pages.
    Record_Long_History(m_conf, 60);
    QVERIFY(Save_Device_Check(Finished_Check(m_conf), Text_Table()).result_file.ok());
    Load_Language_Named(language);
    const Report_Html report = Commissioning_Report_Html(m_conf, Text_Table(), kWhen);
    QVERIFY(report.ok);
    const Report_Pages pages(report);
    // At least three pages, so there is a middle page and more than one page break to check.
    QVERIFY(pages.Page_Count() >= 3);

    QList<int> seen;
    for (int page = 0; page < pages.Page_Count(); ++page) {
        const QList<Report_Pages::Placed>& placed = pages.Page(page);
        QVERIFY(!placed.isEmpty());
        for (const Report_Pages::Placed& part : placed) {
            // Whole on its page.
            QVERIFY(part.top >= -Report_Pages::Resolution / 10);
            // The half unit allows for rounding at the bottom edge.
            QVERIFY2(part.top + pages.Part_Document(part.part).size().height() <= Report_Pages::Body_Height() + 0.5,
                     qPrintable(QStringLiteral("part %1 runs off page %2").arg(part.part).arg(page + 1)));
            // A header row repeated on a later page is the same part, so it is counted once.
            if (!seen.contains(part.part)) {
                seen << part.part;
            }
        }
        // No heading or header row ends a page that more follows.
        const Report_Part& last = report.parts[placed.last().part];
        if (page + 1 < pages.Page_Count()) {
            QVERIFY2(last.kind != Report_Part::Kind::Heading && !(last.kind == Report_Part::Kind::Row && last.header),
                     qPrintable(QStringLiteral("page %1 ends with %2").arg(page + 1).arg(last.html)));
        }
        // A table continued from the page before starts with its header row again.
        const Report_Part& first = report.parts[placed.first().part];
        // A page that opens with a table's body row must belong to a table with no header row at
        // all; otherwise the header should have been repeated first.
        if (page > 0 && first.kind == Report_Part::Kind::Row && !first.header) {
            const bool has_header = std::any_of(report.parts.begin(), report.parts.end(), [&](const Report_Part& part) {
                return part.kind == Report_Part::Kind::Row && part.header && part.table == first.table;
            });
            QVERIFY2(!has_header,
                     qPrintable(QStringLiteral("page %1 continues a table without its header").arg(page + 1)));
        }
    }
    // Every part once, in order.
    QCOMPARE(seen.size(), report.parts.size());
    // First placements come in part order, so the layout reorders nothing.
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));

    // The pages as the PDF has them: the running header and k of N on each.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) {
        // The layout checks above have already run; only the PDF comparison is skipped.
        QSKIP("pdftotext (poppler-utils) reads the PDF back");
    }
    const QString pdf = m_dir->filePath(QStringLiteral("pages.pdf"));
    QVERIFY(Write_Report_Pdf(pdf, report).ok());
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The PDF has exactly as many pages as the layout.
    QCOMPARE(Pdf_Page_Count(file.readAll()), pages.Page_Count());
    const QStringList texts = Page_Texts(pages);
    for (int page = 1; page <= pages.Page_Count(); ++page) {
        QProcess process;
        // -f and -l make pdftotext extract the one page that is checked.
        process.start(pdftotext, {"-f", QString::number(page), "-l", QString::number(page), "-enc", "UTF-8", pdf, "-"});
        QVERIFY(process.waitForFinished(20000));
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        // For example, "Page 2 of 5" on the second of five pages.
        const QString k_of_n = page_of.arg(page).arg(pages.Page_Count());
        for (const QString& mark : {QStringLiteral("SW58302 - Modbus Master / Modbus MultiSlave - Converter"),
                                    QStringLiteral("Plant_North"), k_of_n}) {
            QVERIFY2(text.contains(mark),
                     qPrintable(QStringLiteral("page %1 lacks %2:\n%3").arg(page).arg(mark, text)));
        }
        // The layout's own text for the page ends with the same page count.
        QVERIFY(texts[page - 1].endsWith(k_of_n));
    }
}

// Whatever stands before them, a heading and a table's header row start a page rather than end
// one: one line more before them moves the page break over every place.
void Test_Report::Headings_And_Header_Rows_Never_End_A_Page()
{
    // A table of −1 marks a part that belongs to no table.
    const auto part = [](Report_Part::Kind kind, const QString& html, int table = -1, bool header = false) {
        Report_Part made;
        made.kind = kind;
        made.html = html;
        made.table = table;
        made.header = header;
        return made;
    };
    // %1 is the cell tag and %2 its text; cells.arg("td").arg(1) gives two td cells that both read
    // 1.
    const QString cells = QStringLiteral("<%1 width=\"50%\">%2</%1><%1 width=\"50%\">%2</%1>");
    QSet<QString> page_ends;                     // what the first page ended with, over all lengths
    for (int lines = 30; lines <= 46; ++lines) { // about 42 lines fill a page
        Report_Html report;
        // The page label the layout uses for each page's count.
        report.page_label = QStringLiteral("Page %1 of %2");
        for (int i = 0; i < lines; ++i) {
            report.parts << part(Report_Part::Kind::Paragraph, QStringLiteral("<p>line %1</p>").arg(i));
        }
        // After the paragraphs come a heading, the header row of table 0 and three body rows.
        report.parts << part(Report_Part::Kind::Heading, QStringLiteral("<h2>Heading</h2>"))
                     << part(Report_Part::Kind::Row, "<tr>" + cells.arg("th", "Header") + "</tr>", 0, true);
        for (int row = 0; row < 3; ++row) {
            report.parts << part(Report_Part::Kind::Row, "<tr>" + cells.arg("td").arg(row) + "</tr>", 0);
        }
        const Report_Pages pages(report);
        // Every page except the last must end with a paragraph or a body row.
        for (int page = 0; page + 1 < pages.Page_Count(); ++page) {
            const Report_Part& last = report.parts[pages.Page(page).last().part];
            QVERIFY2(
                last.kind == Report_Part::Kind::Paragraph || (last.kind == Report_Part::Kind::Row && !last.header),
                qPrintable(QStringLiteral("%1 lines: page %2 ends with %3").arg(lines).arg(page + 1).arg(last.html)));
            // The first four characters tell paragraphs ("<p>l") from rows ("<tr>").
            page_ends << last.html.left(4);
        }
    }
    // The lengths tried put the break before, inside and after the table.
    QVERIFY2(page_ends.contains(QStringLiteral("<p>l")) && page_ends.contains(QStringLiteral("<tr>")),
             qPrintable(QStringList(page_ends.begin(), page_ends.end()).join(u',')));
}

void Test_Report::Addresses_Dates_And_Checksums_Stay_On_One_Line()
{
    Update_Record record = New_Update_Record(m_conf, Update_Mode::Ethernet);
    record.When = QDateTime(QDate(2026, 5, 4), QTime(12, 34, 56));
    record.Target = QStringLiteral("192.168.100.200");
    // This record gives a date, a time and an address as values of their own.
    QVERIFY(Append_Update_Record(m_conf, record).ok());
    // Addresses in running text, each further along a line, so that one comes to a line's end.
    record.Outcome = Recorded_Outcome::Not_Run;
    for (const char* word : {"a", "bb", "ccc", "dddd", "eeeee", "ffffff", "ggggggg", "hhhhhhhh"}) {
        record.Reason += QString::fromLatin1(word) + QStringLiteral(" 192.168.100.200 ");
    }
    QVERIFY(Append_Update_Record(m_conf, record).ok());
    QVERIFY(Save_Device_Check(Finished_Check(m_conf), Text_Table()).result_file.ok());
    const Report_Html report = Commissioning_Report_Html(m_conf, Text_Table(), kWhen);
    const Report_Pages pages(report);
    QStringList unbroken = {"192.168.100.200", "10.20.30.40:1502", "255.255.240.0", "2026-05-04",
                            "12:34:56",        "Configuration",    "Read back",     "Date and time"};
    for (const Image_Fingerprint& image : Image_Fingerprints(m_conf)) {
        // Each image's SHA-256 text must also stay on one line.
        unbroken << QString::fromLatin1(image.Sha256);
    }
    QStringList found;
    for (int part = 0; part < pages.Part_Count(); ++part) {
        for (QTextBlock block = pages.Part_Document(part).begin(); block.isValid(); block = block.next()) {
            const QString text = block.text();
            const QTextLayout* layout = block.layout();
            for (const QString& value : unbroken) {
                // Every occurrence is checked; the next search starts one character after the last
                // match.
                for (qsizetype at = text.indexOf(value); at >= 0; at = text.indexOf(value, at + 1)) {
                    // The layout line that holds the value's first character.
                    const QTextLine line = layout->lineForTextPosition(static_cast<int>(at));
                    QVERIFY(line.isValid());
                    // The value must end on the line where it starts.
                    QVERIFY2(at + value.size() <= line.textStart() + line.textLength(),
                             qPrintable(QStringLiteral("'%1' broken after '%2'")
                                            .arg(value, text.mid(line.textStart(), line.textLength()))));
                    // Whole, and inside its cell rather than running over into the next.
                    QVERIFY2(line.naturalTextWidth() <= line.width() + 0.5,
                             qPrintable(QStringLiteral("'%1' wider than its cell").arg(value)));
                    found << value;
                }
            }
        }
    }
    for (const QString& value : unbroken) {
        // Each value must appear at least once, so the check cannot pass on a report without it.
        QVERIFY2(found.contains(value), qPrintable(value + QStringLiteral(" not in the report")));
    }
}

// The report's own words in German: headings, labels, the count of earlier records, the cut
// mark, the page numbers and the block to sign. (Texts that came from the files stay as written.)
void Test_Report::German_Report_Holds_No_English()
{
    Record_Long_History(m_conf, 60);
    // The details in order: customer, site, technician, notes.
    QVERIFY(Write_Report_Details(m_conf, {"Stadtwerke", "Pumpwerk", "Meier", "Schrank B"}).ok());
    Load_Language_Named(QStringLiteral("Deutsch"));
    const Report_Html report = Commissioning_Report_Html(m_conf, Text_Table(), kWhen);
    const Report_Pages pages(report);
    // All pages with running headers and footers, so the page count and the block to sign are
    // covered.
    const QString german = Page_Texts(pages).join(u'\n');
    for (const char* text :
         {"Inbetriebnahmeprotokoll", "Kunde", "Standort", "Techniker", "Bemerkungen", "Ältere Einträge im Verlauf",
          "gekürzt", "Übergabe", "Datum:", "Unterschrift des Technikers", "Unterschrift des Kunden", "Seite 1 von",
          "Update-Verlauf", "Datum und Uhrzeit"}) {
        QVERIFY2(german.contains(QString::fromUtf8(text)), text);
    }
    TText_Table english;
    // A separate English table; the global German one stays loaded.
    Load_Default_Texts(english);
    using namespace Report_Text;
    for (const int entry :
         {Title, Customer, Site, Technician, Notes, Handover, Signature_Technician, Signature_Customer, History,
          Date_Time, Target, Read_Back, Report_Text::Echo_Test, Images}) {
        // No English entry from the report's own text set may appear in the German pages.
        QVERIFY2(!german.contains(english[entry]), qPrintable(english[entry]));
    }
    for (const QString& english_text : {QStringLiteral("Page 1 of"), QStringLiteral("Date:"),
                                        QStringLiteral("Earlier records"), QStringLiteral("[cut:")}) {
        // English fragments of the running texts must not appear either.
        QVERIFY2(!german.contains(english_text), qPrintable(english_text));
    }
}

// The report is made away from the window: the window can close meanwhile, and a report that
// arrives after it shows nothing.
void Test_Report::Window_Closed_While_The_Report_Is_Made()
{
    Record_Long_History(m_conf, 60);
    // A plain top-level widget that stands in for the window; the test deletes it itself.
    auto* window = new QWidget;
    window->setObjectName(QStringLiteral("Closed_Window"));
    window->show();
    // The actions belong to the window they serve and go with it.
    (new Report_Actions(Text_Table(), window))->Preview(m_conf);
    // An empty list of answers just clicks OK.
    Answer_Details({});
    // Back in the event loop at once: the details are saved, the report is still being made.
    QVERIFY(QFile::exists(Report_Details_Path(m_conf)));
    delete window;
    // Gives the report's later delivery time to arrive after the window is gone.
    QTest::qWait(500);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    // No preview window opened, even though the report arrived after its window was deleted.
    QVERIFY(
        QApplication::topLevelWidgets().size() == 0
        || std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                        [](const QWidget* widget) { return widget->objectName() == QLatin1String("FReportPreview"); }));
    // No message box was shown either.
    QVERIFY(Message_Box::Recorded().isEmpty());
}

void Test_Report::Main_Window_Menu_Saves_Pdf()
{
    Program_Folder folder;
    // Starting the program folder sets up the main window reached through FTessalyFirmWare.
    folder.Start();
    TFTessalyFirmWare* window = FTessalyFirmWare;

    // Without an open configuration the actions are there too; each then says to open one first
    // (the main window's tests trigger them).
    {
        QMenu menu;
        window->Fill_Configuration_Box_Menu(&menu);
        QStringList names;
        for (const QAction* action : menu.actions()) {
            if (!action->isSeparator()) {
                // Separators are skipped; only the actions' names are compared, in menu order.
                names << action->objectName();
            }
        }
        QCOMPARE(names, (QStringList{"A_Device_Check", "Act_Report_Preview", "Act_Report_Print", "Act_Report_Pdf"}));
    }

    const QString conf = Make_Configuration(App().Projects_Path, QStringLiteral("Plant_South"));
    Record_Long_History(conf, 60); // pages enough for a difference in layout to show in their count
    // The report actions then work on Plant_South.
    Set_Open_Configuration(App(), QStringLiteral("Plant_South"));
    const QString pdf = folder.Path(QStringLiteral("south.pdf"));
    QString suggested;
    // Only the window's direct child, so another window's Report_Actions is not picked up.
    auto* actions = window->findChild<Report_Actions*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(actions != nullptr);
    // Replaces the file dialog: records the proposed name and answers with the test's path.
    actions->Ask_Pdf_File_Name = [&](QWidget*, const QString& proposal) {
        suggested = proposal;
        return pdf;
    };
    QMenu menu;
    window->Fill_Configuration_Box_Menu(&menu);
    QAction* save = menu.findChild<QAction*>(QStringLiteral("Act_Report_Pdf"));
    QVERIFY(save != nullptr && save->isEnabled());
    QCOMPARE(save->text(), QStringLiteral("Save Report as PDF"));
    // Cancel in the details dialog makes no report.
    save->trigger();
    Answer_Details({}, false);
    // A short wait for anything the cancelled action could still start.
    QTest::qWait(50);
    // No file name was asked for, so Cancel stopped the action before the report.
    QVERIFY(suggested.isEmpty());
    QVERIFY(!QFile::exists(pdf));

    // OK keeps the details in the configuration folder and goes on to the report.
    save->trigger();
    // Non-ASCII text goes through insert in Answer_Details.
    Answer_Details({{"E_Customer", "Stadtwerke Süd"},
                    {"E_Site", "Pump station 3"},
                    {"E_Technician", "A. Meier"},
                    {"E_Notes", "Panel B"}});
    // The proposed file is the configuration's name with .pdf, inside its folder.
    QCOMPARE(suggested, QDir(conf).filePath(QStringLiteral("Plant_South.pdf")));
    // The PDF is written after the action returns, so the test polls until it exists.
    QTRY_VERIFY(QFile::exists(pdf));
    const Report_Details_Read kept = Read_Report_Details(conf);
    QVERIFY(kept.read.ok());
    // The details are kept in the order customer, site, technician, notes.
    QCOMPARE(kept.details, (Report_Details{"Stadtwerke Süd", "Pump station 3", "A. Meier", "Panel B"}));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf_bytes = file.readAll();
    QVERIFY(pdf_bytes.startsWith("%PDF-"));
    QVERIFY(Message_Box::Recorded().isEmpty());

    // The keyboard shortcut opens the preview of the open configuration, with the details of
    // the file and the same pages as the PDF.
    QShortcut* shortcut = window->findChild<QShortcut*>(QStringLiteral("Shortcut_Report"));
    QVERIFY(shortcut != nullptr);
    QCOMPARE(shortcut->key(), QKeySequence(Qt::CTRL | Qt::Key_R));
    // The shortcut's signal is emitted directly, without a key event.
    emit shortcut->activated();
    {
        TFReport_Details* details = nullptr;
        QTRY_VERIFY((details = qobject_cast<TFReport_Details*>(QApplication::activeModalWidget())) != nullptr);
        // The dialog opens with the details saved by the PDF run.
        QCOMPARE(details->findChild<QLineEdit*>(QStringLiteral("E_Customer"))->text(),
                 QStringLiteral("Stadtwerke Süd"));
    }
    Answer_Details({});
    QWidget* preview = nullptr;
    // The preview is a modal widget named FReportPreview.
    QTRY_VERIFY((preview = QApplication::activeModalWidget()) != nullptr
                && preview->objectName() == QLatin1String("FReportPreview"));
    auto* pages = preview->findChild<QPrintPreviewWidget*>();
    QVERIFY(pages != nullptr);
    // Waits until the preview has laid out its pages.
    QTRY_VERIFY(pages->pageCount() > 0);
    // The preview and the saved PDF must have the same number of pages.
    QCOMPARE(pages->pageCount(), Pdf_Page_Count(pdf_bytes));
    preview->close();
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);

#ifdef Q_OS_WIN
    QSKIP("The Windows print dialog is the system's own window, not a Qt dialog a test can find and cancel");
#endif
    // Printing goes through the system's print dialog; cancelling it prints nothing.
    menu.findChild<QAction*>(QStringLiteral("Act_Report_Print"))->trigger();
    Answer_Details({});
    QDialog* print_dialog = nullptr;
    QTRY_VERIFY((print_dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) != nullptr
                && print_dialog->objectName() == QLatin1String("FReportPrint"));
    // Rejecting the dialog cancels printing.
    print_dialog->reject();
}

void Test_Report::Open_Dialog_Menu_Reports_The_Item_Under_The_Mouse()
{
    Program_Folder folder;
    folder.Start();
    Make_Configuration(App().Projects_Path, QStringLiteral("Alpha"));
    // Two configurations, so the test can show which one the menu acted on.
    Make_Configuration(App().Projects_Path, QStringLiteral("Beta"));
    const QString pdf = folder.Path(QStringLiteral("beta.pdf"));
    QString suggested;
    TFOpenConf* dialog = FOpenConf;
    // The open dialog's own report actions, over the dialog.
    auto* actions = dialog->findChild<Report_Actions*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(actions != nullptr);
    actions->Ask_Pdf_File_Name = [&](QWidget*, const QString& proposal) {
        suggested = proposal;
        return pdf;
    };
    // The main window's actions ask their own way; the dialog's answer is not theirs.
    bool main_window_asked = false;
    // The main window's asker only sets a flag, so a request that reached it would show.
    FTessalyFirmWare->findChild<Report_Actions*>(QString(), Qt::FindDirectChildrenOnly)->Ask_Pdf_File_Name =
        [&](QWidget*, const QString&) {
            main_window_asked = true;
            return QString();
        };
    dialog->show();
    QListWidget* list = dialog->findChild<QListWidget*>(QStringLiteral("ListBox1"));
    // Waits until the dialog has listed both configurations.
    QTRY_COMPARE(list->count(), 2);
    // The list order is not assumed; the index of Beta is looked up.
    const int beta = list->item(0)->text() == QLatin1String("Beta") ? 0 : 1;
    bool triggered = false;
    // Queued before the menu opens, so it runs inside the menu's own event loop, while the menu is
    // the active popup.
    QTimer::singleShot(0, dialog, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        QAction* save = menu->findChild<QAction*>(QStringLiteral("Act_Report_Pdf"));
        QVERIFY(save != nullptr);
        // The menu is closed before the action runs, as it would be after a click.
        menu->close();
        save->trigger();
        triggered = true;
    });
    // The position is the centre of Beta's item, so the menu belongs to that item.
    emit list->customContextMenuRequested(list->visualItemRect(list->item(beta)).center());
    // The emit returns only after the menu's loop ran the timer.
    QVERIFY(triggered);
    Answer_Details({});
    // The proposed name is Beta's, so the item under the mouse was reported, not the other one.
    QCOMPARE(suggested, QDir(App().Projects_Path).filePath(QStringLiteral("Beta/Beta.pdf")));
    QTRY_VERIFY(QFile::exists(pdf));
    // Only the dialog's own actions asked for the file name.
    QVERIFY(!main_window_asked);
    dialog->hide();
}

// QTEST_MAIN makes a full application, since these tests open windows and dialogs.
QTEST_MAIN(Test_Report)

#include "test_report.moc"
