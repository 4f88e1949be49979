#pragma once

#include <QString>

// What the update windows work on, handed in by the one who opens them: the open configuration,
// the program folder with its updaters and firmware, and the choices remembered from the last
// update. A window tells changed choices back by its signals; it keeps no state of the run.
struct Update_Context
{
    QString Conf_Path;   // the open configuration's folder (its history); unused by several converters
    QString Prog_Path;   // the program folder: updaters and Ethernet_Update.xml
    QString Master_Path; // the firmware files
    QString Last_IP_Address;
    int Last_Update_Option = 0;
    bool Last_Read_Back = false;
};
