// The settings-file reader: any bytes give a state, and that state survives a write and a
// second read unchanged.
#include "FuzzCheck.h"
#include "configurations/ProgramSettings.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TProgram_Settings first;
    const Result read = Read_Program_Settings_Bytes(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), first);
    if (!read.ok()) {
        FUZZ_CHECK(read.kind() == Settings_Read::Unusable && !read.error().isEmpty());
        // An unusable file gives exactly the defaults of a first run.
        TProgram_Settings defaults;
        Apply_Settings_Defaults(defaults);
        FUZZ_CHECK(Program_Settings_Bytes(first) == Program_Settings_Bytes(defaults));
    }
    const QByteArray written = Program_Settings_Bytes(first);
    TProgram_Settings second;
    FUZZ_CHECK(Read_Program_Settings_Bytes(written, second).ok());
    FUZZ_CHECK(second.Conf_Name == first.Conf_Name);
    FUZZ_CHECK(second.Last_IP_Address == first.Last_IP_Address);
    FUZZ_CHECK(second.Language_Name == first.Language_Name);
    FUZZ_CHECK(second.Enable_Internet == first.Enable_Internet);
    FUZZ_CHECK(second.Enable_Update == first.Enable_Update);
    FUZZ_CHECK(second.Enable_Jump_Field_Tables == first.Enable_Jump_Field_Tables);
    FUZZ_CHECK(second.Double_Click_Auto_Size == first.Double_Click_Auto_Size);
    FUZZ_CHECK(Program_Settings_Bytes(second) == written);
    return 0;
}
