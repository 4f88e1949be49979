#pragma once

#include <QString>
#include <QStringList>

// The numbered texts of every window. After each fill it holds exactly Text_Count (1200)
// entries; a language file only replaces entries.
class TText_Table
{
public:
    static constexpr int Size = 1200;

    // Text at index; every index a window reads is a fixed number below Size.
    const QString& operator[](int index) const { return m_entries.at(index); }
    int Count() const { return static_cast<int>(m_entries.size()); }
    int Text_Count = 0;

    void Clear() { m_entries.clear(); }
    void Append(const QString& text) { m_entries.append(text); }
    void Replace(int index, const QString& text) { m_entries[index] = text; }

private:
    QStringList m_entries;
};

// The one table of the run, created empty.
TText_Table& Text_Table();

// Empties the table and fills it with the 1200 English defaults.
void Load_Default_Texts();

// Replaces the entries that the file defines. A file that cannot be read changes nothing.
void Load_Language_File(const QString& path);
// The same for the bytes of a language file already in memory.
void Load_Language_Bytes(const QByteArray& bytes);

// Defaults, then the file of Language_Name in Language_Path; without that file Language_Name
// becomes "English" and English.lng is loaded when it exists. Then Qt's own texts are set to the
// language that the loaded table names (see QtTranslations.h).
void Load_Language();
