#include "TestProjects.h"
#include "configurations/ConfigurationOperations.h"
#include "configurations/StagingFolder.h"
#include "language/ULanguage.h"
#include "state/RunTexts.h"
#include "support/TestFiles.h"

#include <QProcess>
#include <QtTest>

// The staging folders of imports: one that a killed import left behind goes at the next import and
// at the configurator's start; one that another live process is filling stays.
namespace {

const QByteArray kSettings = "<Par_Gen/>";

Configuration_Content Settings_Only()
{
    return Configuration_Content{QString(), {{QStringLiteral("ParGen.xml"), kSettings}}};
}

// Runs what removes leftovers: an import or a copy (which makes the configuration name), or the
// start-up clean-up.
Configuration_Result Clean_Up_By(const QString& how, const Test_Projects& projects, const QString& name)
{
    if (how == "import") {
        return Install_Configuration(projects.Path(), name, Settings_Only(), Configuration_Texts::Import_Failed);
    }
    if (how == "duplicate") {
        return Duplicate_Configuration(projects.Path(), "Line 1", name);
    }
    Remove_Abandoned_Staging_Folders(projects.Path());
    return {};
}

// A staging folder with a file in it that a worker process fills and keeps until it is killed.
class Staging_Holder
{
public:
    explicit Staging_Holder(const QString& projects_path)
    {
        m_process.start(QStringLiteral(SW58302_FILE_WORKER), {"hold-staging", projects_path});
        if (m_process.waitForReadyRead(10000)) {
            m_path = QString::fromLocal8Bit(m_process.readLine().trimmed());
        }
    }
    ~Staging_Holder() { Kill(); }

    QString Path() const { return m_path; }
    void Kill()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

private:
    QProcess m_process;
    QString m_path;
};

} // namespace

class Test_Staging_Folders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Load_Default_Texts(); }

    void leftovers_go_at_the_next_import_and_at_start_data()
    {
        QTest::addColumn<QString>("how");
        for (const char* how : {"import", "duplicate", "start"}) {
            QTest::newRow(how) << how;
        }
    }

    void leftovers_go_at_the_next_import_and_at_start()
    {
        QFETCH(QString, how);
        Test_Projects projects;
        projects.Write("Line 1/ParGen.xml", kSettings);
        projects.Write(".trash/Line 0 2026-01-01 10-00-00/ParGen.xml", kSettings);
        // Cut off before the lock file existed (or by a version without one), while its lock file
        // was left by a holder that was killed, and a lock file whose folder was already in place.
        projects.Write(".staging-0000abcd/ParGen.xml", kSettings);
        projects.Write(".staging-0000abce/bin/bank.bin", "image");
        projects.Write(".staging-0000abce.lock", "");
        projects.Write(".staging-0000abcf.lock", "");
        QStringList expected = {".trash", "Line 1"};
#ifdef Q_OS_UNIX
        // A link under a staging name is not followed into what it names.
        projects.Write("../outside/keep.txt", "keep");
        QVERIFY(QFile::link(projects.File("../outside"), projects.File(".staging-0000abd0")));
        expected << ".staging-0000abd0";
#endif

        const Configuration_Result result = Clean_Up_By(how, projects, "Imported");
        QVERIFY2(result.ok(), qPrintable(Configuration_Result_Text(Text_Table(), result)));
        if (how != "start") {
            expected << "Imported";
        }
        expected.sort();
        QCOMPARE(QDir(projects.Path())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
                 expected);
#ifdef Q_OS_UNIX
        QCOMPARE(projects.Read("../outside/keep.txt"), QByteArray("keep"));
#endif
    }

    void a_folder_another_process_fills_stays_until_that_process_ends_data()
    {
        QTest::addColumn<QString>("how");
        for (const char* how : {"import", "start"}) {
            QTest::newRow(how) << how;
        }
    }

    // Two processes import at once: the import of this one leaves the other's staging folder, with
    // the file it has written, alone. Once that process is killed, the folder is a leftover.
    void a_folder_another_process_fills_stays_until_that_process_ends()
    {
        QFETCH(QString, how);
        Test_Projects projects;
        projects.Write("Line 1/ParGen.xml", kSettings);
        Staging_Holder other(projects.Path());
        QVERIFY(QFileInfo(other.Path()).isDir());
        const QString written = QDir(other.Path()).filePath("ParGen.xml");

        const Configuration_Result first = Clean_Up_By(how, projects, "Imported");
        QVERIFY2(first.ok(), qPrintable(Configuration_Result_Text(Text_Table(), first)));
        Remove_Abandoned_Staging_Folders(projects.Path());
        QCOMPARE(Read_File(written), kSettings);
        // What this process installed holds the configuration's files only.
        if (how == "import") {
            QCOMPARE(QDir(projects.File("Imported")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     (QStringList{"bin", "ParGen.xml"}));
        }

        other.Kill();
        const Configuration_Result second = Clean_Up_By(how, projects, "Imported 2");
        QVERIFY2(second.ok(), qPrintable(Configuration_Result_Text(Text_Table(), second)));
        const QStringList expected =
            how == "import" ? QStringList{"Imported", "Imported 2", "Line 1"} : QStringList{"Line 1"};
        QCOMPARE(QDir(projects.Path())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
                 expected);
    }
};

QTEST_GUILESS_MAIN(Test_Staging_Folders)
#include "test_staging_folders.moc"
