#pragma once

#include "CommandDeclaration.h"

#include <QByteArray>
#include <QStringList>

// sw58302-tool as a library: main() is a thin shell around Run_Tool, and tests call it in the
// same process with buffered streams.

// The tool's line, without the program's name: [-h|--help] COMMAND [ARGUMENTS]. Returns the exit
// status. A command that lays out documents (Tool_Needs_Gui) wants a QGuiApplication for its work;
// its help and usage errors do without. Check and update run the application's event loop until
// they are done.
int Run_Tool(const QStringList& arguments, Tool_Streams& streams);

// Whether the command of the line lays out documents and so needs a QGuiApplication.
bool Tool_Needs_Gui(const QStringList& arguments);

// A run whose output is kept, escaped as on a terminal (TerminalDevice.h).
struct Captured_Tool_Run
{
    int exit_code = -1;
    QByteArray out;
    QByteArray err;
};

// program_dir stands for the folder the tool lies in (updaters, MASTER, LANGUAGE, Tessaly.xml).
Captured_Tool_Run Run_Tool_Captured(const QStringList& arguments, const QString& program_dir);
