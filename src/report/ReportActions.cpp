#include "report/ReportActions.h"

#include "common/MessageBox.h"
#include "language/ULanguage.h"
#include "language/texts/MainWindowTexts.h"
#include "language/texts/ReportTexts.h"
#include "report/CommissioningReport.h"
#include "report/ReportDocument.h"
#include "report/UReportDetails.h"
#include "state/RunTexts.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QThread>

#include <memory>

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

// The printer of the preview and the printout: A4, drawn from the corner of the paper (the
// report keeps its own margins), named after the configuration.
void Set_Up_Printer(QPrinter* printer, const QString& conf_path)
{
    QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    printer->setPageLayout(layout);
    printer->setDocName(QFileInfo(conf_path).fileName());
}

using Report_Done = std::function<void(const Report_Html&)>;

// Makes the report on a thread of its own, so the window stays responsive and closable while a
// long history is read; done runs in the window's thread, unless the window is gone by then.
void Make_In_Background(QWidget* parent, const QString& conf_path, Report_Done done)
{
    auto report = std::make_shared<Report_Html>();
    const TText_Table texts = Text_Table(); // a copy: the language may change meanwhile
    const QDateTime when = QDateTime::currentDateTime();
    QThread* thread = QThread::create(
        [report, conf_path, texts, when] { *report = Commissioning_Report_Html(conf_path, texts, when); });
    thread->setObjectName(QStringLiteral("Report_Thread"));
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    QObject::connect(thread, &QThread::finished, parent, [parent, report, done = std::move(done)] {
        if (!report->ok) {
            Message_Box::Error(parent, Text_Table()[Report_Text::Report_Failed] + report->error);
            return;
        }
        done(*report);
    });
    thread->start();
}

// Asks for the report's details first; OK goes on with then, Cancel ends here.
void After_Details(QWidget* parent, const QString& conf_path, std::function<void()> then)
{
    if (conf_path.isEmpty()) {
        Message_Box::Information(parent, Text_Table()[Main_Window_Text::Open_Configuration_First]);
        return;
    }
    auto* dialog = new TFReport_Details(parent, conf_path);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::accepted, parent, std::move(then));
    dialog->open();
}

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
    After_Details(parent, conf_path, [parent, conf_path] {
        Make_In_Background(parent, conf_path, [parent, conf_path](const Report_Html& report) {
            auto pages = std::make_shared<Report_Pages>(report);
            auto* dialog = new QPrintPreviewDialog(parent);
            dialog->setObjectName(QStringLiteral("FReportPreview"));
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->setWindowTitle(Text_Table()[Report_Text::Preview_Report]);
            Set_Up_Printer(dialog->printer(), conf_path);
            QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                             [pages](QPrinter* target) { pages->Paint(target); });
            dialog->open();
        });
    });
}

void Print(QWidget* parent, const QString& conf_path)
{
    After_Details(parent, conf_path, [parent, conf_path] {
        Make_In_Background(parent, conf_path, [parent, conf_path](const Report_Html& report) {
            auto pages = std::make_shared<Report_Pages>(report);
            auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
            Set_Up_Printer(printer.get(), conf_path);
            auto* dialog = new QPrintDialog(printer.get(), parent);
            dialog->setObjectName(QStringLiteral("FReportPrint"));
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            // The printer lives as long as the connection, which the dialog's end removes.
            QObject::connect(dialog, &QDialog::accepted, dialog, [pages, printer] { pages->Paint(printer.get()); });
            dialog->open();
        });
    });
}

void Save_Pdf(QWidget* parent, const QString& conf_path)
{
    After_Details(parent, conf_path, [parent, conf_path] {
        const QString suggested = QDir(conf_path).filePath(QFileInfo(conf_path).fileName() + QStringLiteral(".pdf"));
        const QString path = Ask_Pdf_File_Name()(parent, suggested);
        if (path.isEmpty()) {
            return;
        }
        Make_In_Background(parent, conf_path, [parent, path](const Report_Html& report) {
            const Result written = Write_Report_Pdf(path, report);
            if (!written.ok()) {
                Message_Box::Error(parent, Text_Table()[Report_Text::Report_Not_Saved] + written.error());
            }
        });
    });
}

} // namespace Report_Actions
