#pragma once

#include <QStringList>
#include <QTextStream>

// A subcommand of sw58302-tool. To add one, write its Run function in its own file and list it
// in the command table of ToolMain.cpp.

// Exit statuses of every subcommand.
enum Tool_Exit : int
{
    Exit_Ok = 0,
    Exit_Failure = 1, // the work could not be done, or an image is wrong
    Exit_Usage = 2,   // wrong arguments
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

// True when arguments ask for the command's help.
inline bool Wants_Help(const QStringList& arguments)
{
    return arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"));
}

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
