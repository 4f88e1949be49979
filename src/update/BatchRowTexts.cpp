/*
 * Turns a Batch_Row into the texts of its echo, update and check cells, each chosen by a switch
 * over the row's stage or check state. Timing placeholders are filled by arg, seconds first, then
 * the limit. Finished rows reuse the helpers that the update dialog and the device check window
 * use, so a batch row reads like those windows.
 */
#include "update/BatchRowTexts.h"

#include "check/CheckReport.h"
#include "history/UpdateOutcome.h"
#include "language/ULanguage.h"
#include "language/texts/BatchTexts.h"
#include "language/texts/CheckTexts.h"
#include "language/texts/ReportTexts.h"
#include "report/CommissioningReport.h"

QString Batch_Echo_Text(const Batch_Row& row, const TText_Table& texts)
{
    switch (row.Stage) {
    case Batch_Stage::Echo_Test:
        // Echo_Testing's first placeholder gets Seconds and its second Limit_Seconds, for example
        // 3 and 5.
        return texts[Batch_Text::Echo_Testing].arg(row.Seconds).arg(row.Limit_Seconds);
    case Batch_Stage::Updater:
        // In the Updater stage the echo cell shows the fixed answered text rather than a record,
        // since Record is only filled from Done on.
        return texts[Report_Text::Echo_Answered];
    case Batch_Stage::Checking:
    case Batch_Stage::Done:
        return Echo_Result_Text(row.Record, texts);
    case Batch_Stage::Waiting:
    case Batch_Stage::Building:
    case Batch_Stage::Images_Failed:
    case Batch_Stage::Not_Reached:
        break;
    }
    // Stages before the echo test, and rows whose images failed or that were never reached, leave
    // the echo cell empty.
    return QString();
}

QString Batch_Update_Text(const Batch_Row& row, const TText_Table& texts)
{
    QString text;
    switch (row.Stage) {
    case Batch_Stage::Waiting:
        return texts[Batch_Text::Waiting];
    case Batch_Stage::Building:
        return texts[Batch_Text::Building];
    case Batch_Stage::Echo_Test:
        // The echo cell carries the progress during the echo test, so this cell stays empty then.
        return QString();
    case Batch_Stage::Updater:
        return texts[Batch_Text::Updater_Running].arg(row.Seconds).arg(row.Limit_Seconds);
    case Batch_Stage::Images_Failed:
        return texts[Batch_Text::Images_Failed].arg(row.Error);
    case Batch_Stage::Not_Reached:
        return texts[Batch_Text::Not_Reached];
    case Batch_Stage::Checking:
    case Batch_Stage::Done:
        // As the update dialog's status line says it.
        text = Update_Outcome_Line(row.Record, texts);
        break;
    }
    // A history write failure is added after " - " to whatever text the stage produced, even an
    // empty one.
    if (!row.History_Error.isEmpty()) {
        text += QStringLiteral(" - ") + texts[Report_Text::History_Not_Written] + row.History_Error;
    }
    return text;
}

QString Batch_Check_Text(const Batch_Row& row, const TText_Table& texts)
{
    switch (row.Check) {
    case Batch_Check::Not_Made:
        return QString();
    case Batch_Check::Running:
        return texts[Check_Text::Checking];
    case Batch_Check::Done:
        // As the device check window sums it up.
        return Summary_Line(row.Check_Rows, row.Check_Stopped, texts);
    case Batch_Check::No_Devices:
        return texts[Check_Text::No_Devices];
    case Batch_Check::Not_Possible:
        return texts[Batch_Text::Check_Not_Possible].arg(row.Error);
    }
    // Reached only with a value outside the enumerators.
    return QString();
}
