#pragma once

#include "history/UpdateHistory.h"

#include <QString>

class TText_Table;

// How an update came out, in the words the update dialog, the history window and the report all
// use: "Update finished successfully", "Update failed: the updater ended with exit code 3", "The
// updater could not be started: file not found: PATH". A device check's line is its summary.
QString Update_Outcome_Line(const Update_Record& record, const TText_Table& texts);

// The reason of a record alone, in the words of texts: "The firmware file is missing: PATH". A
// record written before reasons were kept as kinds gives its sentence as written.
QString Record_Reason_Text(const Update_Record& record, const TText_Table& texts);

// A device check's summary from its counts: "9 of 11 devices answered", marked as stopped with
// the number of devices never asked.
QString Check_Summary_Words(int answered, int checked, bool stopped, int not_asked, const TText_Table& texts);

// True for an update whose updater ended with exit code 0.
bool Update_Succeeded(const Update_Record& record);
