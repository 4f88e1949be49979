#pragma once

#include <QRect>

// The dialogs that ask for one configuration name look alike: the new-configuration dialog and
// the name dialog of the open dialog's rename and duplicate.
namespace Name_Dialog_Layout {

constexpr int kClientWidth = 331;
constexpr int kClientHeight = 162;
// The prompt and the name field, between the title strip and the button strip.
constexpr QRect kPromptGeometry(16, 74, 299, 16);
constexpr QRect kNameGeometry(16, 92, 299, 22);
// A note above the prompt (why a name is asked for) keeps this distance from it.
constexpr int kNoteGap = 6;

} // namespace Name_Dialog_Layout
