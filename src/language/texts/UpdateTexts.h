#pragma once

#include "common/TextAssignment.h"

// Entries of the device update dialog.
namespace Update_Text {

enum : int
{
    Serial_Title = 1000,
    Serial_Desc = 1001,
    Ethernet_Title = 1002,
    Ethernet_Desc = 1003,
    L_IP_Address = 1006,
    L_COM_Port = 1007,
    L_Eth_Search = 1009,
    Btn_Eth_Search = 1010,
    Column_IP_Address = 1011,
    Column_MAC_Address = 1012,
    CB_Find_All_NVX = 1013,
    L_Update_Option = 1014,
    Option_Firmware_Configuration = 1015, // the options in their list order: 1015-1017
    Option_Firmware = 1016,
    Option_Configuration = 1017,
    CB_Update_Option_Read_Back = 1018,
    Btn_Cancel = 1019,
    Btn_Update = 1020,
    E_IP1_Hint = 1021,
    E_IP2_Hint = 1022,
    E_IP3_Hint = 1023,
    E_IP4_Hint = 1024,
    Btn_COM_List_Hint = 1027,
    Btn_Eth_Search_Hint = 1029,
    G_Eth_Devices_Hint = 1030,
    CB_Find_All_NVX_Hint = 1031,
    CB_Update_Options_Hint = 1032,
    CB_Update_Option_Read_Back_Hint = 1033,
    Btn_Cancel_Hint = 1034,
    Btn_Update_Hint = 1035,
    Device_Not_Found = 1036,
    Check_IP_Address = 1037,
    Updater_Running = 1040, // followed by the program, Seconds_Elapsed and the seconds
    Seconds_Elapsed = 1041,
    Testing_Device = 1042,       // followed by the address
    Updater_Left_Running = 1047, // followed by the seconds and Updater_Left_Running_End
    Updater_Left_Running_End = 1048,
    Updater_Still_Running = 1049,
    No_Serial_Port = 1050,
    Echo_Not_Possible = 1051, // followed by the reason
    Close_While_Running = 1052,
    // How an update came out; %1 as each says.
    Outcome_Succeeded = 1055,
    Outcome_Exit_Code = 1056, // %1 the exit code
    Outcome_Crashed = 1057,
    Outcome_Not_Started = 1058, // %1 the reason
    File_Not_Found = 1059,      // %1 the file
    File_Not_Runnable = 1060,   // %1 the file
    Outcome_Later = 1061,       // %1 the outcome of an updater that had been left running
    Outcome_Left_Running = 1062,
    Echo_No_Answer_Line = 1063,    // %1 the address
    Echo_Address_Line = 1064,      // %1 the address
    Firmware_Missing = 1065,       // %1 the file
    Another_Update_Running = 1066, // %1 the configuration, mode, target and start of that update
    // Reasons kept in the history as kinds and values, worded when shown.
    Start_Refused = 1084,         // %1 the file
    Process_Error = 1085,         // %1 the file, %2 the process error's machine word
    Parameter_File_Failed = 1086, // %1 the file
    Unknown_Reason = 1087,        // %1 the reason's machine word
    Echo_Not_Possible_Line = 1088,
};

inline constexpr Text_Assignment Set_Lang_Table[] = {
    {L_IP_Address, "L_IP_Address", Text_Property::Fitted_Caption},
    {L_COM_Port, "L_COM_Port", Text_Property::Fitted_Caption},
    {Btn_COM_List_Hint, "Btn_COM_List", Text_Property::Hint},
    {L_Update_Option, "L_Update_Option", Text_Property::Fitted_Caption},
    {CB_Update_Option_Read_Back, "CB_Update_Option_Read_Back", Text_Property::Caption},
    {Btn_Cancel, "Btn_Cancel", Text_Property::Caption},
    {Btn_Update, "Btn_Update", Text_Property::Caption},
    {E_IP1_Hint, "E_IP1", Text_Property::Hint},
    {E_IP2_Hint, "E_IP2", Text_Property::Hint},
    {E_IP3_Hint, "E_IP3", Text_Property::Hint},
    {E_IP4_Hint, "E_IP4", Text_Property::Hint},
    {CB_Update_Options_Hint, "CB_Update_Options", Text_Property::Hint},
    {CB_Update_Option_Read_Back_Hint, "CB_Update_Option_Read_Back", Text_Property::Hint},
    {Btn_Cancel_Hint, "Btn_Cancel", Text_Property::Hint},
    {Btn_Update_Hint, "Btn_Update", Text_Property::Hint},
    {L_Eth_Search, "L_Eth_Search", Text_Property::Fitted_Caption},
    {Btn_Eth_Search, "Btn_Eth_Search", Text_Property::Caption},
    {CB_Find_All_NVX, "CB_Find_All_NVX", Text_Property::Caption},
    {Btn_Eth_Search_Hint, "Btn_Eth_Search", Text_Property::Hint},
    {G_Eth_Devices_Hint, "G_Eth_Devices", Text_Property::Hint},
    {CB_Find_All_NVX_Hint, "CB_Find_All_NVX", Text_Property::Hint},
};

// The title and description of the dialog's mode, the column headers, the options list, and the
// progress and outcome lines and messages.
inline constexpr Entry_Range Run_Time[] = {
    {Serial_Title, Ethernet_Desc},
    {Column_IP_Address, Column_MAC_Address},
    {Option_Firmware_Configuration, Option_Configuration},
    {Device_Not_Found, Check_IP_Address},
    {Updater_Running, Testing_Device},
    {Updater_Left_Running, Close_While_Running},
    {Outcome_Succeeded, Another_Update_Running},
    {Start_Refused, Echo_Not_Possible_Line},
};

inline constexpr Window_Entries Texts{"FBoot", Set_Lang_Table, Run_Time};

} // namespace Update_Text
