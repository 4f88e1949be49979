#include "report/ReportActions.h"

#include "common/MessageBox.h"
#include "language/ULanguage.h"
#include "language/texts/MainWindowTexts.h"
#include "language/texts/ReportTexts.h"
#include "report/CommissioningReport.h"
#include "report/ReportDocument.h"
#include "state/RunTexts.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

namespace Report_Actions {

namespace {

QString Ask_With_Dialog(QWidget* parent, const QString& suggested)
{
    return QFileDialog::getSaveFileName(parent, Text_Table()[Report_Text::Save_Report_Pdf], suggested,
                                        Text_Table()[Report_Text::Pdf_Files] + QStringLiteral(" (*.pdf)"));
}

Ask_File_Name_Type& Ask_Pdf_File_Name()
{
    static Ask_File_Name_Type ask = &Ask_With_Dialog;
    return ask;
}

// The report's HTML, or empty after telling the user why there is none.
QString Report_Or_Message(QWidget* parent, const QString& conf_path)
{
    if (conf_path.isEmpty()) {
        Message_Box::Information(parent, Text_Table()[Main_Window_Text::Open_Configuration_First]);
        return {};
    }
    const Report_Html report = Commissioning_Report_Html(conf_path, Text_Table(), QDateTime::currentDateTime());
    if (!report.ok) {
        Message_Box::Error(parent, Text_Table()[Report_Text::Report_Failed] + report.error);
        return {};
    }
    return report.html;
}

std::unique_ptr<QTextDocument> Document_Or_Message(QWidget* parent, const QString& conf_path)
{
    const QString html = Report_Or_Message(parent, conf_path);
    return html.isEmpty() ? nullptr : Make_Report_Document(html);
}

// The printer of the preview and the printout: A4, named after the configuration.
class A4_Printer : public QPrinter
{
public:
    explicit A4_Printer(const QString& conf_path)
        : QPrinter(QPrinter::HighResolution)
    {
        setPageSize(QPageSize(QPageSize::A4));
        setDocName(QFileInfo(conf_path).fileName());
    }
};

QAction* Add_Action(QMenu* menu, const QString& name, int text, std::function<void()> run)
{
    QAction* action = menu->addAction(Text_Table()[text]);
    action->setObjectName(name);
    QObject::connect(action, &QAction::triggered, menu, std::move(run));
    return action;
}

} // namespace

void Set_Ask_Pdf_File_Name(Ask_File_Name_Type ask)
{
    Ask_Pdf_File_Name() = ask ? std::move(ask) : Ask_File_Name_Type(&Ask_With_Dialog);
}

void Add_To_Menu(QMenu* menu, QWidget* parent, const QString& conf_path)
{
    Add_Action(menu, QStringLiteral("Act_Report_Preview"), Report_Text::Preview_Report,
               [parent, conf_path] { Preview(parent, conf_path); });
    Add_Action(menu, QStringLiteral("Act_Report_Print"), Report_Text::Print_Report,
               [parent, conf_path] { Print(parent, conf_path); });
    Add_Action(menu, QStringLiteral("Act_Report_Pdf"), Report_Text::Save_Report_Pdf,
               [parent, conf_path] { Save_Pdf(parent, conf_path); });
}

void Preview(QWidget* parent, const QString& conf_path)
{
    const std::unique_ptr<QTextDocument> document = Document_Or_Message(parent, conf_path);
    if (!document) {
        return;
    }
    A4_Printer printer(conf_path);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("FReportPreview"));
    dialog.setWindowTitle(Text_Table()[Report_Text::Preview_Report]);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&document](QPrinter* target) { document->print(target); });
    dialog.exec();
}

void Print(QWidget* parent, const QString& conf_path)
{
    const std::unique_ptr<QTextDocument> document = Document_Or_Message(parent, conf_path);
    if (!document) {
        return;
    }
    A4_Printer printer(conf_path);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("FReportPrint"));
    if (dialog.exec() == QDialog::Accepted) {
        document->print(&printer);
    }
}

void Save_Pdf(QWidget* parent, const QString& conf_path)
{
    const QString html = Report_Or_Message(parent, conf_path);
    if (html.isEmpty()) {
        return;
    }
    const QString suggested = QDir(conf_path).filePath(QFileInfo(conf_path).fileName() + QStringLiteral(".pdf"));
    const QString path = Ask_Pdf_File_Name()(parent, suggested);
    if (path.isEmpty()) {
        return;
    }
    const Result written = Write_Report_Pdf(path, html);
    if (!written.ok()) {
        Message_Box::Error(parent, Text_Table()[Report_Text::Report_Not_Saved] + written.error());
    }
}

} // namespace Report_Actions
