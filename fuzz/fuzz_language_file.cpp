// The language-file loader on raw bytes, in every encoding a byte-order mark can select.
#include "FuzzCheck.h"
#include "language/LanguageCheck.h"
#include "language/ULanguage.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TText_Table table;
    Load_Default_Texts(table);
    Load_Language_Bytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), table);
    // Whatever the file holds, every index a window reads stays valid.
    FUZZ_CHECK(table.Count() == TText_Table::Size);
    FUZZ_CHECK(table.Text_Count == TText_Table::Size);

    // The translators' check keeps at most its limit of findings and counts the rest.
    const Language_Check_Result result =
        Check_Language_Bytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    FUZZ_CHECK(result.findings.size() <= Language_Check_Result::Max_Findings);
    FUZZ_CHECK(result.findings_left_out == 0 || result.findings.size() == Language_Check_Result::Max_Findings);
    int kept_warnings = 0;
    for (const Language_Finding& finding : result.findings) {
        kept_warnings += finding.Is_Warning() ? 1 : 0;
    }
    FUZZ_CHECK(result.warnings == kept_warnings + result.warnings_left_out);
    FUZZ_CHECK(result.warnings_left_out <= result.findings_left_out);
    return 0;
}
