#pragma once

#include <QString>
#include <QStringList>

// Rules of the configuration folders under PROJECTS, kept apart from the dialogs.

enum class New_Configuration_Outcome
{
    Created,
    Empty_Name,     // message 107
    Already_Exists, // message 106
    Not_Valid,      // message 105: not a plain folder name, or the folder cannot be created
};

// The name rules of a new configuration, without touching the file system: Created when name
// may be used.
New_Configuration_Outcome Check_New_Configuration_Name(const QString& projects_path, const QString& name);

// The text-table entry of the message of a refused name (105, 106 or 107), 0 for Created.
int New_Configuration_Message(New_Configuration_Outcome outcome);

// Creates Projects_Path/name with an empty "bin" folder inside. The name is taken as typed.
New_Configuration_Outcome Create_Configuration_Folder(const QString& projects_path, const QString& name);

// The configurations under projects_path: its subfolders, not hidden ones, sorted by
// Natural_Compare. A missing folder gives an empty list.
QStringList Existing_Configurations(const QString& projects_path);

// Orders names as a person reads them: words by the locale's collation without regard to case
// (QCollator: "ärger" before "Zeta"), and runs of digits by their number ("Line 2" before
// "Line 10"). Negative, zero or positive like QString::compare;
// zero only for equal names.
int Natural_Compare(const QString& a, const QString& b);

// The name a copy of name is offered: "NAME (2)", or the next number not taken under
// projects_path (a copy of "NAME (2)" is offered "NAME (3)").
QString Next_Free_Copy_Name(const QString& projects_path, const QString& name);

// Index of the first entry equal to name with the ASCII letters taken as upper case, or -1.
int Search_Configuration(const QStringList& names, const QString& name);
