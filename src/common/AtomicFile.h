#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QString>

// Writes the whole file through a temporary file and a rename, so that a crash or a full disk
// leaves the previous file intact. Every step (open, write, commit) is checked.
Result Write_File_Atomically(const QString& path, const QByteArray& data);
