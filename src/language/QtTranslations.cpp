#include "language/QtTranslations.h"

#include "language/ULanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {

std::unique_ptr<QTranslator>& Installed_Translator()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

const QStringList& Known_Language_Codes()
{
    static const QStringList codes = {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("it"),
                                      QStringLiteral("fr"), QStringLiteral("es")};
    return codes;
}

QString Current_Language_Code()
{
    const TText_Table& table = Text_Table();
    if (table.Count() <= Language_Code_Index) {
        return QStringLiteral("en");
    }
    const QString code = table[Language_Code_Index];
    return Known_Language_Codes().contains(code) ? code : QStringLiteral("en");
}

QStringList Qt_Translation_Folders(const QString& prog_path)
{
    QStringList folders;
    if (!prog_path.isEmpty()) {
        folders.append(QDir(prog_path).filePath(QStringLiteral("translations")));
    }
    folders.append(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return folders;
}

QString Install_Qt_Translator(const QString& prog_path)
{
    std::unique_ptr<QTranslator>& installed = Installed_Translator();
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    const QString code = Current_Language_Code();
    if (code == QLatin1String("en")) {
        return {};
    }
    const QString file_name = QStringLiteral("qtbase_") + code + QStringLiteral(".qm");
    for (const QString& folder : Qt_Translation_Folders(prog_path)) {
        const QString path = QDir(folder).filePath(file_name);
        if (!QFileInfo(path).isFile()) {
            continue;
        }
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(path) && QCoreApplication::installTranslator(translator.get())) {
            installed = std::move(translator);
            return path;
        }
    }
    return {};
}
