/*
 * Drives the configuration steps of the main window through its real dialogs: creating a
 * configuration under a typed name, opening one from the list of folders under PROJECTS,
 * cancelling, confirming an empty list, and the about box. Each test builds a Program_Folder,
 * which gives a fresh program folder, records message boxes and collects opened addresses. It then
 * makes the folders it needs and calls Start to create the windows. A When_Modal callback is set
 * up before each click that opens a dialog, and that callback works the dialog. Results are read
 * from App(), the window's labels, the recorded boxes and the folders on disk.
 */
#include "ProgramFolder.h"
#include "common/Look.h"
#include "configurations/ConfigurationFolders.h"
#include "language/ULanguage.h"
#include "shell/UAbout.h"
#include "shell/UNew_Project.h"
#include "shell/UOpenConf.h"
#include "shell/UTessalyFirmWare.h"
#include "state/ApplicationState.h"
#include "support/Controls.h"
#include "support/ModalDriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

class Test_Configurations : public QObject
{
    Q_OBJECT

private slots:
    void new_configuration_names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // An empty value means no new folder is expected and no configuration is opened.
        QTest::addColumn<QString>("created"); // folder expected under PROJECTS, empty for none
        QTest::newRow("plain") << "Plant A"
                               << ""
                               << "Plant A";
        QTest::newRow("non-ascii") << QString::fromUtf8("Kläranlage Süd") << "" << QString::fromUtf8("Kläranlage Süd");
        QTest::newRow("empty") << ""
                               << "Error! Name Project is not valid"
                               << "";
        QTest::newRow("exists") << "Existing"
                                << "Error! Name project is not valid because directory already exists"
                                << "";
        QTest::newRow("separator") << "a/b"
                                   << "Error! Name project is not valid"
                                   << "";
        QTest::newRow("climbs out") << "../Escaped"
                                    << "Error! Name project is not valid"
                                    << "";
        // ".." and "." exist as paths but are no names for a configuration.
        QTest::newRow("dot dot") << ".."
                                 << "Error! Name project is not valid"
                                 << "";
        QTest::newRow("dot") << "."
                             << "Error! Name project is not valid"
                             << "";
        // 300 characters: too long for a folder name, so only the general message appears.
        QTest::newRow("too long for the file system") << QString(300, 'x') << "Error! Name project is not valid"
                                                      << "";
        // The one name rule of every system (the tool and the other name dialogs share it).
        QTest::newRow("exists but for case") << "existing"
                                             << "A configuration of that name already exists, written in other "
                                                "letter case."
                                             << "";
        QTest::newRow("device name with an extension")
            << "Aux.txt"
            << "The name is reserved by Windows for a device (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9), also "
               "with an extension."
            << "";
        QTest::newRow("leading dot") << ".hidden"
                                     << "The name must not begin with a dot or a blank."
                                     << "";
        QTest::newRow("trailing blank") << "Plant "
                                        << "The name must not end with a blank or a dot."
                                        << "";
        // U+202E is the right-to-left override mark.
        QTest::newRow("right-to-left override")
            << QString("Plant") + QChar(0x202e) + "A"
            << "The name must not hold control characters or marks that turn the writing direction."
            << "";
    }

    void new_configuration_names()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, created);
        Program_Folder folder;
        // The folder is made before Start so the "exists" rows have something to clash with. It
        // also means PROJECTS always holds one folder before the dialog runs.
        QDir(folder.Path()).mkpath("PROJECTS/Existing");
        folder.Start();

        FTessalyFirmWare->show();
        When_Modal([name](QWidget* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>("E_New_Proj");
            QVERIFY(edit->text().isEmpty());
            edit->setText(name);                   // typed text may hold letters QTest cannot key in
            QTest::keyClick(edit, Qt::Key_Return); // Enter acts as OK
            // When a name is refused the dialog may still be open. Cancel then ends it, so the
            // modal loop returns.
            if (dialog->isVisible()) {
                QTest::mouseClick(dialog->findChild<QPushButton*>("Btn_Cancel"), Qt::LeftButton);
            }
        });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_New"), Qt::LeftButton);

        const QList<Message_Box::Shown> shown = Message_Box::Recorded();
        // A refused name yields exactly one box and an accepted one none.
        QCOMPARE(shown.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(shown[0].text, message);
        }
        const QStringList after = QDir(folder.Path("PROJECTS")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // "Existing" is always there, so a count of 1 means nothing was created and 2 means the
        // new folder.
        QCOMPARE(after.size(), created.isEmpty() ? 1 : 2);
        // "../Escaped" would land next to PROJECTS, and nothing may appear there.
        QVERIFY(!QFileInfo::exists(folder.Path("Escaped")));
        if (created.isEmpty()) {
            QVERIFY(App().Conf_Path.isEmpty());
            return;
        }
        // An accepted name creates the folder with its bin subfolder, opens it as the
        // configuration, places ParGen.xml inside it and shows the name on the label.
        QVERIFY(QFileInfo(folder.Path("PROJECTS/" + created + "/bin")).isDir());
        QCOMPARE(App().Conf_Name, created);
        QCOMPARE(App().ParGen_File, folder.Path("PROJECTS/" + created + "/ParGen.xml"));
        QCOMPARE(FTessalyFirmWare->findChild<QLabel*>("L_Name_Conf_L2")->text(), created);
    }

    void open_dialog_lists_folders_only()
    {
        Program_Folder folder;
        for (const char* name : {"Line1", "LINE2", ".hidden"}) {
            // The hidden folder and the text file below are both left out of the list.
            QDir(folder.Path()).mkpath(QString("PROJECTS/") + name);
        }
        folder.Write("PROJECTS/notes.txt", "not a configuration");
        folder.Start();
        // The configuration is opened as "Line2" while the folder is "LINE2". The dialog must
        // still select it, and confirming it must take the spelling of the folder on disk.
        Set_Open_Configuration(App(), "Line2"); // open under another case than listed
        FTessalyFirmWare->Set_Files();

        FTessalyFirmWare->show();
        QStringList listed;
        QString selected;
        When_Modal([&](QWidget* dialog) {
            auto* list = dialog->findChild<QListWidget*>("ListBox1");
            for (int i = 0; i < list->count(); ++i) {
                listed << list->item(i)->text();
            }
            selected = list->currentItem()->text();
            QTest::mouseClick(dialog->findChild<QPushButton*>("Btn_OK"), Qt::LeftButton);
        });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Open"), Qt::LeftButton);
        // The test does not fix the listing order, so the names are sorted first. The sort is
        // case-sensitive, so "LINE2" comes before "Line1" because 'I' is below 'i'.
        listed.sort();
        QCOMPARE(listed, (QStringList{"LINE2", "Line1"}));
        QCOMPARE(selected, QString("LINE2"));
        QCOMPARE(App().Conf_Name, QString("LINE2"));
        QCOMPARE(App().Conf_Path, folder.Path("PROJECTS/LINE2"));
    }

    void choosing_another_entry_opens_it_and_cancel_changes_nothing()
    {
        Program_Folder folder;
        QDir(folder.Path()).mkpath("PROJECTS/Only");
        folder.Start();
        FTessalyFirmWare->show();

        When_Modal(
            [](QWidget* dialog) { QTest::mouseClick(dialog->findChild<QPushButton*>("Btn_Cancel"), Qt::LeftButton); });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Open"), Qt::LeftButton);
        QVERIFY(App().Conf_Path.isEmpty());

        // OK with the only entry opens it without the test selecting anything, so that entry must
        // already be current.
        When_Modal(
            [](QWidget* dialog) { QTest::mouseClick(dialog->findChild<QPushButton*>("Btn_OK"), Qt::LeftButton); });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Open"), Qt::LeftButton);
        QCOMPARE(App().Conf_Name, QString("Only"));
        QCOMPARE(FTessalyFirmWare->findChild<QLabel*>("L_Name_Conf")->text(),
                 QString("Opened Configuration of the Converter : "));
    }

    void confirming_an_empty_list_closes_the_configuration()
    {
        Program_Folder folder;
        QDir(folder.Path()).mkpath("PROJECTS/Gone");
        folder.Start();
        Set_Open_Configuration(App(), "Gone");
        FTessalyFirmWare->Set_Files();
        // The folder is removed after the configuration was opened, so the dialog finds nothing to
        // list.
        QDir(folder.Path("PROJECTS/Gone")).removeRecursively();

        FTessalyFirmWare->show();
        When_Modal([](QWidget* dialog) {
            QCOMPARE(dialog->findChild<QListWidget*>("ListBox1")->count(), 0);
            QTest::mouseClick(dialog->findChild<QPushButton*>("Btn_OK"), Qt::LeftButton);
        });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Open"), Qt::LeftButton);
        QVERIFY(App().Conf_Path.isEmpty());
        QVERIFY(App().Conf_Name.isEmpty());
        QCOMPARE(FTessalyFirmWare->findChild<QLabel*>("L_Name_Conf")->text(), QString("None Configuration Opened "));
        QCOMPARE(FTessalyFirmWare->findChild<QLabel*>("L_Name_Conf_L2")->text(),
                 QString("Use Step1 to open or create new configuration"));
    }

    // Matching ignores case only for ASCII letters. "line2" finds index 1, "Ä" and "ä" do not
    // match and give -1, and an empty name also gives -1.
    void search_ignores_ascii_case_only()
    {
        const QStringList names{"alpha", "LINE2", QString::fromUtf8("ÄRGER")};
        QCOMPARE(Search_Configuration(names, "line2"), 1);
        QCOMPARE(Search_Configuration(names, "ALPHA"), 0);
        QCOMPARE(Search_Configuration(names, QString::fromUtf8("ärger")), -1);
        QCOMPARE(Search_Configuration(names, ""), -1);
    }

    void about_box_opens_the_home_page_from_both_controls()
    {
        Program_Folder folder;
        folder.Start();
        FTessalyFirmWare->show();
        When_Modal([](QWidget* dialog) {
            QCOMPARE(dialog->windowTitle(), QString("About..."));
            QCOMPARE(dialog->findChild<QLabel*>("Label2")->text(),
                     QString("Modbus Master / Modbus MultiSlave - Converter"));
            QCOMPARE(dialog->findChild<QLabel*>("Label9")->text(), QString("SW58302"));
            QCOMPARE(dialog->findChild<QLabel*>("Label10")->text(), QString("2.100"));
            QCOMPARE(dialog->findChild<QLabel*>("Label12")->text(), QString("MN58302"));
            QCOMPARE(dialog->size(), QSize(425, 148));
            // The image and the label each open the home page. The handler set up by
            // Program_Folder collects both, so no browser is started.
            QTest::mouseClick(dialog->findChild<QLabel*>("Image2"), Qt::LeftButton);
            QTest::mouseClick(dialog->findChild<QLabel*>("Label4"), Qt::LeftButton);
            // A screenshot is saved only when the environment variable names a folder.
            if (qEnvironmentVariableIsSet("SW58302_SCREENSHOTS")) {
                dialog->grab().save(qEnvironmentVariable("SW58302_SCREENSHOTS") + "/about.png");
            }
            QTest::mouseClick(dialog->findChild<QPushButton*>("LbButton1"), Qt::LeftButton);
        });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Info"), Qt::LeftButton);
        // One open per control, both to the same address, and its path and query are checked.
        QCOMPARE(folder.opened.size(), 2);
        QCOMPARE(folder.opened[0], folder.opened[1]);
        QCOMPARE(folder.opened[0].path(), QString("/HOME/default.asp"));
        QCOMPARE(folder.opened[0].query(), QString("frompg=SW58302"));
    }
};

// Windows and dialogs are shown here, so the full application object is needed and not the
// GUI-less one.
QTEST_MAIN(Test_Configurations)

#include "test_configurations.moc"
