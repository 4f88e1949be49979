#include "language/ULanguage.h"

#include "common/BoundedFile.h"
#include "common/PathNames.h"
#include "language/DefaultTexts.h"
#include "language/LanguageFile.h"

#include <QDir>
#include <QFileInfo>

void Load_Default_Texts(TText_Table& table)
{
    table.Clear();
    int next = 0;
    for (const Default_Text& entry : Default_Texts()) {
        for (; next < entry.index; ++next) {
            table.Append(QStringLiteral(" "));
        }
        table.Append(QString::fromLatin1(entry.text));
        ++next;
    }
    for (; next < TText_Table::Size; ++next) {
        table.Append(QStringLiteral(" "));
    }
    table.Text_Count = TText_Table::Size;
}

Result Load_Language_File(const QString& path, TText_Table& table)
{
    // A file that is no regular file or is too large counts as missing: the defaults stay.
    const Bounded_Read read = Read_File_Bounded(path, File_Limit::Language_File);
    if (!read.ok()) {
        return Result::Failure(read.error);
    }
    Load_Language_Bytes(read.bytes, table);
    return {};
}

void Load_Language_Bytes(const QByteArray& bytes, TText_Table& table)
{
    For_Each_Language_Line(Decode_Language_Bytes(bytes), [&table](int, const QString& line) {
        const Language_Line parsed = Parse_Language_Line(line, table.Text_Count);
        // The table may not be filled yet; never index past what it holds.
        if (parsed.outcome == Language_Line::Outcome::Set && parsed.index < table.Count()) {
            table.Replace(parsed.index, parsed.text);
        }
    });
}

Loaded_Language Load_Language(const QString& folder_path, const QString& name, TText_Table& table)
{
    Load_Default_Texts(table);
    const QDir folder(folder_path);
    Loaded_Language loaded{name, {}};
    // A name that is not a plain file name (a hand-edited settings file) is treated as missing.
    QString path = folder.filePath(name + QStringLiteral(".lng"));
    if (!Is_Single_Path_Component(name) || !QFileInfo(path).isFile()) {
        loaded.name = QStringLiteral("English");
        path = folder.filePath(QStringLiteral("English.lng"));
        if (!QFileInfo(path).isFile()) {
            return loaded;
        }
    }
    loaded.read = Load_Language_File(path, table);
    return loaded;
}
