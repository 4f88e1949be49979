/*
 * Maps a device type to the order, numbering and visibility of the settings panels, and decides
 * whether the master port's interface row is shown.
 */
#include "settings/ParGenLayout.h"

#include "language/texts/SettingsTexts.h"
#include "settings/ParGenRules.h"

QList<Panel_Place> Order_Panels_58302(int device_type)
{
    using namespace Settings_Text;
    // Only the Ethernet panel's visibility depends on the type; the other four panels are always
    // visible.
    const bool ethernet = Is_Ethernet_Variant(device_type);
    // Type 2 puts the master second and uses the _Type_2 caption entries; in both orders the
    // numbers run 1 to 5 in list order.
    if (device_type == 2) {
        return {{ParGen_Panel::Device_Type, 1, Device_Type_Panel, true},
                {ParGen_Panel::Master, 2, Master_Panel_Type_2, true},
                {ParGen_Panel::Slave0, 3, Slave0_Panel_Type_2, true},
                {ParGen_Panel::Slave1, 4, Slave1_Panel_Type_2, true},
                {ParGen_Panel::Ethernet, 5, Ethernet_Panel, ethernet}};
    }
    return {{ParGen_Panel::Device_Type, 1, Device_Type_Panel, true},
            {ParGen_Panel::Slave1, 2, Slave1_Panel, true},
            {ParGen_Panel::Slave0, 3, Slave0_Panel, true},
            {ParGen_Panel::Master, 4, Master_Panel, true},
            {ParGen_Panel::Ethernet, 5, Ethernet_Panel, ethernet}};
}

QString Panel_Caption(int number, const QString& text)
{
    return QString::number(number) + QStringLiteral(". ") + text;
}

bool Master_Serial_Row_Visible(int device_type)
{
    // Only type 2 hides the row; every other value shows it, including out-of-range ones.
    return device_type != 2;
}
