#pragma once

#include <QString>
#include <QStringList>

class TText_Table;

// The language files that the options dialog offers, and how they are spread over its pages of
// six slots. Nothing here touches a widget.

constexpr int Language_Slots_Per_Page = 6;

// File names (with ".lng") of the language files in language_path that may be offered, sorted
// case-insensitively in the user's locale. Only plain files are listed: folders, links and files
// that their owner may not write (the read-only attribute of other systems) are left out.
QStringList Create_Lang_List(const QString& language_path);

// The language name of a listed file name: the name without its last four characters (".lng").
QString Language_Name_Of(const QString& file_name);

// Number of pages for count languages: (count + 5) / 6, so 0 for an empty folder.
int Language_Page_Count(int count);

// What page number page shows of a list of count languages.
struct Language_Page
{
    int page = 1;
    int pages = 0;
    int languages_on_page = 0; // 0 to 6
    bool prev_visible = false;
    bool next_visible = false;
    int first_index = 0; // list index of slot 1
};
Language_Page Language_Page_For(int count, int page);

// The page reached by Btn_Prev (forward false) or Btn_Next (forward true) from show_page: it
// stays put at either end.
int Turn_Language_Page(int show_page, int pages, bool forward);

// "Page 2 / 3" with the current texts (entries 305 and 306).
QString Language_Page_Label(const TText_Table& texts, int page, int pages);

// "Selected Language : English" with the current texts (entry 304).
QString Selected_Language_Label(const TText_Table& texts, const QString& language_in_use);

// The question before a language change (entries 316, 317 and 318): the language in use first.
QString Language_Question(const TText_Table& texts, const QString& language_in_use, const QString& new_name);

// The flag picture of a language: its own .bmp in the language folder, else DefaultFlag.bmp,
// else an empty text (no picture).
QString Flag_Picture_Of(const QString& language_path, const QString& language_name);

// The flag pictures to try for a language, in order: its own, then DefaultFlag.bmp, each only
// when it exists. The first one that can be read is shown.
QStringList Flag_Picture_Candidates(const QString& language_path, const QString& language_name);
