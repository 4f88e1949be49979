/*
 * Starts the main window through Program_Folder in a fresh folder and checks what it does on its
 * own: defaults on first start, reopening the remembered configuration, the version timer's start
 * state, the error for steps 2 and 3, a language file read at start, the maker link and running an
 * outside program. Each test writes the settings file or language files it needs before calling
 * Start, then reads App() and the main window's controls, found by object name. Message boxes and
 * opened links are recorded rather than shown, so Message_Box::Recorded and folder.opened tell
 * what the window did.
 */
#include "ProgramFolder.h"

#include "common/Look.h"

#include "language/ULanguage.h"
#include "shell/UTessalyFirmWare.h"
#include "support/Controls.h"
#include "support/EnvGuard.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// Reads the text of a main window label looked up by its object name, so the checks read like the
// form's names.
QString Label(const char* name)
{
    return FTessalyFirmWare->findChild<QLabel*>(name)->text();
}

// The helper program lives in the build's helper folder; start_program steers it through the
// SW58302_HELPER_RECORD and SW58302_HELPER_SLEEP_MS variables.
QString Helper_Program()
{
    return QDir(SW58302_HELPER_DIR).filePath("sw58302-test-helper");
}

} // namespace

class Main_Window_Test : public QObject
{
    Q_OBJECT

private slots:
    // An empty folder must come out of Start with the three folders made and every setting at its
    // default.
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
        QVERIFY(!Control<QTimer>(FTessalyFirmWare, "Timer_Update")->isActive());
        // The text table is full even though the folder holds no language file, so the English
        // texts are built in.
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
        QVERIFY(!Control<QLabel>(FTessalyFirmWare, "LL_Update")->isVisibleTo(FTessalyFirmWare));
        QVERIFY(!Control<QLabel>(FTessalyFirmWare, "L_Step_4")->isVisibleTo(FTessalyFirmWare));
        QVERIFY(Control<QLabel>(FTessalyFirmWare, "L_Step_3")->isVisibleTo(FTessalyFirmWare));

        // The maker's link can be seen without enlarging the window.
        FTessalyFirmWare->show();
        QVERIFY(QTest::qWaitForWindowExposed(FTessalyFirmWare));
        // The window keeps a fixed 694 by 352 size, and the maker's link must fall inside that
        // rect.
        QCOMPARE(FTessalyFirmWare->size(), QSize(694, 352));
        QVERIFY(FTessalyFirmWare->rect().contains(Control<QWidget>(FTessalyFirmWare, "L_Norvex")->geometry()));
        if (qEnvironmentVariableIsSet("SW58302_SCREENSHOTS")) {
            FTessalyFirmWare->grab().save(qEnvironmentVariable("SW58302_SCREENSHOTS") + "/main_window.png");
        }
    }

    // Each row gives the remembered name, whether a folder of that name is made under PROJECTS,
    // and whether it must open. The name alone decides too: "../MASTER" names a folder Start
    // creates, and "Line2/bin" one made here, yet neither opens, while "Kläranlage Süd" does.
    void remembered_configuration_reopens_only_when_its_folder_exists_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("create_folder");
        QTest::addColumn<bool>("open");
        QTest::newRow("folder exists") << "Line2" << true << true;
        QTest::newRow("folder deleted") << "Line2" << false << false;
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
        // The name goes in as UTF-8 bytes so the non-ASCII row reaches the reader as written.
        folder.Write("Tessaly.xml", "<Conf_Settings><lastproj><projectname>" + name.toUtf8()
                                        + "</projectname></lastproj></Conf_Settings>");
        if (create_folder) {
            // mkpath makes the whole chain, so the "Line2/bin" row also creates Line2 itself.
            QDir(folder.Path()).mkpath("PROJECTS/" + name);
        }
        folder.Start();
        // A non-empty Conf_Path is the sign that the configuration was reopened.
        QCOMPARE(!App().Conf_Path.isEmpty(), open);
        if (open) {
            QCOMPARE(App().Conf_Path, folder.Path("PROJECTS/" + name));
            // The general parameters file is expected inside the reopened configuration's folder.
            QCOMPARE(App().ParGen_File, folder.Path("PROJECTS/" + name + "/ParGen.xml"));
            QCOMPARE(Label("L_Name_Conf"), QString("Opened Configuration of the Converter : "));
            QCOMPARE(Label("L_Name_Conf_L2"), name);
        } else {
            QVERIFY(App().Conf_Name.isEmpty());
            QCOMPARE(Label("L_Name_Conf"), QString("None Configuration Opened "));
            QCOMPARE(Label("L_Name_Conf_L2"), QString("Use Step1 to open or create new configuration"));
        }
    }

    // A row lists the flags written in lastinternet; only the row with both set may start the
    // timer.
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
        folder.Write("Tessaly.xml", "<Conf_Settings><lastinternet>" + flags + "</lastinternet></Conf_Settings>");
        folder.Start();
        QCOMPARE(Control<QTimer>(FTessalyFirmWare, "Timer_Update")->isActive(), active);
        // The first check comes a minute after start-up.
        QCOMPARE(Control<QTimer>(FTessalyFirmWare, "Timer_Update")->interval(), 60000);
    }

    // Without an open configuration, clicking Set Communication or the update button must record
    // exactly one error box and open no dialog.
    void steps_2_and_3_need_an_open_configuration()
    {
        Program_Folder folder;
        folder.Start();
        for (QPushButton* step : {Control<QPushButton>(FTessalyFirmWare, "Btn_Prm_Gen"),
                                  Control<QPushButton>(FTessalyFirmWare, "Btn_CreateBin")}) {
            // Cleared before each click so the count of one belongs to that button alone.
            Message_Box::Clear_Recorded();
            QTest::mouseClick(step, Qt::LeftButton);
            const QList<Message_Box::Shown> shown = Message_Box::Recorded();
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].kind, Message_Box::Kind::Error);
            QCOMPARE(shown[0].text, QString("Error! Project not Valid"));
            QVERIFY(!QApplication::activeModalWidget());
        }
    }

    void language_file_of_the_settings_is_applied_at_start()
    {
        Program_Folder folder;
        folder.Write("Tessaly.xml", "<Conf_Settings><lastlang><language>Test</language></lastlang></Conf_Settings>");
        // Entries STR0 and STR20 are the ones shown on L_Begin and Btn_Prm_Gen, as the checks
        // below expect.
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
        // The click is recorded in folder.opened instead of starting a browser; one link must come
        // out, with the path and query checked below.
        QTest::mouseClick(Control<QWidget>(FTessalyFirmWare, "L_Norvex"), Qt::LeftButton);
        QCOMPARE(folder.opened.size(), 1);
        QCOMPARE(folder.opened[0].path(), QString("/HOME/default.asp"));
        QCOMPARE(folder.opened[0].query(), QString("frompg=SW58302"));
    }

    // The outcome column holds the Program_Run value as an int, and is compared the same way
    // below.
    void start_program_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("sleep_ms");
        QTest::addColumn<int>("limit_ms");
        QTest::addColumn<int>("outcome");
        QTest::newRow("ends at once") << Helper_Program() << 0 << 10000 << int(Program_Run::Finished);
        // The helper sleeps 1500 ms against a 200 ms limit, so the wait must end with Timed_Out.
        QTest::newRow("runs past the limit") << Helper_Program() << 1500 << 200 << int(Program_Run::Timed_Out);
        QTest::newRow("does not exist") << "/nonexistent/updater" << 0 << 10000 << int(Program_Run::Not_Started);
    }

    void start_program()
    {
        QFETCH(QString, program);
        QFETCH(int, sleep_ms);
        QFETCH(int, limit_ms);
        QFETCH(int, outcome);
        QTemporaryDir dir;
        const QString record = dir.filePath("arguments.txt");
        // Each Env_Guard sets its variable for the scope of this test; the helper writes the
        // arguments it receives to the record file.
        const Env_Guard record_to("SW58302_HELPER_RECORD", record.toLocal8Bit());
        const Env_Guard sleep_for("SW58302_HELPER_SLEEP_MS", QByteArray::number(sleep_ms));
        // A blank, a quote and non-ASCII letters each would be split or altered if passed through
        // a shell.
        const QStringList arguments{"-p", "with blank", "quote\"d", QString::fromUtf8("Überlingen")};
        QCOMPARE(int(Run_Program_And_Wait(program, arguments, false, limit_ms)), outcome);
        if (outcome == int(Program_Run::Not_Started)) {
            // A program that never started cannot have written the record file.
            QVERIFY(!QFileInfo::exists(record));
            return;
        }
        // The arguments arrive one by one, untouched by any shell; a program left running
        // goes on and finishes its work.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(record).size() > 0, 5000);
        QFile file(record);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The helper writes each argument on its own line, so the file must equal the list joined
        // by newlines plus one.
        QCOMPARE(QString::fromUtf8(file.readAll()), arguments.join('\n') + '\n');
    }

    // Counts ticks of a 10 ms timer while Start_Program waits for a helper sleeping 300 ms; any
    // tick shows events were handled during the wait.
    void start_program_keeps_the_windows_painted()
    {
        Program_Folder folder;
        folder.Start();
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start(10);
        {
            const Env_Guard sleep_for("SW58302_HELPER_SLEEP_MS", "300");
            FTessalyFirmWare->Start_Program(Helper_Program(), {}, false, 10000);
        }
        QVERIFY(ticks > 0);
        // Start_Program must take away any wait cursor it set before it returns.
        QVERIFY(!QApplication::overrideCursor());
    }
};

QTEST_MAIN(Main_Window_Test)
#include "tst_main_window.moc"
