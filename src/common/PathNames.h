#pragma once

#include <QString>

// True when name can be used as one folder or file name inside another folder: not empty, no
// path separator, not "." or "..", no character the file system forbids in a name.
bool Is_Single_Path_Component(const QString& name);
