#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The translators' check of a language file. It reads the file with the loader's own pieces
// (decoding, line splitting, the rule for one line), so what it reports is what the program
// does with the file: which entry each STR line sets, and why a line that looks like one is
// skipped or read differently from what its writer meant. It returns its findings; reading the
// file and printing them is the caller's business.

struct Language_Finding
{
    enum class Kind
    {
        Sets,               // the line sets an entry as written
        Misread_Separator,  // "STR12=Info": no blank before "=", the line sets entry 1
        Out_Of_Range,       // index below 0 or not below 1200
        Empty_Text,         // nothing after "="
        Remark_Only,        // nothing before the "/#/" remark
        No_Equals,          // no "=" in the line
        No_Index,           // nothing between "STR" and the separator before "="
        Bad_Index,          // the index field is not a whole number
        Lower_Case_Str,     // "str12 = x": only capital "STR" counts
        Set_Again,          // a later line sets the same entry: the earlier one no longer counts
        Lost_Blank,         // a joined piece (e.g. 305 "Page ") lost its leading or trailing blank
        Placeholder,        // entries 518 and 521 must hold "%s" exactly once
        Text_After_Pilcrow, // text after the closing pilcrow, which the loader drops
        Encoding,           // no byte-order mark although the bytes are UTF-8
        Language_Code,      // entry 1199 is missing or holds no known language code
    };

    Kind kind = Kind::Sets;
    int line = 0;   // counted from 1; 0 for a finding about the whole file
    int index = -1; // the entry concerned, -1 when the line names none
    QString message;
    QString text; // Sets and Misread_Separator: the text the entry gets

    bool Is_Warning() const { return kind != Kind::Sets; }
};

struct Language_Check_Result
{
    // A hostile file cannot make the report grow without end: findings past this many are
    // counted, not kept.
    static constexpr int Max_Findings = 2000; // room for a file that sets every entry

    QString encoding;                 // how the bytes are decoded
    QList<Language_Finding> findings; // in file order, the encoding finding first; at most Max_Findings
    QList<int> entries_set;           // distinct, ascending
    QList<int> left_in_english;       // read by a window and not set by the file, ascending
    int warnings = 0;                 // all of them, kept or not
    int findings_left_out = 0;        // findings past Max_Findings
    int warnings_left_out = 0;        // of those, the warnings
};

// Checks the bytes of a language file as the program would load them.
Language_Check_Result Check_Language_Bytes(const QByteArray& bytes);

// The escaping of the table output: backslash, tab, CR and LF as \\, \t, \r and \n.
QString Escape_Table_Text(const QString& text);
