/*
 * Turns the rows of a device check into the texts, CSV and JSON that report it. Result_Text builds
 * each row's display text; for a bad answer it adds a reason from Row_Detail_Text, which prefers
 * the recorded reply fault, then a detail code, then the free detail text. The CSV and the JSON's
 * optional text field both use Result_Text. Fixed tables map reply faults, detail codes and
 * outcomes to stable strings, each with a matching lookup back to the enum. Every localised word
 * comes from the TText_Table passed in, indexed by Check_Text constants.
 */
#include "check/CheckReport.h"

#include "common/CsvField.h"
#include "history/UpdateOutcome.h"
#include "language/ULanguage.h"
#include "language/texts/CheckTexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// The position of a code here picks its name: position i gives the text at
// Check_Text::Exception_Names + i, so code 10, at position 8, takes the ninth name. Codes that are
// not listed, such as 0, 9 or 12, get the generic Exception_Code text followed by the number.
constexpr int kNamedCodes[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11};

// Joins the register values with ", ": {3, 700} gives "3, 700", and an empty list gives an empty
// string.
QString Values_Text(const QList<quint16>& values)
{
    QStringList parts;
    for (const quint16 value : values) {
        parts.append(QString::number(value));
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace

QString Exception_Name(int code, const TText_Table& texts)
{
    for (int i = 0; i < static_cast<int>(std::size(kNamedCodes)); ++i) {
        if (kNamedCodes[i] == code) {
            return texts[Check_Text::Exception_Names + i];
        }
    }
    return texts[Check_Text::Exception_Code] + QString::number(code);
}

QString Bad_Answer_Reason(const Reply_Verdict& verdict, const TText_Table& texts)
{
    // Function codes as the request list shows them: two digits.
    const auto function = [](int code) {
        // Pads to at least two digits: 3 gives "03" and 16 stays "16"; a wider code keeps all its
        // digits.
        return QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0'));
    };
    switch (verdict.fault) {
    case Reply_Fault::None:
        break;
    case Reply_Fault::Transaction:
        return texts[Check_Text::Reason_Transaction].arg(verdict.found).arg(verdict.expected);
    case Reply_Fault::Protocol:
        return texts[Check_Text::Reason_Protocol].arg(verdict.found);
    case Reply_Fault::Length:
        return texts[Check_Text::Reason_Length].arg(verdict.found).arg(verdict.expected);
    case Reply_Fault::Unit:
        return texts[Check_Text::Reason_Unit].arg(verdict.found).arg(verdict.expected);
    case Reply_Fault::Function:
        // The two-string arg fills %1 and %2 in one pass, so a padded code text is never
        // substituted again. The chained arg calls elsewhere pass only numbers, which contain no
        // percent sign.
        return texts[Check_Text::Reason_Function].arg(function(verdict.found), function(verdict.expected));
    case Reply_Fault::Exception_Kind:
        return texts[Check_Text::Reason_Exception_Kind].arg(function(verdict.found), function(verdict.expected));
    case Reply_Fault::Byte_Count:
        return texts[Check_Text::Reason_Byte_Count].arg(verdict.found).arg(verdict.expected);
    case Reply_Fault::Truncated:
        return texts[Check_Text::Reason_Truncated].arg(verdict.found).arg(verdict.expected);
    }
    // None, and any value outside the enum, give an empty reason.
    return QString();
}

namespace {

// Reply_Fault_Key and Reply_Fault_From_Key both read this one table, so the two stay inverse. None
// has no entry, so it maps to an empty key, and an empty or unknown key maps back to nullopt.
const std::pair<Reply_Fault, const char*> kFaultKeys[] = {
    {Reply_Fault::Transaction, "transaction"}, {Reply_Fault::Protocol, "protocol"},
    {Reply_Fault::Length, "length"},           {Reply_Fault::Unit, "unit"},
    {Reply_Fault::Function, "function"},       {Reply_Fault::Exception_Kind, "exception-kind"},
    {Reply_Fault::Byte_Count, "byte-count"},   {Reply_Fault::Truncated, "truncated"},
};

// The same two-way table for detail codes; None has no key here either.
const std::pair<Row_Detail_Code, const char*> kDetailKeys[] = {
    {Row_Detail_Code::Garbled, "garbled"},
    {Row_Detail_Code::No_Connection_In_Time, "no-connection-in-time"},
};

} // namespace

QString Reply_Fault_Key(Reply_Fault fault)
{
    for (const auto& [candidate, key] : kFaultKeys) {
        if (candidate == fault) {
            return QLatin1String(key);
        }
    }
    return {};
}

std::optional<Reply_Fault> Reply_Fault_From_Key(const QString& key)
{
    for (const auto& [fault, text] : kFaultKeys) {
        if (key == QLatin1String(text)) {
            return fault;
        }
    }
    return std::nullopt;
}

QString Row_Detail_Key(Row_Detail_Code code)
{
    for (const auto& [candidate, key] : kDetailKeys) {
        if (candidate == code) {
            return QLatin1String(key);
        }
    }
    return {};
}

std::optional<Row_Detail_Code> Row_Detail_From_Key(const QString& key)
{
    for (const auto& [code, text] : kDetailKeys) {
        if (key == QLatin1String(text)) {
            return code;
        }
    }
    return std::nullopt;
}

// A reply fault wins over any detail code, and a detail code wins over the free detail text. The
// fault is rebuilt as a verdict so it is worded exactly as Bad_Answer_Reason words a live verdict.
QString Row_Detail_Text(const Check_Row& row, const TText_Table& texts)
{
    if (row.fault != Reply_Fault::None) {
        Reply_Verdict verdict;
        verdict.fault = row.fault;
        verdict.expected = row.fault_expected;
        verdict.found = row.fault_found;
        return Bad_Answer_Reason(verdict, texts);
    }
    switch (row.detail_code) {
    case Row_Detail_Code::None:
        break;
    case Row_Detail_Code::Garbled:
        return texts[Check_Text::Garbled_Hint];
    case Row_Detail_Code::No_Connection_In_Time:
        return texts[Check_Text::No_Connection_In_Time];
    }
    // With neither a fault nor a detail code, the stored free text is used as it stands, and it
    // may be empty.
    return row.detail;
}

QString Longest_Check_Text(const Check_Settings& settings, int devices, const TText_Table& texts)
{
    // Whole seconds, rounded up: "at most" must hold.
    const qint64 seconds = (Longest_Check_Ms(settings, devices) + 999) / 1000;
    // At 60 seconds or more the minutes-and-seconds form is used, so exactly 60 s shows as 1
    // minute 0 seconds.
    const QString time = seconds >= 60 ? texts[Check_Text::Minutes_Seconds].arg(seconds / 60).arg(seconds % 60)
                                       : texts[Check_Text::Seconds].arg(seconds);
    return texts[Check_Text::Longest_Time].arg(time).arg(devices);
}

QString Result_Text(const Check_Row& row, const TText_Table& texts)
{
    switch (row.outcome) {
    // A pending row has no result yet, so its cell stays empty.
    case Check_Outcome::Pending:
        return QString();
    case Check_Outcome::Answered:
        return texts[Check_Text::Answered] + Values_Text(row.values);
    case Check_Outcome::Exception:
    // Both exception kinds share one text and differ only in their JSON key.
    case Check_Outcome::Gateway_Exception:
        return texts[Check_Text::Exception] + Exception_Name(row.exception_code, texts);
    case Check_Outcome::Bad_Answer: {
        const QString detail = Row_Detail_Text(row, texts);
        // The parenthesised reason is left out when Row_Detail_Text finds nothing to say.
        return detail.isEmpty() ? texts[Check_Text::Bad_Answer]
                                : texts[Check_Text::Bad_Answer] + QStringLiteral(" (") + detail + u')';
    }
    case Check_Outcome::No_Answer:
        return texts[Check_Text::No_Answer];
    case Check_Outcome::Connection_Failed:
        return texts[Check_Text::Connection_Failed];
    case Check_Outcome::Not_Checked:
        return texts[Check_Text::Not_Checked];
    case Check_Outcome::Stopped:
        return texts[Check_Text::Stopped];
    }
    return QString();
}

QString Round_Trip_Text(const Check_Row& row)
{
    // A negative round trip means no time was measured, which leaves the cell empty rather than
    // showing a negative number.
    return row.round_trip_ms < 0 ? QString() : QString::number(row.round_trip_ms);
}

QString Summary_Text(const QList<Check_Row>& rows, const TText_Table& texts)
{
    const Check_Summary summary = Summarize(rows);
    // A plain count line built from the summary's two numbers; Summary_Line below is the wording
    // that also knows about a stopped check.
    return QString::number(summary.answered) + texts[Check_Text::Summary_Of] + QString::number(summary.checked)
           + texts[Check_Text::Summary_Answered];
}

int Not_Asked_Count(const QList<Check_Row>& rows)
{
    // Counts rows left as Stopped, the devices the check never asked before it ended.
    return static_cast<int>(std::count_if(rows.cbegin(), rows.cend(),
                                          [](const Check_Row& row) { return row.outcome == Check_Outcome::Stopped; }));
}

QString Summary_Line(const QList<Check_Row>& rows, bool stopped, const TText_Table& texts)
{
    const Check_Summary summary = Summarize(rows);
    return Check_Summary_Words(summary.answered, summary.checked, stopped, Not_Asked_Count(rows), texts);
}

QByteArray Check_Csv(const QList<Check_Row>& rows, const TText_Table& texts)
{
    QStringList lines;
    // The header cells come from the text table and are joined without quoting.
    lines.append(QStringList{texts[Check_Text::Column_Port], texts[Check_Text::Column_Id],
                             texts[Check_Text::Column_Result], texts[Check_Text::Column_Time]}
                     .join(u','));
    for (const Check_Row& row : rows) {
        // A list entry edited by hand ("=cmd") stays text in a spreadsheet.
        lines.append(Csv_Field(Csv_Guarded(row.target.port)) + u',' + Csv_Field(Csv_Guarded(row.target.id_text)) + u','
                     + Csv_Field(Csv_Guarded(Result_Text(row, texts))) + u',' + Round_Trip_Text(row));
    }
    // Every line, the last one included, ends in CRLF, and the file is encoded as UTF-8.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

QString Outcome_Key(Check_Outcome outcome)
{
    // These strings are the JSON's result values; Outcome_From_Key finds an outcome by comparing
    // against them.
    switch (outcome) {
    case Check_Outcome::Pending:
        return QStringLiteral("pending");
    case Check_Outcome::Answered:
        return QStringLiteral("answered");
    case Check_Outcome::Exception:
        return QStringLiteral("exception");
    case Check_Outcome::Gateway_Exception:
        return QStringLiteral("gateway-exception");
    case Check_Outcome::Bad_Answer:
        return QStringLiteral("bad-answer");
    case Check_Outcome::No_Answer:
        return QStringLiteral("no-answer");
    case Check_Outcome::Connection_Failed:
        return QStringLiteral("connection-failed");
    case Check_Outcome::Not_Checked:
        return QStringLiteral("not-checked");
    case Check_Outcome::Stopped:
        return QStringLiteral("stopped");
    }
    return QString();
}

std::optional<Check_Outcome> Outcome_From_Key(const QString& key)
{
    // Every outcome is tried in turn, so a key maps back only if its outcome is in this list; an
    // unknown key gives nullopt.
    for (const Check_Outcome outcome :
         {Check_Outcome::Pending, Check_Outcome::Answered, Check_Outcome::Exception, Check_Outcome::Gateway_Exception,
          Check_Outcome::Bad_Answer, Check_Outcome::No_Answer, Check_Outcome::Connection_Failed,
          Check_Outcome::Not_Checked, Check_Outcome::Stopped}) {
        if (Outcome_Key(outcome) == key) {
            return outcome;
        }
    }
    return std::nullopt;
}

QJsonObject Check_Json_Object(const Check_Settings& settings, const QList<Check_Row>& rows, bool stopped,
                              const TText_Table& texts, bool with_text)
{
    QJsonObject top;
    // The connection fields depend on the way: TCP writes host and port, and any other way writes
    // serial port and baud rate.
    if (settings.way == Check_Way::Tcp) {
        top.insert(QStringLiteral("way"), QStringLiteral("tcp"));
        top.insert(QStringLiteral("host"), settings.host);
        top.insert(QStringLiteral("port"), settings.tcp_port);
    } else {
        top.insert(QStringLiteral("way"), QStringLiteral("rtu"));
        top.insert(QStringLiteral("serial_port"), settings.serial_port);
        top.insert(QStringLiteral("baud_rate"), settings.baud_rate);
    }
    top.insert(QStringLiteral("function"), static_cast<int>(settings.function));
    top.insert(QStringLiteral("address"), settings.address);
    top.insert(QStringLiteral("count"), settings.count);
    top.insert(QStringLiteral("timeout_ms"), settings.timeout_ms);
    const Check_Summary summary = Summarize(rows);
    top.insert(QStringLiteral("answered"), summary.answered);
    top.insert(QStringLiteral("checked"), summary.checked);
    top.insert(QStringLiteral("stopped"), stopped);
    QJsonArray devices;
    for (const Check_Row& row : rows) {
        QJsonObject device;
        device.insert(QStringLiteral("port"), row.target.port);
        // A negative id is written as null, while the entry as typed is kept beside it in entry.
        device.insert(QStringLiteral("id"), row.target.id >= 0 ? QJsonValue(row.target.id) : QJsonValue());
        device.insert(QStringLiteral("entry"), row.target.id_text);
        device.insert(QStringLiteral("result"), Outcome_Key(row.outcome));
        device.insert(QStringLiteral("answered"), Counts_As_Answered(row.outcome));
        // The localised text is added only when asked for, since it varies with the language while
        // the other fields do not.
        if (with_text) {
            device.insert(QStringLiteral("text"), Result_Text(row, texts));
        }
        // Register values are written only for an answered row, and an exception code only when it
        // is not zero.
        if (row.outcome == Check_Outcome::Answered) {
            QJsonArray values;
            for (const quint16 value : row.values) {
                values.append(value);
            }
            device.insert(QStringLiteral("values"), values);
        }
        if (row.exception_code != 0) {
            device.insert(QStringLiteral("exception"), row.exception_code);
        }
        device.insert(QStringLiteral("time_ms"),
                      row.round_trip_ms >= 0 ? QJsonValue(static_cast<double>(row.round_trip_ms)) : QJsonValue());
        if (row.fault != Reply_Fault::None) {
            // A fault is written with its stable key and its expected and found numbers, enough to
            // rebuild the verdict for Row_Detail_Text.
            device.insert(QStringLiteral("fault"), QJsonObject{{QStringLiteral("kind"), Reply_Fault_Key(row.fault)},
                                                               {QStringLiteral("expected"), row.fault_expected},
                                                               {QStringLiteral("found"), row.fault_found}});
        }
        if (row.detail_code != Row_Detail_Code::None) {
            device.insert(QStringLiteral("detail_code"), Row_Detail_Key(row.detail_code));
        }
        if (!row.detail.isEmpty()) {
            device.insert(QStringLiteral("detail"), row.detail);
        }
        devices.append(device);
    }
    top.insert(QStringLiteral("devices"), devices);
    return top;
}

QByteArray Check_Json(const Check_Settings& settings, const QList<Check_Row>& rows, bool stopped,
                      const TText_Table& texts)
{
    // The same object as Check_Json_Object, written as indented JSON bytes.
    return QJsonDocument(Check_Json_Object(settings, rows, stopped, texts)).toJson(QJsonDocument::Indented);
}
