#pragma once

#include "common/Result.h"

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

// Empties table and fills it with the 1200 English defaults.
void Load_Default_Texts(TText_Table& table);

// Replaces the entries that the file at path defines. A file that cannot be read changes
// nothing, and the result says why.
Result Load_Language_File(const QString& path, TText_Table& table);
// The same for the bytes of a language file already in memory.
void Load_Language_Bytes(const QByteArray& bytes, TText_Table& table);

// What Load_Language filled the table from.
struct Loaded_Language
{
    QString name; // the language the table now holds: name, or "English" when its file is missing
    Result read;  // why the file could not be read (the defaults stay then)
};

// Defaults, then the file name + ".lng" in folder; without that file (or with a name that is not
// a plain file name) the language becomes "English" and English.lng is loaded when it exists.
Loaded_Language Load_Language(const QString& folder, const QString& name, TText_Table& table);
