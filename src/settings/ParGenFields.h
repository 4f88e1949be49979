#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <string_view>

// The fields of ParGen.xml, once: the element that stores each value, what kind of value it is,
// the range the confirmation checks, and its defaults. The reader, the writer, the settings
// dialog's rules and the image builder all take names and defaults from here, so a field changes
// in one place.

// Items of the dialog's fixed lists; their texts are not translated.
const QStringList& Device_Type_Items();
const QStringList& Baud_Rate_Items();
const QStringList& Parity_Items();
const QStringList& Stop_Bits_Items();
const QStringList& Master_Serial_Items();

// The 27 values in the order in which the file stores them.
enum class ParGen_Field
{
    Device_Type_Type,
    Port_1_Baud,
    Port_1_Par,
    Port_1_StopBits,
    Port_1_Devices,
    Port_0_Baud,
    Port_0_Par,
    Port_0_StopBits,
    Port_0_Devices,
    Port_Master_Serial,
    Port_Master_Baud,
    Port_Master_Par,
    Port_Master_StopBits,
    Port_Master_TO,
    Ethernet_IP1,
    Ethernet_IP2,
    Ethernet_IP3,
    Ethernet_IP4,
    Ethernet_SM1,
    Ethernet_SM2,
    Ethernet_SM3,
    Ethernet_SM4,
    Ethernet_GAT1,
    Ethernet_GAT2,
    Ethernet_GAT3,
    Ethernet_GAT4,
    Ethernet_EN_GAT,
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

inline constexpr int ParGen_Field_Count = 27;

namespace ParGen_Fields_Detail {

using F = ParGen_Field;
using K = ParGen_Kind;

inline constexpr int kTimeOutMax = 65000;
inline constexpr int kOctetMax = 255;
inline constexpr int kDeviceIdMax = 250;

inline constexpr std::array<ParGen_Field_Info, ParGen_Field_Count> kFields{{
    {F::Device_Type_Type, "Device_Type_Type", K::List_Index, &Device_Type_Items, 0, 0, "1", "0", nullptr},
    {F::Port_1_Baud, "Port_1_Baud", K::List_Index, &Baud_Rate_Items, 0, 0, "7", "7", nullptr},
    {F::Port_1_Par, "Port_1_Par", K::List_Index, &Parity_Items, 0, 0, "0", "0", nullptr},
    {F::Port_1_StopBits, "Port_1_StopBits", K::List_Index, &Stop_Bits_Items, 0, 0, "0", "0", nullptr},
    {F::Port_1_Devices, "Port_1_Devices", K::Device_List, nullptr, 0, kDeviceIdMax, "", "", nullptr},
    {F::Port_0_Baud, "Port_0_Baud", K::List_Index, &Baud_Rate_Items, 0, 0, "7", "7", nullptr},
    {F::Port_0_Par, "Port_0_Par", K::List_Index, &Parity_Items, 0, 0, "0", "0", nullptr},
    {F::Port_0_StopBits, "Port_0_StopBits", K::List_Index, &Stop_Bits_Items, 0, 0, "0", "0", nullptr},
    {F::Port_0_Devices, "Port_0_Devices", K::Device_List, nullptr, 0, kDeviceIdMax, "", "", nullptr},
    {F::Port_Master_Serial, "Port_Master_Serial", K::List_Index, &Master_Serial_Items, 0, 0, "0", "0", nullptr},
    {F::Port_Master_Baud, "Port_Master_Baud", K::List_Index, &Baud_Rate_Items, 0, 0, "7", "7", nullptr},
    {F::Port_Master_Par, "Port_Master_Par", K::List_Index, &Parity_Items, 0, 0, "0", "0", nullptr},
    {F::Port_Master_StopBits, "Port_Master_StopBits", K::List_Index, &Stop_Bits_Items, 0, 0, "0", "0", nullptr},
    // The compact image takes 0 for a missing time-out; the configuration block takes 1000.
    {F::Port_Master_TO, "Port_Master_TO", K::Text, nullptr, 0, kTimeOutMax, "1000", "1000", "0"},
    {F::Ethernet_IP1, "Ethernet_IP1", K::Text, nullptr, 0, kOctetMax, "192", "192", nullptr},
    {F::Ethernet_IP2, "Ethernet_IP2", K::Text, nullptr, 0, kOctetMax, "168", "168", nullptr},
    {F::Ethernet_IP3, "Ethernet_IP3", K::Text, nullptr, 0, kOctetMax, "0", "0", nullptr},
    {F::Ethernet_IP4, "Ethernet_IP4", K::Text, nullptr, 0, kOctetMax, "10", "10", nullptr},
    {F::Ethernet_SM1, "Ethernet_SM1", K::Text, nullptr, 0, kOctetMax, "255", "255", nullptr},
    {F::Ethernet_SM2, "Ethernet_SM2", K::Text, nullptr, 0, kOctetMax, "255", "255", nullptr},
    {F::Ethernet_SM3, "Ethernet_SM3", K::Text, nullptr, 0, kOctetMax, "255", "255", nullptr},
    {F::Ethernet_SM4, "Ethernet_SM4", K::Text, nullptr, 0, kOctetMax, "0", "0", nullptr},
    {F::Ethernet_GAT1, "Ethernet_GAT1", K::Text, nullptr, 0, kOctetMax, "192", "192", nullptr},
    {F::Ethernet_GAT2, "Ethernet_GAT2", K::Text, nullptr, 0, kOctetMax, "168", "168", nullptr},
    {F::Ethernet_GAT3, "Ethernet_GAT3", K::Text, nullptr, 0, kOctetMax, "0", "0", nullptr},
    {F::Ethernet_GAT4, "Ethernet_GAT4", K::Text, nullptr, 0, kOctetMax, "1", "1", nullptr},
    {F::Ethernet_EN_GAT, "Ethernet_EN_GAT", K::Flag, nullptr, 0, 1, "0", "0", nullptr},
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
inline constexpr ParGen_Octets ParGen_IP_Fields{ParGen_Field::Ethernet_IP1, ParGen_Field::Ethernet_IP2,
                                                ParGen_Field::Ethernet_IP3, ParGen_Field::Ethernet_IP4};
inline constexpr ParGen_Octets ParGen_SM_Fields{ParGen_Field::Ethernet_SM1, ParGen_Field::Ethernet_SM2,
                                                ParGen_Field::Ethernet_SM3, ParGen_Field::Ethernet_SM4};
inline constexpr ParGen_Octets ParGen_GAT_Fields{ParGen_Field::Ethernet_GAT1, ParGen_Field::Ethernet_GAT2,
                                                 ParGen_Field::Ethernet_GAT3, ParGen_Field::Ethernet_GAT4};

// The root element, and the element of one entry of a device list.
inline constexpr const char* ParGen_Root_Element = "Par_Gen";
inline constexpr const char* ParGen_Device_Element = "Device";

// The missing-element defaults of an address's four fields.
inline std::array<QString, 4> Default_Missing_Octets(const ParGen_Octets& fields)
{
    return {Default_Missing_Text(fields[0]), Default_Missing_Text(fields[1]), Default_Missing_Text(fields[2]),
            Default_Missing_Text(fields[3])};
}
