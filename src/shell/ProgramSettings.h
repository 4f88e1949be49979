#pragma once

#include "common/AtomicFile.h"

#include <QByteArray>
#include <QString>

struct TApplication_State;

// The program's own settings file, Tessaly.xml beside the executable: the open configuration,
// the last device address, the language and the four option flags.

// Sets the eight stored values to what a first run without the file has.
void Apply_Settings_Defaults(TApplication_State& app);

// Reads the file into app. Every value is looked up on its own and takes its default when
// missing; a missing or unreadable (not well-formed) file gives all defaults.
void Read_Program_Settings(const QString& path, TApplication_State& app);
void Read_Program_Settings_Bytes(const QByteArray& bytes, TApplication_State& app);

// The file's bytes: root Conf_Settings, the eight leaves in their fixed order, raw UTF-8.
QByteArray Program_Settings_Bytes(const TApplication_State& app);

// Writes the file whole, replacing the earlier one only when the write succeeded.
Write_Result Write_Program_Settings(const QString& path, const TApplication_State& app);
