#pragma once

#include <QString>
#include <QStringList>

class TText_Table;

// Qt's own texts (the standard buttons "Yes", "No", "OK" of the message boxes, the context
// menus of the edits) follow the language of the text table: its entry Language_Code_Index names
// the language by its code, and Qt's translation file qtbase_<code>.qm is loaded for it.

constexpr int Language_Code_Index = 1199;

// The codes of the languages that the program knows; Qt ships a translation for each but "en",
// whose texts are Qt's own.
const QStringList& Known_Language_Codes();

// The code that entry Language_Code_Index of table gives, or "en" when the entry does not hold a
// known code.
QString Language_Code(const TText_Table& table);

// Folders searched for qtbase_<code>.qm, in order: "translations" beside the program (where the
// Windows build ships them), then Qt's own translations folder.
QStringList Qt_Translation_Folders(const QString& prog_path);
