#pragma once

#include <QString>
#include <QStringList>

// Values shared by every window, one set for the whole run. Paths never end with a separator.
// A configuration is open exactly when Conf_Path is not empty.
struct TApplication_State
{
    QString Prog_Path;     // folder of the executable
    QString Master_Path;   // Prog_Path/MASTER: firmware files for the updaters
    QString Projects_Path; // Prog_Path/PROJECTS: one folder per configuration
    QString Language_Path; // Prog_Path/LANGUAGE: language files and flag pictures
    QString Conf_Name;     // name of the open configuration, empty when none is open
    QString Conf_Path;     // Projects_Path/Conf_Name while a configuration is open, else empty
    QString ParGen_File;   // Conf_Path/ParGen.xml
    QString Main_Caption;
    QString SW_Code;
    QString SW_Desc;
    QString Last_IP_Address;
    int Last_Update_Option = 0;
    bool Last_Read_Back = false;
    QString Language_Name;
    bool Enable_Internet = false;
    bool Enable_Update = false;
    bool Enable_Jump_Field_Tables = false;
    bool Double_Click_Auto_Size = false;
};

// The product code that the online version check sends.
inline const QString SW_Version_Code = QStringLiteral("SW58302");
// The configurator's own version.
inline const QString SW_Version = QStringLiteral("2.100");

// The one application state of the run.
TApplication_State& App();
// Puts every value back to how the process starts (empty, zero, false). For tests.
void Reset_App_State();

// Splits an IPv4 address text into its four parts, each trimmed. True when every part is a
// decimal integer (optional sign, no hexadecimal forms) from 0 to 255. Further dots stay in the
// fourth part, which then does not parse.
bool Split_IP_Address(const QString& text, QString& first, QString& second, QString& third, QString& fourth);

// The serial ports present, ascending. On Windows the port numbers ("3" for COM3), elsewhere
// the device names ("ttyUSB0").
QStringList Get_COM_Ports();

// The device path that the serial updater is given for an item of Get_COM_Ports:
// "\\.\COM3" on Windows, "/dev/ttyUSB0" elsewhere.
QString Serial_Device_Path(const QString& port);

// How long the configurator waits for an external updater before it leaves it running.
constexpr int Start_Program_Wait_Limit_Ms = 150000;
