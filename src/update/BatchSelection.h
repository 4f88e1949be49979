#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TText_Table;

// Which of the configurations chosen in the open dialog can be updated one after another over
// Ethernet: those whose ParGen.xml names a device type with an Ethernet port (1 or 2). The others
// are named with the reason they are left out.

struct Batch_Converter
{
    QString Name;
    QString Conf_Path;
    QString Address; // Ethernet_IP of its ParGen.xml, dotted
    int DevType = 0;
};

enum class Left_Out_Reason
{
    No_Settings,      // no ParGen.xml: Step 2 was never confirmed
    Settings_Damaged, // ParGen.xml cannot be read
    No_Ethernet,      // device type 0 has no Ethernet port
};

struct Left_Out_Configuration
{
    QString Name;
    Left_Out_Reason Reason = Left_Out_Reason::No_Settings;
};

struct Batch_Selection
{
    QList<Batch_Converter> Converters; // in the order of names
    QList<Left_Out_Configuration> Left_Out;
};

// The configurations names under projects_path, sorted into those to update and those left out.
Batch_Selection Select_Ethernet_Converters(const QString& projects_path, const QStringList& names);

// "Plant A (no Ethernet port), Plant B (ParGen.xml cannot be read)".
QString Left_Out_List(const QList<Left_Out_Configuration>& left_out, const TText_Table& texts);
