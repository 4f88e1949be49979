/*
 * Builds the commissioning report of one configuration folder as HTML. Commissioning_Report_Html
 * reads ParGen.xml, the report details, the image fingerprints, the update history and the last
 * device check, and writes one section after another into an Html_Writer. The writer keeps each
 * heading, paragraph, table row or block as a Report_Part. Finish joins those parts into one
 * document, and the same list goes back to the caller so that the pages lay out the very same
 * pieces. Text from the language table is only escaped; text from files goes through Value, which
 * also cuts it and adds wrap points.
 */
#include "report/CommissioningReport.h"

#include "check/CheckReport.h"
#include "check/DeviceCheckRecord.h"
#include "common/ProductVersion.h"
#include "history/UpdateHistory.h"
#include "history/UpdateOutcome.h"
#include "language/ULanguage.h"
#include "language/texts/CheckTexts.h"
#include "language/texts/ReportTexts.h"
#include "language/texts/UpdateTexts.h"
#include "report/ReportDetails.h"
#include "settings/ParGenModel.h"
#include "settings/ParGenWords.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

QString Escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// A run of this many characters without a blank is no word, address or checksum of the report
// (a garbled port name, a pasted blob): it may wrap anywhere.
constexpr int kLongestWord = 40;

// Counts the characters since the last blank. When a run would reach 41, a zero-width space goes
// in before that character and the count restarts at 1. A 100-character blob thus gets wrap points
// before its 41st and 81st characters, while ordinary words stay whole.
QString With_Breaks_In_Long_Runs(const QString& text)
{
    QString out;
    // There is at most one break per 40 characters, so this reserve covers the output.
    out.reserve(text.size() + text.size() / kLongestWord);
    int run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongestWord) {
            out += QChar(0x200B); // zero-width space: a place to wrap
            run = 1;
        }
        out += c;
    }
    return out;
}

// A date, a time or an address with its blanks kept on one line.
QString Unbroken(const QString& text)
{
    // Spaces become no-break spaces before escaping, so a value such as a time with its zone wraps
    // only as a whole.
    QString out = text;
    out.replace(u' ', QChar::Nbsp);
    return Escaped(out);
}

QString Date_Time_Html(const QDateTime& when)
{
    // Date and time each sit unbroken on a line of their own, so they fit a narrow first column;
    // the "t" adds the time zone.
    return Unbroken(when.toString(QStringLiteral("yyyy-MM-dd"))) + QStringLiteral("<br>")
           + Unbroken(when.toString(QStringLiteral("HH:mm:ss t")));
}

// Builds the report part by part; every value that comes from a file is cut and escaped.
class Html_Writer
{
public:
    // The text table is held by reference, so it must outlive the writer.
    explicit Html_Writer(const TText_Table& texts)
        : m_texts(texts)
    {
    }

    const TText_Table& Texts() const { return m_texts; }
    const QString& Text(int index) const { return m_texts[index]; }
    const QList<Report_Part>& Parts() const { return m_parts; }

    // A value from a file, at most Report_Field_Max characters, as HTML.
    QString Value(const QString& text) const
    {
        // A text of exactly Report_Field_Max characters still passes whole. A 1200-character note
        // is cut to its first 300, followed by the Field_Cut text in italics, filled with 1200.
        // Breaks go in before escaping, so an entity such as &amp; is never split.
        if (text.size() <= Report_Field_Max) {
            return Escaped(With_Breaks_In_Long_Runs(text));
        }
        return Escaped(With_Breaks_In_Long_Runs(text.left(Report_Field_Max))) + QStringLiteral(" <i>")
               + Escaped(Text(Report_Text::Field_Cut).arg(text.size())) + QStringLiteral("</i>");
    }

    void Heading(int level, const QString& text)
    {
        // The heading text is filled in last, so a percent sign in it is never read as a
        // placeholder.
        Add(Report_Part::Kind::Heading, QStringLiteral("<h%1>%2</h%1>\n").arg(level).arg(Escaped(text)));
    }
    // Paragraph and Block take finished HTML, so the caller escapes whatever goes in.
    void Paragraph(const QString& html) { Add(Report_Part::Kind::Paragraph, QStringLiteral("<p>%1</p>\n").arg(html)); }
    void Block(const QString& html) { Add(Report_Part::Kind::Block, html); }

    // Starts a table; header cells are HTML.
    void Begin_Table(const QList<int>& percent_widths, const QStringList& header_html = {})
    {
        // Each call numbers a new table, even right after another one, so Finish closes the old
        // <table> and opens a new one. The widths hold for every row until the next call.
        ++m_table;
        m_widths = percent_widths;
        if (!header_html.isEmpty()) {
            Row_Of(QStringLiteral("th"), header_html, true);
        }
    }
    void Row_Html(const QStringList& cells) { Row_Of(QStringLiteral("td"), cells, false); }
    // A row whose first cell is a label; value is HTML.
    void Field_Html(int label, const QString& value) { Field_Html(Text(label), value); }
    // Only the label is escaped here; the value must already be HTML.
    void Field_Html(const QString& label, const QString& value) { Row_Html_Pair(Escaped(label), value); }
    // Field routes plain text through Value, so it is cut, wrapped and escaped.
    void Field(int label, const QString& value) { Field_Html(label, Value(value)); }
    void Field(const QString& label, const QString& value) { Field_Html(label, Value(value)); }

    QString Finish(const QString& title) const
    {
        QString body;
        int open_table = -1;
        for (const Report_Part& part : m_parts) {
            // Any part that is not a row counts as table -1 and so closes an open table. For
            // example, Heading, Row 0, Row 0, Paragraph, Row 1 gives: the heading, <table>, two
            // rows, </table>, the paragraph, <table>, one row, </table>.
            const int table = part.kind == Report_Part::Kind::Row ? part.table : -1;
            if (table != open_table) {
                if (open_table >= 0) {
                    body += QStringLiteral("</table>\n");
                }
                if (table >= 0) {
                    body += Report_Table_Tag(4) + u'\n';
                }
                open_table = table;
            }
            body += part.html;
        }
        // Closes the last table when the report ends in rows.
        if (open_table >= 0) {
            body += QStringLiteral("</table>\n");
        }
        // arg with three strings fills all placeholders in one pass, so a "%1" inside the body or
        // the style sheet stays as it is.
        return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n"
                              "<style>%2</style></head>\n<body>\n%3</body></html>\n")
            .arg(Escaped(title), Report_Style_Sheet(true), body);
    }

private:
    void Add(Report_Part::Kind kind, const QString& html, bool header = false)
    {
        Report_Part part;
        part.kind = kind;
        part.html = html;
        // Only rows carry a table number and a header flag. Other kinds keep -1, which Finish
        // reads as no table.
        if (kind == Report_Part::Kind::Row) {
            part.table = m_table;
            part.header = header;
        }
        m_parts.append(part);
    }
    void Row_Html_Pair(const QString& label, const QString& value)
    {
        // A label row uses its own fixed 30/70 widths, whatever Begin_Table set.
        Add(Report_Part::Kind::Row,
            QStringLiteral("<tr><th align=\"left\" width=\"30%\">%1</th><td width=\"70%\">%2</td></tr>\n")
                .arg(label, value));
    }
    void Row_Of(const QString& tag, const QStringList& cells, bool header)
    {
        QString html = QStringLiteral("<tr>");
        for (int i = 0; i < cells.size(); ++i) {
            // A cell beyond the end of the widths list gets no width attribute.
            const QString width = i < m_widths.size() ? QStringLiteral(" width=\"%1%\"").arg(m_widths[i]) : QString();
            html += QStringLiteral("<%1 align=\"left\"%2>%3</%1>").arg(tag, width, cells[i]);
        }
        html += QStringLiteral("</tr>\n");
        Add(Report_Part::Kind::Row, html, header);
    }

    const TText_Table& m_texts;
    QList<Report_Part> m_parts;
    QList<int> m_widths;
    // Starts below 0, so the first Begin_Table numbers its table 0.
    int m_table = -1;
};

// The heading of a part of the settings.
int Settings_Heading(ParGen_Group group)
{
    using namespace Report_Text;
    // Groups without a heading of their own, Device among them, fall through to Device_Type.
    switch (group) {
    case ParGen_Group::Master_Port:
        return Master_Port;
    case ParGen_Group::Slave_Port_0:
        return Slave_Port_0;
    case ParGen_Group::Slave_Port_1:
        return Slave_Port_1;
    case ParGen_Group::Ethernet:
        return Ethernet;
    case ParGen_Group::Device:
        break;
    }
    return Device_Type;
}

void Write_Settings(Html_Writer& out, const TParGen_Values& values)
{
    using namespace Report_Text;
    const TText_Table& texts = out.Texts();
    out.Heading(2, texts[Serial_Ports]);
    // Empty at first, so the first line always opens a heading and a table.
    std::optional<ParGen_Group> group;
    for (const TParGen_Line& line : ParGen_Words(values, texts)) {
        if (line.group == ParGen_Group::Device) {
            continue; // the first table names the device type
        }
        // Each change of group from the line before opens a new heading and a new table.
        if (line.group != group) {
            group = line.group;
            if (line.group == ParGen_Group::Ethernet) {
                out.Heading(2, texts[Ethernet]);
                // A device type other than 1 or 2 gets this note, and the function ends here. No
                // Ethernet line, and no line after it, is written.
                if (values.Device_Type_Type != 1 && values.Device_Type_Type != 2) {
                    out.Paragraph(Escaped(texts[No_Ethernet_Port]));
                    return;
                }
            } else {
                // Port groups are level 3 under the Serial_Ports heading; Ethernet stands beside
                // it at level 2.
                out.Heading(3, texts[Settings_Heading(line.group)]);
            }
            out.Begin_Table({30, 70});
        }
        // An octet value is kept on one line with no-break spaces, and its note follows in
        // brackets. Other values go through Value.
        if (line.style == ParGen_Words_Style::Octet) {
            const QString note = line.note ? QStringLiteral(" (") + Escaped(*line.note) + u')' : QString();
            out.Field_Html(line.caption, Unbroken(line.value) + note);
        } else {
            out.Field(line.caption, line.value);
        }
    }
}

void Write_Images(Html_Writer& out, const std::array<Image_Fingerprint, 3>& images)
{
    using namespace Report_Text;
    const TText_Table& texts = out.Texts();
    out.Heading(2, texts[Images]);
    // Three columns: file, size and checksum, at 16, 14 and 70 percent.
    out.Begin_Table({16, 14, 70}, {Escaped(texts[File]), Escaped(texts[Size_Bytes]), Escaped(texts[Sha256])});
    for (const Image_Fingerprint& image : images) {
        // The checksum in a small fixed-width font, so it stays on one line of the page.
        const QString checksum = QStringLiteral("<span style=\"font-family: 'DejaVu Sans Mono', monospace; "
                                                "font-size: 6.5pt;\">%1</span>")
                                     .arg(Escaped(QString::fromLatin1(image.Sha256)));
        // An image that is not present shows the Not_Built text in the size column and leaves the
        // checksum cell empty.
        out.Row_Html({Escaped(image.File_Name), Escaped(image.Present ? QString::number(image.Size) : texts[Not_Built]),
                      image.Present ? checksum : QString()});
    }
}

void Write_History(Html_Writer& out, const Update_History& history)
{
    using namespace Report_Text;
    const TText_Table& texts = out.Texts();
    out.Heading(2, texts[History]);
    // An unreadable history shows the reason and ends the section, so the skipped count is not
    // shown either.
    if (!history.ok) {
        out.Paragraph(Escaped(texts[History_Not_Read]) + out.Value(history.error));
        return;
    }
    if (history.Records.isEmpty()) {
        out.Paragraph(Escaped(texts[No_History]));
    } else {
        // Only the last Report_History_Shown records get rows. With 73 records, earlier is 23: a
        // paragraph names 23 and 50, and rows follow for records 23 to 72 in the history's order.
        // With 50 or fewer records, earlier is 0 and there is no paragraph.
        const qsizetype earlier = std::max<qsizetype>(0, history.Records.size() - Report_History_Shown);
        if (earlier > 0) {
            out.Paragraph(Escaped(texts[Earlier_Records].arg(earlier).arg(Report_History_Shown)));
        }
        // One row per record in four columns wide enough for a whole date, address or word.
        const QString br = QStringLiteral("<br>");
        out.Begin_Table({19, 27, 26, 28},
                        {Escaped(texts[Date_Time]), Escaped(texts[Mode]) + br + Escaped(texts[Target]),
                         Escaped(texts[Option]) + br + Escaped(texts[Read_Back]) + br + Escaped(texts[Echo_Test]),
                         Escaped(texts[Report_Text::Result])});
        for (qsizetype i = earlier; i < history.Records.size(); ++i) {
            const Update_Record& record = history.Records[i];
            // A device check sends no update, so its read-back shows "-".
            const bool update = record.Mode != Update_Mode::Device_Check;
            const QString read_back = update ? texts[record.Read_Back ? Yes : No] : QStringLiteral("-");
            // Four cells match the header: date and time; mode over target; option, read-back and
            // echo test, each on its own line; and the outcome. Every text taken from the record
            // goes through Value.
            out.Row_Html({Date_Time_Html(record.When),
                          Escaped(Update_Mode_Text(record, texts)) + br + out.Value(record.Target),
                          out.Value(Record_Option_Text(record, texts)) + br + Escaped(texts[Read_Back])
                              + QStringLiteral(": ") + Escaped(read_back) + br + Escaped(texts[Echo_Test])
                              + QStringLiteral(": ") + out.Value(Echo_Result_Text(record, texts)),
                          out.Value(Updater_Outcome_Text(record, texts))});
        }
    }
    // The skipped count follows the table, and it also appears when no record was read.
    if (history.Skipped > 0) {
        out.Paragraph(Escaped(texts[History_Skipped] + QString::number(history.Skipped)));
    }
}

// The last device check as device-check.json keeps it; without a readable file, no section.
void Write_Device_Check(Html_Writer& out, const std::optional<Device_Check_Record>& check)
{
    // Without a record there is no heading either.
    if (!check) {
        return;
    }
    const TText_Table& texts = out.Texts();
    const Check_Settings& settings = check->settings;
    out.Heading(2, texts[Report_Text::Last_Device_Check]);
    out.Begin_Table({30, 70});
    out.Field_Html(Report_Text::Date_Time, Unbroken(check->finished.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss t"))));
    // The int label overloads look the caption up in the same text table, so Check_Text and
    // Report_Text indices both index it.
    out.Field(Check_Text::Way, texts[settings.way == Check_Way::Tcp ? Check_Text::Way_Tcp : Check_Text::Way_Rtu]);
    out.Field(Report_Text::Target, Device_Check_Target(settings));
    out.Field(Check_Text::Function,
              texts[settings.function == Check_Function::Read_Input_Registers ? Check_Text::Function_Input
                                                                              : Check_Text::Function_Holding]);
    out.Field(Check_Text::Address, QString::number(settings.address));
    out.Field(Check_Text::Count, QString::number(settings.count));
    out.Field(Check_Text::Timeout, QString::number(settings.timeout_ms));
    // The summary row closes the settings table even when no result rows follow.
    out.Field(Report_Text::Result, Summary_Line(check->rows, check->stopped, texts));
    // Without rows there is no second table.
    if (check->rows.isEmpty()) {
        return;
    }
    out.Begin_Table({16, 10, 60, 14},
                    {Escaped(texts[Check_Text::Column_Port]), Escaped(texts[Check_Text::Column_Id]),
                     Escaped(texts[Check_Text::Column_Result]), Escaped(texts[Check_Text::Column_Time])});
    for (const Check_Row& row : check->rows) {
        out.Row_Html({out.Value(row.target.port), out.Value(row.target.id_text), out.Value(Result_Text(row, texts)),
                      out.Value(Round_Trip_Text(row))});
    }
}

// Where the technician and the customer sign that the converter was handed over as reported.
void Write_Handover(Html_Writer& out, const Report_Details& details)
{
    using namespace Report_Text;
    const TText_Table& texts = out.Texts();
    out.Heading(2, texts[Handover]);
    // 34 underscores make the blank line that is written on by hand.
    const QString line = QString(34, u'_');
    const auto side = [&](int role, const QString& name, int signature) {
        // %4 appears twice, so the line follows the date caption and again sits above the
        // signature caption. arg with five strings fills both in one pass.
        return QStringLiteral("<td width=\"50%\">%1: %2<br><br>%3: %4<br><br><br>%4<br>%5</td>")
            .arg(Escaped(texts[role]), out.Value(name), Escaped(texts[Date]), line, Escaped(texts[signature]));
    };
    // This is the report's table tag with border="1" turned into border="0" by text, so it relies
    // on the exact attribute text of Report_Table_Tag. As a Block it is one part that no page
    // splits, and Finish does not wrap it in another table.
    out.Block(Report_Table_Tag(4).replace(QStringLiteral("border=\"1\""), QStringLiteral("border=\"0\""))
              + QStringLiteral("<tr>") + side(Technician, details.Technician, Signature_Technician)
              + side(Customer, details.Customer, Signature_Customer) + QStringLiteral("</tr></table>\n"));
}

} // namespace

QString Updater_Outcome_Text(const Update_Record& record, const TText_Table& texts)
{
    // Worded from the record's codes in the reader's language; older records as written.
    return Update_Outcome_Line(record, texts);
}

// Not_Made shows "-"; a value outside the enum gives an empty string.
QString Echo_Result_Text(const Update_Record& record, const TText_Table& texts)
{
    using namespace Report_Text;
    switch (record.Echo) {
    case Echo_Outcome::Not_Made:
        return QStringLiteral("-");
    case Echo_Outcome::Answered:
        return texts[Echo_Answered];
    case Echo_Outcome::No_Answer:
        return texts[Echo_No_Answer];
    case Echo_Outcome::Address_Error:
        return texts[Echo_Address_Error];
    case Echo_Outcome::Not_Possible:
        return texts[Echo_Not_Possible];
    }
    return {};
}

QString Update_Option_Text(int option, const TText_Table& texts)
{
    // The option names of the update dialog itself.
    if (option >= 0 && option <= 2) {
        // Options 0, 1 and 2 take the texts at Option_Firmware_Configuration + 0, + 1 and + 2. Any
        // other number, -1 included, shows Option_None.
        return texts[Update_Text::Option_Firmware_Configuration + option];
    }
    return texts[Report_Text::Option_None];
}

QString Record_Option_Text(const Update_Record& record, const TText_Table& texts)
{
    // A device check sends no update, so it has no option.
    return record.Mode == Update_Mode::Device_Check ? QStringLiteral("-") : Update_Option_Text(record.Option, texts);
}

QString Update_Mode_Text(const Update_Record& record, const TText_Table& texts)
{
    switch (record.Mode) {
    case Update_Mode::Serial:
        return texts[Report_Text::Mode_Serial];
    case Update_Mode::Ethernet:
        return texts[Report_Text::Mode_Ethernet];
    case Update_Mode::Device_Check:
        return texts[Report_Text::Mode_Device_Check];
    }
    // A mode outside the enum gives an empty string.
    return {};
}

Report_Html Commissioning_Report_Html(const QString& conf_path, const TText_Table& texts, const QDateTime& when)
{
    using namespace Report_Text;
    Report_Html report;
    TParGen_Values values;
    bool loaded = false;
    // Reads <conf_path>/ParGen.xml. A read can succeed with loaded still false; then the
    // device-type row is left out, and a No_Settings paragraph stands in for the settings.
    const ::Result read = Read_ParGen_File(QDir(conf_path).filePath(QStringLiteral("ParGen.xml")), values, &loaded);
    // An unreadable ParGen.xml is the only case that stops the report: ok stays false, and error
    // tells why.
    if (!read.ok()) {
        report.error = read.error();
        return report;
    }

    const QString product = Product_Report_Name;
    const QString configuration = QFileInfo(conf_path).fileName();
    // Details that cannot be read do not stop the report. Their fields are still written, and a
    // paragraph below them gives the reason.
    const Report_Details_Read details = Read_Report_Details(conf_path);

    Html_Writer out(texts);
    out.Heading(1, texts[Title]);
    out.Begin_Table({30, 70});
    out.Field(Product, product);
    out.Field(Configuration, configuration);
    out.Field_Html(Report_Date, Unbroken(when.toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
    out.Field(Program_Version, SW_Version);
    if (loaded) {
        out.Field(Device_Type, Device_Type_Words(values.Device_Type_Type, texts));
    }
    out.Field(Customer, details.details.Customer);
    out.Field(Site, details.details.Site);
    out.Field(Technician, details.details.Technician);
    out.Field(Notes, details.details.Notes);
    if (!details.read.ok()) {
        out.Paragraph(Escaped(texts[Details_Not_Read]) + out.Value(details.read.error()));
    }

    if (loaded) {
        Write_Settings(out, values);
    } else {
        out.Paragraph(Escaped(texts[No_Settings]));
    }
    // The sections follow in this order in the HTML and in parts alike.
    Write_Images(out, Image_Fingerprints(conf_path));
    Write_History(out, Read_Update_History(conf_path));
    Write_Device_Check(out, Read_Device_Check_File(conf_path));
    Write_Handover(out, details.details);

    report.ok = true;
    report.title = texts[Title] + QStringLiteral(" - ") + configuration;
    // html and parts come from the same writer, so the file and the pages show the same pieces.
    report.html = out.Finish(report.title);
    report.parts = out.Parts();
    report.product = product;
    // Cut to 80 characters for the running header; the title above keeps the whole name.
    report.configuration = configuration.left(80);
    report.page_label = texts[Page_Of];
    return report;
}

QString Report_Table_Tag(int cell_padding)
{
    // Write_Handover turns this border="1" into border="0" by text, so the attribute must stay
    // written exactly like this.
    return QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"%1\" width=\"100%\" "
                          "style=\"border-collapse: collapse; border-color: #9a9a9a; border-style: solid;\">")
        .arg(cell_padding);
}

QString Report_Style_Sheet(bool spaced)
{
    QString style = QStringLiteral("body { font-family: Verdana, 'DejaVu Sans', sans-serif; font-size: 10pt; }\n"
                                   "h1 { font-size: 16pt; } h2 { font-size: 12pt; } h3 { font-size: 10.5pt; }\n"
                                   "td, th { font-size: 8.5pt; } th { background-color: #f8f7ed; }\n");
    // The HTML file only widens the space above h2. The pages zero every heading and paragraph
    // margin because they space the parts themselves.
    style += spaced ? QStringLiteral("h2 { margin-top: 14px; }\n")
                    : QStringLiteral("h1, h2, h3, p { margin-top: 0px; margin-bottom: 0px; }\n");
    return style;
}

Result Write_Report_Html(const QString& path, const QString& html)
{
    // Writes UTF-8 bytes, which match the meta charset that Finish declares.
    return Write_File_Atomically(path, html.toUtf8(), Output_Kind::Named_By_User);
}
