// report-details.json of any bytes: the reader gives empty details with a reason, or details
// that are written out and read back the same, as the same bytes again.
#include "FuzzCheck.h"
#include "report/ReportDetails.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    const QString conf = folder.path();
    {
        QFile file(Report_Details_Path(conf));
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
        FUZZ_CHECK(file.write(bytes) == bytes.size());
    }
    const Report_Details_Read read = Read_Report_Details(conf);
    if (!read.read.ok()) {
        FUZZ_CHECK(read.details == Report_Details());
        FUZZ_CHECK(!read.read.error().isEmpty());
        return 0;
    }
    FUZZ_CHECK(size <= static_cast<size_t>(Report_Details_File_Limit));
    const QByteArray written = Report_Details_Json(read.details);
    const Report_Details_Read again = Parse_Report_Details(written);
    FUZZ_CHECK(again.read.ok());
    FUZZ_CHECK(again.details == read.details);
    FUZZ_CHECK(Report_Details_Json(again.details) == written);
    return 0;
}
