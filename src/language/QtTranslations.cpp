/*
 * Maps the table's language entry to one of five known codes and lists the folders in which Qt's
 * translation files are searched.
 */
#include "language/QtTranslations.h"

#include "language/ULanguage.h"

#include <QDir>
#include <QLibraryInfo>

const QStringList& Known_Language_Codes()
{
    static const QStringList codes = {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("it"),
                                      QStringLiteral("fr"), QStringLiteral("es")};
    return codes;
}

QString Language_Code(const TText_Table& table)
{
    // A table that has not been filled has fewer entries and falls back to "en" instead of reading
    // past its end.
    if (table.Count() <= Language_Code_Index) {
        return QStringLiteral("en");
    }
    const QString code = table[Language_Code_Index];
    // The match is exact and case-sensitive, so "DE" or " de" gives "en".
    return Known_Language_Codes().contains(code) ? code : QStringLiteral("en");
}

QStringList Qt_Translation_Folders(const QString& prog_path)
{
    QStringList folders;
    // An empty program path skips the local folder, and only Qt's own folder is searched.
    if (!prog_path.isEmpty()) {
        folders.append(QDir(prog_path).filePath(QStringLiteral("translations")));
    }
    folders.append(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return folders;
}
