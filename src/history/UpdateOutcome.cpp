/*
 * Turns recorded updates into words for the reader: Update_Succeeded judges a record,
 * Record_Reason_Text renders its reason kind with the stored values through the given text table,
 * and Update_Outcome_Line combines outcome and reason into one line. Records from before reason
 * kinds existed (Reason_Kind None) show their stored sentence as written.
 */
#include "history/UpdateOutcome.h"

#include "language/ULanguage.h"
#include "language/texts/CheckTexts.h"
#include "language/texts/ReportTexts.h"
#include "language/texts/UpdateTexts.h"

bool Update_Succeeded(const Update_Record& record)
{
    // An empty Exit_Code compares unequal to 0, so a finished updater whose exit code is unknown
    // does not count as a success, and a device check never does.
    return record.Mode != Update_Mode::Device_Check && record.Outcome == Recorded_Outcome::Finished
           && record.Exit_Code == 0;
}

namespace {

QString Value(const Update_Record& record, const char* key)
{
    // A key missing from the record yields an empty string, so a text still forms with a blank
    // where the value would stand.
    return record.Reason_Values.value(QLatin1String(key));
}

int Number(const Update_Record& record, const char* key)
{
    // A missing or non-numeric value reads as 0.
    return Value(record, key).toInt();
}

} // namespace

QString Check_Summary_Words(int answered, int checked, bool stopped, int not_asked, const TText_Table& texts)
{
    // For example, 3 answered of 5 checked gives "3", the Summary_Of text, "5", then the
    // Summary_Answered text.
    const QString summary = QString::number(answered) + texts[Check_Text::Summary_Of] + QString::number(checked)
                            + texts[Check_Text::Summary_Answered];
    if (!stopped) {
        return summary;
    }
    // A stopped check puts the Stopped_Summary text first and adds how many devices were never
    // asked.
    return texts[Check_Text::Stopped_Summary] + summary + texts[Check_Text::Not_Asked_Count].arg(not_asked);
}

QString Record_Reason_Text(const Update_Record& record, const TText_Table& texts)
{
    using namespace Update_Text;
    switch (record.Reason_Kind) {
    case Record_Reason::None:
        return record.Reason;
    case Record_Reason::Updater_Missing:
        return texts[File_Not_Found].arg(Value(record, "path"));
    case Record_Reason::Updater_Not_Runnable:
        return texts[File_Not_Runnable].arg(Value(record, "path"));
    case Record_Reason::Start_Failed:
        // The plain refusal to start gets its own sentence; any other process error word is shown
        // as stored, beside the path.
        return Value(record, "process_error") == QLatin1String("failed-to-start")
                   ? texts[Start_Refused].arg(Value(record, "path"))
                   : texts[Process_Error].arg(Value(record, "path"), Value(record, "process_error"));
    case Record_Reason::Other_Update:
        return texts[Another_Update_Running].arg(Value(record, "holder"));
    case Record_Reason::Firmware_Missing:
        return texts[Update_Text::Firmware_Missing].arg(Value(record, "path"));
    case Record_Reason::Echo_Not_Possible:
        // The system's own words stay in the record for the tool; the line speaks the reader's language.
        return texts[Echo_Not_Possible_Line];
    case Record_Reason::Echo_No_Answer:
        return texts[Echo_No_Answer_Line].arg(Value(record, "address"));
    case Record_Reason::Echo_Address_Error:
        return texts[Echo_Address_Line].arg(Value(record, "address"));
    case Record_Reason::Parameter_File:
        return texts[Parameter_File_Failed].arg(Value(record, "path"));
    case Record_Reason::Check_Summary:
        return Check_Summary_Words(Number(record, "answered"), Number(record, "checked"),
                                   Value(record, "stopped") == QLatin1String("1"), Number(record, "not_asked"), texts);
    case Record_Reason::Unknown:
        return texts[Unknown_Reason].arg(record.Unknown_Reason);
    }
    // Reached only for a Reason_Kind value outside the enum's named values.
    return record.Reason;
}

QString Update_Outcome_Line(const Update_Record& record, const TText_Table& texts)
{
    using namespace Update_Text;
    if (record.Mode == Update_Mode::Device_Check) {
        // A check has no updater outcome; its line is its reason, normally the summary of answers.
        return Record_Reason_Text(record, texts);
    }
    const QString reason = Record_Reason_Text(record, texts);
    QString line;
    switch (record.Outcome) {
    case Recorded_Outcome::Finished:
        if (!record.Exit_Code.has_value()) {
            // Finished without an exit code is shown as a crash.
            line = texts[Outcome_Crashed];
        } else if (*record.Exit_Code == 0) {
            line = texts[Outcome_Succeeded];
        } else {
            line = texts[Outcome_Exit_Code].arg(*record.Exit_Code);
        }
        break;
    case Recorded_Outcome::Not_Started:
        line = texts[Outcome_Not_Started].arg(reason);
        break;
    case Recorded_Outcome::Still_Running:
        line = texts[Outcome_Left_Running];
        break;
    case Recorded_Outcome::Refused:
        // Another process's update names itself; our own earlier one needs no name.
        line = reason.isEmpty() ? texts[Updater_Still_Running] : reason;
        break;
    case Recorded_Outcome::Not_Run:
        // The reason is appended directly to the text, with no placeholder.
        line = texts[Report_Text::Outcome_Not_Run] + reason;
        break;
    }
    // The end of an updater that had been left running: a record of its own that follows the first.
    return record.Follows.isValid() ? texts[Outcome_Later].arg(line) : line;
}
