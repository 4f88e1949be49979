#pragma once

#include "update/BatchUpdate.h"

#include <QString>

class TText_Table;

// The cells of a row of the batch update window, in the words the update dialog, the history
// window and the device check use for the same things. No widgets; listed with the windows since
// the echo test's words belong to the report.

QString Batch_Echo_Text(const Batch_Row& row, const TText_Table& texts);
QString Batch_Update_Text(const Batch_Row& row, const TText_Table& texts);
QString Batch_Check_Text(const Batch_Row& row, const TText_Table& texts);
