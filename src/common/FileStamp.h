#pragma once

#include <QByteArray>
#include <QString>

// What a file was when a window read it, to notice later that another program (the tool, a
// colleague) changed, replaced or removed it meanwhile. The content's hash decides, not the
// time: two writes within one second of the file system's clock still differ.
struct File_Stamp
{
    bool exists = false;
    QByteArray hash;

    bool operator==(const File_Stamp&) const = default;
};

// Reads only a regular file; anything else gets a stamp of its own without being opened.
File_Stamp Take_File_Stamp(const QString& path);
