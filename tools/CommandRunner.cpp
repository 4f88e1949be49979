/*
 * Turns a Command_Declaration into a runnable command. Run_Declared registers the declared options
 * with Qt's parser through Command_Line and answers --help with Command_Help. Otherwise it asks
 * Line_Problem for the first fault of the line and either reports it as a usage error with
 * Exit_Usage or calls the command's run. Usage and help text are built from the declaration:
 * positionals from their arities and options from their names and value names, unless the
 * declaration supplies its own usage or list text. One_Value, One_Non_Empty_Value and
 * Decimal_Number have the shape Value_Problem calls through Option_Declaration::check, and return
 * an empty string when the values pass.
 */
#include "CommandRunner.h"

#include "ToolCommand.h"
#include "common/DecimalNumber.h"

#include <limits>

namespace {

// The options list of --help: two blanks, the option and its value in this width, two blanks, its
// help lines.
constexpr qsizetype kOptionWidth = 17;

// Required arguments show bare, optional ones in brackets and repeating ones with "...", so the
// positionals PROGRAM_DIR, FILE and an optional NAME read "PROGRAM_DIR FILE [NAME]".
QString Positional_Text(const Command_Declaration& command)
{
    QStringList parts;
    for (const Positional_Declaration& argument : command.positional) {
        switch (argument.arity) {
        case Arity::Required:
            parts.append(argument.name);
            break;
        case Arity::Optional:
            parts.append(QLatin1Char('[') + argument.name + QLatin1Char(']'));
            break;
        case Arity::Repeating:
            parts.append(argument.name + QStringLiteral("..."));
            break;
        }
    }
    return parts.join(u' ');
}

QString Option_Call(const Option_Declaration& option)
{
    // A value name is added after one blank, so "json" without one gives "--json".
    return QStringLiteral("--") + option.name + (option.value_name.isEmpty() ? QString() : u' ' + option.value_name);
}

QString Options_List(const Command_Declaration& command)
{
    QString list;
    for (const Option_Declaration& option : command.options) {
        // An option without help is left out of --help, though the line still accepts it.
        if (option.help.isEmpty()) {
            continue;
        }
        const QStringList lines = option.help.split(u'\n');
        // leftJustified pads but never cuts, so a call longer than kOptionWidth pushes its first
        // help line to the right.
        list += QStringLiteral("  ") + Option_Call(option).leftJustified(kOptionWidth) + QStringLiteral("  ")
                + lines.first() + u'\n';
        for (const QString& line : lines.mid(1)) {
            // Each later help line is indented by 2 + 17 + 2 = 21 blanks so it lines up under the
            // first.
            list += QString(2 + kOptionWidth + 2, u' ') + line + u'\n';
        }
    }
    return list;
}

qsizetype Least_Arguments(const Command_Declaration& command)
{
    qsizetype least = 0;
    for (const Positional_Declaration& argument : command.positional) {
        // A repeating argument counts as required here, so "FILE..." needs at least one file; only
        // optional arguments count zero.
        least += argument.arity != Arity::Optional;
    }
    return least;
}

qsizetype Most_Arguments(const Command_Declaration& command)
{
    // One repeating argument lifts the upper bound to the largest qsizetype, so too_many can then
    // never hold.
    for (const Positional_Declaration& argument : command.positional) {
        if (argument.arity == Arity::Repeating) {
            return std::numeric_limits<qsizetype>::max();
        }
    }
    return command.positional.size();
}

QString Expects(const Command_Declaration& command, bool extra)
{
    // extra is true only when there were too many arguments; only then does expects_one, if
    // declared, replace the general text or the usage line.
    if (extra && !command.expects_one.isEmpty()) {
        return QStringLiteral("expects ") + command.expects_one;
    }
    return QStringLiteral("expects ") + (command.expects.isEmpty() ? Usage_Arguments(command) : command.expects);
}

// The first problem of the declared value checks, in the order of the options.
QString Value_Problem(const Command_Declaration& command, const Command_Line& line)
{
    for (const Option_Declaration& option : command.options) {
        // An option absent from the line is never checked, so a check only sees values that were
        // given.
        if (option.check == nullptr || !line.Is_Set(option.name)) {
            continue;
        }
        const QString problem = option.check(option.name, line.Values(option.name));
        if (!problem.isEmpty()) {
            return problem;
        }
    }
    return {};
}

QString Fit_Problem(const Command_Declaration& command, const Command_Line& line)
{
    // With no whole-line check declared, the line has no fit problem.
    return command.check_line != nullptr ? command.check_line(line) : QString();
}

// What is wrong with the line, worded as the command words it; empty when it is right.
QString Line_Problem(const Command_Declaration& command, const Command_Line& line)
{
    const qsizetype count = line.Positional().size();
    const bool too_few = count < Least_Arguments(command);
    const bool too_many = count > Most_Arguments(command);
    // Each mode returns the first fault it meets, in its own order. Expects words every count or
    // option fault as the expects line, but uses the command's own text for an unknown option.
    // Detailed checks values before the count. Detailed_Arguments_First checks the count and the
    // whole-line check before values. Unexpected_Argument names the offending word.
    switch (command.errors) {
    case Usage_Errors::Expects:
        if (!line.Unknown_Option().isEmpty() && !command.unknown_option.isEmpty()) {
            return command.unknown_option.arg(line.Unknown_Option());
        }
        if (!line.Options_Ok() || too_few || too_many) {
            return Expects(command, too_many);
        }
        return Value_Problem(command, line);
    case Usage_Errors::Detailed:
        if (!line.Options_Ok()) {
            return line.Option_Problem();
        }
        if (const QString problem = Value_Problem(command, line); !problem.isEmpty()) {
            return problem;
        }
        if (too_few || too_many) {
            return Expects(command, too_many);
        }
        return Fit_Problem(command, line);
    case Usage_Errors::Detailed_Arguments_First:
        if (!line.Options_Ok()) {
            return line.Option_Problem();
        }
        if (too_few || too_many) {
            return Expects(command, too_many);
        }
        if (const QString problem = Fit_Problem(command, line); !problem.isEmpty()) {
            return problem;
        }
        return Value_Problem(command, line);
    case Usage_Errors::Unexpected_Argument:
        if (!line.Unknown_Option().isEmpty() || too_many) {
            // With two declared positionals, the line "a b c" is too many and index 2 gives
            // "unexpected argument 'c'". An unknown option is named before any extra argument.
            const QString unexpected = line.Unknown_Option().isEmpty() ? line.Positional().at(command.positional.size())
                                                                       : line.Unknown_Option();
            return QStringLiteral("unexpected argument '%1'").arg(unexpected);
        }
        if (!line.Option_Without_Value().isEmpty()) {
            return QStringLiteral("%1 needs one value").arg(line.Option_Without_Value());
        }
        if (const QString problem = Value_Problem(command, line); !problem.isEmpty()) {
            return problem;
        }
        if (!line.Options_Ok()) {
            return line.Option_Problem();
        }
        // Too few arguments is the last fault this mode reports, and like Expects it never runs
        // check_line.
        return too_few ? Expects(command, false) : QString();
    }
    return {};
}

} // namespace

QString List_Arguments(const Command_Declaration& command)
{
    return command.list_arguments.isEmpty() ? Positional_Text(command) : command.list_arguments;
}

QString Usage_Arguments(const Command_Declaration& command)
{
    if (!command.usage.isEmpty()) {
        return command.usage;
    }
    QString usage = Positional_Text(command);
    for (const Option_Declaration& option : command.options) {
        usage += QStringLiteral(" [") + Option_Call(option) + u']';
    }
    return usage;
}

QString Command_Help(const Command_Declaration& command)
{
    // For example "Usage: sw58302-tool list PROGRAM_DIR", a blank line and the description. The
    // options list and the details each follow after one line feed, and the exit status ends the
    // text.
    QString help = QStringLiteral("Usage: sw58302-tool ") + command.name + u' ' + Usage_Arguments(command)
                   + QStringLiteral("\n\n") + command.description;
    const QString options = Options_List(command);
    if (!options.isEmpty()) {
        help += u'\n' + options;
    }
    if (!command.details.isEmpty()) {
        help += u'\n' + command.details;
    }
    return help + QStringLiteral("\nExit status: ") + command.exit_status;
}

int Run_Declared(const Command_Declaration& command, const QStringList& arguments, Tool_Streams& streams)
{
    QList<QCommandLineOption> options;
    for (const Option_Declaration& option : command.options) {
        // No description is given to Qt; all help text comes from Command_Help.
        options.append(QCommandLineOption(option.name, QString(), option.value_name));
    }
    const Command_Line line(arguments, options);
    // Help is looked at before Line_Problem, so a line for which Wants_Help holds gets the help
    // text and Exit_Ok rather than a usage error.
    if (line.Wants_Help()) {
        streams.out << Command_Help(command) << Qt::flush;
        return Exit_Ok;
    }
    if (const QString problem = Line_Problem(command, line); !problem.isEmpty()) {
        return Usage_Error(streams, command.name, problem);
    }
    return command.run(line, streams);
}

void Report_Error(Tool_Streams& streams, const QString& command, const QString& message)
{
    QString line = message;
    // Line feeds become blanks so each error is one stderr line, prefixed with the tool and
    // command name.
    line.replace(u'\n', u' ');
    streams.err << "sw58302-tool " << command << ": " << line << Qt::endl;
}

int Usage_Error(Tool_Streams& streams, const QString& command, const QString& problem)
{
    Report_Error(streams, command, problem + QStringLiteral("; see --help"));
    return Exit_Usage;
}

QString One_Value(const QString& option, const QStringList& values)
{
    // No value passes as well as one; only repeating the option, as "--out a --out b", fails.
    return values.size() > 1 ? QStringLiteral("--%1 needs one value").arg(option) : QString();
}

QString One_Non_Empty_Value(const QString& option, const QStringList& values)
{
    // As One_Value, but a single empty value fails too.
    return values.size() > 1 || (values.size() == 1 && values.first().isEmpty())
               ? QStringLiteral("--%1 needs one value").arg(option)
               : QString();
}

QString Decimal_Number(const QString& option, const QStringList& values)
{
    // Only the last value is parsed, so earlier repeats of the option are not checked here.
    const QString value = values.isEmpty() ? QString() : values.last();
    return Parse_Decimal(value).has_value() ? QString()
                                            : QStringLiteral("--%1 expects a number, not '%2'").arg(option, value);
}
