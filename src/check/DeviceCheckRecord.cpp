/*
 * Keeps a finished device check in its configuration folder and reads it back. Saving writes two
 * things: a history line that holds only counts, and device-check.json, which is built by
 * Check_Json_Object plus the finish time and replaced atomically. Reading takes a bounded read of
 * the file into Parse_Device_Check_File. That parse accepts the file only when every top-level
 * field and every device row passes the Read_ helpers, so one bad value anywhere makes the whole
 * file count as damaged and no partial record comes back.
 */
#include "check/DeviceCheckRecord.h"

#include "check/CheckReport.h"
#include "common/BoundedFile.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

namespace {

const QString kFileName = QStringLiteral("device-check.json");

// A whole number in [low, high], as JSON keeps it (a double).
bool Read_Int(const QJsonValue& value, int low, int high, int& into)
{
    if (!value.isDouble()) {
        return false;
    }
    const double number = value.toDouble();
    // The range test runs before the cast, so a value such as 1e12 is refused without converting
    // an out-of-range double to int, which C++ leaves undefined. The round trip then refuses
    // fractions: 3.5 casts to 3, and 3.0 != 3.5.
    if (number < low || number > high || number != static_cast<double>(static_cast<int>(number))) {
        return false;
    }
    into = static_cast<int>(number);
    return true;
}

bool Read_String(const QJsonValue& value, QString& into)
{
    if (!value.isString()) {
        return false;
    }
    into = value.toString();
    return true;
}

bool Read_Settings(const QJsonObject& top, Check_Settings& settings)
{
    // The way decides which address fields must be present: host and port for "tcp", serial_port
    // and baud_rate for "rtu". Any other value of way rejects the settings, and the fields of the
    // way not taken keep their Check_Settings defaults.
    const QString way = top.value(QStringLiteral("way")).toString();
    if (way == QLatin1String("tcp")) {
        settings.way = Check_Way::Tcp;
        if (!Read_String(top.value(QStringLiteral("host")), settings.host)
            || !Read_Int(top.value(QStringLiteral("port")), 1, 65535, settings.tcp_port)) {
            return false;
        }
    } else if (way == QLatin1String("rtu")) {
        settings.way = Check_Way::Rtu;
        if (!Read_String(top.value(QStringLiteral("serial_port")), settings.serial_port)
            || !Read_Int(top.value(QStringLiteral("baud_rate")), 1, std::numeric_limits<int>::max(),
                         settings.baud_rate)) {
            return false;
        }
    } else {
        return false;
    }
    int function = 0;
    // function is read into a local int limited to 3..4, the two values of Check_Function, so the
    // cast below always yields a named enumerator. A timeout_ms of 0 is accepted.
    if (!Read_Int(top.value(QStringLiteral("function")), 3, 4, function)
        || !Read_Int(top.value(QStringLiteral("address")), 0, 65535, settings.address)
        || !Read_Int(top.value(QStringLiteral("count")), 1, Check_Count_Max, settings.count)
        || !Read_Int(top.value(QStringLiteral("timeout_ms")), 0, Check_Timeout_Max_Ms, settings.timeout_ms)) {
        return false;
    }
    settings.function = static_cast<Check_Function>(function);
    return true;
}

bool Read_Row(const QJsonValue& value, Check_Row& row)
{
    if (!value.isObject()) {
        return false;
    }
    const QJsonObject device = value.toObject();
    if (!Read_String(device.value(QStringLiteral("port")), row.target.port)
        || !Read_String(device.value(QStringLiteral("entry")), row.target.id_text)) {
        return false;
    }
    // id must be present. A missing key is undefined rather than null, so it fails Read_Int. Null
    // keeps the target's -1, which marks an entry that is no device address.
    const QJsonValue id = device.value(QStringLiteral("id"));
    if (!id.isNull() && !Read_Int(id, 0, 255, row.target.id)) {
        return false;
    }
    const std::optional<Check_Outcome> outcome = Outcome_From_Key(device.value(QStringLiteral("result")).toString());
    if (!outcome) {
        return false;
    }
    row.outcome = *outcome;
    // values and exception may be left out. A present values array holds at most Check_Count_Max
    // entries, each a whole number 0..65535.
    const QJsonValue values = device.value(QStringLiteral("values"));
    if (!values.isUndefined()) {
        if (!values.isArray() || values.toArray().size() > Check_Count_Max) {
            return false;
        }
        for (const QJsonValue& register_value : values.toArray()) {
            int number = 0;
            if (!Read_Int(register_value, 0, 65535, number)) {
                return false;
            }
            row.values.append(static_cast<quint16>(number));
        }
    }
    const QJsonValue exception = device.value(QStringLiteral("exception"));
    if (!exception.isUndefined() && !Read_Int(exception, 0, 255, row.exception_code)) {
        return false;
    }
    // Like id, time_ms must be present; null leaves round_trip_ms as Check_Row sets it.
    const QJsonValue time = device.value(QStringLiteral("time_ms"));
    if (!time.isNull()) {
        int milliseconds = 0;
        if (!Read_Int(time, 0, std::numeric_limits<int>::max(), milliseconds)) {
            return false;
        }
        row.round_trip_ms = milliseconds;
    }
    // Codes since the file was read in any language; older files hold the words in "detail".
    const QJsonValue fault = device.value(QStringLiteral("fault"));
    if (!fault.isUndefined()) {
        // toObject on a non-object yields an empty object, so the isObject test in the condition
        // still rejects it. expected and found accept any int because what they hold depends on
        // the fault kind.
        const QJsonObject object = fault.toObject();
        const std::optional<Reply_Fault> kind = Reply_Fault_From_Key(object.value(QStringLiteral("kind")).toString());
        if (!fault.isObject() || !kind
            || !Read_Int(object.value(QStringLiteral("expected")), std::numeric_limits<int>::min(),
                         std::numeric_limits<int>::max(), row.fault_expected)
            || !Read_Int(object.value(QStringLiteral("found")), std::numeric_limits<int>::min(),
                         std::numeric_limits<int>::max(), row.fault_found)) {
            return false;
        }
        row.fault = *kind;
    }
    const QJsonValue detail_code = device.value(QStringLiteral("detail_code"));
    // detail_code may be left out, but a present one that names no known code fails the row.
    if (!detail_code.isUndefined()) {
        const std::optional<Row_Detail_Code> code = Row_Detail_From_Key(detail_code.toString());
        if (!code) {
            return false;
        }
        row.detail_code = *code;
    }
    const QJsonValue detail = device.value(QStringLiteral("detail"));
    return detail.isUndefined() || Read_String(detail, row.detail);
}

} // namespace

QString Device_Check_File_Path(const QString& conf_path)
{
    return QDir(conf_path).filePath(kFileName);
}

QString Device_Check_Target(const Check_Settings& settings)
{
    if (settings.way == Check_Way::Rtu) {
        return settings.serial_port;
    }
    return Host_Port_Text(settings.host, settings.tcp_port);
}

Update_Record Device_Check_History_Record(const Device_Check_Record& record)
{
    Update_Record line = New_Update_Record(record.conf_path, Update_Mode::Device_Check);
    // When keeps the time New_Update_Record gave it unless the record carries a valid finish time.
    if (record.finished.isValid()) {
        line.When = record.finished;
    }
    line.Target = Device_Check_Target(record.settings);
    line.Option = -1; // no update option: nothing was sent to the device
    line.Outcome = Recorded_Outcome::Finished;
    // Counts, not words: the history is read later in whatever language the reader uses.
    const Check_Summary summary = Summarize(record.rows);
    line.Reason_Kind = Record_Reason::Check_Summary;
    // stopped is written as "1" or "0", and not_asked comes from Not_Asked_Count over the same
    // rows.
    line.Reason_Values = {{QStringLiteral("answered"), QString::number(summary.answered)},
                          {QStringLiteral("checked"), QString::number(summary.checked)},
                          {QStringLiteral("stopped"), record.stopped ? QStringLiteral("1") : QStringLiteral("0")},
                          {QStringLiteral("not_asked"), QString::number(Not_Asked_Count(record.rows))}};
    return line;
}

QByteArray Device_Check_File_Json(const Device_Check_Record& record, const TText_Table& texts)
{
    // Codes and values only: the report words them in its reader's language.
    QJsonObject top = Check_Json_Object(record.settings, record.rows, record.stopped, texts, false);
    // Converting to a fixed offset equal to the time's own makes the ISO text end with that
    // offset, for example +02:00, so the moment reads back the same anywhere.
    top.insert(QStringLiteral("finished"),
               record.finished.toOffsetFromUtc(record.finished.offsetFromUtc()).toString(Qt::ISODate));
    // Compact: a check of every ID with the largest count stays well inside the read limit.
    return QJsonDocument(top).toJson(QJsonDocument::Compact);
}

Device_Check_Saved Save_Device_Check(const Device_Check_Record& record, const TText_Table& texts)
{
    Device_Check_Saved saved;
    // The history line is appended first and the result file written second. Both run whatever the
    // other returns, and each Result is handed back for the caller to report.
    saved.history = Append_Update_Record(record.conf_path, Device_Check_History_Record(record));
    saved.result_file =
        Write_File_Atomically(Device_Check_File_Path(record.conf_path), Device_Check_File_Json(record, texts));
    return saved;
}

std::optional<Device_Check_Record> Read_Device_Check_File(const QString& conf_path)
{
    const Bounded_Read read = Read_File_Bounded(Device_Check_File_Path(conf_path), Device_Check_File_Limit);
    if (!read.ok()) {
        return std::nullopt;
    }
    return Parse_Device_Check_File(read.bytes, conf_path);
}

std::optional<Device_Check_Record> Parse_Device_Check_File(const QByteArray& bytes, const QString& conf_path)
{
    // The same limit is checked here for callers that pass bytes directly instead of through
    // Read_File_Bounded.
    if (bytes.size() > Device_Check_File_Limit) {
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject top = document.object();
    Device_Check_Record record;
    record.conf_path = conf_path;
    record.finished = QDateTime::fromString(top.value(QStringLiteral("finished")).toString(), Qt::ISODate);
    const QJsonValue stopped = top.value(QStringLiteral("stopped"));
    const QJsonValue devices = top.value(QStringLiteral("devices"));
    // finished must parse as an ISO date-time, stopped must be a JSON boolean, devices must be an
    // array and the settings must read cleanly.
    if (!record.finished.isValid() || !stopped.isBool() || !devices.isArray() || !Read_Settings(top, record.settings)) {
        return std::nullopt;
    }
    record.stopped = stopped.toBool();
    // An empty devices array gives a record with no rows; any row that fails Read_Row rejects the
    // whole file.
    for (const QJsonValue& device : devices.toArray()) {
        Check_Row row;
        if (!Read_Row(device, row)) {
            return std::nullopt;
        }
        record.rows.append(row);
    }
    return record;
}
