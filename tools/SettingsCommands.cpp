// A configuration's communication settings from the command line: show them, or change them by
// field name with the settings dialog's rules and writer.
#include "CommandParts.h"
#include "ToolCommand.h"
#include "ToolTexts.h"

#include "common/ConfigurationWork.h"
#include "common/DecimalNumber.h"
#include "common/FolderLock.h"
#include "language/ULanguage.h"
#include "settings/ParGenModel.h"
#include "settings/ParGenRules.h"
#include "settings/ParGenWords.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace {

// The slave port whose device list a Device_List field holds.
Slave_Port Port_Of(ParGen_Field field)
{
    // Only Port_1_Devices maps to port 1; every other field, including Port_0_Devices, maps to
    // port 0, so only device-list fields should be passed here.
    return field == ParGen_Field::Port_1_Devices ? Slave_Port::Port_1 : Slave_Port::Port_0;
}

// The field stored under element name in ParGen.xml, or null.
const ParGen_Field_Info* Field_Named(const QString& name)
{
    // A linear search with an exact, case-sensitive comparison against the element name.
    for (const ParGen_Field_Info& info : ParGen_Fields()) {
        if (name == QLatin1String(info.element)) {
            return &info;
        }
    }
    return nullptr;
}

// A list value: the item's text (any case), for stop bits also their number, or the index.
std::optional<int> List_Index(const QStringList& items, const QString& value)
{
    // A text match comes first, in any case. Next, for stop bits only, "1" or "2" maps to index 0
    // or 1. Last comes a decimal index within range. For stop bits, "2" therefore gives index 1
    // through the second rule, not the item at index 2.
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].compare(value, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    // Compared by address, so only the very list object returned by Stop_Bits_Items accepts the
    // number form.
    if (&items == &Stop_Bits_Items() && (value == QLatin1String("1") || value == QLatin1String("2"))) {
        return value.toInt() - 1;
    }
    const std::optional<int> index = Parse_Decimal(value);
    // A negative or too large index, or text that is not a decimal number, gives nullopt, which
    // the caller reports with the list of items.
    if (index && *index >= 0 && *index < items.size()) {
        return index;
    }
    return std::nullopt;
}

void Print_Words(QTextStream& out, const TParGen_Values& v)
{
    // Captions with their colon padded to one column.
    constexpr int kValueColumn = 19;
    // leftJustified pads "caption:" with spaces to 19 characters. A longer caption is not cut, so
    // its value follows it directly.
    for (const TParGen_Line& line : ParGen_English_Words(v)) {
        out << (line.caption + u':').leftJustified(kValueColumn) << line.value;
        if (line.note) {
            out << " (" << *line.note << ')';
        }
        out << '\n';
    }
}

QJsonObject Json_Of(const TParGen_Values& v)
{
    QJsonObject object;
    // One key per field, named by its element in ParGen.xml.
    for (const ParGen_Field_Info& info : ParGen_Fields()) {
        const QString name = QString::fromLatin1(info.element);
        const auto slot = ParGen_Slot(v, info.field);
        // For each kind only the matching pointer of the slot is dereferenced: index, text, list
        // or flag.
        switch (info.kind) {
        case ParGen_Kind::List_Index:
            object.insert(name, *slot.index);
            break;
        case ParGen_Kind::Text:
            object.insert(name, *slot.text);
            break;
        case ParGen_Kind::Device_List:
            object.insert(name, QJsonArray::fromStringList(*slot.list));
            break;
        case ParGen_Kind::Flag:
            object.insert(name, *slot.flag);
            break;
        }
    }
    return object;
}

int Run_Show(const Command_Line& line, Tool_Streams& streams)
{
    TParGen_Values values;
    // Load_Configuration reports its own errors and falls back to the dialog's defaults when
    // ParGen.xml is missing.
    if (!Load_Configuration("show", line.Positional().first(), values, streams)) {
        return Exit_Failure;
    }
    if (line.Is_Set(QStringLiteral("json"))) {
        streams.out << QJsonDocument(Json_Of(values)).toJson(QJsonDocument::Indented);
    } else {
        Print_Words(streams.out, values);
    }
    return Exit_Ok;
}

int Run_Set(const Command_Line& line, Tool_Streams& streams)
{
    const QStringList& positional = line.Positional();
    // Read, change and write as one step: another set, Step 2 or an image build waits meanwhile.
    Folder_Lock lock(positional.first());
    // The lock and the freeze check apply only to an existing folder; for anything else,
    // Load_Configuration below reports the problem.
    if (QFileInfo(positional.first()).isDir()) {
        if (const Result locked = lock.Acquire(); !locked.ok()) {
            Report_Error(streams, "set", locked.error());
            return Exit_Failure;
        }
        // An update reads these settings' images, or a check their lists, right now.
        if (const Result frozen = Check_Not_Frozen(positional.first()); !frozen.ok()) {
            Report_Error(streams, "set", frozen.error());
            return Exit_Failure;
        }
    }
    TParGen_Values values;
    if (!Load_Configuration("set", positional.first(), values, streams)) {
        return Exit_Failure;
    }
    // The dialog's own messages for device-list problems and failed rules are looked up in this
    // table.
    const TText_Table texts = Tool_Texts();
    // Assignments change only the in-memory values, in the order given. A later assignment to the
    // same name overwrites an earlier one, and the first bad assignment returns before anything is
    // written.
    for (const QString& assignment : positional.mid(1)) {
        // Only the first "=" splits the assignment, so "Port_0_Devices=5,12" gives the name
        // Port_0_Devices and the value "5,12".
        const qsizetype equals = assignment.indexOf(u'=');
        // With no "=", indexOf gives -1 and left(-1) returns the whole text, which is then refused
        // as an unknown setting.
        const QString name = assignment.left(equals);
        const QString value = equals < 0 ? QString() : assignment.mid(equals + 1);
        const ParGen_Field_Info* field = Field_Named(name);
        if (equals < 0 || field == nullptr) {
            return Usage_Error(streams, "set", QStringLiteral("unknown setting '%1'").arg(assignment));
        }
        const auto slot = ParGen_Slot(values, field->field);
        switch (field->kind) {
        case ParGen_Kind::List_Index: {
            const QStringList& items = field->items();
            const std::optional<int> index = List_Index(items, value);
            // A value outside the list is a usage error (exit 2), unlike a rule refusal (exit 1).
            if (!index) {
                Report_Error(streams, "set",
                             QStringLiteral("%1 takes one of: %2").arg(name, items.join(QStringLiteral(", "))));
                return Exit_Usage;
            }
            *slot.index = *index;
            break;
        }
        case ParGen_Kind::Text:
            *slot.text = value;
            break;
        case ParGen_Kind::Flag:
            // Only "1" or "0" is accepted; "true" or "yes" is a usage error.
            if (value != QLatin1String("1") && value != QLatin1String("0")) {
                Report_Error(streams, "set", QStringLiteral("%1 takes 1 or 0").arg(name));
                return Exit_Usage;
            }
            *slot.flag = value == QLatin1String("1");
            break;
        case ParGen_Kind::Device_List: {
            QStringList& list = *slot.list;
            // The given IDs replace the whole list rather than being added to it.
            list.clear();
            const Device_List_Texts messages = Device_List_Text_Entries(Port_Of(field->field));
            // An empty value is tested first because splitting an empty string yields one empty
            // item, which would then be checked as an ID.
            for (const QString& id : value.isEmpty() ? QStringList() : value.split(u',')) {
                // Each ID is checked against those accepted so far, so in "5,5" the second 5 is
                // refused as a duplicate.
                switch (Check_Device_Add(list, id)) {
                case Device_Add::Accepted:
                    list.append(id);
                    break;
                case Device_Add::Out_Of_Range:
                    // The message comes from the port's own entries, so it matches what the dialog
                    // shows for that port.
                    Report_Error(streams, "set", texts[messages.range_message]);
                    return Exit_Failure;
                case Device_Add::Duplicate:
                    Report_Error(streams, "set", texts[messages.duplicate_message]);
                    return Exit_Failure;
                }
            }
            break;
        }
        }
    }
    // The rules run on the combined values after all assignments, so settings that depend on each
    // other can be changed in one call. The first failing rule's text entry is printed.
    if (const std::optional<int> failed = First_Failing_Rule(values)) {
        Report_Error(streams, "set", texts[*failed]);
        return Exit_Failure;
    }
    // ParGen.xml is written only after every assignment and every rule has passed.
    const QString path = QDir(positional.first()).filePath(QStringLiteral("ParGen.xml"));
    const Result written = Write_ParGen_File(path, values);
    if (!written.ok()) {
        Report_Error(streams, "set", written.error());
        return Exit_Failure;
    }
    return Exit_Ok;
}

// The element names that set takes, for its help.
QString Field_Names()
{
    // Each name gets a leading space, so the list follows "Names:" in the help text directly.
    QString names;
    for (const ParGen_Field_Info& info : ParGen_Fields()) {
        names += u' ' + QString::fromLatin1(info.element);
    }
    return names;
}

} // namespace

Command_Declaration Show_Command()
{
    return {
        .name = "show",
        .summary = "show the communication settings of a configuration",
        .positional = {{"CONF_DIR"}},
        .options = {{"json"}},
        .description = "Shows the communication settings of the configuration folder CONF_DIR as the settings\n"
                       "dialog loads them (its defaults without a ParGen.xml). With --json: one object whose keys\n"
                       "are the element names of ParGen.xml; lists as their index, device IDs as arrays of\n"
                       "texts, the gateway flag as true or false.\n",
        .exit_status = "0 success, 1 no such folder or ParGen.xml not readable, 2 wrong usage.\n",
        .run = &Run_Show,
        .list_arguments = "CONF_DIR [--json]",
    };
}

Command_Declaration Set_Command()
{
    return {
        .name = "set",
        .summary = "change settings with the settings dialog's checks",
        .positional = {{"CONF_DIR"}, {"NAME=VALUE", Arity::Repeating}},
        .description = "Changes settings of the configuration folder CONF_DIR by their element names in\n"
                       "ParGen.xml, then checks them with the settings dialog's rules, in its order. On the first\n"
                       "problem it prints the dialog's message and changes nothing; otherwise it writes ParGen.xml\n"
                       "exactly as the dialog's OK does. It holds the folder's lock meanwhile; when another program\n"
                       "holds it for more than a few seconds, it says so and changes nothing.\n"
                       "\n"
                       "  lists       the item's text in any case (115200, even, RS485, \"2 Stop Bits\"), for stop\n"
                       "              bits also 1 or 2, or the item's index from 0\n"
                       "  texts       as typed (Port_Master_TO, Ethernet_IP1 .. Ethernet_GAT4)\n"
                       "  device IDs  comma-separated (Port_0_Devices=5,12; empty for none), checked as the\n"
                       "              dialog's add button does\n"
                       "  flag        1 or 0 (Ethernet_EN_GAT)\n"
                       "\n"
                       "Names:"
                       + Field_Names() + "\n",
        .exit_status = "0 written, 1 a rule refused the settings or the file could not be read or\n"
                       "written, 2 wrong usage (unknown name, a value that is not in its list).\n",
        .run = &Run_Set,
        .unknown_option = "unknown setting '%1'",
    };
}
