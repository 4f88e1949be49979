#include "settings/ParGenLayout.h"

#include "settings/ParGenRules.h"

QList<Panel_Place> Order_Panels_58302(int device_type)
{
    const bool ethernet = Is_Ethernet_Variant(device_type);
    if (device_type == 2) {
        return {{ParGen_Panel::Device_Type, 1, 470, true},
                {ParGen_Panel::Master, 2, 522, true},
                {ParGen_Panel::Slave0, 3, 523, true},
                {ParGen_Panel::Slave1, 4, 524, true},
                {ParGen_Panel::Ethernet, 5, 447, ethernet}};
    }
    return {{ParGen_Panel::Device_Type, 1, 470, true},
            {ParGen_Panel::Slave1, 2, 406, true},
            {ParGen_Panel::Slave0, 3, 421, true},
            {ParGen_Panel::Master, 4, 436, true},
            {ParGen_Panel::Ethernet, 5, 447, ethernet}};
}

QString Panel_Caption(int number, const QString& text)
{
    return QString::number(number) + QStringLiteral(". ") + text;
}

bool Master_Serial_Row_Visible(int device_type)
{
    return device_type != 2;
}
