#pragma once

#include <QString>

// The few user texts that the lowest layer writes itself (a folder lock held by another program,
// a link that is not followed). The run's language sets them when it loads its text table; until
// then they are English.
struct Common_Texts
{
    QString lock_busy;    // a folder follows
    QString link_refused; // %1: the path; a link of another user in a folder others may write to
    QString own_link;     // %1: the path; the program's own file is a link
};

const Common_Texts& Common_Text();
void Set_Common_Texts(const Common_Texts& texts);
