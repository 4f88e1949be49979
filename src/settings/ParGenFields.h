#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <string_view>

// The fields of ParGen.xml, once: the element that stores each value, what kind of value it is,
// the range the confirmation checks, its defaults, where the record keeps it and how it reads in
// words. The reader, the writer, the settings dialog's rules, the image builder, the report and
// the tool all take them from here, so a field changes in one place.

// Items of the dialog's fixed lists; their texts are not translated.
const QStringList& Device_Type_Items();
const QStringList& Baud_Rate_Items();
const QStringList& Parity_Items();
const QStringList& Stop_Bits_Items();
const QStringList& Master_Serial_Items();

// The values, one row each, in the order in which the file stores them; the element that
// stores a value is named as its field. Everything that lists the fields expands this list: the
// enum and table below, the record's members and its slots (ParGenModel), the settings in words
// (ParGenWords). A new field is one row here.
//
// X(field, kind, items, low, high, default_without_file, default_missing, bank_default,
//   storage, member, group, words, english_caption, caption_entry)
//   kind .. bank_default  see ParGen_Field_Info
//   storage, member       where TParGen_Values keeps it: Own (a member of its own) or Octet0 ..
//                         Octet3 (that element of the four-element array member)
//   group                 the part of the settings in words it belongs to (ParGen_Group)
//   words                 how its value reads (ParGen_Words_Style)
//   english_caption       the caption of its line in the tool's English words
//   caption_entry         the caption of its line in the reader's language (a Report_Text entry)
// Consecutive rows of a group that share a caption form one line of words.
// clang-format off
#define PARGEN_FIELDS(X) \
    X(Device_Type_Type,     List_Index,  &Device_Type_Items,   0, 0,            "1",    "0",    nullptr, Own,    Device_Type_Type,     Device,       Device_Type, "Device type",      Device_Type) \
    X(Port_1_Baud,          List_Index,  &Baud_Rate_Items,     0, 0,            "7",    "7",    nullptr, Own,    Port_1_Baud,          Slave_Port_1, Baud_Rate,   "Slave port 1",     Baud_Rate) \
    X(Port_1_Par,           List_Index,  &Parity_Items,        0, 0,            "0",    "0",    nullptr, Own,    Port_1_Par,           Slave_Port_1, Parity,      "Slave port 1",     Parity) \
    X(Port_1_StopBits,      List_Index,  &Stop_Bits_Items,     0, 0,            "0",    "0",    nullptr, Own,    Port_1_StopBits,      Slave_Port_1, Stop_Bits,   "Slave port 1",     Stop_Bits) \
    X(Port_1_Devices,       Device_List, nullptr,              0, kDeviceIdMax, "",     "",     nullptr, Own,    Port_1_Devices,       Slave_Port_1, Device_Ids,  "Slave port 1 IDs", Device_Ids) \
    X(Port_0_Baud,          List_Index,  &Baud_Rate_Items,     0, 0,            "7",    "7",    nullptr, Own,    Port_0_Baud,          Slave_Port_0, Baud_Rate,   "Slave port 0",     Baud_Rate) \
    X(Port_0_Par,           List_Index,  &Parity_Items,        0, 0,            "0",    "0",    nullptr, Own,    Port_0_Par,           Slave_Port_0, Parity,      "Slave port 0",     Parity) \
    X(Port_0_StopBits,      List_Index,  &Stop_Bits_Items,     0, 0,            "0",    "0",    nullptr, Own,    Port_0_StopBits,      Slave_Port_0, Stop_Bits,   "Slave port 0",     Stop_Bits) \
    X(Port_0_Devices,       Device_List, nullptr,              0, kDeviceIdMax, "",     "",     nullptr, Own,    Port_0_Devices,       Slave_Port_0, Device_Ids,  "Slave port 0 IDs", Device_Ids) \
    X(Port_Master_Serial,   List_Index,  &Master_Serial_Items, 0, 0,            "0",    "0",    nullptr, Own,    Port_Master_Serial,   Master_Port,  Interface,   "Master port",      Interface) \
    X(Port_Master_Baud,     List_Index,  &Baud_Rate_Items,     0, 0,            "7",    "7",    nullptr, Own,    Port_Master_Baud,     Master_Port,  Baud_Rate,   "Master port",      Baud_Rate) \
    X(Port_Master_Par,      List_Index,  &Parity_Items,        0, 0,            "0",    "0",    nullptr, Own,    Port_Master_Par,      Master_Port,  Parity,      "Master port",      Parity) \
    X(Port_Master_StopBits, List_Index,  &Stop_Bits_Items,     0, 0,            "0",    "0",    nullptr, Own,    Port_Master_StopBits, Master_Port,  Stop_Bits,   "Master port",      Stop_Bits) \
    /* The compact image takes 0 for a missing time-out; the configuration block takes 1000. */ \
    X(Port_Master_TO,       Text,        nullptr,              0, kTimeOutMax,  "1000", "1000", "0",     Own,    Port_Master_TO,       Master_Port,  Time_Out,    "Master time-out",  Time_Out) \
    X(Ethernet_IP1,         Text,        nullptr,              0, kOctetMax,    "192",  "192",  nullptr, Octet0, Ethernet_IP,          Ethernet,     Octet,       "Ethernet address", IP_Address) \
    X(Ethernet_IP2,         Text,        nullptr,              0, kOctetMax,    "168",  "168",  nullptr, Octet1, Ethernet_IP,          Ethernet,     Octet,       "Ethernet address", IP_Address) \
    X(Ethernet_IP3,         Text,        nullptr,              0, kOctetMax,    "0",    "0",    nullptr, Octet2, Ethernet_IP,          Ethernet,     Octet,       "Ethernet address", IP_Address) \
    X(Ethernet_IP4,         Text,        nullptr,              0, kOctetMax,    "10",   "10",   nullptr, Octet3, Ethernet_IP,          Ethernet,     Octet,       "Ethernet address", IP_Address) \
    X(Ethernet_SM1,         Text,        nullptr,              0, kOctetMax,    "255",  "255",  nullptr, Octet0, Ethernet_SM,          Ethernet,     Octet,       "Ethernet mask",    Subnet_Mask) \
    X(Ethernet_SM2,         Text,        nullptr,              0, kOctetMax,    "255",  "255",  nullptr, Octet1, Ethernet_SM,          Ethernet,     Octet,       "Ethernet mask",    Subnet_Mask) \
    X(Ethernet_SM3,         Text,        nullptr,              0, kOctetMax,    "255",  "255",  nullptr, Octet2, Ethernet_SM,          Ethernet,     Octet,       "Ethernet mask",    Subnet_Mask) \
    X(Ethernet_SM4,         Text,        nullptr,              0, kOctetMax,    "0",    "0",    nullptr, Octet3, Ethernet_SM,          Ethernet,     Octet,       "Ethernet mask",    Subnet_Mask) \
    X(Ethernet_GAT1,        Text,        nullptr,              0, kOctetMax,    "192",  "192",  nullptr, Octet0, Ethernet_GAT,         Ethernet,     Octet,       "Ethernet gateway", Gateway) \
    X(Ethernet_GAT2,        Text,        nullptr,              0, kOctetMax,    "168",  "168",  nullptr, Octet1, Ethernet_GAT,         Ethernet,     Octet,       "Ethernet gateway", Gateway) \
    X(Ethernet_GAT3,        Text,        nullptr,              0, kOctetMax,    "0",    "0",    nullptr, Octet2, Ethernet_GAT,         Ethernet,     Octet,       "Ethernet gateway", Gateway) \
    X(Ethernet_GAT4,        Text,        nullptr,              0, kOctetMax,    "1",    "1",    nullptr, Octet3, Ethernet_GAT,         Ethernet,     Octet,       "Ethernet gateway", Gateway) \
    X(Ethernet_EN_GAT,      Flag,        nullptr,              0, 1,            "0",    "0",    nullptr, Own,    Ethernet_EN_GAT,      Ethernet,     In_Use,      "Ethernet gateway", Gateway)
// clang-format on

enum class ParGen_Field
{
#define PARGEN_ENUM(field, ...) field,
    PARGEN_FIELDS(PARGEN_ENUM)
#undef PARGEN_ENUM
};

enum class ParGen_Kind
{
    List_Index,  // index into a fixed list, written as a decimal integer
    Text,        // the edit's text exactly as typed
    Device_List, // one child element per entry, each holding the entry's text
    Flag,        // "1" or "0"; only "1" reads as set
};

struct ParGen_Field_Info
{
    ParGen_Field field;
    const char* element;
    ParGen_Kind kind;
    const QStringList& (*items)(); // the list's items (List_Index only)
    // What the confirmation accepts: the value of a Text field, each entry of a Device_List.
    // A List_Index field's range is its list.
    int low;
    int high;
    const char* default_without_file; // a configuration that has no ParGen.xml yet
    const char* default_missing;      // the element is missing or does not parse
    // What bank.bin takes for a missing or unparseable element where it differs from
    // default_missing (nullptr: the same); only the compact image carries these fields raw.
    const char* bank_default;
};

inline constexpr int ParGen_Field_Count = 0
#define PARGEN_COUNT(...) +1
    PARGEN_FIELDS(PARGEN_COUNT)
#undef PARGEN_COUNT
    ;

namespace ParGen_Fields_Detail {

inline constexpr int kTimeOutMax = 65000;
inline constexpr int kOctetMax = 255;
inline constexpr int kDeviceIdMax = 250;

inline constexpr std::array<ParGen_Field_Info, ParGen_Field_Count> kFields{{
#define PARGEN_ROW(field, kind, items, low, high, without_file, missing, bank, ...)                                    \
    {ParGen_Field::field, #field, ParGen_Kind::kind, items, low, high, without_file, missing, bank},
    PARGEN_FIELDS(PARGEN_ROW)
#undef PARGEN_ROW
}};

constexpr bool Rows_In_Field_Order()
{
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        if (static_cast<std::size_t>(kFields[i].field) != i) {
            return false;
        }
    }
    return true;
}
static_assert(Rows_In_Field_Order(), "the rows must follow ParGen_Field, which is the file's order");

constexpr int Decimal(std::string_view text)
{
    int value = 0;
    for (const char c : text) {
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace ParGen_Fields_Detail

// Every field, in file order.
constexpr const std::array<ParGen_Field_Info, ParGen_Field_Count>& ParGen_Fields()
{
    return ParGen_Fields_Detail::kFields;
}

constexpr const ParGen_Field_Info& Field_Info(ParGen_Field field)
{
    return ParGen_Fields_Detail::kFields[static_cast<std::size_t>(field)];
}

// The element that stores field.
constexpr const char* Element_Name(ParGen_Field field)
{
    return Field_Info(field).element;
}

// The default for a missing element of a List_Index or Flag field, as a number.
constexpr int Default_Missing_Index(ParGen_Field field)
{
    return ParGen_Fields_Detail::Decimal(Field_Info(field).default_missing);
}

// The defaults of a Text field.
inline QString Default_Missing_Text(ParGen_Field field)
{
    return QString::fromLatin1(Field_Info(field).default_missing);
}
inline QString Default_Without_File_Text(ParGen_Field field)
{
    return QString::fromLatin1(Field_Info(field).default_without_file);
}

// bank.bin's value for a missing or unparseable element.
inline QString Bank_Default_Text(ParGen_Field field)
{
    const ParGen_Field_Info& info = Field_Info(field);
    return QString::fromLatin1(info.bank_default ? info.bank_default : info.default_missing);
}

// The four fields of an address (Ethernet_IP1.., Ethernet_SM1.., Ethernet_GAT1..), first octet first.
using ParGen_Octets = std::array<ParGen_Field, 4>;

// The rows whose storage is an element of the array member of that name, by octet.
constexpr ParGen_Octets ParGen_Octet_Fields(std::string_view member)
{
    ParGen_Octets fields{};
#define PARGEN_OCTET_ROW(field, kind, items, low, high, without_file, missing, bank, storage, member_name, ...)        \
    PARGEN_OCTET_ROW_##storage(field, member_name)
#define PARGEN_OCTET_ROW_Own(field, member_name)
#define PARGEN_OCTET_ROW_OF(field, member_name, octet)                                                                 \
    if (member == #member_name) {                                                                                      \
        fields[octet] = ParGen_Field::field;                                                                           \
    }
#define PARGEN_OCTET_ROW_Octet0(field, member_name) PARGEN_OCTET_ROW_OF(field, member_name, 0)
#define PARGEN_OCTET_ROW_Octet1(field, member_name) PARGEN_OCTET_ROW_OF(field, member_name, 1)
#define PARGEN_OCTET_ROW_Octet2(field, member_name) PARGEN_OCTET_ROW_OF(field, member_name, 2)
#define PARGEN_OCTET_ROW_Octet3(field, member_name) PARGEN_OCTET_ROW_OF(field, member_name, 3)
    PARGEN_FIELDS(PARGEN_OCTET_ROW)
#undef PARGEN_OCTET_ROW
#undef PARGEN_OCTET_ROW_Own
#undef PARGEN_OCTET_ROW_OF
#undef PARGEN_OCTET_ROW_Octet0
#undef PARGEN_OCTET_ROW_Octet1
#undef PARGEN_OCTET_ROW_Octet2
#undef PARGEN_OCTET_ROW_Octet3
    return fields;
}

inline constexpr ParGen_Octets ParGen_IP_Fields = ParGen_Octet_Fields("Ethernet_IP");
inline constexpr ParGen_Octets ParGen_SM_Fields = ParGen_Octet_Fields("Ethernet_SM");
inline constexpr ParGen_Octets ParGen_GAT_Fields = ParGen_Octet_Fields("Ethernet_GAT");

// The root element, and the element of one entry of a device list.
inline constexpr const char* ParGen_Root_Element = "Par_Gen";
inline constexpr const char* ParGen_Device_Element = "Device";

// The missing-element defaults of an address's four fields.
inline std::array<QString, 4> Default_Missing_Octets(const ParGen_Octets& fields)
{
    return {Default_Missing_Text(fields[0]), Default_Missing_Text(fields[1]), Default_Missing_Text(fields[2]),
            Default_Missing_Text(fields[3])};
}
