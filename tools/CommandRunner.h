#pragma once

#include "CommandDeclaration.h"

// A declared command run from its arguments: --help, or the usage error of a wrong line, or the
// command's own run.
int Run_Declared(const Command_Declaration& command, const QStringList& arguments, Tool_Streams& streams);

// The --help of a command.
QString Command_Help(const Command_Declaration& command);

// The arguments as the list of commands shows them, and as the usage line of --help does.
QString List_Arguments(const Command_Declaration& command);
QString Usage_Arguments(const Command_Declaration& command);
