#pragma once

#include "CommandDeclaration.h"

#include <QStringList>
#include <QTextStream>

// A subcommand of sw58302-tool. To add one, write its file with its run and its declaration
// (CommandDeclaration.h), and list the declaration in ToolCommands.cpp. The core returns data or
// a Result; printing and the exit status are decided here, in tools/.

// One line on standard error, prefixed with the program and command names.
void Report_Error(Tool_Streams& streams, const QString& command, const QString& message);

// A command line that is wrong: the problem with "; see --help" on standard error, Exit_Usage.
int Usage_Error(Tool_Streams& streams, const QString& command, const QString& problem);

// The declarations, one per command file.
Command_Declaration Build_Images_Command();
Command_Declaration Check_Command();
Command_Declaration Dump_Command();
Command_Declaration Lang_Check_Command();
Command_Declaration List_Command();
Command_Declaration Show_Command();
Command_Declaration Set_Command();
Command_Declaration New_Command();
Command_Declaration Duplicate_Command();
Command_Declaration Rename_Command();
Command_Declaration Delete_Command();
Command_Declaration Export_Command();
Command_Declaration Import_Command();
Command_Declaration Report_Command();
Command_Declaration History_Command();
Command_Declaration Update_Command();
