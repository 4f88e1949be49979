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

// The communication settings of one configuration, as ParGen.xml stores them. List values are
// the zero-based indices of the dialog's fixed lists and are kept as loaded, even outside their
// list; texts are kept exactly as typed. A new record holds the defaults for missing elements.
struct TParGen_Values
{
    int Device_Type_Type = Default_Missing_Index(ParGen_Field::Device_Type_Type);
    int Port_1_Baud = Default_Missing_Index(ParGen_Field::Port_1_Baud);
    int Port_1_Par = Default_Missing_Index(ParGen_Field::Port_1_Par);
    int Port_1_StopBits = Default_Missing_Index(ParGen_Field::Port_1_StopBits);
    QStringList Port_1_Devices;
    int Port_0_Baud = Default_Missing_Index(ParGen_Field::Port_0_Baud);
    int Port_0_Par = Default_Missing_Index(ParGen_Field::Port_0_Par);
    int Port_0_StopBits = Default_Missing_Index(ParGen_Field::Port_0_StopBits);
    QStringList Port_0_Devices;
    int Port_Master_Serial = Default_Missing_Index(ParGen_Field::Port_Master_Serial);
    int Port_Master_Baud = Default_Missing_Index(ParGen_Field::Port_Master_Baud);
    int Port_Master_Par = Default_Missing_Index(ParGen_Field::Port_Master_Par);
    int Port_Master_StopBits = Default_Missing_Index(ParGen_Field::Port_Master_StopBits);
    QString Port_Master_TO = Default_Missing_Text(ParGen_Field::Port_Master_TO);
    std::array<QString, 4> Ethernet_IP = Default_Missing_Octets(ParGen_IP_Fields);
    std::array<QString, 4> Ethernet_SM = Default_Missing_Octets(ParGen_SM_Fields);
    std::array<QString, 4> Ethernet_GAT = Default_Missing_Octets(ParGen_GAT_Fields);
    bool Ethernet_EN_GAT = Default_Missing_Index(ParGen_Field::Ethernet_EN_GAT) == 1;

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
    QStringList Port_1_Devices;
    QStringList Port_0_Devices;

    std::optional<QString> Text(ParGen_Field field) const;
    // The entries of a Device_List field; empty for any other.
    QStringList List(ParGen_Field field) const;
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
