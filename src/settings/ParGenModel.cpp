/*
 * Reads and writes ParGen.xml through one record whose members are generated from PARGEN_FIELDS.
 * Reading runs in two steps: Read_ParGen_Raw collects the element texts and device-list entries
 * that are present into a TParGen_Raw without applying defaults. ParGen_Values_From_Raw then turns
 * that into a TParGen_Values, filling the gaps from each field's default_missing. Every per-field
 * access goes through Slot, which maps a field to a typed pointer into the record, so the loops
 * here walk ParGen_Fields() without naming members. Writing builds the whole document in memory
 * and hands the bytes to Write_File_Atomically.
 */
#include "settings/ParGenModel.h"

#include "common/AtomicFile.h"
#include "common/DecimalNumber.h"
#include "common/ProductVersion.h"
#include "common/XmlDocument.h"

#include <QFileInfo>

#include <pugixml.hpp>

namespace {

// A slot that points at place, which must be of the type a field of kind keeps.
template <ParGen_Kind kind, class Values, class Place> TParGen_Slot<Values> Slot_At(Place& place)
{
    // Stops the build when a row names a member whose type differs from its kind's type, for
    // example a Flag row that points at a QString member.
    static_assert(std::is_same_v<std::remove_const_t<Place>, typename TParGen_Kind_Value<kind>::Type>,
                  "a row's member must have the type of the row's kind");
    TParGen_Slot<Values> slot;
    // Only the branch for kind is compiled, so exactly one pointer of the slot is set and the
    // others stay null.
    if constexpr (kind == ParGen_Kind::List_Index) {
        slot.index = &place;
    } else if constexpr (kind == ParGen_Kind::Text) {
        slot.text = &place;
    } else if constexpr (kind == ParGen_Kind::Device_List) {
        slot.list = &place;
    } else {
        slot.flag = &place;
    }
    return slot;
}

template <class Values> TParGen_Slot<Values> Slot(Values& v, ParGen_Field field)
{
    switch (field) {
#define PARGEN_SLOT(field, kind, items, low, high, without_file, missing, bank, storage, member, ...)                  \
    case ParGen_Field::field:                                                                                          \
        return Slot_At<ParGen_Kind::kind, Values>(PARGEN_PLACE_##storage(v, member));
        // Expands to one case per row, and PARGEN_PLACE_ resolves the storage column: Ethernet_IP3
        // (Octet2) points at v.Ethernet_IP[2], and an Own row points at its own member.
        PARGEN_FIELDS(PARGEN_SLOT)
#undef PARGEN_SLOT
    }
    // Reached only for a value outside the enum; every pointer of the returned slot is then null.
    return {};
}

// The value of one field as the file stores it (device lists excepted).
QString Stored_Text(const TParGen_Values& values, const ParGen_Field_Info& info)
{
    const auto slot = Slot(values, info.field);
    switch (info.kind) {
    case ParGen_Kind::List_Index:
        // An index is written back as loaded, so an out-of-list value such as 9 is stored as "9".
        return QString::number(*slot.index);
    case ParGen_Kind::Text:
        return *slot.text;
    case ParGen_Kind::Flag:
        return *slot.flag ? QStringLiteral("1") : QStringLiteral("0");
    // Device lists have no single text: the writer emits their entries as child elements, and this
    // case yields an empty string.
    case ParGen_Kind::Device_List:
        break;
    }
    return {};
}

// The entries of a Device_List field in raw, or null for a field of another kind.
template <class Raw>
std::conditional_t<std::is_const_v<Raw>, const QStringList*, QStringList*> Raw_List(Raw& raw, ParGen_Field field)
{
    switch (field) {
#define PARGEN_RAW_LIST(field, kind, ...) PARGEN_RAW_LIST_##kind(field)
#define PARGEN_RAW_LIST_List_Index(field)
#define PARGEN_RAW_LIST_Text(field)
#define PARGEN_RAW_LIST_Flag(field)
// Only Device_List rows produce a case, so the switch covers the two device lists and every other
// field falls to default.
#define PARGEN_RAW_LIST_Device_List(field)                                                                             \
    case ParGen_Field::field:                                                                                          \
        return &raw.field;
        PARGEN_FIELDS(PARGEN_RAW_LIST)
#undef PARGEN_RAW_LIST
#undef PARGEN_RAW_LIST_List_Index
#undef PARGEN_RAW_LIST_Text
#undef PARGEN_RAW_LIST_Flag
#undef PARGEN_RAW_LIST_Device_List
    default:
        return nullptr;
    }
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
            // Device lists are skipped and stay empty. Every other field gets its
            // default_without_file text, for example "1" for Device_Type_Type, which the parse
            // below turns into index 1.
            defaults.Texts[static_cast<size_t>(info.field)] = QString::fromLatin1(info.default_without_file);
        }
    }
    return ParGen_Values_From_Raw(defaults);
}

TParGen_Values ParGen_Defaults_For_Missing_Elements()
{
    // The member initializers already hold each field's default_missing value, so a
    // default-constructed record is the result.
    return TParGen_Values{};
}

std::optional<QString> TParGen_Raw::Text(ParGen_Field field) const
{
    // Indexing by the field's enum value relies on the rows following the enum, which the
    // static_assert checks.
    return Texts[static_cast<size_t>(field)];
}

QStringList TParGen_Raw::List(ParGen_Field field) const
{
    const QStringList* list = Raw_List(*this, field);
    // A field that has no list yields a fresh empty list rather than null.
    return list ? *list : QStringList();
}

QStringList* TParGen_Raw::List_To_Fill(ParGen_Field field)
{
    return Raw_List(*this, field);
}

TParGen_Raw Read_ParGen_Raw(const pugi::xml_document& document)
{
    // The root is whatever node comes first, even a declaration or a comment; such a file then
    // simply has no elements.
    const pugi::xml_node root = Xml_Root(document);
    TParGen_Raw raw;
    for (const ParGen_Field_Info& info : ParGen_Fields()) {
        // List_To_Fill is non-null for exactly the Device_List rows. Every other field stores
        // whatever Xml_Child_Text returns for it.
        if (info.kind == ParGen_Kind::Device_List) {
            *raw.List_To_Fill(info.field) = Xml_Child_List(root, info.element);
        } else {
            raw.Texts[static_cast<size_t>(info.field)] = Xml_Child_Text(root, info.element);
        }
    }
    return raw;
}

Result Read_ParGen_Raw_File(const QString& path, TParGen_Raw& raw, bool* file_found)
{
    const bool exists = QFileInfo::exists(path);
    // file_found is reported before loading, so it is true even when the load below fails.
    if (file_found) {
        *file_found = exists;
    }
    if (!exists) {
        // A missing file returns the default Result and leaves raw as the caller passed it.
        return {};
    }
    pugi::xml_document document;
    const Result loaded = Load_Xml_File(path, document);
    if (!loaded.ok()) {
        return loaded;
    }
    // raw is assigned only after a successful load, so on failure the caller's raw keeps its
    // previous contents.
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
        // An absent flag compares its default_missing value with 1, so Ethernet_EN_GAT's "0" gives
        // false.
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
    // The text is read into a local raw and values is assigned only at the end, so values stays
    // untouched when the read fails.
    TParGen_Raw raw;
    bool found = false;
    const Result read = Read_ParGen_Raw_File(path, raw, &found);
    if (file_found) {
        *file_found = found;
    }
    if (!read.ok()) {
        return read;
    }
    // found chooses the defaults. With a file, missing elements take default_missing; without one,
    // the whole record takes default_without_file.
    values = found ? ParGen_Values_From_Raw(raw) : ParGen_Defaults_Without_File();
    return {};
}

QByteArray ParGen_Xml_Bytes(const TParGen_Values& values)
{
    pugi::xml_document document;
    // The root is appended before the comment, so the comment becomes the document's last node,
    // after Par_Gen rather than inside it.
    pugi::xml_node root = document.append_child(ParGen_Root_Element);
    document.append_child(pugi::node_comment).set_value(ParGen_Version_Comment().toUtf8().constData());

    // Elements follow ParGen_Fields() order, which is the enum's order, so the written file keeps
    // the field order.
    for (const ParGen_Field_Info& info : ParGen_Fields()) {
        if (info.kind == ParGen_Kind::Device_List) {
            pugi::xml_node list = root.append_child(info.element);
            // Each entry becomes its own Device child of the list element; an empty list still
            // writes the empty list element.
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
    // The bytes are built completely before the write starts.
    return Write_File_Atomically(path, ParGen_Xml_Bytes(values));
}

QString ParGen_Version_Comment()
{
    // SW_Version is appended unchanged after the fixed prefix.
    return QStringLiteral("SW_VERSION = ") + SW_Version;
}
