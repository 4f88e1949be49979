#pragma once

#include "CommandDeclaration.h"

#include <QStringList>
#include <QTextStream>

// What the files of the subcommands of sw58302-tool share. To add a command, write its file with
// its run and its declaration (CommandDeclaration.h), list the declaration in ToolCommands.cpp and
// the file in sources.cmake. The core returns data or a Result; printing and the exit status are
// decided here, in tools/.

// One line on standard error, prefixed with the program and command names.
void Report_Error(Tool_Streams& streams, const QString& command, const QString& message);

// A command line that is wrong: the problem with "; see --help" on standard error, Exit_Usage.
int Usage_Error(Tool_Streams& streams, const QString& command, const QString& problem);
