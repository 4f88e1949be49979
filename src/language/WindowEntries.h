#pragma once

#include "common/TextAssignment.h"

#include <QList>

#include <span>

// The entries of the text table that some window of the program reads, by its Set_Lang or at
// run time (messages, joined labels). The other entries hold texts that no window shows; a
// language file may set them, but nobody sees the result.

// The texts of every window (language/texts/), in the order of their blocks.
std::span<const Window_Entries* const> All_Window_Entries();

// Every entry that some window reads, ascending: gathered from All_Window_Entries().
const QList<int>& Entries_Read_By_Windows();

// True when a window reads the entry at index.
bool Is_Read_By_Window(int index);
