// The version server's answer, whatever it holds: never read past a short text, and a newer
// version is only ever announced for a number above our own.
#include "FuzzCheck.h"
#include "common/PlainText.h"
#include "options/VersionCheck.h"

#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString answer = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const int version = Conv_Version(answer);
    FUZZ_CHECK(version >= -999 && version <= 9999);
    if (Is_Newer_Version(answer, QStringLiteral("2.100"))) {
        FUZZ_CHECK(Conv_Version(Trim_Control(answer)) > 2100);
    }
    return 0;
}
