#pragma once

#include "check/DeviceCheck.h"
#include "common/AtomicFile.h"
#include "common/BoundedFile.h"
#include "history/UpdateHistory.h"

#include <QByteArray>
#include <QString>

#include <optional>

class TText_Table;

// A finished device check kept in its configuration's folder: one line in the update history,
// and the whole result in device-check.json, which the commissioning report shows.

// device-check.json in the configuration folder; it always holds the last finished check.
QString Device_Check_File_Path(const QString& conf_path);

// The file is read up to this size; larger ones count as damaged.
constexpr qint64 Device_Check_File_Limit = File_Limit::Device_Check_File;

// Whom the check asked: host:port ([host]:port for an IPv6 address) or the serial port.
QString Device_Check_Target(const Check_Settings& settings);

// The history line of a check: its way, target and summary counts, with the images of the folder.
Update_Record Device_Check_History_Record(const Device_Check_Record& record);

// The result file: the check's JSON and when it finished.
QByteArray Device_Check_File_Json(const Device_Check_Record& record, const TText_Table& texts);

struct Device_Check_Saved
{
    Result history;
    Result result_file;
};

// Appends the history line and replaces the result file of record.conf_path; a failure of one
// does not keep the other from being written.
Device_Check_Saved Save_Device_Check(const Device_Check_Record& record, const TText_Table& texts);

// The check saved in conf_path; nothing when the file is missing, too large or damaged.
std::optional<Device_Check_Record> Read_Device_Check_File(const QString& conf_path);
// The same reading of the file's bytes (at most Device_Check_File_Limit), for conf_path.
std::optional<Device_Check_Record> Parse_Device_Check_File(const QByteArray& bytes, const QString& conf_path);
