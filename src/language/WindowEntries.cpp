/*
 * Gathers, from each window's Set_Lang assignments and run-time ranges, the entries of the text
 * table that some window reads, and answers whether a given entry is one of them.
 * Entries_Read_By_Windows builds the list once, on its first call, through a function-local
 * static. Is_Read_By_Window binary-searches that list, which relies on the sorting and
 * deduplication done in Build_Entry_List.
 */
#include "language/WindowEntries.h"

#include "language/texts/BatchTexts.h"
#include "language/texts/CheckTexts.h"
#include "language/texts/ConfigurationTexts.h"
#include "language/texts/LanguageTexts.h"
#include "language/texts/MainWindowTexts.h"
#include "language/texts/NewProjectTexts.h"
#include "language/texts/OpenConfTexts.h"
#include "language/texts/OptionsTexts.h"
#include "language/texts/ReportTexts.h"
#include "language/texts/SettingsTexts.h"
#include "language/texts/SharedFileTexts.h"
#include "language/texts/UpdateTexts.h"

#include <algorithm>

namespace {

// One table per line, so that a new window's entries add one line.
// clang-format off
constexpr const Window_Entries* kWindows[] = {
    &Main_Window_Text::Texts,
    &About_Text::Texts,
    &New_Project_Text::Texts,
    &Open_Conf_Text::Texts,
    &Open_Conf_Text::Menu_Texts,
    &Open_Conf_Text::Name_Dialog_Texts,
    &Configuration_Texts::Texts,
    &Options_Text::Texts,
    &Settings_Text::Texts,
    &Report_Text::Report_Texts,
    &Check_Text::Texts,
    &Update_Text::Texts,
    &Batch_Text::Texts,
    &Report_Text::History_Texts,
    &Report_Text::Details_Texts,
    &Language_Text::Texts,
    &Shared_File_Text::Texts,
};
// clang-format on

QList<int> Build_Entry_List()
{
    QList<int> entries;
    for (const Window_Entries* window : kWindows) {
        for (const Text_Assignment& assignment : window->set_lang) {
            entries.append(assignment.entry);
        }
        for (const Entry_Range& range : window->run_time) {
            // Ranges include both ends: {700, 771} adds 72 entries, and a range whose last is
            // below its first adds none.
            for (int index = range.first; index <= range.last; ++index) {
                entries.append(index);
            }
        }
    }
    // Several windows read some entries (OK, Cancel, a message shown from two places).
    std::sort(entries.begin(), entries.end());
    // std::unique only drops adjacent repeats, so the sort must come first; erase then shortens
    // the list to the distinct entries.
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    return entries;
}

} // namespace

std::span<const Window_Entries* const> All_Window_Entries()
{
    // The span views the static array, so it stays valid for the whole run.
    return kWindows;
}

const QList<int>& Entries_Read_By_Windows()
{
    // The language makes this initialization happen once, even with concurrent first calls.
    static const QList<int> entries = Build_Entry_List();
    return entries;
}

bool Is_Read_By_Window(int index)
{
    const QList<int>& entries = Entries_Read_By_Windows();
    return std::binary_search(entries.begin(), entries.end(), index);
}
