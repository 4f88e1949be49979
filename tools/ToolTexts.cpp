/*
 * Builds a fresh table filled with the defaults, and passes the common layer its share of a table.
 */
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
    Set_Common_Texts(Common_Texts_From(texts));
}
