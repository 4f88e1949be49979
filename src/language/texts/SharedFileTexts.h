#pragma once

#include "common/TextAssignment.h"

// Entries about files that other programs and people share with the configurator: the lock of a
// configuration folder, links that are not followed, the rule for configuration names, and a
// configuration that changed underneath an open window.
namespace Shared_File_Text {

enum : int
{
    Lock_Busy = 1120,    // a folder follows
    Link_Refused = 1121, // %1: the path
    Same_But_For_Case = 1122,
    Reserved_Device = 1123,
    Bad_Start = 1124,
    Bad_End = 1125,
    Hidden_Characters = 1126,
    Configuration_Vanished = 1127, // %1: the name
    Changed_Meanwhile = 1128,
    Own_File_Link = 1129, // %1: the path
};

inline constexpr Entry_Range Run_Time[] = {
    {Lock_Busy, Own_File_Link},
};

inline constexpr Window_Entries Texts{"FTessalyFirmWare", {}, Run_Time};

} // namespace Shared_File_Text
