#pragma once

#include <QByteArray>
#include <QtEndian>

// Where every field of the three image files lies. The builder writes by these offsets and the
// dump of sw58302-tool reads by them. All multi-byte values are little-endian, without gaps.
namespace Bank_Layout {

// bank.bin: three 32-bit offsets, a 14-byte setting block, then both device-ID lists.
constexpr int Bank_Offset_Settings = 0;
constexpr int Bank_Offset_List0 = 4;
constexpr int Bank_Offset_List1 = 8;
constexpr int Bank_Header_Size = 12;
constexpr int Bank_Port0_Baud = 12;
constexpr int Bank_Port0_Parity = 13;
constexpr int Bank_Port0_Count = 14;
constexpr int Bank_Port1_Baud = 15;
constexpr int Bank_Port1_Parity = 16;
constexpr int Bank_Port1_Count = 17;
constexpr int Bank_Master_Serial = 18;
constexpr int Bank_Master_Baud = 19;
constexpr int Bank_Master_Parity = 20;
constexpr int Bank_Master_TimeOut = 21; // 16 bits
constexpr int Bank_Port0_StopBits = 23;
constexpr int Bank_Port1_StopBits = 24;
constexpr int Bank_Master_StopBits = 25;
constexpr int Bank_Lists_Start = 26;

// bankK1.bin: the configuration block.
constexpr int K1_Size = 0x800;
constexpr int K1_Fixed_250000_A = 0x000;
constexpr int K1_Fixed_250000_B = 0x004;
constexpr int K1_Fixed_9600 = 0x00C;
constexpr int K1_Master_TimeOut = 0x020;
constexpr int K1_IP_Address = 0x028;
constexpr int K1_Subnet_Mask = 0x02C;
constexpr int K1_Gateway = 0x030;
constexpr int K1_Fixed_10000 = 0x034;
constexpr int K1_Fixed_10001_A = 0x036;
constexpr int K1_Fixed_10001_B = 0x038;
constexpr int K1_Slot_Baud = 0x190;     // six 32-bit entries, slot k at + 4k
constexpr int K1_Slot_Parity = 0x1A8;   // six bytes
constexpr int K1_Slot_StopBits = 0x1AE; // six bytes
constexpr int K1_Serial_Slots = 6;
constexpr int K1_Eights = 0x1B4; // eight bytes of 8
constexpr int K1_Eights_Count = 8;
constexpr int K1_Port_Flags = 0x53B; // bit 0: the master port uses slot 0 (else slot 3)
constexpr int K1_List1_Address = 0x690;
constexpr int K1_List2_Address = 0x694;
constexpr int K1_List1_Count = 0x6EC; // 16 bits
constexpr int K1_List2_Count = 0x6EE; // 16 bits
constexpr int K1_Checksum = 0x7FC;

constexpr quint32 List1_Device_Address = 0x80000; // first half of bankK2.bin on the device
constexpr quint32 List2_Device_Address = 0x80100; // second half
constexpr quint8 Port_Flag_Master_In_Slot0 = 0x01;

// bankK2.bin: two halves of 256 bytes, one byte per device ID, 0xFF where no ID is.
constexpr int K2_Size = 512;
constexpr int K2_Half = 256;
constexpr char K2_Empty = static_cast<char>(0xFF);

// The count byte of bank.bin holds at most 255, so a longer list cannot be described.
constexpr int Max_List_IDs = 255;

inline void Put_U32(QByteArray& bytes, int offset, quint32 value)
{
    qToLittleEndian<quint32>(value, bytes.data() + offset);
}

inline void Put_U16(QByteArray& bytes, int offset, quint16 value)
{
    qToLittleEndian<quint16>(value, bytes.data() + offset);
}

inline quint32 Get_U32(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

inline quint16 Get_U16(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

inline quint8 Get_U8(const QByteArray& bytes, int offset)
{
    return static_cast<quint8>(bytes.at(offset));
}

} // namespace Bank_Layout
