#pragma once

#include <span>

// One English default of the text table: its index and its text (ASCII, kept exactly,
// leading and trailing blanks included).
struct Default_Text
{
    int index;
    const char* text;
};

// The 348 entries that hold a text, in ascending index order. Every other index holds " ".
std::span<const Default_Text> Default_Texts();
