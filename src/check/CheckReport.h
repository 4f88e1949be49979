#pragma once

#include "check/DeviceCheck.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

class TText_Table;

// The device check's results in words and files. Texts come from the text table given.

// The name of a Modbus exception code, or the code as a number when it has no name.
QString Exception_Name(int code, const TText_Table& texts);

// The result column of a row ("Answered: 12, 7", "Exception: Illegal Data Address", ...).
QString Result_Text(const Check_Row& row, const TText_Table& texts);

// Why a reply does not answer its request, in words ("unit ID 7 instead of 5").
QString Bad_Answer_Reason(const Reply_Verdict& verdict, const TText_Table& texts);

// Why a row's answer was bad or nothing usable came, from its codes in the words of texts; a row
// read from a file written before the codes gives the words it was written with.
QString Row_Detail_Text(const Check_Row& row, const TText_Table& texts);

// The machine words of the fault kinds and detail codes, as device-check.json keeps them, and back.
QString Reply_Fault_Key(Reply_Fault fault);
std::optional<Reply_Fault> Reply_Fault_From_Key(const QString& key);
QString Row_Detail_Key(Row_Detail_Code code);
std::optional<Row_Detail_Code> Row_Detail_From_Key(const QString& key);

// "12 devices: the check takes at most 1 min 5 s", by the settings' time-outs.
QString Longest_Check_Text(const Check_Settings& settings, int devices, const TText_Table& texts);

// The round-trip column: milliseconds, or empty when nothing came back.
QString Round_Trip_Text(const Check_Row& row);

// "9 of 11 devices answered".
QString Summary_Text(const QList<Check_Row>& rows, const TText_Table& texts);

// The summary, marked as stopped when the run did not reach every device, with the number of
// devices it never asked.
QString Summary_Line(const QList<Check_Row>& rows, bool stopped, const TText_Table& texts);

// Rows the check never asked because it was stopped.
int Not_Asked_Count(const QList<Check_Row>& rows);

// A header line and one line per row: port, ID, result, time; comma-separated, fields quoted
// where they need it, CRLF line ends.
QByteArray Check_Csv(const QList<Check_Row>& rows, const TText_Table& texts);

// A word per outcome for machine readers ("answered", "no-answer", ...), and back.
QString Outcome_Key(Check_Outcome outcome);
std::optional<Check_Outcome> Outcome_From_Key(const QString& key);

// The whole run as one JSON object: the settings, the summary and one object per row.
// with_text adds each row's result in words ("text"), for readers of the moment; a file kept for
// later holds only codes.
QJsonObject Check_Json_Object(const Check_Settings& settings, const QList<Check_Row>& rows, bool stopped,
                              const TText_Table& texts, bool with_text = true);
QByteArray Check_Json(const Check_Settings& settings, const QList<Check_Row>& rows, bool stopped,
                      const TText_Table& texts);
