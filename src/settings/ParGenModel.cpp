#include "settings/ParGenModel.h"

#include "common/DecimalNumber.h"
#include "common/XmlDocument.h"

#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

namespace {

const char* const kRoot = "Par_Gen";
const char* const kDevice = "Device";
const char* const kPort1Devices = "Port_1_Devices";
const char* const kPort0Devices = "Port_0_Devices";

int Index_Or(const TParGen_Raw& raw, const char* name, int fallback)
{
    const std::optional<QString> text = raw.Text(QString::fromLatin1(name));
    return text ? Parse_Decimal_Or(*text, fallback) : fallback;
}

QString Text_Or(const TParGen_Raw& raw, const QString& name, const QString& fallback)
{
    return raw.Text(name).value_or(fallback);
}

void Append_Index(pugi::xml_node& root, const char* name, int index)
{
    Xml_Append_Text_Element(root, name, QString::number(index));
}

void Append_List(pugi::xml_node& root, const char* name, const QStringList& entries)
{
    pugi::xml_node list = root.append_child(name);
    for (const QString& entry : entries) {
        Xml_Append_Text_Element(list, kDevice, entry);
    }
}

} // namespace

const QStringList& Device_Type_Items()
{
    static const QStringList items = {QStringLiteral("Without Ethernet Port"),
                                      QStringLiteral("With Ethernet Port (1xRS232, 2xRS485)"),
                                      QStringLiteral("With Ethernet Port (3xRS485)")};
    return items;
}

const QStringList& Baud_Rate_Items()
{
    static const QStringList items = {QStringLiteral("1200"),  QStringLiteral("2400"),  QStringLiteral("4800"),
                                      QStringLiteral("9600"),  QStringLiteral("19200"), QStringLiteral("38400"),
                                      QStringLiteral("57600"), QStringLiteral("115200")};
    return items;
}

const QStringList& Parity_Items()
{
    static const QStringList items = {QStringLiteral("NONE"), QStringLiteral("EVEN"), QStringLiteral("ODD")};
    return items;
}

const QStringList& Stop_Bits_Items()
{
    static const QStringList items = {QStringLiteral("1 Stop Bits"), QStringLiteral("2 Stop Bits")};
    return items;
}

const QStringList& Master_Serial_Items()
{
    static const QStringList items = {QStringLiteral("RS232"), QStringLiteral("RS485")};
    return items;
}

TParGen_Values ParGen_Defaults_Without_File()
{
    TParGen_Values values;
    values.Device_Type_Type = 1;
    return values;
}

TParGen_Values ParGen_Defaults_For_Missing_Elements()
{
    return TParGen_Values{};
}

const std::array<const char*, 27>& ParGen_Element_Names()
{
    static const std::array<const char*, 27> names = {
        "Device_Type_Type", "Port_1_Baud",     "Port_1_Par",           "Port_1_StopBits", "Port_1_Devices",
        "Port_0_Baud",      "Port_0_Par",      "Port_0_StopBits",      "Port_0_Devices",  "Port_Master_Serial",
        "Port_Master_Baud", "Port_Master_Par", "Port_Master_StopBits", "Port_Master_TO",  "Ethernet_IP1",
        "Ethernet_IP2",     "Ethernet_IP3",    "Ethernet_IP4",         "Ethernet_SM1",    "Ethernet_SM2",
        "Ethernet_SM3",     "Ethernet_SM4",    "Ethernet_GAT1",        "Ethernet_GAT2",   "Ethernet_GAT3",
        "Ethernet_GAT4",    "Ethernet_EN_GAT"};
    return names;
}

std::optional<QString> TParGen_Raw::Text(const QString& element) const
{
    const auto found = Texts.constFind(element);
    if (found == Texts.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

TParGen_Raw Read_ParGen_Raw(const pugi::xml_document& document)
{
    // The root is whatever node comes first, even a declaration or a comment; such a file then
    // simply has no elements.
    const pugi::xml_node root = Xml_Root(document);
    TParGen_Raw raw;
    for (const char* name : ParGen_Element_Names()) {
        if (const std::optional<QString> text = Xml_Child_Text(root, name)) {
            raw.Texts.insert(QString::fromLatin1(name), *text);
        }
    }
    raw.Port_1_Devices = Xml_Child_List(root, kPort1Devices);
    raw.Port_0_Devices = Xml_Child_List(root, kPort0Devices);
    return raw;
}

ParGen_Load Read_ParGen_Raw_File(const QString& path, TParGen_Raw& raw, QString& error)
{
    if (!QFileInfo::exists(path)) {
        return ParGen_Load::No_File;
    }
    pugi::xml_document document;
    if (!Load_Xml_File(path, document, error)) {
        return ParGen_Load::Malformed;
    }
    raw = Read_ParGen_Raw(document);
    return ParGen_Load::Loaded;
}

ParGen_Load Read_ParGen_Raw_Bytes(const QByteArray& bytes, TParGen_Raw& raw, QString& error)
{
    pugi::xml_document document;
    if (!Load_Xml_Bytes(bytes, document, error)) {
        return ParGen_Load::Malformed;
    }
    raw = Read_ParGen_Raw(document);
    return ParGen_Load::Loaded;
}

TParGen_Values ParGen_Values_From_Raw(const TParGen_Raw& raw)
{
    const TParGen_Values d = ParGen_Defaults_For_Missing_Elements();
    TParGen_Values v;
    v.Device_Type_Type = Index_Or(raw, "Device_Type_Type", d.Device_Type_Type);
    v.Port_1_Baud = Index_Or(raw, "Port_1_Baud", d.Port_1_Baud);
    v.Port_1_Par = Index_Or(raw, "Port_1_Par", d.Port_1_Par);
    v.Port_1_StopBits = Index_Or(raw, "Port_1_StopBits", d.Port_1_StopBits);
    v.Port_1_Devices = raw.Port_1_Devices;
    v.Port_0_Baud = Index_Or(raw, "Port_0_Baud", d.Port_0_Baud);
    v.Port_0_Par = Index_Or(raw, "Port_0_Par", d.Port_0_Par);
    v.Port_0_StopBits = Index_Or(raw, "Port_0_StopBits", d.Port_0_StopBits);
    v.Port_0_Devices = raw.Port_0_Devices;
    v.Port_Master_Serial = Index_Or(raw, "Port_Master_Serial", d.Port_Master_Serial);
    v.Port_Master_Baud = Index_Or(raw, "Port_Master_Baud", d.Port_Master_Baud);
    v.Port_Master_Par = Index_Or(raw, "Port_Master_Par", d.Port_Master_Par);
    v.Port_Master_StopBits = Index_Or(raw, "Port_Master_StopBits", d.Port_Master_StopBits);
    v.Port_Master_TO = Text_Or(raw, QStringLiteral("Port_Master_TO"), d.Port_Master_TO);
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        v.Ethernet_IP[i] = Text_Or(raw, QStringLiteral("Ethernet_IP") + n, d.Ethernet_IP[i]);
        v.Ethernet_SM[i] = Text_Or(raw, QStringLiteral("Ethernet_SM") + n, d.Ethernet_SM[i]);
        v.Ethernet_GAT[i] = Text_Or(raw, QStringLiteral("Ethernet_GAT") + n, d.Ethernet_GAT[i]);
    }
    // Only the exact text "1" means yes; "true", " 1" or "01" do not.
    v.Ethernet_EN_GAT = raw.Text(QStringLiteral("Ethernet_EN_GAT")) == QStringLiteral("1");
    return v;
}

ParGen_Load Read_ParGen_File(const QString& path, TParGen_Values& values, QString& error)
{
    TParGen_Raw raw;
    const ParGen_Load load = Read_ParGen_Raw_File(path, raw, error);
    switch (load) {
    case ParGen_Load::No_File:
        values = ParGen_Defaults_Without_File();
        break;
    case ParGen_Load::Loaded:
        values = ParGen_Values_From_Raw(raw);
        break;
    case ParGen_Load::Malformed:
        break;
    }
    return load;
}

QByteArray ParGen_Xml_Bytes(const TParGen_Values& v)
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(kRoot);
    document.append_child(pugi::node_comment).set_value(ParGen_Version_Comment.toUtf8().constData());

    Append_Index(root, "Device_Type_Type", v.Device_Type_Type);
    Append_Index(root, "Port_1_Baud", v.Port_1_Baud);
    Append_Index(root, "Port_1_Par", v.Port_1_Par);
    Append_Index(root, "Port_1_StopBits", v.Port_1_StopBits);
    Append_List(root, kPort1Devices, v.Port_1_Devices);
    Append_Index(root, "Port_0_Baud", v.Port_0_Baud);
    Append_Index(root, "Port_0_Par", v.Port_0_Par);
    Append_Index(root, "Port_0_StopBits", v.Port_0_StopBits);
    Append_List(root, kPort0Devices, v.Port_0_Devices);
    Append_Index(root, "Port_Master_Serial", v.Port_Master_Serial);
    Append_Index(root, "Port_Master_Baud", v.Port_Master_Baud);
    Append_Index(root, "Port_Master_Par", v.Port_Master_Par);
    Append_Index(root, "Port_Master_StopBits", v.Port_Master_StopBits);
    Xml_Append_Text_Element(root, "Port_Master_TO", v.Port_Master_TO);
    const std::array<const char*, 4> ip = {"Ethernet_IP1", "Ethernet_IP2", "Ethernet_IP3", "Ethernet_IP4"};
    const std::array<const char*, 4> sm = {"Ethernet_SM1", "Ethernet_SM2", "Ethernet_SM3", "Ethernet_SM4"};
    const std::array<const char*, 4> gat = {"Ethernet_GAT1", "Ethernet_GAT2", "Ethernet_GAT3", "Ethernet_GAT4"};
    for (size_t i = 0; i < 4; ++i) {
        Xml_Append_Text_Element(root, ip[i], v.Ethernet_IP[i]);
    }
    for (size_t i = 0; i < 4; ++i) {
        Xml_Append_Text_Element(root, sm[i], v.Ethernet_SM[i]);
    }
    for (size_t i = 0; i < 4; ++i) {
        Xml_Append_Text_Element(root, gat[i], v.Ethernet_GAT[i]);
    }
    Xml_Append_Text_Element(root, "Ethernet_EN_GAT", v.Ethernet_EN_GAT ? QStringLiteral("1") : QStringLiteral("0"));
    return Xml_Raw_Bytes(document);
}

Write_Result Write_ParGen_File(const QString& path, const TParGen_Values& values)
{
    return Write_File_Atomically(path, ParGen_Xml_Bytes(values));
}
