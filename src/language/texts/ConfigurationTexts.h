#pragma once

#include "common/TextAssignment.h"
#include "language/texts/NewProjectTexts.h"

// Entries of the messages and reasons of the operations on configuration folders, which the
// new-configuration and open-configuration dialogs show.
namespace Configuration_Texts {

constexpr int Name_Not_Valid = New_Project_Text::Name_Not_Valid;
constexpr int Name_Exists = New_Project_Text::Name_Exists;
constexpr int Name_Empty = New_Project_Text::Name_Empty;
constexpr int Copy_Failed = 219;
constexpr int Rename_Failed = 220;
constexpr int Delete_Failed = 221;
constexpr int Export_Failed = 222;
constexpr int Import_Failed = 223;
constexpr int No_Such_Configuration = 227;

constexpr int Absolute_Entry = 600;
constexpr int Climbing_Entry = 601;
constexpr int Link_Entry = 602;
constexpr int Special_Entry = 603;
constexpr int Foreign_Entry = 604;
constexpr int Too_Big = 605;
constexpr int Damaged_Archive = 606;
constexpr int Empty_Archive = 607;
constexpr int Several_Folders = 608;
constexpr int Repeated_Entry = 609;
constexpr int Write_Failed = 610;
constexpr int Folder_Failed = 611;
constexpr int Read_Failed = 612;
constexpr int No_Archives = 613;
constexpr int Trash_Failed = 614;
// Import reads every file with the program's own readers and limits before anything is created.
constexpr int Entry_Too_Large = 1089;  // followed by the entry and the limit
constexpr int Entry_Unreadable = 1090; // followed by the entry and the reader's reason

inline constexpr Entry_Range Run_Time[] = {
    {Copy_Failed, Import_Failed},
    {No_Such_Configuration, No_Such_Configuration},
    {Absolute_Entry, Trash_Failed},
    {Entry_Too_Large, Entry_Unreadable},
};

inline constexpr Window_Entries Texts{"FOpenConf", {}, Run_Time};

} // namespace Configuration_Texts
