// The update dialog driven through its named controls: layout per mode, remembered choices, the
// address fields, the port list, and whole updates against fake updater programs installed under
// the updaters' names in a temporary program folder.
#include "common/MessageBox.h"
#include "history/UpdateHistory.h"
#include "history/UpdateOutcome.h"
#include "language/ULanguage.h"
#include "language/texts/UpdateTexts.h"
#include "platform/SerialPorts.h"
#include "state/ApplicationState.h"
#include "state/RunTexts.h"
#include "support/Controls.h"
#include "support/FakeEcho.h"
#include "support/RunContext.h"
#include "support/TestFiles.h"
#include "support/UpdateHolder.h"
#include "update/UBoot.h"
#include "update/UpdateLock.h"
#include "update/UpdateParameters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

namespace {

// The status line below the options keeps its room: two lines of text.
constexpr int kStatusHeight = 42;

} // namespace

// Each test builds its own dialog through Make_Dialog; init and cleanup run around every test
// function and every data row, so the program folder, application state, text table, environment
// and message box record never carry from one test to the next.
class Test_Update_Dialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void Layout_Per_Mode_data();
    void Layout_Per_Mode();
    void Controls_Stand_Where_They_Did();
    void Second_Showing_Shows_Only_Its_Mode();
    void Tab_Order_data();
    void Tab_Order();
    void Port_List();
    void Dot_Moves_To_Next_Address_Field();
    void Remembered_Address_data();
    void Remembered_Address();
    void Serial_Update_Arguments_data();
    void Serial_Update_Arguments();
    void Choices_Remembered_By_Update_Not_By_Cancel();
    void Ethernet_Update_Writes_File_Before_Start_data();
    void Ethernet_Update_Writes_File_Before_Start();
    void Failed_Echo_Test_Writes_And_Starts_Nothing_data();
    void Failed_Echo_Test_Writes_And_Starts_Nothing();
    void Missing_Updater_Is_Reported_data();
    void Missing_Updater_Is_Reported();
    void Missing_Firmware_Is_Named_Before_Anything_Starts_data();
    void Missing_Firmware_Is_Named_Before_Anything_Starts();
    void Update_Of_Another_Process_Blocks_This_One();
    void Update_Of_This_Window_Holds_Off_Other_Processes();
    void Lock_Of_An_Ended_Process_Is_Taken_Over();
    void Unwritable_Parameter_File_Is_Reported();
    void Modal_Serial_Update_End_To_End();
    void Input_During_A_Run_Is_Dropped();
    void Elapsed_Seconds_Stay_Together_data();
    void Elapsed_Seconds_Stay_Together();
    void Outcome_Lines_data();
    void Outcome_Lines();
    void Updater_Left_Running_Blocks_The_Next_data();
    void Updater_Left_Running_Blocks_The_Next();
    void Ethernet_Mode_Ignores_Ports();

private:
    // Replaces any dialog made before in the same test; the echo status given applies to every
    // echo test that dialog runs.
    TFBoot* Make_Dialog(Echo_Status echo = Echo_Status::Reply);
    // Needed before the update is pressed, since the dialog looks for the updater under its name
    // in the program folder when it starts it, and reports a missing file otherwise.
    void Install_Updater(const QString& name);
    // init points SW58302_HELPER_RECORD here; the helper writes its arguments into it one per
    // line, and tests also read record.txt.xml and record.txt.cwd beside it.
    QString Record_Path() const { return m_program->filePath(QStringLiteral("record.txt")); }
    // Each updater start appends "started" and a line break here, which Starts counts; a missing
    // or empty file counts as no start.
    QString Log_Path() const { return m_program->filePath(QStringLiteral("starts.txt")); }
    int Starts() const { return Read_File(Log_Path()).count("started\n"); }
    // The dialog's status line, where progress, outcomes and refusals appear.
    QString Status() const { return Control<QLabel>(m_dialog.get(), "L_Update_Status")->text(); }
    // Waits until the echo test and the updater run of an update have ended.
    static bool Wait_Idle(TFBoot* dialog)
    {
        // qWaitFor keeps processing events while it polls, so the dialog's timers and process
        // signals still run; false after 10 s makes the calling QVERIFY fail.
        return QTest::qWaitFor([dialog] { return !dialog->Is_Busy(); }, 10000);
    }
    QStringList Recorded_Arguments() const;

    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<TFBoot> m_dialog;
    // Read anew on every call of the port function that Make_Dialog installs, so a test may change
    // it before a showing or a refresh.
    QStringList m_ports;
    // Counted by the dialog's echo client; zero proves that no echo test ran.
    int m_echo_calls = 0;
    // The host the last echo test was sent to.
    QString m_echo_host;
    QList<QStringList> m_started;
};

void Test_Update_Dialog::init()
{
    // Some tests load another language into Text_Table; reloading the defaults keeps English for
    // every test that follows.
    Load_Default_Texts();
    Reset_App_State();
    m_program = std::make_unique<QTemporaryDir>();
    QVERIFY(m_program->isValid());
    TApplication_State& app = App();
    // Updaters, the Ethernet parameter file and the update lock all live under Prog_Path, the
    // temporary folder.
    app.Prog_Path = m_program->path();
    app.Master_Path = m_program->filePath(QStringLiteral("MASTER"));
#ifdef Q_OS_WIN
    // A Windows file name cannot hold '"'.
    app.Conf_Path = m_program->filePath(QStringLiteral("PROJECTS/Plant 'North' 1"));
#else
    // The configuration folder name has a space and quotes, so every path built from it is tested
    // with them.
    app.Conf_Path = m_program->filePath(QStringLiteral("PROJECTS/Plant \"North\" 1"));
#endif
    app.SW_Code = QStringLiteral("SW58302");
    // The remembered choices that a failed echo test must leave untouched: read-back on and this
    // address.
    app.Last_Read_Back = true;
    app.Last_IP_Address = QStringLiteral("192.168.2.205");
    QDir().mkpath(app.Master_Path);
    // The firmware files the maker ships beside the program.
    for (const char* firmware : {"sim58302.sim", "Sim58302K.sim"}) {
        QFile file(QDir(app.Master_Path).filePath(QLatin1String(firmware)));
        // init fails unless each file was opened and got exactly its 8 bytes.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("firmware") == 8);
    }
    // The bin folder where updates put the configuration's bank.bin.
    QDir().mkpath(app.Conf_Path + QStringLiteral("/bin"));
    // The helper updater reads these two variables to know where to record its arguments and where
    // to log its starts.
    qputenv("SW58302_HELPER_RECORD", Record_Path().toLocal8Bit());
    qputenv("SW58302_HELPER_LOG", Log_Path().toLocal8Bit());
    // One port, "4", unless a test sets its own list before the dialog reads it.
    m_ports = {QStringLiteral("4")};
    m_echo_calls = 0;
    m_echo_host.clear();
    // From here on message boxes go into a record that tests read with Message_Box::Recorded().
    Message_Box::Start_Recording();
}

void Test_Update_Dialog::cleanup()
{
    // The dialog goes first, while the recording and the folder it may still use are there.
    m_dialog.reset();
    Message_Box::Stop_Recording();
    qunsetenv("SW58302_HELPER_RECORD");
    qunsetenv("SW58302_HELPER_LOG");
    // Variables that single tests set are cleared here, so one test's sleep or exit codes never
    // reach the helper in the next test.
    qunsetenv("SW58302_HELPER_SLEEP_MS");
    qunsetenv("SW58302_HELPER_EXIT");
    qunsetenv("SW58302_HELPER_EXITS");
    // A failed test leaves its program folder on disk to be looked at; a passing one removes it.
    m_program->setAutoRemove(!QTest::currentTestFailed());
    m_program.reset();
}

TFBoot* Test_Update_Dialog::Make_Dialog(Echo_Status echo)
{
    // m_dialog owns the dialog; assigning a new one destroys the previous one.
    m_dialog = std::make_unique<TFBoot>(Text_Table());
    Keep_Choices_In_Run(m_dialog.get());
    // The lambda captures this and returns m_ports as it is at each call, not a copy taken now.
    m_dialog->Set_COM_Ports_Function([this] { return m_ports; });
    // The echo client answers every request with the given status and writes its call count and
    // last host into this test's fields; a clock object goes with it.
    m_dialog->Set_Echo_Test(std::make_unique<Fake_Echo_Client>(echo, &m_echo_calls, &m_echo_host),
                            std::make_unique<Fake_Clock>());
    return m_dialog.get();
}

void Test_Update_Dialog::Install_Updater(const QString& name)
{
    const QString target = QDir(App().Prog_Path).filePath(name);
    // QFile::copy does not overwrite an existing file, so each name can be installed once per
    // test; the program folder is new for every test.
    QVERIFY(QFile::copy(QStringLiteral(SW58302_HELPER_PROGRAM), target));
    // Owner read, write and execute, so the copy can be started as a program.
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

QStringList Test_Update_Dialog::Recorded_Arguments() const
{
    const QByteArray recorded = Read_File(Record_Path());
    QStringList arguments = QString::fromUtf8(recorded).split(u'\n');
    // The file ends with a line break, so split leaves an empty last item: "a\nb\n" gives
    // {"a","b",""} and then {"a","b"}. An empty file splits to {""} and so returns an empty list,
    // which is what an update started without arguments leaves.
    arguments.removeLast(); // after the last line break
    return arguments;
}

void Test_Update_Dialog::Layout_Per_Mode_data()
{
    // Expected heights: 232 + 42 = 274 pixels in serial mode and 230 + 42 = 272 in Ethernet mode,
    // the Ethernet stack being two pixels shorter.
    QTest::addColumn<int>("form_type");
    QTest::addColumn<QStringList>("stacked"); // visible panels from the top
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("description");

    // The specified panels, and below them the status line, whose room is always kept.
    QTest::newRow("serial") << 0 << QStringList{"P_Title", "P_Serial", "P_Options", "P_Status", "P_Button"}
                            << 232 + kStatusHeight << "Update Device by Serial"
                            << "Update Device Using the Serial Port";
    QTest::newRow("Ethernet") << 1 << QStringList{"P_Title", "P_IP_Address", "P_Options", "P_Status", "P_Button"}
                              << 230 + kStatusHeight << "Update Device by Ethernet (UDP)"
                              << "Update Device Using the Ethernet Port";
}

void Test_Update_Dialog::Layout_Per_Mode()
{
    QFETCH(int, form_type);
    QFETCH(QStringList, stacked);
    QFETCH(int, height);
    QFETCH(QString, caption);
    QFETCH(QString, description);

    TFBoot* dialog = Make_Dialog();
    dialog->Form_Type = form_type;
    Show_For_Run(dialog);
    // 449 pixels wide in both modes; the height is the row's.
    QCOMPARE(dialog->size(), QSize(449, height));
    QCOMPARE(dialog->windowTitle(), caption);
    QCOMPARE(Control<QLabel>(dialog, "L_SW_Desc")->text(), description);
    QCOMPARE(Control<QLabel>(dialog, "L_SW_Code")->text(), QStringLiteral("SW58302"));

    // Panels stack without gaps: each stands where the ones above it end, and their heights add up
    // to the dialog's. In serial mode P_Serial stands at 69, so P_Title is 69 pixels high.
    int top = 0;
    for (const QString& name : stacked) {
        auto* panel = dialog->findChild<QWidget*>(name);
        QVERIFY2(panel != nullptr, qPrintable(name));
        QVERIFY2(panel->isVisible(), qPrintable(name));
        QCOMPARE(panel->y(), top);
        top += panel->height();
    }
    QCOMPARE(top, height);
    // Any of these panels that is not in the row's stack must be hidden; P_Eth_Search is in no
    // row, so it is hidden in both modes.
    for (const char* name : {"P_IP_Address", "P_Serial", "P_Eth_Search"}) {
        if (!stacked.contains(QLatin1String(name))) {
            QVERIFY2(!dialog->findChild<QWidget*>(name)->isVisible(), name);
        }
    }
    // Texts that do not depend on the mode.
    auto* options = dialog->findChild<QComboBox*>("CB_Update_Options");
    // Three options; only the first and the last text are compared.
    QCOMPARE(options->count(), 3);
    QCOMPARE(options->itemText(0), QStringLiteral("Firmware + Configuration"));
    QCOMPARE(options->itemText(2), QStringLiteral("Configuration"));
    QCOMPARE(dialog->findChild<QPushButton*>("Btn_Update")->text(), QStringLiteral("Execute Update Firmware"));
    QCOMPARE(dialog->findChild<QLineEdit*>("E_IP3")->toolTip(), QStringLiteral("Insert third byte of IP Address"));
}

void Test_Update_Dialog::Controls_Stand_Where_They_Did()
{
    // Every control of the panels at its pixels inside its panel, in the order they were made: a
    // builder that places one a pixel off is caught here, not only in the pictures. A caption's
    // size follows its text and the system's font, so only where it stands counts.
    TFBoot* dialog = Make_Dialog();
    dialog->Form_Type = 0;
    Show_For_Run(dialog);
    QStringList placed;
    // Panels hidden in this mode are listed too, so their controls are placed even while not
    // shown.
    for (const char* name : {"P_IP_Address", "P_Serial", "P_Options", "P_Eth_Search"}) {
        for (const QWidget* child :
             Control<QWidget>(dialog, name)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRect place = child->geometry();
            QString line = QStringLiteral("%1 %2,%3").arg(child->objectName()).arg(place.x()).arg(place.y());
            // Labels give only their position; other controls add width x height, as in "E_IP1
            // 16,22 44x22".
            if (!qobject_cast<const QLabel*>(child)) {
                line += QStringLiteral(" %1x%2").arg(place.width()).arg(place.height());
            }
            placed.append(line);
        }
    }
    QCOMPARE(placed, (QStringList{
                         "L_IP_Address 16,4",
                         "E_IP1 16,22 44x22",
                         "L_IP_Dot1 62,22",
                         "E_IP2 72,22 44x22",
                         "L_IP_Dot2 118,22",
                         "E_IP3 128,22 44x22",
                         "L_IP_Dot3 174,22",
                         "E_IP4 184,22 44x22",
                         "L_COM_Port 16,4",
                         "CB_COM_Port 16,22 200x24",
                         "Btn_COM_List 224,19 30x30",
                         "L_Update_Option 16,4",
                         "CB_Update_Options 16,22 260x24",
                         "CB_Update_Option_Read_Back 16,48 300x20",
                         "L_Eth_Search 16,4",
                         "Btn_Eth_Search 333,2 100x26",
                         "G_Eth_Devices 16,32 417x124",
                         "CB_Find_All_NVX 16,160 417x20",
                     }));
}

void Test_Update_Dialog::Second_Showing_Shows_Only_Its_Mode()
{
    TFBoot* dialog = Make_Dialog();
    // Ethernet first, then serial in the same dialog: the second showing must hide P_IP_Address
    // again and put P_Serial right below the 69-pixel title panel.
    dialog->Form_Type = 1;
    Show_For_Run(dialog);
    QVERIFY(Control<QWidget>(dialog, "P_IP_Address")->isVisible());
    dialog->hide();
    dialog->Form_Type = 0;
    Show_For_Run(dialog);
    QVERIFY(!Control<QWidget>(dialog, "P_IP_Address")->isVisible());
    QVERIFY(Control<QWidget>(dialog, "P_Serial")->isVisible());
    QCOMPARE(Control<QWidget>(dialog, "P_Serial")->y(), 69);
    QCOMPARE(dialog->height(), 232 + kStatusHeight);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Update Device by Serial"));
}

void Test_Update_Dialog::Tab_Order_data()
{
    QTest::addColumn<int>("form_type");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QStringList>("order");

    // The first name is where focus lands on showing; the list is what each Tab press reaches in
    // turn, ending on Btn_Cancel.
    QTest::newRow("serial") << 0 << "CB_COM_Port"
                            << QStringList{"Btn_COM_List", "CB_Update_Options", "CB_Update_Option_Read_Back",
                                           "Btn_Update", "Btn_Cancel"};
    QTest::newRow("Ethernet")
        << 1 << "E_IP1"
        << QStringList{"E_IP2",      "E_IP3",     "E_IP4", "CB_Update_Options", "CB_Update_Option_Read_Back",
                       "Btn_Update", "Btn_Cancel"};
}

void Test_Update_Dialog::Tab_Order()
{
    QFETCH(int, form_type);
    QFETCH(QString, first);
    QFETCH(QStringList, order);

    TFBoot* dialog = Make_Dialog();
    // Shown once in the other mode first: the order must follow the mode of this showing.
    dialog->Form_Type = 1 - form_type;
    Show_For_Run(dialog);
    dialog->hide();
    dialog->Form_Type = form_type;
    Show_For_Run(dialog);
    // Only the active window has a focus widget, so the test waits for it before reading
    // focusWidget.
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QCOMPARE(QApplication::focusWidget()->objectName(), first);
    QStringList visited;
    // One Tab per expected name, each sent to whatever holds focus at that moment.
    for (qsizetype i = 0; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, order);
}

void Test_Update_Dialog::Port_List()
{
    TFBoot* dialog = Make_Dialog();
    auto* ports = dialog->findChild<QComboBox*>("CB_COM_Port");
    // No serial port on the machine: empty list, nothing selected.
    m_ports.clear();
    Show_For_Run(dialog);
    QCOMPARE(ports->count(), 0);
    QCOMPARE(ports->currentIndex(), -1);
    // Nothing to update through: the update button is off and the dialog says why.
    auto* update = Control<QPushButton>(dialog, "Btn_Update");
    QVERIFY(!update->isEnabled());
    QCOMPARE(Status(), QStringLiteral("No serial port was found. Connect the device and press the refresh button."));
    // The message takes the status line's room: nothing moves.
    QCOMPARE(dialog->height(), 232 + kStatusHeight);
    // Where Btn_Update stands, to compare after the status line has changed.
    const QPoint update_place = update->mapTo(dialog, QPoint());

    // A port the system does not list can be typed.
    ports->setEditText(QStringLiteral("/dev/ttyACM7"));
    // Typed text alone enables the button and clears the status line.
    QVERIFY(update->isEnabled());
    QCOMPARE(Status(), QString());
    // Empty text disables the button again.
    ports->setEditText(QString());
    QVERIFY(!update->isEnabled());

    // The refresh button reads the ports again; the first is selected.
    m_ports = {QStringLiteral("3"), QStringLiteral("12")};
    // The refresh button calls the port function again and so gets the two new ports.
    QTest::mouseClick(dialog->findChild<QPushButton*>("Btn_COM_List"), Qt::LeftButton);
    QVERIFY(update->isEnabled());
    QCOMPARE(Status(), QString());
    QCOMPARE(dialog->height(), 232 + kStatusHeight);
    QCOMPARE(update->mapTo(dialog, QPoint()), update_place);
    QCOMPARE(ports->count(), 2);
    QCOMPARE(ports->currentIndex(), 0);
    // The item's data holds the port as listed; its text is that name elsewhere and COM plus the
    // name on Windows, so "12" shows as "COM12".
    QCOMPARE(ports->currentData().toString(), QStringLiteral("3"));
#ifdef Q_OS_WIN
    QCOMPARE(ports->itemText(1), QStringLiteral("COM12"));
#else
    QCOMPARE(ports->itemText(1), QStringLiteral("12"));
#endif
}

void Test_Update_Dialog::Dot_Moves_To_Next_Address_Field()
{
    App().Last_IP_Address.clear();
    TFBoot* dialog = Make_Dialog();
    dialog->Form_Type = 1;
    Show_For_Run(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QCOMPARE(QApplication::focusWidget(), Control<QLineEdit>(dialog, "E_IP1"));
    // The fields are cleared so that only the typed characters remain in them.
    for (QLineEdit* field : {Control<QLineEdit>(dialog, "E_IP1"), Control<QLineEdit>(dialog, "E_IP2"),
                             Control<QLineEdit>(dialog, "E_IP3"), Control<QLineEdit>(dialog, "E_IP4")}) {
        field->clear();
    }
    // Each character goes to the focused field: "192." fills E_IP1 and moves focus to E_IP2, and
    // so on until "10." in E_IP4.
    for (const QChar c : QStringLiteral("192.168.0.10.")) {
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    QCOMPARE(Control<QLineEdit>(dialog, "E_IP1")->text(), QStringLiteral("192"));
    QCOMPARE(Control<QLineEdit>(dialog, "E_IP2")->text(), QStringLiteral("168"));
    QCOMPARE(Control<QLineEdit>(dialog, "E_IP3")->text(), QStringLiteral("0"));
    // In the last field the dot is simply dropped.
    QCOMPARE(Control<QLineEdit>(dialog, "E_IP4")->text(), QStringLiteral("10"));
    QCOMPARE(QApplication::focusWidget(), Control<QLineEdit>(dialog, "E_IP4"));
}

void Test_Update_Dialog::Remembered_Address_data()
{
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("valid") << "10.1.2.3" << QStringList{"10", "1", "2", "3"};
    // Spaces around numbers and dots are ignored: " 10 . 1 .2. 3 " gives 10, 1, 2 and 3.
    QTest::newRow("blanks") << " 10 . 1 .2. 3 " << QStringList{"10", "1", "2", "3"};
    // Not an address: the fields keep what they held.
    QTest::newRow("octet too big") << "10.0.0.256" << QStringList{"7", "7", "7", "7"};
    // An empty remembered address also leaves the fields as they are.
    QTest::newRow("empty") << "" << QStringList{"7", "7", "7", "7"};
}

void Test_Update_Dialog::Remembered_Address()
{
    QFETCH(QString, remembered);
    QFETCH(QStringList, fields);

    TFBoot* dialog = Make_Dialog();
    // A new dialog's fields hold "0" before any showing.
    QCOMPARE(Control<QLineEdit>(dialog, "E_IP1")->text(), QStringLiteral("0"));
    for (QLineEdit* field : {Control<QLineEdit>(dialog, "E_IP1"), Control<QLineEdit>(dialog, "E_IP2"),
                             Control<QLineEdit>(dialog, "E_IP3"), Control<QLineEdit>(dialog, "E_IP4")}) {
        // A 7 in each field shows whether the showing wrote to it.
        field->setText(QStringLiteral("7"));
    }
    // Set after the dialog was built, so the address is taken when the dialog is shown.
    App().Last_IP_Address = remembered;
    dialog->Form_Type = 1;
    Show_For_Run(dialog);
    QCOMPARE((QStringList{Control<QLineEdit>(dialog, "E_IP1")->text(), Control<QLineEdit>(dialog, "E_IP2")->text(),
                          Control<QLineEdit>(dialog, "E_IP3")->text(), Control<QLineEdit>(dialog, "E_IP4")->text()}),
             fields);
}

void Test_Update_Dialog::Serial_Update_Arguments_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("read_back");
    QTest::addColumn<QString>("port");
    // Four codes follow the device path. Option 0 sends both, 1 firmware, 2 configuration; the
    // first two codes go with the firmware, the last two with the configuration, and the second
    // and fourth appear only with read-back: option 1 without read-back gives FW, NO, NO, NO.
    QTest::addColumn<QStringList>("codes");

    QTest::addColumn<QString>("typed"); // typed into the port list instead of choosing port
    // The device path the updater must get as its first argument.
    QTest::addColumn<QString>("device");
    QTest::newRow("firmware, COM4") << 1 << false << "4" << QStringList{"FW", "NO", "NO", "NO"} << ""
                                    << Serial_Device_Path("4");
    QTest::newRow("configuration, read back")
        << 2 << true << "3" << QStringList{"NO", "NO", "PW", "PR"} << "" << Serial_Device_Path("3");
    QTest::newRow("both, read back") << 0 << true << "3" << QStringList{"FW", "FR", "PW", "PR"} << ""
                                     << Serial_Device_Path("3");
#ifdef Q_OS_WIN
    QTest::newRow("typed port name") << 1 << false << "3" << QStringList{"FW", "NO", "NO", "NO"} << "COM17"
                                     << R"(\\.\COM17)";
    QTest::newRow("typed device path") << 1 << false << "3" << QStringList{"FW", "NO", "NO", "NO"} << R"(\\.\COM21)"
                                       << R"(\\.\COM21)";
#else
    // Elsewhere a bare name is put under /dev, and a full path passes unchanged.
    QTest::newRow("typed port name") << 1 << false << "3" << QStringList{"FW", "NO", "NO", "NO"} << "ttyACM0"
                                     << "/dev/ttyACM0";
    QTest::newRow("typed device path") << 1 << false << "3" << QStringList{"FW", "NO", "NO", "NO"}
                                       << "/dev/serial/by-id/usb-adapter"
                                       << "/dev/serial/by-id/usb-adapter";
#endif
}

void Test_Update_Dialog::Serial_Update_Arguments()
{
    QFETCH(int, option);
    QFETCH(bool, read_back);
    QFETCH(QString, port);
    QFETCH(QStringList, codes);
    QFETCH(QString, typed);
    QFETCH(QString, device);

    Install_Updater(Serial_Updater_Name);
    // The row's port is second in the list, so index 1 selects it rather than the first port.
    m_ports = {QStringLiteral("1"), port};
    TFBoot* dialog = Make_Dialog();
    dialog->Form_Type = 0;
    Show_For_Run(dialog);
    Control<QComboBox>(dialog, "CB_COM_Port")->setCurrentIndex(1);
    if (!typed.isEmpty()) {
        // Typed text replaces the name of the chosen port.
        Control<QComboBox>(dialog, "CB_COM_Port")->setEditText(typed);
    }
    Control<QComboBox>(dialog, "CB_Update_Options")->setCurrentIndex(option);
    Control<QCheckBox>(dialog, "CB_Update_Option_Read_Back")->setChecked(read_back);
    QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Update"), Qt::LeftButton);
    QVERIFY(Wait_Idle(dialog));

    // Expected: device path, the four codes, then the firmware file and the configuration's
    // bank.bin, both with native separators.
    QStringList expected{device};
    expected += codes;
    expected << QDir::toNativeSeparators(App().Master_Path + QStringLiteral("/sim58302.sim"))
             << QDir::toNativeSeparators(App().Conf_Path + QStringLiteral("/bin/bank.bin"));
    QCOMPARE(Recorded_Arguments(), expected);
    // No message box on a successful update.
    QVERIFY(Message_Box::Recorded().isEmpty());
    // No address test and no parameter file in serial mode.
    QCOMPARE(m_echo_calls, 0);
    QVERIFY(!QFile::exists(Ethernet_Parameter_File_Path(App().Prog_Path)));
    // The dialog stays open for a further update.
    QVERIFY(dialog->isVisible());
}

void Test_Update_Dialog::Choices_Remembered_By_Update_Not_By_Cancel()
{
    Install_Updater(Serial_Updater_Name);
    TFBoot* dialog = Make_Dialog();
    dialog->Form_Type = 0;
    Show_For_Run(dialog);
    // The first showing takes its choices from the application state: option 0 and read-back on,
    // as init leaves them.
    QCOMPARE(Control<QComboBox>(dialog, "CB_Update_Options")->currentIndex(), 0);
    QVERIFY(Control<QCheckBox>(dialog, "CB_Update_Option_Read_Back")->isChecked());

    Control<QComboBox>(dialog, "CB_Update_Options")->setCurrentIndex(2);
    Control<QCheckBox>(dialog, "CB_Update_Option_Read_Back")->setChecked(false);
    QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Update"), Qt::LeftButton);
    // The update stores the choices; Cancel afterwards keeps them.
    QVERIFY(Wait_Idle(dialog));
    QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Cancel"), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    // Cancel closes the dialog as rejected.
    QCOMPARE(dialog->result(), int(QDialog::Rejected));

    Show_For_Run(dialog);
    QCOMPARE(Control<QComboBox>(dialog, "CB_Update_Options")->currentIndex(), 2);
    QVERIFY(!Control<QCheckBox>(dialog, "CB_Update_Option_Read_Back")->isChecked());

    // Changed, then closed without an update: the next showing has the remembered choice.
    Control<QComboBox>(dialog, "CB_Update_Options")->setCurrentIndex(1);
    Control<QCheckBox>(dialog, "CB_Update_Option_Read_Back")->setChecked(true);
    QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Cancel"), Qt::LeftButton);
    Show_For_Run(dialog);
    QCOMPARE(Control<QComboBox>(dialog, "CB_Update_Options")->currentIndex(), 2);
    QVERIFY(!Control<QCheckBox>(dialog, "CB_Update_Option_Read_Back")->isChecked());
}

void Test_Update_Dialog::Ethernet_Update_Writes_File_Before_Start_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("read_back");
    QTest::addColumn<int>("dev_type");

    // Each row pairs an option with another device type and read-back setting; all three reach the
    // parameter file.
    QTest::newRow("option 0, type 2") << 0 << true << 2;
    QTest::newRow("option 1, type 0") << 1 << false << 0;
    QTest::newRow("option 2, type 1") << 2 << true << 1;
}

void Test_Update_Dialog::Ethernet_Update_Writes_File_Before_Start()
{
    QFETCH(int, option);
    QFETCH(bool, read_back);
    QFETCH(int, dev_type);

    Install_Updater(Ethernet_Updater_Name);
    TFBoot* dialog = Make_Dialog(Echo_Status::Reply);
    dialog->Form_Type = 1;
    dialog->DevType = dev_type;
    Show_For_Run(dialog);
    Control<QLineEdit>(dialog, "E_IP1")->setText(QStringLiteral("192"));
    Control<QLineEdit>(dialog, "E_IP2")->setText(QStringLiteral("168"));
    Control<QLineEdit>(dialog, "E_IP3")->setText(QStringLiteral("0"));
    Control<QLineEdit>(dialog, "E_IP4")->setText(QStringLiteral("010"));
    Control<QComboBox>(dialog, "CB_Update_Options")->setCurrentIndex(option);
    Control<QCheckBox>(dialog, "CB_Update_Option_Read_Back")->setChecked(read_back);
    QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Update"), Qt::LeftButton);
    QVERIFY(Wait_Idle(dialog));

    QCOMPARE(m_echo_host, QStringLiteral("192.168.0.010"));
    QCOMPARE(m_echo_calls, 2);
    QVERIFY(Message_Box::Recorded().isEmpty());
    // Started without arguments, with its parameter file already in place.
    QVERIFY(QFile::exists(Record_Path()));
    QCOMPARE(Recorded_Arguments(), QStringList());
    Ethernet_Update_Parameters expected;
    expected.IP_Address = QStringLiteral("192.168.0.010");
    expected.Option = option;
    expected.Read_Back = read_back;
    expected.DevType = dev_type;
    expected.Master_Path = App().Master_Path;
    expected.Conf_Path = App().Conf_Path;
    // record.txt.xml holds the parameter file as the updater found it at its start, so equal bytes
    // prove the file was written before the start.
    QCOMPARE(Read_File(Record_Path() + QStringLiteral(".xml")), Ethernet_Update_Xml(expected));
    QCOMPARE(Read_File(Ethernet_Parameter_File_Path(App().Prog_Path)), Ethernet_Update_Xml(expected));
    // Address and choices are remembered once the update has run.
    QCOMPARE(App().Last_IP_Address, QStringLiteral("192.168.0.010"));
    QCOMPARE(App().Last_Update_Option, option);
    QCOMPARE(App().Last_Read_Back, read_back);
}

void Test_Update_Dialog::Failed_Echo_Test_Writes_And_Starts_Nothing_data()
{
    // Status and kind are stored as int, the column's type, and cast back in the test.
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("status_line"); // stays after the box: what failed, where, what to do

    // No_Reply gives a warning box, Error and Unavailable an error box; the status line then says
    // what failed, where, and what to do.
    QTest::newRow("device silent") << int(Echo_Status::No_Reply) << int(Message_Box::Kind::Warning)
                                   << "Device Not Found!"
                                   << "Device Not Found! No answer from no.such.host.name: check the cable, that "
                                      "this computer is in the converter's subnet, and the address set in the "
                                      "converter.";
    QTest::newRow("unresolvable") << int(Echo_Status::Error) << int(Message_Box::Kind::Error)
                                  << "Error!!! Check the Ip Address"
                                  << "Error!!! no.such.host.name cannot be reached from this computer: check the "
                                     "address.";
    // The real cause, not a wrong address, when this machine cannot ping at all.
    QTest::newRow("no echo for this user")
        << int(Echo_Status::Unavailable) << int(Message_Box::Kind::Error)
        << "Echo requests (ping) cannot be sent from this computer: This user may not send echo requests (ping)"
        << "Echo requests (ping) cannot be sent from this computer: This user may not send echo requests (ping)";
}

void Test_Update_Dialog::Failed_Echo_Test_Writes_And_Starts_Nothing()
{
    QFETCH(int, status);
    QFETCH(int, kind);
    QFETCH(QString, message);
    QFETCH(QString, status_line);

    Install_Updater(Ethernet_Updater_Name);
    // A parameter file from an earlier update; it must still hold these bytes after the failed
    // echo test.
    const QString parameter_file = Ethernet_Parameter_File_Path(App().Prog_Path);
    QFile previous(parameter_file);
    QVERIFY(previous.open(QIODevice::WriteOnly));
    previous.write("<Ethernet_Update>previous</Ethernet_Update>");
    previous.close();

    TFBoot* dialog = Make_Dialog(static_cast<Echo_Status>(status));
    dialog->Form_Type = 1;
    Show_For_Run(dialog);
    // The four fields hold words, so the host joined with dots is no.such.host.name.
    Control<QLineEdit>(dialog, "E_IP1")->setText(QStringLiteral("no"));
    Control<QLineEdit>(dialog, "E_IP2")->setText(QStringLiteral("such"));
    Control<QLineEdit>(dialog, "E_IP3")->setText(QStringLiteral("host"));
    Control<QLineEdit>(dialog, "E_IP4")->setText(QStringLiteral("name"));
    Control<QComboBox>(dialog, "CB_Update_Options")->setCurrentIndex(2);
    Control<QCheckBox>(dialog, "CB_Update_Option_Read_Back")->setChecked(false);
    QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Update"), Qt::LeftButton);
    // The echo test shows its seconds as the updater does.
    QTRY_COMPARE(Status(), QStringLiteral("Testing whether the device answers at no.such.host.name "
                                          "-\u00A0seconds\u00A0elapsed:\u00A00\u00A0/\u00A05"));
    QVERIFY(Wait_Idle(dialog));

    QCOMPARE(Status(), status_line);
    // No way to the device check after a failure.
    QVERIFY(!Control<QLabel>(dialog, "LL_Device_Check")->isVisible());
    QCOMPARE(m_echo_host, QStringLiteral("no.such.host.name"));
    QCOMPARE(Message_Box::Recorded().size(), 1);
    QCOMPARE(int(Message_Box::Recorded().first().kind), kind);
    QCOMPARE(Message_Box::Recorded().first().text, message);
    // No record file: the updater never started.
    QVERIFY(!QFile::exists(Record_Path()));
    QCOMPARE(Read_File(parameter_file), QByteArray("<Ethernet_Update>previous</Ethernet_Update>"));
    // Address and choices keep the values init set, although others were typed and chosen.
    QCOMPARE(App().Last_IP_Address, QStringLiteral("192.168.2.205"));
    QCOMPARE(App().Last_Update_Option, 0);
    QVERIFY(App().Last_Read_Back);
    // ping_res is 2 after a silent device and 0 for the other two statuses.
    QCOMPARE(dialog->ping_res, status == int(Echo_Status::No_Reply) ? 2 : 0);
}

void Test_Update_Dialog::Missing_Updater_Is_Reported_data()
{
    QTest::addColumn<int>("form_type");
    QTest::addColumn<QString>("updater");

    QTest::newRow("serial") << 0 << Serial_Updater_Name;
    QTest::newRow("Ethernet") << 1 << Ethernet_Updater_Name;
}

void Test_Update_Dialog::Missing_Updater_Is_Reported()
{
    QFETCH(int, form_type);
    QFETCH(QString, updater);

    // No updater is installed, so the first press finds no file to start.
    TFBoot* dialog = Make_Dialog();
    dialog->Form_Type = form_type;
    Show_For_Run(dialog);
    QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Update"), Qt::LeftButton);
    QVERIFY(Wait_Idle(dialog));
    // Told in the dialog, in words and with the path, without a box to click away; no way to
    // the device check after a failure.
    const QString path = QDir::toNativeSeparators(m_program->filePath(updater));
    QCOMPARE(Status(), QStringLiteral("The updater could not be started: file not found: ") + path);
    QVERIFY(Message_Box::Recorded().isEmpty());
    QVERIFY(!Control<QLabel>(dialog, "LL_Device_Check")->isVisible());

    // A file that is there but cannot be run is reported the same way.
    QFile not_a_program(m_program->filePath(updater));
    QVERIFY(not_a_program.open(QIODevice::WriteOnly));
    not_a_program.write("not a program");
    not_a_program.close();
    // Cleared so the next status comes from the second press and is not left over from the first.
    Control<QLabel>(dialog, "L_Update_Status")->clear();
    QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Update"), Qt::LeftButton);
    QVERIFY(Wait_Idle(dialog));
#ifdef Q_OS_WIN
    // Windows runs any file named .exe, and says what was wrong with it.
    QVERIFY2(Status().startsWith(QStringLiteral("The updater could not be started: ")), qPrintable(Status()));
    QVERIFY2(Status().endsWith(path), qPrintable(Status()));
#else
    QCOMPARE(Status(), QStringLiteral("The updater could not be started: the file cannot be run: ") + path);
#endif
    QVERIFY(!Control<QLabel>(dialog, "LL_Device_Check")->isVisible());
}

void Test_Update_Dialog::Missing_Firmware_Is_Named_Before_Anything_Starts_data()
{
    QTest::addColumn<int>("form_type");
    QTest::addColumn<QString>("updater");
    QTest::addColumn<QString>("firmware");
    QTest::newRow("serial") << 0 << Serial_Updater_Name << Serial_Firmware_Name;
    QTest::newRow("Ethernet") << 1 << Ethernet_Updater_Name << Ethernet_Firmware_Name;
}

void Test_Update_Dialog::Missing_Firmware_Is_Named_Before_Anything_Starts()
{
    QFETCH(int, form_type);
    QFETCH(QString, updater);
    QFETCH(QString, firmware);
    Install_Updater(updater);
    const QString path = QDir(App().Master_Path).filePath(firmware);
    // Removes the firmware file this mode's updater needs.
    QVERIFY(QFile::remove(path));
    TFBoot* dialog = Make_Dialog(Echo_Status::Reply);
    dialog->Form_Type = form_type;
    Show_For_Run(dialog);
    const QString missing = QStringLiteral("The firmware file is missing: ") + QDir::toNativeSeparators(path);
    // Options 0 and 1 both send firmware, so both presses are refused.
    for (const int option : {0, 1}) {
        // Recording restarts each round, so the one recorded box belongs to this press.
        Message_Box::Start_Recording();
        Control<QComboBox>(dialog, "CB_Update_Options")->setCurrentIndex(option);
        QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Update"), Qt::LeftButton);
        QVERIFY(Wait_Idle(dialog));
        QCOMPARE(Status(), missing);
        QCOMPARE(Message_Box::Recorded().size(), 1);
        QCOMPARE(Message_Box::Recorded().first().text, missing);
        // Nothing was tested, written or started.
        QCOMPARE(m_echo_calls, 0);
        QCOMPARE(Starts(), 0);
        QVERIFY(!QFile::exists(Ethernet_Parameter_File_Path(App().Prog_Path)));
    }
    const Update_History history = Read_Update_History(App().Conf_Path);
    // One record per refused press, each Not_Run with the Firmware_Missing reason.
    QCOMPARE(history.Records.size(), 2);
    QCOMPARE(history.Records[0].Outcome, Recorded_Outcome::Not_Run);
    QCOMPARE(history.Records[0].Reason_Kind, Record_Reason::Firmware_Missing);
    QCOMPARE(Record_Reason_Text(history.Records[0], Text_Table()), missing);
    // The configuration alone needs no firmware.
    Control<QComboBox>(dialog, "CB_Update_Options")->setCurrentIndex(2);
    QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Update"), Qt::LeftButton);
    QVERIFY(Wait_Idle(dialog));
    // This press runs: one start and a success line.
    QCOMPARE(Starts(), 1);
    QCOMPARE(Status(), QStringLiteral("Update finished successfully"));
}

// Another process (a second configurator, a sw58302-tool run) updating from the same program
// folder holds its lock: the press is refused with the name of that update, and nothing starts.
void Test_Update_Dialog::Update_Of_Another_Process_Blocks_This_One()
{
    Install_Updater(Serial_Updater_Name);
    // A lock on the program folder, taken in this test process before the dialog's press.
    Update_Lock other(App().Prog_Path);
    QVERIFY(other.Take(Plant_South_Update()).ok());
    TFBoot* dialog = Make_Dialog();
    dialog->Form_Type = 0;
    Show_For_Run(dialog);
    QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Update"), Qt::LeftButton);
    QVERIFY(Wait_Idle(dialog));
    // The refusal names the update holding the lock and says what to do, in the status line.
    const QString refused = QStringLiteral("An update from this program folder is already running (update Plant South, "
                                           "Serial COM9, 2026-12-13 10:00:00). Wait until it ends before you start "
                                           "another update.");
    QCOMPARE(Status(), refused);
    QCOMPARE(Starts(), 0);
    // Refused before anything was written: no record either.
    QVERIFY(!QFile::exists(Update_History_Path(App().Conf_Path)));

    // Once it has ended, this one runs, and holds the folder while its updater runs.
    other.Release();
    // The helper sleeps 800 ms, long enough to try the lock while this window's updater runs.
    qputenv("SW58302_HELPER_SLEEP_MS", "800");
    QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Update"), Qt::LeftButton);
    // Is_Running turns true once the updater process has started.
    QTRY_VERIFY(dialog->Updater().Is_Running());
    Update_Lock second(App().Prog_Path);
    // Refused: the dialog's lock names this configuration's folder and serial mode.
    const Result refused_second = second.Take(Plant_South_Update());
    QVERIFY(!refused_second.ok());
    QVERIFY2(refused_second.error().startsWith(QStringLiteral("update ") + QDir(App().Conf_Path).dirName()
                                               + QStringLiteral(", Serial ")),
             qPrintable(refused_second.error()));
    QVERIFY(Wait_Idle(dialog));
    qunsetenv("SW58302_HELPER_SLEEP_MS");
    QCOMPARE(Starts(), 1);
    // After the run has ended, the dialog's lock is gone and the same Take succeeds.
    QVERIFY(second.Take(Plant_South_Update()).ok());
}

// While this window's updater runs, also after the window stopped waiting for it, another
// process (a tool run from the same program folder) neither starts an updater nor changes the
// configuration being sent.
void Test_Update_Dialog::Update_Of_This_Window_Holds_Off_Other_Processes()
{
    Install_Updater(Serial_Updater_Name);
    // The tool is copied into the program folder and run from there, so its runs share that folder
    // and its lock with the dialog.
    const QString tool = QDir(App().Prog_Path).filePath(QFileInfo(QStringLiteral(SW58302_TOOL)).fileName());
    QVERIFY(QFile::copy(QStringLiteral(SW58302_TOOL), tool));
    const QString other = m_program->filePath(QStringLiteral("PROJECTS/Other"));
    QVERIFY(QDir().mkpath(other));
    // Runs the tool, waits up to 30 s, and returns its exit code with stdout and stderr joined.
    const auto run_tool = [&tool](const QStringList& arguments) {
        QProcess process;
        process.start(tool, arguments);
        process.waitForFinished(30000);
        return std::make_pair(process.exitCode(),
                              QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()));
    };
    TFBoot* dialog = Make_Dialog();
    dialog->Form_Type = 0;
    // The window stops waiting long before the updater ends.
    dialog->Updater().Wait_Limit_Ms = 300;
    // The helper sleeps 6000 ms while the window waits only 300 ms.
    qputenv("SW58302_HELPER_SLEEP_MS", "6000");
    Show_For_Run(dialog);
    QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Update"), Qt::LeftButton);
    // Wait_Idle returns once the window stops waiting, while its updater is still alive.
    QVERIFY(Wait_Idle(dialog));
    QVERIFY(dialog->Updater_Still_Running());
    const QString name = QDir(App().Conf_Path).dirName();

    // An update of another configuration is refused with exit 1 while the lock is held, naming
    // this window's update.
    const auto [update_exit, update_words] = run_tool({QStringLiteral("update"), other, QStringLiteral("--serial"),
                                                       QStringLiteral("ttyS8"), QStringLiteral("--allow-defaults")});
    QCOMPARE(update_exit, 1);
    QVERIFY2(update_words.contains(QStringLiteral("already running (update ") + name + QStringLiteral(", Serial ")),
             qPrintable(update_words));
    // Refused before any image was built: no bank.bin in Other.
    QVERIFY(!QFile::exists(QDir(other).filePath(QStringLiteral("bin/bank.bin"))));
    // Building the images of the configuration being sent is refused too.
    const auto [build_exit, build_words] = run_tool({QStringLiteral("build-images"), App().Conf_Path});
    QCOMPARE(build_exit, 1);
    QVERIFY2(build_words.contains(QStringLiteral("This configuration is in use: update ") + name),
             qPrintable(build_words));
    QCOMPARE(Starts(), 1);

    // Its end lets the others go.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->Updater_Still_Running(), 20000);
    qunsetenv("SW58302_HELPER_SLEEP_MS");
    // With the updater ended, the same build-images succeeds.
    QCOMPARE(run_tool({QStringLiteral("build-images"), App().Conf_Path}).first, 0);
}

// What a holder that ended left behind never blocks the folder: a lock file left empty by a
// process killed while it made it, one that names an ended process, one that names another
// computer. Only a live holder counts.
void Test_Update_Dialog::Lock_Of_An_Ended_Process_Is_Taken_Over()
{
    const QString path = QDir(App().Prog_Path).filePath(Update_Lock::Lock_File_Name());
    // Four leftovers: an empty file, a record of an ended holder, a record from another host, and
    // bytes that are no record at all.
    for (const QByteArray& left :
         {QByteArray(), Plant_South_Update().To_Bytes(), Plant_South_Update(QStringLiteral("other-host")).To_Bytes(),
          QByteArray("\x01garbage")}) {
        QVERIFY(Write_File(path, left));
        Update_Lock lock(App().Prog_Path);
        // Each is taken over, and Holder then reads back the new record.
        QVERIFY(lock.Take(Plant_South_Update()).ok());
        QCOMPARE(Work_Lock::Holder(path)->Configuration, QStringLiteral("Plant South"));
    }
}

void Test_Update_Dialog::Unwritable_Parameter_File_Is_Reported()
{
    Install_Updater(Ethernet_Updater_Name);
    // A folder where the file belongs: the write fails.
    QVERIFY(QDir().mkdir(Ethernet_Parameter_File_Path(App().Prog_Path)));
    // The echo test answers, so the only failure left is the write of the parameter file.
    TFBoot* dialog = Make_Dialog(Echo_Status::Reply);
    dialog->Form_Type = 1;
    Show_For_Run(dialog);
    QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Update"), Qt::LeftButton);
    QVERIFY(Wait_Idle(dialog));
    QCOMPARE(Message_Box::Recorded().size(), 1);
    // Reported as a Report box, and the updater never started.
    QCOMPARE(Message_Box::Recorded().first().kind, Message_Box::Kind::Report);
    QVERIFY(!QFile::exists(Record_Path()));
}

void Test_Update_Dialog::Modal_Serial_Update_End_To_End()
{
    Install_Updater(Serial_Updater_Name);
    TFBoot* dialog = Make_Dialog();
    bool driven = false;
    // The zero-delay timer fires once Show_For_Mode's modal loop processes events and drives the
    // dialog from inside it. A failing QVERIFY there only leaves the lambda, so driven tells
    // whether it got to the end.
    QTimer::singleShot(0, dialog, [&] {
        QTRY_VERIFY(dialog->isVisible());
        Control<QComboBox>(dialog, "CB_Update_Options")->setCurrentIndex(1);
        QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Update"), Qt::LeftButton);
        QVERIFY(Wait_Idle(dialog));
        QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Cancel"), Qt::LeftButton);
        driven = true;
    });
    // Returns once Cancel has closed the dialog.
    dialog->Show_For_Mode(0, 0, Update_Context_Of(App()));
    QVERIFY(driven);
    QCOMPARE(dialog->Form_Type, 0);
    // First five arguments: the device for port "4", then option 1 with read-back on from init,
    // giving FW, FR, NO, NO.
    QCOMPARE(Recorded_Arguments().mid(0, 5),
             (QStringList{Serial_Device_Path(QStringLiteral("4")), "FW", "FR", "NO", "NO"}));
    QCOMPARE(App().Last_Update_Option, 1);
}

void Test_Update_Dialog::Input_During_A_Run_Is_Dropped()
{
    Install_Updater(Serial_Updater_Name);
    // 1500 ms lets the status show both 0 and 1 elapsed seconds.
    qputenv("SW58302_HELPER_SLEEP_MS", "1500");
    TFBoot* dialog = Make_Dialog();
    dialog->Form_Type = 0;
    Show_For_Run(dialog);
    auto* update = Control<QPushButton>(dialog, "Btn_Update");
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    const QPoint update_place = update->mapTo(dialog, QPoint());
    QTest::mouseClick(update, Qt::LeftButton);
    // Busy as soon as the click returns.
    QVERIFY(dialog->Is_Busy());
    // A wait cursor is set for the run.
    QVERIFY(QApplication::overrideCursor() != nullptr);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // The count rises from 0 to 1 against the shown limit of 150.
    QTRY_COMPARE(Status(), QStringLiteral("Updater running: ") + Serial_Updater_Name
                               + QStringLiteral(" -\u00A0seconds\u00A0elapsed:\u00A00\u00A0/\u00A0150"));
    QTRY_COMPARE(Status(), QStringLiteral("Updater running: ") + Serial_Updater_Name
                               + QStringLiteral(" -\u00A0seconds\u00A0elapsed:\u00A01\u00A0/\u00A0150"));
    // The buttons look as they act meanwhile, and stay where they were.
    for (const char* name : {"Btn_Update", "Btn_Cancel", "Btn_History"}) {
        QVERIFY2(!Control<QPushButton>(dialog, name)->isEnabled(), name);
    }
    QCOMPARE(update->mapTo(dialog, QPoint()), update_place);
    // The way to the device check appears beside an outcome, not during the run.
    QLabel* check_link = Control<QLabel>(dialog, "LL_Device_Check");
    QVERIFY(!check_link->isVisible());

    // Everything the user does during the run is dropped: more clicks on Execute, Cancel, the
    // Escape key and the close box. None of it takes effect afterwards either.
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(update, Qt::LeftButton);
    }
    QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Cancel"), Qt::LeftButton);
    QTest::keyClick(dialog, Qt::Key_Escape);
    // close() returns false: the close is refused while the run goes on.
    QVERIFY(!dialog->close());
    QVERIFY(dialog->isVisible());
    QVERIFY(Wait_Idle(dialog));
    // A further 300 ms lets any queued input act; none may.
    QTest::qWait(300);
    QCOMPARE(Starts(), 1);
    QVERIFY(dialog->isVisible());
    QCOMPARE(Status(), QStringLiteral("Update finished successfully"));
    QVERIFY(update->isEnabled());
    QCOMPARE(update->mapTo(dialog, QPoint()), update_place);
    QVERIFY(check_link->isVisible());
    // The link stands to the right of the status label.
    QVERIFY(check_link->geometry().left() >= Control<QLabel>(dialog, "L_Update_Status")->geometry().right());
    // The wait cursor is gone after the run.
    QVERIFY(QApplication::overrideCursor() == nullptr);

    // Input counts again once the run has ended.
    QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Cancel"), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
}

void Test_Update_Dialog::Outcome_Lines_data()
{
    QTest::addColumn<int>("exit_code");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("german");
    QTest::newRow("finished") << 0 << "Update finished successfully"
                              << "Update erfolgreich abgeschlossen";
    QTest::newRow("exit code") << 3 << "Update failed: the updater ended with exit code 3"
                               << "Update fehlgeschlagen: der Updater endete mit Exitcode 3";
    // A code of 255 is shown as it is.
    QTest::newRow("high exit code") << 255 << "Update failed: the updater ended with exit code 255"
                                    << "Update fehlgeschlagen: der Updater endete mit Exitcode 255";
}

void Test_Update_Dialog::Outcome_Lines()
{
    QFETCH(int, exit_code);
    QFETCH(QString, line);
    QFETCH(QString, german);
    Install_Updater(Ethernet_Updater_Name);
    // The helper exits with this code.
    qputenv("SW58302_HELPER_EXIT", QByteArray::number(exit_code));
    TFBoot* dialog = Make_Dialog(Echo_Status::Reply);
    dialog->Form_Type = 1;
    Show_For_Run(dialog);
    QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Update"), Qt::LeftButton);
    QVERIFY(Wait_Idle(dialog));
    QCOMPARE(Status(), line);
    QCOMPARE(Starts(), 1);
    QVERIFY(Message_Box::Recorded().isEmpty());
    // The way on to the device check only after a success.
    QCOMPARE(Control<QLabel>(dialog, "LL_Device_Check")->isVisible(), exit_code == 0);
    // The history says it in the same words.
    const Update_History history = Read_Update_History(App().Conf_Path);
    QCOMPARE(history.Records.size(), 1);
    // Update_Outcome_Line builds the same text from the history record.
    QCOMPARE(Update_Outcome_Line(history.Records[0], Text_Table()), line);

    // The updater runs in the program folder, whatever folder the configurator started in.
    QCOMPARE(QDir(QString::fromUtf8(Read_File(Record_Path() + QStringLiteral(".cwd")))).canonicalPath(),
             QDir(App().Prog_Path).canonicalPath());

    // The line is in the dialog's language.
    QVERIFY(Load_Language_File(QStringLiteral(SW58302_SOURCE_DIR "/languages/Deutsch.lng"), Text_Table()).ok());
    // Loaded into the Text_Table the dialog was built with, so the next press reports in German
    // without a new dialog.
    QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Update"), Qt::LeftButton);
    QVERIFY(Wait_Idle(dialog));
    QCOMPARE(Status(), german);
}

void Test_Update_Dialog::Elapsed_Seconds_Stay_Together_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << QStringLiteral("English");
    QTest::newRow("Deutsch") << QStringLiteral("Deutsch");
    // The literal is split after \xA7 because 'a' is a hex digit and would otherwise become part
    // of that escape.
    QTest::newRow("Français") << QString::fromUtf8("Fran\xC3\xA7"
                                                   "ais");
}

// The status line wraps, but "seconds elapsed: 1 / 150" never breaks apart.
void Test_Update_Dialog::Elapsed_Seconds_Stay_Together()
{
    QFETCH(QString, language);
    QVERIFY(Load_Language_File(QStringLiteral(SW58302_SOURCE_DIR "/languages/") + language + QStringLiteral(".lng"),
                               Text_Table())
                .ok());
    Install_Updater(Serial_Updater_Name);
    // 1500 ms lets the count reach 1 of 150.
    qputenv("SW58302_HELPER_SLEEP_MS", "1500");
    TFBoot* dialog = Make_Dialog();
    dialog->Form_Type = 0;
    Show_For_Run(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Update"), Qt::LeftButton);
    // Waits until the status shows 1 of 150.
    QTRY_VERIFY(Status().contains(QStringLiteral("1\u00A0/\u00A0150")));
    auto* label = Control<QLabel>(dialog, "L_Update_Status");
    const QString text = Status();
    // QTextLayout wraps the text at the label's content width with its font, as the label does, to
    // find where the lines break.
    QTextLayout layout(text, label->font());
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label->contentsRect().width());
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    // At most two lines, the room kStatusHeight keeps.
    QVERIFY2(lines.size() <= 2, qPrintable(lines.join(QLatin1Char('|'))));
    // A line may end after the dash that leads the words; the words themselves stay together.
    QString elapsed = Text_Table()[Update_Text::Seconds_Elapsed].trimmed();
    if (elapsed.startsWith(QLatin1Char('-'))) {
        elapsed = elapsed.mid(1).trimmed();
    }
    QVERIFY2(lines.last().contains(QStringLiteral("1\u00A0/\u00A0150")), qPrintable(lines.join(QLatin1Char('|'))));
    // Non-breaking spaces in the shown line become plain spaces before the table's words are
    // searched for.
    QVERIFY2(lines.last().replace(QChar::Nbsp, QLatin1Char(' ')).contains(elapsed),
             qPrintable(lines.join(QLatin1Char('|'))));
    // Waits for the run to end so it does not outlive the test.
    QVERIFY(Wait_Idle(dialog));
    qunsetenv("SW58302_HELPER_SLEEP_MS");
}

void Test_Update_Dialog::Updater_Left_Running_Blocks_The_Next_data()
{
    QTest::addColumn<int>("late_exit_code"); // of the updater that was left running
    QTest::newRow("it ends well") << 0;
    QTest::newRow("it fails") << 6;
}

void Test_Update_Dialog::Updater_Left_Running_Blocks_The_Next()
{
    QFETCH(int, late_exit_code);
    Install_Updater(Serial_Updater_Name);
    // The helper sleeps 2500 ms against a 1000 ms wait limit.
    qputenv("SW58302_HELPER_SLEEP_MS", "2500");
    // With "6,0" the first start exits with the row's code 6 and the next with 0.
    qputenv("SW58302_HELPER_EXITS", QByteArray::number(late_exit_code) + ",0");
    TFBoot* dialog = Make_Dialog();
    dialog->Updater().Wait_Limit_Ms = 1000;
    dialog->Form_Type = 0;
    Show_For_Run(dialog);
    QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Update"), Qt::LeftButton);
    QVERIFY(Wait_Idle(dialog));
    // The 1000 ms limit is shown as 1 seconds.
    QCOMPARE(Status(), QStringLiteral("The updater is still running after 1 seconds and has been left running; "
                                      "it goes on by itself."));
    QVERIFY(dialog->Updater_Still_Running());

    // A second click does not start a second updater on the same port; it says why.
    qunsetenv("SW58302_HELPER_SLEEP_MS");
    QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Update"), Qt::LeftButton);
    QVERIFY(Wait_Idle(dialog));
    QVERIFY(dialog->Updater_Still_Running());
    QCOMPARE(Status(), QStringLiteral("An updater started earlier is still running. Wait until it ends before you "
                                      "start another update."));
    QVERIFY(!Control<QLabel>(dialog, "LL_Device_Check")->isVisible());
    // Still one start: the second press was refused.
    QCOMPARE(Starts(), 1);

    // Its end is told, and recorded in a line of its own that follows the first; the next
    // update may start.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->Updater_Still_Running(), 10000);
    const Update_History history = Read_Update_History(App().Conf_Path);
    // The refused press in between changed no file.
    QCOMPARE(history.Records.size(), 2);
    if (late_exit_code == 0) {
        QCOMPARE(Status(), QStringLiteral("Update finished successfully (the updater had been left running after the "
                                          "time limit)"));
    } else {
        // Its own exit code, told as the record says it, and no way on to the device check.
        QCOMPARE(Status(), Update_Outcome_Line(history.Records[1], Text_Table()));
        QVERIFY2(Status().contains(QString::number(late_exit_code)), qPrintable(Status()));
    }
    QCOMPARE(Control<QLabel>(dialog, "LL_Device_Check")->isVisible(), late_exit_code == 0);
    // First record: left running, no exit code. Second: the late end with its exit code, pointing
    // back to the first by time and target.
    QCOMPARE(history.Records[0].Outcome, Recorded_Outcome::Still_Running);
    QVERIFY(!history.Records[0].Exit_Code.has_value());
    QCOMPARE(history.Records[1].Outcome, Recorded_Outcome::Finished);
    QCOMPARE(history.Records[1].Exit_Code, late_exit_code);
    QCOMPARE(history.Records[1].Follows, history.Records[0].When);
    QCOMPARE(history.Records[1].Target, history.Records[0].Target);
    // The next press starts the second updater, which exits 0 by the EXITS list.
    QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Update"), Qt::LeftButton);
    QVERIFY(Wait_Idle(dialog));
    QCOMPARE(Starts(), 2);
    QCOMPARE(Status(), QStringLiteral("Update finished successfully"));
}

void Test_Update_Dialog::Ethernet_Mode_Ignores_Ports()
{
    // Shown first in serial mode without ports, then in Ethernet mode: the button is on again.
    m_ports.clear();
    TFBoot* dialog = Make_Dialog();
    dialog->Form_Type = 0;
    Show_For_Run(dialog);
    QVERIFY(!Control<QPushButton>(dialog, "Btn_Update")->isEnabled());
    dialog->hide();
    dialog->Form_Type = 1;
    Show_For_Run(dialog);
    // Ethernet mode needs no port, so the button is on and the serial status message is gone.
    QVERIFY(Control<QPushButton>(dialog, "Btn_Update")->isEnabled());
    QCOMPARE(Status(), QString());
    QCOMPARE(dialog->height(), 230 + kStatusHeight);
}

// QTEST_MAIN creates a QApplication, since these tests show widgets.
QTEST_MAIN(Test_Update_Dialog)

#include "test_update_dialog.moc"
