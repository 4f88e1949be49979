#pragma once

#include <QString>
#include <QStringList>

// Qt's own texts (the standard buttons "Yes", "No", "OK" of the message boxes, the context
// menus of the edits) follow the language of the text table: its entry Language_Code_Index names
// the language by its code, and Qt's translation file qtbase_<code>.qm is loaded for it.

constexpr int Language_Code_Index = 1199;

// The codes of the languages that the program knows; Qt ships a translation for each but "en",
// whose texts are Qt's own.
const QStringList& Known_Language_Codes();

// The code that entry Language_Code_Index of the current text table gives, or "en" when the entry
// does not hold a known code.
QString Current_Language_Code();

// Folders searched for qtbase_<code>.qm, in order: "translations" beside the program (where the
// Windows build ships them), then Qt's own translations folder.
QStringList Qt_Translation_Folders(const QString& prog_path);

// Replaces the translator of Qt's own texts by the one for the current text table's language.
// Returns the file that was loaded, or an empty text when Qt's English texts stay (code "en",
// an unknown code or no file found).
QString Install_Qt_Translator(const QString& prog_path);
