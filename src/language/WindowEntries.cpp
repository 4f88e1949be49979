#include "language/WindowEntries.h"

#include <algorithm>

namespace {

struct Index_Range
{
    int first;
    int last;
};

// One row per window block; the gaps are entries that the window's block holds but never shows.
constexpr Index_Range kReadRanges[] = {
    {0, 20},      {22, 24},     {26, 26},     {60, 61},     // main window
    {100, 110},                                             // new configuration dialog
    {200, 209},                                             // open configuration dialog
    {210, 229},                                             // configuration actions of the open dialog
    {300, 321},                                             // software options dialog
    {400, 472},   {474, 509},   {516, 525},                 // communication settings dialog
    {600, 614},                                             // reasons of failed configuration actions
    {630, 697},                                             // commissioning report
    {700, 758},                                             // device check window
    {1000, 1003}, {1006, 1006}, {1009, 1024}, {1029, 1037}, // device update dialog
    {1040, 1054},                                           // its progress and outcome lines
    {1070, 1083},                                           // update history and report actions
    {1199, 1199},                                           // language code, for Qt's own texts
};

QList<int> Build_Entry_List()
{
    QList<int> entries;
    for (const Index_Range& range : kReadRanges) {
        for (int index = range.first; index <= range.last; ++index) {
            entries.append(index);
        }
    }
    return entries;
}

} // namespace

const QList<int>& Entries_Read_By_Windows()
{
    static const QList<int> entries = Build_Entry_List();
    return entries;
}

bool Is_Read_By_Window(int index)
{
    const QList<int>& entries = Entries_Read_By_Windows();
    return std::binary_search(entries.begin(), entries.end(), index);
}
