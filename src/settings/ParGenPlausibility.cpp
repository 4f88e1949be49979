/*
 * Turns the dialog's typed settings into a list of plausibility findings, and then into one yes/no
 * question. Plausibility_Findings reads the IP, mask and gateway octets as 32-bit numbers, but
 * only for device types with an Ethernet port. It checks the address against special IPv4 ranges,
 * the mask for contiguity, and the address and gateway against the subnet, then compares the two
 * device-ID lists. Findings are appended in the order the checks run. Plausibility_Line maps a
 * finding to a text-table entry and fills its placeholders, and Plausibility_Question joins the
 * lines under a heading and a save-anyway sentence.
 */
#include "settings/ParGenPlausibility.h"

#include "common/DecimalNumber.h"
#include "language/ULanguage.h"
#include "language/texts/SettingsTexts.h"
#include "settings/ParGenRules.h"

#include <QMap>

#include <bit>
#include <optional>

namespace {

// The four octets as one number, or nothing when one of them is not a number from 0 to 255.
std::optional<quint32> Address_Of(const std::array<QString, 4>& octets)
{
    // Octets are shifted in from the left, so the first ends in the top byte: "192", "168", "1",
    // "20" gives 0xC0A80114.
    quint32 address = 0;
    for (const QString& octet : octets) {
        const std::optional<int> value = Parse_Decimal(octet);
        // One unparseable or out-of-range octet rejects the whole address, so callers skip the
        // checks that need it instead of reporting a finding.
        if (!value || *value < 0 || *value > 255) {
            return std::nullopt;
        }
        address = (address << 8) | static_cast<quint32>(*value);
    }
    return address;
}

QString Dotted(quint32 address)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg((address >> 16) & 0xFF)
        .arg((address >> 8) & 0xFF)
        .arg(address & 0xFF);
}

// The prefix length of a mask whose ones all come before its zeros, or nothing.
std::optional<int> Prefix_Length(quint32 mask)
{
    const int ones = std::countl_one(mask);
    if (ones < 32 && (mask << ones) != 0) {
        return std::nullopt;
    }
    return ones;
}

std::optional<Plausibility> Unusable_Address(quint32 address)
{
    const quint32 first = address >> 24;
    if (address == 0) {
        return Plausibility::Address_Unspecified;
    }
    if (address == 0xFFFFFFFF) {
        return Plausibility::Address_Broadcast;
    }
    if (first == 127) {
        return Plausibility::Address_Loopback;
    }
    if (first >= 224 && first <= 239) {
        return Plausibility::Address_Multicast;
    }
    if (first >= 240) {
        return Plausibility::Address_Reserved;
    }
    return std::nullopt;
}

void Add_Network_Findings(const TParGen_Values& v, QList<Plausibility_Finding>& findings)
{
    // Only the address has to parse for the checks to go on; a mask that fails to parse just
    // leaves the prefix empty, which skips every subnet-based check.
    const std::optional<quint32> address = Address_Of(v.Ethernet_IP);
    const std::optional<quint32> mask = Address_Of(v.Ethernet_SM);
    if (!address) {
        return;
    }
    const std::optional<Plausibility> unusable = Unusable_Address(*address);
    if (unusable) {
        findings.append({*unusable, Dotted(*address)});
    }
    // The subnet is known only from a contiguous mask that is not empty.
    std::optional<int> prefix;
    if (mask) {
        prefix = Prefix_Length(*mask);
        // Prefix_Length returns 0 for an all-zero mask, since no ones are counted and nothing is
        // left after the shift, so that case is caught here by value.
        if (*mask == 0) {
            findings.append({Plausibility::Mask_Zero, Dotted(*mask)});
            prefix.reset();
        } else if (!prefix) {
            findings.append({Plausibility::Mask_Not_Contiguous, Dotted(*mask)});
        }
    }
    const QString subnet = prefix ? Dotted(*address & *mask) + QStringLiteral("/%1").arg(*prefix) : QString();
    // A /31 or /32 has no network or broadcast address of its own; an unusable address is told once.
    if (prefix && *prefix <= 30 && !unusable) {
        // The host part is the bits outside the mask, and ~mask is its largest value. With a /24,
        // address .0 gives host 0 and address .255 gives host 0xFF, equal to ~mask.
        const quint32 host = *address & ~*mask;
        if (host == 0) {
            findings.append({Plausibility::Address_Is_Subnet_Network, Dotted(*address), subnet});
        } else if (host == ~*mask) {
            findings.append({Plausibility::Address_Is_Subnet_Broadcast, Dotted(*address), subnet});
        }
    }
    // A disabled gateway or one with an unparseable octet ends the checks silently.
    if (!v.Ethernet_EN_GAT) {
        return;
    }
    const std::optional<quint32> gateway = Address_Of(v.Ethernet_GAT);
    if (!gateway) {
        return;
    }
    // Equality is tested first, so a gateway equal to the address gets only that finding, although
    // it also lies inside the subnet.
    if (*gateway == *address) {
        findings.append({Plausibility::Gateway_Is_Address, Dotted(*gateway)});
    } else if (prefix && (*gateway & *mask) != (*address & *mask)) {
        findings.append({Plausibility::Gateway_Outside_Subnet, Dotted(*gateway), subnet});
    }
}

// The IDs that both lists hold, by numeric value, ascending; entries that are no number count
// in neither.
QString Ids_In_Both(const QStringList& port_1, const QStringList& port_0)
{
    // QMap keeps its keys sorted, which gives the ascending order. An ID repeated within one list
    // only sets the same bit again, so it is not reported. Example: port 1 holding "5", "12", "7"
    // and port 0 holding "12", "5" gives "5, 12".
    QMap<int, int> lists_holding; // ID -> bit 1: port 1, bit 2: port 0
    for (const QString& entry : port_1) {
        if (const std::optional<int> id = Parse_Decimal(entry)) {
            lists_holding[*id] |= 1;
        }
    }
    for (const QString& entry : port_0) {
        if (const std::optional<int> id = Parse_Decimal(entry)) {
            lists_holding[*id] |= 2;
        }
    }
    QStringList both;
    for (auto it = lists_holding.cbegin(); it != lists_holding.cend(); ++it) {
        if (it.value() == 3) {
            both.append(QString::number(it.key()));
        }
    }
    return both.join(QStringLiteral(", "));
}

// Maps each kind to its text-table entry; a value outside the enumerators leaves the switch and
// gets the heading entry.
int Text_Entry(Plausibility kind)
{
    using namespace Settings_Text;
    switch (kind) {
    case Plausibility::Address_Unspecified:
        return Plausible_Address_Unspecified;
    case Plausibility::Address_Broadcast:
        return Plausible_Address_Broadcast;
    case Plausibility::Address_Loopback:
        return Plausible_Address_Loopback;
    case Plausibility::Address_Multicast:
        return Plausible_Address_Multicast;
    case Plausibility::Address_Reserved:
        return Plausible_Address_Reserved;
    case Plausibility::Mask_Not_Contiguous:
        return Plausible_Mask_Not_Contiguous;
    case Plausibility::Mask_Zero:
        return Plausible_Mask_Zero;
    case Plausibility::Address_Is_Subnet_Network:
        return Plausible_Address_Is_Network;
    case Plausibility::Address_Is_Subnet_Broadcast:
        return Plausible_Address_Is_Broadcast;
    case Plausibility::Gateway_Outside_Subnet:
        return Plausible_Gateway_Outside;
    case Plausibility::Gateway_Is_Address:
        return Plausible_Gateway_Is_Address;
    case Plausibility::No_Device_Ids:
        return Plausible_No_Device_Ids;
    case Plausibility::Ids_In_Both_Lists:
        return Plausible_Ids_In_Both_Lists;
    }
    return Plausible_Heading;
}

} // namespace

QList<Plausibility_Finding> Plausibility_Findings(const TParGen_Values& v)
{
    QList<Plausibility_Finding> findings;
    // The converter keeps no DHCP setting: its address is always the one typed here.
    if (Is_Ethernet_Variant(v.Device_Type_Type)) {
        Add_Network_Findings(v, findings);
    }
    // When both lists are empty, Ids_In_Both returns an empty text, so at most one of the two list
    // findings appears.
    if (v.Port_1_Devices.isEmpty() && v.Port_0_Devices.isEmpty()) {
        findings.append({Plausibility::No_Device_Ids, QString()});
    }
    if (const QString both = Ids_In_Both(v.Port_1_Devices, v.Port_0_Devices); !both.isEmpty()) {
        findings.append({Plausibility::Ids_In_Both_Lists, both});
    }
    return findings;
}

QString Plausibility_Line(const Plausibility_Finding& finding, const TText_Table& texts)
{
    // QString::arg fills the lowest-numbered marker left in the text. Testing each marker before
    // filling keeps a line that holds only %2 from receiving the value instead of the subnet.
    QString line = texts[Text_Entry(finding.kind)];
    // Only the placeholders the entry holds are filled; a translation may leave one out.
    if (line.contains(QStringLiteral("%1"))) {
        line = line.arg(finding.value);
    }
    if (line.contains(QStringLiteral("%2"))) {
        line = line.arg(finding.subnet);
    }
    return line;
}

QString Plausibility_Question(const QList<Plausibility_Finding>& findings, const TText_Table& texts)
{
    QStringList lines;
    for (const Plausibility_Finding& finding : findings) {
        // Each finding becomes one bulleted line. Blank lines separate the heading, the lines and
        // the save-anyway sentence.
        lines.append(QStringLiteral("\u2022 ") + Plausibility_Line(finding, texts));
    }
    return texts[Settings_Text::Plausible_Heading] + QStringLiteral("\n\n") + lines.join(u'\n') + QStringLiteral("\n\n")
           + texts[Settings_Text::Plausible_Save_Anyway];
}
