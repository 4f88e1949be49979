// history.csv of any bytes: the reader reads it, skipping what it cannot read; every record it
// reads is written as a line that reads back to the same record and then to the same line; and a
// record appended to the file, whatever its tail, reads back as the last record, after the
// records that were there, unchanged.
#include "FuzzCheck.h"
#include "history/UpdateHistory.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

void Write_File(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
}

bool Same(const Update_Record& a, const Update_Record& b)
{
    return a == b && a.When.offsetFromUtc() == b.When.offsetFromUtc();
}

// The record as its line keeps it: the time to the second.
Update_Record As_Written(Update_Record record)
{
    record.When = record.When.addMSecs(-record.When.time().msec());
    return record;
}

// A record of every field that needs care: a reason with a comma, quotes and line breaks, a time
// east of UTC.
Update_Record Fixed_Record()
{
    Update_Record record;
    record.When = QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53), Qt::OffsetFromUTC, 3600);
    record.Mode = Update_Mode::Ethernet;
    record.Target = QStringLiteral("10.0.0.7");
    record.Echo = Echo_Outcome::Answered;
    record.Outcome = Recorded_Outcome::Not_Started;
    record.Reason = QStringLiteral("cannot start \"updater\",\r\nno such file");
    record.Program_Version = QStringLiteral("2.100");
    const char* names[] = {"bank.bin", "bankK1.bin", "bankK2.bin"};
    for (std::size_t i = 0; i < record.Images.size(); ++i) {
        record.Images[i].File_Name = QLatin1String(names[i]);
    }
    record.Images[1].Present = true;
    record.Images[1].Size = 2048;
    record.Images[1].Sha256 = QByteArray(64, 'a');
    return record;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    static QTemporaryDir folder;
    const QString conf = folder.path();
    Write_File(Update_History_Path(conf), content);

    const Update_History history = Read_Update_History(conf);
    FUZZ_CHECK(history.ok && history.error.isEmpty());
    // A record takes at least one line.
    FUZZ_CHECK(history.Records.size() + history.Skipped <= content.count('\n') + content.count('\r') + 1);
    for (const Update_Record& record : history.Records) {
        const QByteArray line = Update_Record_Line(record);
        FUZZ_CHECK(line.endsWith('\n'));
        const Update_History again = Parse_Update_History(line);
        FUZZ_CHECK(again.Skipped == 0 && again.Records.size() == 1);
        FUZZ_CHECK(Same(again.Records.front(), As_Written(record)));
        FUZZ_CHECK(Update_Record_Line(again.Records.front()) == line);
    }

    // The next record, appended behind whatever the file ends with.
    const Update_Record next = history.Records.isEmpty() ? Fixed_Record() : history.Records.front();
    FUZZ_CHECK(Append_Update_Record(conf, next).ok());
    const Update_History after = Read_Update_History(conf);
    FUZZ_CHECK(after.ok);
    FUZZ_CHECK(after.Skipped == history.Skipped);
    FUZZ_CHECK(after.Records.size() == history.Records.size() + 1);
    for (qsizetype i = 0; i < history.Records.size(); ++i) {
        FUZZ_CHECK(Same(after.Records[i], history.Records[i]));
    }
    FUZZ_CHECK(Same(after.Records.back(), As_Written(next)));
    return 0;
}
