#pragma once

#include "language/texts/ConfigurationTexts.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class TText_Table;

// Outcome of an operation on the configuration folders. A failed operation leaves the folders as
// they were; its text is the text-table entry message, then the entry reason (when set), then
// detail (a name or the system's own words), joined without separators of their own.
struct Configuration_Result
{
    int message = 0; // 0 when the operation succeeded
    int reason = 0;
    QString detail;

    bool ok() const { return message == 0; }
};

Configuration_Result Configuration_Failure(int message, int reason = 0, const QString& detail = {});
QString Configuration_Result_Text(const TText_Table& texts, const Configuration_Result& result);

// The files a configuration folder holds, relative to it, with "/" between folders.
const QStringList& Configuration_Files();

// The most the program reads of the configuration file relative (see Configuration_Files()).
qint64 Configuration_File_Limit(const QString& relative);

// The sum of the limits of all files a configuration holds: the most a legal configuration holds.
qint64 Configuration_Content_Limit();

// What a configuration holds: its name and the bytes of each of its files that exist.
struct Configuration_Content
{
    QString folder;
    QMap<QString, QByteArray> files; // relative path from Configuration_Files() -> bytes
};

// The name rule (Check_New_Configuration_Name): the text-table entry of the message of the first
// rule that refuses name, or 0 when it can be used. renamed_from: the configuration being renamed.
int New_Configuration_Name_Problem(const QString& projects_path, const QString& name, const QString& renamed_from = {});

// True when projects_path holds the configuration folder name.
bool Configuration_Exists(const QString& projects_path, const QString& name);

// Reads the files of a configuration (those of Configuration_Files(), or of only when given); a
// file that cannot be read fails with failure_message. Before the images are read, a save of them
// that was cut off is finished (common/ImageFiles.h).
Configuration_Result Read_Configuration_Folder(const QString& projects_path, const QString& name,
                                               Configuration_Content& content, int failure_message,
                                               const QStringList& only = {});

// Creates the configuration name from content: the files are written into a hidden staging folder
// under projects_path, which is renamed to name only when everything is in place, so a failure
// leaves nothing behind. The "bin" folder is always created. Staging folders that earlier
// installs left when they were killed are removed first (configurations/StagingFolder.h). The name
// rules give their own messages; any other failure gives failure_message.
Configuration_Result Install_Configuration(const QString& projects_path, const QString& name,
                                           const Configuration_Content& content, int failure_message);

// A new configuration new_name with a copy of name's settings file (not its images).
Configuration_Result Duplicate_Configuration(const QString& projects_path, const QString& name,
                                             const QString& new_name);

// Rename and delete first wait for the folder's lock (common/FolderLock.h), so that no writer is
// in the middle of its files; a writer that comes after finds the folder gone and fails.
Configuration_Result Rename_Configuration(const QString& projects_path, const QString& name, const QString& new_name);

// Moves a folder to the system's trash; false when there is none.
using Move_To_Trash_Function = std::function<bool(const QString& path)>;

// Moves the configuration to the system's trash (move_to_trash, QFile::moveToTrash when empty;
// tests replace it); where there is none, into projects_path/.trash/"<name> <date time>". Never
// deletes a file.
Configuration_Result Delete_Configuration(const QString& projects_path, const QString& name,
                                          const QDateTime& now = QDateTime::currentDateTime(),
                                          const Move_To_Trash_Function& move_to_trash = {});
