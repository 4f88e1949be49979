// The language-file loader on raw bytes, in every encoding a byte-order mark can select.
#include "FuzzCheck.h"
#include "language/ULanguage.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Load_Default_Texts();
    Load_Language_Bytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    // Whatever the file holds, every index a window reads stays valid.
    FUZZ_CHECK(Text_Table().Count() == TText_Table::Size);
    FUZZ_CHECK(Text_Table().Text_Count == TText_Table::Size);
    return 0;
}
