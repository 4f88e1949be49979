#include "common/FolderLock.h"
#include "common/ImageFiles.h"
#include "configurations/ConfigurationOperations.h"
#include "history/UpdateHistory.h"
#include "image/USaveBincc.h"
#include "language/texts/ConfigurationTexts.h"
#include "support/TestFiles.h"
#include "support/ToolRun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <utility>

// The three images are replaced as one set, also when the writing process is killed at any
// moment: whoever comes next finds the three old or the three new images, never a mix, and no
// leftovers.
namespace {

using Step_List = QList<std::pair<Image_Save_Step, QString>>;

// Every entry of a bin folder, hidden ones too: name -> bytes ("<folder>" for a folder).
using Files = QMap<QString, QByteArray>;

Files Bin_Files(const QString& conf)
{
    Files files;
    const QDir bin(Image_Folder(conf));
    for (const QFileInfo& entry :
         bin.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        files.insert(entry.fileName(), entry.isDir() ? QByteArray("<folder>") : Read_File(entry.filePath()));
    }
    return files;
}

bool Put_Bin_Files(const QString& conf, const Files& files)
{
    QDir bin(Image_Folder(conf));
    if (!bin.removeRecursively() || !QDir().mkpath(bin.path())) {
        return false;
    }
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (!(it.value() == "<folder>" ? bin.mkdir(it.key()) : Write_File(bin.filePath(it.key()), it.value()))) {
            return false;
        }
    }
    return true;
}

// A set of images by generation: "old bank.bin", "new bankK1.bin", ...; present names the images
// the set has.
Files Image_Set(const QByteArray& generation, const QStringList& present = Image_File_Names())
{
    Files files;
    for (const QString& name : present) {
        files.insert(name, generation + ' ' + name.toLatin1());
    }
    return files;
}

std::array<QByteArray, 3> Images_Of(const QByteArray& generation)
{
    const Files set = Image_Set(generation);
    return {set.value("bank.bin"), set.value("bankK1.bin"), set.value("bankK2.bin")};
}

QString Describe(const Files& files)
{
    QStringList lines;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        lines << it.key() + '=' + QString::fromLatin1(it.value().left(24));
    }
    return lines.join(u", ");
}

QString Step_Name(Image_Save_Step step)
{
    switch (step) {
    case Image_Save_Step::Write_New:
        return "write new";
    case Image_Save_Step::Write_Backup:
        return "write backup";
    case Image_Save_Step::Write_Commit:
        return "write commit";
    case Image_Save_Step::Move_New:
        return "move new";
    case Image_Save_Step::Write_Undo:
        return "write undo";
    case Image_Save_Step::Restore_Backup:
        return "restore";
    case Image_Save_Step::Remove_Journal:
        return "remove journal";
    case Image_Save_Step::Remove_Leftover:
        return "remove leftover";
    }
    return {};
}

// A watch that stops the work before its call number stop_at (never when negative), fails the
// move of failing, and keeps the steps it let through (failed ones too).
Image_Save_Watch Watch(int stop_at, const QString& failing, Step_List* done = nullptr)
{
    auto calls = std::make_shared<int>(0);
    return [=](Image_Save_Step step, const QString& file) {
        if ((*calls)++ == stop_at) {
            return Image_Save_Turn::Stop;
        }
        if (done != nullptr) {
            done->append({step, file});
        }
        return step == Image_Save_Step::Move_New && file == failing ? Image_Save_Turn::Fail : Image_Save_Turn::Go_On;
    };
}

// The generation a save's steps decided: the journal written last.
QByteArray Decided(const Step_List& done)
{
    QByteArray decided = "old";
    for (const auto& [step, file] : done) {
        if (step == Image_Save_Step::Write_Commit) {
            decided = "new";
        } else if (step == Image_Save_Step::Write_Undo) {
            decided = "old";
        }
    }
    return decided;
}

// A folder for the tables of cut-off saves, in memory where there is one: they write thousands
// of files, each flushed to disk, and what they check does not depend on the disk.
std::unique_ptr<QTemporaryDir> Scratch_Folder()
{
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    return memory.isDir() && memory.isWritable()
               ? std::make_unique<QTemporaryDir>(memory.filePath() + QStringLiteral("/sw58302-XXXXXX"))
               : std::make_unique<QTemporaryDir>();
}

// The steps of a whole save from previous, with the move of failing refused.
Step_List Steps_Of_A_Save(const QStringList& previous, const QString& failing)
{
    static QMap<QString, Step_List> known;
    const QString key = previous.join(u',') + u'/' + failing;
    if (!known.contains(key)) {
        const auto dir = Scratch_Folder();
        Step_List done;
        if (!Put_Bin_Files(dir->path(), Image_Set("old", previous))) {
            qFatal("cannot write the images in %s", qPrintable(dir->path()));
        }
        static_cast<void>(Replace_Image_Files(dir->path(), Images_Of("new"), Watch(-1, failing, &done)));
        known.insert(key, done);
    }
    return known.value(key);
}

// A configuration whose save was cut off right after its first image took its place: bank.bin
// new, the other two old, the journal saying commit.
void Cut_Off_After_First_Move(const QString& conf)
{
    QVERIFY(Put_Bin_Files(conf, Image_Set("old")));
    int moves = 0;
    const Result saved = Replace_Image_Files(conf, Images_Of("new"), [&](Image_Save_Step step, const QString&) {
        return step == Image_Save_Step::Move_New && moves++ == 1 ? Image_Save_Turn::Stop : Image_Save_Turn::Go_On;
    });
    QVERIFY(!saved.ok());
    QCOMPARE(Read_File(conf + "/bin/bank.bin"), QByteArray("new bank.bin"));
    QCOMPARE(Read_File(conf + "/bin/bankK1.bin"), QByteArray("old bankK1.bin"));
}

QByteArray Sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

} // namespace

class Test_Image_Journal : public QObject
{
    Q_OBJECT

private slots:
    void a_save_cut_off_after_any_step_leaves_one_set_data();
    void a_save_cut_off_after_any_step_leaves_one_set();
    void leftovers_found_on_disk_data();
    void leftovers_found_on_disk();
    void every_reader_finishes_a_cut_off_save_first_data();
    void every_reader_finishes_a_cut_off_save_first();
    void nothing_to_finish_takes_no_lock();
    void a_save_killed_at_any_moment_leaves_one_set();
    void readers_leave_a_running_save_alone();
};

void Test_Image_Journal::a_save_cut_off_after_any_step_leaves_one_set_data()
{
    QTest::addColumn<QStringList>("previous"); // the images before the save
    QTest::addColumn<QString>("failing");      // the image whose move the file system refuses
    QTest::addColumn<int>("stop_at");          // the step before which the save is killed
    const QList<std::pair<QByteArray, QStringList>> previous_sets = {
        {"earlier set", Image_File_Names()},
        {"no earlier images", {}},
        {"only bank.bin earlier", {"bank.bin"}},
    };
    for (const auto& [tag, previous] : previous_sets) {
        for (const QString& failing : QStringList{QString(), "bank.bin", "bankK1.bin", "bankK2.bin"}) {
            const Step_List steps = Steps_Of_A_Save(previous, failing);
            for (int stop = 0; stop <= steps.size(); ++stop) {
                const QString where = stop < steps.size()
                                          ? "before " + Step_Name(steps[stop].first) + ' ' + steps[stop].second
                                          : QStringLiteral("never stopped");
                QTest::addRow("%s, %s, %s", tag.constData(),
                              failing.isEmpty() ? "no failure" : qPrintable(failing + " refused"), qPrintable(where))
                    << previous << failing << stop;
            }
        }
    }
}

// The save is killed before each of its steps in turn (and also when a move is refused and it
// undoes); then the recovery is killed before each of its steps in turn, and finished by a third
// run. The outcome is the set the journal last decided, whole, and nothing else is left in bin.
// A later save that fails leaves that set too, and one that succeeds replaces it whole.
void Test_Image_Journal::a_save_cut_off_after_any_step_leaves_one_set()
{
    QFETCH(QStringList, previous);
    QFETCH(QString, failing);
    QFETCH(int, stop_at);
    const auto dir = Scratch_Folder();
    const QString conf = dir->path();
    QVERIFY(Put_Bin_Files(conf, Image_Set("old", previous)));

    Step_List done;
    const Result saved = Replace_Image_Files(conf, Images_Of("new"), Watch(stop_at, failing, &done));
    const QByteArray decided = Decided(done);
    const Files expected = decided == "new" ? Image_Set("new") : Image_Set("old", previous);
    const Step_List steps = Steps_Of_A_Save(previous, failing);
    if (stop_at < steps.size()) {
        // Killed while removing what is no longer needed, the save had already succeeded.
        QVERIFY(!saved.ok() || steps[stop_at].first == Image_Save_Step::Remove_Leftover);
    } else if (failing.isEmpty()) {
        QVERIFY2(saved.ok(), qPrintable(saved.error()));
        QCOMPARE(Bin_Files(conf), Image_Set("new"));
    } else {
        // The refused move is the failure reported, and the previous set is back.
        QVERIFY(!saved.ok());
        QVERIFY2(saved.error().contains(QDir::toNativeSeparators(Image_Folder(conf) + '/' + failing)),
                 qPrintable(saved.error()));
        QCOMPARE(Bin_Files(conf), Image_Set("old", previous));
    }

    const Files cut_off = Bin_Files(conf);
    for (int recovery_stop = 0;; ++recovery_stop) {
        QVERIFY(Put_Bin_Files(conf, cut_off));
        Step_List recovered;
        const Result first = Finish_Interrupted_Image_Save(conf, Watch(recovery_stop, {}, &recovered));
        const bool stopped = !first.ok();
        const Result second = Finish_Interrupted_Image_Save(conf);
        QVERIFY2(second.ok(), qPrintable(second.error()));
        QVERIFY2(Bin_Files(conf) == expected, qPrintable(QStringLiteral("recovery stopped before its step %1: %2")
                                                             .arg(recovery_stop)
                                                             .arg(Describe(Bin_Files(conf)))));
        if (!stopped) {
            break;
        }
    }

    // A later save that fails at its last new image leaves the set the journal decided.
    QVERIFY(Put_Bin_Files(conf, cut_off));
    const Result later = Replace_Image_Files(conf, Images_Of("later"), [](Image_Save_Step step, const QString& file) {
        return step == Image_Save_Step::Write_New && file == "bankK2.bin" ? Image_Save_Turn::Fail
                                                                          : Image_Save_Turn::Go_On;
    });
    QVERIFY(!later.ok());
    QCOMPARE(Bin_Files(conf), expected);
    QVERIFY(Replace_Image_Files(conf, Images_Of("later")).ok());
    QCOMPARE(Bin_Files(conf), Image_Set("later"));
}

void Test_Image_Journal::leftovers_found_on_disk_data()
{
    // Files in bin before the recovery, name=content; the expected files after it; empty when the
    // recovery must refuse and leave everything as it is.
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    const QStringList old_set{"bank.bin=A", "bankK1.bin=A", "bankK2.bin=A"};
    const QStringList new_set{"bank.bin=B", "bankK1.bin=B", "bankK2.bin=B"};

    // The earlier way of saving: new files written as name.new, then image by image the target
    // moved aside to name.old and the new file into its place, then the .old files removed.
    QTest::newRow("earlier way, writing") << old_set + QStringList{"bank.bin.new=B", "bankK1.bin.new=B"} << old_set;
    QTest::newRow("earlier way, bank.bin moved aside")
        << QStringList{"bank.bin.old=A",   "bank.bin.new=B", "bankK1.bin=A",
                       "bankK1.bin.new=B", "bankK2.bin=A",   "bankK2.bin.new=B"}
        << old_set;
    QTest::newRow("earlier way, bank.bin replaced")
        << QStringList{"bank.bin=B",       "bank.bin.old=A", "bankK1.bin=A",
                       "bankK1.bin.new=B", "bankK2.bin=A",   "bankK2.bin.new=B"}
        << old_set;
    QTest::newRow("earlier way, bankK1.bin moved aside")
        << QStringList{"bank.bin=B",       "bank.bin.old=A", "bankK1.bin.old=A",
                       "bankK1.bin.new=B", "bankK2.bin=A",   "bankK2.bin.new=B"}
        << old_set;
    QTest::newRow("earlier way, bankK1.bin replaced")
        << QStringList{"bank.bin=B",       "bank.bin.old=A", "bankK1.bin=B",
                       "bankK1.bin.old=A", "bankK2.bin=A",   "bankK2.bin.new=B"}
        << old_set;
    QTest::newRow("earlier way, bankK2.bin moved aside")
        << QStringList{"bank.bin=B",       "bank.bin.old=A",   "bankK1.bin=B",
                       "bankK1.bin.old=A", "bankK2.bin.old=A", "bankK2.bin.new=B"}
        << old_set;
    QTest::newRow("earlier way, all replaced")
        << new_set + QStringList{"bank.bin.old=A", "bankK1.bin.old=A", "bankK2.bin.old=A"} << new_set;
    QTest::newRow("earlier way, removing moved-aside files") << new_set + QStringList{"bankK2.bin.old=A"} << new_set;
    // Killed while removing the .old files, then again while writing the next set: the .old files
    // are older than the images in place.
    QTest::newRow("earlier way, cut off twice")
        << new_set + QStringList{"bank.bin.new=C", "bankK1.bin.old=A", "bankK2.bin.old=A"} << new_set;
    QTest::newRow("earlier way, a lone image aside")
        << QStringList{"bank.bin=A", "bankK1.bin.old=A", "bankK2.bin=A"} << old_set;

    // This way, as found on disk.
    QTest::newRow("journal commit, nothing moved yet")
        << old_set + QStringList{"bank.bin.new=B",          "bankK1.bin.new=B",    "bankK2.bin.new=B",
                                 "bank.bin.backup=A",       "bankK1.bin.backup=A", "bankK2.bin.backup=A",
                                 ".images-journal=commit\n"}
        << new_set;
    QTest::newRow("journal commit, an image with no previous file")
        << QStringList{"bank.bin=B",          "bankK1.bin=A",
                       "bankK1.bin.backup=A", "bankK1.bin.new=B",
                       "bankK2.bin.new=B",    ".images-journal=commit\nabsent bank.bin\nabsent bankK2.bin\n"}
        << new_set;
    QTest::newRow("journal undo, one restored")
        << QStringList{"bank.bin=A",       "bankK1.bin=B",        "bankK1.bin.backup=A",   "bankK2.bin=A",
                       "bankK2.bin.new=B", "bankK2.bin.backup=A", ".images-journal=undo\n"}
        << old_set;
    QTest::newRow("journal undo, an image with no previous file")
        << QStringList{"bank.bin=B", "bankK1.bin=B", "bankK2.bin.new=B",
                       ".images-journal=undo\nabsent bank.bin\n"
                       "absent bankK1.bin\nabsent bankK2.bin\n"}
        << QStringList();
    QTest::newRow("no journal, backups and new files")
        << old_set + QStringList{"bank.bin.backup=A", "bank.bin.new=B"} << old_set;
    // A journal that says neither: which set is meant cannot be known, so nothing is touched.
    QTest::newRow("damaged journal") << QStringList{"bank.bin=B", "bankK1.bin.new=B", ".images-journal=comm"}
                                     << QStringList{"refused"};
    QTest::newRow("journal naming another file")
        << QStringList{"bank.bin=B", "bankK1.bin.new=B", ".images-journal=commit\nabsent ../ParGen.xml\n"}
        << QStringList{"refused"};
}

void Test_Image_Journal::leftovers_found_on_disk()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    const auto files_of = [](const QStringList& list) {
        Files files;
        for (const QString& file : list) {
            files.insert(file.section(u'=', 0, 0), file.section(u'=', 1).toLatin1());
        }
        return files;
    };
    const auto dir = Scratch_Folder();
    QVERIFY(Put_Bin_Files(dir->path(), files_of(before)));
    const Result finished = Finish_Interrupted_Image_Save(dir->path());
    if (after == QStringList{"refused"}) {
        QVERIFY(!finished.ok());
        QVERIFY2(finished.error().contains(".images-journal"), qPrintable(finished.error()));
        QCOMPARE(Bin_Files(dir->path()), files_of(before));
        return;
    }
    QVERIFY2(finished.ok(), qPrintable(finished.error()));
    QCOMPARE(Bin_Files(dir->path()), files_of(after));
}

void Test_Image_Journal::every_reader_finishes_a_cut_off_save_first_data()
{
    QTest::addColumn<QString>("reader");
    for (const char* reader : {"fingerprints", "update record", "configuration read", "tool dump", "build", "save"}) {
        QTest::newRow(reader) << reader;
    }
}

// The save was cut off with bank.bin new and the other two old: each reader gets the new set whole,
// and the writers build on it.
void Test_Image_Journal::every_reader_finishes_a_cut_off_save_first()
{
    QFETCH(QString, reader);
    QTemporaryDir dir;
    const QString conf = dir.filePath("PROJECTS/Line1");
    QVERIFY(QDir().mkpath(conf + "/bin"));
    Cut_Off_After_First_Move(conf);
    if (QTest::currentTestFailed()) {
        return;
    }
    Files seen;
    if (reader == "fingerprints" || reader == "update record") {
        const std::array<Image_Fingerprint, 3> images =
            reader == "fingerprints" ? Image_Fingerprints(conf) : New_Update_Record(conf, Update_Mode::Serial).Images;
        for (const Image_Fingerprint& image : images) {
            QCOMPARE(image.Sha256, Sha256("new " + image.File_Name.toLatin1()));
        }
    } else if (reader == "configuration read") {
        Configuration_Content content;
        const Configuration_Result read =
            Read_Configuration_Folder(dir.filePath("PROJECTS"), "Line1", content, Configuration_Texts::Export_Failed);
        QVERIFY(read.ok());
        for (const QString& name : Image_File_Names()) {
            QCOMPARE(content.files.value("bin/" + name), "new " + name.toLatin1());
        }
    } else if (reader == "tool dump") {
        // These images are no real ones, so dump finds fault with them; it read them after the set
        // was whole.
        const Tool_Run run = Call_Tool({"dump", conf + "/bin/bank.bin", conf + "/bin/bankK1.bin"});
        QVERIFY2(run.out.contains("file: " + conf.toUtf8() + "/bin/bankK1.bin"), run.out.constData());
    } else if (reader == "build" || reader == "save") {
        TBank_Images images;
        QVERIFY(Create_Banks(dir.filePath("none.xml"), images).ok());
        const Result written =
            reader == "build" ? Build_Configuration_Images(conf, conf + "/ParGen.xml") : Save_Banks(conf, images);
        QVERIFY2(written.ok(), qPrintable(written.error()));
        QCOMPARE(Bin_Files(conf),
                 (Files{{"bank.bin", images.Bank}, {"bankK1.bin", images.BankK1}, {"bankK2.bin", images.BankK2}}));
        return;
    }
    QCOMPARE(Bin_Files(conf), Image_Set("new"));
}

// Most reads find nothing interrupted: they do not wait for a folder that another program holds.
void Test_Image_Journal::nothing_to_finish_takes_no_lock()
{
    QTemporaryDir dir;
    QVERIFY(Put_Bin_Files(dir.path(), Image_Set("old")));
    Folder_Lock other(dir.path());
    QVERIFY(other.Acquire().ok());
    QVERIFY(Settle_Image_Files(dir.path()).ok());
    QVERIFY(Settle_Image_Files(dir.filePath("no such configuration")).ok());
    QCOMPARE(Bin_Files(dir.path()), Image_Set("old"));
}

// Two processes save a configuration's images from two different ParGen.xml, again and again, and
// are killed with SIGKILL at a random moment; then the recovery runs (in this process, or as the
// first thing the tool's next command does). Every time the three images come from one build.
void Test_Image_Journal::a_save_killed_at_any_moment_leaves_one_set()
{
#ifndef Q_OS_UNIX
    QSKIP("The processes are killed with SIGKILL, which this system does not have");
#else
    QTemporaryDir dir;
    const QString conf = dir.filePath("Line1");
    QVERIFY(QDir().mkpath(conf + "/bin"));
    const QString pargen_a = QStringLiteral(SW58302_FIXTURES "/image/full/ParGen.xml");
    const QString pargen_b = dir.filePath("defaults/ParGen.xml"); // missing: the device defaults
    QList<Files> builds;
    for (const QString& pargen : {pargen_a, pargen_b}) {
        TBank_Images images;
        QVERIFY(Create_Banks(pargen, images).ok());
        builds.append({{"bank.bin", images.Bank}, {"bankK1.bin", images.BankK1}, {"bankK2.bin", images.BankK2}});
    }
    QVERIFY(builds[0] != builds[1]);

    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("random seed %u", seed);
    QRandomGenerator random(seed);
    constexpr int kRounds = 100;
    int interrupted = 0;
    int journals = 0;
    for (int round = 0; round < kRounds; ++round) {
        QProcess first;
        QProcess second;
        first.start(QStringLiteral(SW58302_FILE_WORKER), {"save-images", conf, pargen_a, pargen_b});
        second.start(QStringLiteral(SW58302_FILE_WORKER), {"save-images", conf, pargen_b, pargen_a});
        QVERIFY(first.waitForReadyRead(10000) && second.waitForReadyRead(10000));
        QThread::msleep(random.bounded(1, 60));
        first.kill();
        QThread::msleep(random.bounded(0, 15));
        second.kill();
        QVERIFY(first.waitForFinished(10000) && second.waitForFinished(10000));

        const Files left = Bin_Files(conf);
        interrupted += left == builds[0] || left == builds[1] ? 0 : 1;
        journals += left.contains(".images-journal") ? 1 : 0;
        // A worker killed between making the folder's lock file and writing its process id into it
        // leaves the file empty, which the lock takes over only once it is older than its stale
        // time; this test does not wait that long.
        const QString lock_file = QDir(conf).filePath(Folder_Lock_File_Name());
        if (QFileInfo(lock_file).size() == 0 && QFile::exists(lock_file)) {
            QFile stale(lock_file);
            QVERIFY(stale.open(QIODevice::ReadWrite));
            QVERIFY(stale.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }

        if (round % 2 == 0) {
            const Result settled = Settle_Image_Files(conf);
            QVERIFY2(settled.ok(), qPrintable(settled.error()));
        } else {
            QProcess tool;
            tool.start(QStringLiteral(SW58302_TOOL), {"dump", conf + "/bin/bank.bin"});
            QVERIFY(tool.waitForFinished(30000));
        }
        const Files images = Bin_Files(conf);
        QVERIFY2(images.isEmpty() || images == builds[0] || images == builds[1],
                 qPrintable(QStringLiteral("round %1: %2").arg(round).arg(QStringList(images.keys()).join(", "))));
    }
    qInfo("%d of %d kills cut a save off, %d of them after its journal said commit or undo", interrupted, kRounds,
          journals);
    // The workers save all the time: most kills land in the middle of a save.
    QVERIFY(interrupted >= kRounds / 4);
#endif
}

// A reader that finds a save in progress in another process (its new files, its journal) waits
// for that save's lock instead of taking the save for a cut-off one: the saving process finds
// every save it made in place.
void Test_Image_Journal::readers_leave_a_running_save_alone()
{
    QTemporaryDir dir;
    const QString conf = dir.filePath("Line1");
    QVERIFY(QDir().mkpath(conf + "/bin"));
    QProcess saver;
    saver.start(QStringLiteral(SW58302_FILE_WORKER),
                {"save-and-check", conf, QStringLiteral(SW58302_FIXTURES "/image/full/ParGen.xml"),
                 dir.filePath("defaults/ParGen.xml"), "60"});
    QVERIFY(saver.waitForStarted());
    int settled = 0;
    while (!saver.waitForFinished(0)) {
        const Result result = Settle_Image_Files(conf);
        QVERIFY2(result.ok() || result.kind() == Folder_Lock::Busy, qPrintable(result.error()));
        static_cast<void>(Image_Fingerprints(conf));
        ++settled;
    }
    qInfo("%d reads while the other process saved", settled);
    QCOMPARE(saver.exitStatus(), QProcess::NormalExit);
    QVERIFY2(saver.exitCode() == 0, saver.readAllStandardError().constData());
}

QTEST_GUILESS_MAIN(Test_Image_Journal)
#include "test_image_journal.moc"
