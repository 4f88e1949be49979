#include "history/UpdateOutcome.h"

#include "language/ULanguage.h"
#include "language/texts/ReportTexts.h"
#include "language/texts/UpdateTexts.h"

bool Update_Succeeded(const Update_Record& record)
{
    return record.Mode != Update_Mode::Device_Check && record.Outcome == Recorded_Outcome::Finished
           && record.Exit_Code == 0;
}

QString Update_Outcome_Line(const Update_Record& record, const TText_Table& texts)
{
    using namespace Update_Text;
    if (record.Mode == Update_Mode::Device_Check) {
        return record.Reason;
    }
    QString line;
    switch (record.Outcome) {
    case Recorded_Outcome::Finished:
        if (!record.Exit_Code.has_value()) {
            line = texts[Outcome_Crashed];
        } else if (*record.Exit_Code == 0) {
            line = texts[Outcome_Succeeded];
        } else {
            line = texts[Outcome_Exit_Code].arg(*record.Exit_Code);
        }
        break;
    case Recorded_Outcome::Not_Started:
        line = texts[Outcome_Not_Started].arg(record.Reason);
        break;
    case Recorded_Outcome::Still_Running:
        line = texts[Outcome_Left_Running];
        break;
    case Recorded_Outcome::Refused:
        // Another process's update names itself; our own earlier one needs no name.
        line = record.Reason.isEmpty() ? texts[Updater_Still_Running] : record.Reason;
        break;
    case Recorded_Outcome::Not_Run:
        line = texts[Report_Text::Outcome_Not_Run] + record.Reason;
        break;
    }
    // The end of an updater that had been left running: a record of its own that follows the first.
    return record.Follows.isValid() ? texts[Outcome_Later].arg(line) : line;
}
