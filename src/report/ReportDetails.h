#pragma once

#include "common/BoundedFile.h"
#include "common/Result.h"

#include <QByteArray>
#include <QString>

// Who the report is for and who made it, kept beside the configuration in report-details.json
// as {"customer": ..., "site": ..., "technician": ..., "notes": ...}, so the next report and an
// exported configuration carry them.
struct Report_Details
{
    QString Customer;
    QString Site;
    QString Technician;
    QString Notes;

    bool operator==(const Report_Details&) const = default;
};

// The file is small; anything larger is not read.
inline constexpr qint64 Report_Details_File_Limit = File_Limit::Report_Details_File;
// The longest text of one field that is written; the report shows each whole.
inline constexpr int Report_Details_Field_Max = 300;

QString Report_Details_Path(const QString& conf_path);

struct Report_Details_Read
{
    Report_Details details; // empty when the file is missing or damaged
    Result read;            // a damaged or unreadable file: why; a missing file is no failure
};

Report_Details_Read Read_Report_Details(const QString& conf_path);
Report_Details_Read Parse_Report_Details(const QByteArray& bytes);

QByteArray Report_Details_Json(const Report_Details& details);

// Writes the file whole or not at all; refuses a field longer than Report_Details_Field_Max.
Result Write_Report_Details(const QString& conf_path, const Report_Details& details);
