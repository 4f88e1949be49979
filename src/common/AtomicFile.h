#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QString>

// Whose file is written, which decides what a link at its path means (common/LinkSafety.h).
enum class Output_Kind
{
    Own_File,      // the program's own file: a link there is replaced, never written through
    Named_By_User, // a file the user chose: a link is followed as the kernel's protected rule allows
};

// Writes the whole file through a temporary file and a rename, so that a crash or a full disk
// leaves the previous file intact. Every step (open, write, commit) is checked.
Result Write_File_Atomically(const QString& path, const QByteArray& data, Output_Kind kind = Output_Kind::Own_File);
