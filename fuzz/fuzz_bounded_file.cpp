// The one file reader with its size limit: the first two bytes of the input give the limit, the
// rest is the file. A file within the limit reads back exactly; a larger one is refused with an
// error that names the file and the limit, and never hands out more than the limit.
#include "FuzzCheck.h"
#include "common/BoundedFile.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) {
        return 0;
    }
    const qint64 limit = static_cast<qint64>(data[0]) | (static_cast<qint64>(data[1]) << 8);
    const QByteArray content(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));

    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("input.bin"));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(content) == content.size());
    }

    const Bounded_Read read = Read_File_Bounded(path, limit);
    if (content.size() <= limit) {
        FUZZ_CHECK(read.ok());
        FUZZ_CHECK(read.bytes == content);
    } else {
        FUZZ_CHECK(read.status == Bounded_Read::Status::Too_Large);
        FUZZ_CHECK(read.bytes.isEmpty());
        FUZZ_CHECK(read.error.contains(path));
        FUZZ_CHECK(read.error.contains(Describe_File_Size(limit)));
    }
    // A folder under the same name is no file, whatever the limit.
    FUZZ_CHECK(Read_File_Bounded(folder.path(), limit).status == Bounded_Read::Status::Not_Regular);
    return 0;
}
