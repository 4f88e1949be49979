#include "configurations/ConfigurationOperations.h"

#include "common/BoundedFile.h"
#include "common/ConfigurationWork.h"
#include "common/FolderLock.h"
#include "common/ImageFiles.h"
#include "common/PathNames.h"
#include "configurations/ConfigurationFolders.h"
#include "configurations/StagingFolder.h"
#include "language/ULanguage.h"
#include "language/texts/SharedFileTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

bool Move_To_System_Trash(const QString& path, const Move_To_Trash_Function& move_to_trash)
{
    if (move_to_trash) {
        return move_to_trash(path);
    }
    QString in_trash;
    if (!QFile::moveToTrash(path, &in_trash)) {
        return false;
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // Where Qt cannot set up the freedesktop trash it may still "succeed" by moving the folder into
    // files/ under the working folder. Only a real trash (.../Trash/files or .../.Trash-uid/files) counts;
    // anything else is moved back and our own trash takes the folder.
    const QFileInfo moved(in_trash);
    const QDir files = moved.dir();
    QDir trash = files;
    if (files.dirName() != QLatin1String("files") || !trash.cdUp()
        || !trash.dirName().contains(QLatin1String("Trash"))) {
        QDir().rename(in_trash, path);
        QFile::remove(
            QDir(trash.filePath(QStringLiteral("info"))).filePath(moved.fileName() + QStringLiteral(".trashinfo")));
        trash.rmdir(QStringLiteral("info"));
        trash.rmdir(QStringLiteral("files"));
        return false;
    }
#endif
    return true;
}

// Empty when the whole file was written, else the system's reason.
QString Write_Whole_File(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()) {
        return QDir::toNativeSeparators(path) + QStringLiteral(" (") + file.errorString() + QLatin1Char(')');
    }
    file.close();
    return {};
}

// Takes the folder's lock and lets it go again: a writer in the middle of its files ends first.
// The lock is not held over the move, since Windows does not move a folder with an open file.
Configuration_Result Wait_For_Writers(const QString& projects_path, const QString& name, int failure_message)
{
    const QString folder = QDir(projects_path).filePath(name);
    Folder_Lock lock(folder);
    if (const Result locked = lock.Acquire(); !locked.ok()) {
        return locked.kind() == Folder_Lock::Busy
                   ? Configuration_Failure(Shared_File_Text::Lock_Busy, 0, QDir::toNativeSeparators(folder))
                   : Configuration_Failure(failure_message, 0, name);
    }
    return {};
}

// Work on the configuration (its update, its device check) keeps it where it is: the move is
// refused while work runs, and no work starts during the move. Windows does not move a folder
// with an open file, so there the hold ends just before the move.
Configuration_Result Hold_Against_Work(const QString& name, Work_Lock& hold, int failure_message)
{
    const Result taken = Take_Work(hold, Work_Description::Of_This_Process(QLatin1String(Work_Move), name));
    if (taken.ok()) {
        return {};
    }
    if (taken.kind() == Work_Held) {
        return Configuration_Failure(Shared_File_Text::Configuration_In_Use, 0, taken.error());
    }
    return Configuration_Failure(failure_message, 0, name);
}

void Release_Before_Move(Work_Lock& hold)
{
#ifdef Q_OS_WIN
    hold.Release();
#else
    Q_UNUSED(hold);
#endif
}

} // namespace

Configuration_Result Configuration_Failure(int message, int reason, const QString& detail)
{
    return Configuration_Result{message, reason, detail};
}

QString Configuration_Result_Text(const TText_Table& texts, const Configuration_Result& result)
{
    if (result.ok()) {
        return {};
    }
    if (result.message == Shared_File_Text::Configuration_In_Use) {
        return texts[result.message].arg(result.detail);
    }
    QString text = texts[result.message];
    if (result.reason != 0) {
        text += texts[result.reason];
    }
    return text + result.detail;
}

const QStringList& Configuration_Files()
{
    // The record travels with the settings: the update history, the last device check and the
    // report's customer, site, technician and notes.
    static const QStringList files = {QStringLiteral("ParGen.xml"),         QStringLiteral("bin/bank.bin"),
                                      QStringLiteral("bin/bankK1.bin"),     QStringLiteral("bin/bankK2.bin"),
                                      QStringLiteral("history.csv"),        QStringLiteral("device-check.json"),
                                      QStringLiteral("report-details.json")};
    return files;
}

qint64 Configuration_File_Limit(const QString& relative)
{
    if (relative == QLatin1String("ParGen.xml")) {
        return File_Limit::Xml_File;
    }
    if (relative == QLatin1String("history.csv")) {
        return File_Limit::History_File;
    }
    if (relative == QLatin1String("device-check.json")) {
        return File_Limit::Device_Check_File;
    }
    if (relative == QLatin1String("report-details.json")) {
        return File_Limit::Report_Details_File;
    }
    return File_Limit::Image_File;
}

qint64 Configuration_Content_Limit()
{
    qint64 sum = 0;
    for (const QString& relative : Configuration_Files()) {
        sum += Configuration_File_Limit(relative);
    }
    return sum;
}

int New_Configuration_Name_Problem(const QString& projects_path, const QString& name, const QString& renamed_from)
{
    return New_Configuration_Message(Check_New_Configuration_Name(projects_path, name, renamed_from));
}

bool Configuration_Exists(const QString& projects_path, const QString& name)
{
    return Is_Single_Path_Component(name) && QFileInfo(QDir(projects_path).filePath(name)).isDir();
}

Configuration_Result Read_Configuration_Folder(const QString& projects_path, const QString& name,
                                               Configuration_Content& content, int failure_message,
                                               const QStringList& only)
{
    if (!Configuration_Exists(projects_path, name)) {
        return Configuration_Failure(Configuration_Texts::No_Such_Configuration, 0, name);
    }
    content = Configuration_Content{name, {}};
    const QDir folder(QDir(projects_path).filePath(name));
    const QStringList& wanted = only.isEmpty() ? Configuration_Files() : only;
    // The images go out as one set: a save cut off half-way is finished first.
    const bool images = std::any_of(wanted.cbegin(), wanted.cend(),
                                    [](const QString& relative) { return relative.startsWith(QLatin1String("bin/")); });
    if (const Result settled = images ? Settle_Image_Files(folder.path()) : Result(); !settled.ok()) {
        return settled.kind() == Folder_Lock::Busy
                   ? Configuration_Failure(Shared_File_Text::Lock_Busy, 0, QDir::toNativeSeparators(folder.path()))
                   : Configuration_Failure(failure_message, Configuration_Texts::Write_Failed, settled.error());
    }
    for (const QString& relative : wanted) {
        const QString path = folder.filePath(relative);
        if (!QFileInfo(path).isFile()) {
            continue;
        }
        const Bounded_Read read = Read_File_Bounded(path, Configuration_File_Limit(relative));
        if (!read.ok()) {
            return Configuration_Failure(failure_message, Configuration_Texts::Read_Failed,
                                         QDir::toNativeSeparators(path));
        }
        content.files.insert(relative, read.bytes);
    }
    return {};
}

Configuration_Result Install_Configuration(const QString& projects_path, const QString& name,
                                           const Configuration_Content& content, int failure_message)
{
    // What earlier imports that were cut off left behind goes first.
    Remove_Abandoned_Staging_Folders(projects_path);
    if (const int problem = New_Configuration_Name_Problem(projects_path, name); problem != 0) {
        return Configuration_Failure(problem);
    }
    Staging_Folder staging(projects_path);
    if (!staging.Is_Valid() || !QDir(staging.Path()).mkdir(QStringLiteral("bin"))) {
        return Configuration_Failure(failure_message, Configuration_Texts::Folder_Failed,
                                     QDir::toNativeSeparators(projects_path));
    }
    const QDir target(staging.Path());
    for (auto file = content.files.cbegin(); file != content.files.cend(); ++file) {
        if (!Configuration_Files().contains(file.key())) {
            return Configuration_Failure(failure_message, Configuration_Texts::Foreign_Entry, file.key());
        }
        const QString error = Write_Whole_File(target.filePath(file.key()), file.value());
        if (!error.isEmpty()) {
            return Configuration_Failure(failure_message, Configuration_Texts::Write_Failed, error);
        }
    }
    // The last step: the folder appears under its name complete or not at all.
    if (!QDir(projects_path).rename(QFileInfo(staging.Path()).fileName(), name)) {
        return Configuration_Failure(Configuration_Texts::Name_Not_Valid);
    }
    staging.Keep();
    return {};
}

Configuration_Result Duplicate_Configuration(const QString& projects_path, const QString& name, const QString& new_name)
{
    // A copy has the settings only: the images were built for the original's device, and the
    // history, check and report details are the original's record. Only what is copied is read.
    Configuration_Content content;
    if (Configuration_Result read = Read_Configuration_Folder(
            projects_path, name, content, Configuration_Texts::Copy_Failed, {QStringLiteral("ParGen.xml")});
        !read.ok()) {
        return read;
    }
    return Install_Configuration(projects_path, new_name, content, Configuration_Texts::Copy_Failed);
}

Configuration_Result Rename_Configuration(const QString& projects_path, const QString& name, const QString& new_name)
{
    if (!Configuration_Exists(projects_path, name)) {
        return Configuration_Failure(Configuration_Texts::No_Such_Configuration, 0, name);
    }
    if (const int problem = New_Configuration_Name_Problem(projects_path, new_name, name); problem != 0) {
        return Configuration_Failure(problem);
    }
    Work_Lock hold(Configuration_Work_Lock_Path(QDir(projects_path).filePath(name)));
    if (const Configuration_Result held = Hold_Against_Work(name, hold, Configuration_Texts::Rename_Failed);
        !held.ok()) {
        return held;
    }
    if (const Configuration_Result waited = Wait_For_Writers(projects_path, name, Configuration_Texts::Rename_Failed);
        !waited.ok()) {
        return waited;
    }
    Release_Before_Move(hold);
    QDir projects(projects_path);
    if (name.compare(new_name, Qt::CaseInsensitive) != 0) {
        if (!projects.rename(name, new_name)) {
            return Configuration_Failure(Configuration_Texts::Rename_Failed, 0, name);
        }
        return {};
    }
    // Only the case changes: a file system that ignores case may take the move for one onto
    // itself and keep the old spelling, so the folder goes by a hidden name of its own first.
    const QString aside = QStringLiteral(".renaming-") + new_name;
    if (!projects.rename(name, aside)) {
        return Configuration_Failure(Configuration_Texts::Rename_Failed, 0, name);
    }
    if (!projects.rename(aside, new_name)) {
        projects.rename(aside, name);
        return Configuration_Failure(Configuration_Texts::Rename_Failed, 0, name);
    }
    return {};
}

Configuration_Result Delete_Configuration(const QString& projects_path, const QString& name, const QDateTime& now,
                                          const Move_To_Trash_Function& move_to_trash)
{
    if (!Configuration_Exists(projects_path, name)) {
        return Configuration_Failure(Configuration_Texts::No_Such_Configuration, 0, name);
    }
    Work_Lock hold(Configuration_Work_Lock_Path(QDir(projects_path).filePath(name)));
    if (const Configuration_Result held = Hold_Against_Work(name, hold, Configuration_Texts::Delete_Failed);
        !held.ok()) {
        return held;
    }
    if (const Configuration_Result waited = Wait_For_Writers(projects_path, name, Configuration_Texts::Delete_Failed);
        !waited.ok()) {
        return waited;
    }
    Release_Before_Move(hold);
    QDir projects(projects_path);
    const QString path = projects.filePath(name);
    if (Move_To_System_Trash(path, move_to_trash)) {
        return {};
    }
    // No system trash here: keep the folder in a trash of our own, with the time in its name so
    // that deleting the same name twice keeps both. Hyphens, not colons: Windows refuses colons.
    const QString trash_name = QStringLiteral(".trash");
    if (!projects.mkpath(trash_name)) {
        return Configuration_Failure(Configuration_Texts::Delete_Failed, Configuration_Texts::Trash_Failed,
                                     QDir::toNativeSeparators(projects.filePath(trash_name)));
    }
    const QDir trash(projects.filePath(trash_name));
    const QString stamp = name + QLatin1Char(' ') + now.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    QString target = stamp;
    for (int copy = 2; QFileInfo::exists(trash.filePath(target)); ++copy) {
        target = stamp + QStringLiteral(" (%1)").arg(copy);
    }
    if (!projects.rename(name, trash.filePath(target))) {
        return Configuration_Failure(Configuration_Texts::Delete_Failed, Configuration_Texts::Trash_Failed,
                                     QDir::toNativeSeparators(trash.filePath(target)));
    }
    return {};
}
