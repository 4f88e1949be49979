#pragma once

#include <QByteArray>
#include <QString>

// Outcome of a file write: ok, or the reason it failed in words the user can read.
struct Write_Result
{
    bool ok = false;
    QString error;
};

// Writes the whole file through a temporary file and a rename, so that a crash or a full disk
// leaves the previous file intact. Every step (open, write, commit) is checked.
Write_Result Write_File_Atomically(const QString& path, const QByteArray& data);
