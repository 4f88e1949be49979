#pragma once

#include <QString>

// The few user texts that the lowest layer writes itself (a folder lock held by another program,
// a link that is not followed, work that holds a configuration). The run's language sets them when it loads its text
// table; until then they are English.
struct Common_Texts
{
    QString lock_busy;      // a folder follows
    QString link_refused;   // %1: the path; a link of another user in a folder others may write to
    QString own_link;       // %1: the path; the program's own file is a link
    QString frozen;         // %1: the work that holds the configuration (an update, a device check)
    QString work_update;    // the word for an update that holds a configuration or the program folder
    QString work_check;     // the word for a device check that holds a configuration
    QString other_computer; // %1: the computer, %2: the lock file; work that runs elsewhere
    QString work_move;      // the word for a rename or delete that holds a configuration a moment
    QString way_serial;     // an update's way to its converter
    QString way_ethernet;
};

const Common_Texts& Common_Text();
void Set_Common_Texts(const Common_Texts& texts);
