#pragma once

#include "common/TextAssignment.h"
#include "language/texts/OpenConfTexts.h"
#include "language/texts/UpdateTexts.h"

// Entries of the window that updates several converters one after another. Its update option
// and read-back choice read the update dialog's entries.
namespace Batch_Text {

enum : int
{
    Title = 237,
    L_SW_Desc = 238,
    Column_Configuration = 239, // the columns in their order: 239-242, the echo test between
    Column_Address = 240,
    Column_Update = 241,
    Column_Check = 242,
    CB_Batch_Check = 243,
    Btn_Batch_Start = 244,
    Btn_Batch_Stop = 245,
    Btn_Batch_Close = 246,
    Btn_Batch_Start_Hint = 247,
    Btn_Batch_Stop_Hint = 248,
    Waiting = 249,
    Building = 250,
    Images_Failed = 251,   // %1 why
    Echo_Testing = 252,    // %1 seconds so far, %2 the limit
    Updater_Running = 253, // %1 seconds so far, %2 the limit
    Not_Reached = 254,
    Summary = 255,         // %1 updated, %2 converters
    Summary_Stopped = 256, // %1 updated, %2 converters, %3 not reached
    Stopping = 257,
    Check_Not_Possible = 258, // %1 why
};

inline constexpr Text_Assignment Set_Lang_Table[] = {
    {Title, "", Text_Property::Title},
    {L_SW_Desc, "L_SW_Desc", Text_Property::Fitted_Caption},
    {CB_Batch_Check, "CB_Batch_Check", Text_Property::Caption},
    {Btn_Batch_Start, "Btn_Batch_Start", Text_Property::Caption},
    {Btn_Batch_Stop, "Btn_Batch_Stop", Text_Property::Caption},
    {Btn_Batch_Close, "Btn_Batch_Close", Text_Property::Caption},
    {Btn_Batch_Start_Hint, "Btn_Batch_Start", Text_Property::Hint},
    {Btn_Batch_Stop_Hint, "Btn_Batch_Stop", Text_Property::Hint},
    {Update_Text::L_Update_Option, "L_Update_Option", Text_Property::Fitted_Caption},
    {Update_Text::CB_Update_Option_Read_Back, "CB_Update_Option_Read_Back", Text_Property::Caption},
    {Update_Text::CB_Update_Options_Hint, "CB_Update_Options", Text_Property::Hint},
    {Update_Text::CB_Update_Option_Read_Back_Hint, "CB_Update_Option_Read_Back", Text_Property::Hint},
};

// The columns, the row states and the summary; the list of configurations left out; the update
// options; the outcome lines of the update dialog and the device check's summary, which the rows
// show as those windows do.
inline constexpr Entry_Range Run_Time[] = {
    {Column_Configuration, Check_Not_Possible},
    {Open_Conf_Text::Left_Out, Open_Conf_Text::Left_Out_Damaged},
    {Update_Text::Option_Firmware_Configuration, Update_Text::Option_Configuration},
};

inline constexpr Window_Entries Texts{"FBatch_Update", Set_Lang_Table, Run_Time};

} // namespace Batch_Text
