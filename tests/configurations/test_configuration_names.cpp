/*
 * Checks the one test used for new configuration names. New_Configuration_Name_Problem returns a
 * text number, zero when the name is accepted, and each data row compares the text looked up for
 * that number with the expected words. Every refused name must give the same number through
 * create, rename, duplicate and install, and none of these may change the folder listing. The
 * other tests check that a rename may change only the letter case, and that folders whose names
 * the rule refuses still list and read on non-Windows systems. They also check that a folder's
 * lock file appears neither in listings nor in read content.
 */
#include "TestProjects.h"
#include "common/FolderLock.h"
#include "configurations/ConfigurationFolders.h"
#include "configurations/ConfigurationOperations.h"
#include "language/ULanguage.h"
#include "state/RunTexts.h"

#include <QtTest>

// The one rule for configuration names, the same on every system: what it refuses, in which
// words, and that folders made before it still open.
class Test_Configuration_Names : public QObject
{
    Q_OBJECT

private slots:
    // The expected messages are looked up through Text_Table(), so the default texts must be
    // loaded before any row runs.
    void initTestCase() { Load_Default_Texts(); }

    void the_name_rule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message"); // empty: accepted
        // These texts are shared by several rows. Each row pairs a name with the exact text its
        // problem number must map to.
        const QString case_only = "A configuration of that name already exists, written in other letter case.";
        const QString device = "The name is reserved by Windows for a device (CON, PRN, AUX, NUL, COM1 to COM9, "
                               "LPT1 to LPT9), also with an extension.";
        const QString start = "The name must not begin with a dot or a blank.";
        const QString end = "The name must not end with a blank or a dot.";
        const QString hidden = "The name must not hold control characters or marks that turn the writing direction.";
        QTest::newRow("plain") << "Line 2"
                               << "";
        QTest::newRow("accented") << "Anlage Süd"
                                  << "";
        QTest::newRow("dot inside") << "v1.2 plant"
                                    << "";
        // The device rule matches only the whole reserved names, with digits 1 to 9. Longer names
        // and the numbers 0 and 10 pass.
        QTest::newRow("device-like but longer") << "CONSOLE"
                                                << "";
        QTest::newRow("COM10") << "COM10"
                               << "";
        QTest::newRow("COM0") << "COM0"
                              << "";
        // "Plant" collides because the_name_rule writes Plant/ParGen.xml before checking.
        QTest::newRow("exists") << "Plant"
                                << "Error! Name project is not valid because directory already exists";
        // Either letter case of an existing folder gets its own message, not the plain "already
        // exists" one.
        QTest::newRow("exists but for case") << "plant" << case_only;
        QTest::newRow("exists but for case, upper") << "PLANT" << case_only;
        QTest::newRow("CON") << "CON" << device;
        QTest::newRow("con") << "con" << device;
        QTest::newRow("PRN") << "PRN" << device;
        QTest::newRow("AUX") << "AUX" << device;
        QTest::newRow("NUL") << "NUL" << device;
        QTest::newRow("COM1") << "COM1" << device;
        QTest::newRow("com9") << "com9" << device;
        QTest::newRow("LPT1") << "LPT1" << device;
        QTest::newRow("Lpt9") << "Lpt9" << device;
        // The part before the first dot decides. Both "aux.txt" and "nul.tar.gz" count as devices.
        QTest::newRow("aux.txt") << "aux.txt" << device;
        QTest::newRow("nul.tar.gz") << "nul.tar.gz" << device;
        QTest::newRow("leading dot") << ".plant" << start;
        QTest::newRow("leading blank") << " plant" << start;
        // A no-break space counts as a blank at the start, like an ordinary space.
        QTest::newRow("leading no-break space") << QString(QChar(0xa0)) + "plant" << start;
        QTest::newRow("trailing blank") << "plant " << end;
        QTest::newRow("trailing dot") << "plant." << end;
        QTest::newRow("line feed") << "a\nb" << hidden;
        QTest::newRow("escape sequence") << "red\x1b[31m" << hidden;
        QTest::newRow("tab") << "a\tb" << hidden;
        QTest::newRow("delete") << "a\x7f" << hidden;
        QTest::newRow("C1 control") << QString("a") + QChar(0x85) << hidden;
        // The override sits between the letters, so the rule must check every character, not only
        // the ends.
        QTest::newRow("right-to-left override") << QString("fdp") + QChar(0x202e) + "exe" << hidden;
        QTest::newRow("right-to-left mark") << QString("a") + QChar(0x200f) << hidden;
        QTest::newRow("left-to-right mark") << QString("a") + QChar(0x200e) << hidden;
        QTest::newRow("first isolate") << QString("a") + QChar(0x2068) << hidden;
        QTest::newRow("arabic letter mark") << QString("a") + QChar(0x061c) << hidden;
        // These three rows keep the older texts. Note the capital "Project" only in the message
        // for an empty name.
        QTest::newRow("empty") << ""
                               << "Error! Name Project is not valid";
        QTest::newRow("path") << "a/b"
                              << "Error! Name project is not valid";
        QTest::newRow("dot dot") << ".."
                                 << "Error! Name project is not valid";
    }

    void the_name_rule()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        Test_Projects projects;
        // "Source" gives the rename and duplicate below an existing original, so any refusal comes
        // from the new name alone.
        projects.Write("Plant/ParGen.xml", "<Par_Gen/>");
        projects.Write("Source/ParGen.xml", "<Par_Gen/>");
        const int problem = New_Configuration_Name_Problem(projects.Path(), name);
        // A zero problem maps to an empty string, which matches the accepted rows.
        QCOMPARE(problem == 0 ? QString() : Text_Table()[problem], message);
        // Every nonzero number from this check must be recognised as a name-rule message.
        QCOMPARE(Is_Name_Rule_Message(problem), problem != 0);
        // Every way to a new name keeps the rule and leaves the folders as they were.
        const QStringList before = projects.Listing();
        // Only refused names go through the operations. An accepted name would create folders and
        // change the listing.
        if (!message.isEmpty()) {
            QCOMPARE(Create_Configuration_Folder(projects.Path(), name) == New_Configuration_Outcome::Created, false);
            QCOMPARE(Rename_Configuration(projects.Path(), "Source", name).message, problem);
            QCOMPARE(Duplicate_Configuration(projects.Path(), "Source", name).message, problem);
            QCOMPARE(Install_Configuration(projects.Path(), name, {name, {}}, 223).message, problem);
            QCOMPARE(projects.Listing(), before);
        }
    }

    void a_rename_may_change_only_the_case()
    {
        Test_Projects projects;
        projects.Write("plant/ParGen.xml", "<Par_Gen/>");
        projects.Write("Other/ParGen.xml", "<Par_Gen/>");
        // Renaming a folder to its own name in other case is allowed, although the case-only rule
        // refuses it for new names.
        QVERIFY(Rename_Configuration(projects.Path(), "plant", "Plant").ok());
        QCOMPARE(Existing_Configurations(projects.Path()), (QStringList{"Other", "Plant"}));
        // "OTHER" matches "Other" without regard to case, so this rename is refused with message
        // 1122.
        QCOMPARE(Rename_Configuration(projects.Path(), "Plant", "OTHER").message, 1122);
    }

    void folders_made_before_the_rule_still_list_and_open()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows cannot hold these names; they come from folders made on other systems");
#endif
        Test_Projects projects;
        // Each name breaks a current rule. "plant" and "Plant" can both exist only where the file
        // system tells letter case apart.
        const QStringList old_names = {"CON", "plant", "Plant", "trailing.", "trailing ", "red\x1b[31m"};
        for (const QString& name : old_names) {
            projects.Write(name + "/ParGen.xml", "<Par_Gen/>");
        }
        QStringList listed = Existing_Configurations(projects.Path());
        // The size check proves no two names were merged or dropped in the listing.
        QCOMPARE(listed.size(), old_names.size());
        for (const QString& name : old_names) {
            QVERIFY2(listed.contains(name), qPrintable(name));
            QVERIFY(Configuration_Exists(projects.Path(), name));
            Configuration_Content content;
            QVERIFY(Read_Configuration_Folder(projects.Path(), name, content, 219).ok());
            QCOMPARE(content.files.value("ParGen.xml"), QByteArray("<Par_Gen/>"));
        }
        // Two names that differ only in case: each finds itself, not the first of the two.
        QCOMPARE(listed.at(Search_Configuration(listed, "plant")), QStringLiteral("plant"));
        QCOMPARE(listed.at(Search_Configuration(listed, "Plant")), QStringLiteral("Plant"));
        // "PLANT" has no exact match, so either case-insensitive match is accepted.
        QCOMPARE(listed.at(Search_Configuration(listed, "PLANT")).compare("plant", Qt::CaseInsensitive), 0);
    }

    void the_lock_file_is_neither_listed_nor_carried()
    {
        Test_Projects projects;
        projects.Write("Line1/ParGen.xml", "<Par_Gen/>");
        // Acquire writes the lock file inside the configuration folder, as the next check shows.
        Folder_Lock lock(projects.File("Line1"));
        QVERIFY(lock.Acquire().ok());
        QVERIFY(QFileInfo::exists(projects.File("Line1/" + Folder_Lock_File_Name())));
        // The lock file is inside Line1, yet only the folder itself is listed and only ParGen.xml
        // is read.
        QCOMPARE(Existing_Configurations(projects.Path()), QStringList{"Line1"});
        Configuration_Content content;
        QVERIFY(Read_Configuration_Folder(projects.Path(), "Line1", content, 222).ok());
        QCOMPARE(content.files.keys(), QStringList{"ParGen.xml"});
    }
};

// The tests use no widgets, so a non-GUI application is enough.
QTEST_GUILESS_MAIN(Test_Configuration_Names)
#include "test_configuration_names.moc"
