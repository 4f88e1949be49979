#pragma once

#include "common/TextAssignment.h"

// Entries of the open-configuration dialog, its configuration actions and the name dialog those
// actions ask with.
namespace Open_Conf_Text {

enum : int
{
    Title = 200,
    L_SW_Desc = 201,
    Label1 = 202,
    Btn_OK = 203,
    Btn_Cancel = 204,
    ListBox1_Hint = 205,
    Btn_OK_Hint = 206,
    Btn_Cancel_Hint = 207,
    No_Configuration = 208, // two lines joined
    No_Configuration_L2 = 209,

    A_Duplicate = 210,
    A_Rename = 211,
    A_Delete = 212,
    A_Export = 213,
    A_Import = 214,
    Copy_Name = 215,
    New_Name = 216,
    Imported_Name = 217,
    Delete_Question = 218, // followed by the name
    Archive_Files = 224,
    Export_Title = 225,
    Import_Title = 226,
    Duplicate_Title = 228,
    Rename_Title = 229,
    Exported_To = 1156, // %1 the archive written

    // Updating several converters from the list.
    A_Update_Selected = 231,
    None_To_Update = 232,       // %1 the configurations left out
    Left_Out = 233,             // %1 the configurations left out
    Left_Out_No_Ethernet = 234, // %1 the name, and so on for the reasons below
    Left_Out_No_Settings = 235,
    Left_Out_Damaged = 236,
};

inline constexpr Text_Assignment Set_Lang_Table[] = {
    {Title, "", Text_Property::Title},
    {L_SW_Desc, "L_SW_Desc", Text_Property::Fitted_Caption},
    {Label1, "Label1", Text_Property::Caption},
    {Btn_OK, "Btn_OK", Text_Property::Caption},
    {Btn_Cancel, "Btn_Cancel", Text_Property::Caption},
    {ListBox1_Hint, "ListBox1", Text_Property::Hint},
    {Btn_OK_Hint, "Btn_OK", Text_Property::Hint},
    {Btn_Cancel_Hint, "Btn_Cancel", Text_Property::Hint},
};

inline constexpr Entry_Range Run_Time[] = {
    {No_Configuration, No_Configuration_L2},
};

inline constexpr Window_Entries Texts{"FOpenConf", Set_Lang_Table, Run_Time};

// The configuration actions: actions of the open dialog, with their questions, file choosers and
// name dialogs.
inline constexpr Text_Assignment Menu_Set_Lang_Table[] = {
    {A_Duplicate, "A_Duplicate", Text_Property::Caption},
    {A_Rename, "A_Rename", Text_Property::Caption},
    {A_Delete, "A_Delete", Text_Property::Caption},
    {A_Export, "A_Export", Text_Property::Caption},
    {A_Import, "A_Import", Text_Property::Caption},
    {A_Update_Selected, "A_Update_Selected", Text_Property::Caption},
};

inline constexpr Entry_Range Menu_Run_Time[] = {
    {Copy_Name, Delete_Question},       {Archive_Files, Import_Title}, {Duplicate_Title, Rename_Title},
    {None_To_Update, Left_Out_Damaged}, {Exported_To, Exported_To},
};

inline constexpr Window_Entries Menu_Texts{"FOpenConf", Menu_Set_Lang_Table, Menu_Run_Time};

// The name dialog takes its caption and label from the action that asks.
inline constexpr Text_Assignment Name_Dialog_Set_Lang_Table[] = {
    {Btn_OK, "Btn_OK", Text_Property::Caption},
    {Btn_Cancel, "Btn_Cancel", Text_Property::Caption},
};

inline constexpr Window_Entries Name_Dialog_Texts{"FConfiguration_Name", Name_Dialog_Set_Lang_Table, {}};

} // namespace Open_Conf_Text
