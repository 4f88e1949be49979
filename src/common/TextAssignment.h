#pragma once

#include <span>

// How a window shows one entry of the text table. Set_Lang walks a table of these; the windows
// find each control by its object name.
enum class Text_Property
{
    Title,          // the window's own title; the control name is empty
    Caption,        // text of a label, a button, a check box or an action
    Fitted_Caption, // the same, then the control takes the size of its new text
    Hint,           // tool tip
    Tab,            // title of the tab whose page is the control
};

struct Text_Assignment
{
    int entry;
    const char* control; // object name of a child of the window
    Text_Property property;
};

// Entries first..last, both included.
struct Entry_Range
{
    int first;
    int last;
};

// The entries of the text table that one window reads: those its Set_Lang table puts into
// controls, and those it reads itself at run time (messages, texts joined with names or numbers,
// texts that depend on the window's state).
struct Window_Entries
{
    const char* window; // object name of the window
    std::span<const Text_Assignment> set_lang;
    std::span<const Entry_Range> run_time;
};
