/*
 * Turns a configuration and the chosen update into what the external updaters are given.
 * Get_DevideType reads the mode and device type from ParGen.xml. Update_Option_Codes turns the
 * option and read-back choice into four codes, used both by Update_Options and by the serial
 * argument list. The path helpers join folders and file names in native notation.
 * Ethernet_Update_Xml builds the parameter document with one Operation per step, and
 * Compile_XML_Parameter_New_Boot writes it to a file.
 */
#include "update/UpdateParameters.h"

#include "common/DecimalNumber.h"
#include "common/XmlDocument.h"
#include "settings/ParGenModel.h"

#include <QDir>
#include <QFileInfo>

int Get_DevideType(const QString& pargen_file, int& DevType, Result* read_result)
{
    // DevType is cleared first, so every early return leaves it at 0.
    DevType = 0;
    TParGen_Raw raw;
    bool found = false;
    const Result read = Read_ParGen_Raw_File(pargen_file, raw, &found);
    // The read result is handed out before any check, so the caller gets the reason even on
    // failure.
    if (read_result) {
        *read_result = read;
    }
    if (!read.ok() || !found) {
        return 0;
    }
    const std::optional<QString> type = raw.Text(ParGen_Field::Device_Type_Type);
    if (!type) {
        return 0;
    }
    DevType = Parse_Decimal_Or(*type, 0);
    // The mode compares the text itself, so only exactly "1" or "2" gives 1, whatever number the
    // parse yields.
    return (*type == QLatin1String("1") || *type == QLatin1String("2")) ? 1 : 0;
}

QStringList Update_Option_Codes(int option, bool read_back)
{
    const QString no = QStringLiteral("NO");
    // A read-back code appears only next to a write step. For example, Update_Firmware with
    // read_back gives FW FR NO NO.
    const QString firmware_read = read_back ? QStringLiteral("FR") : no;
    const QString parameter_read = read_back ? QStringLiteral("PR") : no;
    switch (option) {
    case Update_Firmware_And_Configuration:
        return {QStringLiteral("FW"), firmware_read, QStringLiteral("PW"), parameter_read};
    case Update_Firmware:
        return {QStringLiteral("FW"), firmware_read, no, no};
    case Update_Configuration:
        return {no, no, QStringLiteral("PW"), parameter_read};
    default:
        // Any other option gives no codes, so Update_Options returns s_opt unchanged and the
        // serial arguments carry no codes.
        return {};
    }
}

QString Update_Options(const QString& s_opt, int option, bool read_back)
{
    QString result = s_opt;
    for (const QString& code : Update_Option_Codes(option, read_back)) {
        // The last code also gets a blank. For example, an empty s_opt with Update_Configuration
        // and no read-back gives "NO NO PW NO ".
        result += code + u' ';
    }
    return result;
}

namespace {

QString Native_Path(const QString& folder, const QString& relative)
{
    // Relative names written with '/', such as "bin/bank.bin", come out in native notation too.
    return QDir::toNativeSeparators(QDir(folder).filePath(relative));
}

} // namespace

QString Serial_Updater_Path(const QString& prog_path)
{
    return Native_Path(prog_path, Serial_Updater_Name);
}

QString Ethernet_Updater_Path(const QString& prog_path)
{
    return Native_Path(prog_path, Ethernet_Updater_Name);
}

QString Ethernet_Parameter_File_Path(const QString& prog_path)
{
    return Native_Path(prog_path, Ethernet_Parameter_File_Name);
}

QStringList Serial_Update_Arguments(const QString& serial_device, int option, bool read_back,
                                    const QString& master_path, const QString& conf_path)
{
    // Each value is an argument of its own, so blanks or quotes in the folder names reach the
    // updater unchanged. The image is named as the image builder writes it: bank.bin.
    QStringList arguments{serial_device};
    arguments += Update_Option_Codes(option, read_back);
    // For one of the three options there are seven arguments: device, four codes, firmware and
    // image. For any other option only three remain.
    arguments << Native_Path(master_path, Serial_Firmware_Name)
              << Native_Path(conf_path, QStringLiteral("bin/bank.bin"));
    return arguments;
}

namespace {

// The steps are listed in the order Ethernet_Update_Xml appends them.
enum class Step
{
    Firmware,
    Configuration_Block,
    Device_List_Table,
};

void Append_Operation(pugi::xml_node& operations, Step step, const Ethernet_Update_Parameters& parameters)
{
    pugi::xml_node operation = operations.append_child("Operation");
    // The lambda holds this Operation by reference, so every element below lands in it.
    const auto add = [&operation](const char* name, const QString& text) {
        Xml_Append_Text_Element(operation, name, text);
    };
    // Only the firmware step gets bank type "1" and writes CSS; the configuration steps get "2"
    // and "0".
    const bool firmware = step == Step::Firmware;

    QString file_name;
    QString start_address;
    QString go_to_app_after;
    switch (step) {
    case Step::Firmware:
        file_name = Native_Path(parameters.Master_Path, Ethernet_Firmware_Name);
        start_address = QStringLiteral("0x8000");
        // Only the last step starts the application: the firmware step when it is alone.
        go_to_app_after = parameters.Option == Update_Firmware ? QStringLiteral("1") : QStringLiteral("0");
        break;
    case Step::Configuration_Block:
        file_name = Native_Path(parameters.Conf_Path, QStringLiteral("bin/bankK1.bin"));
        start_address = QStringLiteral("0x07000");
        go_to_app_after = QStringLiteral("0");
        break;
    case Step::Device_List_Table:
        file_name = Native_Path(parameters.Conf_Path, QStringLiteral("bin/bankK2.bin"));
        start_address = QStringLiteral("0x80000");
        // When the configuration is written, the device list table is always its last step, so it
        // alone ends with "1".
        go_to_app_after = QStringLiteral("1");
        break;
    }

    add("Ope_Protection_Enabled", {});
    add("Ope_GoToBoot_Before", QStringLiteral("0"));
    add("Ope_GoToApp_Before", QStringLiteral("0"));
    add("Ope_IP_Address", {});
    add("Ope_Port", QStringLiteral("2008"));
    add("Ope_Port_Sec", QStringLiteral("2007"));
    add("Ope_Erase_Memory", QStringLiteral("0"));
    add("Ope_FileName", file_name);
    add("Ope_Start_Address", start_address);
    add("Ope_Memory_Type", QStringLiteral("0"));
    add("Ope_Bank_Type", firmware ? QStringLiteral("1") : QStringLiteral("2"));
    // The read-back choice applies to every step alike.
    add("Ope_Read_Back", parameters.Read_Back ? QStringLiteral("1") : QStringLiteral("0"));
    add("Ope_Write_CSS", firmware ? QStringLiteral("1") : QStringLiteral("0"));
    add("Ope_Address_CSS", QStringLiteral("0x07A00"));
    add("Ope_Command_CSS", QStringLiteral("0x02"));
    add("Ope_Write_Internal_Data", QStringLiteral("0"));
    add("Ope_WID_Address", QStringLiteral("0x07810"));
    add("Ope_WID_Command", QStringLiteral("0x02"));
    add("Ope_WID_Data", QStringLiteral("0x00, 0x00, 0x00, 0x01"));
    add("Ope_GoToApp_After", go_to_app_after);
}

} // namespace

QByteArray Ethernet_Update_Xml(const Ethernet_Update_Parameters& parameters)
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Ethernet_Update");
    Xml_Append_Text_Element(root, "Version", QStringLiteral("1000"));
    Xml_Append_Text_Element(root, "Title", Ethernet_Update_Title);
    Xml_Append_Text_Element(root, "IP_Address_Dev", parameters.IP_Address);
    Xml_Append_Text_Element(root, "Application_Port", QStringLiteral("10000"));
    Xml_Append_Text_Element(root, "Boot_Port", QStringLiteral("2008"));
    Xml_Append_Text_Element(root, "Boot_Port_Sec", QStringLiteral("2007"));
    Xml_Append_Text_Element(root, "Address_Protection", QStringLiteral("0x07800"));
    pugi::xml_node protections = root.append_child("Protections");
    Xml_Append_Text_Element(protections, "Protection",
                            parameters.DevType == 2 ? QStringLiteral("0x585") : QStringLiteral("0x83"));

    pugi::xml_node operations = root.append_child("Operations");
    const int option = parameters.Option;
    // Update_Firmware_And_Configuration gives three Operations, Update_Firmware one, and
    // Update_Configuration two. Any other value leaves Operations empty.
    if (option == Update_Firmware_And_Configuration || option == Update_Firmware) {
        Append_Operation(operations, Step::Firmware, parameters);
    }
    if (option == Update_Firmware_And_Configuration || option == Update_Configuration) {
        Append_Operation(operations, Step::Configuration_Block, parameters);
        Append_Operation(operations, Step::Device_List_Table, parameters);
    }
    return Xml_Raw_Bytes(document);
}

Result Compile_XML_Parameter_New_Boot(const QString& path, const Ethernet_Update_Parameters& parameters)
{
    // The whole document is built in memory before the write, and the write's Result is returned
    // unchanged.
    return Write_File_Atomically(path, Ethernet_Update_Xml(parameters));
}
