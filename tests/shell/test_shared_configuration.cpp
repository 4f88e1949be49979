#include "ProgramFolder.h"
#include "common/ImageFiles.h"
#include "language/ULanguage.h"
#include "language/texts/SharedFileTexts.h"
#include "platform/ProcessFileLock.h"
#include "settings/ParGenModel.h"
#include "settings/UParGen.h"
#include "shell/UTessalyFirmWare.h"
#include "state/ApplicationState.h"
#include "state/RunTexts.h"
#include "support/Controls.h"
#include "support/ModalDriver.h"
#include "support/RunContext.h"

#include <QPushButton>
#include <QShortcut>

// The configurator while another program (the tool, a colleague) renames, deletes or edits the
// configuration it has open.
namespace {

void Open_Configuration(const QString& name)
{
    QDir(App().Projects_Path).mkpath(name + "/bin");
    Set_Open_Configuration(App(), name);
    FTessalyFirmWare->Set_Files();
}

QString Vanished(const QString& name)
{
    return Text_Table()[Shared_File_Text::Configuration_Vanished].arg(name);
}

// What another program does to the open configuration "Line1".
void Rename_Line1(const Program_Folder& folder)
{
    QVERIFY(QDir(App().Projects_Path).rename("Line1", "Line2"));
    // As the tool's rename does: Tessaly.xml names the new name.
    folder.Write("Tessaly.xml", "<Conf_Settings><lastproj><projectname>Line2</projectname></lastproj></Conf_Settings>");
}

TParGen_Values Values_With_Time_Out(const QString& time_out)
{
    TParGen_Values values = ParGen_Defaults_Without_File();
    values.Port_Master_TO = time_out;
    // Values that draw no question of their own before saving.
    values.Port_0_Devices = {"5"};
    return values;
}

// The images of configuration name as a save that was killed right after its first image took
// its place leaves them: bank.bin new, the others old, the journal saying commit.
void Cut_Off_Image_Save(const Program_Folder& folder, const QString& name)
{
    const QString conf = folder.Path("PROJECTS/" + name);
    for (const QString& image : Image_File_Names()) {
        folder.Write("PROJECTS/" + name + "/bin/" + image, "old");
    }
    int moves = 0;
    const Result saved = Replace_Image_Files(conf, {"new", "new", "new"}, [&](Image_Save_Step step, const QString&) {
        return step == Image_Save_Step::Move_New && moves++ == 1 ? Image_Save_Turn::Stop : Image_Save_Turn::Go_On;
    });
    QVERIFY(!saved.ok());
    QCOMPARE(folder.Read("PROJECTS/" + name + "/bin/bankK2.bin"), QByteArray("old"));
}

QStringList Bin_Entries(const Program_Folder& folder, const QString& name)
{
    return QDir(folder.Path("PROJECTS/" + name + "/bin"))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class Test_Shared_Configuration : public QObject
{
    Q_OBJECT

private slots:
    void a_vanished_configuration_is_closed_before_each_step_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("deleted");
        for (const char* action : {"step 2", "step 3", "report", "device check"}) {
            QTest::newRow(QByteArray(action) + ", renamed") << action << false;
            QTest::newRow(QByteArray(action) + ", deleted") << action << true;
        }
    }

    void a_vanished_configuration_is_closed_before_each_step()
    {
        QFETCH(QString, action);
        QFETCH(bool, deleted);
        Program_Folder folder;
        folder.Start();
        Open_Configuration("Line1");
        folder.Write("PROJECTS/Line1/ParGen.xml", ParGen_Xml_Bytes(Values_With_Time_Out("1500")));
        FTessalyFirmWare->show();
        if (deleted) {
            QVERIFY(QDir(App().Projects_Path + "/Line1").removeRecursively());
        } else {
            Rename_Line1(folder);
        }
        bool modal = false;
        QTimer::singleShot(0, FTessalyFirmWare, [&modal] {
            if (QWidget* shown = QApplication::activeModalWidget()) {
                modal = true;
                shown->close();
            }
        });
        if (action == "step 2") {
            QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Prm_Gen"), Qt::LeftButton);
        } else if (action == "step 3") {
            QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_CreateBin"), Qt::LeftButton);
        } else if (action == "report") {
            emit FTessalyFirmWare->findChild<QShortcut*>("Shortcut_Report")->activated();
        } else {
            emit FTessalyFirmWare->findChild<QShortcut*>("SC_Device_Check")->activated();
        }
        QCoreApplication::processEvents();
        QVERIFY(!modal);
        QCOMPARE(Program_Folder::Recorded_Texts(), QStringList{Vanished("Line1")});
        QVERIFY(App().Conf_Name.isEmpty());
        QVERIFY(App().Conf_Path.isEmpty());
        // Nothing was written under the old name, and the old folder did not come back.
        QVERIFY(!QFileInfo::exists(App().Projects_Path + "/Line1"));
        QVERIFY(!folder.Read("Tessaly.xml").contains("Line1"));
    }

    void closing_never_writes_back_a_vanished_name()
    {
        Program_Folder folder;
        folder.Start();
        Open_Configuration("Line1");
        Rename_Line1(folder);
        FTessalyFirmWare->close();
        // The tool's new name stays; the old one is not written back.
        QVERIFY(folder.Read("Tessaly.xml").contains("<projectname>Line2</projectname>"));

        QVERIFY(QDir(App().Projects_Path).rename("Line2", "Line3"));
        FTessalyFirmWare->close();
        QVERIFY(!folder.Read("Tessaly.xml").contains("Line2"));
        QVERIFY(Program_Folder::Recorded_Texts().isEmpty());
    }

    void step_2_asks_before_overwriting_a_file_changed_meanwhile()
    {
        Program_Folder folder;
        folder.Start();
        Open_Configuration("Line1");
        const QString file = App().ParGen_File;
        folder.Write("PROJECTS/Line1/ParGen.xml", ParGen_Xml_Bytes(Values_With_Time_Out("1500")));
        const QByteArray by_the_tool = ParGen_Xml_Bytes(Values_With_Time_Out("2500"));
        QStringList asked;
        QByteArray after_no;
        bool open_after_no = false;
        When_Modal([&](QWidget* dialog) {
            // The tool's set while the dialog is open.
            QVERIFY(Write_ParGen_File(file, Values_With_Time_Out("2500")).ok());
            QTest::mouseClick(Control<QPushButton>(dialog, "Btn_OK"), Qt::LeftButton);
            asked = Program_Folder::Recorded_Texts();
            after_no = folder.Read("PROJECTS/Line1/ParGen.xml");
            open_after_no = dialog->isVisible();
            Message_Box::Clear_Recorded();
            Message_Box::Queue_Answer(true);
            QTest::mouseClick(Control<QPushButton>(dialog, "Btn_OK"), Qt::LeftButton);
        });
        Execute_For_Run(*FParGen);
        QCOMPARE(asked, QStringList{Text_Table()[Shared_File_Text::Changed_Meanwhile]});
        // No keeps the other program's file and the dialog open.
        QCOMPARE(after_no, by_the_tool);
        QVERIFY(open_after_no);
        // Yes writes the dialog's values.
        QCOMPARE(Program_Folder::Recorded_Texts(), QStringList{Text_Table()[Shared_File_Text::Changed_Meanwhile]});
        TParGen_Values written;
        QVERIFY(Read_ParGen_File(file, written).ok());
        QCOMPARE(written.Port_Master_TO, QStringLiteral("1500"));
    }

    void step_2_ok_does_not_bring_back_a_vanished_folder()
    {
        Program_Folder folder;
        folder.Start();
        Open_Configuration("Line1");
        folder.Write("PROJECTS/Line1/ParGen.xml", ParGen_Xml_Bytes(Values_With_Time_Out("1500")));
        When_Modal([&](QWidget* dialog) {
            Rename_Line1(folder);
            QTest::mouseClick(Control<QPushButton>(dialog, "Btn_OK"), Qt::LeftButton);
            QVERIFY(!dialog->isVisible());
        });
        Execute_For_Run(*FParGen);
        QCOMPARE(Program_Folder::Recorded_Texts(), QStringList{Vanished("Line1")});
        QVERIFY(!QFileInfo::exists(App().Projects_Path + "/Line1"));
        QCOMPARE(folder.Read("PROJECTS/Line2/ParGen.xml"), ParGen_Xml_Bytes(Values_With_Time_Out("1500")));
    }
    // What a killed program left is dealt with before anything of this one reads it: at start, a
    // save of the reopened configuration's images is finished and staging folders of imports are
    // removed (not one that another program is filling); a configuration opened later is settled
    // as it opens.
    void what_a_killed_program_left_is_settled_at_start_and_on_open()
    {
        Program_Folder folder;
        folder.Write("Tessaly.xml",
                     "<Conf_Settings><lastproj><projectname>Line1</projectname></lastproj></Conf_Settings>");
        Cut_Off_Image_Save(folder, "Line1");
        Cut_Off_Image_Save(folder, "Line2");
        folder.Write("PROJECTS/.staging-0000abcd/ParGen.xml", "<Par_Gen/>");
        Process_File_Lock filling;
        QVERIFY(filling.Create(folder.Path("PROJECTS/.staging-0000abce.lock")));
        folder.Write("PROJECTS/.staging-0000abce/ParGen.xml", "<Par_Gen/>");

        folder.Start();
        QCOMPARE(App().Conf_Name, QStringLiteral("Line1"));
        const QStringList images{"bank.bin", "bankK1.bin", "bankK2.bin"};
        QCOMPARE(Bin_Entries(folder, "Line1"), images);
        QCOMPARE(folder.Read("PROJECTS/Line1/bin/bankK2.bin"), QByteArray("new"));
        QVERIFY(!QFileInfo::exists(folder.Path("PROJECTS/.staging-0000abcd")));
        QCOMPARE(folder.Read("PROJECTS/.staging-0000abce/ParGen.xml"), QByteArray("<Par_Gen/>"));
        QVERIFY(Bin_Entries(folder, "Line2") != images);

        Open_Configuration("Line2");
        QCOMPARE(Bin_Entries(folder, "Line2"), images);
        QCOMPARE(folder.Read("PROJECTS/Line2/bin/bankK2.bin"), QByteArray("new"));
        QVERIFY(Program_Folder::Recorded_Texts().isEmpty());
    }
};

QTEST_MAIN(Test_Shared_Configuration)
#include "test_shared_configuration.moc"
