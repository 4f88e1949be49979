// device-check.json of any bytes: the reader refuses it, or gives a check within the limits the
// check itself keeps, which is written out and read back with the same fields (the codes of a bad
// answer too) and then writes the same file again.
#include "FuzzCheck.h"
#include "check/DeviceCheckRecord.h"
#include "language/ULanguage.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <optional>

namespace {

const TText_Table& Texts()
{
    static const TText_Table texts = [] {
        TText_Table table;
        Load_Default_Texts(table);
        return table;
    }();
    return texts;
}

void Write_File(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
}

void Check_Limits(const Device_Check_Record& record)
{
    FUZZ_CHECK(record.finished.isValid());
    const Check_Settings& settings = record.settings;
    if (settings.way == Check_Way::Tcp) {
        FUZZ_CHECK(settings.tcp_port >= 1 && settings.tcp_port <= 65535);
    } else {
        FUZZ_CHECK(settings.way == Check_Way::Rtu && settings.baud_rate >= 1);
    }
    FUZZ_CHECK(settings.function == Check_Function::Read_Holding_Registers
               || settings.function == Check_Function::Read_Input_Registers);
    FUZZ_CHECK(settings.address >= 0 && settings.address <= 65535);
    FUZZ_CHECK(settings.count >= 1 && settings.count <= Check_Count_Max);
    FUZZ_CHECK(settings.timeout_ms >= 0 && settings.timeout_ms <= Check_Timeout_Max_Ms);
    for (const Check_Row& row : record.rows) {
        FUZZ_CHECK(row.target.id >= -1 && row.target.id <= 255);
        FUZZ_CHECK(row.values.size() <= Check_Count_Max);
        FUZZ_CHECK(row.exception_code >= 0 && row.exception_code <= 255);
        FUZZ_CHECK(row.round_trip_ms >= -1);
    }
}

// again is read, written out and read back: the same check, as far as the file keeps it.
void Check_Written_Back(const Device_Check_Record& read, const Device_Check_Record& again)
{
    FUZZ_CHECK(again.conf_path == read.conf_path);
    // The file keeps the time to the second, at its offset from UTC.
    FUZZ_CHECK(again.finished == read.finished.addMSecs(-read.finished.time().msec()));
    FUZZ_CHECK(again.finished.offsetFromUtc() == read.finished.offsetFromUtc());
    FUZZ_CHECK(again.stopped == read.stopped);

    const Check_Settings& before = read.settings;
    const Check_Settings& after = again.settings;
    FUZZ_CHECK(after.way == before.way);
    if (before.way == Check_Way::Tcp) {
        FUZZ_CHECK(after.host == before.host && after.tcp_port == before.tcp_port);
    } else {
        FUZZ_CHECK(after.serial_port == before.serial_port && after.baud_rate == before.baud_rate);
    }
    FUZZ_CHECK(after.function == before.function && after.address == before.address && after.count == before.count);
    FUZZ_CHECK(after.timeout_ms == before.timeout_ms);

    FUZZ_CHECK(again.rows.size() == read.rows.size());
    for (qsizetype i = 0; i < read.rows.size(); ++i) {
        const Check_Row& row = read.rows[i];
        const Check_Row& row_again = again.rows[i];
        FUZZ_CHECK(row_again.target.port == row.target.port && row_again.target.id_text == row.target.id_text);
        FUZZ_CHECK(row_again.target.id == row.target.id);
        FUZZ_CHECK(row_again.outcome == row.outcome);
        // The file keeps the values of an answered row only; no other row shows any.
        FUZZ_CHECK(row_again.values == (row.outcome == Check_Outcome::Answered ? row.values : QList<quint16>()));
        FUZZ_CHECK(row_again.exception_code == row.exception_code);
        FUZZ_CHECK(row_again.round_trip_ms == row.round_trip_ms);
        FUZZ_CHECK(row_again.detail == row.detail);
        FUZZ_CHECK(row_again.fault == row.fault && row_again.detail_code == row.detail_code);
        FUZZ_CHECK(row.fault == Reply_Fault::None
                   || (row_again.fault_expected == row.fault_expected && row_again.fault_found == row.fault_found));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    const QString conf = folder.path();
    const QString path = Device_Check_File_Path(conf);
    Write_File(path, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));

    const std::optional<Device_Check_Record> read = Read_Device_Check_File(conf);
    if (!read) {
        return 0;
    }
    FUZZ_CHECK(read->conf_path == conf);
    Check_Limits(*read);

    const QByteArray written = Device_Check_File_Json(*read, Texts());
    Write_File(path, written);
    const std::optional<Device_Check_Record> again = Read_Device_Check_File(conf);
    FUZZ_CHECK(again.has_value());
    Check_Written_Back(*read, *again);
    FUZZ_CHECK(Device_Check_File_Json(*again, Texts()) == written);
    return 0;
}
