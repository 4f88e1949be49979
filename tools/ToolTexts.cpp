#include "ToolTexts.h"

#include "common/CommonTexts.h"
#include "language/texts/SharedFileTexts.h"

TText_Table Tool_Texts()
{
    TText_Table texts;
    Load_Default_Texts(texts);
    return texts;
}

void Share_Common_Texts(const TText_Table& texts)
{
    Common_Texts common = Common_Text();
    common.lock_busy = texts[Shared_File_Text::Lock_Busy];
    common.link_refused = texts[Shared_File_Text::Link_Refused];
    common.own_link = texts[Shared_File_Text::Own_File_Link];
    Set_Common_Texts(common);
}
