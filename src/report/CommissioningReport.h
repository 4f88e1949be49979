#pragma once

#include "common/AtomicFile.h"

#include <QDateTime>
#include <QString>

class TText_Table;
struct Update_Record;

// One piece of the report that a page never splits: a heading, a paragraph, one row of a table
// or the closing block. The pages keep a heading, and a table's header row, with what follows.
struct Report_Part
{
    enum class Kind
    {
        Heading,
        Paragraph,
        Row,   // a <tr> of table `table`
        Block, // a whole table of its own
    };
    Kind kind = Kind::Paragraph;
    QString html;
    int table = -1;      // Row: the table it belongs to, counted from 0
    bool header = false; // Row: its table's header row, drawn again above rows continued on a new page
};

// The commissioning report of one configuration: product, configuration, device type, customer,
// site, technician and notes, the three serial ports, the device-ID lists, the Ethernet
// settings, the images with their sizes and checksums, the last update history records, the last
// device check and a block to sign, in the language of texts. The HTML file is the parts in
// order; preview, printout and PDF lay the same parts out on pages (report/ReportDocument).
struct Report_Html
{
    bool ok = false;
    QString error; // why the report could not be made (an unreadable ParGen.xml)
    QString html;
    QString title;
    QList<Report_Part> parts;
    QString product;       // the running header of every page
    QString configuration; // (cut to a line's length)
    QString page_label;    // "Page %1 of %2"
};

// The report shows the last records of the history and cuts every text that came from a file
// (a port name, a reason, a note) at a length that fits a few lines, with a mark saying so.
inline constexpr int Report_History_Shown = 50;
inline constexpr int Report_Field_Max = 300;

// The table tag of the report's tables; every cell names its width, so that one row alone lines
// up with the other rows of its table.
QString Report_Table_Tag(int cell_padding);
// The style sheet of the HTML file (spaced = true) and of the pages, which space the parts themselves.
QString Report_Style_Sheet(bool spaced);

Report_Html Commissioning_Report_Html(const QString& conf_path, const TText_Table& texts, const QDateTime& when);

// The outcome of an update in words, as the report and the history window show it.
QString Updater_Outcome_Text(const Update_Record& record, const TText_Table& texts);
QString Echo_Result_Text(const Update_Record& record, const TText_Table& texts);
QString Update_Option_Text(int option, const TText_Table& texts);
QString Record_Option_Text(const Update_Record& record, const TText_Table& texts); // "-" for a device check
QString Update_Mode_Text(const Update_Record& record, const TText_Table& texts);

// Writes the report's HTML as a UTF-8 file, whole or not at all.
Result Write_Report_Html(const QString& path, const QString& html);
