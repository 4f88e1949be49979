#pragma once

#include "settings/ParGenModel.h"

#include <QList>
#include <QString>

class TText_Table;

// Settings that pass the confirmation rules but would hardly work on a real network or line:
// the dialog asks before it saves them. Only the typed numbers are looked at; nothing is sent.
enum class Plausibility
{
    Address_Unspecified,         // 0.0.0.0
    Address_Broadcast,           // 255.255.255.255
    Address_Loopback,            // 127.x.x.x
    Address_Multicast,           // 224.x.x.x to 239.x.x.x
    Address_Reserved,            // 240.x.x.x to 254.x.x.x (255.255.255.255 is the broadcast)
    Mask_Not_Contiguous,         // ones not all before the zeros
    Mask_Zero,                   // 0.0.0.0
    Address_Is_Subnet_Network,   // host part all zeros
    Address_Is_Subnet_Broadcast, // host part all ones
    Gateway_Outside_Subnet,
    Gateway_Is_Address,
    No_Device_Ids, // both slave lists empty
    Ids_In_Both_Lists,
};

// One finding with the values its line names: an address or mask as "a.b.c.d", the subnet as
// "a.b.c.d/n", the IDs in both lists as "5, 12".
struct Plausibility_Finding
{
    Plausibility kind;
    QString value;
    QString subnet = {};

    bool operator==(const Plausibility_Finding&) const = default;
};

// Every finding, in the order of the kinds above. The Ethernet values count only for a device
// type with an Ethernet port, and only when their octets are in range; the gateway only while
// it is in use.
QList<Plausibility_Finding> Plausibility_Findings(const TParGen_Values& values);

// The finding as one line in the language of texts.
QString Plausibility_Line(const Plausibility_Finding& finding, const TText_Table& texts);

// The one question about all findings: a heading, a line for each, and "save anyway?".
QString Plausibility_Question(const QList<Plausibility_Finding>& findings, const TText_Table& texts);
