/*
 * Drives the main window's Step 2 (Btn_Prm_Gen, the settings dialog FParGen) and Step 3
 * (Btn_CreateBin, building the bin images and opening the update dialog FBoot) with Qt Test
 * against a fresh Program_Folder. Each test starts the folder, opens a configuration with the
 * local helper, writes ParGen.xml as the case needs, shows FTessalyFirmWare and clicks a step. The
 * action that reads and closes the dialog is handed to When_Modal before the click, so it is ready
 * once the dialog runs modally. Outcomes are checked through the files left in the folder, the
 * choices kept in App(), and the boxes Message_Box recorded.
 */
#include "ProgramFolder.h"
#include "common/ConfigurationWork.h"
#include "common/Look.h"
#include "configurations/ConfigurationFolders.h"
#include "language/ULanguage.h"
#include "settings/UParGen.h"
#include "shell/UOpenConf.h"
#include "shell/UTessalyFirmWare.h"
#include "state/ApplicationState.h"
#include "state/RunTexts.h"
#include "support/Controls.h"
#include "support/FakeEcho.h"
#include "support/ModalDriver.h"
#include "support/UpdateHolder.h"
#include "update/UBatchUpdate.h"
#include "update/UBoot.h"
#include "update/UpdateParameters.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Opens configuration name (creating its folder) in a started program folder.
void Open_Configuration(const Program_Folder& folder, const QString& name)
{
    // The bin folder is made up front because Step 3 writes bank.bin, bankK1.bin and bankK2.bin
    // there; Set_Files comes after Set_Open_Configuration so the main window takes up the name
    // just set.
    QDir(folder.Path()).mkpath("PROJECTS/" + name + "/bin");
    Set_Open_Configuration(App(), name);
    FTessalyFirmWare->Set_Files();
}

} // namespace

// Each slot is one scenario with its own Program_Folder, and each slot named ..._data fills the
// rows for the slot of the same name without it.
class Test_Steps : public QObject
{
    Q_OBJECT

private slots:
    // The dialog that comes up is kept in shown and closed with Cancel, so the test can prove it
    // was FParGen and that nothing was written.
    void step_2_opens_the_settings_of_the_open_configuration()
    {
        Program_Folder folder;
        folder.Start();
        Open_Configuration(folder, "Line1");
        FTessalyFirmWare->show();
        QWidget* shown = nullptr;
        When_Modal([&shown](QWidget* dialog) {
            shown = dialog;
            QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Cancel"), Qt::LeftButton);
        });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Prm_Gen"), Qt::LeftButton);
        // Both sides are cast to QWidget* because QCOMPARE needs the same pointer type on each
        // side.
        QCOMPARE(shown, static_cast<QWidget*>(FParGen));
        // Cancel writes nothing.
        QVERIFY(!QFileInfo::exists(folder.Path("PROJECTS/Line1/ParGen.xml")));
    }

    // Steps 2 and 3 keep their windows between uses; after Step 1 opened another configuration
    // they show, save and build that one, and leave the first alone.
    void steps_2_and_3_follow_the_configuration_opened_next()
    {
        // Line1 is device type 0 and Line2 type 2 with one device on port 0, so the index in
        // CB_Device_Type_Type shows which file the dialog loaded.
        Program_Folder folder;
        folder.Start();
        Open_Configuration(folder, "Line1");
        const QByteArray first = "<Par_Gen><Device_Type_Type>0</Device_Type_Type></Par_Gen>";
        folder.Write("PROJECTS/Line1/ParGen.xml", first);
        QDir(folder.Path()).mkpath("PROJECTS/Line2/bin");
        folder.Write("PROJECTS/Line2/ParGen.xml", "<Par_Gen><Device_Type_Type>2</Device_Type_Type>"
                                                  "<Port_0_Devices><Device>5</Device></Port_0_Devices></Par_Gen>");
        FTessalyFirmWare->show();
        int shown_type = -1;
        When_Modal([&](QWidget* dialog) {
            shown_type = Control<QComboBox>(dialog, "CB_Device_Type_Type")->currentIndex();
            QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Cancel"), Qt::LeftButton);
        });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Prm_Gen"), Qt::LeftButton);
        QCOMPARE(shown_type, 0);

        // Opening Line2 while FParGen is still alive checks that the kept window reloads: the
        // combo box must now show 2, not the 0 from the first showing.
        Open_Configuration(folder, "Line2");
        When_Modal([&](QWidget* dialog) {
            shown_type = Control<QComboBox>(dialog, "CB_Device_Type_Type")->currentIndex();
            QTest::mouseClick(Control<QPushButton>(dialog, "Btn_OK"), Qt::LeftButton);
        });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Prm_Gen"), Qt::LeftButton);
        QCOMPARE(shown_type, 2);
        // OK saves into Line2 only, and Line1 must still hold exactly the bytes written at the
        // start.
        QVERIFY(folder.Read("PROJECTS/Line2/ParGen.xml").contains("<Device_Type_Type>2</Device_Type_Type>"));
        QCOMPARE(folder.Read("PROJECTS/Line1/ParGen.xml"), first);

        int form_type = -1;
        // This action only reads Form_Type; the test expects 1, the value the Ethernet case below
        // also shows, because Line2 is of type 2.
        When_Modal([&](QWidget*) { form_type = FBoot->Form_Type; });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_CreateBin"), Qt::LeftButton);
        QCOMPARE(form_type, 1);
        // The image of the second configuration exists and is not empty, while Line1's bin folder
        // gets none.
        QVERIFY(QFileInfo(folder.Path("PROJECTS/Line2/bin/bankK1.bin")).size() > 0);
        QVERIFY(!QFileInfo::exists(folder.Path("PROJECTS/Line1/bin/bankK1.bin")));
        // Recorded_Texts joined with '|' is printed when it is not empty, so a failure names the
        // unexpected texts.
        QVERIFY2(folder.Recorded_Texts().isEmpty(), qPrintable(folder.Recorded_Texts().join(u'|')));
    }

    void step_2_leaves_a_damaged_settings_file_alone()
    {
        Program_Folder folder;
        folder.Start();
        Open_Configuration(folder, "Line1");
        const QByteArray damaged = "<Par_Gen><Port_0_Baud>3</Par_Gen>";
        folder.Write("PROJECTS/Line1/ParGen.xml", damaged);
        FTessalyFirmWare->show();
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Prm_Gen"), Qt::LeftButton);
        QVERIFY(!FParGen->isVisible());
        const QList<Message_Box::Shown> shown = Message_Box::Recorded();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, Message_Box::Kind::Report);
        QCOMPARE(folder.Read("PROJECTS/Line1/ParGen.xml"), damaged);
    }

    // The update dialog tells the main window the choices of an update; the next Step 3, also
    // after the dialog was closed, offers them again.
    void step_3_offers_the_choices_of_the_last_update()
    {
        Program_Folder folder;
        folder.Start();
        Open_Configuration(folder, "Line1");
        folder.Write("PROJECTS/Line1/ParGen.xml", "<Par_Gen><Device_Type_Type>0</Device_Type_Type></Par_Gen>");
        // The COM port function returns a single port, "4", so the serial update has a port to
        // offer.
        FBoot->Set_COM_Ports_Function([] { return QStringList{QStringLiteral("4")}; });
        FTessalyFirmWare->show();
        When_Modal([](QWidget* dialog) {
            Control<QComboBox>(dialog, "CB_Update_Options")->setCurrentIndex(2);
            Control<QCheckBox>(dialog, "CB_Update_Option_Read_Back")->setChecked(true);
            // The firmware is missing here: the update is refused, the choices are kept all the same.
            QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Update"), Qt::LeftButton);
            // Up to 10000 ms for the refused update to finish before Cancel, so the dialog is not
            // closed while FBoot still works.
            QVERIFY(QTest::qWaitFor([] { return !FBoot->Is_Busy(); }, 10000));
            QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Cancel"), Qt::LeftButton);
        });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_CreateBin"), Qt::LeftButton);
        // App() holds option 2 and read-back right after the first showing, before the dialog is
        // opened again.
        QCOMPARE(App().Last_Update_Option, 2);
        QVERIFY(App().Last_Read_Back);

        int offered = -1;
        bool read_back = false;
        // The second showing only reads what it offers and cancels; the expected values are those
        // chosen in the first showing.
        When_Modal([&](QWidget* dialog) {
            offered = Control<QComboBox>(dialog, "CB_Update_Options")->currentIndex();
            read_back = Control<QCheckBox>(dialog, "CB_Update_Option_Read_Back")->isChecked();
            QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Cancel"), Qt::LeftButton);
        });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_CreateBin"), Qt::LeftButton);
        QCOMPARE(offered, 2);
        QVERIFY(read_back);
    }

    // The address whose device answered is the one the next Ethernet update offers.
    void step_3_offers_the_address_that_answered_last()
    {
        Program_Folder folder;
        folder.Start();
        Open_Configuration(folder, "Line1");
        // Type 2 makes Step 3 open the Ethernet form with the E_IP1 to E_IP4 fields.
        folder.Write("PROJECTS/Line1/ParGen.xml", "<Par_Gen><Device_Type_Type>2</Device_Type_Type></Par_Gen>");
        // With the firmware in place the echo test runs; the updater is missing and ends it after.
        folder.Write("MASTER/" + Ethernet_Firmware_Name, "firmware");
        // Fake_Echo_Client answers with Echo_Status::Reply, and Fake_Clock stands in for the echo
        // test's timing, so the run needs no network.
        FBoot->Set_Echo_Test(std::make_unique<Fake_Echo_Client>(Echo_Status::Reply), std::make_unique<Fake_Clock>());
        FTessalyFirmWare->show();
        When_Modal([](QWidget* dialog) {
            const char* octets[] = {"127", "0", "0", "7"};
            for (int i = 0; i < 4; ++i) {
                // Field names are built from the index, E_IP1 to E_IP4, and the octets give the
                // address 127.0.0.7.
                Control<QLineEdit>(dialog, QStringLiteral("E_IP%1").arg(i + 1).toLatin1())->setText(octets[i]);
            }
            // The device answers.
            QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Update"), Qt::LeftButton);
            QVERIFY(QTest::qWaitFor([] { return !FBoot->Is_Busy(); }, 10000));
            QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Cancel"), Qt::LeftButton);
        });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_CreateBin"), Qt::LeftButton);
        QCOMPARE(App().Last_IP_Address, QStringLiteral("127.0.0.7"));

        QString offered;
        When_Modal([&offered](QWidget* dialog) {
            for (const char* field : {"E_IP1", "E_IP2", "E_IP3", "E_IP4"}) {
                // A dot follows each octet, so 127, 0, 0 and 7 give "127.0.0.7." with a trailing
                // dot, which the expected value below keeps.
                offered += Control<QLineEdit>(dialog, field)->text() + u'.';
            }
            QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Cancel"), Qt::LeftButton);
        });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_CreateBin"), Qt::LeftButton);
        QCOMPARE(offered, QStringLiteral("127.0.0.7."));
    }

    // The several-converters window, opened from the open dialog, offers the choices Step 3 used
    // last, and the choices of its run are the ones Step 3 offers next.
    void several_converters_share_the_choices_of_step_3()
    {
        Program_Folder folder;
        folder.Start();
        for (const char* name : {"North", "South"}) {
            folder.Write(QStringLiteral("PROJECTS/%1/ParGen.xml").arg(QLatin1String(name)),
                         "<Par_Gen><Device_Type_Type>2</Device_Type_Type><Ethernet_IP1>127</Ethernet_IP1>"
                         "<Ethernet_IP2>0</Ethernet_IP2><Ethernet_IP3>0</Ethernet_IP3><Ethernet_IP4>9</Ethernet_IP4>"
                         "</Par_Gen>");
        }
        // These values stand for what Step 3 used last; the several-converters window must offer
        // them when it opens.
        App().Last_Update_Option = 2;
        App().Last_Read_Back = false;
        TFOpenConf& open = FTessalyFirmWare->Open_Conf_Form();
        open.show();
        // The open dialog is shown without exec here, so the test waits until it is exposed before
        // it uses its list.
        QVERIFY(QTest::qWaitForWindowExposed(&open));
        auto* list = Control<QListWidget>(&open, "ListBox1");
        list->selectAll();
        // Every configuration is selected before the action runs, so the window gets both North
        // and South.
        Control<QAction>(&open, "A_Update_Selected")->trigger();
        TFBatch_Update* batch = open.Batch_Update_Window();
        QVERIFY(batch != nullptr && batch->isVisible());
        QCOMPARE(Control<QComboBox>(batch, "CB_Update_Options")->currentIndex(), 2);
        QVERIFY(!Control<QCheckBox>(batch, "CB_Update_Option_Read_Back")->isChecked());

        // Emitting the signal by hand plays the end of a run; App() must then hold option 1 and
        // read-back.
        emit batch->Choices_Remembered(1, true);
        QCOMPARE(App().Last_Update_Option, 1);
        QVERIFY(App().Last_Read_Back);
        // The batch window and the open dialog are closed by the test, since neither was run
        // modally.
        batch->close();
        open.close();
    }

    void builds_the_images_and_opens_the_update_dialog_data()
    {
        QTest::addColumn<QByteArray>("pargen");
        QTest::addColumn<bool>("ethernet");
        // An empty QByteArray means no ParGen.xml is written at all (see the check below).
        QTest::newRow("no ParGen.xml yet: serial") << QByteArray() << false;
        QTest::newRow("type 0: serial") << QByteArray("<Par_Gen><Device_Type_Type>0</Device_Type_Type></Par_Gen>")
                                        << false;
        QTest::newRow("type 2: Ethernet")
            << QByteArray("<Par_Gen><Device_Type_Type>2</Device_Type_Type></Par_Gen>") << true;
    }

    void builds_the_images_and_opens_the_update_dialog()
    {
        QFETCH(QByteArray, pargen);
        QFETCH(bool, ethernet);
        Program_Folder folder;
        folder.Start();
        Open_Configuration(folder, "Line1");
        if (!pargen.isEmpty()) {
            folder.Write("PROJECTS/Line1/ParGen.xml", pargen);
        }
        FTessalyFirmWare->show();
        // Without ParGen.xml the defaults go to the device once the user says so.
        Message_Box::Queue_Answer(true);

        QWidget* shown = nullptr;
        bool serial_panel = false;
        When_Modal([&](QWidget* dialog) {
            shown = dialog;
            // The serial panel must be visible only in the serial rows, which is compared with
            // !ethernet below.
            serial_panel = Control<QWidget>(dialog, "P_Serial")->isVisible();
        });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_CreateBin"), Qt::LeftButton);
        QCOMPARE(shown, static_cast<QWidget*>(FBoot));
        QCOMPARE(serial_panel, !ethernet);
        // Form_Type is 1 for the Ethernet row and 0 for both serial rows.
        QCOMPARE(FBoot->Form_Type, ethernet ? 1 : 0);
        for (const char* image : {"bank.bin", "bankK1.bin", "bankK2.bin"}) {
            // The image name is passed as the failure message, so a missing or empty file is
            // named.
            QVERIFY2(QFileInfo(folder.Path(QString("PROJECTS/Line1/bin/") + image)).size() > 0, image);
        }
        // Only the row without ParGen.xml records a text, the table entry compared here; the other
        // rows record none.
        QCOMPARE(folder.Recorded_Texts(), pargen.isEmpty() ? QStringList{Text_Table()[63]} : QStringList());
    }

    void step_3_without_settings_asks_first_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("question");
        QTest::newRow("English") << "English"
                                 << "This configuration has no communication settings yet: the device would get the "
                                    "default settings. Send the defaults anyway?";
        QTest::newRow("Italiano") << "Italiano"
                                  << "Questa configurazione non ha ancora impostazioni di comunicazione: il "
                                     "dispositivo riceverebbe le impostazioni predefinite. Inviare comunque le "
                                     "impostazioni predefinite?";
    }

    // No, the default answer, builds nothing and opens nothing.
    void step_3_without_settings_asks_first()
    {
        QFETCH(QString, language);
        QFETCH(QString, question);
        Program_Folder folder;
        folder.Start();
        // Each row loads its shipped language file from the source tree, so the expected question
        // is in that language.
        Load_Language_File(QStringLiteral(SW58302_SOURCE_DIR "/languages/") + language + ".lng");
        Open_Configuration(folder, "Line1");
        FTessalyFirmWare->show();
        // An update dialog that comes up all the same is closed again, so the test fails, not hangs.
        bool update_dialog_shown = false;
        // With FBoot as context and a zero delay, the lambda runs in the next event loop: inside
        // the dialog's own loop if FBoot did open, otherwise at processEvents below.
        QTimer::singleShot(0, FBoot, [&update_dialog_shown] {
            update_dialog_shown = FBoot->isVisible();
            FBoot->reject();
        });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_CreateBin"), Qt::LeftButton);
        // Lets the queued timer fire when no modal loop ran it.
        QCoreApplication::processEvents();
        QVERIFY(!update_dialog_shown);
        const QList<Message_Box::Shown> shown = Message_Box::Recorded();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, Message_Box::Kind::Confirm);
        QCOMPARE(shown[0].text, question);
        // Answering No, the default, leaves the bin folder empty and writes no ParGen.xml either.
        QVERIFY(QDir(folder.Path("PROJECTS/Line1/bin")).isEmpty());
        QVERIFY(!QFileInfo::exists(folder.Path("PROJECTS/Line1/ParGen.xml")));
    }

    void a_failed_build_stops_before_the_update_dialog_data()
    {
        QTest::addColumn<bool>("malformed");
        QTest::newRow("ParGen.xml not well-formed") << true;
        QTest::newRow("bin is a file") << false;
    }

    void a_failed_build_stops_before_the_update_dialog()
    {
        QFETCH(bool, malformed);
        Program_Folder folder;
        folder.Start();
        Open_Configuration(folder, "Line1");
        if (malformed) {
            // The Device_Type_Type element is never closed, so the file is not well-formed.
            folder.Write("PROJECTS/Line1/ParGen.xml", "<Par_Gen><Device_Type_Type>2</Par_Gen>");
        } else {
            folder.Write("PROJECTS/Line1/ParGen.xml", "<Par_Gen><Device_Type_Type>0</Device_Type_Type></Par_Gen>");
            // The bin folder is replaced by a plain file of the same name, so writing the images
            // there has to fail.
            QDir(folder.Path("PROJECTS/Line1/bin")).removeRecursively();
            folder.Write("PROJECTS/Line1/bin", "not a folder");
        }
        FTessalyFirmWare->show();
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_CreateBin"), Qt::LeftButton);
        QVERIFY(!FBoot->isVisible());
        const QList<Message_Box::Shown> shown = Message_Box::Recorded();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, Message_Box::Kind::Report);
        // A damaged settings file is named as such in the user's language, with the parser's detail.
        QCOMPARE(shown[0].text.startsWith(Text_Table()[525] + "\n\n"), malformed);
        QVERIFY(!QFileInfo::exists(folder.Path("PROJECTS/Line1/bin/bank.bin")));
    }

    // An update of the configuration runs in another program: Step 3 leaves the images it sends alone.
    void step_3_waits_for_the_update_of_the_configuration()
    {
        Program_Folder folder;
        folder.Start();
        Open_Configuration(folder, "Line1");
        folder.Write("PROJECTS/Line1/ParGen.xml", "<Par_Gen><Device_Type_Type>0</Device_Type_Type></Par_Gen>");
        // The lock on the configuration's work lock path is taken for another update before Step 3
        // runs, and Take must report Taken.
        Work_Lock update(Configuration_Work_Lock_Path(folder.Path("PROJECTS/Line1")));
        QCOMPARE(update.Take(Plant_South_Update()), Work_Lock::Outcome::Taken);
        FTessalyFirmWare->show();
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_CreateBin"), Qt::LeftButton);
        QVERIFY(!FBoot->isVisible());
        const QList<Message_Box::Shown> shown = Message_Box::Recorded();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, Message_Box::Kind::Error);
        // The error names the holder of the lock; only its start is compared, and the whole text
        // is printed when it differs.
        QVERIFY2(shown[0].text.startsWith("This configuration is in use: update Plant South, Serial COM9, "),
                 qPrintable(shown[0].text));
        QVERIFY(!QFileInfo::exists(folder.Path("PROJECTS/Line1/bin/bank.bin")));
    }

    void steps_2_and_3_refuse_a_settings_file_that_is_no_file_data()
    {
        // The true row makes a FIFO, the false row a symbolic link to /dev/zero, in place of
        // ParGen.xml.
        QTest::addColumn<bool>("fifo"); // else a link to /dev/zero
        QTest::newRow("FIFO") << true;
        QTest::newRow("link to /dev/zero") << false;
    }

    // Neither step waits for a writer or reads without end: each says the file cannot be used,
    // opens no dialog, and leaves the thing where it was.
    void steps_2_and_3_refuse_a_settings_file_that_is_no_file()
    {
#ifndef Q_OS_UNIX
        QSKIP("FIFOs and /dev/zero are POSIX things");
#else
        QFETCH(bool, fifo);
        Program_Folder folder;
        folder.Start();
        Open_Configuration(folder, "Line1");
        const QString path = folder.Path("PROJECTS/Line1/ParGen.xml");
        // mkfifo makes a named pipe, readable and writable by the owner only (0600); QFile::link
        // makes the symbolic link.
        QVERIFY(fifo ? ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 : QFile::link("/dev/zero", path));
        FTessalyFirmWare->show();
        for (QPushButton* step : {Control<QPushButton>(FTessalyFirmWare, "Btn_Prm_Gen"),
                                  Control<QPushButton>(FTessalyFirmWare, "Btn_CreateBin")}) {
            // Recordings are cleared for each button, so each step must show exactly one box of
            // its own.
            Message_Box::Clear_Recorded();
            QTest::mouseClick(step, Qt::LeftButton);
            QCOMPARE(Message_Box::Recorded().size(), 1);
            QVERIFY(!FParGen->isVisible());
            QVERIFY(!FBoot->isVisible());
        }
        // Neither step replaced the FIFO or the link with a regular file.
        QVERIFY(!QFileInfo(path).isFile());
        QVERIFY(!QFileInfo::exists(folder.Path("PROJECTS/Line1/bin/bank.bin")));
#endif
    }
};

// QTEST_MAIN makes the application object and runs every slot of Test_Steps.
QTEST_MAIN(Test_Steps)

#include "test_steps.moc"
