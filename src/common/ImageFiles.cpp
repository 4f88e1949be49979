#include "common/ImageFiles.h"

#include "common/AtomicFile.h"
#include "common/BoundedFile.h"
#include "common/FolderLock.h"
#include "common/LinkSafety.h"
#include "common/WindowsRetry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace {

// Hidden: a leading dot keeps it out of listings and archives.
const QString kJournal = QStringLiteral(".images-journal");
const QString kNewSuffix = QStringLiteral(".new");
const QString kBackupSuffix = QStringLiteral(".backup");
// What the earlier way of saving named an image it had moved aside.
const QString kAsideSuffix = QStringLiteral(".old");

const QString kCommitWord = QStringLiteral("commit");
const QString kUndoWord = QStringLiteral("undo");
// A line per image that had no previous file: an undo removes it instead of restoring it.
const QString kAbsentWord = QStringLiteral("absent ");

// A journal names three files at most.
constexpr qint64 kJournalLimit = 1024;

bool Present(const QString& path)
{
    return QFileInfo::exists(path) || Is_Link(path);
}

// Moves from over to in one step, replacing a file at to: a reader sees the one or the other.
Result Move_Over(const QString& from, const QString& to)
{
    // A reader of the images may hold the target open for a moment.
    std::error_code error;
    Retry_While_Windows_Refuses([&] {
        // QFile::rename does not replace; std::filesystem::rename does, on every system.
        std::filesystem::rename(QFileInfo(from).filesystemFilePath(), QFileInfo(to).filesystemFilePath(), error);
        return !error;
    });
    if (error) {
        return Result::Failure(QString::fromLocal8Bit(error.message()));
    }
    return {};
}

Result Remove(const QString& path)
{
    if (!Present(path)) {
        return {};
    }
    QFile file(path);
    if (!file.remove()) {
        return Result::Failure(file.errorString());
    }
    return {};
}

struct Journal
{
    bool commit = false;
    QStringList absent; // the images that had no previous file
};

QByteArray Journal_Text(const Journal& journal)
{
    QString text = (journal.commit ? kCommitWord : kUndoWord) + QLatin1Char('\n');
    for (const QString& name : journal.absent) {
        text += kAbsentWord + name + QLatin1Char('\n');
    }
    return text.toUtf8();
}

bool Parse_Journal(const QByteArray& bytes, Journal& journal)
{
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty() || (lines.first() != kCommitWord && lines.first() != kUndoWord)) {
        return false;
    }
    journal.commit = lines.first() == kCommitWord;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString name = lines[i].mid(kAbsentWord.size());
        if (!lines[i].startsWith(kAbsentWord) || !Image_File_Names().contains(name)) {
            return false;
        }
        journal.absent.append(name);
    }
    return true;
}

// One save or recovery in a bin folder. Every change of a file goes through Step, which asks the
// watch first; once a watch has stopped the work, no later step changes anything.
class Image_Save
{
public:
    Image_Save(const QString& conf_path, const Image_Save_Watch& watch)
        : m_bin(Image_Folder(conf_path))
        , m_watch(watch)
    {
    }

    Result Save(const std::array<QByteArray, 3>& images);
    Result Finish();

private:
    QString Target(const QString& name) const { return m_bin.filePath(name); }
    QString New_File(const QString& name) const { return m_bin.filePath(name + kNewSuffix); }
    QString Backup(const QString& name) const { return m_bin.filePath(name + kBackupSuffix); }
    QString Aside(const QString& name) const { return m_bin.filePath(name + kAsideSuffix); }
    QString Journal_Path() const { return m_bin.filePath(kJournal); }

    // "Cannot write <path>: <reason>", the form of every failure a caller reports.
    static Result Failed(const QString& path, const QString& reason)
    {
        return Result::Failure(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), reason));
    }

    template <typename Action> Result Step(Image_Save_Step step, const QString& file, Action action)
    {
        const Image_Save_Turn turn = m_stopped ? Image_Save_Turn::Stop
                                     : m_watch ? m_watch(step, file)
                                               : Image_Save_Turn::Go_On;
        if (turn == Image_Save_Turn::Stop) {
            m_stopped = true;
            return Result::Failure(QStringLiteral("stopped"));
        }
        if (turn == Image_Save_Turn::Fail) {
            return Result::Failure(QStringLiteral("refused"));
        }
        return action();
    }

    Result Commit(const Journal& journal);
    Result Undo(const Journal& journal);
    Result Tidy_Without_Journal();
    Result Settle();
    void Remove_Leftovers(const QStringList& suffixes);

    QDir m_bin;
    Image_Save_Watch m_watch;
    bool m_stopped = false;
};

Result Image_Save::Save(const std::array<QByteArray, 3>& images)
{
    if (const Result finished = Finish(); !finished.ok()) {
        return finished;
    }
    const QStringList& names = Image_File_Names();
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        const Result written = Step(Image_Save_Step::Write_New, name, [&] {
            return Write_File_Atomically(New_File(name), images[static_cast<std::size_t>(i)]);
        });
        if (!written.ok()) {
            Remove_Leftovers({kNewSuffix});
            return Failed(Target(name), written.error());
        }
    }
    // A copy, not a move: the previous image stays in its place for readers until the new one
    // replaces it, and an undo has it to put back.
    Journal journal{true, {}};
    for (const QString& name : names) {
        const QString target = Target(name);
        // Our own files are never written through a link: the link goes, as a new image replaces it.
        if (Is_Link(target)) {
            if (const Result unlinked =
                    Step(Image_Save_Step::Write_Backup, name, [&] { return Remove_Own_File_Link(target); });
                !unlinked.ok()) {
                Remove_Leftovers({kNewSuffix, kBackupSuffix});
                return Failed(target, unlinked.error());
            }
        }
        if (!QFileInfo::exists(target)) {
            journal.absent.append(name);
            continue;
        }
        const Result copied = Step(Image_Save_Step::Write_Backup, name, [&] {
            const Bounded_Read previous = Read_File_Bounded(target, File_Limit::Image_File);
            if (previous.status == Bounded_Read::Status::Not_Regular) {
                return Result::Failure(QStringLiteral("it is not a file"));
            }
            if (!previous.ok()) {
                return Result::Failure(previous.reason);
            }
            return Write_File_Atomically(Backup(name), previous.bytes);
        });
        if (!copied.ok()) {
            Remove_Leftovers({kNewSuffix, kBackupSuffix});
            return Failed(target, copied.error());
        }
    }
    const Result decided = Step(Image_Save_Step::Write_Commit, {},
                                [&] { return Write_File_Atomically(Journal_Path(), Journal_Text(journal)); });
    if (!decided.ok()) {
        Remove_Leftovers({kNewSuffix, kBackupSuffix});
        return Failed(Journal_Path(), decided.error());
    }
    return Commit(journal);
}

Result Image_Save::Finish()
{
    if (!QFileInfo(m_bin.path()).isDir()) {
        return {};
    }
    const QString damaged = QStringLiteral("the record of an interrupted save is damaged");
    // Our own journal is never a link: one there is a damaged journal, not one to follow.
    if (Is_Link(Journal_Path())) {
        return Failed(Journal_Path(), damaged);
    }
    const Bounded_Read read = Read_File_Bounded(Journal_Path(), kJournalLimit);
    if (read.status == Bounded_Read::Status::Missing) {
        return Tidy_Without_Journal();
    }
    Journal journal;
    if (!read.ok()) {
        return Failed(Journal_Path(), read.reason);
    }
    if (!Parse_Journal(read.bytes, journal)) {
        return Failed(Journal_Path(), damaged);
    }
    return journal.commit ? Commit(journal) : Undo(journal);
}

// The journal says commit: every new file that has not yet taken its place does so now. A move
// that fails turns the save round: the journal says undo, and the previous set goes back.
Result Image_Save::Commit(const Journal& journal)
{
    for (const QString& name : Image_File_Names()) {
        if (!Present(New_File(name))) {
            continue; // in its place already
        }
        const Result moved =
            Step(Image_Save_Step::Move_New, name, [&] { return Move_Over(New_File(name), Target(name)); });
        if (moved.ok()) {
            continue;
        }
        Journal undo = journal;
        undo.commit = false;
        // Without the journal saying undo first, a kill in the middle of the undo would be
        // finished as a commit over images already put back: a mix. When even the journal cannot
        // be turned, it still says commit and the next one finishes the new set.
        const Result turned = Step(Image_Save_Step::Write_Undo, {},
                                   [&] { return Write_File_Atomically(Journal_Path(), Journal_Text(undo)); });
        if (turned.ok()) {
            static_cast<void>(Undo(undo));
        }
        return Failed(Target(name), moved.error());
    }
    return Settle();
}

// The journal says undo: every previous image that is not back in its place goes back, and an
// image that had no previous file goes.
Result Image_Save::Undo(const Journal& journal)
{
    for (const QString& name : Image_File_Names()) {
        const QString target = Target(name);
        Result restored;
        if (Present(Backup(name))) {
            restored = Step(Image_Save_Step::Restore_Backup, name, [&] { return Move_Over(Backup(name), target); });
        } else if (journal.absent.contains(name) && Present(target)) {
            restored = Step(Image_Save_Step::Restore_Backup, name, [&] { return Remove(target); });
        }
        if (!restored.ok()) {
            return Failed(target, restored.error());
        }
    }
    return Settle();
}

// The images are one set again: the journal goes, then what is left of the save.
Result Image_Save::Settle()
{
    if (const Result removed = Step(Image_Save_Step::Remove_Journal, {}, [&] { return Remove(Journal_Path()); });
        !removed.ok()) {
        return Failed(Journal_Path(), removed.error());
    }
    Remove_Leftovers({kNewSuffix, kBackupSuffix});
    return {};
}

// No journal: a save was cut off before it decided, so the images in place are one set and the
// rest is removed. The earlier way of saving moved each image aside (name.old) and its new file
// (name.new) into its place, one image after the other; cut off in the middle of those moves it
// left the first images new and the others old, and then every image moved aside goes back.
Result Image_Save::Tidy_Without_Journal()
{
    const QStringList& names = Image_File_Names();
    int aside = 0; // bit i: image i has a file moved aside
    int fresh = 0; // bit i: image i has a new file waiting
    for (qsizetype i = 0; i < names.size(); ++i) {
        aside |= Present(Aside(names[i])) ? 1 << i : 0;
        fresh |= Present(New_File(names[i])) ? 1 << i : 0;
    }
    const int all = (1 << names.size()) - 1;
    bool moving = false;
    // The moves went from the first image to the last: images 0..k moved aside, the new files of
    // k+1.. waiting, and image k possibly between its two names.
    for (qsizetype k = 0; k < names.size() && fresh != 0; ++k) {
        const int moved = (2 << k) - 1;
        const bool between = !Present(Target(names[k]));
        moving = moving || (aside == moved && (fresh == (all & ~moved) || (between && fresh == (all & ~(moved >> 1)))));
    }
    for (const QString& name : names) {
        if (Present(Aside(name)) && (moving || !Present(Target(name)))) {
            if (const Result back =
                    Step(Image_Save_Step::Restore_Backup, name, [&] { return Move_Over(Aside(name), Target(name)); });
                !back.ok()) {
                return Failed(Target(name), back.error());
            }
        }
    }
    Remove_Leftovers({kNewSuffix, kBackupSuffix, kAsideSuffix});
    return {};
}

// What could not be removed now does no harm: without a journal the next one removes it.
void Image_Save::Remove_Leftovers(const QStringList& suffixes)
{
    for (const QString& name : Image_File_Names()) {
        for (const QString& suffix : suffixes) {
            const QString path = m_bin.filePath(name + suffix);
            if (Present(path)) {
                static_cast<void>(Step(Image_Save_Step::Remove_Leftover, name, [&] { return Remove(path); }));
            }
        }
    }
}

// A leftover of any save, this way or the earlier one.
bool Shows_Interrupted_Save(const QString& bin)
{
    static const QStringList leftovers = [] {
        QStringList names{kJournal};
        for (const QString& name : Image_File_Names()) {
            names << name + kNewSuffix << name + kBackupSuffix << name + kAsideSuffix;
        }
        return names;
    }();
    const QStringList entries =
        QDir(bin).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (leftovers.contains(entry)) {
            return true;
        }
    }
    return false;
}

} // namespace

const QStringList& Image_File_Names()
{
    static const QStringList names = {QStringLiteral("bank.bin"), QStringLiteral("bankK1.bin"),
                                      QStringLiteral("bankK2.bin")};
    return names;
}

QString Image_Folder(const QString& conf_path)
{
    return QDir(conf_path).filePath(QStringLiteral("bin"));
}

QString Configuration_Of_Image(const QString& path)
{
    const QFileInfo image(path);
    const QFileInfo bin(image.absolutePath());
    if (!Image_File_Names().contains(image.fileName()) || bin.fileName() != QLatin1String("bin")) {
        return {};
    }
    return bin.absolutePath();
}

Result Replace_Image_Files(const QString& conf_path, const std::array<QByteArray, 3>& images,
                           const Image_Save_Watch& watch)
{
    return Image_Save(conf_path, watch).Save(images);
}

Result Finish_Interrupted_Image_Save(const QString& conf_path, const Image_Save_Watch& watch)
{
    return Image_Save(conf_path, watch).Finish();
}

Result Settle_Image_Files(const QString& conf_path)
{
    // Most of the time nothing was interrupted: no lock is taken then, so readers of a folder
    // that another program holds are not held up.
    if (!Shows_Interrupted_Save(Image_Folder(conf_path))) {
        return {};
    }
    Folder_Lock lock(conf_path);
    if (const Result locked = lock.Acquire(); !locked.ok()) {
        return locked;
    }
    return Finish_Interrupted_Image_Save(conf_path);
}
