#pragma once

// Where the settings dialog puts its controls, in pixels: shared by the panel builders and by the
// layout that follows the device type.
namespace ParGen_Geometry {

// The dialog: a fixed width, a starting height, and room for at least this much of the panel
// column between the strips when the user makes it lower.
constexpr int kClientWidth = 460;
constexpr int kClientHeight = 700;
constexpr int kLeastColumnHeight = 120;

// Rows inside a panel: a label at kLabelX, its field at kFieldX three pixels higher, one row
// every kRowStep; a check box takes the label's place one pixel lower than the field.
constexpr int kLabelX = 12;
constexpr int kFieldX = 170;
constexpr int kFieldWidth = 250;
constexpr int kShortFieldWidth = 80; // time-out, TCP and UDP port
constexpr int kFieldHeight = 22;
constexpr int kRowStep = 28;
constexpr int kFirstLabelTop = 12;
constexpr int kFieldAboveLabel = 3;
constexpr int kCheckBelowField = 1;
constexpr int kPanelBottomMargin = 12; // below the lowest control of an expanded panel

constexpr int Label_Top(int row)
{
    return kFirstLabelTop + row * kRowStep;
}
constexpr int Field_Top(int row)
{
    return Label_Top(row) - kFieldAboveLabel;
}
constexpr int Check_Top(int row)
{
    return Field_Top(row) + kCheckBelowField;
}

// An address row: four octet edits with a dot between each two.
constexpr int kOctetWidth = 40;
constexpr int kOctetStep = 52;

// A slave panel's device list, under the three port rows, and its add and remove controls at
// the left, beside the list.
constexpr int kListRow = 3;
constexpr int kListWidth = 120;
constexpr int kListHeight = 134;
constexpr int kAddLabelTop = 118;
constexpr int kAddEditTop = 138;
// An ID has at most three digits: a narrow edit leaves the button room for a translated
// caption ("Hinzufügen", "AGGIUNGI") beside it.
constexpr int kAddEditWidth = 42;
constexpr int kAddEditHeight = 26;
constexpr int kAddButtonGap = 4; // between the edit and the button
constexpr int kAddButtonTop = 136;
constexpr int kAddButtonWidth = 108;
constexpr int kRemoveLabelTop = 174;
constexpr int kRemoveButtonTop = 192;
constexpr int kRemoveButtonWidth = 110;
constexpr int kListButtonHeight = 30;
constexpr int kListButtonIcon = 16;

// The hidden rows of the Ethernet panel and the never-shown Ethernet Connection panel.
constexpr int kDNSRow = 3;
constexpr int kTCPPortRow = 4;
constexpr int kUDPPortRow = 5;
constexpr int kDeviceNameLength = 31;

// Text size of the fields and their labels.
constexpr int kFontSize = 11;

} // namespace ParGen_Geometry
