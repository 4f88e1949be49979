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
#include "settings/ParGenModel.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString Escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// Builds the HTML piece by piece; every value that comes from a file is escaped.
class Html_Writer
{
public:
    explicit Html_Writer(const TText_Table& texts)
        : m_texts(texts)
    {
    }

    const TText_Table& Texts() const { return m_texts; }
    const QString& Text(int index) const { return m_texts[index]; }

    void Heading(int level, const QString& text)
    {
        m_html += QStringLiteral("<h%1>%2</h%1>\n").arg(level).arg(Escaped(text));
    }
    void Paragraph(const QString& text) { m_html += QStringLiteral("<p>%1</p>\n").arg(Escaped(text)); }

    void Begin_Table(const QStringList& headers = {}, const QList<int>& percent_widths = {})
    {
        m_html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\">\n");
        if (!headers.isEmpty()) {
            m_html += QStringLiteral("<tr>");
            for (int i = 0; i < headers.size(); ++i) {
                const QString width =
                    i < percent_widths.size() ? QStringLiteral(" width=\"%1%\"").arg(percent_widths[i]) : QString();
                m_html += QStringLiteral("<th align=\"left\"%1>%2</th>").arg(width, Escaped(headers[i]));
            }
            m_html += QStringLiteral("</tr>\n");
        }
    }
    // A checksum in a small fixed-width font, so it stays on one line of the page.
    void Row_With_Checksum(const QString& name, const QString& size, const QString& checksum)
    {
        m_html += QStringLiteral("<tr><td>%1</td><td>%2</td><td><span style=\"font-family: 'DejaVu Sans Mono', "
                                 "monospace; font-size: 6.5pt;\">%3</span></td></tr>\n")
                      .arg(Escaped(name), Escaped(size), Escaped(checksum));
    }
    void Row(const QStringList& cells)
    {
        m_html += QStringLiteral("<tr>");
        for (const QString& cell : cells) {
            m_html += QStringLiteral("<td>%1</td>").arg(Escaped(cell));
        }
        m_html += QStringLiteral("</tr>\n");
    }
    // A row whose first cell is a label.
    void Field(int label, const QString& value)
    {
        m_html += QStringLiteral("<tr><th align=\"left\" width=\"30%\">%1</th><td>%2</td></tr>\n")
                      .arg(Escaped(Text(label)), Escaped(value));
    }
    void End_Table() { m_html += QStringLiteral("</table>\n"); }

    QString Finish(const QString& title) const
    {
        return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n"
                              "<style>body { font-family: Verdana, 'DejaVu Sans', sans-serif; font-size: 10pt; }\n"
                              "h1 { font-size: 16pt; } h2 { font-size: 12pt; margin-top: 14px; }\n"
                              "th { background-color: #f8f7ed; }</style></head>\n<body>\n%2</body></html>\n")
            .arg(Escaped(title), m_html);
    }

private:
    const TText_Table& m_texts;
    QString m_html;
};

QString From_List(const TText_Table& texts, int value, std::initializer_list<int> entries)
{
    if (value >= 0 && value < static_cast<int>(entries.size())) {
        return texts[*(entries.begin() + value)];
    }
    return texts[Report_Text::Unknown_Value] + QStringLiteral(" (%1)").arg(value);
}

QString Device_Type_Text(const TText_Table& texts, int type)
{
    using namespace Report_Text;
    return From_List(texts, type, {Device_Type_0, Device_Type_1, Device_Type_2});
}

QString Baud_Text(const TText_Table& texts, int index)
{
    const QStringList& items = Baud_Rate_Items();
    if (index >= 0 && index < items.size()) {
        return items[index] + u' ' + texts[Report_Text::Bits_Per_Second];
    }
    return texts[Report_Text::Unknown_Value] + QStringLiteral(" (%1)").arg(index);
}

QString Parity_Text(const TText_Table& texts, int index)
{
    using namespace Report_Text;
    return From_List(texts, index, {Parity_None, Parity_Even, Parity_Odd});
}

QString Stop_Bits_Text(const TText_Table& texts, int index)
{
    using namespace Report_Text;
    return From_List(texts, index, {One_Stop_Bit, Two_Stop_Bits});
}

struct Port_Words
{
    int title;
    QString interface;
    int baud;
    int parity;
    int stop_bits;
    const QStringList* devices; // slave ports only
};

QString Octets(const std::array<QString, 4>& octets)
{
    return octets[0] + u'.' + octets[1] + u'.' + octets[2] + u'.' + octets[3];
}

void Write_Settings(Html_Writer& out, const TParGen_Values& values)
{
    using namespace Report_Text;
    const TText_Table& texts = out.Texts();
    out.Heading(2, texts[Serial_Ports]);

    // Which physical interface each port drives follows from the device type and, for types 0
    // and 1, from the master's interface choice; slave port 0 takes the interface the master leaves.
    QString master_interface;
    QString slave0_interface;
    QString slave1_interface;
    if (values.Device_Type_Type == 2) {
        master_interface = QStringLiteral("RS485 0");
        slave0_interface = QStringLiteral("RS485 1");
        slave1_interface = QStringLiteral("RS485 2");
    } else {
        const bool rs485_master = values.Port_Master_Serial == 1;
        master_interface = rs485_master ? QStringLiteral("RS485 0") : QStringLiteral("RS232");
        slave0_interface = rs485_master ? QStringLiteral("RS232") : QStringLiteral("RS485 0");
        slave1_interface = QStringLiteral("RS485 1");
    }
    const Port_Words ports[] = {
        {Master_Port, master_interface, values.Port_Master_Baud, values.Port_Master_Par, values.Port_Master_StopBits,
         nullptr},
        {Slave_Port_0, slave0_interface, values.Port_0_Baud, values.Port_0_Par, values.Port_0_StopBits,
         &values.Port_0_Devices},
        {Slave_Port_1, slave1_interface, values.Port_1_Baud, values.Port_1_Par, values.Port_1_StopBits,
         &values.Port_1_Devices},
    };
    for (const Port_Words& port : ports) {
        out.Heading(3, texts[port.title]);
        out.Begin_Table();
        out.Field(Interface, port.interface);
        out.Field(Baud_Rate, Baud_Text(texts, port.baud));
        out.Field(Parity, Parity_Text(texts, port.parity));
        out.Field(Stop_Bits, Stop_Bits_Text(texts, port.stop_bits));
        if (port.devices == nullptr) {
            out.Field(Time_Out, values.Port_Master_TO + u' ' + texts[Milliseconds]);
        } else {
            out.Field(Device_Ids,
                      port.devices->isEmpty() ? texts[No_Devices] : port.devices->join(QStringLiteral(", ")));
        }
        out.End_Table();
    }

    out.Heading(2, texts[Ethernet]);
    if (values.Device_Type_Type != 1 && values.Device_Type_Type != 2) {
        out.Paragraph(texts[No_Ethernet_Port]);
        return;
    }
    out.Begin_Table();
    out.Field(IP_Address, Octets(values.Ethernet_IP));
    out.Field(Subnet_Mask, Octets(values.Ethernet_SM));
    out.Field(Gateway, Octets(values.Ethernet_GAT) + QStringLiteral(" (")
                           + texts[values.Ethernet_EN_GAT ? Gateway_Used : Gateway_Not_Used] + u')');
    out.End_Table();
}

void Write_Images(Html_Writer& out, const std::array<Image_Fingerprint, 3>& images)
{
    using namespace Report_Text;
    const TText_Table& texts = out.Texts();
    out.Heading(2, texts[Images]);
    out.Begin_Table({texts[File], texts[Size_Bytes], texts[Sha256]}, {16, 14, 70});
    for (const Image_Fingerprint& image : images) {
        if (image.Present) {
            out.Row_With_Checksum(image.File_Name, QString::number(image.Size), QString::fromLatin1(image.Sha256));
        } else {
            out.Row_With_Checksum(image.File_Name, texts[Not_Built], QString());
        }
    }
    out.End_Table();
}

void Write_History(Html_Writer& out, const Update_History& history)
{
    using namespace Report_Text;
    const TText_Table& texts = out.Texts();
    out.Heading(2, texts[History]);
    if (!history.ok) {
        out.Paragraph(texts[History_Not_Read] + history.error);
        return;
    }
    if (history.Records.isEmpty()) {
        out.Paragraph(texts[No_History]);
    } else {
        out.Begin_Table({texts[Date_Time], texts[Mode], texts[Target], texts[Option], texts[Read_Back],
                         texts[Echo_Test], texts[Report_Text::Result]});
        for (const Update_Record& record : history.Records) {
            const bool update = record.Mode != Update_Mode::Device_Check;
            out.Row({record.When.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss t")), Update_Mode_Text(record, texts),
                     record.Target, Record_Option_Text(record, texts),
                     update ? texts[record.Read_Back ? Yes : No] : QStringLiteral("-"), Echo_Result_Text(record, texts),
                     Updater_Outcome_Text(record, texts)});
        }
        out.End_Table();
    }
    if (history.Skipped > 0) {
        out.Paragraph(texts[History_Skipped] + QString::number(history.Skipped));
    }
}

// The last device check as device-check.json keeps it; without a readable file, no section.
void Write_Device_Check(Html_Writer& out, const std::optional<Device_Check_Record>& check)
{
    if (!check) {
        return;
    }
    const TText_Table& texts = out.Texts();
    const Check_Settings& settings = check->settings;
    out.Heading(2, texts[Report_Text::Last_Device_Check]);
    out.Begin_Table();
    out.Field(Report_Text::Date_Time, check->finished.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss t")));
    out.Field(Check_Text::Way, texts[settings.way == Check_Way::Tcp ? Check_Text::Way_Tcp : Check_Text::Way_Rtu]);
    out.Field(Report_Text::Target, Device_Check_Target(settings));
    out.Field(Check_Text::Function,
              texts[settings.function == Check_Function::Read_Input_Registers ? Check_Text::Function_Input
                                                                              : Check_Text::Function_Holding]);
    out.Field(Check_Text::Address, QString::number(settings.address));
    out.Field(Check_Text::Count, QString::number(settings.count));
    out.Field(Check_Text::Timeout, QString::number(settings.timeout_ms));
    out.Field(Report_Text::Result, Summary_Line(check->rows, check->stopped, texts));
    out.End_Table();
    if (check->rows.isEmpty()) {
        return;
    }
    out.Begin_Table({texts[Check_Text::Column_Port], texts[Check_Text::Column_Id], texts[Check_Text::Column_Result],
                     texts[Check_Text::Column_Time]},
                    {16, 10, 60, 14});
    for (const Check_Row& row : check->rows) {
        out.Row({row.target.port, row.target.id_text, Result_Text(row, texts), Round_Trip_Text(row)});
    }
    out.End_Table();
}

} // namespace

QString Updater_Outcome_Text(const Update_Record& record, const TText_Table& texts)
{
    // Worded from the record's codes in the reader's language; older records as written.
    return Update_Outcome_Line(record, texts);
}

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
    return {};
}

Report_Html Commissioning_Report_Html(const QString& conf_path, const TText_Table& texts, const QDateTime& when)
{
    using namespace Report_Text;
    Report_Html report;
    TParGen_Values values;
    bool loaded = false;
    const ::Result read = Read_ParGen_File(QDir(conf_path).filePath(QStringLiteral("ParGen.xml")), values, &loaded);
    if (!read.ok()) {
        report.error = read.error();
        return report;
    }

    Html_Writer out(texts);
    out.Heading(1, texts[Title]);
    out.Begin_Table();
    out.Field(Product, QStringLiteral("SW58302 - Modbus Master / Modbus MultiSlave - Converter"));
    out.Field(Configuration, QFileInfo(conf_path).fileName());
    out.Field(Report_Date, when.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    out.Field(Program_Version, SW_Version);
    if (loaded) {
        out.Field(Device_Type, Device_Type_Text(texts, values.Device_Type_Type));
    }
    out.End_Table();

    if (loaded) {
        Write_Settings(out, values);
    } else {
        out.Paragraph(texts[No_Settings]);
    }
    Write_Images(out, Image_Fingerprints(conf_path));
    Write_History(out, Read_Update_History(conf_path));
    Write_Device_Check(out, Read_Device_Check_File(conf_path));

    report.ok = true;
    report.html = out.Finish(texts[Title] + QStringLiteral(" - ") + QFileInfo(conf_path).fileName());
    return report;
}

Result Write_Report_Html(const QString& path, const QString& html)
{
    return Write_File_Atomically(path, html.toUtf8(), Output_Kind::Named_By_User);
}
