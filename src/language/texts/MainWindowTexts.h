#pragma once

#include "common/TextAssignment.h"

// Entries of the main window.
namespace Main_Window_Text {

enum : int
{
    L_Begin = 0,
    L_Step_1 = 1, // Step 1 .. Step 8: 1-8
    No_Configuration_Open = 9,
    No_Configuration_Open_L2 = 10,
    Opened_Configuration = 11, // followed by the configuration's name
    Btn_Info_Hint = 12,
    Btn_Opz_Hint = 13,
    Btn_Close_Hint = 14,
    Btn_New = 15,
    Btn_Open = 16,
    Btn_CreateBin = 17,
    Project_Not_Valid = 18,
    New_Version_Link = 19,
    Btn_Prm_Gen = 20,
    Btn_New_Hint = 22,
    Btn_Open_Hint = 23,
    Btn_Prm_Gen_Hint = 24,
    Btn_CreateBin_Hint = 26,
    Settings_Kept_Aside = 60, // followed by the file kept aside
    Settings_Not_Read = 61,   // followed by the reason
    Open_Configuration_First = 62,
    Send_Default_Settings = 63, // Step 3 on a configuration without ParGen.xml
    Btn_Check_Devices = 1140,
    Btn_Check_Devices_Hint = 1141,
    Btn_Report_Hint = 1142,
    Btn_Report = 1157, // short enough for the button in every language
};

inline constexpr Text_Assignment Set_Lang_Table[] = {
    {L_Begin, "L_Begin", Text_Property::Fitted_Caption},
    {L_Step_1, "L_Step_1", Text_Property::Fitted_Caption},
    {L_Step_1 + 1, "L_Step_2", Text_Property::Fitted_Caption},
    {L_Step_1 + 2, "L_Step_3", Text_Property::Fitted_Caption},
    {L_Step_1 + 3, "L_Step_4", Text_Property::Fitted_Caption},
    {L_Step_1 + 4, "L_Step_5", Text_Property::Fitted_Caption},
    {L_Step_1 + 5, "L_Step_6", Text_Property::Fitted_Caption},
    {L_Step_1 + 6, "L_Step_7", Text_Property::Fitted_Caption},
    {L_Step_1 + 7, "L_Step_8", Text_Property::Fitted_Caption},
    {Btn_Info_Hint, "Btn_Info", Text_Property::Hint},
    {Btn_Opz_Hint, "Btn_Opz", Text_Property::Hint},
    {Btn_Close_Hint, "Btn_Close", Text_Property::Hint},
    {Btn_New, "Btn_New", Text_Property::Caption},
    {Btn_Open, "Btn_Open", Text_Property::Caption},
    {Btn_CreateBin, "Btn_CreateBin", Text_Property::Caption},
    {Btn_Prm_Gen, "Btn_Prm_Gen", Text_Property::Caption},
    {Btn_New_Hint, "Btn_New", Text_Property::Hint},
    {Btn_Open_Hint, "Btn_Open", Text_Property::Hint},
    {Btn_Prm_Gen_Hint, "Btn_Prm_Gen", Text_Property::Hint},
    {Btn_CreateBin_Hint, "Btn_CreateBin", Text_Property::Hint},
    {Btn_Check_Devices, "Btn_Check_Devices", Text_Property::Caption},
    {Btn_Report, "Btn_Report", Text_Property::Caption},
    {Btn_Check_Devices_Hint, "Btn_Check_Devices", Text_Property::Hint},
    {Btn_Report_Hint, "Btn_Report", Text_Property::Hint},
};

// The configuration box, the update link and the messages (entry 62 is also shown by the device
// check and the report actions). The main window also shows entries of
// other windows' blocks (a damaged settings file, an updater still running at closing); those
// windows list them.
inline constexpr Entry_Range Run_Time[] = {
    {No_Configuration_Open, Opened_Configuration},
    {Project_Not_Valid, New_Version_Link},
    {Settings_Kept_Aside, Send_Default_Settings},
};

inline constexpr Window_Entries Texts{"FTessalyFirmWare", Set_Lang_Table, Run_Time};

} // namespace Main_Window_Text

// Entries of the About box: its title and the captions beside the product's codes.
namespace About_Text {

enum : int
{
    Title = 1143,
    Label6 = 1144, // software code
    Label3 = 1145, // version
    Label8 = 1146, // document code
};

inline constexpr Text_Assignment Set_Lang_Table[] = {
    {Title, "", Text_Property::Title},
    {Label6, "Label6", Text_Property::Fitted_Caption},
    {Label3, "Label3", Text_Property::Fitted_Caption},
    {Label8, "Label8", Text_Property::Fitted_Caption},
};

inline constexpr Window_Entries Texts{"FAbout", Set_Lang_Table, {}};

} // namespace About_Text
