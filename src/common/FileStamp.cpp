#include "common/FileStamp.h"

#include <QCryptographicHash>
#include <QFile>

File_Stamp Take_File_Stamp(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return {true, hash.result()};
}
