#include "language/ULanguage.h"

#include "common/BoundedFile.h"
#include "common/PathNames.h"
#include "language/DefaultTexts.h"
#include "language/LanguageFile.h"
#include "language/QtTranslations.h"
#include "shell/UComon.h"

#include <QDir>
#include <QFileInfo>

TText_Table& Text_Table()
{
    static TText_Table table;
    return table;
}

void Load_Default_Texts()
{
    TText_Table& table = Text_Table();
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

void Load_Language_File(const QString& path)
{
    // A file that is no regular file or is too large counts as missing: the defaults stay.
    const Bounded_Read read = Read_File_Bounded(path, File_Limit::Language_File);
    if (read.ok()) {
        Load_Language_Bytes(read.bytes);
    }
}

void Load_Language_Bytes(const QByteArray& bytes)
{
    TText_Table& table = Text_Table();
    For_Each_Language_Line(Decode_Language_Bytes(bytes), [&table](int, const QString& line) {
        const Language_Line parsed = Parse_Language_Line(line, table.Text_Count);
        // The table may not be filled yet; never index past what it holds.
        if (parsed.outcome == Language_Line::Outcome::Set && parsed.index < table.Count()) {
            table.Replace(parsed.index, parsed.text);
        }
    });
}

void Load_Language()
{
    Load_Default_Texts();
    TApplication_State& app = App();
    const QDir folder(app.Language_Path);
    // A name that is not a plain file name (a hand-edited settings file) is treated as missing.
    if (Is_Single_Path_Component(app.Language_Name)) {
        const QString path = folder.filePath(app.Language_Name + QStringLiteral(".lng"));
        if (QFileInfo(path).isFile()) {
            Load_Language_File(path);
            // Qt's own buttons and menus follow the language the windows are about to show.
            Install_Qt_Translator(app.Prog_Path);
            return;
        }
    }
    app.Language_Name = QStringLiteral("English");
    const QString english = folder.filePath(QStringLiteral("English.lng"));
    if (QFileInfo(english).isFile()) {
        Load_Language_File(english);
    }
    Install_Qt_Translator(app.Prog_Path);
}
