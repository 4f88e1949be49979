#pragma once

#include "common/TextAssignment.h"
#include "language/QtTranslations.h"

// The entry that names the language of the table; the shell reads it when it loads a language,
// for Qt's own texts (the standard buttons of the message boxes).
namespace Language_Text {

inline constexpr Entry_Range Run_Time[] = {
    {Language_Code_Index, Language_Code_Index},
};

inline constexpr Window_Entries Texts{"", {}, Run_Time};

} // namespace Language_Text
