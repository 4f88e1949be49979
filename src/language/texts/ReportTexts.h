#pragma once

#include "common/TextAssignment.h"

// Indices of the text-table entries of the commissioning report, the update history window and
// the report actions.
namespace Report_Text {

enum : int
{
    Title = 630,
    Product = 631,
    Configuration = 632,
    Report_Date = 633,
    Device_Type = 634,
    Device_Type_0 = 635,
    Device_Type_1 = 636,
    Device_Type_2 = 637,
    Unknown_Value = 638,
    Serial_Ports = 639,
    Master_Port = 640,
    Slave_Port_0 = 641,
    Slave_Port_1 = 642,
    Interface = 643,
    Baud_Rate = 644,
    Parity = 645,
    Stop_Bits = 646,
    Time_Out = 647,
    Parity_None = 648,
    Parity_Even = 649,
    Parity_Odd = 650,
    One_Stop_Bit = 651,
    Two_Stop_Bits = 652,
    Bits_Per_Second = 653,
    Milliseconds = 654,
    Device_Ids = 655,
    No_Devices = 656,
    Ethernet = 657,
    IP_Address = 658,
    Subnet_Mask = 659,
    Gateway = 660,
    Gateway_Used = 661,
    Gateway_Not_Used = 662,
    No_Ethernet_Port = 663,
    Images = 664,
    File = 665,
    Size_Bytes = 666,
    Sha256 = 667,
    Not_Built = 668,
    History = 669,
    No_History = 670,
    Date_Time = 671,
    Mode = 672,
    Target = 673,
    Option = 674,
    Read_Back = 675,
    Echo_Test = 676,
    Result = 677,
    Mode_Serial = 678,
    Mode_Ethernet = 679,
    Yes = 680,
    No = 681,
    Echo_Answered = 682,
    Echo_No_Answer = 683,
    Echo_Address_Error = 684,
    Echo_Not_Possible = 685,
    Outcome_Finished = 686,    // followed by the exit code
    Outcome_Not_Started = 687, // followed by the reason
    Outcome_Still_Running = 688,
    Outcome_Refused = 689,
    Outcome_Not_Run = 690, // followed by the reason
    No_Settings = 691,
    Program_Version = 692,
    History_Skipped = 693, // followed by the number of lines
    Option_None = 694,
    Outcome_Finished_No_Code = 695,
    Mode_Device_Check = 696,
    Last_Device_Check = 697,

    // Windows: update history and report actions.
    History_Button = 1070,
    History_Button_Hint = 1071,
    History_Window_Title = 1072,
    History_Not_Written = 1073, // followed by the reason
    Preview_Report = 1074,
    Print_Report = 1075,
    Save_Report_Pdf = 1076,
    Report_Failed = 1077, // followed by the reason
    Close = 1078,
    Pdf_Files = 1079,
    Report_Not_Saved = 1080,     // followed by the reason
    History_Not_Read = 1081,     // followed by the reason
    Check_Not_In_History = 1082, // followed by the reason
    Check_Not_Saved = 1083,      // followed by the reason

    // The report as a document to hand over: its details, pages and closing block.
    Details_Title = 1106,
    Customer = 1107,
    Site = 1108,
    Technician = 1109,
    Notes = 1110,
    Page_Of = 1111,         // %1 the page, %2 the page count
    Earlier_Records = 1112, // %1 the records not shown, %2 the records shown
    Field_Cut = 1113,       // %1 the length of the whole field
    Handover = 1114,
    Date = 1115,
    Signature_Technician = 1116,
    Signature_Customer = 1117,
    Details_Not_Read = 1118,  // followed by the reason
    Details_Not_Saved = 1119, // followed by the reason
};

// The report is a document that the windows show, print and save; they read all its entries.
inline constexpr Entry_Range Report_Run_Time[] = {
    {Title, Last_Device_Check},
    {Customer, Details_Not_Read},
};

inline constexpr Window_Entries Report_Texts{"FReportPreview", {}, Report_Run_Time};

inline constexpr Text_Assignment History_Set_Lang_Table[] = {
    {History_Window_Title, "", Text_Property::Title},
    {Close, "Btn_Close", Text_Property::Caption},
};

// The history button of the update dialog, the report actions of the menus, the column headers
// (entries of the report) and the messages.
inline constexpr Entry_Range History_Run_Time[] = {
    {History_Button, History_Button_Hint},
    {History_Not_Written, Report_Failed},
    {Pdf_Files, Check_Not_Saved},
};

inline constexpr Window_Entries History_Texts{"FHistory", History_Set_Lang_Table, History_Run_Time};

// The dialog that asks for the report's details before the report is made.
inline constexpr Text_Assignment Details_Set_Lang_Table[] = {
    {Details_Title, "", Text_Property::Title},   {Customer, "L_Customer", Text_Property::Caption},
    {Site, "L_Site", Text_Property::Caption},    {Technician, "L_Technician", Text_Property::Caption},
    {Notes, "L_Notes", Text_Property::Caption},  {203, "Btn_OK", Text_Property::Caption},
    {204, "Btn_Cancel", Text_Property::Caption},
};

inline constexpr Entry_Range Details_Run_Time[] = {
    {Details_Title, Details_Title},
    {Details_Not_Read, Details_Not_Saved},
};

inline constexpr Window_Entries Details_Texts{"FReport_Details", Details_Set_Lang_Table, Details_Run_Time};

} // namespace Report_Text
