#pragma once

#include "common/Result.h"

#include <QString>

// Links at the paths the program writes. Two rules, one place:
// - An output the user names (a report, an archive, a CSV file) follows a link only as the
//   kernel's protected-symlinks rule would: a link in a folder that is sticky and writable by
//   everyone (such as /tmp) is followed only when it belongs to the user, or to the folder's
//   owner. Otherwise another user could plant a link there and have us replace its target.
// - The program's own files (settings, images, history, Tessaly.xml) are never written through a
//   link at all.

// Success when writing to path may follow whatever links it is made of (each link on the way is
// checked); else the failure names the link and says why. Always success where links do not
// exist in this sense (Windows).
Result Check_Named_Output(const QString& path);

// True when path itself is a symbolic link (whether or not its target exists).
bool Is_Link(const QString& path);

// For the program's own files: a link at path is removed, so that the write that follows makes a
// regular file in its place and the link's target stays as it was. Success when path is no link.
Result Remove_Own_File_Link(const QString& path);
