#pragma once

#include <QString>

// Small text rules shared by the readers of the program's files and answers.

// Removes every character with a code from 0 to 32 (blanks and control characters) at both
// ends. Unlike QString::trimmed it leaves other Unicode spaces alone and takes NUL and the
// other control characters too.
QString Trim_Control(const QString& text);

// Upper case for the ASCII letters a to z only; every other character stays as it is.
QString Ascii_Upper(const QString& text);
