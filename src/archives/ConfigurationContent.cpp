#include "archives/ConfigurationContent.h"

#include "check/DeviceCheckRecord.h"
#include "common/BoundedFile.h"
#include "history/UpdateHistory.h"
#include "settings/ParGenModel.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// False when the program's reader would refuse bytes as the file relative; why, where the reader
// tells it (the settings file's XML reader names the place).
bool Reader_Takes(const QString& relative, const QByteArray& bytes, QString& why)
{
    if (relative == QLatin1String("ParGen.xml")) {
        TParGen_Raw raw;
        const Result read = Read_ParGen_Raw_Bytes(bytes, raw);
        why = read.ok() ? QString() : read.error();
        return read.ok();
    }
    if (relative == QLatin1String("history.csv")) {
        // The reader skips a torn or damaged line; a file of nothing else is no history.
        const Update_History history = Parse_Update_History(bytes);
        return history.Skipped == 0 || !history.Records.isEmpty();
    }
    if (relative == QLatin1String("device-check.json")) {
        return Parse_Device_Check_File(bytes, QString()).has_value();
    }
    if (relative == QLatin1String("report-details.json")) {
        return Report_Details_Json_Valid(bytes);
    }
    return true; // images: any bytes within their limit
}

} // namespace

bool Report_Details_Json_Valid(const QByteArray& bytes)
{
    if (bytes.size() > File_Limit::Report_Details_File) {
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return false;
    }
    const QJsonObject object = document.object();
    for (const char* key : {"customer", "site", "technician", "notes"}) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isString()) {
            return false;
        }
    }
    return true;
}

Configuration_Result Check_Configuration_Content(const Configuration_Content& content, int failure_message)
{
    for (auto file = content.files.cbegin(); file != content.files.cend(); ++file) {
        const QString& relative = file.key();
        if (!Configuration_Files().contains(relative)) {
            return Configuration_Failure(failure_message, Configuration_Texts::Foreign_Entry, relative);
        }
        const qint64 limit = Configuration_File_Limit(relative);
        if (file.value().size() > limit) {
            return Configuration_Failure(failure_message, Configuration_Texts::Entry_Too_Large,
                                         relative + QStringLiteral(" (") + Describe_File_Size(limit) + u')');
        }
        QString why;
        if (!Reader_Takes(relative, file.value(), why)) {
            return Configuration_Failure(failure_message, Configuration_Texts::Entry_Unreadable,
                                         why.isEmpty() ? relative : relative + QStringLiteral(" (") + why + u')');
        }
    }
    return {};
}
