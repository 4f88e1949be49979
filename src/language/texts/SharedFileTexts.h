#pragma once

#include "common/CommonTexts.h"
#include "common/TextAssignment.h"
#include "language/ULanguage.h"
#include "language/texts/ReportTexts.h"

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
    Own_File_Link = 1129,        // %1: the path
    Configuration_In_Use = 1130, // %1: the work that holds it
    Work_Update_Word = 1131,
    Work_Check_Word = 1132,
    Other_Computer = 1133, // %1: the computer, %2: the lock file
    Work_Move_Word = 1134,
};

inline constexpr Entry_Range Run_Time[] = {
    {Lock_Busy, Work_Move_Word},
};

inline constexpr Window_Entries Texts{"FTessalyFirmWare", {}, Run_Time};

} // namespace Shared_File_Text

// The lowest layer's own texts, as the table gives them.
inline Common_Texts Common_Texts_From(const TText_Table& texts)
{
    using namespace Shared_File_Text;
    Common_Texts common;
    common.lock_busy = texts[Lock_Busy];
    common.link_refused = texts[Link_Refused];
    common.own_link = texts[Own_File_Link];
    common.frozen = texts[Configuration_In_Use];
    common.work_update = texts[Work_Update_Word];
    common.work_check = texts[Work_Check_Word];
    common.other_computer = texts[Other_Computer];
    common.work_move = texts[Work_Move_Word];
    common.way_serial = texts[Report_Text::Mode_Serial];
    common.way_ethernet = texts[Report_Text::Mode_Ethernet];
    return common;
}
