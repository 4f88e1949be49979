/*
 * Reads, checks and writes the report details file beside a configuration. One table pairs each
 * JSON key with a pointer to a Report_Details member, and that table drives parsing, serializing
 * and the length check, so a field added to kFields is handled by all three. Reading tells a
 * missing file (empty details, no failure) from an unreadable or damaged one, and
 * Read_Report_Details puts the file's path in front of the reason when the JSON itself is at
 * fault.
 */
#include "report/ReportDetails.h"

#include "common/AtomicFile.h"
#include "common/BoundedFile.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

struct Field
{
    const char* name;
    // A pointer to member, so details.*member reaches the named field of any Report_Details.
    QString Report_Details::*member;
};

constexpr Field kFields[] = {
    {"customer", &Report_Details::Customer},
    {"site", &Report_Details::Site},
    {"technician", &Report_Details::Technician},
    {"notes", &Report_Details::Notes},
};

// The details always come back empty with the failure, so a caller never gets half of a damaged
// file.
Report_Details_Read Damaged(const QString& reason)
{
    Report_Details_Read damaged;
    damaged.read = Result::Failure(reason);
    return damaged;
}

} // namespace

QString Report_Details_Path(const QString& conf_path)
{
    return QDir(conf_path).filePath(QStringLiteral("report-details.json"));
}

Report_Details_Read Read_Report_Details(const QString& conf_path)
{
    const QString path = Report_Details_Path(conf_path);
    const Bounded_Read read = Read_File_Bounded(path, Report_Details_File_Limit);
    if (read.status == Bounded_Read::Status::Missing) {
        return {};
    }
    if (!read.ok()) {
        return Damaged(read.error);
    }
    Report_Details_Read parsed = Parse_Report_Details(read.bytes);
    if (!parsed.read.ok()) {
        // Only a parse failure gets the path here; a read failure keeps the reason
        // Read_File_Bounded gave.
        parsed.read = Result::Failure(QDir::toNativeSeparators(path) + QStringLiteral(": ") + parsed.read.error());
    }
    return parsed;
}

Report_Details_Read Parse_Report_Details(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        return Damaged(error.errorString());
    }
    if (!document.isObject()) {
        return Damaged(QStringLiteral("not a JSON object"));
    }
    const QJsonObject top = document.object();
    Report_Details_Read parsed;
    for (const Field& field : kFields) {
        const QJsonValue value = top.value(QLatin1String(field.name));
        // A key that is absent or null leaves its field empty; keys not in kFields are ignored.
        if (value.isUndefined() || value.isNull()) {
            continue;
        }
        if (!value.isString()) {
            // One non-text field fails the whole file and drops the fields already taken from it.
            return Damaged(QStringLiteral("\"%1\" is not a text").arg(QLatin1String(field.name)));
        }
        parsed.details.*field.member = value.toString();
    }
    return parsed;
}

QByteArray Report_Details_Json(const Report_Details& details)
{
    QJsonObject top;
    for (const Field& field : kFields) {
        // Every field is written, an empty one as an empty string.
        top.insert(QLatin1String(field.name), details.*field.member);
    }
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

Result Write_Report_Details(const QString& conf_path, const Report_Details& details)
{
    for (const Field& field : kFields) {
        // Checked before anything is written, so a field that is too long leaves the old file as
        // it was.
        if ((details.*field.member).size() > Report_Details_Field_Max) {
            return Result::Failure(QStringLiteral("\"%1\" is longer than %2 characters")
                                       .arg(QLatin1String(field.name))
                                       .arg(Report_Details_Field_Max));
        }
    }
    return Write_File_Atomically(Report_Details_Path(conf_path), Report_Details_Json(details));
}
