/*
 * Checks how the program writes files that other programs and people can reach too. Its own files
 * get a fresh regular file when a link sits at their path, history appends refuse links, and
 * outputs named by the user follow links only where the Linux protected_symlinks rule would. A
 * folder lock makes every writer of a configuration folder give up with one busy message, and a
 * lock left by an ended process is taken over. The unnamed-namespace helpers build sticky folders
 * and links owned by another user id; changing owners needs root, so the tests using them skip
 * otherwise.
 */
#include "common/AtomicFile.h"
#include "common/FolderLock.h"
#include "common/HiddenCharacters.h"
#include "common/LinkSafety.h"
#include "history/UpdateHistory.h"
#include "image/USaveBincc.h"
#include "language/ULanguage.h"
#include "language/texts/SharedFileTexts.h"
#include "state/RunTexts.h"
#include "support/StaleLock.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <future>
#include <thread>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

// Files shared with other programs and people: the folder lock, links at the paths we write,
// and the escaping of characters a terminal would act on.
namespace {

#ifdef Q_OS_UNIX
// Serves as another user: the owner tests run as root, so folders and links given this id belong
// to someone other than the running user.
constexpr uid_t kNobody = 65534;

// A folder like /tmp: sticky and writable by everyone, owned by owner.
QString Shared_Folder(const QTemporaryDir& dir, const QString& name, uid_t owner)
{
    // Returns an empty path if the mode or owner cannot be set, which callers check with isEmpty;
    // a group of -1 leaves the group unchanged.
    const QString path = dir.filePath(name);
    QDir().mkpath(path);
    if (::chmod(QFile::encodeName(path).constData(), 01777) != 0
        || ::chown(QFile::encodeName(path).constData(), owner, static_cast<gid_t>(-1)) != 0) {
        return {};
    }
    return path;
}

// lchown changes the owner of the link itself, not of its target; the result is false if making
// the link or changing its owner fails.
bool Make_Link(const QString& target, const QString& link, uid_t owner)
{
    return QFile::link(target, link)
           && ::lchown(QFile::encodeName(link).constData(), owner, static_cast<gid_t>(-1)) == 0;
}
#endif

} // namespace

class Test_Shared_Files : public QObject
{
    Q_OBJECT

private slots:
    // Loads the built-in texts before any slot runs, so the Text_Table() lookups in expected error
    // messages have their words.
    void initTestCase() { Load_Default_Texts(); }

    void escapes_what_a_terminal_acts_on_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keep_line_ends");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("plain") << "Line 1, Süd" << false << "Line 1, Süd";
        // Characters below 0x20 become a backslash, x and two hex digits, so the escape character
        // no longer starts a terminal sequence.
        QTest::newRow("escape sequence") << "red\x1b[31mX" << false << "red\\x1b[31mX";
        QTest::newRow("bell and carriage return") << "a\a\rb" << false << "a\\x07\\x0db";
        QTest::newRow("line feed in a name") << "a\nb\tc" << false << "a\\x0ab\\x09c";
        // With keep_line_ends set, line feed and tab pass unchanged, unlike the same text in the
        // row above.
        QTest::newRow("line feed of a printout") << "a\nb\tc" << true << "a\nb\tc";
        // Delete, C1 controls and the bidirectional marks below become a backslash, u and four hex
        // digits.
        QTest::newRow("delete") << "a\x7f" << false << "a\\u007f";
        QTest::newRow("C1 control") << QString("a") + QChar(0x9b) + "31m" << false << "a\\u009b31m";
        QTest::newRow("right-to-left override")
            << QString("abc") + QChar(0x202e) + "txt.exe" << false << "abc\\u202etxt.exe";
        QTest::newRow("left-to-right mark") << QString(QChar(0x200e)) << false << "\\u200e";
        QTest::newRow("right-to-left mark") << QString(QChar(0x200f)) << false << "\\u200f";
        QTest::newRow("embedding") << QString(QChar(0x202a)) << false << "\\u202a";
        // Bidirectional isolates are escaped even when line ends are kept.
        QTest::newRow("isolate") << QString(QChar(0x2066)) + QChar(0x2069) << true << "\\u2066\\u2069";
        QTest::newRow("arabic letter mark") << QString(QChar(0x061c)) << false << "\\u061c";
        // The zero width joiner is not among the escaped characters and stays as it is.
        QTest::newRow("zero width joiner stays") << QString(QChar(0x200d)) << false << QString(QChar(0x200d));
    }

    void escapes_what_a_terminal_acts_on()
    {
        QFETCH(QString, text);
        QFETCH(bool, keep_line_ends);
        QFETCH(QString, escaped);
        QCOMPARE(Escape_Hidden_Characters(text, keep_line_ends), escaped);
    }

    void own_files_replace_a_link_instead_of_writing_through_it()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("elsewhere.txt");
        QVERIFY(Write_File(target, "someone else's file"));
        const QString own = dir.filePath("conf/ParGen.xml");
        QDir().mkpath(dir.filePath("conf"));
        QVERIFY(QFile::link(target, own));
        // The default kind of write puts a regular file in place of the link instead of writing
        // into the file the link names.
        QVERIFY(Write_File_Atomically(own, "<Par_Gen/>").ok());
        QCOMPARE(Read_File_Or_Missing(target), QByteArray("someone else's file"));
        QVERIFY(!Is_Link(own));
        QCOMPARE(Read_File_Or_Missing(own), QByteArray("<Par_Gen/>"));

        // A link that points nowhere is replaced as well, and nothing appears at its target.
        const QString dangling = dir.filePath("conf/Tessaly.xml");
        // The link names a file that does not exist; the write must not create it.
        QVERIFY(QFile::link(dir.filePath("planted.txt"), dangling));
        QVERIFY(Write_File_Atomically(dangling, "<Conf_Settings/>").ok());
        QVERIFY(!QFileInfo::exists(dir.filePath("planted.txt")));
        QCOMPARE(Read_File_Or_Missing(dangling), QByteArray("<Conf_Settings/>"));
    }

    void the_history_is_never_appended_through_a_link()
    {
#ifndef Q_OS_UNIX
        QSKIP("QFile::link makes a shortcut here, which is a file of its own, not a link");
#endif
        QTemporaryDir dir;
        const QString target = dir.filePath("victim.csv");
        QVERIFY(Write_File(target, "victim\n"));
        const QString conf = dir.filePath("Line1");
        QDir().mkpath(conf);
        // The folder's history file is made a link to another file before anything is appended.
        QVERIFY(QFile::link(target, Update_History_Path(conf)));
        Update_Record record;
        record.When = QDateTime::currentDateTime();
        const Result appended = Append_Update_Record(conf, record);
        QVERIFY(!appended.ok());
        // The refusal gives the path with native separators, and the linked file keeps its
        // content.
        QCOMPARE(appended.error(), QStringLiteral("%1 is a link. The program does not write its own files through "
                                                  "links; nothing was written.")
                                       .arg(QDir::toNativeSeparators(Update_History_Path(conf))));
        QCOMPARE(Read_File_Or_Missing(target), QByteArray("victim\n"));
    }

    void named_outputs_follow_links_as_protected_symlinks_allow_data()
    {
        QTest::addColumn<bool>("sticky_folder");
        QTest::addColumn<bool>("folder_of_nobody");
        QTest::addColumn<bool>("link_of_nobody");
        QTest::addColumn<bool>("followed");
        // In a sticky folder a link is followed only if it belongs to the writer or to the
        // folder's owner; in a folder that is not shared, any link is followed.
        QTest::newRow("own link in a sticky folder") << true << false << false << true;
        QTest::newRow("another user's link in a sticky folder") << true << false << true << false;
        QTest::newRow("link of the sticky folder's owner") << true << true << true << true;
        QTest::newRow("another user's link in a private folder") << false << false << true << true;
    }

    void named_outputs_follow_links_as_protected_symlinks_allow()
    {
#ifndef Q_OS_UNIX
        QSKIP("Links of other users in shared folders are a Unix matter");
#else
        QFETCH(bool, sticky_folder);
        QFETCH(bool, folder_of_nobody);
        QFETCH(bool, link_of_nobody);
        QFETCH(bool, followed);
        // Giving a folder or link to another user id needs root, so the rows skip for other users.
        if (::geteuid() != 0) {
            QSKIP("Making a link of another user needs root");
        }
        QTemporaryDir dir;
        QString folder = dir.filePath("private");
        if (sticky_folder) {
            folder = Shared_Folder(dir, "tmp", folder_of_nobody ? kNobody : ::geteuid());
            QVERIFY(!folder.isEmpty());
        } else {
            QDir().mkpath(folder);
        }
        const QString target = dir.filePath("victim.txt");
        QVERIFY(Write_File(target, "victim"));
        const QString named = QDir(folder).filePath("report.html");
        QVERIFY(Make_Link(target, named, link_of_nobody ? kNobody : ::geteuid()));

        // Named_By_User selects the link rule for outputs the user chose, unlike the default kind
        // used for the program's own files.
        const Result written = Write_File_Atomically(named, "<html/>", Output_Kind::Named_By_User);
        QCOMPARE(written.ok(), followed);
        if (followed) {
            QCOMPARE(Read_File_Or_Missing(target), QByteArray("<html/>"));
        } else {
            // A refusal uses the translated refusal text with the path filled in, leaves the
            // target untouched and keeps the link in place.
            QCOMPARE(written.error(), Text_Table()[Shared_File_Text::Link_Refused].arg(named));
            QCOMPARE(Read_File_Or_Missing(target), QByteArray("victim"));
            QVERIFY(Is_Link(named));
        }
#endif
    }

    void a_refused_link_anywhere_in_a_chain_refuses()
    {
#ifndef Q_OS_UNIX
        QSKIP("Links of other users in shared folders are a Unix matter");
#else
        if (::geteuid() != 0) {
            QSKIP("Making a link of another user needs root");
        }
        QTemporaryDir dir;
        const QString shared = Shared_Folder(dir, "tmp", ::geteuid());
        QVERIFY(!shared.isEmpty());
        const QString target = dir.filePath("victim.txt");
        QVERIFY(Write_File(target, "victim"));
        // Our own link in a private folder names a planted one in the shared folder.
        const QString planted = QDir(shared).filePath("planted");
        QVERIFY(Make_Link(target, planted, kNobody));
        QDir().mkpath(dir.filePath("mine"));
        const QString own = dir.filePath("mine/export.zip");
        // The target is relative to the link's own folder, so the chain runs from mine/export.zip
        // through tmp/planted, which belongs to the other user, to the victim file.
        QVERIFY(QFile::link("../tmp/planted", own));
        const Result written = Write_File_Atomically(own, "zip", Output_Kind::Named_By_User);
        QVERIFY(!written.ok());
        // The error names the planted link that was refused, not the first link of the chain.
        QVERIFY2(written.error().startsWith(planted + " is a link that belongs to another user"),
                 qPrintable(written.error()));
        QCOMPARE(Read_File_Or_Missing(target), QByteArray("victim"));
#endif
    }

    void a_held_lock_stops_every_writer_of_the_folder()
    {
        QTemporaryDir dir;
        const QString conf = dir.filePath("Line1");
        QVERIFY(Write_File(conf + "/ParGen.xml", "<Par_Gen/>"));
        QVERIFY(Write_File(conf + "/bin/bank.bin", "old image"));
        QVERIFY(Write_File(Update_History_Path(conf), ""));
        // Kept to show that the refused append leaves the history file byte for byte as it was.
        const QByteArray history_before = Read_File_Or_Missing(Update_History_Path(conf));

        Folder_Lock other(conf);
        QVERIFY(other.Acquire().ok());
        // Every refused writer must give this same text followed by the folder's path with native
        // separators.
        const QString busy = Text_Table()[Shared_File_Text::Lock_Busy] + QDir::toNativeSeparators(conf);

        // A shortened wait belongs to its lock alone: the writers below wait their default.
        Folder_Lock second(conf, 150);
        // This lock waits 150 milliseconds and then gives up with the kind Busy, because other
        // still holds the folder.
        const Result locked = second.Acquire();
        QVERIFY(!locked.ok());
        QCOMPARE(locked.kind(), Folder_Lock::Busy);
        QCOMPARE(locked.error(), busy);

        // Building images and appending history also take the folder lock; both must give up
        // without touching bank.bin or the history.
        const Result built = Build_Configuration_Images(conf, conf + "/ParGen.xml");
        QCOMPARE(built.error(), busy);
        QCOMPARE(Read_File_Or_Missing(conf + "/bin/bank.bin"), QByteArray("old image"));

        Update_Record record;
        record.When = QDateTime::currentDateTime();
        QCOMPARE(Append_Update_Record(conf, record).error(), busy);
        QCOMPARE(Read_File_Or_Missing(Update_History_Path(conf)), history_before);
    }

    // A lock's wait is its own: after a lock with a shortened wait gave up, the next writer still
    // waits its few seconds and gets the folder once the holder is done.
    void a_shortened_wait_belongs_to_its_lock_alone()
    {
        QTemporaryDir dir;
        const QString conf = dir.filePath("Line1");
        QVERIFY(Write_File(conf + "/ParGen.xml", "<Par_Gen/>"));
        // Set once the thread has tried its lock, so the impatient lock below never runs before
        // the folder is held; it is set even if acquiring fails, so the wait cannot hang.
        std::promise<void> held;
        std::thread holder([&] {
            Folder_Lock other(conf);
            const bool acquired = other.Acquire().ok();
            held.set_value();
            if (acquired) {
                // Holding for longer than 150 milliseconds makes the impatient lock fail, while
                // the build, with its default wait, must get the folder once the thread's lock is
                // gone.
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            }
        });
        held.get_future().wait();
        const Result impatient = Folder_Lock(conf, 150).Acquire();
        const Result built = Build_Configuration_Images(conf, conf + "/ParGen.xml");
        // Joined before any check, because a failing QCOMPARE returns from the slot, and
        // destroying a thread that is still joinable ends the program.
        holder.join();
        QCOMPARE(impatient.kind(), Folder_Lock::Busy);
        QVERIFY2(built.ok(), qPrintable(built.error()));
        QVERIFY(QFile::exists(conf + "/bin/bank.bin"));
    }

    void a_lock_left_by_an_ended_process_is_taken_over()
    {
        QTemporaryDir dir;
        // A lock file left by a process that no longer runs must be taken over within the short
        // 150 millisecond wait.
        QVERIFY(Write_Lock_Of_An_Ended_Process(dir.filePath(Folder_Lock_File_Name())));
        Folder_Lock lock(dir.path(), 150);
        QVERIFY(lock.Acquire().ok());
        QVERIFY(lock.Held());
    }
};

// Qt Test's main without a GUI application; the moc include is needed for the Q_OBJECT class in
// this file.
QTEST_GUILESS_MAIN(Test_Shared_Files)
#include "test_shared_files.moc"
