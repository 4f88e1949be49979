/*
 * Drives the main configurator window through first start, control layout, reopening a remembered
 * configuration, the version-check timer, the guards on steps that need a configuration, shutdown
 * while an updater runs, and related actions. Each slot builds a fresh Program_Folder and calls
 * Start before touching the shared windows FTessalyFirmWare, FBoot, FSoftOptions and FOpenConf.
 * Settings, language and ParGen files are written into the folder first; results are read back
 * from App(), from controls found by object name, and from the texts that Message_Box records.
 * Data-driven slots pair a _data function with the test, one row per case. Timing tests swap in
 * their own echo client and clock through Set_Echo_Test and copy a helper program in under the
 * updater's file name.
 */
#include "ProgramFolder.h"
#include "check/DeviceCheckEntry.h"
#include "common/BusyWork.h"
#include "options/LocalHttpServer.h"

#include "common/Look.h"

#include "language/ULanguage.h"
#include "options/USoftOptions.h"
#include "settings/ParGenModel.h"
#include "shell/UTessalyFirmWare.h"
#include "state/ApplicationState.h"
#include "state/RunTexts.h"
#include "support/Controls.h"
#include "support/EnvGuard.h"
#include "support/FakeEcho.h"
#include "support/RunContext.h"
#include "update/UBatchUpdate.h"
#include "update/UBoot.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QThread>
#include <QTimer>

namespace {

// Reads the text of the main window's QLabel with the given object name; used to check what the
// window tells the user.
QString Label(const char* name)
{
    return FTessalyFirmWare->findChild<QLabel*>(name)->text();
}

// Path fixed at build time; the closing tests copy this program in under an updater's file name
// and make it executable.
QString Helper_Program()
{
    return QStringLiteral(SW58302_HELPER_PROGRAM);
}

// Never answers; each request takes its full time-out, as a real one to a silent device does.
class Silent_Device : public Echo_Client
{
public:
    // attempts is owned by the test and must outlive this device; each Send_Echo adds one to it.
    explicit Silent_Device(int* attempts)
        : m_attempts(attempts)
    {
    }
    // Resolving always succeeds with a fixed address, so every attempt goes on to Send_Echo.
    Result Resolve(const QString&, quint32& address) override
    {
        address = 0x0A000001;
        return {};
    }
    // Counts the attempt, then blocks the calling thread for the whole time-out and returns a
    // default result, which the echo test takes as no answer.
    Echo_Result Send_Echo(quint32, const QByteArray&, int timeout_ms) override
    {
        ++*m_attempts;
        QThread::msleep(static_cast<unsigned long>(timeout_ms));
        return {};
    }

private:
    int* m_attempts;
};

} // namespace

class Test_Main_Window : public QObject
{
    Q_OBJECT

private slots:
    // First start in an empty folder: the three folders are created, and defaults are taken with
    // no settings file.
    void first_start_in_an_empty_folder()
    {
        Program_Folder folder;
        folder.Start();
        for (const char* name : {"MASTER", "PROJECTS", "LANGUAGE"}) {
            QVERIFY2(QFileInfo(folder.Path(name)).isDir(), name);
        }
        const TApplication_State& app = App();
        QCOMPARE(app.Projects_Path, folder.Path("PROJECTS"));
        QVERIFY(app.Conf_Path.isEmpty());
        QVERIFY(app.Conf_Name.isEmpty());
        QCOMPARE(app.Last_IP_Address, QString("192.168.2.205"));
        QCOMPARE(app.Language_Name, QString("English"));
        QVERIFY(app.Last_Read_Back);
        QVERIFY(!app.Enable_Internet && !app.Enable_Update && !app.Enable_Jump_Field_Tables
                && !app.Double_Click_Auto_Size);
        // The version timer stays off because internet and update are both disabled by default.
        QVERIFY(!Control<QTimer>(FTessalyFirmWare, "Timer_Update")->isActive());
        // The text table holds 1200 entries even with no language file loaded.
        QCOMPARE(Text_Table().Count(), 1200);

        QCOMPARE(FTessalyFirmWare->windowTitle(),
                 QString("Norvex - Configurator SW58302 - Modbus Master / Modbus MultiSlave "));
        QCOMPARE(Label("L_SW_Code"), QString("SW58302"));
        QCOMPARE(Label("L_SW_Desc"), QString("Modbus Master / Modbus MultiSlave - Converter"));
        QCOMPARE(Label("L_Name_Conf"), QString("None Configuration Opened "));
        QCOMPARE(Label("L_Name_Conf_L2"), QString("Use Step1 to open or create new configuration"));
        QCOMPARE(Label("L_Begin"), QString("Begin"));
        QCOMPARE(Control<QPushButton>(FTessalyFirmWare, "Btn_Prm_Gen")->text(), QString("Set Communication"));
        QCOMPARE(Control<QPushButton>(FTessalyFirmWare, "Btn_CreateBin")->toolTip(),
                 QString("Update the actual Firmware and/or Configuration in the device"));
        QCOMPARE(Control<QPushButton>(FTessalyFirmWare, "Btn_Close")->toolTip(), QString("Close Configurator"));
        // isVisibleTo is used because the window is not shown yet; it checks the visibility the
        // window itself gives each control.
        QVERIFY(!Control<QLabel>(FTessalyFirmWare, "LL_Update")->isVisibleTo(FTessalyFirmWare));
        QVERIFY(Control<QLabel>(FTessalyFirmWare, "L_Step_4")->isVisibleTo(FTessalyFirmWare));
        QVERIFY(!Control<QLabel>(FTessalyFirmWare, "L_Step_5")->isVisibleTo(FTessalyFirmWare));
        QVERIFY(Control<QLabel>(FTessalyFirmWare, "L_Step_3")->isVisibleTo(FTessalyFirmWare));

        // The maker's link can be seen without enlarging the window.
        FTessalyFirmWare->show();
        QVERIFY(QTest::qWaitForWindowExposed(FTessalyFirmWare));
        // The height is 352 plus 44, one step row, since the step rows are 44 pixels apart (128,
        // 172, 216, 260) and the device-check row was added.
        QCOMPARE(FTessalyFirmWare->size(), QSize(694, 352 + 44));
        // The link label's whole geometry lies inside the window's rect at its fixed size.
        QVERIFY(FTessalyFirmWare->rect().contains(Control<QWidget>(FTessalyFirmWare, "L_Norvex")->geometry()));
        if (qEnvironmentVariableIsSet("SW58302_SCREENSHOTS")) {
            FTessalyFirmWare->grab().save(qEnvironmentVariable("SW58302_SCREENSHOTS") + "/main_window.png");
        }
    }

    // The designed places (left, top) of the controls and the sizes that are fixed; an empty size
    // leaves the size to the text.
    void controls_in_their_places_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QSize>("size");
        // The size defaults to an invalid QSize, which the test skips, so a row without a size
        // checks only the position.
        const auto row = [](const char* name, QPoint place, QSize size = QSize()) {
            QTest::newRow(name) << QString::fromLatin1(name) << place << size;
        };
        row("L_SW_Code", {16, 8});
        row("L_SW_Desc", {16, 42});
        row("L_Begin", {16, 84});
        row("Shape2", {80, 70}, {348, 36});
        row("L_Name_Conf", {87, 75});
        row("L_Name_Conf_L2", {87, 88});
        row("Btn_Info", {516, 8}, {50, 50});
        row("Btn_Opz", {574, 8}, {50, 50});
        row("Btn_Close", {632, 8}, {50, 50});
        row("L_Step_1", {16, 128});
        row("L_Step_2", {16, 172});
        row("L_Step_3", {16, 216});
        row("L_Step_4", {16, 260});
        row("L_Step_8", {16, 436});
        row("Btn_New", {80, 112}, {170, 36});
        row("Btn_Open", {258, 112}, {170, 36});
        row("Btn_Prm_Gen", {80, 156}, {170, 36});
        row("Btn_CreateBin", {80, 200}, {170, 36});
        row("LL_Update", {208, 19}, {294, 17});
        // The fourth row (device check and report) sits under Step 3; the rule moves below it.
        row("Btn_Check_Devices", {80, 244}, {170, 36});
        row("Btn_Report", {258, 244}, {200, 36});
        // The rule moved down by one row: 251 + 44 = 295.
        row("Shape1", {10, 251 + 44}, {674, 1});
    }

    void controls_in_their_places()
    {
        QFETCH(QString, name);
        QFETCH(QPoint, place);
        QFETCH(QSize, size);
        Program_Folder folder;
        folder.Start();
        FTessalyFirmWare->show();
        QVERIFY(QTest::qWaitForWindowExposed(FTessalyFirmWare));
        // Object names are ASCII, so the Latin-1 form matches the name Control searches for.
        const QWidget* control = Control<QWidget>(FTessalyFirmWare, name.toLatin1().constData());
        QCOMPARE(control->pos(), place);
        if (size.isValid()) {
            QCOMPARE(control->size(), size);
        }
    }

    void remembered_configuration_reopens_only_when_its_folder_exists_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("create_folder");
        QTest::addColumn<bool>("open");
        QTest::newRow("folder exists") << "Line2" << true << true;
        QTest::newRow("folder deleted") << "Line2" << false << false;
        // A name with a path or an absolute path must not open even though it could lead to an
        // existing folder; with a separator inside, the folder exists and still does not open.
        QTest::newRow("name climbs out of PROJECTS") << "../MASTER" << false << false;
        QTest::newRow("absolute path") << QDir::tempPath() << false << false;
        QTest::newRow("separator inside") << "Line2/bin" << true << false;
        QTest::newRow("non-ascii") << QString::fromUtf8("Kläranlage Süd") << true << true;
        QTest::newRow("very long, no such folder") << QString(4000, 'x') << false << false;
    }

    void remembered_configuration_reopens_only_when_its_folder_exists()
    {
        QFETCH(QString, name);
        QFETCH(bool, create_folder);
        QFETCH(bool, open);
        Program_Folder folder;
        // Only the last-project name is written; all other settings take their defaults.
        folder.Write("Tessaly.xml", "<Conf_Settings><lastproj><projectname>" + name.toUtf8()
                                        + "</projectname></lastproj></Conf_Settings>");
        if (create_folder) {
            QDir(folder.Path()).mkpath("PROJECTS/" + name);
        }
        folder.Start();
        // A configuration counts as opened exactly when Conf_Path is set.
        QCOMPARE(!App().Conf_Path.isEmpty(), open);
        if (open) {
            QCOMPARE(App().Conf_Path, folder.Path("PROJECTS/" + name));
            // An opened configuration sets ParGen_File to ParGen.xml inside its folder, even
            // though the test creates no such file.
            QCOMPARE(App().ParGen_File, folder.Path("PROJECTS/" + name + "/ParGen.xml"));
            QCOMPARE(Label("L_Name_Conf"), QString("Opened Configuration of the Converter : "));
            QCOMPARE(Label("L_Name_Conf_L2"), name);
        } else {
            QVERIFY(App().Conf_Name.isEmpty());
            QCOMPARE(Label("L_Name_Conf"), QString("None Configuration Opened "));
            QCOMPARE(Label("L_Name_Conf_L2"), QString("Use Step1 to open or create new configuration"));
        }
    }

    void version_timer_runs_only_with_both_options_data()
    {
        QTest::addColumn<QByteArray>("flags");
        QTest::addColumn<bool>("active");
        QTest::newRow("both") << QByteArray("<enable_internet>1</enable_internet><enable_update>1</enable_update>")
                              << true;
        QTest::newRow("internet only") << QByteArray("<enable_internet>1</enable_internet>") << false;
        QTest::newRow("update only") << QByteArray("<enable_update>1</enable_update>") << false;
    }

    void version_timer_runs_only_with_both_options()
    {
        QFETCH(QByteArray, flags);
        QFETCH(bool, active);
        Program_Folder folder;
        // The two flags sit in the lastinternet element; a missing flag reads as off, so only the
        // row with both starts the timer.
        folder.Write("Tessaly.xml", "<Conf_Settings><lastinternet>" + flags + "</lastinternet></Conf_Settings>");
        folder.Start();
        QCOMPARE(Control<QTimer>(FTessalyFirmWare, "Timer_Update")->isActive(), active);
        // The first check comes a minute after start-up.
        QCOMPARE(Control<QTimer>(FTessalyFirmWare, "Timer_Update")->interval(), 60000);
    }

    void steps_2_and_3_need_an_open_configuration()
    {
        Program_Folder folder;
        folder.Start();
        for (QPushButton* step : {Control<QPushButton>(FTessalyFirmWare, "Btn_Prm_Gen"),
                                  Control<QPushButton>(FTessalyFirmWare, "Btn_CreateBin")}) {
            // Cleared for each button, so each click must produce exactly one error of its own and
            // leave no modal dialog open.
            Message_Box::Clear_Recorded();
            QTest::mouseClick(step, Qt::LeftButton);
            const QList<Message_Box::Shown> shown = Message_Box::Recorded();
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].kind, Message_Box::Kind::Error);
            QCOMPARE(shown[0].text, QString("Error! Project not Valid"));
            QVERIFY(!QApplication::activeModalWidget());
        }
    }

    void actions_that_need_a_configuration_say_so_data()
    {
        // Entries starting with Ctrl+ are sent as key sequences; the rest are QAction object names
        // in the configuration box's context menu.
        QTest::addColumn<QString>("action"); // a key sequence, or a context menu entry's name
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        const QString english = "Open or create a configuration first";
        QTest::newRow("Ctrl+D") << "Ctrl+D"
                                << "English" << english;
        QTest::newRow("Ctrl+R") << "Ctrl+R"
                                << "English" << english;
        QTest::newRow("menu: check devices") << "A_Device_Check"
                                             << "English" << english;
        QTest::newRow("menu: report preview") << "Act_Report_Preview"
                                              << "English" << english;
        QTest::newRow("menu: print report") << "Act_Report_Print"
                                            << "English" << english;
        QTest::newRow("menu: report as PDF") << "Act_Report_Pdf"
                                             << "English" << english;
        const QString german = QString::fromUtf8("Öffnen oder erstellen Sie zuerst eine Konfiguration");
        QTest::newRow("Ctrl+D, Deutsch") << "Ctrl+D"
                                         << "Deutsch" << german;
        QTest::newRow("Ctrl+R, Deutsch") << "Ctrl+R"
                                         << "Deutsch" << german;
    }

    // Unlike the Step 2 and Step 3 buttons, these tell the user what to do.
    void actions_that_need_a_configuration_say_so()
    {
        QFETCH(QString, action);
        QFETCH(QString, language);
        QFETCH(QString, message);
        Program_Folder folder;
        folder.Start();
        // The language is loaded straight from the source tree after start, so each row checks
        // that message in that language.
        Load_Language_File(QStringLiteral(SW58302_SOURCE_DIR "/languages/") + language + ".lng");
        FTessalyFirmWare->show();
        // Key sequences reach the window only once it is active, hence the activation and the
        // wait.
        FTessalyFirmWare->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FTessalyFirmWare));
        if (action.startsWith("Ctrl+")) {
            QTest::keySequence(FTessalyFirmWare, QKeySequence(action));
        } else {
            auto* box = Control<QLabel>(FTessalyFirmWare, "L_Name_Conf_L2");
            // Emitting the signal directly builds the menu M_Configuration_Box under the label
            // without a real right click.
            emit box->customContextMenuRequested(QPoint(2, 2));
            auto* menu = Control<QMenu>(box, "M_Configuration_Box");
            QAction* entry = menu->findChild<QAction*>(action);
            QVERIFY(entry);
            // The entry stays enabled with no configuration open, so triggering it reaches the
            // message rather than being blocked by the menu.
            QVERIFY(entry->isEnabled());
            entry->trigger();
            menu->close();
        }
        const QList<Message_Box::Shown> shown = Message_Box::Recorded();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, Message_Box::Kind::Information);
        QCOMPARE(shown[0].text, message);
        QVERIFY(!QApplication::activeModalWidget());
        // The action only informs; no device-check window has been created.
        QVERIFY(FTessalyFirmWare->Device_Check().Window() == nullptr);
    }

    void language_file_of_the_settings_is_applied_at_start()
    {
        Program_Folder folder;
        folder.Write("Tessaly.xml", "<Conf_Settings><lastlang><language>Test</language></lastlang></Conf_Settings>");
        // The numbers after STR are table indices: STR0 becomes L_Begin's text and STR20
        // Btn_Prm_Gen's caption, as the checks below expect.
        folder.Write("LANGUAGE/Test.lng", "STR0 = Anfang\nSTR9 = \xC2\xB6Keine \xC2\xB6\nSTR20 = Kommunikation\n");
        folder.Start();
        QCOMPARE(App().Language_Name, QString("Test"));
        QCOMPARE(Label("L_Begin"), QString("Anfang"));
        QCOMPARE(Control<QPushButton>(FTessalyFirmWare, "Btn_Prm_Gen")->text(), QString("Kommunikation"));
    }

    void maker_link_opens_the_home_page()
    {
        Program_Folder folder;
        folder.Start();
        FTessalyFirmWare->show();
        QTest::mouseClick(Control<QWidget>(FTessalyFirmWare, "L_Norvex"), Qt::LeftButton);
        // The folder records URLs instead of opening them; exactly one is opened, with the home
        // page path and a query naming the program.
        QCOMPARE(folder.opened.size(), 1);
        QCOMPARE(folder.opened[0].path(), QString("/HOME/default.asp"));
        QCOMPARE(folder.opened[0].query(), QString("frompg=SW58302"));
    }

    void version_timer_waits_for_the_echo_test()
    {
        Program_Folder folder;
        folder.Start();
        folder.Put_Firmware();
        Local_Http_Server server(Local_Http_Server::Answer(200, "OK", "VER. 2.105"));
        QVERIFY(server.Listen());
        // The version check goes to the local server, with a 2000 ms time-out.
        FSoftOptions->Version_Server = server.Url();
        FSoftOptions->Version_Timeout_Ms = 2000;
        // The flags are set on App after Start, so the timer is started by hand below at 100 ms
        // and comes due while the echo test is still running.
        App().Enable_Internet = true;
        App().Enable_Update = true;

        // A device that never answers, each request taking its full time-out as a real one does.
        int attempts = 0;
        FBoot->Set_Echo_Test(std::make_unique<Silent_Device>(&attempts), std::make_unique<System_Ping_Clock>());
        FBoot->Form_Type = 1;
        Show_For_Run(FBoot);
        Control<QTimer>(FTessalyFirmWare, "Timer_Update")->setInterval(100);
        Control<QTimer>(FTessalyFirmWare, "Timer_Update")->start();

        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(FBoot->findChild<QPushButton*>("Btn_Update"), Qt::LeftButton);
        QVERIFY(FBoot->Is_Busy());
        // The timer comes due during the test: no version request until the test has ended.
        bool ended = false;
        // ended turns true when Busy_Work reports Idle; a version request is allowed only after
        // that.
        const QMetaObject::Connection idle =
            connect(&Busy_Work::Instance(), &Busy_Work::Idle, this, [&ended] { ended = true; });
        // Polls every 20 ms for up to 15 s; any request seen before Idle fails the test at once.
        while (FBoot->Is_Busy() && clock.elapsed() < 15000) {
            QTest::qWait(20);
            QVERIFY2(server.Request.isEmpty() || ended, "version request during the echo test");
        }
        // Disconnected before the lambda's captured ended goes out of scope.
        disconnect(idle);
        const qint64 elapsed = clock.elapsed();
        QVERIFY(!FBoot->Is_Busy());
        // The echo test kept its own rules: about 410 ms per attempt until 5000 ms have passed.
        QVERIFY2(elapsed >= 5000 && elapsed < 8000, qPrintable(QString::number(elapsed)));
        // At about 410 ms an attempt, 12 attempts take about 4920 ms, under 5000, so a 13th can
        // start and end near 5330 ms; hence 12 or 13.
        QVERIFY2(attempts >= 12 && attempts <= 13, qPrintable(QString::number(attempts)));
        QCOMPARE(FBoot->ping_res, 2);
        QCOMPARE(folder.Recorded_Texts(), QStringList{"Device Not Found!"});

        // The check that came due runs now, and the timer goes on at its two-hour period.
        QTRY_VERIFY_WITH_TIMEOUT(server.Request.startsWith("GET /home/download/GetversionSW.asp"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!Control<QLabel>(FTessalyFirmWare, "LL_Update")->isHidden(), 5000);
        QCOMPARE(Control<QTimer>(FTessalyFirmWare, "Timer_Update")->interval(), 7200000);
        QVERIFY(Control<QTimer>(FTessalyFirmWare, "Timer_Update")->isActive());
        FBoot->hide();
    }

    // The several-converters window's updater, left running after the limit, is asked about too.
    void closing_while_a_batch_updater_runs()
    {
        Program_Folder folder;
        folder.Start();
        folder.Put_Firmware();
        // Copied with owner read, write and execute permission, so the batch window can run the
        // helper as its updater.
        const QString updater = folder.Path("Ethernet_Update.exe");
        QVERIFY(QFile::copy(Helper_Program(), updater));
        QVERIFY(QFile::setPermissions(updater, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // A single configuration, Hall, whose ParGen file selects device type 1 with an Ethernet
        // address, so updating it goes through the Ethernet updater.
        TParGen_Values values = ParGen_Defaults_Without_File();
        values.Device_Type_Type = 1;
        values.Ethernet_IP = {"127", "0", "0", "1"};
        QVERIFY(QDir().mkpath(folder.Path("PROJECTS/Hall")));
        QVERIFY(Write_ParGen_File(folder.Path("PROJECTS/Hall/ParGen.xml"), values).ok());
        FTessalyFirmWare->show();
        FOpenConf->show();
        auto* list = Control<QListWidget>(FOpenConf, "ListBox1");
        QTRY_COMPARE(list->count(), 1);
        list->item(0)->setSelected(true);
        Control<QAction>(FOpenConf, "A_Update_Selected")->trigger();
        TFBatch_Update* batch = FOpenConf->Batch_Update_Window();
        QVERIFY(batch != nullptr);
        int echo_calls = 0;
        // Every echo gets a reply, so the batch run reaches the updater without waiting on a
        // device.
        batch->Set_Echo_Test(std::make_unique<Fake_Echo_Client>(Echo_Status::Reply, &echo_calls),
                             std::make_unique<Fake_Clock>());
        // A 200 ms wait limit against the helper's 2000 ms sleep leaves the updater running after
        // the batch run has ended.
        batch->Updater().Wait_Limit_Ms = 200;
        const Env_Guard sleep("SW58302_HELPER_SLEEP_MS", "2000");
        QTest::mouseClick(Control<QPushButton>(batch, "Btn_Batch_Start"), Qt::LeftButton);
        QTRY_VERIFY(batch->Updater().Is_Running());
        QTRY_VERIFY_WITH_TIMEOUT(!batch->Is_Running(), 10000);
        QVERIFY(batch->Updater().Is_Running());
        // Answering No keeps the window open; the last recorded text must be the question, which
        // says the updater goes on after closing.
        Message_Box::Queue_Answer(false);
        QVERIFY(!FTessalyFirmWare->close());
        QCOMPARE(folder.Recorded_Texts().last(), QStringLiteral("An updater is still running. It goes on after the "
                                                                "configurator closes. Close the configurator?"));
        // Waits for the helper to exit, so it does not outlive the test.
        QTRY_VERIFY_WITH_TIMEOUT(!batch->Updater().Is_Running(), 10000);
    }

    void closing_while_an_updater_runs_data()
    {
        QTest::addColumn<int>("limit_ms");
        // 150000 ms is far longer than the helper's 1500 ms sleep, so the updater ends within the
        // limit; 200 ms is shorter, so it is left running.
        QTest::newRow("during the run") << 150000;
        QTest::newRow("left running after the limit") << 200;
    }

    void closing_while_an_updater_runs()
    {
        QFETCH(int, limit_ms);
        Program_Folder folder;
        folder.Start();
        folder.Put_Firmware();
        const QString updater = folder.Path("Ser_58302_Update.exe");
        QVERIFY(QFile::copy(Helper_Program(), updater));
        QVERIFY(QFile::setPermissions(updater, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("SW58302_HELPER_SLEEP_MS", "1500");
        // The port list is fixed to one port, so the update starts without real hardware.
        FBoot->Set_COM_Ports_Function([] { return QStringList{"4"}; });
        FBoot->Updater().Wait_Limit_Ms = limit_ms;
        FTessalyFirmWare->show();
        FBoot->Form_Type = 0;
        Show_For_Run(FBoot);
        QTest::mouseClick(FBoot->findChild<QPushButton*>("Btn_Update"), Qt::LeftButton);
        // The updater starts from the event loop and takes its environment then.
        QTRY_VERIFY(FBoot->Updater().Is_Running());
        qunsetenv("SW58302_HELPER_SLEEP_MS");

        // The updater may already have ended when this runs; only while FBoot is busy is the close
        // ignored, with no message.
        if (FBoot->Is_Busy()) {
            // The close box does nothing while the updater is waited for.
            QVERIFY(!FTessalyFirmWare->close());
            QVERIFY(FTessalyFirmWare->isVisible());
            QVERIFY(folder.Recorded_Texts().isEmpty());
        }
        // Ended within the limit: nothing is left running, so closing succeeds without a question.
        if (limit_ms == 150000) {
            QTRY_VERIFY_WITH_TIMEOUT(!FBoot->Is_Busy(), 10000);
            QVERIFY(!FBoot->Updater_Still_Running());
            QVERIFY(FTessalyFirmWare->close());
            QVERIFY(folder.Recorded_Texts().isEmpty());
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(!FBoot->Is_Busy(), 10000);
        QVERIFY(FBoot->Updater_Still_Running());
        // Left running: closing asks first, and says that the updater goes on.
        Message_Box::Queue_Answer(false);
        QVERIFY(!FTessalyFirmWare->close());
        const QString question = "An updater is still running. It goes on after the configurator closes. "
                                 "Close the configurator?";
        QCOMPARE(folder.Recorded_Texts(), QStringList{question});
        Message_Box::Queue_Answer(true);
        QVERIFY(FTessalyFirmWare->close());
        // Waits for the left-running updater to exit before the folder is removed.
        QTRY_VERIFY_WITH_TIMEOUT(!FBoot->Updater_Still_Running(), 10000);
    }
};

QTEST_MAIN(Test_Main_Window)
#include "test_main_window.moc"
