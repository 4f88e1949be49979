// The system lock that an updater inherits: held while any holder lives, handed down to a child
// program only when asked, and a file that only says who holds it.
#include "common/CommonTexts.h"
#include "common/ConfigurationWork.h"
#include "common/WorkLock.h"
#include "language/ULanguage.h"
#include "language/texts/SharedFileTexts.h"
#include "support/UpdateHolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class Test_Work_Lock : public QObject
{
    Q_OBJECT

private slots:
    void one_holder_at_a_time()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("work.lock"));
        QVERIFY(!Work_Lock::Holder(path).has_value());
        // Looking never makes the file.
        QVERIFY(!QFile::exists(path));
        Work_Lock first(path);
        QCOMPARE(first.Take(Plant_South_Update()), Work_Lock::Outcome::Taken);
        // A second lock object, even in this process, is another holder.
        Work_Lock second(path);
        QCOMPARE(second.Take(Plant_South_Update()), Work_Lock::Outcome::Held_Elsewhere);
        const std::optional<Work_Description> holder = Work_Lock::Holder(path);
        QVERIFY(holder.has_value());
        QCOMPARE(holder->Configuration, QStringLiteral("Plant South"));
        QCOMPARE(holder->Way, QStringLiteral("serial"));
        QCOMPARE(holder->Target, QStringLiteral("COM9"));
        QCOMPARE(holder->Since, Plant_South_Update().Since);
        first.Release();
        QVERIFY(!Work_Lock::Holder(path).has_value());
        QCOMPARE(second.Take(Plant_South_Update()), Work_Lock::Outcome::Taken);
    }

    void a_lock_that_cannot_be_made_says_why()
    {
        QTemporaryDir dir;
        Work_Lock lock(dir.filePath(QStringLiteral("missing/work.lock")));
        QCOMPARE(lock.Take(Plant_South_Update()), Work_Lock::Outcome::Failed);
        QVERIFY2(lock.Error().contains(QStringLiteral("work.lock")), qPrintable(lock.Error()));
    }

    // A link planted at the lock's name is never written through: the lock is not taken, and it
    // freezes nothing either.
    void a_planted_link_is_not_followed()
    {
#ifdef Q_OS_WIN
        QSKIP("links of this kind are a Unix test");
#endif
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("precious.txt"));
        QFile precious(target);
        QVERIFY(precious.open(QIODevice::WriteOnly) && precious.write("precious") == 8);
        precious.close();
        const QString path = dir.filePath(QStringLiteral("work.lock"));
        QVERIFY(QFile::link(target, path));
        Work_Lock lock(path);
        QCOMPARE(lock.Take(Plant_South_Update()), Work_Lock::Outcome::Failed);
        QVERIFY(!Work_Lock::Holder(path).has_value());
        QVERIFY(precious.open(QIODevice::ReadOnly));
        QCOMPARE(precious.readAll(), QByteArray("precious"));
    }

    // The words of a refusal, also when the holder runs on another computer.
    void holder_in_words_data()
    {
        QTest::addColumn<Work_Description>("holder");
        QTest::addColumn<QString>("words");
        Work_Description check = Plant_South_Update();
        check.Kind = QStringLiteral("check");
        check.Way.clear();
        check.Target.clear();
        check.Process = 4711;
        QTest::newRow("update") << Plant_South_Update() << "update Plant South, Serial COM9, 2026-12-13 10:00:00";
        QTest::newRow("check") << check << "device check Plant South, 2026-12-13 10:00:00, PID 4711";
        Work_Description move = Plant_South_Update();
        move.Kind = QStringLiteral("move");
        move.Way.clear();
        move.Target.clear();
        QTest::newRow("rename or delete") << move << "renaming or deletion Plant South, 2026-12-13 10:00:00";
        QTest::newRow("not yet told") << Work_Description{} << "?";
        QTest::newRow("another computer")
            << Plant_South_Update(QStringLiteral("hall-pc"))
            << "update Plant South, Serial COM9, 2026-12-13 10:00:00 on the computer hall-pc; if nothing runs "
               "there any more, delete "
                   + QDir::toNativeSeparators(QStringLiteral("/share/sw58302-update.lock"));
    }

    void holder_in_words()
    {
        QFETCH(Work_Description, holder);
        QFETCH(QString, words);
        QCOMPARE(Work_In_Words(holder, QStringLiteral("/share/sw58302-update.lock")), words);
    }

    // The holder may have run in another language: the reader's words, also for its way.
    void holder_in_the_readers_language_data()
    {
        QTest::addColumn<Work_Description>("holder");
        QTest::addColumn<QString>("words");
        Work_Description ethernet = Plant_South_Update();
        ethernet.Way = QStringLiteral("ethernet");
        ethernet.Target = QStringLiteral("10.0.0.5");
        QTest::newRow("serial") << Plant_South_Update() << "Update Plant South, Seriell COM9, 2026-12-13 10:00:00";
        QTest::newRow("Ethernet") << ethernet << "Update Plant South, Ethernet 10.0.0.5, 2026-12-13 10:00:00";
    }

    void holder_in_the_readers_language()
    {
        QFETCH(Work_Description, holder);
        QFETCH(QString, words);
        TText_Table german;
        Load_Default_Texts(german);
        QVERIFY(Load_Language_File(QStringLiteral(SW58302_LANGUAGES_DIR "/Deutsch.lng"), german).ok());
        const Common_Texts english = Common_Text();
        Set_Common_Texts(Common_Texts_From(german));
        const QString worded = Work_In_Words(holder, QString());
        Set_Common_Texts(english);
        QCOMPARE(worded, words);
    }

    // Handed down, the lock stays held by the child program after this process let go; not
    // handed down, nothing else we start holds it.
    void a_child_keeps_what_was_handed_down()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("work.lock"));
        for (const bool hand_down : {true, false}) {
            Work_Lock lock(path);
            QCOMPARE(lock.Take(Plant_South_Update()), Work_Lock::Outcome::Taken);
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("SW58302_HELPER_SLEEP_MS"), QStringLiteral("1500"));
            child.setProcessEnvironment(env);
#ifdef Q_OS_WIN
            child.setCreateProcessArgumentsModifier(
                [](QProcess::CreateProcessArguments* args) { args->inheritHandles = true; });
#endif
            lock.Hand_Down(hand_down);
            child.start(QStringLiteral(SW58302_HELPER_PROGRAM), {});
            lock.Hand_Down(false);
            QVERIFY(child.waitForStarted());
            lock.Release();
            QCOMPARE(Work_Lock::Holder(path).has_value(), hand_down);
            QVERIFY(child.waitForFinished(10000));
            // Wine closes an ended program's handles a moment after it reports the end.
            QTRY_VERIFY_WITH_TIMEOUT(!Work_Lock::Holder(path).has_value(), 5000);
        }
    }
};

QTEST_GUILESS_MAIN(Test_Work_Lock)
#include "test_work_lock.moc"
