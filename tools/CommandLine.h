#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

// The arguments of one subcommand as QCommandLineParser reads them: the command's options,
// -h/--help, and the positional arguments in order. Options may stand anywhere; "--" ends them,
// so a name that begins with "-" can still be given.
class Command_Line
{
public:
    // after_positional: ParseAsPositionalArguments lets the first positional argument end the
    // options, for the tool's own line where everything after the command belongs to the command.
    explicit Command_Line(
        const QStringList& arguments, const QList<QCommandLineOption>& options = {},
        QCommandLineParser::OptionsAfterPositionalArgumentsMode after_positional = QCommandLineParser::ParseAsOptions);

    // -h or --help, also beside a wrong argument: help always wins.
    bool Wants_Help() const { return m_parser.isSet(m_help); }
    // Every option is known and given with a value exactly when it takes one.
    bool Options_Ok() const { return m_options_ok; }
    // What is wrong with the options, e.g. "unknown option --write" or "--tcp needs a value";
    // empty when they are right.
    QString Option_Problem() const { return m_problem; }
    // The first unknown option as written ("--write", "-x"); empty when there is none.
    QString Unknown_Option() const { return m_unknown; }
    // An option that takes a value but stands last without one, as written ("--tcp").
    QString Option_Without_Value() const { return m_without_value; }

    const QStringList& Positional() const { return m_positional; }
    bool Is_Set(const QString& name) const { return m_parser.isSet(name); }
    QString Value(const QString& name) const { return m_parser.value(name); }
    QStringList Values(const QString& name) const { return m_parser.values(name); }

private:
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    bool m_options_ok = false;
    QString m_problem;
    QString m_unknown;
    QString m_without_value;
    QStringList m_positional;
};
