#pragma once

#include "settings/ParGenModel.h"

#include <QString>
#include <QStringList>

#include <optional>

// Device types 1 and 2 have an Ethernet port; only they show and check the Ethernet panel.
bool Is_Ethernet_Variant(int device_type);

// The confirmation rules of the settings dialog, in their order. Returns the text-table entry of
// the message of the first rule that fails, or nothing when every rule holds.
std::optional<int> First_Failing_Rule(const TParGen_Values& values);

// True when text holds a character that a host name may not hold (anything but ASCII letters
// and digits). An empty text holds none.
bool Check_Device_Name(const QString& str);

// The two slave ports whose device ID lists the dialog edits.
enum class Slave_Port
{
    Port_1,
    Port_0,
};

struct Device_List_Texts
{
    int range_message;
    int duplicate_message;
    int removal_question; // holds "%s" where the entry goes
};
Device_List_Texts Device_List_Text_Entries(Slave_Port port);

enum class Device_Add
{
    Accepted,
    Out_Of_Range,
    Duplicate,
};

// Whether text may be added to a list holding entries: a device ID from 0 to 250 (a text that
// does not parse counts as -1) whose numeric value no entry has yet. Unparseable entries count
// as -1 too, so they never block a valid ID.
Device_Add Check_Device_Add(const QStringList& entries, const QString& text);

// The removal question with the entry's text in place of the first "%s".
QString Device_Removal_Question(const QString& question, const QString& entry);

// The edit that takes the focus when "." is typed in the edit called name, or an empty text when
// the edit has no successor.
QString Dot_Key_Successor(const QString& name);
