#include "StandInConverter.h"
#include "check/CheckReport.h"
#include "check/DeviceCheckEntry.h"
#include "check/DeviceCheckRecord.h"
#include "check/UDeviceCheck.h"
#include "common/BoundedFile.h"
#include "common/Look.h"
#include "configurations/ConfigurationFolders.h"
#include "history/UpdateHistory.h"
#include "history/UpdateOutcome.h"
#include "language/ULanguage.h"
#include "settings/ParGenModel.h"
#include "shell/ProgramFolder.h"
#include "shell/UTessalyFirmWare.h"
#include "state/ApplicationState.h"
#include "state/RunTexts.h"
#include "support/Controls.h"
#include "support/RunContext.h"
#include "update/UBoot.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QModbusPdu>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QTableWidget>

// The device check window, opened the ways a technician opens it and driven through its named
// controls against the stand-in converter on 127.0.0.1.
namespace {

// Starts the program with a configuration "Plant" open whose lists hold port0 and port1.
void Open_Configuration(Program_Folder& folder, int device_type, const QStringList& port0, const QStringList& port1)
{
    // The folder must be started before any path under it is used; the configuration is written as
    // a ParGen.xml from which the window later takes its ID lists, host and time-out.
    folder.Start();
    TParGen_Values values = ParGen_Defaults_Without_File();
    values.Device_Type_Type = device_type;
    values.Ethernet_IP = {"127", "0", "0", "1"};
    values.Port_0_Devices = port0;
    values.Port_1_Devices = port1;
    // The master time-out is kept as text; with 250 here the window proposes 750 ms, as the first
    // test checks.
    values.Port_Master_TO = QStringLiteral("250");
    values.Port_Master_Baud = 4;
    QVERIFY(QDir().mkpath(folder.Path("PROJECTS/Plant")));
    QVERIFY(Write_ParGen_File(folder.Path("PROJECTS/Plant/ParGen.xml"), values).ok());
    // Marks Plant as the open configuration, and Set_Files makes the main window take it up; later
    // tests repeat this pair whenever the configuration changes.
    Set_Open_Configuration(App(), QStringLiteral("Plant"));
    FTessalyFirmWare->Set_Files();
}

// Opens the window as a technician does, by Ctrl+D on the main window, and returns whatever window
// Device_Check then holds; that is nullptr when nothing was opened, as the no-configuration test
// expects.
TFDevice_Check* Open_By_Shortcut()
{
    FTessalyFirmWare->show();
    FTessalyFirmWare->activateWindow();
    // The key click goes to the main window, so it is shown and activated first; a window that
    // does not become active only logs a warning, and a shortcut that then fails shows up in the
    // caller's own checks.
    if (!QTest::qWaitForWindowActive(FTessalyFirmWare)) {
        qWarning("main window not active");
    }
    QTest::keyClick(FTessalyFirmWare, Qt::Key_D, Qt::ControlModifier);
    return FTessalyFirmWare->Device_Check().Window();
}

// Reads one cell of the results table; columns are port, ID, result and time in ms, as the
// headings in the first test show. The item is dereferenced, so the row and column must exist.
QString Cell(TFDevice_Check* window, int row, int column)
{
    return Control<QTableWidget>(window, "G_Check_Results")->item(row, column)->text();
}

void Run_To_End(TFDevice_Check* window)
{
    // The spy is created before the click so that a Check_Finished emitted during the click itself
    // is still counted; 20 s is above the at most 8 s the summary predicts for the runs that use
    // this helper.
    QSignalSpy finished(window, &TFDevice_Check::Check_Finished);
    Control<QPushButton>(window, "Btn_Check_Start")->click();
    QVERIFY(finished.wait(20000));
}

} // namespace

class Test_Device_Check_Window : public QObject
{
    Q_OBJECT

private slots:
    void check_over_tcp_from_the_shortcut()
    {
        Program_Folder folder;
        // Plant lists IDs 3 and 4 on RS485 0 and 0 and 9 on RS485 1, so the table has 4 rows but
        // only 3 devices, since 0 is not asked. ID 3 answers, ID 4 gets a busy exception and ID 9
        // stays silent, giving one row for each outcome.
        Open_Configuration(folder, 1, {"3", "4"}, {"0", "9"});
        Stand_In_Converter converter;
        QVERIFY(converter.Listen());
        converter.Answer(3);
        converter.Exception(4, QModbusPdu::ServerDeviceBusy);

        TFDevice_Check* window = Open_By_Shortcut();
        QVERIFY(window != nullptr);
        QVERIFY(window->isVisible());
        QVERIFY(!window->isModal());
        QCOMPARE(window->windowTitle(), QString("Device Check"));
        // Started from the configuration: its address, port 502, its time-out.
        QCOMPARE(Control<QComboBox>(window, "CB_Check_Way")->currentIndex(), 0);
        QCOMPARE(Control<QLineEdit>(window, "E_Check_Host")->text(), QString("127.0.0.1"));
        QCOMPARE(Control<QLineEdit>(window, "E_Check_TCP_Port")->text(), QString("502"));
        // The master's 250 ms and a margin for the converter's own exception 11.
        QCOMPARE(Control<QLineEdit>(window, "E_Check_Timeout")->text(), QString("750"));
        // Address 0 and count 1 are the starting values; with count 1 each answer holds a single
        // value, as the stored row's values show below.
        QCOMPARE(Control<QLineEdit>(window, "E_Check_Address")->text(), QString("0"));
        QCOMPARE(Control<QLineEdit>(window, "E_Check_Count")->text(), QString("1"));
        // Four rows, one for every entry of both lists, including the 0 that is never asked.
        QCOMPARE(Control<QTableWidget>(window, "G_Check_Results")->rowCount(), 4);
        QStringList headings;
        for (int column = 0; column < 4; ++column) {
            headings << Control<QTableWidget>(window, "G_Check_Results")->horizontalHeaderItem(column)->text();
        }
        QCOMPARE(headings, (QStringList{"Port", "ID", "Result", "Time (ms)"}));
        // Rows keep list order with port 0 first, so row 0 is ID 3 on RS485 0 and row 3 is ID 9
        // from port 1.
        QCOMPARE(Cell(window, 0, 0), QString("RS485 0"));
        QCOMPARE(Cell(window, 3, 1), QString("9"));
        QVERIFY(!Control<QPushButton>(window, "Btn_Check_Copy")->isEnabled());
        QVERIFY(!Control<QPushButton>(window, "Btn_Check_Stop")->isEnabled());
        // Before it starts, the window tells how long the check can take, by what is typed.
        QCOMPARE(Control<QLabel>(window, "L_Check_Summary")->text(), QString("3 devices: the check takes at most 8 s"));
        // The expected figures match 5 s to connect plus one time-out per device, rounded up to
        // whole seconds: 5 + 3 × 0.75 = 7.25, shown as 8, and 5 + 3 × 10 = 35. At 20000 ms, above
        // the 10000 the stop test runs with and the 10001 that is refused, the summary is blank
        // instead.
        Control<QLineEdit>(window, "E_Check_Timeout")->setText(QStringLiteral("20000"));
        QCOMPARE(Control<QLabel>(window, "L_Check_Summary")->text(), QString());
        Control<QLineEdit>(window, "E_Check_Timeout")->setText(QStringLiteral("10000"));
        QCOMPARE(Control<QLabel>(window, "L_Check_Summary")->text(),
                 QString("3 devices: the check takes at most 35 s"));
        // Back to 750 so that the silent ID 9 costs under a second before the run ends.
        Control<QLineEdit>(window, "E_Check_Timeout")->setText(QStringLiteral("750"));

        Control<QLineEdit>(window, "E_Check_TCP_Port")->setText(QString::number(converter.Port()));
        Control<QLineEdit>(window, "E_Check_Address")->setText(QStringLiteral("5"));
        Run_To_End(window);

        // The expected readings in this file fit ID × 100 plus the start address: 305 here for ID
        // 3 at address 5, and 300 and 800 at address 0 in later tests.
        QCOMPARE(Cell(window, 0, 2), QString("Answered: 305"));
        QVERIFY(!Cell(window, 0, 3).isEmpty());
        QCOMPARE(Cell(window, 1, 2), QString("Exception: Server Device Busy"));
        QCOMPARE(Cell(window, 2, 2), QString("Not checked: not a device ID"));
        // ID 9 was given no answer, so it times out and its time cell stays empty, unlike the
        // answered row's.
        QCOMPARE(Cell(window, 3, 2), QString("No answer within the time-out"));
        QVERIFY(Cell(window, 3, 3).isEmpty());
        QCOMPARE(Control<QLabel>(window, "L_Check_Summary")->text(), QString("2 of 3 devices answered"));
        // The bar counts devices, not rows: its maximum is 3, and a finished run leaves it full.
        QCOMPARE(Control<QProgressBar>(window, "PB_Check")->value(),
                 Control<QProgressBar>(window, "PB_Check")->maximum());
        QCOMPARE(Control<QProgressBar>(window, "PB_Check")->maximum(), 3);
        // After a run, Start and Copy are enabled and Stop is not, while before the first run Copy
        // and Stop were both off.
        QVERIFY(Control<QPushButton>(window, "Btn_Check_Start")->isEnabled());
        QVERIFY(!Control<QPushButton>(window, "Btn_Check_Stop")->isEnabled());
        QVERIFY(Control<QPushButton>(window, "Btn_Check_Copy")->isEnabled());

        // The last result stays available for the records of the configuration.
        QVERIFY(FTessalyFirmWare->Device_Check().Window()->Last_Record().has_value());
        // The record carries the configuration path it was taken for, all 4 rows including the
        // unasked 0, and the settings typed for this run, here address 5.
        QCOMPARE(FTessalyFirmWare->Device_Check().Window()->Last_Record()->conf_path, App().Conf_Path);
        QCOMPARE(FTessalyFirmWare->Device_Check().Window()->Last_Record()->rows.size(), 4);
        QCOMPARE(FTessalyFirmWare->Device_Check().Window()->Last_Record()->settings.address, 5);

        // ... and is kept with the configuration: a line in its history, the result for its report.
        const Update_History history = Read_Update_History(App().Conf_Path);
        QCOMPARE(history.Records.size(), 1);
        QCOMPARE(history.Skipped, 0);
        const Update_Record& line = history.Records.front();
        QCOMPARE(line.Mode, Update_Mode::Device_Check);
        QCOMPARE(line.Target, QStringLiteral("127.0.0.1:%1").arg(converter.Port()));
        QCOMPARE(line.Outcome, Recorded_Outcome::Finished);
        QCOMPARE(Record_Reason_Text(line, Text_Table()), QString("2 of 3 devices answered"));
        // Both files keep whole seconds.
        QCOMPARE(line.When.toSecsSinceEpoch(),
                 FTessalyFirmWare->Device_Check().Window()->Last_Record()->finished.toSecsSinceEpoch());
        const std::optional<Device_Check_Record> stored = Read_Device_Check_File(App().Conf_Path);
        QVERIFY(stored.has_value());
        QCOMPARE(stored->finished.toSecsSinceEpoch(),
                 FTessalyFirmWare->Device_Check().Window()->Last_Record()->finished.toSecsSinceEpoch());
        QCOMPARE(stored->settings.address, 5);
        QCOMPARE(stored->rows.size(), 4);
        // Stored rows keep raw data rather than table texts: the single value read from ID 3 and
        // the numeric code of the busy exception.
        QCOMPARE(stored->rows[0].values, QList<quint16>{305});
        QCOMPARE(stored->rows[1].exception_code, int(QModbusPdu::ServerDeviceBusy));
        QCOMPARE(stored->rows[3].outcome, Check_Outcome::No_Answer);
        QVERIFY(!stored->stopped);

        // The CSV that Check_Csv builds from the last record's rows is expected both on the
        // clipboard and in the saved file.
        const QByteArray csv = Check_Csv(FTessalyFirmWare->Device_Check().Window()->Last_Record()->rows, Text_Table());
        QTest::mouseClick(Control<QPushButton>(window, "Btn_Check_Copy"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8(csv));
        const QString saved = folder.Path("result.csv");
        QStringList proposed;
        // Stands in for the save dialog: it records each proposed file name and answers with
        // result.csv in the test folder only when the suggestion lies inside the configuration
        // folder, and with an empty path otherwise.
        window->Ask_Save_Path = [&](QWidget*, const QString& suggested) {
            proposed << QFileInfo(suggested).fileName();
            return suggested.startsWith(App().Conf_Path) ? saved : QString();
        };
        Control<QPushButton>(window, "Btn_Check_Save")->click();
        QCOMPARE(folder.Read("result.csv"), csv);
        // A save that goes through raises no message box.
        QVERIFY(Message_Box::Recorded().isEmpty());
        // The proposed file name is in the user's language.
        QVERIFY(Load_Language_File(QStringLiteral(SW58302_SOURCE_DIR "/languages/Deutsch.lng"), Text_Table()).ok());
        // Saving again with German texts loaded records the second proposed name;
        // Load_Default_Texts restores English before the table is read again.
        Control<QPushButton>(window, "Btn_Check_Save")->click();
        Load_Default_Texts();
        QCOMPARE(proposed, (QStringList{"DeviceCheck.csv", QString::fromUtf8("Geräteprüfung.csv")}));

        // Only when the screenshot variable is set does the test pose the window and save a
        // picture of it, with selection and focus cleared first.
        if (qEnvironmentVariableIsSet("SW58302_SCREENSHOTS")) {
            // The picture shows the converter's usual port, not the stand-in's random one.
            Control<QLineEdit>(window, "E_Check_TCP_Port")->setText(QStringLiteral("502"));
            Control<QTableWidget>(window, "G_Check_Results")->setCurrentItem(nullptr);
            Control<QTableWidget>(window, "G_Check_Results")->clearFocus();
            window->resize(640, 520);
            window->grab().save(qEnvironmentVariable("SW58302_SCREENSHOTS") + "/device-check.png");
        }
    }

    void stop_from_the_window()
    {
        Program_Folder folder;
        Open_Configuration(folder, 2, {"1", "2"}, {"3"});
        Stand_In_Converter converter;
        QVERIFY(converter.Listen());
        TFDevice_Check* window = Open_By_Shortcut();
        Control<QLineEdit>(window, "E_Check_TCP_Port")->setText(QString::number(converter.Port()));
        // A 10 s time-out keeps the first request pending for the rest of the test and makes the
        // estimate 5 + 3 × 10 = 35 s.
        Control<QLineEdit>(window, "E_Check_Timeout")->setText(QStringLiteral("10000"));
        QSignalSpy finished(window, &TFDevice_Check::Check_Finished);
        Control<QPushButton>(window, "Btn_Check_Start")->click();
        // While running, Start and the time-out field are disabled, and the summary puts a
        // checking note before the estimate.
        QVERIFY(!Control<QPushButton>(window, "Btn_Check_Start")->isEnabled());
        QVERIFY(!Control<QLineEdit>(window, "E_Check_Timeout")->isEnabled());
        QCOMPARE(Control<QLabel>(window, "L_Check_Summary")->text(),
                 QString("Checking the devices... 3 devices: the check takes at most 35 s"));
        QTRY_COMPARE(converter.requests.size(), 1);
        // Escape does not break off a running check.
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(window->isVisible());
        QVERIFY(window->Is_Running());
        // The finished count is checked straight after the click without waiting, so a stop must
        // emit Check_Finished once before click() returns.
        Control<QPushButton>(window, "Btn_Check_Stop")->click();
        QCOMPARE(finished.size(), 1);
        for (int row = 0; row < 3; ++row) {
            // Every row, including ID 1 whose request was in flight, reads as not asked, and none
            // counts as answered.
            QCOMPARE(Cell(window, row, 2), QString("Not asked (stopped)"));
        }
        // The bar stays where the stop found it, and the summary does not read like a finished check.
        QCOMPARE(Control<QProgressBar>(window, "PB_Check")->value(), 0);
        QCOMPARE(Control<QProgressBar>(window, "PB_Check")->maximum(), 3);
        QCOMPARE(Control<QLabel>(window, "L_Check_Summary")->text(),
                 QString("Stopped early: 0 of 3 devices answered, 3 not asked"));
        QVERIFY(Control<QPushButton>(window, "Btn_Check_Start")->isEnabled());
        QVERIFY(FTessalyFirmWare->Device_Check().Window()->Last_Record()->stopped);
        const Update_History history = Read_Update_History(App().Conf_Path);
        QCOMPARE(history.Records.size(), 1);
        QCOMPARE(Record_Reason_Text(history.Records[0], Text_Table()),
                 QString("Stopped early: 0 of 3 devices answered, 3 not asked"));
        // The stop also reaches the stopped flag of the device check file.
        QVERIFY(Read_Device_Check_File(App().Conf_Path)->stopped);
        // Now Escape closes it, as it closes a dialog.
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!window->isVisible());
    }

    // Opened over the main window; opened again for another configuration, it shows that one's
    // lists and nothing of the last run.
    void reopened_for_another_configuration()
    {
        Program_Folder folder;
        Open_Configuration(folder, 1, {"3"}, {});
        Stand_In_Converter converter;
        QVERIFY(converter.Listen());
        converter.Answer(3);
        TFDevice_Check* window = Open_By_Shortcut();
        // Centred to the pixel, give or take the rounding of odd sizes and a frame.
        QVERIFY((window->frameGeometry().center() - FTessalyFirmWare->frameGeometry().center()).manhattanLength() <= 8);
        Control<QLineEdit>(window, "E_Check_TCP_Port")->setText(QString::number(converter.Port()));
        Run_To_End(window);
        QCOMPARE(Cell(window, 0, 2), QString("Answered: 300"));
        // Closing hides the window; the next shortcut is expected to return this same object.
        window->close();

        // Other keeps the defaults apart from type and IDs 8 and 9; nothing is run against it, so
        // no host is set.
        TParGen_Values other = ParGen_Defaults_Without_File();
        other.Device_Type_Type = 1;
        other.Port_0_Devices = {"8", "9"};
        QVERIFY(QDir().mkpath(folder.Path("PROJECTS/Other")));
        QVERIFY(Write_ParGen_File(folder.Path("PROJECTS/Other/ParGen.xml"), other).ok());
        Set_Open_Configuration(App(), QStringLiteral("Other"));
        FTessalyFirmWare->Set_Files();
        // Reopening rebuilds the table from Other's two IDs and clears the last run's result, the
        // progress and the Copy button.
        QCOMPARE(Open_By_Shortcut(), window);
        QCOMPARE(Control<QTableWidget>(window, "G_Check_Results")->rowCount(), 2);
        QCOMPARE(Cell(window, 0, 1), QString("8"));
        QCOMPARE(Cell(window, 0, 2), QString());
        QCOMPARE(Control<QProgressBar>(window, "PB_Check")->value(), 0);
        QVERIFY(!Control<QPushButton>(window, "Btn_Check_Copy")->isEnabled());
        // Its own lists and time-out: 5 s to connect and 2 x 1500 ms.
        QCOMPARE(Control<QLabel>(window, "L_Check_Summary")->text(), QString("2 devices: the check takes at most 8 s"));
        // A language change must not bring the old rows back.
        window->Set_Lang();
        QCOMPARE(Cell(window, 0, 2), QString());
    }

    // Left open while Step 1 opens another configuration, the window shows that one, and a check
    // started from it asks that one's devices and goes into that one's history.
    void left_open_while_another_configuration_opens()
    {
        Program_Folder folder;
        Open_Configuration(folder, 1, {"3"}, {});
        const QString first = App().Conf_Path;
        Stand_In_Converter converter;
        QVERIFY(converter.Listen());
        converter.Answer(3);
        converter.Answer(8);
        TFDevice_Check* window = Open_By_Shortcut();
        QVERIFY(window->isVisible());

        TParGen_Values other = ParGen_Defaults_Without_File();
        other.Device_Type_Type = 1;
        // Other gets the loopback host as well, because the run below starts from Other's
        // settings.
        other.Ethernet_IP = {"127", "0", "0", "1"};
        other.Port_0_Devices = {"8", "9"};
        QVERIFY(QDir().mkpath(folder.Path("PROJECTS/Other")));
        QVERIFY(Write_ParGen_File(folder.Path("PROJECTS/Other/ParGen.xml"), other).ok());
        // What Step 1 does once its dialog is confirmed.
        Set_Open_Configuration(App(), QStringLiteral("Other"));
        FTessalyFirmWare->Set_Files();

        // The same visible window is kept and switched to Other's path and lists, without being
        // closed and reopened.
        QCOMPARE(FTessalyFirmWare->Device_Check().Window(), window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->Conf_Path(), App().Conf_Path);
        QCOMPARE(Control<QTableWidget>(window, "G_Check_Results")->rowCount(), 2);
        QCOMPARE(Cell(window, 0, 1), QString("8"));
        Control<QLineEdit>(window, "E_Check_TCP_Port")->setText(QString::number(converter.Port()));
        Run_To_End(window);
        QCOMPARE(Cell(window, 0, 2), QString("Answered: 800"));
        // The run is written only under Other: one history line there, and neither a history line
        // nor a result file under Plant's path held in first.
        QCOMPARE(Read_Update_History(App().Conf_Path).Records.size(), 1);
        QVERIFY(Read_Update_History(first).Records.isEmpty());
        QVERIFY(!Read_Device_Check_File(first).has_value());
        QCOMPARE(window->Last_Record()->conf_path, App().Conf_Path);
        QVERIFY(Message_Box::Recorded().isEmpty());

        // Closed by Step 1 (its folder deleted or renamed), no configuration is left to check.
        Set_Open_Configuration(App(), QString());
        FTessalyFirmWare->Set_Files();
        // With no configuration open, the window is hidden.
        QVERIFY(!window->isVisible());
    }

    // A configuration file the window cannot read is named with the reason; no window opens
    // over an empty list as if the configuration had no devices.
    void configuration_that_cannot_be_read_data()
    {
        // Each row spoils Plant's ParGen.xml in its own way after it has been written.
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder in its place") << "folder";
        QTest::newRow("past the size limit") << "oversized";
        QTest::newRow("bytes that are no XML") << "garbage";
    }

    void configuration_that_cannot_be_read()
    {
        QFETCH(QString, kind);
        Program_Folder folder;
        Open_Configuration(folder, 1, {"3"}, {});
        const QString pargen = folder.Path("PROJECTS/Plant/ParGen.xml");
        if (kind == QLatin1String("folder")) {
            // A directory under the file's name, so it cannot be read as a file.
            QVERIFY(QFile::remove(pargen));
            QVERIFY(QDir().mkdir(pargen));
        } else if (kind == QLatin1String("oversized")) {
            QFile file(pargen);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // One byte past File_Limit::Xml_File, so the size limit alone must refuse it; resize
            // pads the written file.
            QVERIFY(file.resize(File_Limit::Xml_File + 1));
        } else {
            QFile file(pargen);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Bytes that do not parse as XML, written over the file.
            file.write("\xff\x00<Par\x80Gen><Port_0_Devices>");
        }
        TFDevice_Check* window = Open_By_Shortcut();
        // The window may not exist or may exist hidden; either way exactly one message must name
        // the file.
        QVERIFY(window == nullptr || !window->isVisible());
        QCOMPARE(Message_Box::Recorded().size(), 1);
        const QString message = Message_Box::Recorded()[0].text;
        QVERIFY2(message.contains(QStringLiteral("ParGen.xml")), qPrintable(message));
    }

    void records_that_cannot_be_written_are_reported()
    {
        // Directories made at the two record paths keep both files from being written, while the
        // check itself runs as usual.
        Program_Folder folder;
        Open_Configuration(folder, 1, {"3"}, {});
        Stand_In_Converter converter;
        QVERIFY(converter.Listen());
        converter.Answer(3);
        // Folders where both files belong.
        QVERIFY(QDir().mkdir(Update_History_Path(App().Conf_Path)));
        QVERIFY(QDir().mkdir(Device_Check_File_Path(App().Conf_Path)));
        TFDevice_Check* window = Open_By_Shortcut();
        Control<QLineEdit>(window, "E_Check_TCP_Port")->setText(QString::number(converter.Port()));
        Run_To_End(window);
        // The result itself stands.
        QCOMPARE(Cell(window, 0, 2), QString("Answered: 300"));
        QCOMPARE(Control<QLabel>(window, "L_Check_Summary")->text(), QString("1 of 1 devices answered"));
        QVERIFY(Control<QPushButton>(window, "Btn_Check_Save")->isEnabled());
        // One warning names both files.
        QCOMPARE(Message_Box::Recorded().size(), 1);
        const Message_Box::Shown warning = Message_Box::Recorded()[0];
        QCOMPARE(warning.kind, Message_Box::Kind::Warning);
        // One line per file that could not be written: the history's starts with Text_Table entry
        // 1082 and names its native path, the result file's starts with entry 1083.
        const QStringList lines = warning.text.split(u'\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(Text_Table()[1082])
                     && lines[0].contains(QDir::toNativeSeparators(Update_History_Path(App().Conf_Path))),
                 qPrintable(lines[0]));
        QVERIFY2(lines[1].startsWith(Text_Table()[1083]), qPrintable(lines[1]));
        QVERIFY(FTessalyFirmWare->Device_Check().Window()->Last_Record().has_value());

        // Only the history is in the way: the result file is written and one line warns.
        QVERIFY(QDir().rmdir(Device_Check_File_Path(App().Conf_Path)));
        // The recorded boxes are cleared so the count below covers only this run; the history
        // folder is still in place, so a single one-line warning remains.
        Message_Box::Clear_Recorded();
        Run_To_End(window);
        QCOMPARE(Message_Box::Recorded().size(), 1);
        QVERIFY(!Message_Box::Recorded()[0].text.contains(u'\n'));
        QVERIFY(Read_Device_Check_File(App().Conf_Path).has_value());
    }

    void closing_the_window_stops_the_run()
    {
        Program_Folder folder;
        // Closing mid-run must end the run at once, mark the unasked row as stopped and send no
        // further request.
        Open_Configuration(folder, 1, {"1", "2"}, {});
        Stand_In_Converter converter;
        QVERIFY(converter.Listen());
        TFDevice_Check* window = Open_By_Shortcut();
        Control<QLineEdit>(window, "E_Check_TCP_Port")->setText(QString::number(converter.Port()));
        Control<QLineEdit>(window, "E_Check_Timeout")->setText(QStringLiteral("10000"));
        Control<QPushButton>(window, "Btn_Check_Start")->click();
        QTRY_COMPARE(converter.requests.size(), 1);
        window->close();
        QVERIFY(!window->Is_Running());
        // Row 1 is ID 2, never asked because ID 1's request was still pending when the window
        // closed.
        QCOMPARE(FTessalyFirmWare->Device_Check().Window()->Last_Record()->rows[1].outcome, Check_Outcome::Stopped);
        // The 100 ms pause gives a run that carried on time to send a second request, and the
        // count must stay at one.
        QTest::qWait(100);
        QCOMPARE(converter.requests.size(), 1);
    }

    void wrong_settings_are_refused_data()
    {
        // Each row sets one field to a refused value and names the Text_Table entry the error must
        // show. 65536 is one past the highest 16-bit Modbus address and 126 one more than the 125
        // registers a Modbus read may ask for; 9 and 10001 bound the time-out, while 750 and 10000
        // are used elsewhere.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("message");
        QTest::newRow("empty address") << "E_Check_Host"
                                       << "" << 734;
        QTest::newRow("port 0") << "E_Check_TCP_Port"
                                << "0" << 735;
        QTest::newRow("port text") << "E_Check_TCP_Port"
                                   << "http" << 735;
        QTest::newRow("start address") << "E_Check_Address"
                                       << "65536" << 737;
        QTest::newRow("count 126") << "E_Check_Count"
                                   << "126" << 738;
        QTest::newRow("time-out too long") << "E_Check_Timeout"
                                           << "10001" << 739;
        QTest::newRow("time-out too short") << "E_Check_Timeout"
                                            << "9" << 739;
    }

    void wrong_settings_are_refused()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(int, message);
        Program_Folder folder;
        Open_Configuration(folder, 1, {"1"}, {});
        // Open brings the window up directly, without the shortcut.
        FTessalyFirmWare->Device_Check().Open(FTessalyFirmWare);
        TFDevice_Check* window = FTessalyFirmWare->Device_Check().Window();
        // findChild is used because the field's name comes from the data row.
        window->findChild<QLineEdit*>(field)->setText(value);
        Control<QPushButton>(window, "Btn_Check_Start")->click();
        // Exactly one error box with the row's text, and the run never starts, leaving Start
        // enabled.
        QCOMPARE(Message_Box::Recorded().size(), 1);
        QCOMPARE(Message_Box::Recorded()[0].kind, Message_Box::Kind::Error);
        QCOMPARE(Message_Box::Recorded()[0].text, Text_Table()[message]);
        QVERIFY(!window->Is_Running());
        QVERIFY(Control<QPushButton>(window, "Btn_Check_Start")->isEnabled());
    }

    void serial_way_for_a_device_without_ethernet()
    {
        Program_Folder folder;
        // Device type 0 with only ID 5 on port 1: the TCP way is disabled, the serial way is
        // chosen, and a serial port box replaces the host field.
        Open_Configuration(folder, 0, {}, {"5"});
        FTessalyFirmWare->Device_Check().Open(FTessalyFirmWare);
        TFDevice_Check* window = FTessalyFirmWare->Device_Check().Window();
        QCOMPARE(Control<QComboBox>(window, "CB_Check_Way")->currentIndex(), 1);
        auto* model = qobject_cast<QStandardItemModel*>(Control<QComboBox>(window, "CB_Check_Way")->model());
        QVERIFY(!model->item(0)->isEnabled());
        QVERIFY(!Control<QLineEdit>(window, "E_Check_Host")->isVisibleTo(window));
        QVERIFY(Control<QComboBox>(window, "CB_Check_Serial_Port")->isVisibleTo(window));
        // The line label shows the master port's settings taken from the configuration.
        QCOMPARE(Control<QLabel>(window, "L_Check_Line")->text(), QString("Master port: 19200, NONE, 1 Stop Bits"));
        QCOMPARE(Cell(window, 0, 0), QString("RS485 1"));
        // No port chosen yet.
        Control<QComboBox>(window, "CB_Check_Serial_Port")->setCurrentText(QString());
        Control<QPushButton>(window, "Btn_Check_Start")->click();
        QCOMPARE(Message_Box::Recorded().size(), 1);
        QCOMPARE(Message_Box::Recorded()[0].text, QString("Error!! Select the serial port"));
    }

    void nothing_to_check()
    {
        Program_Folder folder;
        // With both lists empty the window still opens and says so in its summary, and a start is
        // met with a warning, not an error.
        Open_Configuration(folder, 1, {}, {});
        FTessalyFirmWare->Device_Check().Open(FTessalyFirmWare);
        TFDevice_Check* window = FTessalyFirmWare->Device_Check().Window();
        QCOMPARE(Control<QLabel>(window, "L_Check_Summary")->text(),
                 QString("The configuration has no device in its ID lists"));
        Control<QPushButton>(window, "Btn_Check_Start")->click();
        QCOMPARE(Message_Box::Recorded().size(), 1);
        QCOMPARE(Message_Box::Recorded()[0].kind, Message_Box::Kind::Warning);
    }

    void no_configuration_open()
    {
        Program_Folder folder;
        // Only the program folder is started, so no configuration is open: the shortcut opens no
        // window and one message asks for a configuration.
        folder.Start();
        QVERIFY(Open_By_Shortcut() == nullptr);
        QCOMPARE(Message_Box::Recorded().size(), 1);
        QCOMPARE(Message_Box::Recorded()[0].text, QString("Open or create a configuration first"));
    }

    void configuration_box_context_menu()
    {
        Program_Folder folder;
        Open_Configuration(folder, 1, {"1"}, {});
        FTessalyFirmWare->show();
        QVERIFY(QTest::qWaitForWindowExposed(FTessalyFirmWare));
        QLabel* box = Control<QLabel>(FTessalyFirmWare, "L_Name_Conf_L2");
        QCOMPARE(box->contextMenuPolicy(), Qt::CustomContextMenu);
        // The context menu is requested by emitting the signal directly rather than by a right
        // click; the menu is then found as a named child of the configuration box.
        emit box->customContextMenuRequested(QPoint(2, 2));
        QMenu* menu = box->findChild<QMenu*>("M_Configuration_Box");
        QVERIFY(menu != nullptr);
        QAction* action = menu->findChild<QAction*>("A_Device_Check");
        QVERIFY(action != nullptr);
        QCOMPARE(action->text(), QString("Check Devices..."));
        // Triggering the action opens the window for the open configuration; the menu is closed
        // afterwards.
        action->trigger();
        menu->close();
        QVERIFY(FTessalyFirmWare->Device_Check().Window() != nullptr);
        QVERIFY(FTessalyFirmWare->Device_Check().Window()->isVisible());
        QCOMPARE(FTessalyFirmWare->Device_Check().Window()->Conf_Path(), App().Conf_Path);
    }

    void from_the_update_dialog()
    {
        Program_Folder folder;
        Open_Configuration(folder, 1, {"1"}, {});
        FTessalyFirmWare->show();
        // Show_For_Mode runs the update dialog modally, so the checks happen in a timer callback
        // inside its event loop; seen and link carry the results out of it.
        bool seen = false;
        QString link;
        QTimer::singleShot(0, FBoot, [&] {
            // Waits until the dialog is the active modal widget, then follows its link by emitting
            // linkActivated with the href the link carries.
            QTRY_VERIFY(QApplication::activeModalWidget() == FBoot);
            link = Control<QLabel>(FBoot, "LL_Device_Check")->text();
            emit Control<QLabel>(FBoot, "LL_Device_Check")->linkActivated(QStringLiteral("check"));
            TFDevice_Check* window = FTessalyFirmWare->Device_Check().Window();
            // Above the modal dialog, so that it takes input while the dialog is up.
            seen = window != nullptr && window->isVisible() && window->parentWidget() == FBoot;
            // Rejecting the dialog lets Show_For_Mode return to the test.
            FBoot->reject();
        });
        FBoot->Show_For_Mode(1, 1, Update_Context_Of(App()));
        QVERIFY(seen);
        QCOMPARE(link, QString("<a href=\"check\">Check the devices</a>"));
        // With the dialog closed the window stays, now beside the main window.
        TFDevice_Check* window = FTessalyFirmWare->Device_Check().Window();
        QVERIFY(window->isVisible());
        QCOMPARE(window->parentWidget(), FTessalyFirmWare);
        QVERIFY(window->isWindow());
    }

    void language_change_reaches_the_window()
    {
        Program_Folder folder;
        Open_Configuration(folder, 1, {"1"}, {});
        FTessalyFirmWare->Device_Check().Open(FTessalyFirmWare);
        // The language changes after the window exists, so the new texts must reach a window that
        // is already open.
        QVERIFY(Change_Language_To_File(QStringLiteral(SW58302_SOURCE_DIR "/languages/Deutsch.lng")));
        TFDevice_Check* window = FTessalyFirmWare->Device_Check().Window();
        QCOMPARE(window->windowTitle(), QString::fromUtf8("Geräteprüfung"));
        QCOMPARE(Control<QPushButton>(window, "Btn_Check_Start")->text(), QString::fromUtf8("Prüfung starten"));
        // English is restored so that later tests compare against the default texts.
        Load_Default_Texts();
    }
};

// QTEST_MAIN builds the application and runs each private slot in turn, with each _data slot
// feeding rows to the test of the same name.
QTEST_MAIN(Test_Device_Check_Window)

#include "test_device_check_window.moc"
