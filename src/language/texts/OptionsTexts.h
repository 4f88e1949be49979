#pragma once

#include "common/TextAssignment.h"

// Entries of the software options dialog.
namespace Options_Text {

enum : int
{
    Title = 300,
    L_SW_Desc = 301,
    TS_Language = 302,
    TS_Con_Options = 303,
    Selected_Language = 304, // followed by the language's name
    Page = 305,              // "Page 1 / 2": Page, number, Page_Of, number
    Page_Of = 306,
    Btn_Prev = 307,
    Btn_Next = 308,
    CB_En_Con = 309,
    CB_Update = 310,
    Btn_Check_Update = 311,
    Btn_OK = 312,
    Btn_Cancel = 313,
    New_Version_Link = 314,
    No_Update = 315,
    Change_Question = 316, // Change_Question, old name, Change_Question_To, new name, Change_Question_End
    Change_Question_To = 317,
    Change_Question_End = 318,
    TS_Soft_Settings = 319,
    CB_Soft_Set_Jump_Table = 320,
    CB_DoubleClick_Auto_Size = 321,
};

inline constexpr Text_Assignment Set_Lang_Table[] = {
    {Title, "", Text_Property::Title},
    {L_SW_Desc, "L_SW_Desc", Text_Property::Fitted_Caption},
    {TS_Language, "TS_Language", Text_Property::Tab},
    {TS_Con_Options, "TS_Con_Options", Text_Property::Tab},
    {Selected_Language, "L_Sel_Lang", Text_Property::Fitted_Caption},
    {Btn_Prev, "Btn_Prev", Text_Property::Caption},
    {Btn_Next, "Btn_Next", Text_Property::Caption},
    {CB_En_Con, "CB_En_Con", Text_Property::Fitted_Caption},
    {CB_Update, "CB_Update", Text_Property::Fitted_Caption},
    {Btn_Check_Update, "Btn_Check_Update", Text_Property::Caption},
    {Btn_OK, "Btn_OK", Text_Property::Caption},
    {Btn_Cancel, "Btn_Cancel", Text_Property::Caption},
    {TS_Soft_Settings, "TS_Soft_Settings", Text_Property::Tab},
    {CB_Soft_Set_Jump_Table, "CB_Soft_Set_Jump_Table", Text_Property::Fitted_Caption},
    {CB_DoubleClick_Auto_Size, "CB_DoubleClick_Auto_Size", Text_Property::Fitted_Caption},
};

// The selected language and the page, joined with names and numbers; the version answer; the
// question before a change of language.
inline constexpr Entry_Range Run_Time[] = {
    {Selected_Language, Page_Of},
    {New_Version_Link, Change_Question_End},
};

inline constexpr Window_Entries Texts{"FSoftOptions", Set_Lang_Table, Run_Time};

} // namespace Options_Text
