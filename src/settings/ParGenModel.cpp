#include "settings/ParGenModel.h"

#include "common/AtomicFile.h"
#include "common/DecimalNumber.h"
#include "common/ProductVersion.h"
#include "common/XmlDocument.h"

#include <QFileInfo>

#include <pugixml.hpp>

namespace {

template <class Values> TParGen_Slot<Values> Slot(Values& v, ParGen_Field field)
{
    using F = ParGen_Field;
    switch (field) {
    case F::Device_Type_Type:
        return {.index = &v.Device_Type_Type};
    case F::Port_1_Baud:
        return {.index = &v.Port_1_Baud};
    case F::Port_1_Par:
        return {.index = &v.Port_1_Par};
    case F::Port_1_StopBits:
        return {.index = &v.Port_1_StopBits};
    case F::Port_1_Devices:
        return {.list = &v.Port_1_Devices};
    case F::Port_0_Baud:
        return {.index = &v.Port_0_Baud};
    case F::Port_0_Par:
        return {.index = &v.Port_0_Par};
    case F::Port_0_StopBits:
        return {.index = &v.Port_0_StopBits};
    case F::Port_0_Devices:
        return {.list = &v.Port_0_Devices};
    case F::Port_Master_Serial:
        return {.index = &v.Port_Master_Serial};
    case F::Port_Master_Baud:
        return {.index = &v.Port_Master_Baud};
    case F::Port_Master_Par:
        return {.index = &v.Port_Master_Par};
    case F::Port_Master_StopBits:
        return {.index = &v.Port_Master_StopBits};
    case F::Port_Master_TO:
        return {.text = &v.Port_Master_TO};
    case F::Ethernet_IP1:
    case F::Ethernet_IP2:
    case F::Ethernet_IP3:
    case F::Ethernet_IP4:
        return {.text = &v.Ethernet_IP[static_cast<size_t>(field) - static_cast<size_t>(F::Ethernet_IP1)]};
    case F::Ethernet_SM1:
    case F::Ethernet_SM2:
    case F::Ethernet_SM3:
    case F::Ethernet_SM4:
        return {.text = &v.Ethernet_SM[static_cast<size_t>(field) - static_cast<size_t>(F::Ethernet_SM1)]};
    case F::Ethernet_GAT1:
    case F::Ethernet_GAT2:
    case F::Ethernet_GAT3:
    case F::Ethernet_GAT4:
        return {.text = &v.Ethernet_GAT[static_cast<size_t>(field) - static_cast<size_t>(F::Ethernet_GAT1)]};
    case F::Ethernet_EN_GAT:
        return {.flag = &v.Ethernet_EN_GAT};
    }
    return {};
}

// The value of one field as the file stores it (device lists excepted).
QString Stored_Text(const TParGen_Values& values, const ParGen_Field_Info& info)
{
    const auto slot = Slot(values, info.field);
    switch (info.kind) {
    case ParGen_Kind::List_Index:
        return QString::number(*slot.index);
    case ParGen_Kind::Text:
        return *slot.text;
    case ParGen_Kind::Flag:
        return *slot.flag ? QStringLiteral("1") : QStringLiteral("0");
    case ParGen_Kind::Device_List:
        break;
    }
    return {};
}

} // namespace

TParGen_Slot<TParGen_Values> ParGen_Slot(TParGen_Values& values, ParGen_Field field)
{
    return Slot(values, field);
}

TParGen_Slot<const TParGen_Values> ParGen_Slot(const TParGen_Values& values, ParGen_Field field)
{
    return Slot(values, field);
}

TParGen_Values ParGen_Defaults_Without_File()
{
    // Read as if a file held every default, so that the defaults take the reader's own forms.
    TParGen_Raw defaults;
    for (const ParGen_Field_Info& info : ParGen_Fields()) {
        if (info.kind != ParGen_Kind::Device_List) {
            defaults.Texts[static_cast<size_t>(info.field)] = QString::fromLatin1(info.default_without_file);
        }
    }
    return ParGen_Values_From_Raw(defaults);
}

TParGen_Values ParGen_Defaults_For_Missing_Elements()
{
    return TParGen_Values{};
}

std::optional<QString> TParGen_Raw::Text(ParGen_Field field) const
{
    return Texts[static_cast<size_t>(field)];
}

QStringList TParGen_Raw::List(ParGen_Field field) const
{
    switch (field) {
    case ParGen_Field::Port_1_Devices:
        return Port_1_Devices;
    case ParGen_Field::Port_0_Devices:
        return Port_0_Devices;
    default:
        return {};
    }
}

TParGen_Raw Read_ParGen_Raw(const pugi::xml_document& document)
{
    // The root is whatever node comes first, even a declaration or a comment; such a file then
    // simply has no elements.
    const pugi::xml_node root = Xml_Root(document);
    TParGen_Raw raw;
    for (const ParGen_Field_Info& info : ParGen_Fields()) {
        if (info.kind == ParGen_Kind::Device_List) {
            const QStringList entries = Xml_Child_List(root, info.element);
            (info.field == ParGen_Field::Port_1_Devices ? raw.Port_1_Devices : raw.Port_0_Devices) = entries;
        } else {
            raw.Texts[static_cast<size_t>(info.field)] = Xml_Child_Text(root, info.element);
        }
    }
    return raw;
}

Result Read_ParGen_Raw_File(const QString& path, TParGen_Raw& raw, bool* file_found)
{
    const bool exists = QFileInfo::exists(path);
    if (file_found) {
        *file_found = exists;
    }
    if (!exists) {
        return {};
    }
    pugi::xml_document document;
    const Result loaded = Load_Xml_File(path, document);
    if (!loaded.ok()) {
        return loaded;
    }
    raw = Read_ParGen_Raw(document);
    return {};
}

Result Read_ParGen_Raw_Bytes(const QByteArray& bytes, TParGen_Raw& raw)
{
    pugi::xml_document document;
    const Result loaded = Load_Xml_Bytes(bytes, document);
    if (!loaded.ok()) {
        return loaded;
    }
    raw = Read_ParGen_Raw(document);
    return {};
}

TParGen_Values ParGen_Values_From_Raw(const TParGen_Raw& raw)
{
    TParGen_Values v;
    for (const ParGen_Field_Info& info : ParGen_Fields()) {
        const auto slot = Slot(v, info.field);
        const std::optional<QString> text = raw.Text(info.field);
        switch (info.kind) {
        case ParGen_Kind::List_Index:
            *slot.index = Parse_Decimal_Or(text.value_or(QString()), Default_Missing_Index(info.field));
            break;
        case ParGen_Kind::Text:
            *slot.text = text.value_or(Default_Missing_Text(info.field));
            break;
        case ParGen_Kind::Flag:
            // Only the exact text "1" means yes; "true", " 1" or "01" do not.
            *slot.flag = text ? *text == QStringLiteral("1") : Default_Missing_Index(info.field) == 1;
            break;
        case ParGen_Kind::Device_List:
            *slot.list = raw.List(info.field);
            break;
        }
    }
    return v;
}

Result Read_ParGen_File(const QString& path, TParGen_Values& values, bool* file_found)
{
    TParGen_Raw raw;
    bool found = false;
    const Result read = Read_ParGen_Raw_File(path, raw, &found);
    if (file_found) {
        *file_found = found;
    }
    if (!read.ok()) {
        return read;
    }
    values = found ? ParGen_Values_From_Raw(raw) : ParGen_Defaults_Without_File();
    return {};
}

QByteArray ParGen_Xml_Bytes(const TParGen_Values& values)
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(ParGen_Root_Element);
    document.append_child(pugi::node_comment).set_value(ParGen_Version_Comment().toUtf8().constData());

    for (const ParGen_Field_Info& info : ParGen_Fields()) {
        if (info.kind == ParGen_Kind::Device_List) {
            pugi::xml_node list = root.append_child(info.element);
            for (const QString& entry : *Slot(values, info.field).list) {
                Xml_Append_Text_Element(list, ParGen_Device_Element, entry);
            }
        } else {
            Xml_Append_Text_Element(root, info.element, Stored_Text(values, info));
        }
    }
    return Xml_Raw_Bytes(document);
}

Result Write_ParGen_File(const QString& path, const TParGen_Values& values)
{
    return Write_File_Atomically(path, ParGen_Xml_Bytes(values));
}

QString ParGen_Version_Comment()
{
    return QStringLiteral("SW_VERSION = ") + SW_Version;
}
