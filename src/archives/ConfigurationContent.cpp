#include "archives/ConfigurationContent.h"

#include "check/DeviceCheckRecord.h"
#include "common/BoundedFile.h"
#include "history/UpdateHistory.h"
#include "report/ReportDetails.h"
#include "settings/ParGenModel.h"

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
        const Report_Details_Read read = Parse_Report_Details(bytes);
        why = read.read.ok() ? QString() : read.read.error();
        return read.read.ok();
    }
    return true; // images: any bytes within their limit
}

} // namespace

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
