/*
 * Builds a Command_Line by running QCommandLineParser over a subcommand's arguments. When parsing
 * fails, it turns the failure into one problem message, tried in this order: an unknown option,
 * then a value option left without its value at the end, then a flag written with =value, and
 * otherwise the parser's own error text. The helpers scan the raw arguments because the parser's
 * error does not say which option it concerns.
 */
#include "CommandLine.h"

namespace {

QString As_Written(const QString& name)
{
    // Single-letter names get one dash and longer ones two: x gives -x and tcp gives --tcp.
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

const QCommandLineOption* Find_Option(const QList<QCommandLineOption>& options, const QString& name)
{
    for (const QCommandLineOption& option : options) {
        if (option.names().contains(name)) {
            return &option;
        }
    }
    return nullptr;
}

// The option that the parser found without its value. Its error names no option, but a value
// is missing only after the last argument: any other is taken as the value.
QString Option_Without_Value(const QStringList& arguments, const QList<QCommandLineOption>& options)
{
    // Only a last argument of the form --name without '=' can lack its value; a short option or
    // --name=value never counts here.
    if (arguments.isEmpty() || !arguments.last().startsWith(QLatin1String("--")) || arguments.last().contains(u'=')) {
        return {};
    }
    const QString name = arguments.last().mid(2);
    const QCommandLineOption* option = Find_Option(options, name);
    // A flag has an empty value name, so a trailing --json gives no message here.
    return option != nullptr && !option->valueName().isEmpty() ? As_Written(name) : QString();
}

// The first flag written with a value, "--json=1", as written without it.
QString Flag_With_Value(const QStringList& arguments, const QList<QCommandLineOption>& options)
{
    for (const QString& argument : arguments) {
        // Everything after -- is positional, so an '=' there never belongs to a flag.
        if (argument == QLatin1String("--")) {
            break;
        }
        if (!argument.startsWith(QLatin1String("--")) || !argument.contains(u'=')) {
            continue;
        }
        // For example, --json=1 gives the name json.
        const QString name = argument.mid(2).section(u'=', 0, 0);
        const QCommandLineOption* option = Find_Option(options, name);
        if (option != nullptr && option->valueName().isEmpty()) {
            return As_Written(name);
        }
    }
    return {};
}

} // namespace

Command_Line::Command_Line(const QStringList& arguments, const QList<QCommandLineOption>& options,
                           QCommandLineParser::OptionsAfterPositionalArgumentsMode after_positional)
    : m_help(QStringList{QStringLiteral("h"), QStringLiteral("help")})
{
    // Compacted mode reads -abc as -a -b -c, so a single-dash word is never taken as one long
    // option.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    m_parser.setOptionsAfterPositionalArgumentsMode(after_positional);
    m_parser.addOption(m_help);
    m_parser.addOptions(options);
    // The parser expects the program's name first.
    m_options_ok = m_parser.parse(QStringList{QStringLiteral("sw58302-tool")} + arguments);
    // The positional arguments are kept even when parsing fails.
    m_positional = m_parser.positionalArguments();
    if (m_options_ok) {
        return;
    }
    const QStringList unknown = m_parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        m_unknown = As_Written(unknown.first());
        m_problem = QStringLiteral("unknown option %1").arg(m_unknown);
        return;
    }
    m_without_value = ::Option_Without_Value(arguments, options);
    if (!m_without_value.isEmpty()) {
        m_problem = QStringLiteral("%1 needs a value").arg(m_without_value);
        return;
    }
    const QString flag = Flag_With_Value(arguments, options);
    m_problem = flag.isEmpty() ? m_parser.errorText() : QStringLiteral("%1 takes no value").arg(flag);
}
