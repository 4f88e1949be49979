/*
 * Prints the fields of the images bank.bin, bankK1.bin and bankK2.bin as readable lines and judges
 * whether each image is sound. Run takes every FILE in turn. An image in a configuration's bin
 * folder is first settled with its set, then read under a size bound. Kind_Of picks its kind from
 * the name or else the size, and one of the three Dump_ functions writes it to the output stream
 * and returns whether it passes. A file that cannot be settled or read is reported on stderr and
 * skipped. Any failed or unsound file makes the exit status Exit_Failure, while later files are
 * still dumped.
 */
#include "ToolCommand.h"

#include "common/BoundedFile.h"
#include "common/ImageFiles.h"
#include "image/BankLayout.h"
#include "image/USaveBincc.h"

#include <QFile>
#include <QFileInfo>

#include <array>

using namespace Bank_Layout;

namespace {

constexpr const char* kName = "dump";

enum class Image_Kind
{
    Bank,
    BankK1,
    BankK2,
};

// The name wins over the size and is compared without case. A file called BANK.BIN is therefore
// read as bank.bin whatever its length, and fails that kind's size check rather than being read as
// another kind. Only an unknown name falls back to the size, and any size other than the two block
// sizes means bank.bin.
Image_Kind Kind_Of(const QString& path, qsizetype size)
{
    const QString name = QFileInfo(path).fileName().toLower();
    if (name == QStringLiteral("bank.bin")) {
        return Image_Kind::Bank;
    }
    if (name == QStringLiteral("bankk1.bin")) {
        return Image_Kind::BankK1;
    }
    if (name == QStringLiteral("bankk2.bin")) {
        return Image_Kind::BankK2;
    }
    if (size == K1_Size) {
        return Image_Kind::BankK1;
    }
    if (size == K2_Size) {
        return Image_Kind::BankK2;
    }
    return Image_Kind::Bank;
}

QString Hex(quint32 value, int digits = 1)
{
    // Upper-case hex padded with zeros to at least digits places but never cut: Hex(0x5, 3) is
    // 0x005, Hex(0x1234, 3) is 0x1234.
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(digits, u'0');
}

QString Offset(int offset)
{
    return Hex(static_cast<quint32>(offset), 3);
}

QString Address_Text(const QByteArray& bytes, int offset)
{
    // The four bytes from offset, in storage order, each as a decimal number joined by dots.
    return QStringLiteral("%1.%2.%3.%4")
        .arg(Get_U8(bytes, offset))
        .arg(Get_U8(bytes, offset + 1))
        .arg(Get_U8(bytes, offset + 2))
        .arg(Get_U8(bytes, offset + 3));
}

QString Id_List(const QByteArray& bytes, int offset, int count)
{
    // A count of zero prints "none" rather than an empty field.
    if (count == 0) {
        return QStringLiteral("none");
    }
    QStringList ids;
    for (int i = 0; i < count; ++i) {
        ids.append(QString::number(Get_U8(bytes, offset + i)));
    }
    return ids.join(u' ');
}

// A port as the settings dialog stores it (list indices), e.g. "115200 8N1".
QString Index_Port_Text(int baud, int parity, int stop_bits)
{
    static constexpr std::array<int, 8> kRates{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    // The arguments are list positions, not values. Baud 3, parity 2 and stop bits 0 give
    // kRates[3] = 9600, "NEO"[2] = E and 0 + 1 = 1, so "9600 8E1". A position past its list prints
    // ?, and the raw indices still follow.
    const QString rate = baud < static_cast<int>(kRates.size()) ? QString::number(kRates[static_cast<size_t>(baud)])
                                                                : QStringLiteral("?");
    const QString letter = parity < 3 ? QString(QStringLiteral("NEO")[parity]) : QStringLiteral("?");
    const QString stops = stop_bits < 2 ? QString::number(stop_bits + 1) : QStringLiteral("?");
    return QStringLiteral("%1 8%2%3 (indices: baud %4, parity %5, stop bits %6)")
        .arg(rate, letter, stops)
        .arg(baud)
        .arg(parity)
        .arg(stop_bits);
}

// A port as the device holds it in a serial slot (bits per second and device codes).
QString Device_Port_Text(quint32 baud, int parity, int stop_bits)
{
    const QString letter = parity == 0   ? QStringLiteral("N")
                           : parity == 1 ? QStringLiteral("O")
                           : parity == 2 ? QStringLiteral("E")
                                         : QStringLiteral("?");
    // Unlike the index form, the device codes one stop bit as 0 and two as 2; code 1 or any other
    // prints ?. Baud 19200 with parity code 1 and stop-bit code 2 gives "19200 8O2".
    const QString stops = stop_bits == 0   ? QStringLiteral("1")
                          : stop_bits == 2 ? QStringLiteral("2")
                                           : QStringLiteral("?");
    return QStringLiteral("%1 8%2%3 (parity code %4, stop-bit code %5)")
        .arg(baud)
        .arg(letter, stops)
        .arg(parity)
        .arg(stop_bits);
}

bool Dump_Bank(const QByteArray& bytes, QTextStream& out)
{
    // 64-bit throughout: a size is never cut to fit a smaller type.
    const qint64 size = bytes.size();
    // An image shorter than the three offsets cannot be decoded at all.
    if (size < Bank_Header_Size) {
        out << "size: WRONG (" << size << " bytes; at least " << Bank_Header_Size << " expected)\n";
        return false;
    }
    const quint32 settings = Get_U32(bytes, Bank_Offset_Settings);
    const quint32 list0 = Get_U32(bytes, Bank_Offset_List0);
    const quint32 list1 = Get_U32(bytes, Bank_Offset_List1);
    // The offsets are printed before any judgement, so a broken file still shows them.
    out << "offset of the settings: " << settings << '\n';
    out << "offset of slave port 0's IDs: " << list0 << '\n';
    out << "offset of slave port 1's IDs: " << list1 << '\n';
    if (size == Bank_Header_Size) {
        // A header-only image is sound only when all three offsets equal 12, as the printed
        // message states.
        const bool sound = settings == 12 && list0 == 12 && list1 == 12;
        out << "settings: none (configuration without ParGen.xml)\n";
        out << "size: " << (sound ? "OK" : "WRONG (the offsets of a 12-byte image are all 12)") << '\n';
        return sound;
    }
    // A size between the header and the start of the lists is refused before any port byte is
    // read.
    if (size < Bank_Lists_Start) {
        out << "size: WRONG (" << size << " bytes; 12, or at least " << Bank_Lists_Start << " expected)\n";
        return false;
    }
    const qint64 count0 = Get_U8(bytes, Bank_Port0_Count);
    const qint64 count1 = Get_U8(bytes, Bank_Port1_Count);
    out << "slave port 0: "
        << Index_Port_Text(Get_U8(bytes, Bank_Port0_Baud), Get_U8(bytes, Bank_Port0_Parity),
                           Get_U8(bytes, Bank_Port0_StopBits))
        << '\n';
    out << "slave port 1: "
        << Index_Port_Text(Get_U8(bytes, Bank_Port1_Baud), Get_U8(bytes, Bank_Port1_Parity),
                           Get_U8(bytes, Bank_Port1_StopBits))
        << '\n';
    const int serial = Get_U8(bytes, Bank_Master_Serial);
    const QString interface = serial == 0   ? QStringLiteral("RS232")
                              : serial == 1 ? QStringLiteral("RS485")
                                            : QStringLiteral("?");
    out << "master port: " << interface << " (index " << serial << "), "
        << Index_Port_Text(Get_U8(bytes, Bank_Master_Baud), Get_U8(bytes, Bank_Master_Parity),
                           Get_U8(bytes, Bank_Master_StopBits))
        << '\n';
    out << "master time-out: " << Get_U16(bytes, Bank_Master_TimeOut) << " ms\n";

    // Sound means the offsets sit where the layout puts them and the size is exactly what the two
    // counts ask for. With counts 3 and 2, list1 must be Bank_Lists_Start + 3 and the file
    // Bank_Lists_Start + 5 bytes; one byte more or less fails.
    const bool sound =
        settings == static_cast<quint32>(Bank_Header_Size) && list0 == static_cast<quint32>(Bank_Lists_Start)
        && list1 == static_cast<quint32>(Bank_Lists_Start + count0) && size == Bank_Lists_Start + count0 + count1;
    // The counts may claim more bytes than the file holds, so the shown lists are clamped and
    // Id_List never reads past the end. With 4 list bytes, counts 3 and 5 show 3 and 1 IDs, and a
    // first count of 10 shows 4 and 0.
    const qint64 shown0 = qMin(count0, size - Bank_Lists_Start);
    const qint64 shown1 = qBound<qint64>(0, count1, size - Bank_Lists_Start - shown0);
    out << "slave port 0 IDs (" << count0 << "): " << Id_List(bytes, Bank_Lists_Start, static_cast<int>(shown0))
        << '\n';
    out << "slave port 1 IDs (" << count1
        << "): " << Id_List(bytes, Bank_Lists_Start + static_cast<int>(shown0), static_cast<int>(shown1)) << '\n';
    if (sound) {
        out << "size: OK\n";
    } else {
        out << "size: WRONG (" << size << " bytes; the counts give " << Bank_Lists_Start + count0 + count1
            << " with the offsets 12, 26 and " << Bank_Lists_Start + count0 << ")\n";
    }
    return sound;
}

void Fixed_Field(QTextStream& out, const char* label, int offset, quint32 value, quint32 expected)
{
    out << label << " (" << Offset(offset) << "): " << value;
    if (value != expected) {
        out << " (MISMATCH: " << expected << " expected)";
    }
    out << '\n';
}

QString Reserved_Bytes_Text(const QByteArray& bytes)
{
    // Every byte that no field names must be zero.
    struct Range
    {
        int first;
        int last;
    };
    // The ranges are inclusive and ascending, so the first non-zero byte met is also the lowest
    // such offset.
    static constexpr std::array<Range, 8> kReserved{{{0x008, 0x00B},
                                                     {0x010, 0x01F},
                                                     {0x024, 0x027},
                                                     {0x03A, 0x18F},
                                                     {0x1BC, 0x53A},
                                                     {0x53C, 0x68F},
                                                     {0x698, 0x6EB},
                                                     {0x6F0, 0x7FB}}};
    int nonzero = 0;
    int first = -1;
    for (const Range& range : kReserved) {
        for (int i = range.first; i <= range.last; ++i) {
            if (bytes[i] != '\0') {
                ++nonzero;
                first = first < 0 ? i : first;
            }
        }
    }
    if (nonzero == 0) {
        return QStringLiteral("all zero");
    }
    return QStringLiteral("%1 not zero, the first at %2").arg(nonzero).arg(Offset(first));
}

bool Dump_BankK1(const QByteArray& bytes, QTextStream& out)
{
    // Every field below is read at a fixed offset, so the exact size is checked before any of
    // them.
    if (bytes.size() != K1_Size) {
        out << "size: WRONG (" << bytes.size() << " bytes; " << K1_Size << " expected)\n";
        return false;
    }
    Fixed_Field(out, "fixed value", K1_Fixed_250000_A, Get_U32(bytes, K1_Fixed_250000_A), 250000);
    Fixed_Field(out, "fixed value", K1_Fixed_250000_B, Get_U32(bytes, K1_Fixed_250000_B), 250000);
    Fixed_Field(out, "fixed value", K1_Fixed_9600, Get_U32(bytes, K1_Fixed_9600), 9600);
    out << "master time-out (0x020): " << Get_U32(bytes, K1_Master_TimeOut) << " ms\n";
    out << "IP address (0x028): " << Address_Text(bytes, K1_IP_Address) << '\n';
    out << "subnet mask (0x02C): " << Address_Text(bytes, K1_Subnet_Mask) << '\n';
    // All four gateway bytes set means no gateway; the address is still printed.
    const bool no_gateway = Get_U32(bytes, K1_Gateway) == 0xFFFFFFFFu;
    out << "default gateway (0x030): " << Address_Text(bytes, K1_Gateway) << (no_gateway ? " (none)" : "") << '\n';
    Fixed_Field(out, "fixed value", K1_Fixed_10000, Get_U16(bytes, K1_Fixed_10000), 10000);
    Fixed_Field(out, "fixed value", K1_Fixed_10001_A, Get_U16(bytes, K1_Fixed_10001_A), 10001);
    Fixed_Field(out, "fixed value", K1_Fixed_10001_B, Get_U16(bytes, K1_Fixed_10001_B), 10001);
    for (int slot = 0; slot < K1_Serial_Slots; ++slot) {
        // Bauds lie four bytes apart in one array, while parity and stop codes are single bytes in
        // two others, so slot n is read at 4n and at n.
        const quint32 baud = Get_U32(bytes, K1_Slot_Baud + 4 * slot);
        const int parity = Get_U8(bytes, K1_Slot_Parity + slot);
        const int stop_bits = Get_U8(bytes, K1_Slot_StopBits + slot);
        out << "serial slot " << slot << ": ";
        // A slot of all zeros prints as unused rather than as a port of 0 baud.
        if (baud == 0 && parity == 0 && stop_bits == 0) {
            out << "unused\n";
        } else {
            out << Device_Port_Text(baud, parity, stop_bits) << '\n';
        }
    }
    bool eights = true;
    for (int i = 0; i < K1_Eights_Count; ++i) {
        // Only reports whether every one of the bytes is 8, not which one differs.
        eights = eights && Get_U8(bytes, K1_Eights + i) == 8;
    }
    out << "eight bytes of 8 (0x1B4): " << (eights ? "OK" : "MISMATCH") << '\n';
    const int flags = Get_U8(bytes, K1_Port_Flags);
    // The flag bit set puts the master port in slot 0 and clear puts it in slot 3; the other bits
    // show only in the hex value.
    out << "port flags (0x53B): " << Hex(static_cast<quint32>(flags), 2) << ", master port in serial slot "
        << ((flags & Port_Flag_Master_In_Slot0) != 0 ? 0 : 3) << '\n';
    out << "first list address (0x690): " << Hex(Get_U32(bytes, K1_List1_Address)) << '\n';
    out << "second list address (0x694): " << Hex(Get_U32(bytes, K1_List2_Address)) << '\n';
    out << "IDs in the first list (0x6EC): " << Get_U16(bytes, K1_List1_Count) << '\n';
    out << "IDs in the second list (0x6EE): " << Get_U16(bytes, K1_List2_Count) << '\n';
    out << "reserved bytes: " << Reserved_Bytes_Text(bytes) << '\n';
    const quint32 stored = Get_U32(bytes, K1_Checksum);
    const quint32 computed = BankK1_Checksum(bytes);
    // Only the checksum decides the result. Fixed values, the eights and the reserved bytes are
    // printed with their mismatches but still give a sound image when the sums agree.
    const bool sound = stored == computed;
    out << "checksum (0x7FC): stored " << stored << ", computed " << computed << ": " << (sound ? "OK" : "MISMATCH")
        << '\n';
    out << "size: OK\n";
    return sound;
}

bool Dump_BankK2(const QByteArray& bytes, QTextStream& out)
{
    if (bytes.size() != K2_Size) {
        out << "size: WRONG (" << bytes.size() << " bytes; " << K2_Size << " expected)\n";
        return false;
    }
    const std::array<const char*, 2> labels{"first list (bytes 0-255)", "second list (bytes 256-511)"};
    for (int half = 0; half < 2; ++half) {
        // The IDs stand from the start of the half; 0xFF fills the rest.
        int used = K2_Half;
        // Trailing K2_Empty bytes are trimmed from the end of each half, so a half ending in five
        // of them shows K2_Half - 5 IDs. A K2_Empty byte before the last real ID stays in the
        // list, and a half of nothing but K2_Empty shows none.
        while (used > 0 && bytes[half * K2_Half + used - 1] == K2_Empty) {
            --used;
        }
        out << labels[static_cast<size_t>(half)] << ", " << used << " IDs: " << Id_List(bytes, half * K2_Half, used)
            << '\n';
    }
    out << "size: OK\n";
    // Once the size is right, a table is always sound; its IDs are not checked.
    return true;
}

int Run(const Command_Line& line, Tool_Streams& streams)
{
    int status = Exit_Ok;
    bool first = true;
    for (const QString& path : line.Positional()) {
        // An image in a configuration's bin folder is read once a save of the set that was cut
        // off is finished.
        if (const QString conf = Configuration_Of_Image(path); !conf.isEmpty()) {
            if (const Result settled = Settle_Image_Files(conf); !settled.ok()) {
                Report_Error(streams, kName, settled.error());
                status = Exit_Failure;
                continue;
            }
        }
        // The largest image is 2048 bytes; anything far beyond is no image and is not read.
        const Bounded_Read read = Read_File_Bounded(path, File_Limit::Image_File);
        if (!read.ok()) {
            Report_Error(streams, kName, QStringLiteral("cannot read %1: %2").arg(path, read.reason));
            status = Exit_Failure;
            continue;
        }
        const QByteArray& bytes = read.bytes;
        const Image_Kind kind = Kind_Of(path, bytes.size());
        QTextStream& out = streams.out;
        // A blank line separates reports. first is cleared only after a successful read, so
        // skipped files add no separator.
        if (!first) {
            out << '\n';
        }
        first = false;
        out << "file: " << path << '\n';
        bool sound = false;
        switch (kind) {
        case Image_Kind::Bank:
            out << "kind: bank.bin (compact image), " << bytes.size() << " bytes\n";
            sound = Dump_Bank(bytes, out);
            break;
        case Image_Kind::BankK1:
            out << "kind: bankK1.bin (configuration block), " << bytes.size() << " bytes\n";
            sound = Dump_BankK1(bytes, out);
            break;
        case Image_Kind::BankK2:
            out << "kind: bankK2.bin (device-list table), " << bytes.size() << " bytes\n";
            sound = Dump_BankK2(bytes, out);
            break;
        }
        // One unsound image fails the whole run, but the loop goes on with the remaining files.
        if (!sound) {
            status = Exit_Failure;
        }
    }
    return status;
}

} // namespace

Command_Declaration Dump_Command()
{
    // With a repeating FILE the line needs at least one file and has no upper limit. expects words
    // a missing file as "expects one or more image files" instead of the usage line.
    return {
        .name = kName,
        .summary = "decode configuration images into readable fields",
        .positional = {{"FILE", Arity::Repeating}},
        .description = "Decodes configuration images into readable fields. The kind of each file is taken from\n"
                       "its name (bank.bin, bankK1.bin, bankK2.bin), otherwise from its size (2048 bytes:\n"
                       "configuration block, 512 bytes: device-list table, any other: bank.bin).\n"
                       "\n"
                       "  bank.bin     offsets, the three serial ports as values and both device-ID lists\n"
                       "  bankK1.bin   every field, the ports per serial slot, the stored and the recomputed\n"
                       "               checksum with OK or MISMATCH\n"
                       "  bankK2.bin   both device-ID lists\n"
                       "\n"
                       "An image in a configuration's bin folder whose save was cut off (a killed process) is\n"
                       "read after that save is finished or undone, so the three images are always one set.\n",
        .exit_status = "0 every image is sound, 1 a file is missing, cannot be read or has a\n"
                       "wrong size or checksum, 2 wrong usage.\n",
        .run = &Run,
        .expects = "one or more image files",
    };
}
