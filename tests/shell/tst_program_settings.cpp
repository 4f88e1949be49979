/*
 * Checks how the program settings file Tessaly.xml is read into TApplication_State and written
 * back, both through the settings functions and through the main window's start and close. Files
 * are written with Write_File_Atomically or Program_Folder, read with Read_Program_Settings, and
 * compared with the exact bytes Program_Settings_Bytes makes. The reading rules are shown row by
 * row: which flag texts count as set, which documents are refused as a whole, and that unknown
 * elements are dropped on the next write. The tests also cover falling back to English when the
 * stored language has no file, and a write that fails when the window closes.
 */
#include "ProgramFolder.h"

#include "shell/ProgramSettings.h"
#include "shell/UTessalyFirmWare.h"

#include <QLabel>

namespace {

// Written in the exact order and form Program_Settings_Bytes uses, so a read followed by a write
// must give these bytes back unchanged.
const QByteArray kWritten = "<Conf_Settings><lastproj><projectname>Line2</projectname></lastproj>"
                            "<lastipadd><ipaddress>10.0.0.7</ipaddress></lastipadd>"
                            "<lastlang><language>Deutsch</language></lastlang>"
                            "<lastinternet><enable_internet>1</enable_internet><enable_update>0</enable_update>"
                            "<enable_jump_field_tables>1</enable_jump_field_tables>"
                            "<Double_Click_Auto_Size>0</Double_Click_Auto_Size></lastinternet></Conf_Settings>";

// Wraps text as the value of enable_internet inside an otherwise bare settings file.
QByteArray Settings_With_Flag(const QByteArray& text)
{
    return "<Conf_Settings><lastinternet><enable_internet>" + text
           + "</enable_internet></lastinternet></Conf_Settings>";
}

} // namespace

class Program_Settings_Test : public QObject
{
    Q_OBJECT

private slots:
    void read_then_write_gives_the_same_bytes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Tessaly.xml");
        QVERIFY(Write_File_Atomically(path, kWritten).ok);
        TApplication_State app;
        Read_Program_Settings(path, app);
        QCOMPARE(app.Conf_Name, QString("Line2"));
        QCOMPARE(app.Last_IP_Address, QString("10.0.0.7"));
        QCOMPARE(app.Language_Name, QString("Deutsch"));
        QVERIFY(app.Enable_Internet && !app.Enable_Update && app.Enable_Jump_Field_Tables
                && !app.Double_Click_Auto_Size);
        QCOMPARE(Program_Settings_Bytes(app), kWritten);
    }

    // After the defaults, the empty project name is written as a self-closing element and every
    // flag as 0.
    void empty_values_give_empty_elements()
    {
        TApplication_State app;
        Apply_Settings_Defaults(app);
        QCOMPARE(Program_Settings_Bytes(app),
                 QByteArray("<Conf_Settings><lastproj><projectname/></lastproj>"
                            "<lastipadd><ipaddress>192.168.2.205</ipaddress></lastipadd>"
                            "<lastlang><language>English</language></lastlang>"
                            "<lastinternet><enable_internet>0</enable_internet><enable_update>0</enable_update>"
                            "<enable_jump_field_tables>0</enable_jump_field_tables>"
                            "<Double_Click_Auto_Size>0</Double_Click_Auto_Size></lastinternet></Conf_Settings>"));
    }

    // Only the exact text 1 sets a flag: "true", " 1" and an empty value all read as off. The
    // address keeps its spaces and its default when lastipadd is missing. A file that is not
    // well-formed gives only defaults, even the enable_internet 1 it holds before it breaks off.
    void reading_rules_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("internet");
        QTest::addColumn<QString>("address");
        QTest::newRow("flag 1") << Settings_With_Flag("1") << true << "192.168.2.205";
        QTest::newRow("flag 0") << Settings_With_Flag("0") << false << "192.168.2.205";
        QTest::newRow("flag true") << Settings_With_Flag("true") << false << "192.168.2.205";
        QTest::newRow("flag blank 1") << Settings_With_Flag(" 1") << false << "192.168.2.205";
        QTest::newRow("flag empty") << Settings_With_Flag("") << false << "192.168.2.205";
        QTest::newRow("missing group") << QByteArray("<Conf_Settings><lastipadd><ipaddress>1.2.3.4</ipaddress>"
                                                     "</lastipadd></Conf_Settings>")
                                       << false << "1.2.3.4";
        QTest::newRow("root of any name, order free")
            << QByteArray("<Other><lastinternet><x/><enable_internet>1</enable_internet></lastinternet>"
                          "<lastipadd><ipaddress> 5.6.7.8 </ipaddress></lastipadd></Other>")
            << true << " 5.6.7.8 ";
        QTest::newRow("declaration before the root")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- kept by hand -->\n")
                   + Settings_With_Flag("1")
            << true << "192.168.2.205";
        QTest::newRow("not well-formed") << QByteArray("<Conf_Settings><lastinternet><enable_internet>1") << false
                                         << "192.168.2.205";
        // The size is given because the data starts with a NUL; the seven written bytes and the
        // literal's closing NUL make eight.
        QTest::newRow("binary garbage") << QByteArray("\x00\xFF\xFE<<<\x01", 8) << false << "192.168.2.205";
    }

    void reading_rules()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, internet);
        QFETCH(QString, address);
        QTemporaryDir dir;
        const QString path = dir.filePath("Tessaly.xml");
        QVERIFY(Write_File_Atomically(path, file).ok);
        TApplication_State app;
        // A stale value is set first; the read must clear it, since no row names a project.
        app.Conf_Name = "stale";
        Read_Program_Settings(path, app);
        QCOMPARE(app.Enable_Internet, internet);
        QCOMPARE(app.Last_IP_Address, address);
        // No row sets the update flag or a language, so both must keep their defaults.
        QVERIFY(!app.Enable_Update);
        QCOMPARE(app.Language_Name, QString("English"));
        QVERIFY(app.Conf_Name.isEmpty());
    }

    void closing_the_main_window_writes_the_settings()
    {
        Program_Folder folder;
        folder.Write("Tessaly.xml", "<Conf_Settings><lastinternet><enable_update>true</enable_update>"
                                    "<extra>dropped</extra></lastinternet><unknown/></Conf_Settings>");
        folder.Start();
        // The update flag must already be off after start, before anything is written.
        QVERIFY(!App().Enable_Update);
        QVERIFY(FTessalyFirmWare->close());
        const QByteArray written = folder.Read("Tessaly.xml");
        // The close writes the whole file anew in the writer's own order, starting with the empty
        // project name.
        QVERIFY(written.startsWith("<Conf_Settings><lastproj><projectname/>"));
        QVERIFY(written.contains("<enable_update>0</enable_update>"));
        QVERIFY(!written.contains("extra"));
        QVERIFY(!written.contains("unknown"));
    }

    void a_missing_language_file_falls_back_to_english_and_is_stored_data()
    {
        // An empty value means no English.lng is written at all.
        QTest::addColumn<QByteArray>("english_file"); // empty for none
        QTest::addColumn<QString>("begin");
        QTest::newRow("English file present") << QByteArray("STR0 = Start here\n") << "Start here";
        QTest::newRow("no English file either") << QByteArray() << "Begin";
    }

    void a_missing_language_file_falls_back_to_english_and_is_stored()
    {
        QFETCH(QByteArray, english_file);
        QFETCH(QString, begin);
        Program_Folder folder;
        // Klingon has no file; Deutsch does, but the fallback must still be English.
        folder.Write("Tessaly.xml", "<Conf_Settings><lastlang><language>Klingon</language></lastlang></Conf_Settings>");
        folder.Write("LANGUAGE/Deutsch.lng", "STR0 = Anfang\n");
        if (!english_file.isEmpty()) {
            folder.Write("LANGUAGE/English.lng", english_file);
        }
        folder.Start();
        QCOMPARE(App().Language_Name, QString("English"));
        // With English.lng present its STR0 text is shown, otherwise the built-in "Begin".
        QCOMPARE(FTessalyFirmWare->findChild<QLabel*>("L_Begin")->text(), begin);
        QVERIFY(FTessalyFirmWare->close());
        // The fallback name, not the missing one, is what gets stored on close.
        QVERIFY(folder.Read("Tessaly.xml").contains("<lastlang><language>English</language></lastlang>"));
        // The fallback happens without any message box.
        QVERIFY(Message_Box::Recorded().isEmpty());
    }

    void failed_write_is_reported_and_the_window_still_closes()
    {
        Program_Folder folder;
        folder.Start();
        // A folder where the settings file should be: the write cannot succeed, even as root.
        QDir(folder.Path()).mkdir("Tessaly.xml");
        FTessalyFirmWare->show();
        // The failed write must not keep the window open.
        QVERIFY(FTessalyFirmWare->close());
        QVERIFY(!FTessalyFirmWare->isVisible());
        const QList<Message_Box::Shown> shown = Message_Box::Recorded();
        // Exactly one report box is recorded, and its text names the file that could not be
        // written.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, Message_Box::Kind::Report);
        QVERIFY(shown[0].text.contains("Tessaly.xml"));
    }
};

QTEST_MAIN(Program_Settings_Test)
#include "tst_program_settings.moc"
