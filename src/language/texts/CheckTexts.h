#pragma once

#include "common/TextAssignment.h"

// Where the device check finds its texts in the text table.
namespace Check_Text {

constexpr int Caption = 700;
constexpr int Description = 701;
constexpr int Way = 702;
constexpr int Way_Tcp = 703;
constexpr int Way_Rtu = 704;
constexpr int Host = 705;
constexpr int Tcp_Port = 706;
constexpr int Serial_Port = 707;
constexpr int Master_Line = 708;
constexpr int Function = 709;
constexpr int Function_Holding = 710;
constexpr int Function_Input = 711;
constexpr int Address = 712;
constexpr int Count = 713;
constexpr int Timeout = 714;
constexpr int Start = 715;
constexpr int Stop = 716;
constexpr int Copy = 717;
constexpr int Save = 718;
constexpr int Close = 719;
constexpr int Column_Port = 720;
constexpr int Column_Id = 721;
constexpr int Column_Result = 722;
constexpr int Column_Time = 723;
constexpr int Answered = 724;
constexpr int Exception = 725;
constexpr int No_Answer = 726;
constexpr int Connection_Failed = 727;
constexpr int Not_Checked = 728;
constexpr int Stopped = 729;
constexpr int Bad_Answer = 730;
constexpr int Summary_Of = 731;
constexpr int Summary_Answered = 732;
constexpr int No_Devices = 733;
constexpr int Error_Host = 734;
constexpr int Error_Tcp_Port = 735;
constexpr int Error_Serial_Port = 736;
constexpr int Error_Address = 737;
constexpr int Error_Count = 738;
constexpr int Error_Timeout = 739;
constexpr int Exception_Names = 740; // 740-749: exception codes 1-8, 10, 11
constexpr int Exception_Code = 750;
constexpr int Menu_Entry = 751;
constexpr int Update_Dialog_Link = 752;
constexpr int Save_Title = 753;
constexpr int Csv_Files = 754;
constexpr int Checking = 755;
constexpr int No_Connection_In_Time = 756;
constexpr int Start_Hint = 757;
constexpr int Stopped_Summary = 758; // followed by the summary
// Why an answer does not answer the request; %1 what came, %2 what was asked.
constexpr int Reason_Transaction = 759;
constexpr int Reason_Protocol = 760;
constexpr int Reason_Length = 761; // %1 bytes announced, %2 bytes the answer needs
constexpr int Reason_Unit = 762;
constexpr int Reason_Function = 763;
constexpr int Reason_Exception_Kind = 764;
constexpr int Reason_Byte_Count = 765;
constexpr int Reason_Truncated = 766; // %1 bytes came, %2 were announced
constexpr int Garbled_Hint = 767;
constexpr int Longest_Time = 768; // %1 the time, %2 the number of devices
constexpr int Not_Asked_Count = 769;
constexpr int Minutes_Seconds = 770;
constexpr int Seconds = 771;

constexpr int First = 700;
constexpr int Last = 771;
constexpr int Result_File_Name = 1155; // the name the save dialog proposes

inline constexpr Text_Assignment Set_Lang_Table[] = {
    {Caption, "", Text_Property::Title},
    {Description, "L_SW_Desc", Text_Property::Fitted_Caption},
    {Way, "L_Check_Way", Text_Property::Caption},
    {Host, "L_Check_Host", Text_Property::Caption},
    {Tcp_Port, "L_Check_TCP_Port", Text_Property::Caption},
    {Serial_Port, "L_Check_Serial_Port", Text_Property::Caption},
    {Function, "L_Check_Function", Text_Property::Caption},
    {Address, "L_Check_Address", Text_Property::Caption},
    {Count, "L_Check_Count", Text_Property::Caption},
    {Timeout, "L_Check_Timeout", Text_Property::Caption},
    {Start, "Btn_Check_Start", Text_Property::Caption},
    {Start_Hint, "Btn_Check_Start", Text_Property::Hint},
    {Stop, "Btn_Check_Stop", Text_Property::Caption},
    {Copy, "Btn_Check_Copy", Text_Property::Caption},
    {Save, "Btn_Check_Save", Text_Property::Caption},
    {Close, "Btn_Check_Close", Text_Property::Caption},
};

// The window's lists, column headers and master line, its results and messages, and the entries
// by which the main window and the update dialog open it: every entry of the block.
inline constexpr Entry_Range Run_Time[] = {
    {First, Last},
    {Result_File_Name, Result_File_Name},
};

inline constexpr Window_Entries Texts{"FDevice_Check", Set_Lang_Table, Run_Time};

} // namespace Check_Text
