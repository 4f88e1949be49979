// A configuration's communication settings from the command line: show them, or change them by
// field name with the settings dialog's rules and writer.
#include "ToolCommand.h"

#include "common/DecimalNumber.h"
#include "language/ULanguage.h"
#include "settings/ParGenModel.h"
#include "settings/ParGenRules.h"
#include "state/RunTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <optional>

namespace {

enum class Field_Kind
{
    List,
    Text,
    Devices,
    Flag,
};

// One stored value reached by its element name in ParGen.xml.
struct Field
{
    QString name;
    Field_Kind kind;
    const QStringList* items = nullptr;            // List
    std::function<int&(TParGen_Values&)> index;    // List
    std::function<QString&(TParGen_Values&)> text; // Text
    Slave_Port port = Slave_Port::Port_1;          // Devices
};

QList<Field> Fields()
{
    QList<Field> fields;
    const auto list = [&](const char* name, const QStringList& items, int TParGen_Values::*member) {
        fields.append(Field{QString::fromLatin1(name),
                            Field_Kind::List,
                            &items,
                            [member](TParGen_Values& v) -> int& { return v.*member; },
                            {},
                            {}});
    };
    const auto port = [&](const char* prefix, int TParGen_Values::*baud, int TParGen_Values::*parity,
                          int TParGen_Values::*stop_bits) {
        const QString p = QString::fromLatin1(prefix);
        list((p + "_Baud").toLatin1().constData(), Baud_Rate_Items(), baud);
        list((p + "_Par").toLatin1().constData(), Parity_Items(), parity);
        list((p + "_StopBits").toLatin1().constData(), Stop_Bits_Items(), stop_bits);
    };
    list("Device_Type_Type", Device_Type_Items(), &TParGen_Values::Device_Type_Type);
    port("Port_1", &TParGen_Values::Port_1_Baud, &TParGen_Values::Port_1_Par, &TParGen_Values::Port_1_StopBits);
    fields.append(Field{QStringLiteral("Port_1_Devices"), Field_Kind::Devices, nullptr, {}, {}, Slave_Port::Port_1});
    port("Port_0", &TParGen_Values::Port_0_Baud, &TParGen_Values::Port_0_Par, &TParGen_Values::Port_0_StopBits);
    fields.append(Field{QStringLiteral("Port_0_Devices"), Field_Kind::Devices, nullptr, {}, {}, Slave_Port::Port_0});
    list("Port_Master_Serial", Master_Serial_Items(), &TParGen_Values::Port_Master_Serial);
    port("Port_Master", &TParGen_Values::Port_Master_Baud, &TParGen_Values::Port_Master_Par,
         &TParGen_Values::Port_Master_StopBits);
    fields.append(Field{QStringLiteral("Port_Master_TO"),
                        Field_Kind::Text,
                        nullptr,
                        {},
                        [](TParGen_Values& v) -> QString& { return v.Port_Master_TO; },
                        {}});
    const auto octets = [&](const char* prefix, std::array<QString, 4> TParGen_Values::*member) {
        for (int i = 0; i < 4; ++i) {
            fields.append(Field{QString::fromLatin1(prefix) + QString::number(i + 1),
                                Field_Kind::Text,
                                nullptr,
                                {},
                                [member, i](TParGen_Values& v) -> QString& { return (v.*member)[i]; },
                                {}});
        }
    };
    octets("Ethernet_IP", &TParGen_Values::Ethernet_IP);
    octets("Ethernet_SM", &TParGen_Values::Ethernet_SM);
    octets("Ethernet_GAT", &TParGen_Values::Ethernet_GAT);
    fields.append(Field{QStringLiteral("Ethernet_EN_GAT"), Field_Kind::Flag, nullptr, {}, {}, {}});
    return fields;
}

// A list value: the item's text (any case), for stop bits also their number, or the index.
std::optional<int> List_Index(const QStringList& items, const QString& value)
{
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].compare(value, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    if (&items == &Stop_Bits_Items() && (value == QLatin1String("1") || value == QLatin1String("2"))) {
        return value.toInt() - 1;
    }
    const std::optional<int> index = Parse_Decimal(value);
    if (index && *index >= 0 && *index < items.size()) {
        return index;
    }
    return std::nullopt;
}

QString Item_Text(const QStringList& items, int index)
{
    return index >= 0 && index < items.size() ? items[index] : QStringLiteral("(index %1, not in the list)").arg(index);
}

QString Address(const std::array<QString, 4>& octets)
{
    return QStringList(octets.begin(), octets.end()).join(u'.');
}

QString Port_Words(const TParGen_Values& v, int baud, int parity, int stop_bits)
{
    Q_UNUSED(v);
    return Item_Text(Baud_Rate_Items(), baud) + QStringLiteral(" baud, parity ") + Item_Text(Parity_Items(), parity)
           + QStringLiteral(", ") + Item_Text(Stop_Bits_Items(), stop_bits);
}

QString Devices_Words(const QStringList& devices)
{
    return devices.isEmpty() ? QStringLiteral("(none)") : devices.join(QStringLiteral(", "));
}

void Print_Words(QTextStream& out, const TParGen_Values& v)
{
    out << "Device type:       " << v.Device_Type_Type << ' ' << Item_Text(Device_Type_Items(), v.Device_Type_Type)
        << '\n'
        << "Master port:       " << Item_Text(Master_Serial_Items(), v.Port_Master_Serial) << ", "
        << Port_Words(v, v.Port_Master_Baud, v.Port_Master_Par, v.Port_Master_StopBits) << '\n'
        << "Master time-out:   " << v.Port_Master_TO << " ms\n"
        << "Slave port 0:      " << Port_Words(v, v.Port_0_Baud, v.Port_0_Par, v.Port_0_StopBits) << '\n'
        << "Slave port 0 IDs:  " << Devices_Words(v.Port_0_Devices) << '\n'
        << "Slave port 1:      " << Port_Words(v, v.Port_1_Baud, v.Port_1_Par, v.Port_1_StopBits) << '\n'
        << "Slave port 1 IDs:  " << Devices_Words(v.Port_1_Devices) << '\n'
        << "Ethernet address:  " << Address(v.Ethernet_IP) << '\n'
        << "Ethernet mask:     " << Address(v.Ethernet_SM) << '\n'
        << "Ethernet gateway:  " << Address(v.Ethernet_GAT) << (v.Ethernet_EN_GAT ? " (used)" : " (not used)") << '\n';
}

QJsonObject Json_Of(TParGen_Values v)
{
    QJsonObject object;
    for (const Field& field : Fields()) {
        switch (field.kind) {
        case Field_Kind::List:
            object.insert(field.name, field.index(v));
            break;
        case Field_Kind::Text:
            object.insert(field.name, field.text(v));
            break;
        case Field_Kind::Devices:
            object.insert(field.name, QJsonArray::fromStringList(field.port == Slave_Port::Port_1 ? v.Port_1_Devices
                                                                                                  : v.Port_0_Devices));
            break;
        case Field_Kind::Flag:
            object.insert(field.name, v.Ethernet_EN_GAT);
            break;
        }
    }
    return object;
}

// Reads CONF_DIR/ParGen.xml as the settings dialog does; prints why when it cannot.
bool Load(const char* command, const QString& folder, TParGen_Values& values, Tool_Streams& streams)
{
    if (!QFileInfo(folder).isDir()) {
        Report_Error(streams, command, QStringLiteral("%1 is not a folder").arg(folder));
        return false;
    }
    const QString path = QDir(folder).filePath(QStringLiteral("ParGen.xml"));
    if (const Result read = Read_ParGen_File(path, values); !read.ok()) {
        Report_Error(streams, command, read.error());
        return false;
    }
    return true;
}

} // namespace

int Run_Show(const QStringList& arguments, Tool_Streams& streams)
{
    const Command_Line line(arguments, {QCommandLineOption(QStringLiteral("json"))});
    if (line.Wants_Help()) {
        streams.out << "Usage: sw58302-tool show CONF_DIR [--json]\n"
                       "\n"
                       "Shows the communication settings of the configuration folder CONF_DIR as the settings\n"
                       "dialog loads them (its defaults without a ParGen.xml). With --json: one object whose keys\n"
                       "are the element names of ParGen.xml; lists as their index, device IDs as arrays of\n"
                       "texts, the gateway flag as true or false.\n"
                       "\n"
                       "Exit status: 0 success, 1 no such folder or ParGen.xml not readable, 2 wrong usage.\n";
        return Exit_Ok;
    }
    if (!line.Options_Ok() || line.Positional().size() != 1) {
        Report_Error(streams, "show", QStringLiteral("expects CONF_DIR [--json]; see --help"));
        return Exit_Usage;
    }
    TParGen_Values values;
    if (!Load("show", line.Positional().first(), values, streams)) {
        return Exit_Failure;
    }
    if (line.Is_Set(QStringLiteral("json"))) {
        streams.out << QJsonDocument(Json_Of(values)).toJson(QJsonDocument::Indented);
    } else {
        Print_Words(streams.out, values);
    }
    return Exit_Ok;
}

int Run_Set(const QStringList& arguments, Tool_Streams& streams)
{
    const QList<Field> fields = Fields();
    const Command_Line line(arguments);
    if (line.Wants_Help()) {
        streams.out << "Usage: sw58302-tool set CONF_DIR NAME=VALUE...\n"
                       "\n"
                       "Changes settings of the configuration folder CONF_DIR by their element names in\n"
                       "ParGen.xml, then checks them with the settings dialog's rules, in its order. On the first\n"
                       "problem it prints the dialog's message and changes nothing; otherwise it writes ParGen.xml\n"
                       "exactly as the dialog's OK does.\n"
                       "\n"
                       "  lists       the item's text in any case (115200, even, RS485, \"2 Stop Bits\"), for stop\n"
                       "              bits also 1 or 2, or the item's index from 0\n"
                       "  texts       as typed (Port_Master_TO, Ethernet_IP1 .. Ethernet_GAT4)\n"
                       "  device IDs  comma-separated (Port_0_Devices=5,12; empty for none), checked as the\n"
                       "              dialog's add button does\n"
                       "  flag        1 or 0 (Ethernet_EN_GAT)\n"
                       "\n"
                       "Names:";
        for (const Field& field : fields) {
            streams.out << ' ' << field.name;
        }
        streams.out << "\n\nExit status: 0 written, 1 a rule refused the settings or the file could not be read or\n"
                       "written, 2 wrong usage (unknown name, a value that is not in its list).\n";
        return Exit_Ok;
    }
    if (!line.Unknown_Option().isEmpty()) {
        Report_Error(streams, "set", QStringLiteral("unknown setting '%1'; see --help").arg(line.Unknown_Option()));
        return Exit_Usage;
    }
    const QStringList& positional = line.Positional();
    if (!line.Options_Ok() || positional.size() < 2) {
        Report_Error(streams, "set", QStringLiteral("expects CONF_DIR NAME=VALUE...; see --help"));
        return Exit_Usage;
    }
    TParGen_Values values;
    if (!Load("set", positional.first(), values, streams)) {
        return Exit_Failure;
    }
    Load_Default_Texts();
    const TText_Table& texts = Text_Table();
    for (const QString& assignment : positional.mid(1)) {
        const qsizetype equals = assignment.indexOf(u'=');
        const QString name = assignment.left(equals);
        const QString value = equals < 0 ? QString() : assignment.mid(equals + 1);
        const auto field = std::find_if(fields.begin(), fields.end(), [&](const Field& f) { return f.name == name; });
        if (equals < 0 || field == fields.end()) {
            Report_Error(streams, "set", QStringLiteral("unknown setting '%1'; see --help").arg(assignment));
            return Exit_Usage;
        }
        switch (field->kind) {
        case Field_Kind::List: {
            const std::optional<int> index = List_Index(*field->items, value);
            if (!index) {
                Report_Error(streams, "set",
                             QStringLiteral("%1 takes one of: %2").arg(name, field->items->join(QStringLiteral(", "))));
                return Exit_Usage;
            }
            field->index(values) = *index;
            break;
        }
        case Field_Kind::Text:
            field->text(values) = value;
            break;
        case Field_Kind::Flag:
            if (value != QLatin1String("1") && value != QLatin1String("0")) {
                Report_Error(streams, "set", QStringLiteral("%1 takes 1 or 0").arg(name));
                return Exit_Usage;
            }
            values.Ethernet_EN_GAT = value == QLatin1String("1");
            break;
        case Field_Kind::Devices: {
            QStringList& list = field->port == Slave_Port::Port_1 ? values.Port_1_Devices : values.Port_0_Devices;
            list.clear();
            const Device_List_Texts messages = Device_List_Text_Entries(field->port);
            for (const QString& id : value.isEmpty() ? QStringList() : value.split(u',')) {
                switch (Check_Device_Add(list, id)) {
                case Device_Add::Accepted:
                    list.append(id);
                    break;
                case Device_Add::Out_Of_Range:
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
    if (const std::optional<int> failed = First_Failing_Rule(values)) {
        Report_Error(streams, "set", texts[*failed]);
        return Exit_Failure;
    }
    const QString path = QDir(positional.first()).filePath(QStringLiteral("ParGen.xml"));
    const Result written = Write_ParGen_File(path, values);
    if (!written.ok()) {
        Report_Error(streams, "set", written.error());
        return Exit_Failure;
    }
    return Exit_Ok;
}
