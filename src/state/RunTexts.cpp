/*
 * Keeps one text table and one installed Qt translator for the whole run as function-local
 * statics, and fills the table through the language layer's table-taking loaders. Every load path
 * ends by handing the table to Set_Common_Texts, so the lowest layer's texts never lag behind it.
 * Loading a language also swaps Qt's own translator. A file that cannot be read is only logged,
 * and the table keeps whatever the loader left in it.
 */
#include "state/RunTexts.h"

#include "common/CommonTexts.h"
#include "language/QtTranslations.h"
#include "language/texts/SharedFileTexts.h"
#include "state/ApplicationState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTranslator>
#include <QtDebug>

#include <memory>

namespace {

// Held here so the next install can take the previous translator out before freeing it; a local
// static is built on first call, so no order of global construction matters.
std::unique_ptr<QTranslator>& Installed_Translator()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

// The run goes on with the defaults, as a missing file does; the reason is kept for the log.
void Log_Failure(const Result& read)
{
    if (!read.ok()) {
        qWarning().noquote() << read.error();
    }
}

// The lowest layer's own texts follow the run's table.
void Share_Common_Texts()
{
    const TText_Table& texts = Text_Table();
    Set_Common_Texts(Common_Texts_From(texts));
}

} // namespace

TText_Table& Text_Table()
{
    static TText_Table table;
    return table;
}

void Load_Default_Texts()
{
    Load_Default_Texts(Text_Table());
    Share_Common_Texts();
}

void Load_Language_File(const QString& path)
{
    Log_Failure(Load_Language_File(path, Text_Table()));
    Share_Common_Texts();
}

QString Load_Language(const QString& name)
{
    const TApplication_State& app = App();
    // The returned name may differ from name: when the language's file is missing, the loader
    // falls back to English and reports that.
    const Loaded_Language loaded = Load_Language(app.Language_Path, name, Text_Table());
    Log_Failure(loaded.read);
    Share_Common_Texts();
    // Qt's own buttons and menus follow the language the windows are about to show.
    Install_Qt_Translator(app.Prog_Path);
    return loaded.name;
}

void Load_Language()
{
    // Writing the returned name back is what turns a missing language into "English" in the
    // application state.
    App().Language_Name = Load_Language(App().Language_Name);
}

QString Install_Qt_Translator(const QString& prog_path)
{
    std::unique_ptr<QTranslator>& installed = Installed_Translator();
    // The old translator goes first, so when no file is found below, Qt's English texts stay
    // instead of the previous language's.
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    const QString code = Language_Code(Text_Table());
    // English needs no file, since Qt's built-in texts are English.
    if (code == QLatin1String("en")) {
        return {};
    }
    const QString file_name = QStringLiteral("qtbase_") + code + QStringLiteral(".qm");
    // The first folder whose qtbase_<code>.qm loads and installs wins; for example, code "de"
    // looks for qtbase_de.qm in each folder in turn.
    for (const QString& folder : Qt_Translation_Folders(prog_path)) {
        const QString path = QDir(folder).filePath(file_name);
        if (!QFileInfo(path).isFile()) {
            continue;
        }
        auto translator = std::make_unique<QTranslator>();
        // Ownership moves to the static only after a successful install; otherwise the unique_ptr
        // frees the translator at the end of the iteration and the next folder is tried.
        if (translator->load(path) && QCoreApplication::installTranslator(translator.get())) {
            installed = std::move(translator);
            return path;
        }
    }
    return {};
}
