// The archive reader: any bytes are refused or give a configuration that only holds the files a
// configuration holds, each within its reader's limit and taken by its reader, and that packs and
// reads back unchanged.
#include "FuzzCheck.h"
#include "archives/ConfigurationArchive.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Configuration_Content content;
    const Configuration_Result read = Read_Configuration_Archive_Bytes(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), content);
    if (!read.ok()) {
        FUZZ_CHECK(read.message != 0);
        return 0;
    }
    FUZZ_CHECK(!content.folder.isEmpty());
    FUZZ_CHECK(content.folder != QLatin1String("..") && !content.folder.contains(u'/'));
    qint64 total = 0;
    for (auto file = content.files.cbegin(); file != content.files.cend(); ++file) {
        FUZZ_CHECK(Configuration_Files().contains(file.key()));
        FUZZ_CHECK(file.value().size() <= Configuration_File_Limit(file.key()));
        total += file.value().size();
    }
    FUZZ_CHECK(total <= Archive_Unpacked_Limit);
    // Every file is one the program's own reader takes.
    FUZZ_CHECK(Check_Configuration_Content(content, Configuration_Texts::Import_Failed).ok());
    QByteArray packed;
    FUZZ_CHECK(Configuration_Archive_Bytes(content, packed).ok());
    Configuration_Content again;
    FUZZ_CHECK(Read_Configuration_Archive_Bytes(packed, again).ok());
    FUZZ_CHECK(again.folder == content.folder);
    FUZZ_CHECK(again.files == content.files);
    return 0;
}
