/*
 * Holds the fixed item lists that List_Index fields index into. Each list is built once, as a
 * function-local static on its first call, and is returned by reference. A stored value is the
 * zero-based position in one of these lists, so reordering the items changes what saved files
 * mean: a baud default of "7" selects "115200".
 */
#include "settings/ParGenFields.h"

const QStringList& Device_Type_Items()
{
    // The device type's default without a file, "1", selects the second item here.
    static const QStringList items = {QStringLiteral("Without Ethernet Port"),
                                      QStringLiteral("With Ethernet Port (1xRS232, 2xRS485)"),
                                      QStringLiteral("With Ethernet Port (3xRS485)")};
    return items;
}

const QStringList& Baud_Rate_Items()
{
    static const QStringList items = {QStringLiteral("1200"),  QStringLiteral("2400"),  QStringLiteral("4800"),
                                      QStringLiteral("9600"),  QStringLiteral("19200"), QStringLiteral("38400"),
                                      QStringLiteral("57600"), QStringLiteral("115200")};
    return items;
}

const QStringList& Parity_Items()
{
    static const QStringList items = {QStringLiteral("NONE"), QStringLiteral("EVEN"), QStringLiteral("ODD")};
    return items;
}

const QStringList& Stop_Bits_Items()
{
    static const QStringList items = {QStringLiteral("1 Stop Bits"), QStringLiteral("2 Stop Bits")};
    return items;
}

const QStringList& Master_Serial_Items()
{
    static const QStringList items = {QStringLiteral("RS232"), QStringLiteral("RS485")};
    return items;
}
