// The address splitter: an accepted address has four parts that each read as 0 to 255.
#include "FuzzCheck.h"
#include "common/DecimalNumber.h"
#include "common/Ipv4Address.h"

#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString parts[4];
    if (Split_IP_Address(text, parts[0], parts[1], parts[2], parts[3])) {
        for (const QString& part : parts) {
            const std::optional<int> value = Parse_Decimal(part);
            FUZZ_CHECK(value && *value >= 0 && *value <= 255);
        }
    }
    return 0;
}
