/*
 * Builds the three configuration images from a ParGen.xml and writes them into the configuration's
 * bin folder. TParGen_Texts loads the raw texts and hands out each element as text, integer or
 * list, with a fallback when an element is missing or does not parse. Compile_Bank lays out the
 * compact bank.bin. Set_BankK1_Defaults, Compile_BankK1 and Seal_BankK1 must run in that order on
 * one block, because the last sums the finished block into its checksum. Create_Banks checks the
 * list lengths before it builds anything, Save_Banks checks the sizes and the folder before it
 * replaces the files together, and Build_Configuration_Images holds the folder lock around both.
 */
#include "image/USaveBincc.h"

#include "common/ConfigurationWork.h"
#include "common/DecimalNumber.h"
#include "common/FolderLock.h"
#include "common/ImageFiles.h"
#include "common/XmlDocument.h"
#include "image/BankLayout.h"

#include <QDir>
#include <QFileInfo>

#include <array>

using namespace Bank_Layout;

namespace {

using F = ParGen_Field;

// The elements of one serial port.
struct Port_Fields
{
    ParGen_Field baud;
    ParGen_Field parity;
    ParGen_Field stop_bits;
};

// Compile_Bank and Compile_BankK1 both read these, so each port's baud, parity and stop-bit
// elements are named in one place.
constexpr Port_Fields kMasterPort{F::Port_Master_Baud, F::Port_Master_Par, F::Port_Master_StopBits};
constexpr Port_Fields kSlavePort0{F::Port_0_Baud, F::Port_0_Par, F::Port_0_StopBits};
constexpr Port_Fields kSlavePort1{F::Port_1_Baud, F::Port_1_Par, F::Port_1_StopBits};

// What a device ID that does not parse becomes: 0 in the compact image; in the device-list table
// it keeps the table's empty byte.
constexpr int kBankUnparsedId = 0;

// Serial slot of each port and which slave port's list fills which half of the device-list table.
struct Placement
{
    // Becomes bit 0 of K1_Port_Flags.
    bool master_in_slot0;
    int master_slot;
    int port0_slot;
    int port1_slot;
    // first_list fills bytes 0-255 of bankK2.bin and its count goes to K1_List1_Count; second_list
    // fills bytes 256-511 and its count goes to K1_List2_Count.
    ParGen_Field first_list;
    ParGen_Field second_list;
};

constexpr Placement kThreeRS485{true, 0, 2, 3, F::Port_0_Devices, F::Port_1_Devices};
// The two master variants put port 1's list in the first half. The RS232 variant also moves the
// master to slot 3 and port 0 to slot 0.
constexpr Placement kRS485Master{true, 0, 3, 2, F::Port_1_Devices, F::Port_0_Devices};
constexpr Placement kRS232Master{false, 3, 0, 2, F::Port_1_Devices, F::Port_0_Devices};

// Device_Type_Type is tested before Port_Master_Serial, so "2" there wins whatever the master
// serial holds. A missing element is an empty optional and never equals the text, so with both
// elements missing the result is kRS232Master.
const Placement& Choose_Placement(const TParGen_Texts& pargen)
{
    // Both choices compare the exact text: "02" or " 2" is not the three-RS485 variant.
    if (pargen.Text(F::Device_Type_Type) == QStringLiteral("2")) {
        return kThreeRS485;
    }
    if (pargen.Text(F::Port_Master_Serial) == QStringLiteral("1")) {
        return kRS485Master;
    }
    return kRS232Master;
}

// A value of the compact image: the list index as stored, with bank.bin's own default.
int Bank_Value(const TParGen_Texts& pargen, ParGen_Field field)
{
    // Unlike TParGen_Texts::Integer(field), the fallback here is Bank_Default_Text parsed, and 0
    // when that default itself does not parse.
    return pargen.Integer(field, Parse_Decimal_Or(Bank_Default_Text(field), 0));
}

void Append_Byte(QByteArray& bytes, int value)
{
    // Only the low 8 bits are kept, so 300 is stored as 44.
    bytes.append(static_cast<char>(value & 0xFF));
}

void Put_Octets(const TParGen_Texts& pargen, QByteArray& block, int offset, const ParGen_Octets& fields)
{
    // Each of the four fields is parsed with its missing-element default, and its low byte goes to
    // offset + i in field order.
    for (int i = 0; i < 4; ++i) {
        block[offset + i] = static_cast<char>(pargen.Integer(fields[static_cast<size_t>(i)]) & 0xFF);
    }
}

void Compile_Port(const TParGen_Texts& pargen, const Port_Fields& port, int slot, QByteArray& block)
{
    // Slot k's baud lies at K1_Slot_Baud + 4k (slot 3 at 0x19C), while parity and stop bits take
    // one byte each at 0x1A8 + k and 0x1AE + k. The stored indices are turned into device values
    // first.
    Put_U32(block, K1_Slot_Baud + 4 * slot, Device_Baud_Rate(pargen.Integer(port.baud)));
    block[K1_Slot_Parity + slot] = static_cast<char>(Device_Parity(pargen.Integer(port.parity)));
    block[K1_Slot_StopBits + slot] = static_cast<char>(Device_Stop_Bits(pargen.Integer(port.stop_bits)));
}

void Compile_List(const TParGen_Texts& pargen, ParGen_Field list_field, QByteArray& table, int half, QByteArray& block,
                  int count_offset)
{
    const QStringList ids = pargen.List(list_field);
    quint16 count = 0;
    // An ID that does not parse becomes 0xFF, the same byte as K2_Empty, but it is still counted.
    // Entries past the count keep 0xFF from the table's initialisation.
    for (qsizetype j = 0; j < ids.size() && j < K2_Half; ++j) {
        table[half * K2_Half + static_cast<int>(j)] = static_cast<char>(Parse_Decimal_Or(ids[j], 0xFF) & 0xFF);
        ++count;
    }
    Put_U16(block, count_offset, count);
}

Result Check_List_Length(const TParGen_Texts& pargen, ParGen_Field list_field)
{
    const qsizetype length = pargen.List(list_field).size();
    // 255 IDs pass and 256 are refused, because bank.bin keeps each count in one byte.
    if (length > Max_List_IDs) {
        return Result::Failure(
            QStringLiteral("%1 holds %2 device IDs; the configuration images hold at most %3 per list")
                .arg(QString::fromLatin1(Element_Name(list_field)))
                .arg(length)
                .arg(Max_List_IDs));
    }
    return {};
}

} // namespace

Result TParGen_Texts::Load(const QString& path)
{
    // Both members are reset before reading, so a failed load leaves no texts from an earlier
    // load. The reader's own message is kept and only given the kind Settings_Damaged.
    m_raw = TParGen_Raw();
    m_exists = false;
    const Result read = Read_ParGen_Raw_File(path, m_raw, &m_exists);
    if (!read.ok()) {
        return Result::Failure(read.error(), Build_Failure::Settings_Damaged);
    }
    return {};
}

Result TParGen_Texts::Load_Bytes(const QByteArray& bytes)
{
    m_raw = TParGen_Raw();
    // Bytes in memory always count as an existing file.
    m_exists = true;
    const Result read = Read_ParGen_Raw_Bytes(bytes, m_raw);
    if (!read.ok()) {
        return Result::Failure(read.error(), Build_Failure::Settings_Damaged);
    }
    return {};
}

std::optional<QString> TParGen_Texts::Text(ParGen_Field field) const
{
    return m_raw.Text(field);
}

int TParGen_Texts::Integer(ParGen_Field field, int fallback) const
{
    const std::optional<QString> text = Text(field);
    // A present text that does not parse also falls back: "abc" gives fallback just as a missing
    // element does.
    return text ? Parse_Decimal_Or(*text, fallback) : fallback;
}

int TParGen_Texts::Integer(ParGen_Field field) const
{
    // The fallback is the missing-element default parsed, and 0 when that default does not parse.
    return Integer(field, Parse_Decimal_Or(Default_Missing_Text(field), 0));
}

QStringList TParGen_Texts::List(ParGen_Field field) const
{
    return m_raw.List(field);
}

quint32 Device_Baud_Rate(int baud_index)
{
    static constexpr std::array<quint32, 8> kRates{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    // Indices 0 to 7 pick from the table, so 3 gives 9600. Any other index, negative ones
    // included, gives 115200.
    if (baud_index < 0 || baud_index >= static_cast<int>(kRates.size())) {
        return 115200;
    }
    return kRates[static_cast<size_t>(baud_index)];
}

quint8 Device_Parity(int parity_index)
{
    // The device counts odd before even.
    switch (parity_index) {
    // Only 1 and 2 are swapped. Every other index passes through as its low byte, so 0 stays 0 and
    // 3 stays 3.
    case 1:
        return 2;
    case 2:
        return 1;
    default:
        return static_cast<quint8>(parity_index & 0xFF);
    }
}

quint8 Device_Stop_Bits(int stop_bits_index)
{
    // Any positive index gives 2, and zero or a negative index gives 0.
    return stop_bits_index > 0 ? 2 : 0;
}

void Compile_Bank(const TParGen_Texts& pargen, QByteArray& bank)
{
    // The settings offset is always 12. With no ParGen.xml, both list offsets are 12 as well and
    // the file is only the 12-byte header, which Save_Banks still accepts.
    bank = QByteArray(Bank_Header_Size, '\0');
    Put_U32(bank, Bank_Offset_Settings, Bank_Header_Size);
    if (!pargen.Exists()) {
        Put_U32(bank, Bank_Offset_List0, Bank_Header_Size);
        Put_U32(bank, Bank_Offset_List1, Bank_Header_Size);
        return;
    }
    // The compact image carries the list indices exactly as the settings dialog stores them.
    const QStringList port0_ids = pargen.List(F::Port_0_Devices);
    const QStringList port1_ids = pargen.List(F::Port_1_Devices);
    // Each Append_Byte adds one byte, so the order of these calls is the layout: they fill offsets
    // 12 to 25, Bank_Port0_Baud to Bank_Master_StopBits. The list sizes fit in their byte only
    // because Create_Banks has already run Check_List_Length.
    Append_Byte(bank, Bank_Value(pargen, kSlavePort0.baud));
    Append_Byte(bank, Bank_Value(pargen, kSlavePort0.parity));
    Append_Byte(bank, static_cast<int>(port0_ids.size()));
    Append_Byte(bank, Bank_Value(pargen, kSlavePort1.baud));
    Append_Byte(bank, Bank_Value(pargen, kSlavePort1.parity));
    Append_Byte(bank, static_cast<int>(port1_ids.size()));
    Append_Byte(bank, Bank_Value(pargen, F::Port_Master_Serial));
    Append_Byte(bank, Bank_Value(pargen, kMasterPort.baud));
    Append_Byte(bank, Bank_Value(pargen, kMasterPort.parity));
    // The time-out is stored low byte first: 1000 (0x3E8) becomes 0xE8, 0x03.
    const int time_out = Bank_Value(pargen, F::Port_Master_TO);
    Append_Byte(bank, time_out);
    Append_Byte(bank, time_out >> 8);
    Append_Byte(bank, Bank_Value(pargen, kSlavePort0.stop_bits));
    Append_Byte(bank, Bank_Value(pargen, kSlavePort1.stop_bits));
    Append_Byte(bank, Bank_Value(pargen, kMasterPort.stop_bits));

    // After the 14 setting bytes the size is 26 (Bank_Lists_Start). With 3 IDs on port 0, list 1
    // then starts at 29.
    Put_U32(bank, Bank_Offset_List0, static_cast<quint32>(bank.size()));
    for (const QString& id : port0_ids) {
        // Here an ID that does not parse becomes 0; in bankK2.bin it becomes 0xFF.
        Append_Byte(bank, Parse_Decimal_Or(id, kBankUnparsedId));
    }
    Put_U32(bank, Bank_Offset_List1, static_cast<quint32>(bank.size()));
    for (const QString& id : port1_ids) {
        Append_Byte(bank, Parse_Decimal_Or(id, kBankUnparsedId));
    }
}

void Set_BankK1_Defaults(QByteArray& block)
{
    // Every byte not set below stays 0. The twelve address bytes run across K1_IP_Address,
    // K1_Subnet_Mask and K1_Gateway, four each; Compile_BankK1 overwrites all three when settings
    // exist.
    block = QByteArray(K1_Size, '\0');
    Put_U32(block, K1_Fixed_250000_A, 250000);
    Put_U32(block, K1_Fixed_250000_B, 250000);
    Put_U32(block, K1_Fixed_9600, 9600);
    const std::array<quint8, 12> addresses{192, 168, 2, 205, 255, 255, 255, 0, 255, 255, 255, 255};
    for (int i = 0; i < static_cast<int>(addresses.size()); ++i) {
        block[K1_IP_Address + i] = static_cast<char>(addresses[static_cast<size_t>(i)]);
    }
    Put_U16(block, K1_Fixed_10000, 10000);
    Put_U16(block, K1_Fixed_10001_A, 10001);
    Put_U16(block, K1_Fixed_10001_B, 10001);
    for (int i = 0; i < K1_Eights_Count; ++i) {
        block[K1_Eights + i] = 8;
    }
}

void Compile_BankK1(const TParGen_Texts& pargen, QByteArray& block, QByteArray& table)
{
    // The table is reset even without settings, so it is then 512 bytes of 0xFF. The block must
    // already be K1_Size bytes from Set_BankK1_Defaults, because Put_U32 writes in place without
    // growing it.
    table = QByteArray(K2_Size, K2_Empty);
    if (!pargen.Exists()) {
        return;
    }
    const Placement& placement = Choose_Placement(pargen);
    block[K1_Port_Flags] = static_cast<char>(placement.master_in_slot0 ? Port_Flag_Master_In_Slot0 : 0);
    Compile_Port(pargen, kMasterPort, placement.master_slot, block);
    Compile_Port(pargen, kSlavePort0, placement.port0_slot, block);
    Compile_Port(pargen, kSlavePort1, placement.port1_slot, block);

    // Unlike the 16-bit value in bank.bin, this is 32 bits and uses the missing-element default,
    // not Bank_Default_Text.
    Put_U32(block, K1_Master_TimeOut, static_cast<quint32>(pargen.Integer(F::Port_Master_TO)));

    Compile_List(pargen, placement.first_list, table, 0, block, K1_List1_Count);
    Compile_List(pargen, placement.second_list, table, 1, block, K1_List2_Count);

    Put_Octets(pargen, block, K1_IP_Address, ParGen_IP_Fields);
    Put_Octets(pargen, block, K1_Subnet_Mask, ParGen_SM_Fields);
    // Only the exact text "1" enables the gateway. Anything else, or a missing element, stores
    // four 0xFF bytes.
    if (pargen.Text(F::Ethernet_EN_GAT) == QStringLiteral("1")) {
        Put_Octets(pargen, block, K1_Gateway, ParGen_GAT_Fields);
    } else {
        Put_U32(block, K1_Gateway, 0xFFFFFFFFu);
    }
}

quint32 BankK1_Checksum(const QByteArray& block)
{
    // At most 2044 bytes of 255 are summed (521220), so the sum cannot overflow. A shorter block
    // sums only what it has.
    quint32 sum = 0;
    for (int i = 0; i < K1_Checksum && i < block.size(); ++i) {
        sum += static_cast<quint8>(block[i]);
    }
    return sum;
}

void Seal_BankK1(QByteArray& block, QByteArray& sealed)
{
    // The checksum lies at 0x7FC, outside the summed range, so sealing again gives the same sum.
    // BankK1 is taken after the checksum is written.
    Put_U32(block, K1_Checksum, BankK1_Checksum(block));
    sealed = block;
}

Result Create_Banks(const QString& pargen_file, TBank_Images& images)
{
    // Cleared first, so every early return leaves the images empty.
    images = TBank_Images();
    TParGen_Texts pargen;
    const Result loaded = pargen.Load(pargen_file);
    if (!loaded.ok()) {
        return loaded;
    }
    return Create_Banks(pargen, images);
}

Result Create_Banks(const TParGen_Texts& pargen, TBank_Images& images)
{
    images = TBank_Images();
    // Both lists are checked before any byte is built, and port 0's list is reported if both are
    // too long.
    for (const ParGen_Field list_field : {F::Port_0_Devices, F::Port_1_Devices}) {
        const Result checked = Check_List_Length(pargen, list_field);
        if (!checked.ok()) {
            return checked;
        }
    }
    Compile_Bank(pargen, images.Bank);
    Set_BankK1_Defaults(images.BankK1_Block);
    Compile_BankK1(pargen, images.BankK1_Block, images.BankK2);
    // Written after Compile_BankK1 and before Seal_BankK1, so the addresses are covered by the
    // checksum. They are written even when no ParGen.xml exists.
    Put_U32(images.BankK1_Block, K1_List1_Address, List1_Device_Address);
    Put_U32(images.BankK1_Block, K1_List2_Address, List2_Device_Address);
    Seal_BankK1(images.BankK1_Block, images.BankK1);
    return {};
}

Result Save_Banks(const QString& conf_path, const TBank_Images& images)
{
    // A default TBank_Images or one cleared by a failed Create_Banks has empty arrays and is
    // refused here.
    if (images.BankK1.size() != K1_Size || images.BankK2.size() != K2_Size || images.Bank.size() < Bank_Header_Size) {
        return Result::Failure(QStringLiteral("The configuration images have not been built"));
    }
    const QDir conf(conf_path);
    // The empty path is refused on its own because QDir("") names the current folder, which
    // exists.
    if (conf_path.isEmpty() || !conf.exists()) {
        return Result::Failure(QStringLiteral("The configuration folder %1 does not exist").arg(conf_path));
    }
    const QString bin = Image_Folder(conf_path);
    // mkdir creates only one level, which is enough because conf_path was checked to exist above.
    if (!QFileInfo(bin).isDir() && !QDir().mkdir(bin)) {
        return Result::Failure(QStringLiteral("Cannot create the folder %1").arg(bin));
    }
    // Together or not at all, also when this process is killed half-way (common/ImageFiles.h).
    return Replace_Image_Files(conf_path, {images.Bank, images.BankK1, images.BankK2});
}

Result Build_Configuration_Images(const QString& conf_path, const QString& pargen_file, Image_Work work)
{
    // The settings read and the images written as one step: no other writer in between.
    Folder_Lock lock(conf_path);
    if (const Result locked = lock.Acquire(); !locked.ok()) {
        return locked;
    }
    // An updater may be reading the images this moment.
    if (work == Image_Work::Refused_While_Held) {
        // With Held_By_Caller the check is skipped, since the caller's own update is what holds
        // the configuration.
        if (const Result frozen = Check_Not_Frozen(conf_path); !frozen.ok()) {
            return frozen;
        }
    }
    TBank_Images images;
    // ParGen.xml is read again here, inside the lock, so the images match the file as it stands
    // now.
    const Result built = Create_Banks(pargen_file, images);
    if (!built.ok()) {
        return built;
    }
    return Save_Banks(conf_path, images);
}
