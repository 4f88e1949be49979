#pragma once

#include "language/ULanguage.h"

#include <QString>

// The text table of the run, which every window reads, and its loading from the application
// state. The core never reaches it: it gets a table as an argument.

// The one table of the run, created empty.
TText_Table& Text_Table();

// The run's table back to the English defaults.
void Load_Default_Texts();

// The entries that the file at path defines, into the run's table; a file that cannot be read
// changes nothing and is logged.
void Load_Language_File(const QString& path);

// Fills the run's table for the language called name from App().Language_Path, falling back to
// English as Load_Language(folder, name, table) does, and sets Qt's own texts to match. The
// application state is not changed. Returns the language the table now holds.
QString Load_Language(const QString& name);

// Fills the run's table for App().Language_Name from App().Language_Path; when that language's
// file is missing, App().Language_Name becomes "English". Then Qt's own texts are set to the
// language that the loaded table names. A file that cannot be read leaves the defaults and is
// logged.
void Load_Language();

// Replaces the translator of Qt's own texts by the one for the run's table's language.
// Returns the file that was loaded, or an empty text when Qt's English texts stay (code "en",
// an unknown code or no file found).
QString Install_Qt_Translator(const QString& prog_path);
