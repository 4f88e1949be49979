/*
 * Keeps one process-wide set of common texts in a function-local static, English until
 * Set_Common_Texts replaces the whole set; Common_Text hands out a reference to that same object.
 */
#include "common/CommonTexts.h"

namespace {

Common_Texts& Texts()
{
    // Built on first use, with the texts in the member order of Common_Texts.
    static Common_Texts texts{
        QStringLiteral(
            "Another program is changing this configuration right now; nothing was changed. Try again in a moment: "),
        QStringLiteral("%1 is a link that belongs to another user, in a folder that others may write to. It is not "
                       "followed and nothing was written: choose another file name."),
        QStringLiteral("%1 is a link. The program does not write its own files through links; nothing was written."),
        QStringLiteral("This configuration is in use: %1. Nothing was changed; try again when that has ended."),
        QStringLiteral("update"),
        QStringLiteral("device check"),
        QStringLiteral("on the computer %1; if nothing runs there any more, delete %2"),
        QStringLiteral("renaming or deletion"),
        QStringLiteral("Serial"),
        QStringLiteral("Ethernet"),
    };
    return texts;
}

} // namespace

const Common_Texts& Common_Text()
{
    return Texts();
}

void Set_Common_Texts(const Common_Texts& texts)
{
    // Assigns over the static itself, so references already taken from Common_Text see the new
    // texts.
    Texts() = texts;
}
