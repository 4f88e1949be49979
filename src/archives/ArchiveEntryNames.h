#pragma once

// Entry names between Qt and libarchive. Archives hold their names in UTF-8 (flagged so), on
// every system, whatever the locale or the system's code page. Only present when the program is
// built with libarchive.

#ifdef SW58302_ARCHIVES

#include <QString>

#include <archive_entry.h>

#ifndef _WIN32
#include <locale.h>
#endif

// Qt names files in UTF-8 whatever the locale; libarchive converts names through the locale's
// character set instead, which loses every non-ASCII name under the C locale (a program started
// without LANG). While one of these lives, libarchive works with a UTF-8 character set, on this
// thread only. Windows needs none: there libarchive converts through UTF-16.
class Utf8_Archive_Names
{
public:
    Utf8_Archive_Names();
    ~Utf8_Archive_Names();
    Utf8_Archive_Names(const Utf8_Archive_Names&) = delete;
    Utf8_Archive_Names& operator=(const Utf8_Archive_Names&) = delete;

private:
#ifndef _WIN32
    locale_t m_utf8;
    locale_t m_previous = static_cast<locale_t>(0);
#endif
};

// Gives an entry to be written its name.
void Set_Entry_Path(archive_entry* entry, const QString& path);

// The name of an entry read, empty when it has none.
QString Entry_Path(archive_entry* entry);

#endif
