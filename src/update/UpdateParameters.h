#pragma once

#include "common/AtomicFile.h"
#include "common/ProductIdentity.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the configurator hands to the external updaters: the update mode read from a
// configuration, the operation codes, the serial updater's arguments and the Ethernet updater's
// parameter file. Nothing here shows anything; the update dialog decides how to report.

// The update mode of a configuration: 1 (Ethernet over UDP) when Device_Type_Type of the
// ParGen.xml at pargen_file is exactly "1" or "2", else 0 (serial). DevType receives the device
// type as a decimal integer, 0 when the file or the element is missing or the text is no integer.
// A file that cannot be read also gives 0 and 0; read_result (when given) then holds the reason.
int Get_DevideType(const QString& pargen_file, int& DevType, Result* read_result = nullptr);

// Index of the update option list ("Firmware + Configuration", "Firmware", "Configuration").
enum Update_Option
{
    Update_Firmware_And_Configuration = 0,
    Update_Firmware = 1,
    Update_Configuration = 2,
};

// The four operation codes, in the order firmware write, firmware read-back, parameter write,
// parameter read-back, each "FW", "FR", "PW", "PR" or "NO" when the step is not wanted. Empty for
// an option that is not one of the three (no selection).
QStringList Update_Option_Codes(int option, bool read_back);

// s_opt followed by the operation codes, each ending in a blank ("FW FR PW PR ").
QString Update_Options(const QString& s_opt, int option, bool read_back);

// The file names beside the program and in the MASTER folder (Serial_Updater_Name,
// Ethernet_Updater_Name, Ethernet_Parameter_File_Name, Serial_Firmware_Name,
// Ethernet_Firmware_Name) are the product identity's, in common/ProductIdentity.h.

// Full paths, in the platform's own notation, since they are handed to other programs.
QString Serial_Updater_Path(const QString& prog_path);
QString Ethernet_Updater_Path(const QString& prog_path);
QString Ethernet_Parameter_File_Path(const QString& prog_path);

// The serial updater's arguments: the serial device, the operation codes, the firmware file in
// master_path and the compact image bank.bin of the configuration at conf_path. serial_device is
// already in the platform's notation (Serial_Device_Path).
QStringList Serial_Update_Arguments(const QString& serial_device, int option, bool read_back,
                                    const QString& master_path, const QString& conf_path);

// Everything the Ethernet updater's parameter file is made of.
struct Ethernet_Update_Parameters
{
    QString IP_Address; // the address fields joined with ".", exactly as typed
    int Option = Update_Firmware_And_Configuration;
    bool Read_Back = false;
    int DevType = 0;
    QString Master_Path;
    QString Conf_Path;
};

// The content of Ethernet_Update.xml: elements only, raw UTF-8, no declaration, no indentation.
QByteArray Ethernet_Update_Xml(const Ethernet_Update_Parameters& parameters);

// Writes Ethernet_Update.xml to path, replacing the whole file.
Result Compile_XML_Parameter_New_Boot(const QString& path, const Ethernet_Update_Parameters& parameters);
