/*
 * Runs the update command against a temporary program folder built by Program_Folder and checks
 * what it reports and what it leaves behind. Each case lays out configuration folders, then calls
 * the command with its arguments plus environment variables that steer the helper updater. It then
 * compares the exit code, the stdout lines or JSON, the stderr progress, the count of updater
 * starts and each configuration's update history. Exit code 1 marks refused or failed updates and
 * 2 a usage error. Cases that need echo requests skip themselves when Echo_Unavailable says this
 * machine cannot send them.
 */
#include "../check/StandInConverter.h"

#include "history/UpdateHistory.h"
#include "history/UpdateOutcome.h"
#include "language/ULanguage.h"
#include "settings/ParGenModel.h"
#include "support/ToolRun.h"
#include "support/UpdateHolder.h"
#include "update/UpdateLock.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <list>

#include "UpdateProgramFolder.h"

// Each private slot is one QtTest case, run in declaration order; a slot ending in _data supplies
// the rows for the slot of the same name without that ending.
class Test_Update_Command : public QObject
{
    Q_OBJECT

private slots:
    // Three configurations in one call: one succeeds, one fails in its updater, one is refused
    // before anything starts, and the command goes on after each of them.
    void several_converters_in_a_row()
    {
        // Each case builds its own program folder, so starts, locks and files from another case
        // never count here.
        Program_Folder folder;
        // The second argument is the device type: the refused_before_anything_starts rows show
        // type 0 refused over Ethernet and type 2 refused over serial, while types 1 and 2 both go
        // here with --ethernet.
        const QString alpha = folder.Configuration(QStringLiteral("Alpha"), 1);
        const QString beta = folder.Configuration(QStringLiteral("Beta"), 2);
        const QString gamma = folder.Path(QStringLiteral("PROJECTS/Gamma"));
        // Only the folder is made, so the command finds no ParGen.xml in it and refuses it unless
        // defaults are allowed.
        QDir().mkpath(gamma); // no settings yet
        // The second updater ends with exit code 3.
        const Update_Run run = folder.Call({alpha, beta, gamma, "--ethernet", "--option", "configuration"},
                                           {{"SW58302_HELPER_EXITS", "0,3"}});
        // The skip can only be decided after the call, since the run's output is what tells
        // whether echo requests work on this machine.
        if (Echo_Unavailable(run)) {
            QSKIP("this machine cannot send echo requests");
        }
        // Exit code 1 here, because two of the three configurations were not updated.
        QCOMPARE(run.exit_code, 1);
        const QStringList out = run.out.split('\n', Qt::SkipEmptyParts);
        // One line per configuration in the order they were given, then the summary line;
        // SkipEmptyParts drops the empty piece after the final line break.
        QCOMPARE(out.size(), 4);
        QCOMPARE(out[0], QDir::toNativeSeparators(alpha) + QStringLiteral("  127.0.0.1  Update finished successfully"));
        QCOMPARE(out[1], QDir::toNativeSeparators(beta)
                             + QStringLiteral("  127.0.0.1  Update failed: the updater ended with exit code 3"));
        QCOMPARE(out[2], QDir::toNativeSeparators(gamma)
                             + QStringLiteral("  -  not sent: no ParGen.xml, the device would get the defaults "
                                              "(--allow-defaults sends them)"));
        QCOMPARE(out[3], QString("1 of 3 converters updated"));
        // Two starts, Alpha's and Beta's; Gamma was refused before an updater could be started for
        // it.
        QCOMPARE(folder.Starts(), 2);
        // Progress went to stderr, per configuration.
        QVERIFY2(run.err.contains(QStringLiteral("  echo test of 127.0.0.1: 0 / 5 s")), qPrintable(run.err));
        // Progress shows the elapsed seconds against a limit: 5 s for the echo test, 150 s for the
        // updater run.
        QVERIFY2(run.err.contains(QStringLiteral("  updater running: 0 / 150 s")), qPrintable(run.err));

        // Each configuration's history holds its record, as the dialog writes it; the images
        // were built for the update.
        const Update_History alpha_history = Read_Update_History(alpha);
        QCOMPARE(alpha_history.Records.size(), 1);
        QCOMPARE(alpha_history.Records[0].Mode, Update_Mode::Ethernet);
        // "--option configuration" is recorded as option 2, the index of "Configuration" in the
        // dialog's option list.
        QCOMPARE(alpha_history.Records[0].Option, 2);
        // No read-back option was passed, yet the record has Read_Back set.
        QVERIFY(alpha_history.Records[0].Read_Back);
        QCOMPARE(alpha_history.Records[0].Echo, Echo_Outcome::Answered);
        QCOMPARE(alpha_history.Records[0].Exit_Code, 0);
        QVERIFY(alpha_history.Records[0].Images[1].Present);
        // value(0) gives a default record when the history is empty, so a missing record fails the
        // comparison instead of indexing out of range.
        QCOMPARE(Read_Update_History(beta).Records.value(0).Exit_Code, 3);
        QVERIFY(Read_Update_History(gamma).Records.isEmpty());
        // Gamma was refused before its images were built, so no bank.bin appeared in its bin
        // folder.
        QVERIFY(!QFile::exists(QDir(gamma).filePath(QStringLiteral("bin/bank.bin"))));
        // The updater ran in the program folder, with its parameter file there.
        QVERIFY(QFile::exists(folder.Path(QStringLiteral("Ethernet_Update.xml"))));

        // With the defaults allowed, the configuration without settings goes too.
        const Update_Run defaults = folder.Call({gamma, "--serial", "ttyS7", "--allow-defaults", "--json"});
        // Exit 0, since the only configuration given was updated.
        QCOMPARE(defaults.exit_code, 0);
        // With --json the whole of stdout is parsed as one JSON object.
        const QJsonObject json = QJsonDocument::fromJson(defaults.out.toUtf8()).object();
        QCOMPARE(json["updated"].toInt(), 1);
        // configurations holds one object per configuration folder given; here only Gamma's.
        const QJsonObject item = json["configurations"].toArray()[0].toObject();
        QCOMPARE(item["mode"].toString(), QString("serial"));
        QCOMPARE(item["target"].toString(), QString("ttyS7"));
        QCOMPARE(item["outcome"].toString(), QString("finished"));
        QCOMPARE(item["exit_code"].toInt(), 0);
        QCOMPARE(item["text"].toString(), QString("Update finished successfully"));
        // The key names are what scripts read.
        QCOMPARE(json.keys(), (QStringList{"configurations", "total", "updated"}));
        // QJsonObject keeps its keys sorted, so both lists are alphabetical whatever order the
        // command wrote them in.
        QCOMPARE(item.keys(), (QStringList{"exit_code", "folder", "mode", "outcome", "target", "text", "updated",
                                           "updater_output", "updater_output_truncated"}));
        // arguments.txt in the program folder holds the arguments the updater got, one per line,
        // the serial device first.
        QFile arguments(folder.Path(QStringLiteral("arguments.txt")));
        QVERIFY(arguments.open(QIODevice::ReadOnly));
#ifndef Q_OS_WIN
        // Outside Windows the port name ttyS7 reaches the updater as the device path /dev/ttyS7.
        QCOMPARE(arguments.readLine().trimmed(), QByteArray("/dev/ttyS7"));
#endif
    }

    // The first updater sleeps 2000 ms while the command waits only 300 ms, so it is left running
    // and the second configuration is then refused.
    void an_updater_that_outlives_the_limit()
    {
        Program_Folder folder;
        const QString alpha = folder.Configuration(QStringLiteral("Alpha"), 1);
        const QString beta = folder.Configuration(QStringLiteral("Beta"), 1);
        const Update_Run run = folder.Run({alpha, beta, "--ethernet"},
                                          {{"SW58302_HELPER_SLEEP_MS", "2000"}, {"SW58302_TEST_WAIT_LIMIT_MS", "300"}});
        if (Echo_Unavailable(run)) {
            QSKIP("this machine cannot send echo requests");
        }
        // Exit 1, since neither configuration was updated.
        QCOMPARE(run.exit_code, 1);
        const QStringList out = run.out.split('\n', Qt::SkipEmptyParts);
        // Two configuration lines and the summary.
        QCOMPARE(out.size(), 3);
        QVERIFY2(out[0].endsWith(
                     QStringLiteral("The updater was still running after the time limit and has been left running")),
                 qPrintable(out[0]));
        // Never two updaters at once: the next converter waits for another run.
        QVERIFY2(
            out[1].endsWith(QStringLiteral("An updater started earlier is still running. Wait until it ends before "
                                           "you start another update.")),
            qPrintable(out[1]));
        QCOMPARE(out[2], QString("0 of 2 converters updated"));
        // Only Alpha's updater started; Beta was refused while it still ran.
        QCOMPARE(folder.Starts(), 1);
        // Refused before anything was written: Beta's files stay as they were.
        QVERIFY(!QFile::exists(Update_History_Path(beta)));
    }

    // The configurator or another tool updating from the same program folder holds it.
    void another_process_holds_the_folder()
    {
        Program_Folder folder;
        const QString alpha = folder.Configuration(QStringLiteral("Alpha"), 0);
        // A lock on the program folder itself, taken here before the command runs, so the command
        // finds it held.
        Update_Lock other(folder.Path(QString()));
        QVERIFY(other.Take(Plant_South_Update()).ok());
        const Update_Run run = folder.Run({alpha, "--serial", "ttyS0"});
        // Refused with exit 1 and a line naming the update that holds the lock; no updater
        // started.
        QCOMPARE(run.exit_code, 1);
        QVERIFY2(run.out.contains(QStringLiteral("An update from this program folder is already running (update Plant "
                                                 "South, Serial COM9, 2026-12-13 10:00:00).")),
                 qPrintable(run.out));
        QCOMPARE(folder.Starts(), 0);
        // Once the lock is released, the same update goes through with exit 0 and exactly one
        // start.
        other.Release();
        QCOMPARE(folder.Run({alpha, "--serial", "ttyS0", "--quiet"}).exit_code, 0);
        QCOMPARE(folder.Starts(), 1);
    }

    // Rows the command refuses after reading the configuration, each with exit code 1 rather than
    // the usage code 2.
    void refused_before_anything_starts_data()
    {
        QTest::addColumn<int>("device_type");
        QTest::addColumn<QStringList>("arguments"); // after the configuration folder
        // Path under the program folder to delete before the run; empty deletes nothing.
        QTest::addColumn<QString>("firmware_removed");
        QTest::addColumn<QString>("line");
        // Only the start of the firmware line is expected, since the path that follows it depends
        // on the temporary folder.
        QTest::newRow("firmware missing")
            << 0 << QStringList{"--serial", "ttyS0", "--option", "firmware"} << "MASTER/sim58302.sim"
            << "The firmware file is missing: ";
        QTest::newRow("serial device, --ethernet") << 0 << QStringList{"--ethernet"} << ""
                                                   << "not sent: this device type has no Ethernet port; use --serial";
        QTest::newRow("Ethernet device, --serial")
            << 2 << QStringList{"--serial", "ttyS0"} << ""
            << "not sent: this device type is updated over Ethernet; use --ethernet";
    }

    void refused_before_anything_starts()
    {
        QFETCH(int, device_type);
        QFETCH(QStringList, arguments);
        QFETCH(QString, firmware_removed);
        QFETCH(QString, line);
        Program_Folder folder;
        const QString conf = folder.Configuration(QStringLiteral("Alpha"), device_type);
        // An empty firmware_removed leaves the firmware in place.
        if (!firmware_removed.isEmpty()) {
            QVERIFY(QFile::remove(folder.Path(firmware_removed)));
        }
        // The configuration folder always comes first, then the row's options.
        const Update_Run run = folder.Call(QStringList{conf} + arguments);
        QCOMPARE(run.exit_code, 1);
        QVERIFY2(run.out.contains(line), qPrintable(run.out));
        // No updater started in any row.
        QCOMPARE(folder.Starts(), 0);
    }

    // Each row is a usage error: no transfer way, both ways, two folders on one serial port, an
    // unknown --option word, no folder at all, and a --check-port of 0.
    void wrong_usage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // "A" and "B" are configuration folder names that no row ever creates.
        QTest::newRow("no way") << QStringList{"A"} << "either --serial or --ethernet";
        QTest::newRow("both ways") << QStringList{"A", "--serial", "COM3", "--ethernet"}
                                   << "either --serial or --ethernet";
        QTest::newRow("several on one port") << QStringList{"A", "B", "--serial", "COM3"} << "one serial port";
        QTest::newRow("unknown option word") << QStringList{"A", "--ethernet", "--option", "all"} << "--option expects";
        QTest::newRow("no folder") << QStringList{"--ethernet"} << "at least one configuration folder";
        QTest::newRow("check port") << QStringList{"A", "--ethernet", "--check-port", "0"} << "--check-port";
    }

    void wrong_usage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        Program_Folder folder;
        const Update_Run run = folder.Call(arguments);
        // Usage errors exit with 2 and write their message to stderr, unlike the exit code 1 of
        // refused or failed updates.
        QCOMPARE(run.exit_code, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(folder.Starts(), 0);
    }

    // After a successful update, the device check of the same configuration.
    void update_then_check()
    {
        Program_Folder folder;
        // The third argument lists units 5 and 6, which the device check after the update asks in
        // turn.
        const QString alpha = folder.Configuration(QStringLiteral("Alpha"), 1, {"5", "6"});
        Stand_In_Converter converter;
        // Listen opens the port that --check-port passes to the command; Answer(5) makes only unit
        // 5 reply.
        QVERIFY(converter.Listen());
        converter.Answer(5);
        // The stand-in answers on this test's event loop, which the command runs on.
        const Update_Run run = folder.Call({alpha, QStringLiteral("--ethernet"), QStringLiteral("--check"),
                                            QStringLiteral("--check-port"), QString::number(converter.Port())});
        const QString& out = run.out;
        if (Echo_Unavailable(run)) {
            QSKIP("this machine cannot send echo requests");
        }
        // Unit 6 stays silent: updated, but not every device answered.
        QCOMPARE(run.exit_code, 1);
        QVERIFY2(out.contains(QStringLiteral("Update finished successfully; device check: 1 of 2 devices answered")),
                 qPrintable(out));
        // One request per unit, whether answered or not.
        QCOMPARE(converter.requests.size(), 2);
        const Update_History history = Read_Update_History(alpha);
        // Two records: the update first, then the device check that followed it.
        QCOMPARE(history.Records.size(), 2);
        QCOMPARE(history.Records[1].Mode, Update_Mode::Device_Check);
        QCOMPARE(Record_Reason_Text(history.Records[1], Tool_English_Texts()), QString("1 of 2 devices answered"));
    }
};

// QTEST_GUILESS_MAIN gives a QCoreApplication whose event loop the command and the converter both
// use, with no widgets; the moc include builds the Q_OBJECT class declared in this .cpp file.
QTEST_GUILESS_MAIN(Test_Update_Command)
#include "test_update_command.moc"
