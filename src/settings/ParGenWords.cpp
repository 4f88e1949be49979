/*
 * Turns settings values into labelled lines, either in the command-line tool's English or in the
 * words of a text table. The PARGEN_FIELDS macro expands into kRowWords, which holds one entry per
 * field with its group, words style and both captions, in file order. Wording::Lines walks the
 * groups in kGroups order and, within each group, that group's rows. A row starts a new line when
 * its caption changes and otherwise adds to the last line; In_Use rows set the line's note instead
 * of its value. The two public entry points choose the wording by passing a table or none.
 */
#include "settings/ParGenWords.h"

#include "language/ULanguage.h"
#include "language/texts/ReportTexts.h"

#include <array>
#include <cstring>
#include <initializer_list>

namespace {

// The words columns of one row of PARGEN_FIELDS.
struct Row_Words
{
    ParGen_Field field;
    ParGen_Group group;
    ParGen_Words_Style style;
    // The English wording compares captions by this text, the translated wording by caption_entry.
    const char* english_caption;
    int caption_entry;
};

// Each PARGEN_FIELDS row expands to one initializer here. Only field, group, words style and the
// two captions are kept; the other macro columns are dropped.
constexpr Row_Words kRowWords[] = {
#define PARGEN_WORDS(field, kind, items, low, high, without_file, missing, bank, storage, member, group, words,        \
                     english_caption, caption_entry)                                                                   \
    {ParGen_Field::field, ParGen_Group::group, ParGen_Words_Style::words, english_caption, Report_Text::caption_entry},
    PARGEN_FIELDS(PARGEN_WORDS)
#undef PARGEN_WORDS
};

// The order of this array is the order of the parts in the output, whatever the order of rows in
// PARGEN_FIELDS.
constexpr std::array kGroups{ParGen_Group::Device, ParGen_Group::Master_Port, ParGen_Group::Slave_Port_0,
                             ParGen_Group::Slave_Port_1, ParGen_Group::Ethernet};

bool Is_Port(ParGen_Group group)
{
    return group == ParGen_Group::Master_Port || group == ParGen_Group::Slave_Port_0
           || group == ParGen_Group::Slave_Port_1;
}

QString Unknown_Value(const TText_Table& texts, int index)
{
    // Example: index 7 gives the table's unknown-value text followed by " (7)".
    return texts[Report_Text::Unknown_Value] + QStringLiteral(" (%1)").arg(index);
}

// A list item translated by the entries, one per item.
QString Translated_Item(const TText_Table& texts, int index, std::initializer_list<int> entries)
{
    // The index picks the entry at that position in the list; a negative or too-large index reads
    // as unknown with its number.
    if (index >= 0 && index < static_cast<int>(entries.size())) {
        return texts[*(entries.begin() + index)];
    }
    return Unknown_Value(texts, index);
}

// One set of captions and words: the tool's English ones (no table) or those of a text table.
class Wording
{
public:
    // A null table selects the English wording. Unknown and Translated dereference m_texts and are
    // reached only when it is set.
    explicit Wording(const TText_Table* texts)
        : m_texts(texts)
    {
    }

    QList<TParGen_Line> Lines(const TParGen_Values& values) const
    {
        QList<TParGen_Line> lines;
        for (const ParGen_Group group : kGroups) {
            // Only the translated wording adds this line, and only for a port group that has no
            // Interface row of its own; it goes before the group's rows.
            if (m_texts && Is_Port(group) && !Has_Interface_Row(group)) {
                lines.append({group, ParGen_Words_Style::Interface, (*m_texts)[Report_Text::Interface],
                              Port_Interface(values, group), std::nullopt});
            }
            const Row_Words* previous = nullptr;
            for (const Row_Words& row : kRowWords) {
                if (row.group != group) {
                    continue;
                }
                // previous is reset for each group, so rows of two groups never join even when
                // their captions match.
                const bool joins = previous != nullptr && Same_Caption(*previous, row);
                if (!joins) {
                    lines.append({group, row.style, Caption(row), QString(), std::nullopt});
                }
                // After the append above, the last line is always the line this row belongs to,
                // whether new or joined.
                TParGen_Line& line = lines.last();
                if (row.style == ParGen_Words_Style::In_Use) {
                    // The slot's flag is dereferenced for every In_Use row, so such a row has to
                    // name a flag field.
                    line.note = In_Use(*ParGen_Slot(values, row.field).flag);
                } else {
                    if (joins) {
                        line.value +=
                            previous->style == ParGen_Words_Style::Octet && row.style == ParGen_Words_Style::Octet
                                ? QStringLiteral(".")
                                : QStringLiteral(", ");
                    }
                    line.value += Value(values, row);
                }
                previous = &row;
            }
        }
        return lines;
    }

private:
    // Scans every row on each call.
    static bool Has_Interface_Row(ParGen_Group group)
    {
        for (const Row_Words& row : kRowWords) {
            if (row.group == group && row.style == ParGen_Words_Style::Interface) {
                return true;
            }
        }
        return false;
    }

    bool Same_Caption(const Row_Words& a, const Row_Words& b) const
    {
        // Rows join by the caption the reader will see: the same entry number with a table, the
        // same English text without one.
        return m_texts ? a.caption_entry == b.caption_entry : std::strcmp(a.english_caption, b.english_caption) == 0;
    }

    QString Caption(const Row_Words& row) const
    {
        return m_texts ? (*m_texts)[row.caption_entry] : QString::fromLatin1(row.english_caption);
    }

    QString In_Use(bool used) const
    {
        if (m_texts) {
            return (*m_texts)[used ? Report_Text::Gateway_Used : Report_Text::Gateway_Not_Used];
        }
        return used ? QStringLiteral("used") : QStringLiteral("not used");
    }

    // A list item in English, or why there is none.
    static QString Item(const QStringList& items, int index)
    {
        // An index outside the list is spelled out in English with its number, for example "(index
        // 9, not in the list)".
        return index >= 0 && index < items.size() ? items[index]
                                                  : QStringLiteral("(index %1, not in the list)").arg(index);
    }

    QString Unknown(int index) const { return Unknown_Value(*m_texts, index); }

    QString Translated(int index, std::initializer_list<int> entries) const
    {
        return Translated_Item(*m_texts, index, entries);
    }

    QString Value(const TParGen_Values& values, const Row_Words& row) const
    {
        using namespace Report_Text;
        const ParGen_Field_Info& info = Field_Info(row.field);
        const auto slot = ParGen_Slot(values, row.field);
        switch (row.style) {
        case ParGen_Words_Style::Device_Type:
            // The English wording puts the number before the list item, so type 1 reads "1 "
            // followed by item 1.
            return m_texts ? Device_Type_Words(*slot.index, *m_texts)
                           : QString::number(*slot.index) + u' ' + Item(info.items(), *slot.index);
        case ParGen_Words_Style::Interface: {
            // The port as the device type wires it; a stored choice outside the list says so.
            const bool listed = *slot.index >= 0 && *slot.index < info.items().size();
            // A translated line always shows the wired interface. An English line shows it only
            // while the stored index lies in the list, and otherwise says why there is none.
            return m_texts || listed ? Port_Interface(values, row.group) : Item(info.items(), *slot.index);
        }
        case ParGen_Words_Style::Baud_Rate:
            if (!m_texts) {
                return Item(info.items(), *slot.index) + QStringLiteral(" baud");
            }
            // A baud rate in range keeps the list item's own text and adds the table's unit; an
            // index out of range reads as unknown.
            if (*slot.index >= 0 && *slot.index < info.items().size()) {
                return info.items()[*slot.index] + u' ' + (*m_texts)[Bits_Per_Second];
            }
            return Unknown(*slot.index);
        case ParGen_Words_Style::Parity:
            return m_texts ? Translated(*slot.index, {Parity_None, Parity_Even, Parity_Odd})
                           : QStringLiteral("parity ") + Item(info.items(), *slot.index);
        case ParGen_Words_Style::Stop_Bits:
            return m_texts ? Translated(*slot.index, {One_Stop_Bit, Two_Stop_Bits}) : Item(info.items(), *slot.index);
        case ParGen_Words_Style::Time_Out:
            // The time-out is shown as typed, without parsing.
            return *slot.text + (m_texts ? u' ' + (*m_texts)[Milliseconds] : QStringLiteral(" ms"));
        case ParGen_Words_Style::Device_Ids:
            if (slot.list->isEmpty()) {
                return m_texts ? (*m_texts)[No_Devices] : QStringLiteral("(none)");
            }
            return slot.list->join(QStringLiteral(", "));
        case ParGen_Words_Style::Octet:
            return *slot.text;
        // In_Use rows are handled in Lines, so they end up here only to return an empty text.
        case ParGen_Words_Style::In_Use:
            break;
        }
        return {};
    }

    const TText_Table* m_texts;
};

} // namespace

QList<TParGen_Line> ParGen_English_Words(const TParGen_Values& values)
{
    return Wording(nullptr).Lines(values);
}

QList<TParGen_Line> ParGen_Words(const TParGen_Values& values, const TText_Table& texts)
{
    return Wording(&texts).Lines(values);
}

QString Port_Interface(const TParGen_Values& values, ParGen_Group port)
{
    // Device type 2 gives each port its own RS485 interface, whatever the master's choice; the
    // default branch covers Slave_Port_1 and any other group.
    if (values.Device_Type_Type == 2) {
        switch (port) {
        case ParGen_Group::Master_Port:
            return QStringLiteral("RS485 0");
        case ParGen_Group::Slave_Port_0:
            return QStringLiteral("RS485 1");
        default:
            return QStringLiteral("RS485 2");
        }
    }
    // Otherwise the master and slave port 0 split RS232 and RS485 0 between them. With
    // Port_Master_Serial 1 the master takes RS485 0 and slave 0 takes RS232; any other value gives
    // the reverse. Any other group reads RS485 1.
    const bool rs485_master = values.Port_Master_Serial == 1;
    switch (port) {
    case ParGen_Group::Master_Port:
        return rs485_master ? QStringLiteral("RS485 0") : QStringLiteral("RS232");
    case ParGen_Group::Slave_Port_0:
        return rs485_master ? QStringLiteral("RS232") : QStringLiteral("RS485 0");
    default:
        return QStringLiteral("RS485 1");
    }
}

QString Device_Type_Words(int type, const TText_Table& texts)
{
    using namespace Report_Text;
    // Types 0 to 2 are translated; any other value reads as unknown with its number.
    return Translated_Item(texts, type, {Device_Type_0, Device_Type_1, Device_Type_2});
}
