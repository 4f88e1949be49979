/*
 * Tests duplicate, rename and delete of configuration folders under a Test_Projects root. Each
 * operation returns a Configuration_Result whose ok(), message and reason the tests check. A
 * refused or failed operation must leave the project listing exactly as before. Duplicate carries
 * only ParGen.xml and an empty bin folder. Delete hands the folder to a given trash function and,
 * when that returns false, moves it to a dated folder under .trash. On Unix a simulated full disk
 * checks that a failed copy leaves nothing behind.
 */
#include "FullDisk.h"
#include "TestProjects.h"
#include "common/BoundedFile.h"
#include "configurations/ConfigurationFolders.h"
#include "configurations/ConfigurationOperations.h"
#include "language/ULanguage.h"
#include "state/RunTexts.h"

#include <QtTest>

namespace {

// Copied and moved settings are compared byte for byte with this text.
const QByteArray kSettings = "<Par_Gen><Device_Type_Type>2</Device_Type_Type></Par_Gen><!--SW_VERSION = 2.100-->";

// A configuration with settings and images.
void Make_Configuration(const Test_Projects& projects, const QString& name)
{
    projects.Write(name + "/ParGen.xml", kSettings);
    // Two images of different sizes and fill bytes let a test tell which file, if any, was
    // carried.
    projects.Write(name + "/bin/bank.bin", QByteArray(64, 'b'));
    projects.Write(name + "/bin/bankK1.bin", QByteArray(2048, 'k'));
}

} // namespace

class Test_Configuration_Operations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Load_Default_Texts(); }

    void duplicate_copies_the_settings_only()
    {
        Test_Projects projects;
        Make_Configuration(projects, "Line 1");
        // The original's record is not copied, and one past what the history reader takes does not
        // stop the copy.
        {
            QFile history(projects.File("Line 1/history.csv"));
            QVERIFY(history.open(QIODevice::WriteOnly));
            // The history file is made one byte longer than the reader's limit. The duplicate must
            // still succeed and must not copy it.
            QVERIFY(history.resize(File_Limit::History_File + 1));
        }
        const Configuration_Result result = Duplicate_Configuration(projects.Path(), "Line 1", "Line 2");
        // On failure, the result's text is printed to show why.
        QVERIFY2(result.ok(), qPrintable(Configuration_Result_Text(Text_Table(), result)));
        QVERIFY(!QFile::exists(projects.File("Line 2/history.csv")));
        QCOMPARE(projects.Read("Line 2/ParGen.xml"), kSettings);
        QVERIFY(QFileInfo(projects.File("Line 2/bin")).isDir());
        // The bin folder is recreated empty. The images stay with the original.
        QVERIFY(QDir(projects.File("Line 2/bin")).isEmpty());
        // The original is untouched and no staging folder is left.
        QCOMPARE(projects.Read("Line 1/bin/bank.bin"), QByteArray(64, 'b'));
        QCOMPARE(Existing_Configurations(projects.Path()).size(), 2);
        // Hidden entries are counted too. Exactly two entries means no staging or partial folder
        // remains at the root.
        QCOMPARE(QDir(projects.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
    }

    void names_follow_the_new_configuration_rules_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("new_name");
        QTest::addColumn<QString>("message");
        // Both operations must refuse the same names with the same texts as a new configuration.
        for (const char* operation : {"duplicate", "rename"}) {
            const QByteArray op(operation);
            QTest::newRow(op + ", empty") << operation << ""
                                          << "Error! Name Project is not valid";
            QTest::newRow(op + ", exists") << operation << "Other"
                                           << "Error! Name project is not valid because directory already exists";
            QTest::newRow(op + ", separator") << operation << "a/b"
                                              << "Error! Name project is not valid";
            // A name that climbs out of the projects folder is refused like a separator.
            QTest::newRow(op + ", climbs out") << operation << "../Out"
                                               << "Error! Name project is not valid";
        }
        // The "-missing" suffix makes the test use "Gone", which does not exist, as the original.
        QTest::newRow("duplicate, missing original") << "duplicate-missing"
                                                     << "Fresh"
                                                     << "Error! This configuration does not exist: Gone";
        QTest::newRow("rename, missing original") << "rename-missing"
                                                  << "Fresh"
                                                  << "Error! This configuration does not exist: Gone";
    }

    void names_follow_the_new_configuration_rules()
    {
        QFETCH(QString, operation);
        QFETCH(QString, new_name);
        QFETCH(QString, message);
        Test_Projects projects;
        Make_Configuration(projects, "Line 1");
        Make_Configuration(projects, "Other");
        const QStringList before = projects.Listing();
        const QString source = operation.endsWith("-missing") ? QStringLiteral("Gone") : QStringLiteral("Line 1");
        const Configuration_Result result = operation.startsWith("duplicate")
                                                ? Duplicate_Configuration(projects.Path(), source, new_name)
                                                : Rename_Configuration(projects.Path(), source, new_name);
        QVERIFY(!result.ok());
        QCOMPARE(Configuration_Result_Text(Text_Table(), result), message);
        // The listing covers every file, so any partial copy or move would show here.
        QCOMPARE(projects.Listing(), before);
    }

    void rename_moves_the_whole_folder()
    {
        Test_Projects projects;
        Make_Configuration(projects, "Line 1");
        QVERIFY(Rename_Configuration(projects.Path(), "Line 1", "Line One").ok());
        QCOMPARE(Existing_Configurations(projects.Path()), QStringList{"Line One"});
        QCOMPARE(projects.Read("Line One/ParGen.xml"), kSettings);
        QCOMPARE(projects.Read("Line One/bin/bankK1.bin"), QByteArray(2048, 'k'));
    }

    void delete_uses_the_system_trash()
    {
        Test_Projects projects;
        Make_Configuration(projects, "Line 1");
        QStringList trashed;
        // The stub records each path and moves it into the program folder, outside the projects
        // root, as a system trash would.
        const Move_To_Trash_Function trash = [&](const QString& path) {
            trashed.append(path);
            return QDir().rename(path, projects.Program() + "/system-trash");
        };
        QVERIFY(Delete_Configuration(projects.Path(), "Line 1", QDateTime::currentDateTime(), trash).ok());
        QCOMPARE(trashed, QStringList{projects.File("Line 1")});
        QVERIFY(Existing_Configurations(projects.Path()).isEmpty());
        // The system trash accepted the folder, so the fallback .trash folder is never made.
        QVERIFY(!QFileInfo::exists(projects.File(".trash")));
    }

    void delete_without_a_system_trash_keeps_the_folder()
    {
        Test_Projects projects;
        const Move_To_Trash_Function no_trash = [](const QString&) {
            return false;
        };
        // A fixed time makes the trash folder names known in advance.
        const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
        // Two deletes of the same name at the same time collide. The second folder gets " (2)"
        // appended instead of replacing the first.
        for (int round = 0; round < 2; ++round) {
            Make_Configuration(projects, "Line 1");
            QVERIFY(Delete_Configuration(projects.Path(), "Line 1", when, no_trash).ok());
        }
        QVERIFY(Existing_Configurations(projects.Path()).isEmpty());
        // Trash folder names are the configuration name followed by the date and time, with dashes
        // in the time.
        QCOMPARE(projects.Read(".trash/Line 1 2026-03-04 05-06-07/ParGen.xml"), kSettings);
        QCOMPARE(projects.Read(".trash/Line 1 2026-03-04 05-06-07 (2)/bin/bankK1.bin"), QByteArray(2048, 'k'));
    }

    void delete_that_cannot_move_leaves_everything()
    {
        Test_Projects projects;
        Make_Configuration(projects, "Line 1");
        // A file where the trash folder should be: nothing can go there.
        projects.Write(".trash", "not a folder");
        const Move_To_Trash_Function no_trash = [](const QString&) {
            return false;
        };
        const QStringList before = projects.Listing();
        const Configuration_Result result =
            Delete_Configuration(projects.Path(), "Line 1", QDateTime::currentDateTime(), no_trash);
        QVERIFY(!result.ok());
        QVERIFY(Configuration_Result_Text(Text_Table(), result)
                    .startsWith("Error! The configuration could not be moved to the trash: "));
        // Only the hidden file that holds the configuration against work during the move is new.
        QStringList after = projects.Listing();
        // The lock file name ends in a varying part, so only its fixed beginning is matched.
        after.removeIf(
            [](const QString& entry) { return entry.startsWith(QStringLiteral("Line 1/.sw58302-work.lock ")); });
        QCOMPARE(after, before);
        // A missing configuration is refused before any trash is tried. This call relies on the
        // default time and trash arguments.
        QCOMPARE(Delete_Configuration(projects.Path(), "Gone").message, Configuration_Texts::No_Such_Configuration);
    }

#ifdef Q_OS_UNIX
    void a_failed_copy_leaves_nothing()
    {
        Test_Projects projects;
        Make_Configuration(projects, "Line 1");
        const QStringList before = projects.Listing();
        Configuration_Result result;
        // With_Full_Disk runs the duplicate while writes fail. The result must name the failed
        // copy, with the write failure as its reason.
        With_Full_Disk([&] { result = Duplicate_Configuration(projects.Path(), "Line 1", "Line 2"); });
        QVERIFY(!result.ok());
        QCOMPARE(result.message, Configuration_Texts::Copy_Failed);
        QCOMPARE(result.reason, Configuration_Texts::Write_Failed);
        QCOMPARE(projects.Listing(), before);
    }
#endif
};

QTEST_MAIN(Test_Configuration_Operations)

#include "test_configuration_operations.moc"
