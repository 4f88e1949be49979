#pragma once

#include "CommandLine.h"

#include <QStringList>
#include <QTextStream>

// A subcommand of sw58302-tool. To add one, write its Run function in its own file, read its
// arguments with Command_Line (CommandLine.h) and list it in the command table of ToolMain.cpp.
// The core returns data or a Result; printing and the exit status are decided here, in tools/.

// Exit statuses of every subcommand.
enum Tool_Exit : int
{
    Exit_Ok = 0,
    Exit_Failure = 1, // the work could not be done, a file could not be read, or an image is wrong
    Exit_Usage = 2,   // unknown command, missing or extra arguments, a bad option
};

struct Tool_Streams
{
    QTextStream& out;
    QTextStream& err;
};

struct Tool_Command
{
    const char* name;
    const char* arguments; // as shown in the usage line
    const char* summary;
    int (*run)(const QStringList& arguments, Tool_Streams& streams);
};

// One line on standard error, prefixed with the program and command names.
inline void Report_Error(Tool_Streams& streams, const char* command, const QString& message)
{
    QString line = message;
    line.replace(u'\n', u' ');
    streams.err << "sw58302-tool " << command << ": " << line << Qt::endl;
}

int Run_Check(const QStringList& arguments, Tool_Streams& streams);
int Run_Build_Images(const QStringList& arguments, Tool_Streams& streams);
int Run_Dump(const QStringList& arguments, Tool_Streams& streams);
int Run_Lang_Check(const QStringList& arguments, Tool_Streams& streams);
int Run_List(const QStringList& arguments, Tool_Streams& streams);
int Run_Show(const QStringList& arguments, Tool_Streams& streams);
int Run_Set(const QStringList& arguments, Tool_Streams& streams);
int Run_New(const QStringList& arguments, Tool_Streams& streams);
int Run_Duplicate(const QStringList& arguments, Tool_Streams& streams);
int Run_Rename(const QStringList& arguments, Tool_Streams& streams);
int Run_Delete(const QStringList& arguments, Tool_Streams& streams);
int Run_Export(const QStringList& arguments, Tool_Streams& streams);
int Run_Import(const QStringList& arguments, Tool_Streams& streams);
int Run_Report(const QStringList& arguments, Tool_Streams& streams);
int Run_History(const QStringList& arguments, Tool_Streams& streams);
int Run_Update(const QStringList& arguments, Tool_Streams& streams);
