/*
 * Reads a language file the way the loader does and explains each line as a finding.
 * Check_Language_Bytes runs a fresh Checker: the encoding is described and unmarked UTF-8 is
 * flagged, then each decoded line goes through Parse_Language_Line and yields skip, set, misread
 * or follow-up findings. m_set_on_line, shared across lines, keeps the last line that set each
 * entry. It drives the set-again findings, the language-code check after the last line, and the
 * final lists of entries set and entries read by windows but left in English. Findings past
 * Max_Findings are only counted.
 */
#include "language/LanguageCheck.h"

#include "language/DefaultTexts.h"
#include "language/LanguageFile.h"
#include "language/QtTranslations.h"
#include "language/ULanguage.h"
#include "language/WindowEntries.h"
#include "language/texts/SettingsTexts.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>

namespace {

using Kind = Language_Finding::Kind;

QString Quoted(const QString& text)
{
    // Escaping keeps a text with a line break on one line of the message: a, LF, b shows as
    // "a\nb".
    return u'"' + Escape_Table_Text(text) + u'"';
}

const QHash<int, QString>& Default_Text_Map()
{
    // Built once, on the first call, as a function-local static. An index with no default gives an
    // empty QString from value(), not " ", so Check_Joined_Piece finds no lost blank for it.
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
    // Only reached for lines the loader rejected as not beginning with "STR". "str12 = x" leaves
    // "12 = x" and counts, while "string" leaves "ing" and does not.
    if (!trimmed.startsWith(QStringLiteral("str"), Qt::CaseInsensitive)) {
        return false;
    }
    const QString rest = Trim_Control(trimmed.mid(3));
    return !rest.isEmpty() && (rest[0].isDigit() || rest[0] == u'-' || rest[0] == u'+' || rest[0] == u'=');
}

QString Describe_Encoding(const QByteArray& bytes)
{
    // The marks are tested in order and the first match decides.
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
    // Marked files are excluded. All-ASCII bytes read the same in the code page and in UTF-8, so
    // they are no problem; empty bytes also end here.
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        return false;
    }
    // Any byte with the high bit set makes the file non-ASCII.
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii) {
        return false;
    }
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    return !decoder.hasError() && !decoded.isEmpty();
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
        // Check_Language_Code runs after all lines, because only the last line that sets the code
        // counts.
        For_Each_Language_Line(Decode_Language_Bytes(bytes),
                               [this](int number, const QString& line) { Check_Line(number, line); });
        Check_Language_Code();

        m_result.entries_set = m_set_on_line.keys();
        // QHash keys come out in no set order, so they are sorted ascending.
        std::sort(m_result.entries_set.begin(), m_result.entries_set.end());
        for (const int index : Entries_Read_By_Windows()) {
            // Misread lines also record the entry they really set, so that entry counts as set
            // here.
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

    void Add(Kind kind, int line, int index, const QString& message, const QString& text = QString())
    {
        const Language_Finding finding{kind, line, index, message, text};
        // Warnings are counted for every finding, including those past the cap. Beyond
        // Max_Findings a finding is only counted, never stored.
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
        // The loader's own reading of the line; the checker only explains it.
        const Language_Line parsed = Parse_Language_Line(line, TText_Table::Size);
        const QString separator_hint =
            parsed.separator_was_digit
                ? QStringLiteral("; there is no blank before \"=\", so the last digit of the index was taken as "
                                 "the separator (write \"STR%1 = ...\")")
                      .arg(parsed.written_index)
                : QString();

        switch (parsed.outcome) {
        case Outcome::Not_A_Str_Line:
            // Other lines the loader ignores, such as blanks or remarks, give no finding.
            if (Looks_Like_Str_Line(Trim_Control(line))) {
                Add(Kind::Lower_Case_Str, line_number, -1,
                    QStringLiteral("skipped: only lines beginning with capital \"STR\" count"));
            }
            return;
        case Outcome::No_Equals:
            Add(Kind::No_Equals, line_number, -1, QStringLiteral("skipped: no \"=\" in the line"));
            return;
        case Outcome::No_Index:
            Add(Kind::No_Index, line_number, -1,
                QStringLiteral("skipped: no index between \"STR\" and \"=\"") + separator_hint);
            return;
        case Outcome::Bad_Index:
            Add(Kind::Bad_Index, line_number, -1,
                QStringLiteral("skipped: the index %1 is not a whole number").arg(Quoted(parsed.index_field))
                    + separator_hint);
            return;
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
        // The finding names the entry really set (index) and the one the writer meant
        // (written_index).
        if (parsed.separator_was_digit) {
            Add(Kind::Misread_Separator, line_number, index,
                QStringLiteral("misread: no blank before \"=\", so the last digit of the index is taken as the "
                               "separator: the line sets entry %1, not entry %2, to %3 (write \"STR%2 = ...\")")
                    .arg(index)
                    .arg(parsed.written_index, Quoted(parsed.text)),
                parsed.text);
        } else {
            Add(Kind::Sets, line_number, index,
                QStringLiteral("sets entry %1: %2%3")
                    .arg(index)
                    .arg(Quoted(parsed.text),
                         Is_Read_By_Window(index) ? QString() : QStringLiteral(" (read by no window)")),
                parsed.text);
        }

        // Looked up before the insert below, so the finding names the earlier line, which the
        // insert then replaces.
        if (const auto earlier = m_set_on_line.constFind(index); earlier != m_set_on_line.cend()) {
            Add(Kind::Set_Again, line_number, index,
                QStringLiteral("entry %1 is set again: line %2 no longer counts").arg(index).arg(earlier.value()));
        }
        m_set_on_line.insert(index, line_number);
        if (index == Language_Code_Index) {
            m_language_code = parsed.text;
        }
        // The text belongs to another entry than the writer meant, so the content checks are
        // skipped.
        if (parsed.separator_was_digit) {
            return;
        }

        Check_Joined_Piece(line_number, index, parsed.text);
        // Zero or two "%s" both fail: exactly one is required.
        if ((index == Settings_Text::Slave1_Remove_Question || index == Settings_Text::Slave0_Remove_Question)
            && parsed.text.count(QStringLiteral("%s")) != 1) {
            Add(Kind::Placeholder, line_number, index,
                QStringLiteral("entry %1 must hold \"%s\" exactly once: the device ID is put there").arg(index));
        }
        if (!parsed.dropped_text.isEmpty()) {
            Add(Kind::Text_After_Pilcrow, line_number, index,
                QStringLiteral("the text after the closing \"\u00B6\" is dropped: %1")
                    .arg(Quoted(parsed.dropped_text)));
        }
    }

    // Pieces that the windows join with names and numbers keep the blanks of the English text;
    // the loader trims a text unless it is written between pilcrows.
    void Check_Joined_Piece(int line_number, int index, const QString& text)
    {
        // Only entries read by a window are compared. English " of " against "von" loses both
        // blanks and is reported as "leading and trailing blanks".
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

} // namespace

QString Escape_Table_Text(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        // Backslashes are doubled, so a literal backslash-n in a text (two characters) shows as
        // "\\n" and cannot be taken for an escaped line feed.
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
    // A fresh Checker for each call, so no entries or findings carry over from an earlier file.
    return Checker().Run(bytes);
}
