/*
 * Holds the settings dialog's checks that need no widgets: the ordered confirmation rules, the
 * device-name and device-ID checks, the removal-question text and the edit that follows a typed
 * dot. First_Failing_Rule walks the rules in a fixed order and stops at the first failure,
 * returning a text-table entry. For an octet it adds the octet's position to a base entry. Text is
 * read through Parse_Decimal_Or with -1 for anything unparseable, so such text fails every range
 * whose low end is 0 or more.
 */
#include "settings/ParGenRules.h"

#include "common/DecimalNumber.h"
#include "language/texts/SettingsTexts.h"

namespace {

// Whether text lies in field's range; a text that does not parse counts as -1.
bool In_Range(const QString& text, ParGen_Field field)
{
    // Both bounds from Field_Info are inclusive.
    const ParGen_Field_Info& info = Field_Info(field);
    const int value = Parse_Decimal_Or(text, -1);
    return value >= info.low && value <= info.high;
}

// First octet outside its range, counted from 0, or nothing.
std::optional<int> First_Bad_Octet(const std::array<QString, 4>& octets, const ParGen_Octets& fields)
{
    // Returns the position of the first failing octet: "10", "300", "0", "999" gives 1.
    for (size_t i = 0; i < 4; ++i) {
        if (!In_Range(octets[i], fields[i])) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// The function-local static builds the chains on first use and returns the same list on every
// later call.
const QStringList& Dot_Key_Chains()
{
    // Each chain is walked to its end; the last field of a chain has no successor.
    static const QStringList chains = {
        QStringLiteral("E_Ethernet_IP1 E_Ethernet_IP2 E_Ethernet_IP3 E_Ethernet_IP4 E_Ethernet_SM1 E_Ethernet_SM2 "
                       "E_Ethernet_SM3 E_Ethernet_SM4 E_Ethernet_GAT1 E_Ethernet_GAT2 E_Ethernet_GAT3 "
                       "E_Ethernet_GAT4 E_Ethernet_DNS1 E_Ethernet_DNS2 E_Ethernet_DNS3 E_Ethernet_DNS4"),
        QStringLiteral("E_EthConn_Pri_DNS_IP1 E_EthConn_Pri_DNS_IP2 E_EthConn_Pri_DNS_IP3 E_EthConn_Pri_DNS_IP4 "
                       "E_EthConn_Sec_DNS_IP1 E_EthConn_Sec_DNS_IP2 E_EthConn_Sec_DNS_IP3 E_EthConn_Sec_DNS_IP4"),
    };
    return chains;
}

} // namespace

bool Is_Ethernet_Variant(int device_type)
{
    return device_type == 1 || device_type == 2;
}

std::optional<int> First_Failing_Rule(const TParGen_Values& v)
{
    // The order of these tests decides which message the user sees when several rules fail. For an
    // Ethernet device, a port fails when its parity index and its stop-bit index are both above 0.
    const bool ethernet = Is_Ethernet_Variant(v.Device_Type_Type);
    if (ethernet && v.Port_1_Par > 0 && v.Port_1_StopBits > 0) {
        return Settings_Text::Slave1_Two_Stop_Bits;
    }
    if (ethernet) {
        if (v.Port_0_Par > 0 && v.Port_0_StopBits > 0) {
            return Settings_Text::Slave0_Two_Stop_Bits;
        }
    } else if (v.Port_Master_Serial == 1 && v.Port_0_StopBits > 0) {
        // The master took RS485, so slave port 0 works on RS232.
        return Settings_Text::Slave0_RS232_Stop_Bits;
    }
    // Mirror of the slave 0 rule: with Port_Master_Serial 0 the master itself is on RS232, and any
    // stop-bit index above 0 fails.
    if (ethernet) {
        if (v.Port_Master_Par > 0 && v.Port_Master_StopBits > 0) {
            return Settings_Text::Master_Two_Stop_Bits;
        }
    } else if (v.Port_Master_Serial == 0 && v.Port_Master_StopBits > 0) {
        return Settings_Text::Master_RS232_Stop_Bits;
    }
    // The time-out is checked for every device type, before the Ethernet-only rules.
    if (!In_Range(v.Port_Master_TO, ParGen_Field::Port_Master_TO)) {
        return Settings_Text::Master_TimeOut_Range;
    }
    if (!ethernet) {
        // The Ethernet values of a device without the port are stored as they stand.
        return std::nullopt;
    }
    if (const std::optional<int> bad = First_Bad_Octet(v.Ethernet_IP, ParGen_IP_Fields)) {
        // The entry returned is the base entry plus the octet's position, so a bad third IP octet
        // returns Ethernet_IP_Range + 2.
        return Settings_Text::Ethernet_IP_Range + *bad;
    }
    if (const std::optional<int> bad = First_Bad_Octet(v.Ethernet_SM, ParGen_SM_Fields)) {
        return Settings_Text::Ethernet_SM_Range + *bad;
    }
    // Gateway octets count only while the gateway is enabled, the same condition under which the
    // dialog enables their edits.
    if (v.Ethernet_EN_GAT) {
        if (const std::optional<int> bad = First_Bad_Octet(v.Ethernet_GAT, ParGen_GAT_Fields)) {
            return Settings_Text::Ethernet_GAT_Range + *bad;
        }
    }
    return std::nullopt;
}

bool Check_Device_Name(const QString& str)
{
    // Returns at the first character outside ASCII 0-9, A-Z and a-z, so non-ASCII letters count as
    // not allowed too.
    for (const QChar c : str) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
        if (!allowed) {
            return true;
        }
    }
    return false;
}

Device_List_Texts Device_List_Text_Entries(Slave_Port port)
{
    if (port == Slave_Port::Port_1) {
        return {Settings_Text::Slave1_Id_Range, Settings_Text::Slave1_Id_Used, Settings_Text::Slave1_Remove_Question};
    }
    return {Settings_Text::Slave0_Id_Range, Settings_Text::Slave0_Id_Used, Settings_Text::Slave0_Remove_Question};
}

Device_Add Check_Device_Add(const QStringList& entries, const QString& text)
{
    // Both lists take the same IDs.
    const ParGen_Field_Info& list = Field_Info(ParGen_Field::Port_0_Devices);
    // The range test comes first, so empty or non-numeric text is Out_Of_Range, never Duplicate.
    const int value = Parse_Decimal_Or(text, -1);
    if (value < list.low || value > list.high) {
        return Device_Add::Out_Of_Range;
    }
    for (const QString& entry : entries) {
        // Entries are compared by parsed value, not text. Because value has already passed the
        // range test, an unparseable entry (-1) can never match it.
        if (Parse_Decimal_Or(entry, -1) == value) {
            return Device_Add::Duplicate;
        }
    }
    return Device_Add::Accepted;
}

QString Device_Removal_Question(const QString& question, const QString& entry)
{
    QString text = question;
    // Only the first "%s" is replaced; a question without one comes back unchanged.
    const qsizetype at = text.indexOf(QStringLiteral("%s"));
    if (at >= 0) {
        text.replace(at, 2, entry);
    }
    return text;
}

QString Dot_Key_Successor(const QString& name)
{
    for (const QString& chain : Dot_Key_Chains()) {
        // Chains are split again on every call. A name that is last in its chain falls through to
        // the next chain and ends with an empty text. E_Ethernet_IP4 gives E_Ethernet_SM1, while
        // E_Ethernet_DNS4 gives nothing.
        const QStringList fields = chain.split(u' ');
        const qsizetype at = fields.indexOf(name);
        if (at >= 0 && at + 1 < fields.size()) {
            return fields.at(at + 1);
        }
    }
    return {};
}
