#include "archives/ArchiveEntryNames.h"

#ifdef SW58302_ARCHIVES

#ifndef _WIN32

Utf8_Archive_Names::Utf8_Archive_Names()
    : m_utf8(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0)))
{
    if (m_utf8) {
        m_previous = uselocale(m_utf8);
    }
}

Utf8_Archive_Names::~Utf8_Archive_Names()
{
    if (m_utf8) {
        uselocale(m_previous);
        freelocale(m_utf8);
    }
}

#else

Utf8_Archive_Names::Utf8_Archive_Names() = default;
Utf8_Archive_Names::~Utf8_Archive_Names() = default;

#endif

void Set_Entry_Path(archive_entry* entry, const QString& path)
{
#ifdef _WIN32
    // Given as UTF-8 only, the zip writer looks the name up in the system's code page, which fails
    // on letters outside it (Greek on a western system) and then crashes.
    archive_entry_copy_pathname_w(entry, path.toStdWString().c_str());
#else
    archive_entry_set_pathname_utf8(entry, path.toUtf8().constData());
#endif
}

QString Entry_Path(archive_entry* entry)
{
#ifdef _WIN32
    // The UTF-16 form is the one libarchive keeps here; the others exist only for names that the
    // system's code page can hold.
    if (const wchar_t* wide = archive_entry_pathname_w(entry)) {
        return QString::fromWCharArray(wide);
    }
#endif
    if (const char* utf8 = archive_entry_pathname_utf8(entry)) {
        return QString::fromUtf8(utf8);
    }
    if (const char* local = archive_entry_pathname(entry)) {
        return QString::fromLocal8Bit(local);
    }
    return {};
}

#endif
