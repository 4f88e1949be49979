#pragma once

#include "common/AtomicFile.h"

#include <QByteArray>
#include <QString>

struct TApplication_State;

// The program's own settings file, Tessaly.xml beside the executable: the open configuration,
// the last device address, the language and the four option flags.

// Sets the eight stored values to what a first run without the file has.
void Apply_Settings_Defaults(TApplication_State& app);

enum class Settings_Read
{
    Read,
    Missing,
    Unusable, // something is there but cannot be read or is not well-formed XML
};

// Reads the file into app. Every value is looked up on its own and takes its default when
// missing; a missing or unusable file gives all defaults.
Settings_Read Read_Program_Settings(const QString& path, TApplication_State& app);
Settings_Read Read_Program_Settings_Bytes(const QByteArray& bytes, TApplication_State& app);

// Moves an unusable settings file aside, to path + ".bad" (or ".bad2", ".bad3", ... when that is
// taken), so that the next write does not destroy what the user had. Returns the new path, or
// an empty text when the file could not be moved.
QString Keep_Unusable_Settings_File(const QString& path);

// The file's bytes: root Conf_Settings, the eight leaves in their fixed order, raw UTF-8.
QByteArray Program_Settings_Bytes(const TApplication_State& app);

// Writes the file whole, replacing the earlier one only when the write succeeded.
Result Write_Program_Settings(const QString& path, const TApplication_State& app);
