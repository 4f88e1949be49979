#pragma once

#include "common/TextAssignment.h"

#include <QString>

#include <span>

class QWidget;

// Puts text into the control of window that assignment names, as its property says.
void Apply_Text(QWidget* window, const Text_Assignment& assignment, const QString& text);

// Applies a whole Set_Lang table; texts is the text table (anything indexed by entry).
template <typename Texts> void Apply_Texts(QWidget* window, std::span<const Text_Assignment> table, const Texts& texts)
{
    for (const Text_Assignment& assignment : table) {
        Apply_Text(window, assignment, texts[assignment.entry]);
    }
}
