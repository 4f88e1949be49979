// A ParGen.xml of any bytes through the image builder: a refused build leaves no image; an
// accepted one has images of the right sizes, a checksum that recomputes and bank.bin offsets
// that describe the file exactly.
#include "FuzzCheck.h"
#include "image/BankLayout.h"
#include "image/USaveBincc.h"
#include "settings/ParGenModel.h"

#include <QByteArray>

#include <cstdint>

using namespace Bank_Layout;

namespace {

quint32 U32(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

void Check_Images(const TBank_Images& images)
{
    FUZZ_CHECK(images.BankK1.size() == K1_Size);
    FUZZ_CHECK(images.BankK2.size() == K2_Size);
    FUZZ_CHECK(U32(images.BankK1, K1_Checksum) == BankK1_Checksum(images.BankK1));

    const QByteArray& bank = images.Bank;
    FUZZ_CHECK(bank.size() >= Bank_Header_Size);
    const quint32 settings = U32(bank, Bank_Offset_Settings);
    const quint32 list0 = U32(bank, Bank_Offset_List0);
    const quint32 list1 = U32(bank, Bank_Offset_List1);
    FUZZ_CHECK(settings <= list0 && list0 <= list1 && list1 <= static_cast<quint32>(bank.size()));
    if (bank.size() > Bank_Header_Size) {
        const auto count0 = static_cast<quint8>(bank[Bank_Port0_Count]);
        const auto count1 = static_cast<quint8>(bank[Bank_Port1_Count]);
        FUZZ_CHECK(list0 == Bank_Lists_Start);
        FUZZ_CHECK(list1 == list0 + count0);
        FUZZ_CHECK(static_cast<quint32>(bank.size()) == list1 + count1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TParGen_Texts texts;
    TBank_Images images;
    if (texts.Load_Bytes(bytes).ok() && Create_Banks(texts, images).ok()) {
        Check_Images(images);
    } else {
        FUZZ_CHECK(images.Bank.isEmpty() && images.BankK1.isEmpty() && images.BankK2.isEmpty());
    }

    // The dialog's reader on the same bytes: whatever it loads, it writes back a file that
    // reads back to the same values.
    TParGen_Raw raw;
    if (Read_ParGen_Raw_Bytes(bytes, raw).ok()) {
        const QByteArray written = ParGen_Xml_Bytes(ParGen_Values_From_Raw(raw));
        TParGen_Raw again;
        FUZZ_CHECK(Read_ParGen_Raw_Bytes(written, again).ok());
        FUZZ_CHECK(ParGen_Xml_Bytes(ParGen_Values_From_Raw(again)) == written);
    }
    return 0;
}
