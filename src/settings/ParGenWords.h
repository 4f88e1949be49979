#pragma once

#include "settings/ParGenModel.h"

#include <QList>
#include <QString>

#include <optional>

class TText_Table;

// The parts of the settings in words, in the order in which they are told.
enum class ParGen_Group
{
    Device,
    Master_Port,
    Slave_Port_0,
    Slave_Port_1,
    Ethernet,
};

// How the value of a row reads (the words column of PARGEN_FIELDS).
enum class ParGen_Words_Style
{
    Device_Type, // the device type's list item; the English words put its number first
    Interface,   // a port's interface: the master's choice in English, the wired interface translated
    Baud_Rate,   // the list item and its unit
    Parity,      // the list item, translated
    Stop_Bits,   // the list item, translated
    Time_Out,    // the text as typed and its unit
    Device_Ids,  // the IDs as typed, or that there are none
    Octet,       // one part of an address; the parts of a line are joined by dots
    In_Use,      // whether the address of its line is used: the line's note
};

// One labelled line of the settings in words.
struct TParGen_Line
{
    ParGen_Group group;
    ParGen_Words_Style style; // of the line's first row; Octet: the line is an address
    QString caption;
    QString value;
    std::optional<QString> note; // e.g. whether a gateway is used
};

// The settings of values as labelled lines, part by part and within a part in file order, with
// the English captions and words of the command-line tool. Consecutive rows of a part that share
// a caption make one line: an address's octets joined by dots, other values by ", ".
QList<TParGen_Line> ParGen_English_Words(const TParGen_Values& values);

// The same with the captions and words of texts (the reader's language). Every port then has a
// line for the interface it drives, which follows from the device type and the master's choice.
QList<TParGen_Line> ParGen_Words(const TParGen_Values& values, const TText_Table& texts);

// The interface a port drives ("RS232", "RS485 0" ...): with three RS485 ports each has its own;
// otherwise the master takes the interface chosen for it and slave port 0 the one it leaves.
QString Port_Interface(const TParGen_Values& values, ParGen_Group port);

// The device type in the words of texts, or that the value is not one of the list.
QString Device_Type_Words(int type, const TText_Table& texts);
