/*
 * Turns the bytes of a language file into table entries in three steps: decoding, splitting into
 * numbered lines, and the rule for one line. The loader decodes the whole file, passes each line
 * from For_Each_Language_Line to Parse_Language_Line and keeps only lines whose outcome is Set.
 * The checker calls the same functions and also reads the extra fields of Language_Line. No state
 * is shared between calls.
 */
#include "language/LanguageFile.h"

#include "common/DecimalNumber.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace {

#ifndef Q_OS_WIN
// Windows-1252 differs from Latin-1 only in 0x80-0x9F; the five unassigned bytes map to the
// C1 control of the same value, as the system's converter does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Each byte becomes exactly one character: bytes 0x80-0x9F are looked up in the table, and every
// other byte keeps its own value as a code point.
QString Decode_Windows_1252(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        text.append(code >= 0x80 && code <= 0x9F ? QChar(kCp1252High[code - 0x80]) : QChar(code));
    }
    return text;
}
#endif

QString Decode_With(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    // A Stateless decoder is made for each call, so nothing carries over from an earlier file.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

} // namespace

QString Decode_Language_Bytes(const QByteArray& bytes)
{
    const QByteArrayView view(bytes);
    // The mark is sliced off before decoding so that the first line still begins with "STR" and is
    // not skipped as Not_A_Str_Line.
    if (view.startsWith("\xEF\xBB\xBF")) {
        return Decode_With(QStringConverter::Utf8, view.sliced(3));
    }
    if (view.startsWith("\xFF\xFE")) {
        return Decode_With(QStringConverter::Utf16LE, view.sliced(2));
    }
    if (view.startsWith("\xFE\xFF")) {
        return Decode_With(QStringConverter::Utf16BE, view.sliced(2));
    }
#ifdef Q_OS_WIN
    // Without a mark, Windows uses the system code page, while other systems use the fixed table,
    // so the result does not depend on the locale.
    return Decode_With(QStringConverter::System, view);
#else
    return Decode_Windows_1252(view);
#endif
}

QStringList Split_Language_Lines(const QString& text)
{
    // "\r\n" comes first in the alternation so that a CR LF pair is one line end: "a\r\nb" gives
    // ["a","b"], not ["a","","b"].
    static const QRegularExpression line_end(QStringLiteral("\r\n|\r|\n"));
    return text.split(line_end);
}

void For_Each_Language_Line(const QString& text, const std::function<void(int number, const QString& line)>& visit)
{
    int number = 0;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') {
            continue;
        }
        visit(++number, text.mid(start, i - start));
        // A CR directly followed by LF is taken as one line end, the same way the split handles
        // it, so the line numbers of both agree.
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n') {
            ++i;
        }
        start = i + 1;
    }
    // Like a split, the text after the last line end is a line too, even when empty.
    visit(++number, text.mid(start));
}

Language_Line Parse_Language_Line(const QString& raw_line, int text_count)
{
    using Outcome = Language_Line::Outcome;
    Language_Line result;
    const QString line = Trim_Control(raw_line);
    if (!line.startsWith(QStringLiteral("STR"))) {
        return result;
    }

    // The index field runs from after "STR" up to, but not including, the character just
    // before the first "=": that character is the separator blank of "STR15 = text".
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0) {
        result.outcome = Outcome::No_Equals;
        return result;
    }
    // equals > 3 means something lies between "STR" and "=": written_index takes all of it, and
    // the character just before "=" is checked for being a digit.
    if (equals > 3) {
        result.written_index = Trim_Control(line.mid(3, equals - 3));
        result.separator_was_digit = line[equals - 1].isDigit();
    }
    // The index field leaves out the separator character. "STR15 = x": equals 6, mid(3,2) gives
    // "15". "STR12=Info": mid(3,1) gives "1", so the line sets entry 1. "STR5=x": equals 4, so the
    // field stays empty and the outcome is No_Index.
    if (equals > 4) {
        result.index_field = Trim_Control(line.mid(3, equals - 4));
    }
    if (result.index_field.isEmpty()) {
        result.outcome = Outcome::No_Index;
        return result;
    }
    const std::optional<int> index = Parse_Decimal(result.index_field);
    if (!index) {
        result.outcome = Outcome::Bad_Index;
        return result;
    }
    result.index = *index;
    // text_count is the table's Text_Count when the loader calls this, so 1200 is already out of
    // range.
    if (result.index < 0 || result.index >= text_count) {
        result.outcome = Outcome::Index_Out_Of_Range;
        return result;
    }

    QString text = Trim_Control(line.mid(equals + 1));
    if (text.isEmpty()) {
        result.outcome = Outcome::Empty_Text;
        return result;
    }
    // Everything from "/#/" on is a remark: "Ok /#/ note" sets "Ok".
    const qsizetype remark = text.indexOf(QStringLiteral("/#/"));
    if (remark >= 0) {
        text = Trim_Control(text.left(remark));
        if (text.isEmpty()) {
            result.outcome = Outcome::Remark_Only;
            return result;
        }
    }
    // A pilcrow pair keeps leading and trailing blanks: "¶ text ¶".
    constexpr char16_t pilcrow = u'\u00B6';
    // Only one opening pilcrow is removed. Trailing blanks were already trimmed, so "¶ Page" keeps
    // only its leading blank.
    if (text.startsWith(QChar(pilcrow))) {
        text.remove(0, 1);
    }
    const qsizetype closing = text.indexOf(QChar(pilcrow));
    // The first pilcrow left is the closing one: "¶ Page ¶ x" gives " Page ", and "x" goes to
    // dropped_text.
    if (closing >= 0) {
        result.dropped_text = Trim_Control(text.mid(closing + 1));
        text.truncate(closing);
    }
    result.outcome = Outcome::Set;
    result.text = text;
    return result;
}
