#include "common/FileStamp.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

File_Stamp Take_File_Stamp(const QString& path)
{
    const QFileInfo info(path);
    // Never opened unless a regular file: a FIFO would wait for a writer, a device never ends.
    if (!info.isFile()) {
        return {info.exists() || info.isSymLink(), QByteArrayLiteral("not a regular file")};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {true, QByteArrayLiteral("unreadable")};
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return {true, hash.result()};
}
