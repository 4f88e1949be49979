// Updating several converters from the open dialog, driven through the named controls: the list's
// selection and its "Update selected..." action, the configurations left out, the window's rows,
// Start and Stop, the device check after each update against a stand-in converter on 127.0.0.1,
// and the history each configuration keeps. The updater is the stand-in program installed under
// the Ethernet updater's name; the echo test is the fake client, so nothing leaves the machine.
#include "check/DeviceCheckRecord.h"
#include "check/StandInConverter.h"
#include "common/MessageBox.h"
#include "history/UpdateHistory.h"
#include "history/UpdateOutcome.h"
#include "language/texts/BatchTexts.h"
#include "settings/ParGenModel.h"
#include "shell/UOpenConf.h"
#include "state/ApplicationState.h"
#include "state/RunTexts.h"
#include "support/Controls.h"
#include "support/FakeEcho.h"
#include "support/RunContext.h"
#include "support/TestFiles.h"
#include "update/UBatchUpdate.h"
#include "update/UpdateParameters.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Column positions in the window's G_Batch table as Cell reads them: Column_Name is 0 and each
// next enumerator is one more, up to Column_Check at 4. Exit_Codes_By_Row compares a changed
// index's column against Column_Update, so the order here has to match the table's.
enum Column
{
    Column_Name,
    Column_Address,
    Column_Echo,
    Column_Update,
    Column_Check,
};

} // namespace

// Qt Test calls init before and cleanup after each slot below, so every test gets its own program
// folder, text table and application state.
class Test_Batch_Update : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void Selection_Leaves_Out_What_Has_No_Ethernet_data();
    void Selection_Leaves_Out_What_Has_No_Ethernet();
    void Ok_Still_Opens_The_Current_Configuration();
    void Nothing_Left_Is_Refused_With_The_Names();
    void Whole_Run_data();
    void Whole_Run();
    void Stop_Takes_Effect_Between_Converters();
    void Device_Check_After_Each_Successful_Update();
    void Texts_Follow_A_Language_Change();

private:
    // A configuration under PROJECTS; device_type -1 leaves out ParGen.xml, -2 writes one that
    // does not parse.
    void Make(const QString& name, int device_type, const QString& address, const QStringList& devices = {});
    void Install_Updater();
    // Shows the open dialog, selects names with Ctrl+click and chooses "Update selected...".
    TFBatch_Update* Update_Selected(const QStringList& names);
    // Sets the exit code of the updater for each converter, by row, as its row starts.
    void Exit_Codes_By_Row(TFBatch_Update* window, const QList<int>& codes);
    // Text of one G_Batch cell, by row and a Column value; rows are in the order the window lists
    // the converters that were kept.
    static QString Cell(TFBatch_Update* window, int row, int column)
    {
        return Control<QTableWidget>(window, "G_Batch")->item(row, column)->text();
    }
    // Spins the event loop until the run ends or 20000 ms pass; a false result lets the caller's
    // QVERIFY fail instead of reading a half-finished table.
    static bool Wait_Done(TFBatch_Update* window)
    {
        return QTest::qWaitFor([window] { return !window->Is_Running(); }, 20000);
    }
    // Counts the "started\n" lines in the file that init names in SW58302_HELPER_LOG; the tests
    // compare it with the number of updaters the run should have started.
    int Starts() const { return Read_File(m_program->filePath(QStringLiteral("starts.txt"))).count("started\n"); }
    // The folder of a configuration under the Projects_Path that init set, whether or not it
    // exists yet.
    QString Conf(const QString& name) const { return QDir(App().Projects_Path).filePath(name); }

    // Held by pointer so init can build a fresh folder per test and cleanup can choose whether it
    // is removed before destroying it.
    std::unique_ptr<QTemporaryDir> m_program;
    // The batch window is reached only through this dialog, by Batch_Update_Window.
    std::unique_ptr<TFOpenConf> m_dialog;
    // Handed by pointer to each Fake_Echo_Client, so it must outlive the window; init sets it back
    // to zero.
    int m_echo_calls = 0;
};

// Sets up a program folder with MASTER and PROJECTS paths, a firmware file under MASTER and the
// helper's log variable, before any configuration is made.
void Test_Batch_Update::init()
{
    // Default texts first, since Whole_Run's Deutsch row and Texts_Follow_A_Language_Change load
    // another language into the shared table.
    Load_Default_Texts();
    Reset_App_State();
    m_program = std::make_unique<QTemporaryDir>();
    QVERIFY(m_program->isValid());
    TApplication_State& app = App();
    app.Prog_Path = m_program->path();
    app.Master_Path = m_program->filePath(QStringLiteral("MASTER"));
    app.Projects_Path = m_program->filePath(QStringLiteral("PROJECTS"));
    app.SW_Code = QStringLiteral("SW58302");
    QVERIFY(Write_File(QDir(app.Master_Path).filePath(Ethernet_Firmware_Name), "firmware"));
    // Points the helper's log at starts.txt in this test's program folder, the file Starts reads.
    qputenv("SW58302_HELPER_LOG", m_program->filePath(QStringLiteral("starts.txt")).toLocal8Bit());
    m_echo_calls = 0;
    // From here on message boxes are collected for Message_Box::Recorded;
    // Selection_Leaves_Out_What_Has_No_Ethernet expects none and
    // Nothing_Left_Is_Refused_With_The_Names exactly one.
    Message_Box::Start_Recording();
}

void Test_Batch_Update::cleanup()
{
    // The dialog goes first, while the recording, the environment and the program folder it was
    // built over still exist.
    m_dialog.reset();
    Message_Box::Stop_Recording();
    qunsetenv("SW58302_HELPER_LOG");
    // Both are set only by some tests, by Stop_Takes_Effect_Between_Converters and by
    // Exit_Codes_By_Row; removing them keeps a sleep or exit code from reaching the next test's
    // updater.
    qunsetenv("SW58302_HELPER_SLEEP_MS");
    qunsetenv("SW58302_HELPER_EXIT");
    // A failed test leaves its program folder on disk for inspection; a passing one has it removed
    // when the pointer is reset.
    m_program->setAutoRemove(!QTest::currentTestFailed());
    m_program.reset();
}

void Test_Batch_Update::Make(const QString& name, int device_type, const QString& address, const QStringList& devices)
{
    const QString folder = Conf(name);
    // The bin folder is made in every case, even with no or a damaged ParGen.xml; Whole_Run swaps
    // it for a file to make the image build fail.
    QVERIFY(QDir().mkpath(QDir(folder).filePath(QStringLiteral("bin"))));
    const QString pargen = QDir(folder).filePath(QStringLiteral("ParGen.xml"));
    // An unclosed element, so the file exists but cannot be parsed.
    if (device_type == -2) {
        QVERIFY(Write_File(pargen, "<Par_Gen><Device_Type_Type>1"));
        return;
    }
    // Any other negative type, -1 in these tests, leaves the folder with bin and no ParGen.xml.
    if (device_type < 0) {
        return;
    }
    TParGen_Values values = ParGen_Defaults_Without_File();
    values.Device_Type_Type = device_type;
    const QStringList octets = address.split(u'.');
    QCOMPARE(octets.size(), 4);
    values.Ethernet_IP = {octets[0], octets[1], octets[2], octets[3]};
    values.Port_0_Devices = devices;
    values.Port_1_Devices = {};
    values.Port_Master_TO = QStringLiteral("250");
    QVERIFY(Write_ParGen_File(pargen, values).ok());
}

void Test_Batch_Update::Install_Updater()
{
    // Each test has a fresh program folder, so the target does not exist yet and QFile::copy,
    // which will not overwrite, succeeds.
    const QString target = Ethernet_Updater_Path(App().Prog_Path);
    QVERIFY(QFile::copy(QStringLiteral(SW58302_HELPER_PROGRAM), target));
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

TFBatch_Update* Test_Batch_Update::Update_Selected(const QStringList& names)
{
    m_dialog = std::make_unique<TFOpenConf>(Text_Table(), App().Projects_Path);
    Keep_Choices_In_Run(m_dialog.get());
    m_dialog->show();
    // Every failure returns nullptr, so the caller's QVERIFY(window) reports it;
    // Nothing_Left_Is_Refused_With_The_Names expects that null.
    if (!QTest::qWaitForWindowExposed(m_dialog.get())) {
        return nullptr;
    }
    auto* list = Control<QListWidget>(m_dialog.get(), "ListBox1");
    // Starts from an empty selection; each Ctrl+click then adds a row without dropping the earlier
    // ones, as Ok_Still_Opens_The_Current_Configuration shows with two rows selected.
    list->clearSelection();
    for (const QString& name : names) {
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        // An exact match must find one row: a missing or repeated name stops before anything is
        // clicked or triggered.
        if (found.size() != 1) {
            qWarning("no configuration %s in the list", qPrintable(name));
            return nullptr;
        }
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualItemRect(found.first()).center());
    }
    auto* action = Control<QAction>(m_dialog.get(), "A_Update_Selected");
    if (!action->isEnabled()) {
        qWarning("Update selected is not enabled");
        return nullptr;
    }
    action->trigger();
    // Null when no selected configuration can be updated; the dialog then shows its error box
    // instead of a window.
    TFBatch_Update* window = m_dialog->Batch_Update_Window();
    if (window == nullptr || !window->isVisible()) {
        return nullptr;
    }
    // Installed before Start is clicked, so every echo test of the run replies at once through the
    // fake client and counts into m_echo_calls.
    window->Set_Echo_Test(std::make_unique<Fake_Echo_Client>(Echo_Status::Reply, &m_echo_calls),
                          std::make_unique<Fake_Clock>());
    return window;
}

// Text 250 of the table is the Update cell's text while a row's images are built, which comes
// before that row's updater; for {0, 3, 0, 0} row 1's updater runs with SW58302_HELPER_EXIT=3.
// Rows past the list's end leave the variable as the last row set it.
void Test_Batch_Update::Exit_Codes_By_Row(TFBatch_Update* window, const QList<int>& codes)
{
    // The images are built just before a converter's echo test and updater: its row says so first.
    const QString building = Text_Table()[250];
    QAbstractItemModel* model = Control<QTableWidget>(window, "G_Batch")->model();
    // The window is the connection's context, so the lambda goes when the window does; codes and
    // the text are captured by value and outlive this call.
    connect(model, &QAbstractItemModel::dataChanged, window, [model, codes, building](const QModelIndex& changed) {
        if (changed.column() == Column_Update && changed.row() < codes.size()
            && model->data(changed).toString() == building) {
            qputenv("SW58302_HELPER_EXIT", QByteArray::number(codes.at(changed.row())));
        }
    });
}

void Test_Batch_Update::Selection_Leaves_Out_What_Has_No_Ethernet_data()
{
    QTest::addColumn<int>("device_type");
    QTest::addColumn<QString>("left_out"); // the window's line; empty when it is updated

    // Device types 1 and 2 are both kept; type 0, a missing file (-1) and a damaged one (-2) each
    // leave Plant X out with its own reason.
    QTest::newRow("Ethernet, 1xRS232 + 2xRS485") << 1 << QString();
    QTest::newRow("Ethernet, 3xRS485") << 2 << QString();
    QTest::newRow("no Ethernet port") << 0 << "Left out: Plant X (no Ethernet port)";
    QTest::newRow("no ParGen.xml") << -1 << "Left out: Plant X (communication never set: no ParGen.xml)";
    QTest::newRow("damaged ParGen.xml") << -2 << "Left out: Plant X (ParGen.xml cannot be read)";
}

void Test_Batch_Update::Selection_Leaves_Out_What_Has_No_Ethernet()
{
    QFETCH(int, device_type);
    QFETCH(QString, left_out);
    // Plant A is always kept, so the window opens in every row and Plant A is row 0.
    Make(QStringLiteral("Plant A"), 2, QStringLiteral("127.0.0.7"));
    Make(QStringLiteral("Plant X"), device_type, QStringLiteral("127.0.0.8"));

    TFBatch_Update* window = Update_Selected({QStringLiteral("Plant A"), QStringLiteral("Plant X")});
    QVERIFY(window);
    auto* rows = Control<QTableWidget>(window, "G_Batch");
    auto* label = Control<QLabel>(window, "L_Batch_Left_Out");
    // A configuration that is left out gets no table row, only its line in L_Batch_Left_Out.
    QCOMPARE(rows->rowCount(), left_out.isEmpty() ? 2 : 1);
    QCOMPARE(Cell(window, 0, Column_Name), QStringLiteral("Plant A"));
    QCOMPARE(Cell(window, 0, Column_Address), QStringLiteral("127.0.0.7"));
    QCOMPARE(Cell(window, 0, Column_Update), QStringLiteral("Waiting"));
    if (left_out.isEmpty()) {
        QCOMPARE(Cell(window, 1, Column_Address), QStringLiteral("127.0.0.8"));
        QVERIFY(!label->isVisible());
    } else {
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), left_out);
    }
    // Leaving some configurations out is told in the label, not by a message box.
    QVERIFY(Message_Box::Recorded().isEmpty());
}

void Test_Batch_Update::Ok_Still_Opens_The_Current_Configuration()
{
    for (const char* name : {"Plant A", "Plant B", "Plant C"}) {
        Make(QLatin1String(name), 1, QStringLiteral("127.0.0.1"));
    }
    m_dialog = std::make_unique<TFOpenConf>(Text_Table(), App().Projects_Path);
    Keep_Choices_In_Run(m_dialog.get());
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    auto* list = Control<QListWidget>(m_dialog.get(), "ListBox1");
    // A plain click on the third row, then a Ctrl+click on the first: two rows are selected and
    // the first, Plant A, is current.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(list->item(0)).center());
    QCOMPARE(list->selectedItems().size(), 2);
    // The row clicked last is the current one; OK opens it and nothing else.
    QCOMPARE(m_dialog->Name_Conf, QStringLiteral("Plant A"));
    QTest::mouseClick(Control<QPushButton>(m_dialog.get(), "Btn_OK"), Qt::LeftButton);
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QCOMPARE(m_dialog->Name_Conf, QStringLiteral("Plant A"));
    // OK opens only the current configuration and starts no batch window, even with two rows
    // selected.
    QVERIFY(m_dialog->Batch_Update_Window() == nullptr);
}

void Test_Batch_Update::Nothing_Left_Is_Refused_With_The_Names()
{
    // Neither can be updated: one has no Ethernet port, the other no ParGen.xml.
    Make(QStringLiteral("Serial 1"), 0, QStringLiteral("127.0.0.1"));
    Make(QStringLiteral("Fresh 2"), -1, QString());
    QVERIFY(Update_Selected({QStringLiteral("Serial 1"), QStringLiteral("Fresh 2")}) == nullptr);
    const QList<Message_Box::Shown> shown = Message_Box::Recorded();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().kind, Message_Box::Kind::Error);
    // In the list's order, which is not the order of the clicks.
    QCOMPARE(shown.first().text, QStringLiteral("None of the selected configurations can be updated over Ethernet: "
                                                "Fresh 2 (communication never set: no ParGen.xml), Serial 1 (no "
                                                "Ethernet port)"));
    // Refusing the selection starts no updater.
    QCOMPARE(Starts(), 0);
}

void Test_Batch_Update::Whole_Run_data()
{
    QTest::addColumn<QString>("language"); // a shipped language file, or empty for the built-in texts
    QTest::addColumn<QStringList>("update_column");
    QTest::addColumn<QString>("echo_answered");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("images_failed"); // the start of the row whose images were not built

    // One entry per table row; row 2's empty entry is not compared, since that row is checked by
    // its images_failed prefix.
    QTest::newRow("English") << QString()
                             << QStringList{"Update finished successfully",
                                            "Update failed: the updater ended with exit code 3", "",
                                            "Update finished successfully"}
                             << "device answered"
                             << "2 of 4 converters updated"
                             << "The images could not be built: ";
    QTest::newRow("Deutsch") << "Deutsch"
                             << QStringList{"Update erfolgreich abgeschlossen",
                                            "Update fehlgeschlagen: der Updater endete mit Exitcode 3", "",
                                            "Update erfolgreich abgeschlossen"}
                             << "Gerät hat geantwortet"
                             << "2 von 4 Konvertern aktualisiert"
                             << "Die Abbilder konnten nicht erstellt werden: ";
}

// Four Ethernet converters and one without Ethernet port: the second updater exits 3, the third
// configuration's images cannot be written; the run goes on to the last, and each configuration
// that was sent something has its line in the history.
void Test_Batch_Update::Whole_Run()
{
    QFETCH(QString, language);
    QFETCH(QStringList, update_column);
    QFETCH(QString, echo_answered);
    QFETCH(QString, summary);
    QFETCH(QString, images_failed);
    // Loaded before the dialog and window are built, so both show the chosen language from the
    // start.
    if (!language.isEmpty()) {
        Load_Language_File(QStringLiteral(SW58302_SOURCE_DIR "/languages/%1.lng").arg(language));
    }
    Install_Updater();
    // Plant 4 has type 0 and is left out, so table rows 0 to 3 hold Plants 1, 2, 3 and 5, as
    // folders and addresses below list them.
    const QStringList names{"Plant 1", "Plant 2", "Plant 3", "Plant 4", "Plant 5"};
    Make(names[0], 1, QStringLiteral("127.0.0.1"));
    Make(names[1], 2, QStringLiteral("127.0.0.2"));
    Make(names[2], 1, QStringLiteral("127.0.0.3"));
    Make(names[3], 0, QStringLiteral("127.0.0.4"));
    Make(names[4], 2, QStringLiteral("127.0.0.5"));
    // A file where the images' folder should be: the build cannot write them.
    QVERIFY(QDir(Conf(names[2])).rmdir(QStringLiteral("bin")));
    QVERIFY(Write_File(QDir(Conf(names[2])).filePath(QStringLiteral("bin")), "not a folder"));

    TFBatch_Update* window = Update_Selected(names);
    QVERIFY(window);
    // Row 1, Plant 2, exits 3; row 2 stops at its images and never starts its updater, so its 0 is
    // not used.
    Exit_Codes_By_Row(window, {0, 3, 0, 0});
    QCOMPARE(Control<QTableWidget>(window, "G_Batch")->rowCount(), 4);
    QVERIFY(Control<QLabel>(window, "L_Batch_Left_Out")->text().contains(names[3]));
    // Index 2 and no read-back are checked again in each history record and in the application
    // state after the run.
    auto* options = Control<QComboBox>(window, "CB_Update_Options");
    QCOMPARE(options->count(), 3);
    options->setCurrentIndex(2); // configuration only
    Control<QCheckBox>(window, "CB_Update_Option_Read_Back")->setChecked(false);

    QTest::mouseClick(Control<QPushButton>(window, "Btn_Batch_Start"), Qt::LeftButton);
    QVERIFY(window->Is_Running());
    // Close stays disabled while the run goes on and comes back when it ends.
    QVERIFY(!Control<QPushButton>(window, "Btn_Batch_Close")->isEnabled());
    QVERIFY(Wait_Done(window));

    const int rows[] = {0, 1, 2, 3};
    const QString folders[] = {names[0], names[1], names[2], names[4]};
    const QString addresses[] = {"127.0.0.1", "127.0.0.2", "127.0.0.3", "127.0.0.5"};
    for (const int row : rows) {
        QCOMPARE(Cell(window, row, Column_Name), folders[row]);
        QCOMPARE(Cell(window, row, Column_Address), addresses[row]);
        // Row 2 fails while its images are built, before its echo test, so its Echo cell stays
        // empty.
        if (row == 2) {
            QVERIFY2(Cell(window, row, Column_Update).startsWith(images_failed),
                     qPrintable(Cell(window, row, Column_Update)));
            QCOMPARE(Cell(window, row, Column_Echo), QString());
        } else {
            QCOMPARE(Cell(window, row, Column_Update), update_column[row]);
            QCOMPARE(Cell(window, row, Column_Echo), echo_answered);
        }
        QCOMPARE(Cell(window, row, Column_Check), QString());
    }
    QCOMPARE(Control<QLabel>(window, "L_Batch_Summary")->text(), summary);
    // Rows 0, 1 and 3 started an updater; row 2 never got that far.
    QCOMPARE(Starts(), 3);
    QCOMPARE(m_echo_calls > 0, true);
    QVERIFY(Control<QPushButton>(window, "Btn_Batch_Close")->isEnabled());

    // Each update is in its own configuration's history, as the update dialog records it.
    const std::optional<int> exit_codes[] = {0, 3, std::nullopt, 0};
    for (const int row : rows) {
        const Update_History history = Read_Update_History(Conf(folders[row]));
        QVERIFY(history.ok);
        // Row 2's history still reads without error but holds nothing, since nothing was sent.
        if (row == 2) {
            QVERIFY(history.Records.isEmpty());
            continue;
        }
        QCOMPARE(history.Records.size(), 1);
        const Update_Record& record = history.Records.first();
        QCOMPARE(record.Mode, Update_Mode::Ethernet);
        QCOMPARE(record.Target, addresses[row]);
        QCOMPARE(record.Option, 2);
        QCOMPARE(record.Read_Back, false);
        QCOMPARE(record.Echo, Echo_Outcome::Answered);
        QCOMPARE(record.Outcome, Recorded_Outcome::Finished);
        QCOMPARE(record.Exit_Code, exit_codes[row]);
        // The images were built before the update, as Step 3 builds them.
        QVERIFY(record.Images[1].Present);
    }
    // The configuration left out has no history line either.
    QVERIFY(Read_Update_History(Conf(names[3])).Records.isEmpty());
    // The next update dialog offers the choices of this run.
    QCOMPARE(App().Last_Update_Option, 2);
    QCOMPARE(App().Last_Read_Back, false);

    // Saves a picture of the finished window only for the English row and only when
    // SW58302_SCREENSHOTS names a folder.
    if (language.isEmpty() && qEnvironmentVariableIsSet("SW58302_SCREENSHOTS")) {
        Control<QTableWidget>(window, "G_Batch")->setCurrentItem(nullptr);
        window->grab().save(qEnvironmentVariable("SW58302_SCREENSHOTS") + "/batch-update.png");
    }
}

void Test_Batch_Update::Stop_Takes_Effect_Between_Converters()
{
    Install_Updater();
    const QStringList names{"Plant 1", "Plant 2", "Plant 3"};
    for (int i = 0; i < names.size(); ++i) {
        Make(names[i], 1, QStringLiteral("127.0.0.%1").arg(i + 1));
    }
    // Each updater then takes 600 ms, long enough to click Stop while the first one runs.
    qputenv("SW58302_HELPER_SLEEP_MS", "600");
    TFBatch_Update* window = Update_Selected(names);
    QVERIFY(window);
    QTest::mouseClick(Control<QPushButton>(window, "Btn_Batch_Start"), Qt::LeftButton);
    // Waits until row 0's updater is under way, so Stop falls inside the first converter.
    QVERIFY(
        QTest::qWaitFor([window] { return Cell(window, 0, Column_Update).startsWith("Updater running: "); }, 10000));

    auto* stop = Control<QPushButton>(window, "Btn_Batch_Stop");
    QVERIFY(stop->isEnabled());
    QTest::mouseClick(stop, Qt::LeftButton);
    // One click is enough: Stop turns off at once and the summary says the run will end after this
    // converter.
    QVERIFY(!stop->isEnabled());
    QCOMPARE(Control<QLabel>(window, "L_Batch_Summary")->text(),
             QStringLiteral("Stopping after the current converter..."));
    // Escape and the close box wait for the converter under way.
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(window->isVisible());
    QVERIFY(window->Is_Running());

    QVERIFY(Wait_Done(window));
    // The updater under way ran to its end.
    QCOMPARE(Cell(window, 0, Column_Update), QStringLiteral("Update finished successfully"));
    for (const int row : {1, 2}) {
        QCOMPARE(Cell(window, row, Column_Update),
                 QStringLiteral("Not updated: the run stopped before this converter"));
        QCOMPARE(Cell(window, row, Column_Echo), QString());
        QVERIFY(Read_Update_History(Conf(names[row])).Records.isEmpty());
    }
    QCOMPARE(Control<QLabel>(window, "L_Batch_Summary")->text(),
             QStringLiteral("Stopped: 1 of 3 converters updated, 2 not reached"));
    // Only the first updater ran; rows 1 and 2 were never reached and have no history.
    QCOMPARE(Starts(), 1);
    QCOMPARE(Read_Update_History(Conf(names[0])).Records.size(), 1);
    QVERIFY(Control<QPushButton>(window, "Btn_Batch_Start")->isEnabled());
}

void Test_Batch_Update::Device_Check_After_Each_Successful_Update()
{
    // Answers for devices 1 and 2 and an exception for 7; Plant 1 asks 1 and 2, Plant 2 asks 1, 2
    // and 7, Plant 3 fails its update and Plant 4 lists no device, so 2 + 3 = 5 requests.
    Stand_In_Converter converter;
    QVERIFY(converter.Listen());
    converter.Answer(1);
    converter.Answer(2);
    converter.Exception(7, 2); // an exception still proves the path
    Install_Updater();
    Make(QStringLiteral("Plant 1"), 1, QStringLiteral("127.0.0.1"), {"1", "2"});
    Make(QStringLiteral("Plant 2"), 2, QStringLiteral("127.0.0.1"), {"1", "2", "7"});
    Make(QStringLiteral("Plant 3"), 1, QStringLiteral("127.0.0.1"), {"1"});
    Make(QStringLiteral("Plant 4"), 1, QStringLiteral("127.0.0.1"), {});

    TFBatch_Update* window = Update_Selected(
        {QStringLiteral("Plant 1"), QStringLiteral("Plant 2"), QStringLiteral("Plant 3"), QStringLiteral("Plant 4")});
    QVERIFY(window);
    // Row 2, Plant 3, exits 3, so no device check follows its update.
    Exit_Codes_By_Row(window, {0, 0, 3, 0});
    window->Set_Check_Tcp_Port(converter.Port());
    auto* check = Control<QCheckBox>(window, "CB_Batch_Check");
    QCOMPARE(check->text(), QStringLiteral("Check the devices after each update"));
    check->setChecked(true);
    QTest::mouseClick(Control<QPushButton>(window, "Btn_Batch_Start"), Qt::LeftButton);
    QVERIFY(Wait_Done(window));

    QCOMPARE(Cell(window, 0, Column_Check), QStringLiteral("2 of 2 devices answered"));
    QCOMPARE(Cell(window, 1, Column_Check), QStringLiteral("3 of 3 devices answered"));
    // No check after a failed update.
    QCOMPARE(Cell(window, 2, Column_Check), QString());
    // A configuration with empty ID lists gets this text but no request and no history line, as
    // lines[3] = 1 shows.
    QCOMPARE(Cell(window, 3, Column_Check), QStringLiteral("The configuration has no device in its ID lists"));
    QCOMPARE(converter.requests.size(), 5);
    QCOMPARE(Control<QLabel>(window, "L_Batch_Summary")->text(), QStringLiteral("3 of 4 converters updated"));

    // The update and then the check, each in the history of its own configuration.
    const int lines[] = {2, 2, 1, 1};
    for (int row = 0; row < 4; ++row) {
        const QString folder = Conf(QStringLiteral("Plant %1").arg(row + 1));
        const Update_History history = Read_Update_History(folder);
        QCOMPARE(history.Records.size(), lines[row]);
        QCOMPARE(history.Records.first().Mode, Update_Mode::Ethernet);
        if (lines[row] == 2) {
            const Update_Record& checked = history.Records.last();
            QCOMPARE(checked.Mode, Update_Mode::Device_Check);
            QCOMPARE(checked.Target, QStringLiteral("127.0.0.1:%1").arg(converter.Port()));
            // The check record's reason reads as the text shown in that row's Check cell.
            QCOMPARE(Record_Reason_Text(checked, Text_Table()), Cell(window, row, Column_Check));
            QVERIFY(Read_Device_Check_File(folder).has_value());
        }
    }
}

// The macro only needs the class declared above, so the slot defined after it still runs.
QTEST_MAIN(Test_Batch_Update)

// The window stays open across a language change: the open dialog that owns it passes the change
// on (as the main window's Change_Language reaches the open dialog), and the window reads the
// run's table as it is now.
void Test_Batch_Update::Texts_Follow_A_Language_Change()
{
    Make(QStringLiteral("Plant A"), 1, QStringLiteral("127.0.0.1"));
    TFBatch_Update* window = Update_Selected({QStringLiteral("Plant A")});
    QVERIFY(window);
    const QString english = window->windowTitle();
    Load_Language_File(QStringLiteral(SW58302_SOURCE_DIR "/languages/Deutsch.lng"));
    // Set_Lang on the dialog must reach the window it opened, which stays open through the change.
    m_dialog->Set_Lang();
    const TText_Table& texts = Text_Table();
    // The German title must differ from the English one, or the comparison below would pass
    // without any change.
    QVERIFY(texts[Batch_Text::Title] != english);
    QCOMPARE(window->windowTitle(), texts[Batch_Text::Title]);
    QCOMPARE(Control<QLabel>(window, "L_SW_Desc")->text(), texts[Batch_Text::L_SW_Desc]);
    QCOMPARE(Control<QTableWidget>(window, "G_Batch")->horizontalHeaderItem(0)->text(),
             texts[Batch_Text::Column_Configuration]);
}

#include "test_batch_update.moc"
