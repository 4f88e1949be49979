#pragma once

#include "CommandLine.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

// A subcommand of sw58302-tool as it declares itself: its name, arguments, options and help.
// The list of commands, the --help of each, and the usage errors of a command line (missing or
// extra arguments, an unknown option, an option without its value, a value refused) all come
// from the declaration, in CommandRunner.cpp. The command's run gets the line once it is right.

// The streams a command prints to, and the folder the tool runs from (beside it: the updaters,
// MASTER, LANGUAGE and Tessaly.xml).
struct Tool_Streams
{
    QTextStream& out;
    QTextStream& err;
    QString program_dir{};
    bool err_is_terminal = false; // err can take a line that overwrites itself
};

enum class Arity
{
    Required,
    Optional,  // written [NAME]
    Repeating, // one or more, written NAME...
};

struct Positional_Declaration
{
    QString name{};
    Arity arity = Arity::Required;
};

// What is wrong with the values given to an option (without "; see --help"), or empty.
using Value_Check = QString (*)(const QString& option, const QStringList& values);

struct Option_Declaration
{
    QString name{};       // without the dashes
    QString value_name{}; // empty for a flag
    QString help{};       // its lines in the options list of --help, joined by '\n'; empty: not listed
    Value_Check check = nullptr;
};

// What does not fit together in a line whose options and arguments are each right, or empty.
using Line_Check = QString (*)(const Command_Line& line);

// How a command words a command line that is wrong.
enum class Usage_Errors
{
    Expects,                  // every problem as "expects EXPECTS"
    Detailed,                 // the option's problem itself, a value refused, then "expects EXPECTS"
    Detailed_Arguments_First, // as Detailed, but the arguments before the values
    Unexpected_Argument,      // "unexpected argument 'X'" for an unknown option or an extra argument
};

struct Command_Declaration
{
    QString name{};
    QString summary{}; // its line in the list of commands
    QList<Positional_Declaration> positional{};
    QList<Option_Declaration> options{};
    QString description{}; // --help between the usage line and the options list
    QString details{};     // --help after the options list
    QString exit_status{}; // --help's last paragraph, after "Exit status: "
    int (*run)(const Command_Line& line, Tool_Streams& streams) = nullptr;

    // Where the generated forms do not read well, the declaration says it in its own words.
    QString list_arguments{}; // in the list of commands; the positional arguments when empty
    QString usage{};          // after "Usage: sw58302-tool NAME "; generated when empty
    Usage_Errors errors = Usage_Errors::Expects;
    QString expects{};               // what "expects ..." names; the usage when empty
    QString expects_one{};           // for extra arguments, when not expects
    QString unknown_option{};        // for an unknown option (%1), when it has words of its own
    Line_Check check_line = nullptr; // right after the arguments are counted
    bool needs_gui = false;          // lays out documents with Qt Gui
};

// Exit statuses of every subcommand.
enum Tool_Exit : int
{
    Exit_Ok = 0,
    Exit_Failure = 1, // the work could not be done, a file could not be read, or an image is wrong
    Exit_Usage = 2,   // unknown command, missing or extra arguments, a bad option
};

// Value checks that several commands declare.
QString One_Value(const QString& option, const QStringList& values);
QString One_Non_Empty_Value(const QString& option, const QStringList& values);
QString Decimal_Number(const QString& option, const QStringList& values);
