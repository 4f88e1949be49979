/*
 * Drives the open dialog FOpenConf from the main window FTessalyFirmWare with real clicks and
 * keys. Each test prepares a Program_Folder, starts the program and opens the dialog with
 * Btn_Open. Because a modal dialog blocks the call that opens it, each test first queues its
 * actions with When_Dialog and only then makes that call. Texts shown by message boxes are read
 * back through Message_Box::Recorded(), and confirmations take their answers from Queue_Answer.
 * File dialogs and the system trash are replaced through function members of the dialog's
 * TConfiguration_Menu. The tests cover the context menu's actions and shortcuts, duplicate,
 * rename, delete, export and import. After each dialog closes, they check App(), the files on disk
 * and the main window.
 */
#include "archives/ConfigurationArchive.h"
#include "common/Look.h"
#include "configurations/ConfigurationFolders.h"
#include "configurations/ConfigurationOperations.h"
#include "shell/ConfigurationMenu.h"
#include "shell/ProgramFolder.h"
#include "shell/UOpenConf.h"
#include "shell/UTessalyFirmWare.h"
#include "state/ApplicationState.h"
#include "support/Controls.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

namespace {

// Runs action once the modal dialog called name is up (a dialog may open over another one).
void When_Dialog(const QString& name, std::function<void(QWidget*)> action)
{
    // A zero-time single shot runs once the event loop turns, which is inside the modal loop of
    // the call made after When_Dialog. QTRY_VERIFY then waits until the dialog with that name is
    // on top.
    QTimer::singleShot(0, [name, action] {
        QTRY_VERIFY(QApplication::activeModalWidget() && QApplication::activeModalWidget()->objectName() == name);
        action(QApplication::activeModalWidget());
    });
}

// Types name into the name dialog and presses OK; the dialog may stay open on a refused name.
void Answer_Name(QWidget* dialog, const QString& name)
{
    auto* edit = dialog->findChild<QLineEdit*>("E_Name");
    // Clearing first removes the proposed name, so only the typed text is submitted.
    edit->clear();
    QTest::keyClicks(edit, name);
    // A refused name leaves the same dialog open, so the next Answer_Name on it types again.
    QTest::mouseClick(dialog->findChild<QPushButton*>("Btn_OK"), Qt::LeftButton);
}

QStringList Items(QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i) {
        items << list->item(i)->text();
    }
    // Sorting makes the comparisons independent of the list's display order.
    items.sort();
    return items;
}

void Select(QListWidget* list, const QString& name)
{
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    // Exactly one item must match, so the selection cannot land on a similar name.
    QCOMPARE(found.size(), 1);
    list->setCurrentItem(found.first());
    // The shortcuts are tried through key clicks on the list, so it must have focus. QTRY_VERIFY
    // waits for the window to grant it.
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
}

QStringList Texts_Shown()
{
    QStringList texts;
    for (const Message_Box::Shown& shown : Message_Box::Recorded()) {
        texts << shown.text;
    }
    return texts;
}

// The open dialog's list menu, whose file dialogs and trash the tests replace.
TConfiguration_Menu* Configuration_Menu()
{
    // The menu's function members are replaced here before the dialog opens, so its actions use
    // the stubs.
    return FOpenConf->findChild<TConfiguration_Menu*>();
}

const QByteArray kSettings = "<Par_Gen><Device_Type_Type>0</Device_Type_Type></Par_Gen><!--SW_VERSION = 2.100-->";

} // namespace

class Test_Open_Dialog_Actions : public QObject
{
    Q_OBJECT

private slots:
    void context_menu_offers_the_actions()
    {
        Program_Folder folder;
        folder.Start();
        QListWidget* list = Control<QListWidget>(FOpenConf, "ListBox1");
        // Actions are added to the list widget. The custom policy lets the dialog show them as its
        // context menu.
        QCOMPARE(list->contextMenuPolicy(), Qt::CustomContextMenu);
        QStringList texts;
        for (const QAction* action : list->actions()) {
            // Hidden actions are left out. Export and Import are expected only when archives are
            // built in.
            if (action->isVisible()) {
                texts << action->text();
            }
        }
        QStringList expected{"Duplicate", "Rename", "Delete"};
        if (Configuration_Archives_Available()) {
            expected << "Export"
                     << "Import";
        }
        expected << "Update selected...";
        QCOMPARE(texts, expected);
        QCOMPARE(FOpenConf->findChild<QAction*>("A_Duplicate")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
        QCOMPARE(FOpenConf->findChild<QAction*>("A_Rename")->shortcut(), QKeySequence(Qt::Key_F2));
        QCOMPARE(FOpenConf->findChild<QAction*>("A_Delete")->shortcut(), QKeySequence(QKeySequence::Delete));
        QCOMPARE(FOpenConf->findChild<QAction*>("A_Update_Selected")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U));
    }

    void duplicate_asks_a_name_and_copies_the_settings()
    {
        Program_Folder folder;
        folder.Write("PROJECTS/Line1/ParGen.xml", kSettings);
        folder.Write("PROJECTS/Line1/bin/bank.bin", "image");
        folder.Start();
        FTessalyFirmWare->show();
        // "Line1 (2)" is written after the program started, yet it is listed and counted once the
        // dialog opens.
        folder.Write("PROJECTS/Line1 (2)/ParGen.xml", kSettings);
        QStringList listed;
        QString selected;
        QStringList proposed;
        When_Dialog("FOpenConf", [&](QWidget* dialog) {
            auto* list = dialog->findChild<QListWidget*>("ListBox1");
            // A copy is offered the next free number.
            Select(list, "Line1");
            // The name dialog's actions must be queued before Ctrl+D, because the duplicate blocks
            // in that dialog.
            When_Dialog("FConfiguration_Name", [&proposed](QWidget* ask) {
                proposed << ask->findChild<QLineEdit*>("E_Name")->text();
                // Two refusals come before the accepted name. The two error texts are checked
                // after the dialogs close.
                Answer_Name(ask, "");      // refused: empty
                Answer_Name(ask, "Line1"); // refused: exists
                Answer_Name(ask, "Line1 B");
            });
            QTest::keyClick(list, Qt::Key_D, Qt::ControlModifier);
            listed = Items(list);
            // After the copy, its name is the current item.
            selected = list->currentItem()->text();
            // A copy of a copy counts on from the original's name.
            list->setCurrentItem(list->findItems("Line1 (2)", Qt::MatchExactly).value(0));
            When_Dialog("FConfiguration_Name", [&proposed](QWidget* ask) {
                proposed << ask->findChild<QLineEdit*>("E_Name")->text();
                // Rejecting cancels the duplicate, so no folder is made.
                static_cast<QDialog*>(ask)->reject();
            });
            dialog->findChild<QAction*>("A_Duplicate")->trigger();
            // Cancel closes the open dialog, which lets the Btn_Open click below return and the
            // checks run.
            QTest::mouseClick(dialog->findChild<QPushButton*>("Btn_Cancel"), Qt::LeftButton);
        });
        // This click opens FOpenConf modally. The actions queued above run inside it.
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Open"), Qt::LeftButton);
        QCOMPARE(Texts_Shown(), (QStringList{"Error! Name Project is not valid",
                                             "Error! Name project is not valid because directory already exists"}));
        QCOMPARE(proposed, (QStringList{"Line1 (3)", "Line1 (3)"}));
        QCOMPARE(listed, (QStringList{"Line1", "Line1 (2)", "Line1 B"}));
        QCOMPARE(selected, QString("Line1 B"));
        QCOMPARE(folder.Read("PROJECTS/Line1 B/ParGen.xml"), kSettings);
        // The image in bin was not copied.
        QVERIFY(!QFileInfo::exists(folder.Path("PROJECTS/Line1 B/bin/bank.bin")));
        QVERIFY(App().Conf_Path.isEmpty()); // the copy is not opened
    }

    void renaming_the_open_configuration_keeps_it_open()
    {
        Program_Folder folder;
        folder.Write("PROJECTS/Line1/ParGen.xml", kSettings);
        QDir(folder.Path()).mkpath("PROJECTS/Line2");
        folder.Start();
        // The main window is made to show Line1 as open before the dialog starts, so the rename
        // hits the open configuration.
        Set_Open_Configuration(App(), "Line1");
        FTessalyFirmWare->Set_Files();
        FTessalyFirmWare->show();
        QStringList listed;
        When_Dialog("FOpenConf", [&](QWidget* dialog) {
            auto* list = dialog->findChild<QListWidget*>("ListBox1");
            Select(list, "Line1");
            When_Dialog("FConfiguration_Name", [](QWidget* ask) {
                // The first name collides with Line2, the second is accepted.
                Answer_Name(ask, "Line2"); // refused: exists
                Answer_Name(ask, "Line One");
            });
            QTest::keyClick(list, Qt::Key_F2);
            listed = Items(list);
            // The renamed item keeps the selection.
            QCOMPARE(list->currentItem()->text(), QString("Line One"));
            QTest::mouseClick(dialog->findChild<QPushButton*>("Btn_Cancel"), Qt::LeftButton);
        });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Open"), Qt::LeftButton);
        QCOMPARE(Texts_Shown(), QStringList{"Error! Name project is not valid because directory already exists"});
        QCOMPARE(listed, (QStringList{"Line One", "Line2"}));
        // Still open, under its new name, though the dialog was cancelled.
        QCOMPARE(App().Conf_Name, QString("Line One"));
        QCOMPARE(App().Conf_Path, folder.Path("PROJECTS/Line One"));
        QCOMPARE(App().ParGen_File, folder.Path("PROJECTS/Line One/ParGen.xml"));
        QCOMPARE(FTessalyFirmWare->findChild<QLabel*>("L_Name_Conf_L2")->text(), QString("Line One"));
        // The program settings file was rewritten with the new name, not only the state in memory.
        QVERIFY(folder.Read("Tessaly.xml").contains("<projectname>Line One</projectname>"));
        QCOMPARE(folder.Read("PROJECTS/Line One/ParGen.xml"), kSettings);
    }

    void renaming_another_configuration_leaves_the_open_one()
    {
        Program_Folder folder;
        QDir(folder.Path()).mkpath("PROJECTS/Line1");
        QDir(folder.Path()).mkpath("PROJECTS/Line2");
        folder.Start();
        Set_Open_Configuration(App(), "Line1");
        FTessalyFirmWare->Set_Files();
        FTessalyFirmWare->show();
        When_Dialog("FOpenConf", [&](QWidget* dialog) {
            auto* list = dialog->findChild<QListWidget*>("ListBox1");
            Select(list, "Line2");
            When_Dialog("FConfiguration_Name", [](QWidget* ask) { Answer_Name(ask, "Line Two"); });
            // Triggering the action goes the same way as F2, here on a configuration that is not
            // open.
            dialog->findChild<QAction*>("A_Rename")->trigger();
            QTest::mouseClick(dialog->findChild<QPushButton*>("Btn_Cancel"), Qt::LeftButton);
        });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Open"), Qt::LeftButton);
        QCOMPARE(App().Conf_Name, QString("Line1"));
        // Still two configurations, with Line1 open and Line2 now "Line Two".
        QCOMPARE(Existing_Configurations(App().Projects_Path).size(), 2);
        QVERIFY(QFileInfo(folder.Path("PROJECTS/Line Two")).isDir());
    }

    void deleting_the_open_configuration_asks_and_closes_it()
    {
        Program_Folder folder;
        folder.Write("PROJECTS/Line1/ParGen.xml", kSettings);
        QDir(folder.Path()).mkpath("PROJECTS/Line2");
        folder.Start();
        Set_Open_Configuration(App(), "Line1");
        FTessalyFirmWare->Set_Files();
        // Saving writes Tessaly.xml with Line1, so the later check shows that the delete cleared
        // it.
        FTessalyFirmWare->Save_Setting();
        // No system trash here: the folder goes to PROJECTS/.trash.
        Configuration_Menu()->Move_To_Trash = [](const QString&) {
            return false;
        };
        FTessalyFirmWare->show();
        QStringList after_no;
        QStringList after_yes;
        When_Dialog("FOpenConf", [&](QWidget* dialog) {
            auto* list = dialog->findChild<QListWidget*>("ListBox1");
            Select(list, "Line1");
            // The first confirmation is declined, so the list is unchanged. The second is
            // accepted.
            Message_Box::Queue_Answer(false);
            QTest::keyClick(list, Qt::Key_Delete);
            after_no = Items(list);
            Message_Box::Queue_Answer(true);
            QTest::keyClick(list, Qt::Key_Delete);
            after_yes = Items(list);
            QTest::mouseClick(dialog->findChild<QPushButton*>("Btn_Cancel"), Qt::LeftButton);
        });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Open"), Qt::LeftButton);
        // Both Delete presses asked the same question, one for each answer.
        QCOMPARE(Texts_Shown(), (QStringList{"Move this configuration to the trash? Line1",
                                             "Move this configuration to the trash? Line1"}));
        QCOMPARE(Message_Box::Recorded().first().kind, Message_Box::Kind::Confirm);
        QCOMPARE(after_no, (QStringList{"Line1", "Line2"}));
        QCOMPARE(after_yes, QStringList{"Line2"});
        QVERIFY(App().Conf_Path.isEmpty());
        // With the open configuration deleted, the main window shows that none is open.
        QCOMPARE(FTessalyFirmWare->findChild<QLabel*>("L_Name_Conf")->text(), QString("None Configuration Opened "));
        // Either empty form of the XML element is accepted.
        QVERIFY(folder.Read("Tessaly.xml").contains("<projectname></projectname>")
                || folder.Read("Tessaly.xml").contains("<projectname/>"));
        // Kept, not deleted.
        const QStringList trashed = QDir(folder.Path("PROJECTS/.trash")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(trashed.size(), 1);
        // The trash folder starts with the name and a blank. The time after it is not fixed here.
        QVERIFY(trashed.first().startsWith("Line1 "));
        QCOMPARE(folder.Read("PROJECTS/.trash/" + trashed.first() + "/ParGen.xml"), kSettings);
    }

    void export_and_import_through_the_menu()
    {
        if (!Configuration_Archives_Available()) {
            QSKIP("built without configuration archives");
        }
        Program_Folder folder;
        folder.Write("PROJECTS/Line1/ParGen.xml", kSettings);
        folder.Start();
        const QString archive = folder.Path("Line1.zip");
        QStringList asked;
        QStringList folders;
        // One stub serves both file dialogs. It records the mode and suggested file, and returns
        // the same archive, so the import reads what the export wrote.
        Configuration_Menu()->Choose_Archive_File = [&](QWidget*, bool for_export, const QString& suggestion) {
            asked << QString("%1 %2").arg(for_export ? "save" : "open", QFileInfo(suggestion).fileName());
            // For saving, the suggestion's folder is kept. For opening, the whole suggestion is
            // kept, and it is expected to be the folder of the last archive.
            folders << (for_export ? QFileInfo(suggestion).absolutePath() : QFileInfo(suggestion).absoluteFilePath());
            return archive;
        };
        FTessalyFirmWare->show();
        QStringList listed;
        QString note;
        bool note_fits = false;
        qsizetype shown_before = -1;
        When_Dialog("FOpenConf", [&](QWidget* dialog) {
            auto* list = dialog->findChild<QListWidget*>("ListBox1");
            Select(list, "Line1");
            // The export asks no name. The name dialog is queued only after it, for the import
            // that follows.
            dialog->findChild<QAction*>("A_Export")->trigger();
            // The archive's name is taken: the name dialog comes at once and says why.
            When_Dialog("FConfiguration_Name", [&](QWidget* ask) {
                note = ask->findChild<QLabel*>("L_Note")->text();
                // The note must lie wholly above Label1 in the dialog.
                note_fits = ask->findChild<QLabel*>("L_Note")->geometry().bottom()
                            < ask->findChild<QLabel*>("Label1")->geometry().top();
                // Only the export message was recorded when the name dialog appeared, so no error
                // box came before it.
                shown_before = Texts_Shown().size();
                Answer_Name(ask, "Line1 imported");
            });
            dialog->findChild<QAction*>("A_Import")->trigger();
            listed = Items(list);
            QCOMPARE(list->currentItem()->text(), QString("Line1 imported"));
            QTest::mouseClick(dialog->findChild<QPushButton*>("Btn_Cancel"), Qt::LeftButton);
        });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Open"), Qt::LeftButton);
        QCOMPARE(asked.first(), QString("save Line1.zip"));
        // Two file dialogs were asked, the first for saving.
        QCOMPARE(asked.size(), 2);
        // The first file dialog starts in the documents folder, the next in the folder last used.
        QCOMPARE(folders.first(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        QCOMPARE(folders.last(), QFileInfo(archive).absolutePath());
        // The export says where it wrote; the import asks without an error first.
        QCOMPARE(Texts_Shown(),
                 QStringList{"The configuration has been exported to " + QDir::toNativeSeparators(archive)});
        QCOMPARE(shown_before, 1);
        QCOMPARE(note, QString("Error! Name project is not valid because directory already exists"));
        QVERIFY(note_fits);
        QCOMPARE(listed, (QStringList{"Line1", "Line1 imported"}));
        QCOMPARE(folder.Read("PROJECTS/Line1 imported/ParGen.xml"), kSettings);
    }

    // An archive whose name is free is imported under it without a question, and the list then
    // shows it selected, so OK opens the configuration just imported.
    void import_under_a_free_name_is_selected()
    {
        if (!Configuration_Archives_Available()) {
            QSKIP("built without configuration archives");
        }
        Program_Folder folder;
        folder.Write("PROJECTS/Line1/ParGen.xml", kSettings);
        folder.Write("PROJECTS/Line3/ParGen.xml", kSettings);
        folder.Write("elsewhere/Line2/ParGen.xml", kSettings);
        folder.Write("elsewhere/Line2/bin/bank.bin", QByteArray(16, '\x02'));
        // The archive is exported from a folder outside PROJECTS before the program starts, so the
        // import brings a configuration under a free name.
        QVERIFY(Export_Configuration(folder.Path("elsewhere"), "Line2", folder.Path("Line2.zip")).ok());
        folder.Start();
        Configuration_Menu()->Choose_Archive_File = [&](QWidget*, bool, const QString&) {
            return folder.Path("Line2.zip");
        };
        FTessalyFirmWare->show();
        bool asked = false;
        QStringList listed;
        QStringList selected;
        When_Dialog("FOpenConf", [&](QWidget* dialog) {
            auto* list = dialog->findChild<QListWidget*>("ListBox1");
            // Line3 is selected first, so the later checks show that the import moves the
            // selection.
            Select(list, "Line3");
            // A name question would be a fault here: answer it so the test ends, and note it. The
            // watch ends with the import.
            QTimer watch;
            watch.setSingleShot(true);
            connect(&watch, &QTimer::timeout, [&asked] {
                QWidget* modal = QApplication::activeModalWidget();
                if (modal != nullptr && modal->objectName() == QLatin1String("FConfiguration_Name")) {
                    asked = true;
                    Answer_Name(modal, "Line2 asked");
                }
            });
            watch.start(3000);
            dialog->findChild<QAction*>("A_Import")->trigger();
            listed = Items(list);
            for (const QListWidgetItem* item : list->selectedItems()) {
                selected << item->text();
            }
            QVERIFY(list->currentItem() != nullptr);
            QCOMPARE(list->currentItem()->text(), QString("Line2"));
            // OK opens the selected configuration, which is checked through App().Conf_Name below.
            QTest::mouseClick(dialog->findChild<QPushButton*>("Btn_OK"), Qt::LeftButton);
        });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Open"), Qt::LeftButton);
        QVERIFY(!asked);
        QCOMPARE(Texts_Shown(), QStringList());
        QCOMPARE(listed, (QStringList{"Line1", "Line2", "Line3"}));
        QCOMPARE(selected, QStringList{"Line2"});
        QCOMPARE(folder.Read("PROJECTS/Line2/ParGen.xml"), kSettings);
        QCOMPARE(folder.Read("PROJECTS/Line2/bin/bank.bin"), QByteArray(16, '\x02'));
        QCOMPARE(App().Conf_Name, QString("Line2"));
    }

    void a_refused_import_says_why()
    {
        if (!Configuration_Archives_Available()) {
            QSKIP("built without configuration archives");
        }
        Program_Folder folder;
        QDir(folder.Path()).mkpath("PROJECTS/Line1");
        // The file is not a whole archive. The import must refuse it with one message.
        folder.Write("broken.zip", "PK\x03\x04 truncated");
        folder.Start();
        Configuration_Menu()->Choose_Archive_File = [&](QWidget*, bool, const QString&) {
            return folder.Path("broken.zip");
        };
        FTessalyFirmWare->show();
        When_Dialog("FOpenConf", [&](QWidget* dialog) {
            dialog->findChild<QAction*>("A_Import")->trigger();
            QTest::mouseClick(dialog->findChild<QPushButton*>("Btn_Cancel"), Qt::LeftButton);
        });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Open"), Qt::LeftButton);
        QCOMPARE(Message_Box::Recorded().size(), 1);
        QVERIFY(Message_Box::Recorded().first().text.startsWith(
            "Error! The archive could not be imported: the archive is damaged or not a configuration archive: "));
        // Only Line1 remains in PROJECTS, hidden entries included, so the failed import left
        // nothing.
        QCOMPARE(QDir(folder.Path("PROJECTS")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"Line1"});
    }
};

// The dialogs are widgets, so a full application is needed.
QTEST_MAIN(Test_Open_Dialog_Actions)

#include "test_open_dialog_actions.moc"
