#pragma once

#include <QString>
#include <QStringList>

// Rules of the configuration folders under PROJECTS, kept apart from the dialogs.

enum class New_Configuration_Outcome
{
    Created,
    Empty_Name,        // message 107
    Already_Exists,    // message 106
    Not_Valid,         // message 105: not a plain folder name, or the folder cannot be created
    Same_But_For_Case, // an existing name written in other letter case (one folder on Windows)
    Reserved_Device,   // CON, PRN, AUX, NUL, COM1-9, LPT1-9, also with an extension
    Bad_Start,         // begins with a dot (hidden, never listed) or a blank
    Bad_End,           // ends with a blank or a dot (Windows drops them)
    Hidden_Characters, // control characters or marks that turn the writing direction
};

// The one rule for the names of new configurations, the same on every system so that a
// configuration can move between them: Created when name may be used. renamed_from is the
// configuration being renamed, which a new name may equal but for case. Existing folders that
// break the rule still open and list; only new names are checked.
New_Configuration_Outcome Check_New_Configuration_Name(const QString& projects_path, const QString& name,
                                                       const QString& renamed_from = {});

// The rule on the name alone, without looking at the folders (Created, Empty_Name, Not_Valid,
// Reserved_Device, Bad_Start, Bad_End or Hidden_Characters).
New_Configuration_Outcome Check_Configuration_Name_Form(const QString& name);

// The text-table entry of the message of a refused name, 0 for Created.
int New_Configuration_Message(New_Configuration_Outcome outcome);

// True when message is one of New_Configuration_Message's: the name, not the folders, was refused.
bool Is_Name_Rule_Message(int message);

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

// Index of the entry equal to name, else of the first equal with the ASCII letters taken as upper
// case, or -1.
int Search_Configuration(const QStringList& names, const QString& name);
