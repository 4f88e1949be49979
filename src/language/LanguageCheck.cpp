#include "language/LanguageCheck.h"

#include "common/BoundedFile.h"
#include "language/DefaultTexts.h"
#include "language/LanguageFile.h"
#include "language/QtTranslations.h"
#include "language/ULanguage.h"
#include "language/WindowEntries.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>

namespace {

using Kind = Language_Finding::Kind;

constexpr char16_t kPilcrow = u'\u00B6';
const QString kRemark = QStringLiteral("/#/");

QString Quoted(const QString& text)
{
    return u'"' + Escape_Table_Text(text) + u'"';
}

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

const QHash<int, QString>& Default_Text_Map()
{
    static const QHash<int, QString> map = [] {
        QHash<int, QString> texts;
        for (const Default_Text& entry : Default_Texts()) {
            texts.insert(entry.index, QString::fromLatin1(entry.text));
        }
        return texts;
    }();
    return map;
}

// A line the loader ignores but whose writer meant an entry: "str12 = x", "Str 5 = y".
bool Looks_Like_Str_Line(const QString& trimmed)
{
    if (!trimmed.startsWith(QStringLiteral("str"), Qt::CaseInsensitive)) {
        return false;
    }
    const QString rest = Trim_Control(trimmed.mid(3));
    return !rest.isEmpty() && (rest[0].isDigit() || rest[0] == u'-' || rest[0] == u'+' || rest[0] == u'=');
}

QString Describe_Encoding(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        return QStringLiteral("UTF-8 with byte-order mark");
    }
    if (bytes.startsWith("\xFF\xFE")) {
        return QStringLiteral("UTF-16 little-endian with byte-order mark");
    }
    if (bytes.startsWith("\xFE\xFF")) {
        return QStringLiteral("UTF-16 big-endian with byte-order mark");
    }
    return QStringLiteral("no byte-order mark, read in the system's 8-bit code page");
}

// Bytes without a mark that are valid UTF-8 and not plain ASCII: the program reads them in the
// 8-bit code page, so every accented letter turns into two wrong characters.
bool Is_Unmarked_Utf8(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        return false;
    }
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii) {
        return false;
    }
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    return !decoder.hasError() && !decoded.isEmpty();
}

// What the loader drops after a closing pilcrow: "¶a¶ b" keeps "a" and loses " b".
QString Text_After_Closing_Pilcrow(const QString& trimmed_line, qsizetype equals)
{
    QString text = Trim_Control(trimmed_line.mid(equals + 1));
    const qsizetype remark = text.indexOf(kRemark);
    if (remark >= 0) {
        text = Trim_Control(text.left(remark));
    }
    if (text.startsWith(QChar(kPilcrow))) {
        text.remove(0, 1);
    }
    const qsizetype closing = text.indexOf(QChar(kPilcrow));
    return closing < 0 ? QString() : Trim_Control(text.mid(closing + 1));
}

class Checker
{
public:
    Language_Check_Result Run(const QByteArray& bytes)
    {
        m_result.encoding = Describe_Encoding(bytes);
        if (Is_Unmarked_Utf8(bytes)) {
            Add(Kind::Encoding, 0, -1,
                QStringLiteral("no byte-order mark, but the bytes are UTF-8: the program reads them in the "
                               "system's 8-bit code page and accented letters come out wrong; save the file "
                               "as UTF-8 with byte-order mark"));
        }
        For_Each_Language_Line(Decode_Language_Bytes(bytes),
                               [this](int number, const QString& line) { Check_Line(number, line); });
        Check_Language_Code();

        m_result.entries_set = m_set_on_line.keys();
        std::sort(m_result.entries_set.begin(), m_result.entries_set.end());
        for (const int index : Entries_Read_By_Windows()) {
            if (!m_set_on_line.contains(index)) {
                m_result.left_in_english.append(index);
            }
        }
        return m_result;
    }

private:
    Language_Check_Result m_result;
    QHash<int, int> m_set_on_line; // entry -> the last line that sets it
    QString m_language_code;       // the text of the last line that sets the language code

    // Without a known code the program keeps Qt's own buttons ("Yes", "No", "OK") in English.
    void Check_Language_Code()
    {
        const QString known = Known_Language_Codes().join(QStringLiteral(", "));
        const auto line = m_set_on_line.constFind(Language_Code_Index);
        if (line == m_set_on_line.cend()) {
            Add(Kind::Language_Code, 0, Language_Code_Index,
                QStringLiteral("entry %1, the language code, is not set: the standard buttons of the message "
                               "boxes stay in English; add a line such as \"STR%1 = de\" (known codes: %2)")
                    .arg(Language_Code_Index)
                    .arg(known));
        } else if (!Known_Language_Codes().contains(m_language_code)) {
            Add(Kind::Language_Code, line.value(), Language_Code_Index,
                QStringLiteral("entry %1, the language code, holds %2, which is no known code (%3): the standard "
                               "buttons of the message boxes stay in English")
                    .arg(Language_Code_Index)
                    .arg(Quoted(m_language_code), known));
        }
    }

    void Add(Kind kind, int line, int index, const QString& message)
    {
        const Language_Finding finding{kind, line, index, message};
        m_result.warnings += finding.Is_Warning() ? 1 : 0;
        if (m_result.findings.size() < Language_Check_Result::Max_Findings) {
            m_result.findings.append(finding);
            return;
        }
        ++m_result.findings_left_out;
        m_result.warnings_left_out += finding.Is_Warning() ? 1 : 0;
    }

    void Check_Line(int line_number, const QString& line)
    {
        using Outcome = Language_Line::Outcome;
        const QString trimmed = Trim_Control(line);
        if (!trimmed.startsWith(QStringLiteral("STR"))) {
            if (Looks_Like_Str_Line(trimmed)) {
                Add(Kind::Lower_Case_Str, line_number, -1,
                    QStringLiteral("skipped: only lines beginning with capital \"STR\" count"));
            }
            return;
        }

        const Language_Line parsed = Parse_Language_Line(line, TText_Table::Size);
        const qsizetype equals = trimmed.indexOf(u'=');
        // The field as the writer meant it, the separator character included: "12" in "STR12=Info".
        const QString meant_field = equals > 3 ? Trim_Control(trimmed.mid(3, equals - 3)) : QString();
        const bool digit_before_equals = equals > 3 && trimmed[equals - 1].isDigit();
        const QString separator_hint =
            digit_before_equals
                ? QStringLiteral("; there is no blank before \"=\", so the last digit of the index was taken as "
                                 "the separator (write \"STR%1 = ...\")")
                      .arg(meant_field)
                : QString();

        switch (parsed.outcome) {
        case Outcome::Not_A_Str_Line:
            return;
        case Outcome::Bad_Index: {
            if (equals < 0) {
                Add(Kind::No_Equals, line_number, -1, QStringLiteral("skipped: no \"=\" in the line"));
                return;
            }
            const QString field = equals > 4 ? Trim_Control(trimmed.mid(3, equals - 4)) : QString();
            if (field.isEmpty()) {
                Add(Kind::No_Index, line_number, -1,
                    QStringLiteral("skipped: no index between \"STR\" and \"=\"") + separator_hint);
            } else {
                Add(Kind::Bad_Index, line_number, -1,
                    QStringLiteral("skipped: the index %1 is not a whole number").arg(Quoted(field)) + separator_hint);
            }
            return;
        }
        case Outcome::Index_Out_Of_Range:
            Add(Kind::Out_Of_Range, line_number, parsed.index,
                QStringLiteral("skipped: the index %1 is out of range (0 to %2)")
                        .arg(parsed.index)
                        .arg(TText_Table::Size - 1)
                    + separator_hint);
            return;
        case Outcome::Empty_Text:
            Add(Kind::Empty_Text, line_number, parsed.index,
                QStringLiteral("skipped: no text after \"=\"; entry %1 keeps its text").arg(parsed.index)
                    + separator_hint);
            return;
        case Outcome::Remark_Only:
            Add(Kind::Remark_Only, line_number, parsed.index,
                QStringLiteral("skipped: only a remark after \"=\"; entry %1 keeps its text").arg(parsed.index)
                    + separator_hint);
            return;
        case Outcome::Set:
            break;
        }

        const int index = parsed.index;
        if (parsed.separator_was_digit) {
            Add(Kind::Misread_Separator, line_number, index,
                QStringLiteral("misread: no blank before \"=\", so the last digit of the index is taken as the "
                               "separator: the line sets entry %1, not entry %2, to %3 (write \"STR%2 = ...\")")
                    .arg(index)
                    .arg(meant_field, Quoted(parsed.text)));
        } else {
            Add(Kind::Sets, line_number, index,
                QStringLiteral("sets entry %1: %2%3")
                    .arg(index)
                    .arg(Quoted(parsed.text),
                         Is_Read_By_Window(index) ? QString() : QStringLiteral(" (read by no window)")));
        }

        if (const auto earlier = m_set_on_line.constFind(index); earlier != m_set_on_line.cend()) {
            Add(Kind::Set_Again, line_number, index,
                QStringLiteral("entry %1 is set again: line %2 no longer counts").arg(index).arg(earlier.value()));
        }
        m_set_on_line.insert(index, line_number);
        if (index == Language_Code_Index) {
            m_language_code = parsed.text;
        }
        if (parsed.separator_was_digit) {
            return;
        }

        Check_Joined_Piece(line_number, index, parsed.text);
        if ((index == 518 || index == 521) && parsed.text.count(QStringLiteral("%s")) != 1) {
            Add(Kind::Placeholder, line_number, index,
                QStringLiteral("entry %1 must hold \"%s\" exactly once: the device ID is put there").arg(index));
        }
        const QString dropped = Text_After_Closing_Pilcrow(trimmed, equals);
        if (!dropped.isEmpty()) {
            Add(Kind::Text_After_Pilcrow, line_number, index,
                QStringLiteral("the text after the closing \"\u00B6\" is dropped: %1").arg(Quoted(dropped)));
        }
    }

    // Pieces that the windows join with names and numbers keep the blanks of the English text;
    // the loader trims a text unless it is written between pilcrows.
    void Check_Joined_Piece(int line_number, int index, const QString& text)
    {
        if (!Is_Read_By_Window(index)) {
            return;
        }
        const QString english = Default_Text_Map().value(index);
        const bool lost_leading = english.startsWith(u' ') && !text.startsWith(u' ');
        const bool lost_trailing = english.endsWith(u' ') && !text.endsWith(u' ');
        if (!lost_leading && !lost_trailing) {
            return;
        }
        const QString which = lost_leading && lost_trailing ? QStringLiteral("leading and trailing blanks")
                              : lost_leading                ? QStringLiteral("leading blank")
                                                            : QStringLiteral("trailing blank");
        Add(Kind::Lost_Blank, line_number, index,
            QStringLiteral("entry %1 has lost the %2 of the English text %3, which the window joins with other "
                           "texts; write the text between \"\u00B6\" marks")
                .arg(index)
                .arg(which, Quoted(english)));
    }
};

bool Read_Language_File(const QString& path, QByteArray& bytes, QTextStream& err)
{
    Bounded_Read read = Read_File_Bounded(path, File_Limit::Language_File);
    if (!read.ok()) {
        err << path << ": cannot read the file: " << read.reason << Qt::endl;
        return false;
    }
    bytes = std::move(read.bytes);
    return true;
}

} // namespace

QString Escape_Table_Text(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            escaped += QStringLiteral("\\\\");
            break;
        case u'\t':
            escaped += QStringLiteral("\\t");
            break;
        case u'\r':
            escaped += QStringLiteral("\\r");
            break;
        case u'\n':
            escaped += QStringLiteral("\\n");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

Language_Check_Result Check_Language_Bytes(const QByteArray& bytes)
{
    return Checker().Run(bytes);
}

int Check_Language_File(const QString& path, QTextStream& out, QTextStream& err)
{
    QByteArray bytes;
    if (!Read_Language_File(path, bytes, err)) {
        return 2;
    }
    const Language_Check_Result result = Check_Language_Bytes(bytes);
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
    const int set_and_read = read_count - static_cast<int>(result.left_in_english.size());
    out << "Entries set: " << result.entries_set.size() << " (" << set_and_read << " of the " << read_count
        << " entries that windows read)\n";
    out << "Entries that windows read but the file leaves in English: " << result.left_in_english.size();
    if (!result.left_in_english.isEmpty()) {
        out << " (" << Format_Ranges(result.left_in_english) << ')';
    }
    out << '\n' << "Warnings: " << result.warnings << Qt::endl;
    return result.warnings > 0 ? 1 : 0;
}

int Print_Language_Table(const QString& path, QTextStream& out, QTextStream& err)
{
    QByteArray bytes;
    if (!Read_Language_File(path, bytes, err)) {
        return 2;
    }
    TText_Table table;
    Load_Default_Texts(table);
    Load_Language_Bytes(bytes, table);
    for (int index = 0; index < table.Count(); ++index) {
        out << index << '\t' << Escape_Table_Text(table[index]) << '\n';
    }
    out.flush();
    return 0;
}
