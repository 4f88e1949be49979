// sw58302-tool lang-check: tells a translator how the configurator reads a language file.
#include "ToolCommand.h"

#include "language/LanguageCheck.h"

namespace {

constexpr const char* kName = "lang-check";

void Print_Help(QTextStream& out)
{
    out << "Usage: sw58302-tool lang-check FILE.lng\n"
           "       sw58302-tool lang-check --table FILE.lng\n"
           "\n"
           "Reads FILE.lng exactly as the configurator does and reports, line by line, which\n"
           "entry each STR line sets and why any STR-like line is skipped (index out of range,\n"
           "empty text, remark only, no \"=\", a missing blank before \"=\"), then a summary.\n"
           "At most 2000 findings are listed, then how many more there were. A file larger\n"
           "than 4 MB, or one that is not a plain file, is not read.\n"
           "With --table it prints instead the whole resulting text table: 1200 lines of\n"
           "index, tab, text (\\\\, \\t, \\r and \\n written escaped).\n"
           "\n"
           "Exit status: 0 no warning, 1 a line is skipped or misread, 2 wrong usage or\n"
           "the file cannot be read.\n";
    out.flush();
}

} // namespace

int Run_Lang_Check(const QStringList& arguments, Tool_Streams& streams)
{
    const bool table = arguments.size() == 2 && arguments.first() == QStringLiteral("--table");
    if (!table && Wants_Help(arguments)) {
        Print_Help(streams.out);
        return Exit_Ok;
    }
    if (table) {
        return Print_Language_Table(arguments.last(), streams.out, streams.err);
    }
    if (arguments.size() != 1 || arguments.first().startsWith(u'-')) {
        Report_Error(streams, kName, QStringLiteral("expects one language file; see --help"));
        return Exit_Usage;
    }
    return Check_Language_File(arguments.first(), streams.out, streams.err);
}
