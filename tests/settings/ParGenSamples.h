/*
 * Builds one complete set of communication values by hand, so tests can compare what the dialog or
 * the reader produced against a known sample. Each call returns a fresh copy that the caller may
 * change.
 */
#pragma once

#include "settings/ParGenModel.h"

// The values that ParGen_type2.xml holds.
inline TParGen_Values Fixture_Values()
{
    // Starts from a default-constructed value. The device IDs and the timeout are kept as text, so
    // the leading zeros in "007" and "0500" are part of what gets compared.
    TParGen_Values v;
    v.Device_Type_Type = 2;
    v.Port_1_Baud = 3;
    v.Port_1_Par = 1;
    v.Port_1_StopBits = 0;
    v.Port_1_Devices = {QStringLiteral("5"), QStringLiteral("007"), QStringLiteral("250")};
    v.Port_0_Baud = 7;
    v.Port_0_Par = 2;
    v.Port_0_StopBits = 1;
    v.Port_Master_Serial = 1;
    v.Port_Master_Baud = 4;
    v.Port_Master_Par = 0;
    v.Port_Master_StopBits = 1;
    v.Port_Master_TO = QStringLiteral("0500");
    v.Ethernet_IP = {QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    v.Ethernet_SM = {QStringLiteral("255"), QStringLiteral("255"), QStringLiteral("0"), QStringLiteral("0")};
    v.Ethernet_GAT = {QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("254")};
    v.Ethernet_EN_GAT = true;
    return v;
}
