#include "image/USaveBincc.h"

#include "common/AtomicFile.h"
#include "common/DecimalNumber.h"
#include "common/XmlDocument.h"
#include "image/BankLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <array>

using namespace Bank_Layout;

namespace {

// Element names of ParGen.xml that the builder reads.
constexpr const char* kDevice_Type = "Device_Type_Type";
constexpr const char* kMaster_Serial = "Port_Master_Serial";
constexpr const char* kMaster_TimeOut = "Port_Master_TO";
constexpr const char* kEnable_Gateway = "Ethernet_EN_GAT";
constexpr const char* kPort0_Devices = "Port_0_Devices";
constexpr const char* kPort1_Devices = "Port_1_Devices";

constexpr int kDefault_Baud_Index = 7;

struct Port_Elements
{
    const char* baud;
    const char* parity;
    const char* stop_bits;
};

constexpr Port_Elements kMaster_Port{"Port_Master_Baud", "Port_Master_Par", "Port_Master_StopBits"};
constexpr Port_Elements kSlave_Port0{"Port_0_Baud", "Port_0_Par", "Port_0_StopBits"};
constexpr Port_Elements kSlave_Port1{"Port_1_Baud", "Port_1_Par", "Port_1_StopBits"};

// Serial slot of each port and which slave port's list fills which half of the device-list table.
struct Placement
{
    bool master_in_slot0;
    int master_slot;
    int port0_slot;
    int port1_slot;
    const char* first_list;
    const char* second_list;
};

constexpr Placement kThree_RS485{true, 0, 2, 3, kPort0_Devices, kPort1_Devices};
constexpr Placement kRS485_Master{true, 0, 3, 2, kPort1_Devices, kPort0_Devices};
constexpr Placement kRS232_Master{false, 3, 0, 2, kPort1_Devices, kPort0_Devices};

const Placement& Choose_Placement(const TParGen_Texts& pargen)
{
    // Both choices compare the exact text: "02" or " 2" is not the three-RS485 variant.
    if (pargen.Text(kDevice_Type) == QStringLiteral("2")) {
        return kThree_RS485;
    }
    if (pargen.Text(kMaster_Serial) == QStringLiteral("1")) {
        return kRS485_Master;
    }
    return kRS232_Master;
}

void Append_Byte(QByteArray& bytes, int value)
{
    bytes.append(static_cast<char>(value & 0xFF));
}

void Put_Octets(const TParGen_Texts& pargen, QByteArray& block, int offset, const std::array<const char*, 4>& names,
                const std::array<int, 4>& defaults)
{
    for (int i = 0; i < 4; ++i) {
        block[offset + i] = static_cast<char>(pargen.Integer(names[i], defaults[i]) & 0xFF);
    }
}

void Compile_Port(const TParGen_Texts& pargen, const Port_Elements& port, int slot, QByteArray& block)
{
    Put_U32(block, K1_Slot_Baud + 4 * slot, Device_Baud_Rate(pargen.Integer(port.baud, kDefault_Baud_Index)));
    block[K1_Slot_Parity + slot] = static_cast<char>(Device_Parity(pargen.Integer(port.parity, 0)));
    block[K1_Slot_StopBits + slot] = static_cast<char>(Device_Stop_Bits(pargen.Integer(port.stop_bits, 0)));
}

void Compile_List(const TParGen_Texts& pargen, const char* list_name, QByteArray& table, int half, QByteArray& block,
                  int count_offset)
{
    const QStringList ids = pargen.List(list_name);
    quint16 count = 0;
    for (qsizetype j = 0; j < ids.size() && j < K2_Half; ++j) {
        table[half * K2_Half + static_cast<int>(j)] = static_cast<char>(Parse_Decimal_Or(ids[j], 0xFF) & 0xFF);
        ++count;
    }
    Put_U16(block, count_offset, count);
}

Build_Result Check_List_Length(const TParGen_Texts& pargen, const char* list_name)
{
    const qsizetype length = pargen.List(list_name).size();
    if (length > Max_List_IDs) {
        return {false, QStringLiteral("%1 holds %2 device IDs; the configuration images hold at most %3 per list")
                           .arg(QString::fromLatin1(list_name))
                           .arg(length)
                           .arg(Max_List_IDs)};
    }
    return {true, {}};
}

} // namespace

Build_Result TParGen_Texts::Load(const QString& path)
{
    m_raw = TParGen_Raw();
    QString error;
    const ParGen_Load load = Read_ParGen_Raw_File(path, m_raw, error);
    m_exists = load != ParGen_Load::No_File;
    return {load != ParGen_Load::Malformed, error, load == ParGen_Load::Malformed};
}

Build_Result TParGen_Texts::Load_Bytes(const QByteArray& bytes)
{
    m_raw = TParGen_Raw();
    m_exists = true;
    QString error;
    const ParGen_Load load = Read_ParGen_Raw_Bytes(bytes, m_raw, error);
    return {load != ParGen_Load::Malformed, error, load == ParGen_Load::Malformed};
}

std::optional<QString> TParGen_Texts::Text(const char* name) const
{
    return m_raw.Text(QString::fromLatin1(name));
}

int TParGen_Texts::Integer(const char* name, int fallback) const
{
    const std::optional<QString> text = Text(name);
    return text ? Parse_Decimal_Or(*text, fallback) : fallback;
}

QStringList TParGen_Texts::List(const char* name) const
{
    const QString list = QString::fromLatin1(name);
    if (list == QLatin1String("Port_0_Devices")) {
        return m_raw.Port_0_Devices;
    }
    if (list == QLatin1String("Port_1_Devices")) {
        return m_raw.Port_1_Devices;
    }
    return {};
}

quint32 Device_Baud_Rate(int baud_index)
{
    static constexpr std::array<quint32, 8> kRates{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    if (baud_index < 0 || baud_index >= static_cast<int>(kRates.size())) {
        return 115200;
    }
    return kRates[static_cast<size_t>(baud_index)];
}

quint8 Device_Parity(int parity_index)
{
    // The device counts odd before even.
    switch (parity_index) {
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
    return stop_bits_index > 0 ? 2 : 0;
}

void Compile_Bank(const TParGen_Texts& pargen, QByteArray& bank)
{
    bank = QByteArray(Bank_Header_Size, '\0');
    Put_U32(bank, Bank_Offset_Settings, Bank_Header_Size);
    if (!pargen.Exists()) {
        Put_U32(bank, Bank_Offset_List0, Bank_Header_Size);
        Put_U32(bank, Bank_Offset_List1, Bank_Header_Size);
        return;
    }
    // The compact image carries the list indices exactly as the settings dialog stores them.
    const QStringList port0_ids = pargen.List(kPort0_Devices);
    const QStringList port1_ids = pargen.List(kPort1_Devices);
    Append_Byte(bank, pargen.Integer(kSlave_Port0.baud, kDefault_Baud_Index));
    Append_Byte(bank, pargen.Integer(kSlave_Port0.parity, 0));
    Append_Byte(bank, static_cast<int>(port0_ids.size()));
    Append_Byte(bank, pargen.Integer(kSlave_Port1.baud, kDefault_Baud_Index));
    Append_Byte(bank, pargen.Integer(kSlave_Port1.parity, 0));
    Append_Byte(bank, static_cast<int>(port1_ids.size()));
    Append_Byte(bank, pargen.Integer(kMaster_Serial, 0));
    Append_Byte(bank, pargen.Integer(kMaster_Port.baud, kDefault_Baud_Index));
    Append_Byte(bank, pargen.Integer(kMaster_Port.parity, 0));
    const int time_out = pargen.Integer(kMaster_TimeOut, 0);
    Append_Byte(bank, time_out);
    Append_Byte(bank, time_out >> 8);
    Append_Byte(bank, pargen.Integer(kSlave_Port0.stop_bits, 0));
    Append_Byte(bank, pargen.Integer(kSlave_Port1.stop_bits, 0));
    Append_Byte(bank, pargen.Integer(kMaster_Port.stop_bits, 0));

    Put_U32(bank, Bank_Offset_List0, static_cast<quint32>(bank.size()));
    for (const QString& id : port0_ids) {
        Append_Byte(bank, Parse_Decimal_Or(id, 0));
    }
    Put_U32(bank, Bank_Offset_List1, static_cast<quint32>(bank.size()));
    for (const QString& id : port1_ids) {
        Append_Byte(bank, Parse_Decimal_Or(id, 0));
    }
}

void Set_BankK1_Defaults(QByteArray& block)
{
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
    table = QByteArray(K2_Size, K2_Empty);
    if (!pargen.Exists()) {
        return;
    }
    const Placement& placement = Choose_Placement(pargen);
    block[K1_Port_Flags] = static_cast<char>(placement.master_in_slot0 ? Port_Flag_Master_In_Slot0 : 0);
    Compile_Port(pargen, kMaster_Port, placement.master_slot, block);
    Compile_Port(pargen, kSlave_Port0, placement.port0_slot, block);
    Compile_Port(pargen, kSlave_Port1, placement.port1_slot, block);

    Put_U32(block, K1_Master_TimeOut, static_cast<quint32>(pargen.Integer(kMaster_TimeOut, 1000)));

    Compile_List(pargen, placement.first_list, table, 0, block, K1_List1_Count);
    Compile_List(pargen, placement.second_list, table, 1, block, K1_List2_Count);

    Put_Octets(pargen, block, K1_IP_Address, {"Ethernet_IP1", "Ethernet_IP2", "Ethernet_IP3", "Ethernet_IP4"},
               {192, 168, 0, 10});
    Put_Octets(pargen, block, K1_Subnet_Mask, {"Ethernet_SM1", "Ethernet_SM2", "Ethernet_SM3", "Ethernet_SM4"},
               {255, 255, 255, 0});
    if (pargen.Text(kEnable_Gateway) == QStringLiteral("1")) {
        Put_Octets(pargen, block, K1_Gateway, {"Ethernet_GAT1", "Ethernet_GAT2", "Ethernet_GAT3", "Ethernet_GAT4"},
                   {192, 168, 0, 1});
    } else {
        Put_U32(block, K1_Gateway, 0xFFFFFFFFu);
    }
}

quint32 BankK1_Checksum(const QByteArray& block)
{
    quint32 sum = 0;
    for (int i = 0; i < K1_Checksum && i < block.size(); ++i) {
        sum += static_cast<quint8>(block[i]);
    }
    return sum;
}

void Seal_BankK1(QByteArray& block, QByteArray& sealed)
{
    Put_U32(block, K1_Checksum, BankK1_Checksum(block));
    sealed = block;
}

Build_Result Create_Banks(const QString& pargen_file, TBank_Images& images)
{
    images = TBank_Images();
    TParGen_Texts pargen;
    Build_Result loaded = pargen.Load(pargen_file);
    if (!loaded.ok) {
        return loaded;
    }
    return Create_Banks(pargen, images);
}

Build_Result Create_Banks(const TParGen_Texts& pargen, TBank_Images& images)
{
    images = TBank_Images();
    for (const char* list_name : {kPort0_Devices, kPort1_Devices}) {
        Build_Result checked = Check_List_Length(pargen, list_name);
        if (!checked.ok) {
            return checked;
        }
    }
    Compile_Bank(pargen, images.Bank);
    Set_BankK1_Defaults(images.BankK1_Block);
    Compile_BankK1(pargen, images.BankK1_Block, images.BankK2);
    Put_U32(images.BankK1_Block, K1_List1_Address, List1_Device_Address);
    Put_U32(images.BankK1_Block, K1_List2_Address, List2_Device_Address);
    Seal_BankK1(images.BankK1_Block, images.BankK1);
    return {true, {}};
}

namespace {

using Image_File = std::pair<QString, const QByteArray*>;

// The three images replace the previous three together or not at all: a device must never get a
// set of new and old images. All three are written beside their targets first; then each target
// is moved aside and the new file put in its place, and a failure there moves every target back.
Build_Result Replace_Image_Set(const QDir& bin, const std::array<Image_File, 3>& files)
{
    const auto temporary = [&bin](const QString& name) {
        return bin.filePath(name + QStringLiteral(".new"));
    };
    const auto backup = [&bin](const QString& name) {
        return bin.filePath(name + QStringLiteral(".old"));
    };
    const auto remove_temporaries = [&] {
        for (const auto& [name, bytes] : files) {
            QFile::remove(temporary(name));
        }
    };

    for (const auto& [name, bytes] : files) {
        QFile::remove(temporary(name));
        const Write_Result written = Write_File_Atomically(temporary(name), *bytes);
        if (!written.ok) {
            remove_temporaries();
            return {
                false,
                QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(bin.filePath(name)), written.error)};
        }
    }

    struct Replaced
    {
        QString target;
        QString backup;
        bool had_previous = false;
    };
    QList<Replaced> done;
    const auto roll_back = [&done] {
        for (auto it = done.crbegin(); it != done.crend(); ++it) {
            QFile::remove(it->target);
            if (it->had_previous) {
                QFile::rename(it->backup, it->target);
            }
        }
    };

    for (const auto& [name, bytes] : files) {
        Replaced step{bin.filePath(name), backup(name), false};
        const QFileInfo target(step.target);
        QString failure;
        if (target.exists() && !target.isFile()) {
            failure = QStringLiteral("it is not a file");
        } else {
            if (target.exists()) {
                QFile::remove(step.backup);
                step.had_previous = QFile::rename(step.target, step.backup);
                if (!step.had_previous) {
                    failure = QStringLiteral("the previous file cannot be moved aside");
                }
            }
            if (failure.isEmpty() && !QFile::rename(temporary(name), step.target)) {
                failure = QStringLiteral("the new file cannot take its place");
                if (step.had_previous) {
                    QFile::rename(step.backup, step.target);
                }
            }
        }
        if (!failure.isEmpty()) {
            roll_back();
            remove_temporaries();
            return {false, QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(step.target), failure)};
        }
        done.append(step);
    }
    for (const Replaced& step : done) {
        if (step.had_previous) {
            QFile::remove(step.backup);
        }
    }
    return {true, {}};
}

} // namespace

Build_Result Save_Banks(const QString& conf_path, const TBank_Images& images)
{
    if (images.BankK1.size() != K1_Size || images.BankK2.size() != K2_Size || images.Bank.size() < Bank_Header_Size) {
        return {false, QStringLiteral("The configuration images have not been built")};
    }
    const QDir conf(conf_path);
    if (conf_path.isEmpty() || !conf.exists()) {
        return {false, QStringLiteral("The configuration folder %1 does not exist").arg(conf_path)};
    }
    const QString bin_name = QStringLiteral("bin");
    if (!conf.exists(bin_name) && !conf.mkdir(bin_name)) {
        return {false, QStringLiteral("Cannot create the folder %1").arg(conf.filePath(bin_name))};
    }
    const QDir bin(conf.filePath(bin_name));
    return Replace_Image_Set(bin, {{
                                      {QStringLiteral("bank.bin"), &images.Bank},
                                      {QStringLiteral("bankK1.bin"), &images.BankK1},
                                      {QStringLiteral("bankK2.bin"), &images.BankK2},
                                  }});
}

Build_Result Build_Configuration_Images(const QString& conf_path, const QString& pargen_file)
{
    TBank_Images images;
    const Build_Result built = Create_Banks(pargen_file, images);
    if (!built.ok) {
        return built;
    }
    return Save_Banks(conf_path, images);
}
