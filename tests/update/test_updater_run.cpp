// The asynchronous run of an external updater against the stand-in helper program: its outcomes,
// the wait limit and how soon an end is reported.
#include "update/UpdaterRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString Helper_Program()
{
    return QStringLiteral(SW58302_HELPER_PROGRAM);
}

// Sets the helper's environment for one test and clears it again.
class Helper_Behaviour
{
public:
    Helper_Behaviour(int sleep_ms, int exit_code, const QString& record = {})
    {
        qputenv("SW58302_HELPER_SLEEP_MS", QByteArray::number(sleep_ms));
        qputenv("SW58302_HELPER_EXIT", QByteArray::number(exit_code));
        if (!record.isEmpty()) {
            qputenv("SW58302_HELPER_RECORD", record.toLocal8Bit());
        }
    }
    ~Helper_Behaviour()
    {
        qunsetenv("SW58302_HELPER_SLEEP_MS");
        qunsetenv("SW58302_HELPER_EXIT");
        qunsetenv("SW58302_HELPER_RECORD");
    }
    Helper_Behaviour(const Helper_Behaviour&) = delete;
    Helper_Behaviour& operator=(const Helper_Behaviour&) = delete;
};

} // namespace

class Test_Updater_Run : public QObject
{
    Q_OBJECT

private slots:
    void Default_Limit_Is_150_Seconds()
    {
        Updater_Run run;
        QCOMPARE(run.Wait_Limit_Ms, 150000);
        QVERIFY(!run.Is_Running());
        QVERIFY(!run.Is_Waiting());
    }

    void Outcomes_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("sleep_ms");
        QTest::addColumn<int>("exit_code");
        QTest::addColumn<int>("limit_ms");
        QTest::addColumn<int>("result");

        QTest::newRow("ends at once") << Helper_Program() << 0 << 0 << 10000 << int(Updater_Outcome::Kind::Finished);
        QTest::newRow("ends with a code")
            << Helper_Program() << 0 << 7 << 10000 << int(Updater_Outcome::Kind::Finished);
        // Far past the limit: a busy machine (or wine) may hold the event loop up for a second.
        QTest::newRow("runs past the limit")
            << Helper_Program() << 3000 << 0 << 300 << int(Updater_Outcome::Kind::Still_Running);
        QTest::newRow("does not exist") << QStringLiteral("/nonexistent/updater") << 0 << 0 << 10000
                                        << int(Updater_Outcome::Kind::Not_Started);
    }

    void Outcomes()
    {
        QFETCH(QString, program);
        QFETCH(int, sleep_ms);
        QFETCH(int, exit_code);
        QFETCH(int, limit_ms);
        QFETCH(int, result);

        QTemporaryDir dir;
        const QString record = dir.filePath(QStringLiteral("arguments.txt"));
        const Helper_Behaviour behaviour(sleep_ms, exit_code, record);
        Updater_Run run;
        run.Wait_Limit_Ms = limit_ms;
        QSignalSpy ended(&run, &Updater_Run::Ended);
        QSignalSpy left_ended(&run, &Updater_Run::Left_Running_Ended);
        const QStringList arguments{"-p", "with blank", "quote\"d", QString::fromUtf8("Überlingen")};
        QElapsedTimer clock;
        clock.start();
        QVERIFY(run.Start(program, arguments, false));
        // Never reported from inside Start, so the caller has set itself up first.
        QCOMPARE(ended.count(), 0);
        QVERIFY(run.Is_Waiting());
        QVERIFY(ended.wait(10000));
        const qint64 elapsed = clock.elapsed();
        QCOMPARE(ended.count(), 1);
        QVERIFY(!run.Is_Waiting());
        QCOMPARE(int(run.Outcome().Result), result);
        QCOMPARE(run.Outcome().Program, program);

        switch (run.Outcome().Result) {
        case Updater_Outcome::Kind::Finished:
            QCOMPARE(run.Outcome().Exit_Code, exit_code);
            QVERIFY(!run.Outcome().Crashed);
            QVERIFY(!run.Is_Running());
            break;
        case Updater_Outcome::Kind::Not_Started:
            QVERIFY(!run.Outcome().Error_Text.isEmpty());
            QVERIFY(!run.Is_Running());
            QVERIFY(!QFileInfo::exists(record));
            return;
        case Updater_Outcome::Kind::Still_Running:
            // Not before the limit, and well before the program ends.
            QVERIFY2(elapsed >= limit_ms, qPrintable(QString::number(elapsed)));
            QVERIFY2(elapsed < sleep_ms, qPrintable(QString::number(elapsed)));
            QVERIFY(run.Is_Running());
            // No second program while the first one still runs.
            QVERIFY(!run.Start(program, {}, false));
            // It is left running, not killed, and its end is told.
            QVERIFY(left_ended.wait(10000));
            QVERIFY(!run.Is_Running());
            QCOMPARE(run.Outcome().Exit_Code, exit_code);
            QCOMPARE(ended.count(), 1);
            break;
        }
        // The arguments arrive one by one, untouched by any shell.
        QFile file(record);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), arguments.join('\n') + '\n');
    }

    void End_Is_Reported_Soon()
    {
        // A generous bound: the end of a program that ends at once is told within a few hundred
        // milliseconds, not after a poll interval or a fixed wait. The best of three runs keeps a
        // busy machine from failing it.
        const Helper_Behaviour behaviour(0, 0);
        qint64 best = std::numeric_limits<qint64>::max();
        for (int i = 0; i < 3; ++i) {
            Updater_Run run;
            QSignalSpy ended(&run, &Updater_Run::Ended);
            QElapsedTimer clock;
            clock.start();
            QVERIFY(run.Start(Helper_Program(), {}, false));
            QVERIFY(ended.wait(10000));
            QCOMPARE(run.Outcome().Result, Updater_Outcome::Kind::Finished);
            best = std::min(best, clock.elapsed());
        }
        QVERIFY2(best < 280, qPrintable(QString::number(best)));
    }

    void Next_Run_After_An_End()
    {
        const Helper_Behaviour behaviour(0, 0);
        Updater_Run run;
        QSignalSpy ended(&run, &Updater_Run::Ended);
        QVERIFY(run.Start(Helper_Program(), {}, false));
        QVERIFY(ended.wait(10000));
        QVERIFY(run.Start(Helper_Program(), {}, false));
        QVERIFY(ended.wait(10000));
        QCOMPARE(ended.count(), 2);
    }
};

QTEST_GUILESS_MAIN(Test_Updater_Run)
#include "test_updater_run.moc"
