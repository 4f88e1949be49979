#pragma once

#include "common/Result.h"
#include "settings/ParGenFields.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <type_traits>

namespace pugi {
class xml_document;
}

// What a record keeps for a field of each kind.
template <ParGen_Kind kind> struct TParGen_Kind_Value;
template <> struct TParGen_Kind_Value<ParGen_Kind::List_Index>
{
    using Type = int;
    static int Missing(ParGen_Field field) { return Default_Missing_Index(field); }
};
template <> struct TParGen_Kind_Value<ParGen_Kind::Text>
{
    using Type = QString;
    static QString Missing(ParGen_Field field) { return Default_Missing_Text(field); }
};
template <> struct TParGen_Kind_Value<ParGen_Kind::Device_List>
{
    using Type = QStringList;
    static QStringList Missing(ParGen_Field) { return {}; }
};
template <> struct TParGen_Kind_Value<ParGen_Kind::Flag>
{
    using Type = bool;
    static bool Missing(ParGen_Field field) { return Default_Missing_Index(field) == 1; }
};

// Where the record keeps a row, by the row's storage column (see PARGEN_FIELDS).
#define PARGEN_PLACE_Own(values, member) values.member
#define PARGEN_PLACE_Octet0(values, member) values.member[0]
#define PARGEN_PLACE_Octet1(values, member) values.member[1]
#define PARGEN_PLACE_Octet2(values, member) values.member[2]
#define PARGEN_PLACE_Octet3(values, member) values.member[3]

// The communication settings of one configuration, as ParGen.xml stores them: a member per row,
// and one array per address. List values are the zero-based indices of the dialog's fixed lists
// and are kept as loaded, even outside their list; texts are kept exactly as typed. A new record
// holds the defaults for missing elements.
struct TParGen_Values
{
#define PARGEN_MEMBER(field, kind, items, low, high, without_file, missing, bank, storage, member, ...)                \
    PARGEN_MEMBER_##storage(field, kind, member)
#define PARGEN_MEMBER_Own(field, kind, member)                                                                         \
    TParGen_Kind_Value<ParGen_Kind::kind>::Type member =                                                               \
        TParGen_Kind_Value<ParGen_Kind::kind>::Missing(ParGen_Field::field);
#define PARGEN_MEMBER_Octet0(field, kind, member)                                                                      \
    std::array<QString, 4> member = Default_Missing_Octets(ParGen_Octet_Fields(#member));
#define PARGEN_MEMBER_Octet1(field, kind, member)
#define PARGEN_MEMBER_Octet2(field, kind, member)
#define PARGEN_MEMBER_Octet3(field, kind, member)
    PARGEN_FIELDS(PARGEN_MEMBER)
#undef PARGEN_MEMBER
#undef PARGEN_MEMBER_Own
#undef PARGEN_MEMBER_Octet0
#undef PARGEN_MEMBER_Octet1
#undef PARGEN_MEMBER_Octet2
#undef PARGEN_MEMBER_Octet3

    bool operator==(const TParGen_Values&) const = default;
};

// Where a record keeps one field: exactly one of the pointers is set, as the field's kind says
// (index for List_Index, text for Text, list for Device_List, flag for Flag). Values is
// TParGen_Values or const TParGen_Values.
template <class Values> struct TParGen_Slot
{
    template <class T> using Pointer = std::conditional_t<std::is_const_v<Values>, const T*, T*>;
    Pointer<int> index = nullptr;
    Pointer<QString> text = nullptr;
    Pointer<QStringList> list = nullptr;
    Pointer<bool> flag = nullptr;
};
TParGen_Slot<TParGen_Values> ParGen_Slot(TParGen_Values& values, ParGen_Field field);
TParGen_Slot<const TParGen_Values> ParGen_Slot(const TParGen_Values& values, ParGen_Field field);

// The values of a configuration that has no ParGen.xml yet (device type 1).
TParGen_Values ParGen_Defaults_Without_File();
// The value each element takes when the file lacks it or it does not parse (device type 0).
TParGen_Values ParGen_Defaults_For_Missing_Elements();

// The comment that closes every written file: "SW_VERSION = " and the configurator's version.
QString ParGen_Version_Comment();

// What a reader sees in ParGen.xml before applying defaults of its own: the text of each of the
// 27 elements that is present (the first of that name under the root) and the two device lists
// (every child node of the list element, in document order, whatever its name). The image
// builder applies different defaults than the dialog, so this holds no interpretation at all.
struct TParGen_Raw
{
    std::array<std::optional<QString>, ParGen_Field_Count> Texts; // by field; only elements present
    // The entries of each Device_List field, under the field's name.
#define PARGEN_RAW_LIST(field, kind, ...) PARGEN_RAW_LIST_##kind(field)
#define PARGEN_RAW_LIST_List_Index(field)
#define PARGEN_RAW_LIST_Text(field)
#define PARGEN_RAW_LIST_Flag(field)
#define PARGEN_RAW_LIST_Device_List(field) QStringList field;
    PARGEN_FIELDS(PARGEN_RAW_LIST)
#undef PARGEN_RAW_LIST
#undef PARGEN_RAW_LIST_List_Index
#undef PARGEN_RAW_LIST_Text
#undef PARGEN_RAW_LIST_Flag
#undef PARGEN_RAW_LIST_Device_List

    std::optional<QString> Text(ParGen_Field field) const;
    // The entries of a Device_List field; empty for any other.
    QStringList List(ParGen_Field field) const;
    // The same, to fill in; null for a field of another kind.
    QStringList* List_To_Fill(ParGen_Field field);
};

TParGen_Raw Read_ParGen_Raw(const pugi::xml_document& document);
// No file at path is no failure: raw stays empty and file_found (when given) becomes false. A
// file that cannot be read or parsed is, with the reason in the result.
Result Read_ParGen_Raw_File(const QString& path, TParGen_Raw& raw, bool* file_found = nullptr);
Result Read_ParGen_Raw_Bytes(const QByteArray& bytes, TParGen_Raw& raw);

// The dialog's reading of the raw texts: missing or unparseable elements take their own default.
TParGen_Values ParGen_Values_From_Raw(const TParGen_Raw& raw);

// Reads ParGen.xml with the dialog's defaults; without a file, values become the defaults
// without a file and file_found (when given) false. On failure values are left untouched.
Result Read_ParGen_File(const QString& path, TParGen_Values& values, bool* file_found = nullptr);

// The whole file: Par_Gen with the 27 elements in order, then the version comment; raw UTF-8,
// no declaration, no whitespace.
QByteArray ParGen_Xml_Bytes(const TParGen_Values& values);

// Replaces the file whole; the previous file survives a failed write.
Result Write_ParGen_File(const QString& path, const TParGen_Values& values);
