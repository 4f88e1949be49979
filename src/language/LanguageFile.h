#pragma once

#include "common/PlainText.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// How a language file is turned into entries of the text table: decoding of the bytes and the
// rule for one line. Kept apart from the table itself so that the language-file checker reports
// exactly what the loader does.

// Decodes a whole file: a byte-order mark selects UTF-8, UTF-16 LE or UTF-16 BE; without one
// the bytes are read in the system's 8-bit code page (Windows-1252 where there is none).
QString Decode_Language_Bytes(const QByteArray& bytes);

// Splits decoded text at CR LF, LF or CR.
QStringList Split_Language_Lines(const QString& text);

// The same lines, one at a time and counted from 1, without holding them all: a file of
// millions of short lines costs no more than its text.
void For_Each_Language_Line(const QString& text, const std::function<void(int number, const QString& line)>& visit);

struct Language_Line
{
    enum class Outcome
    {
        Set,                // index and text are valid; the entry is replaced
        Not_A_Str_Line,     // does not begin with "STR" after trimming
        No_Equals,          // no "=" in the line
        No_Index,           // nothing between "STR" and the separator before "="
        Bad_Index,          // the index field is not a whole integer
        Index_Out_Of_Range, // below 0 or not below the table's size
        Empty_Text,         // nothing after "=" once trimmed
        Remark_Only,        // nothing before the "/#/" remark
    };

    Outcome outcome = Outcome::Not_A_Str_Line;
    int index = -1;
    QString text;
    // What the line holds besides, so that a check of the file can say why it is read as it is.
    QString index_field;   // the index as read, trimmed: "1" in "STR12=Info"
    QString written_index; // all between "STR" and "=", trimmed: "12" in "STR12=Info"
    // The character taken as the separator before "=" is a digit, as in "STR12=Info".
    bool separator_was_digit = false;
    QString dropped_text; // what follows the closing pilcrow, trimmed; the entry does not get it
};

// Applies the line rules to one line, for a table of text_count entries.
Language_Line Parse_Language_Line(const QString& line, int text_count);
