/*
 * Tests for reading and writing the Tessaly.xml settings file: a byte-exact round trip, the
 * default bytes, which inputs parse to which values, and saving on window close or on SIGTERM.
 * Most tests use Program_Folder to set up a folder and start the program, then check App() and
 * FTessalyFirmWare after Start. Start runs first, then the actions, then close. Make_Unusable
 * builds broken entries at the settings path, and Kind_Of_Entry describes an entry so a test can
 * show it was moved aside unchanged. Message_Box::Recorded lets the tests count the messages the
 * user would have seen.
 */
#include "ProgramFolder.h"
#include "common/BoundedFile.h"
#include "configurations/ProgramSettings.h"
#include "language/ULanguage.h"
#include "shell/SystemEnd.h"
#include "shell/UTessalyFirmWare.h"
#include "state/ApplicationState.h"
#include "state/RunTexts.h"

#include <QLabel>
#include <QProcess>

#include <csignal>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Every field differs from its default, so any field lost or written back as a default breaks the
// round trip. The element order here is the exact order that Program_Settings_Bytes must produce.
const QByteArray kWritten = "<Conf_Settings><lastproj><projectname>Line2</projectname></lastproj>"
                            "<lastipadd><ipaddress>10.0.0.7</ipaddress></lastipadd>"
                            "<lastlang><language>Deutsch</language></lastlang>"
                            "<lastinternet><enable_internet>1</enable_internet><enable_update>0</enable_update>"
                            "<enable_jump_field_tables>1</enable_jump_field_tables>"
                            "<Double_Click_Auto_Size>0</Double_Click_Auto_Size></lastinternet></Conf_Settings>";

// Only enable_internet is present, so every other field must come from the defaults. For example,
// Settings_With_Flag("1") gives
// <Conf_Settings><lastinternet><enable_internet>1</enable_internet></lastinternet></Conf_Settings>.
QByteArray Settings_With_Flag(const QByteArray& text)
{
    return "<Conf_Settings><lastinternet><enable_internet>" + text
           + "</enable_internet></lastinternet></Conf_Settings>";
}

// These are the bytes written for defaulted settings. An empty project name is written as the
// self-closing <projectname/>.
const QByteArray kDefaults = "<Conf_Settings><lastproj><projectname/></lastproj>"
                             "<lastipadd><ipaddress>192.168.2.205</ipaddress></lastipadd>"
                             "<lastlang><language>English</language></lastlang>"
                             "<lastinternet><enable_internet>0</enable_internet><enable_update>0</enable_update>"
                             "<enable_jump_field_tables>0</enable_jump_field_tables>"
                             "<Double_Click_Auto_Size>0</Double_Click_Auto_Size></lastinternet></Conf_Settings>";

// Kinds of entry at the settings path that the program cannot use as settings. Make_Unusable
// builds one entry of each kind.
enum class Unusable
{
    Not_Well_Formed,
    Over_The_Limit,
    Fifo,
    Link_To_Dev_Zero,
    Folder,
};

void Make_Unusable(const Program_Folder& folder, Unusable kind)
{
    const QString path = folder.Path("Tessaly.xml");
    switch (kind) {
    case Unusable::Not_Well_Formed:
        // The first 100 bytes end partway through the document and the root is never closed, so
        // the file is not well formed.
        folder.Write("Tessaly.xml", kWritten.left(100));
        return;
    case Unusable::Over_The_Limit:
        // The content alone would parse. It is padded with File_Limit::Xml_File spaces, so it is
        // longer than that limit by the size of kWritten.
        folder.Write("Tessaly.xml", kWritten + QByteArray(File_Limit::Xml_File, ' '));
        return;
    case Unusable::Fifo:
#ifdef Q_OS_UNIX
        // Reading a FIFO that has no writer would wait forever. Off Unix nothing is made, and the
        // calling test skips there.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
#endif
        return;
    case Unusable::Link_To_Dev_Zero:
        // /dev/zero never ends, so reading it without a size limit would never finish.
        QVERIFY(QFile::link("/dev/zero", path));
        return;
    case Unusable::Folder:
        QVERIFY(QDir().mkdir(path));
        return;
    }
}

// What a file system entry is, to show it was moved aside untouched.
QString Kind_Of_Entry(const QString& path)
{
    // The link check comes first because isDir and isFile follow links. A link to /dev/zero would
    // otherwise fall through to "other".
    const QFileInfo info(path);
    if (info.isSymLink()) {
        return "link to " + info.symLinkTarget();
    }
    if (info.isDir()) {
        return "folder";
    }
    if (info.isFile()) {
        return "file of " + QString::number(info.size());
    }
    // A FIFO is neither a folder nor a regular file, so it reports "other".
    return info.exists() ? "other" : "missing";
}

} // namespace

class Test_Program_Settings : public QObject
{
    Q_OBJECT

private slots:
    void read_then_write_gives_the_same_bytes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Tessaly.xml");
        QVERIFY(Write_File_Atomically(path, kWritten).ok());
        TProgram_Settings app;
        QVERIFY(Read_Program_Settings(path, app).ok());
        QCOMPARE(app.Conf_Name, QString("Line2"));
        QCOMPARE(app.Last_IP_Address, QString("10.0.0.7"));
        QCOMPARE(app.Language_Name, QString("Deutsch"));
        QVERIFY(app.Enable_Internet && !app.Enable_Update && app.Enable_Jump_Field_Tables
                && !app.Double_Click_Auto_Size);
        // Comparing bytes, not just values, also checks element order and how each element is
        // written.
        QCOMPARE(Program_Settings_Bytes(app), kWritten);
    }

    void empty_values_give_empty_elements()
    {
        TProgram_Settings app;
        // The empty project name after Apply_Settings_Defaults comes out as <projectname/>.
        Apply_Settings_Defaults(app);
        QCOMPARE(Program_Settings_Bytes(app),
                 QByteArray("<Conf_Settings><lastproj><projectname/></lastproj>"
                            "<lastipadd><ipaddress>192.168.2.205</ipaddress></lastipadd>"
                            "<lastlang><language>English</language></lastlang>"
                            "<lastinternet><enable_internet>0</enable_internet><enable_update>0</enable_update>"
                            "<enable_jump_field_tables>0</enable_jump_field_tables>"
                            "<Double_Click_Auto_Size>0</Double_Click_Auto_Size></lastinternet></Conf_Settings>"));
    }

    // Each row gives the file bytes, the expected Enable_Internet and the expected address. Only
    // an exact "1" sets the flag, so "true", " 1" and an empty value all give false.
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
        // Without lastinternet the flag stays at its default of false, while the address is still
        // read.
        QTest::newRow("missing group") << QByteArray("<Conf_Settings><lastipadd><ipaddress>1.2.3.4</ipaddress>"
                                                     "</lastipadd></Conf_Settings>")
                                       << false << "1.2.3.4";
        // The root name is not checked, the unknown <x/> is skipped and the group order does not
        // matter. The address keeps its spaces.
        QTest::newRow("root of any name, order free")
            << QByteArray("<Other><lastinternet><x/><enable_internet>1</enable_internet></lastinternet>"
                          "<lastipadd><ipaddress> 5.6.7.8 </ipaddress></lastipadd></Other>")
            << true << " 5.6.7.8 ";
        // An XML declaration and a comment before the root are accepted.
        QTest::newRow("declaration before the root")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- kept by hand -->\n")
                   + Settings_With_Flag("1")
            << true << "192.168.2.205";
        // The flag is false even though its "1" comes before the cut. A file that does not parse
        // keeps no values, only defaults.
        QTest::newRow("not well-formed") << QByteArray("<Conf_Settings><lastinternet><enable_internet>1") << false
                                         << "192.168.2.205";
        // The length of 8 is needed because the literal holds a NUL, where a plain char pointer
        // would stop.
        QTest::newRow("binary garbage") << QByteArray("\x00\xFF\xFE<<<\x01", 8) << false << "192.168.2.205";
    }

    void reading_rules()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, internet);
        QFETCH(QString, address);
        QTemporaryDir dir;
        const QString path = dir.filePath("Tessaly.xml");
        QVERIFY(Write_File_Atomically(path, file).ok());
        TProgram_Settings app;
        // The stale name shows that reading resets every field: Conf_Name is empty afterwards in
        // every row, even when the file has no lastproj.
        app.Conf_Name = "stale";
        // A file that does not parse gives the defaults; the reason is the caller's to keep.
        static_cast<void>(Read_Program_Settings(path, app));
        QCOMPARE(app.Enable_Internet, internet);
        QCOMPARE(app.Last_IP_Address, address);
        // No row sets enable_update or language, so both stay at their defaults.
        QVERIFY(!app.Enable_Update);
        QCOMPARE(app.Language_Name, QString("English"));
        QVERIFY(app.Conf_Name.isEmpty());
    }

    void closing_the_main_window_writes_the_settings()
    {
        Program_Folder folder;
        // "true" is not "1", so enable_update reads as false. The extra and unknown elements must
        // not survive the write.
        folder.Write("Tessaly.xml", "<Conf_Settings><lastinternet><enable_update>true</enable_update>"
                                    "<extra>dropped</extra></lastinternet><unknown/></Conf_Settings>");
        folder.Start();
        QVERIFY(!App().Enable_Update);
        // Closing the window is what writes the file. Only known elements are written back, and
        // the project name is empty.
        QVERIFY(FTessalyFirmWare->close());
        const QByteArray written = folder.Read("Tessaly.xml");
        QVERIFY(written.startsWith("<Conf_Settings><lastproj><projectname/>"));
        QVERIFY(written.contains("<enable_update>0</enable_update>"));
        QVERIFY(!written.contains("extra"));
        QVERIFY(!written.contains("unknown"));
    }

    void a_missing_language_file_falls_back_to_english_and_is_stored_data()
    {
        // An empty value means no English.lng is written. Then L_Begin keeps "Begin", the text it
        // has without any language file.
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
        // Klingon has no .lng file. Deutsch.lng exists to show that the fallback goes to English,
        // not to some other file that is present.
        folder.Write("Tessaly.xml", "<Conf_Settings><lastlang><language>Klingon</language></lastlang></Conf_Settings>");
        folder.Write("LANGUAGE/Deutsch.lng", "STR0 = Anfang\n");
        if (!english_file.isEmpty()) {
            folder.Write("LANGUAGE/English.lng", english_file);
        }
        folder.Start();
        QCOMPARE(App().Language_Name, QString("English"));
        QCOMPARE(FTessalyFirmWare->findChild<QLabel*>("L_Begin")->text(), begin);
        QVERIFY(FTessalyFirmWare->close());
        // The English fallback is stored and written on close, with no message to the user.
        QVERIFY(folder.Read("Tessaly.xml").contains("<lastlang><language>English</language></lastlang>"));
        QVERIFY(Message_Box::Recorded().isEmpty());
    }

    void failed_write_is_reported_and_the_window_still_closes()
    {
        Program_Folder folder;
        folder.Start();
        // A folder where the settings file should be: the write cannot succeed, even as root.
        QDir(folder.Path()).mkdir("Tessaly.xml");
        // The window is shown so that the isVisible check after close means something.
        FTessalyFirmWare->show();
        QVERIFY(FTessalyFirmWare->close());
        QVERIFY(!FTessalyFirmWare->isVisible());
        const QList<Message_Box::Shown> shown = Message_Box::Recorded();
        // Exactly one Report message, and it names the settings file.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, Message_Box::Kind::Report);
        QVERIFY(shown[0].text.contains("Tessaly.xml"));
    }

    void unusable_settings_are_kept_aside_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("not well-formed") << int(Unusable::Not_Well_Formed);
        QTest::newRow("over the limit") << int(Unusable::Over_The_Limit);
        QTest::newRow("FIFO") << int(Unusable::Fifo);
        QTest::newRow("link to /dev/zero") << int(Unusable::Link_To_Dev_Zero);
        QTest::newRow("folder") << int(Unusable::Folder);
    }

    // The program starts as without a file, but the user's file is moved aside before anything
    // replaces it, and the user is told once where it went.
    void unusable_settings_are_kept_aside()
    {
#ifndef Q_OS_UNIX
        // On non-Unix the test skips before Make_Unusable runs.
        QSKIP("FIFOs and /dev/zero are POSIX things");
#endif
        QFETCH(int, kind);
        Program_Folder folder;
        Make_Unusable(folder, Unusable(kind));
        // The kind is taken before Start, so the .bad entry can be shown to be the same kind of
        // entry, moved rather than recreated.
        const QString before = Kind_Of_Entry(folder.Path("Tessaly.xml"));
        const QByteArray bytes =
            Unusable(kind) == Unusable::Not_Well_Formed ? folder.Read("Tessaly.xml") : QByteArray();
        folder.Start();
        // The default address shows the program started as if there were no file.
        QCOMPARE(App().Last_IP_Address, QString("192.168.2.205"));
        QCOMPARE(Kind_Of_Entry(folder.Path("Tessaly.xml.bad")), before);
        if (!bytes.isEmpty()) {
            QCOMPARE(folder.Read("Tessaly.xml.bad"), bytes);
        }

        // QTRY_COMPARE waits and processes events, so the message may appear after Start returns.
        QTRY_COMPARE(Message_Box::Recorded().size(), 1);
        const Message_Box::Shown shown = Message_Box::Recorded().front();
        QCOMPARE(shown.kind, Message_Box::Kind::Warning);
        // The text is table entry 60 followed by the native path of the kept file.
        QCOMPARE(shown.text, Text_Table()[60] + QDir::toNativeSeparators(folder.Path("Tessaly.xml.bad")));

        QVERIFY(FTessalyFirmWare->close());
        // After close the original path holds the default bytes, the kept entry is untouched and
        // no second message appeared.
        QCOMPARE(folder.Read("Tessaly.xml"), kDefaults);
        QCOMPARE(Kind_Of_Entry(folder.Path("Tessaly.xml.bad")), before);
        QCOMPARE(Message_Box::Recorded().size(), 1);
    }

    void an_earlier_kept_file_is_not_replaced()
    {
        Program_Folder folder;
        folder.Write("Tessaly.xml.bad", "first");
        // "second <" is not well formed. Because .bad is taken, the file goes to .bad2 and "first"
        // stays as it is.
        folder.Write("Tessaly.xml", "second <");
        folder.Start();
        QCOMPARE(folder.Read("Tessaly.xml.bad"), QByteArray("first"));
        QCOMPARE(folder.Read("Tessaly.xml.bad2"), QByteArray("second <"));
        QTRY_COMPARE(Message_Box::Recorded().size(), 1);
        QVERIFY(Message_Box::Recorded().front().text.endsWith("Tessaly.xml.bad2"));
    }

    // When the file cannot be moved aside, it is never written over, and the user is told so.
    void a_file_that_cannot_be_kept_is_not_replaced()
    {
        Program_Folder folder;
        folder.Write("Tessaly.xml", "damaged <");
        // With .bad and .bad2 to .bad100 all taken, moving the file aside fails.
        for (int n = 1; n <= 100; ++n) {
            folder.Write(n == 1 ? "Tessaly.xml.bad" : "Tessaly.xml.bad" + QString::number(n), "taken");
        }
        folder.Start();
        QTRY_COMPARE(Message_Box::Recorded().size(), 1);
        // This text is entry 61 plus the path of the file itself, not of a kept copy.
        QCOMPARE(Message_Box::Recorded().front().text,
                 Text_Table()[61] + QDir::toNativeSeparators(folder.Path("Tessaly.xml")));
        QVERIFY(FTessalyFirmWare->close());
        // Close leaves the damaged file byte for byte as it was, so the settings are not written
        // over it.
        QCOMPARE(folder.Read("Tessaly.xml"), QByteArray("damaged <"));
    }

    void an_empty_or_good_file_is_not_kept_aside()
    {
        // An empty file, a whitespace-only file and a valid file are all usable. qWait gives a
        // deferred message time to appear before the checks.
        for (const QByteArray& content : {QByteArray(), QByteArray(" \r\n"), kWritten}) {
            Program_Folder folder;
            folder.Write("Tessaly.xml", content);
            folder.Start();
            QTest::qWait(10);
            QVERIFY(Message_Box::Recorded().isEmpty());
            QVERIFY(!QFileInfo::exists(folder.Path("Tessaly.xml.bad")));
        }
    }

    // The system ends the program: the settings are written as on an ordinary close and the
    // program ends normally.
    void a_termination_signal_closes_the_window_and_saves()
    {
#ifndef Q_OS_UNIX
        QSKIP("POSIX signals");
#else
        Program_Folder folder;
        folder.Start();
        System_End system_end;
        // Save_Through connects the SIGTERM handling to this window, so the signal closes it and
        // saves.
        system_end.Save_Through(*FTessalyFirmWare);
        FTessalyFirmWare->show();
        // The change is made after Start, so the written file must reflect the live state.
        App().Last_IP_Address = "10.1.2.3";
        // There is no file before the signal, so any file found afterwards was written by the
        // signal path.
        QVERIFY(!QFileInfo::exists(folder.Path("Tessaly.xml")));
        // SIGTERM is raised in this process. QTRY_VERIFY then runs the event loop until the window
        // hides.
        std::raise(SIGTERM);
        QTRY_VERIFY(!FTessalyFirmWare->isVisible());
        QVERIFY(folder.Read("Tessaly.xml").contains("<ipaddress>10.1.2.3</ipaddress>"));
#endif
    }

    void the_configurator_saves_its_settings_when_terminated()
    {
#ifndef Q_OS_UNIX
        QSKIP("POSIX signals");
#else
        QTemporaryDir folder;
        // The copy sits in the temporary folder beside the Tessaly.xml written below, and that is
        // where the test later reads the result.
        const QString program = folder.filePath("sw58302-configurator");
        QVERIFY(QFile::copy(SW58302_CONFIGURATOR, program));
        QFile settings(folder.filePath("Tessaly.xml"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("<Conf_Settings><lastinternet><enable_jump_field_tables>1</enable_jump_field_tables>"
                       "<extra/></lastinternet></Conf_Settings>");
        settings.close();

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the child run its window without a display.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(environment);
        process.start(program, {});
        QVERIFY(process.waitForStarted());
        // The window exists once the program has made its folders; let its event loop start.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(folder.filePath("LANGUAGE")).isDir(), 20000);
        // The extra wait gives the child's event loop time to start before the signal arrives.
        QTest::qWait(300);
        // The file still exists before the kill, so what is read later is what the signal path
        // wrote over it.
        QVERIFY(QFileInfo::exists(folder.filePath("Tessaly.xml")));
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        QVERIFY(process.waitForFinished(20000));
        // A normal exit with code 0 shows the handler ended the program rather than the signal
        // killing it.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);

        QVERIFY(settings.open(QIODevice::ReadOnly));
        const QByteArray written = settings.readAll();
        // On failure, VERIFY2 prints the written bytes. The project stays at its default, the jump
        // flag read as 1 is kept and <extra/> is dropped.
        QVERIFY2(written.startsWith("<Conf_Settings><lastproj><projectname/></lastproj>"), written.constData());
        QVERIFY(written.contains("<enable_jump_field_tables>1</enable_jump_field_tables>"));
        QVERIFY(!written.contains("extra"));
#endif
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test.
QTEST_MAIN(Test_Program_Settings)

#include "test_program_settings.moc"
