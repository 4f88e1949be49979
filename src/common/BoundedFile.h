#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The one way the program and its tool read their files. Only a regular file is read (a FIFO,
// a device or a directory under the expected name is refused without blocking), and only up to
// a limit for its kind, so a hostile or damaged file costs at most that much memory and time.

namespace File_Limit {

inline constexpr qint64 Xml_File = 1024 * 1024;          // Tessaly.xml, ParGen.xml
inline constexpr qint64 Language_File = 4 * 1024 * 1024; // <language>.lng
inline constexpr qint64 Flag_Picture = 1024 * 1024;      // <language>.bmp, DefaultFlag.bmp
inline constexpr qint64 Image_File = 64 * 1024;          // bank.bin, bankK1.bin, bankK2.bin (largest 2048)
inline constexpr qint64 History_File = 16 * 1024 * 1024; // history.csv: tens of thousands of records
inline constexpr qint64 Device_Check_File = 1024 * 1024; // device-check.json: the last device check
inline constexpr qint64 Report_Details_File = 64 * 1024; // report-details.json: customer, site, ...

} // namespace File_Limit

struct Bounded_Read
{
    enum class Status
    {
        Read,
        Missing,     // nothing under the name (a dangling link too)
        Not_Regular, // a FIFO, device, socket or directory
        Too_Large,   // larger than the limit for its kind
        Unreadable,  // no permission, an I/O error
    };

    Status status = Status::Missing;
    QByteArray bytes;
    QString reason; // why it was not read, with the limit when it was too large
    QString error;  // "Cannot read <path>: <reason>"

    bool ok() const { return status == Status::Read; }
};

// Reads the whole file when it is a regular file of at most limit bytes.
Bounded_Read Read_File_Bounded(const QString& path, qint64 limit);

// "1 MB", "64 KB", "100 bytes": a limit as the error messages show it.
QString Describe_File_Size(qint64 bytes);
