#pragma once

#include "common/AtomicFile.h"

#include <QByteArray>
#include <QString>

// The program's own settings file, Tessaly.xml beside the executable: the open configuration,
// the last device address, the language and the four option flags.

// The values the file keeps between runs.
struct TProgram_Settings
{
    QString Conf_Name; // name of the open configuration, empty when none is open
    QString Last_IP_Address;
    QString Language_Name;
    bool Enable_Internet = false;
    bool Enable_Update = false;
    bool Enable_Jump_Field_Tables = false;
    bool Double_Click_Auto_Size = false;
};

// Sets the stored values to what a first run without the file has.
void Apply_Settings_Defaults(TProgram_Settings& app);

// Why the file gave no settings: the kind() of a failed Read_Program_Settings.
namespace Settings_Read {
enum : int
{
    Missing = 1,  // no file, or an empty one
    Unusable = 2, // something is there but cannot be read or is not well-formed XML
};
} // namespace Settings_Read

// Reads the file into app. Every value is looked up on its own and takes its default when
// missing; a missing or unusable file gives all defaults, and the result says which and why.
Result Read_Program_Settings(const QString& path, TProgram_Settings& app);
Result Read_Program_Settings_Bytes(const QByteArray& bytes, TProgram_Settings& app);

// Moves an unusable settings file aside, to path + ".bad" (or ".bad2", ".bad3", ... when that is
// taken), so that the next write does not destroy what the user had. Returns the new path, or
// an empty text when the file could not be moved.
QString Keep_Unusable_Settings_File(const QString& path);

// The file's bytes: root Conf_Settings, the eight leaves in their fixed order, raw UTF-8.
QByteArray Program_Settings_Bytes(const TProgram_Settings& app);

// Writes the file whole, replacing the earlier one only when the write succeeded.
Result Write_Program_Settings(const QString& path, const TProgram_Settings& app);
