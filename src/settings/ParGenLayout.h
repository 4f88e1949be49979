#pragma once

#include <QList>
#include <QString>

// The five category panels of the settings dialog that the device type arranges. The Ethernet
// Connection panel is never shown and takes no part.
enum class ParGen_Panel
{
    Device_Type,
    Slave1,
    Slave0,
    Master,
    Ethernet,
};

struct Panel_Place
{
    ParGen_Panel panel;
    int number;     // shown before the caption: "2. "
    int text_entry; // text-table entry of the caption
    bool visible;
};

// The panels in the order in which they stand for device_type, top to bottom, with their
// numbers, captions and visibility. Type 2 puts the master first and names the ports RS485 0,
// 1 and 2; every other type keeps the slave ports first.
QList<Panel_Place> Order_Panels_58302(int device_type);

// "2. " + text
QString Panel_Caption(int number, const QString& text);

// The RS232/RS485 choice of the master port exists only where the master can take either.
bool Master_Serial_Row_Visible(int device_type);
