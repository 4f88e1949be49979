/*
 * Maps the new-configuration dialog's text-table entries 100 to 110 onto its controls.
 * Set_Lang_Table ties each control's caption, fitted caption or hint to an entry, Run_Time keeps
 * entries 105 to 107 for use while the dialog runs, and Texts bundles both under the window name
 * FNew_Project.
 */
#pragma once

#include "common/TextAssignment.h"

// Entries of the new-configuration dialog.
namespace New_Project_Text {

enum : int
{
    Title = 100,
    L_SW_Desc = 101,
    Label1 = 102,
    Btn_OK = 103,
    Btn_Cancel = 104,
    Name_Not_Valid = 105,
    Name_Exists = 106,
    Name_Empty = 107,
    E_New_Proj_Hint = 108,
    Btn_OK_Hint = 109,
    Btn_Cancel_Hint = 110,
};

inline constexpr Text_Assignment Set_Lang_Table[] = {
    {Title, "", Text_Property::Title},
    {L_SW_Desc, "L_SW_Desc", Text_Property::Fitted_Caption},
    {Label1, "Label1", Text_Property::Caption},
    {Btn_OK, "Btn_OK", Text_Property::Caption},
    {Btn_Cancel, "Btn_Cancel", Text_Property::Caption},
    {E_New_Proj_Hint, "E_New_Proj", Text_Property::Hint},
    {Btn_OK_Hint, "Btn_OK", Text_Property::Hint},
    {Btn_Cancel_Hint, "Btn_Cancel", Text_Property::Hint},
};

// The name rules' messages.
inline constexpr Entry_Range Run_Time[] = {
    {Name_Not_Valid, Name_Empty},
};

inline constexpr Window_Entries Texts{"FNew_Project", Set_Lang_Table, Run_Time};

} // namespace New_Project_Text
