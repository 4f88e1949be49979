// sw58302-tool lang-check: tells a translator how the configurator reads a language file.
#include "ToolCommand.h"

#include "common/BoundedFile.h"
#include "language/LanguageCheck.h"
#include "language/ULanguage.h"
#include "language/WindowEntries.h"

#include <utility>

namespace {

// Passed as the command name in the declaration.
constexpr const char* kName = "lang-check";

// "18, 400-401, 1036"
QString Format_Ranges(const QList<int>& sorted)
{
    QStringList parts;
    for (qsizetype i = 0; i < sorted.size();) {
        qsizetype j = i;
        while (j + 1 < sorted.size() && sorted[j + 1] == sorted[j] + 1) {
            ++j;
        }
        parts.append(j == i ? QString::number(sorted[i]) : QStringLiteral("%1-%2").arg(sorted[i]).arg(sorted[j]));
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

// With the loader's limit: a file the program would not read is not checked either.
bool Read_Language_File(const QString& path, QByteArray& bytes, QTextStream& err)
{
    // On failure the path and read.reason go to err, and false makes Run exit with failure before
    // anything is checked.
    Bounded_Read read = Read_File_Bounded(path, File_Limit::Language_File);
    if (!read.ok()) {
        err << path << ": cannot read the file: " << read.reason << Qt::endl;
        return false;
    }
    // Moving the buffer avoids copying the file's bytes.
    bytes = std::move(read.bytes);
    return true;
}

// The findings line by line as "FILE:LINE: ...", then how many were left out past the first
// Max_Findings, then the summary.
void Print_Findings(const QString& path, const Language_Check_Result& result, QTextStream& out)
{
    // The first output line names the encoding the check found.
    out << path << ": " << result.encoding << '\n';
    for (const Language_Finding& finding : result.findings) {
        out << path;
        if (finding.line > 0) {
            out << ':' << finding.line;
        }
        out << ": " << (finding.Is_Warning() ? "warning: " : "") << finding.message << '\n';
    }
    if (result.findings_left_out > 0) {
        out << path << ": " << result.findings_left_out << " more findings not shown (" << result.warnings_left_out
            << " of them warnings); only the first " << Language_Check_Result::Max_Findings << " are listed\n";
    }
    const int read_count = static_cast<int>(Entries_Read_By_Windows().size());
    // The entries the file sets among those that windows read: for example, 300 read minus 12 left
    // in English gives 288.
    const int set_and_read = read_count - static_cast<int>(result.left_in_english.size());
    out << "Entries set: " << result.entries_set.size() << " (" << set_and_read << " of the " << read_count
        << " entries that windows read)\n";
    out << "Entries that windows read but the file leaves in English: " << result.left_in_english.size();
    if (!result.left_in_english.isEmpty()) {
        out << " (" << Format_Ranges(result.left_in_english) << ')';
    }
    out << '\n' << "Warnings: " << result.warnings << Qt::endl;
}

// The table that the program's loader makes of the defaults and the file, one entry a line:
// index, tab, the text with backslash, tab, CR and LF escaped.
void Print_Table(const QByteArray& bytes, QTextStream& out)
{
    TText_Table table;
    // Defaults go in first, so every index the file does not set shows its default text, as in the
    // program's own table.
    Load_Default_Texts(table);
    Load_Language_Bytes(bytes, table);
    // Prints every index from 0 to Count() - 1, including those holding defaults.
    for (int index = 0; index < table.Count(); ++index) {
        out << index << '\t' << Escape_Table_Text(table[index]) << '\n';
    }
    out.flush();
}

int Run(const Command_Line& line, Tool_Streams& streams)
{
    const QString path = line.Positional().first();
    QByteArray bytes;
    if (!Read_Language_File(path, bytes, streams.err)) {
        return Exit_Failure;
    }
    // With --table nothing is checked, and the exit status is success once the file was read.
    if (line.Is_Set(QStringLiteral("table"))) {
        Print_Table(bytes, streams.out);
        return Exit_Ok;
    }
    const Language_Check_Result result = Check_Language_Bytes(bytes);
    Print_Findings(path, result, streams.out);
    // Any warning makes the exit status 1, so a script can fail on a file with a skipped or
    // misread line; findings that are not warnings do not change it.
    return result.warnings > 0 ? Exit_Failure : Exit_Ok;
}

} // namespace

Command_Declaration Lang_Check_Command()
{
    return {
        .name = kName,
        .summary = "check a language file the way the configurator reads it",
        .positional = {{"FILE.lng"}},
        .options = {{"table"}},
        .description = "Reads FILE.lng exactly as the configurator does and reports, line by line, which\n"
                       "entry each STR line sets and why any STR-like line is skipped (index out of range,\n"
                       "empty text, remark only, no \"=\", a missing blank before \"=\"), then a summary.\n"
                       "At most 2000 findings are listed, then how many more there were. A file larger\n"
                       "than 4 MB, or one that is not a plain file, is not read.\n"
                       "With --table it prints instead the whole resulting text table: 1200 lines of\n"
                       "index, tab, text (\\\\, \\t, \\r and \\n written escaped).\n",
        .exit_status = "0 no warning, 1 a line is skipped or misread or the file cannot be\n"
                       "read, 2 wrong usage.\n",
        .run = &Run,
        .usage = "FILE.lng\n"
                 "       sw58302-tool lang-check --table FILE.lng",
        .expects = "one language file",
    };
}
