/*
 * Puts preview, print and PDF export of the commissioning report into a menu. Each action runs in
 * three steps. First, After_Details opens the details dialog and goes on only when it is accepted.
 * Next, Make_In_Background builds the report on a worker thread. Finally, the result goes to
 * Report_Pages to be painted on a printer, or to Write_Report_Pdf. A failed build or save is shown
 * in an error box over the window.
 */
#include "report/ReportActions.h"

#include "common/MessageBox.h"
#include "language/ULanguage.h"
#include "language/texts/MainWindowTexts.h"
#include "language/texts/ReportTexts.h"
#include "report/CommissioningReport.h"
#include "report/ReportDocument.h"
#include "report/UReportDetails.h"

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

namespace {

// The printer of the preview and the printout: A4, drawn from the corner of the paper (the
// report keeps its own margins), named after the configuration.
void Set_Up_Printer(QPrinter* printer, const QString& conf_path)
{
    // No margins and full-page mode put the page origin at the corner of the paper.
    QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    printer->setPageLayout(layout);
    printer->setDocName(QFileInfo(conf_path).fileName());
}

using Report_Done = std::function<void(const Report_Html&)>;

// Makes the report on a thread of its own, so the window stays responsive and closable while a
// long history is read; done runs in the window's thread, unless the window is gone by then.
void Make_In_Background(QWidget* parent, const TText_Table& run_texts, const QString& conf_path, Report_Done done)
{
    // Shared between the worker, which fills it, and the finished handler, which reads it, so it
    // lives until the later of the two ends.
    auto report = std::make_shared<Report_Html>();
    const TText_Table texts = run_texts; // a copy: the language may change meanwhile
    const QDateTime when = QDateTime::currentDateTime();
    QThread* thread = QThread::create(
        [report, conf_path, texts, when] { *report = Commissioning_Report_Html(conf_path, texts, when); });
    thread->setObjectName(QStringLiteral("Report_Thread"));
    // The thread object deletes itself once its work is done.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // With parent as the context, the handler runs in the window's thread and is dropped together
    // with the window. run_texts is taken by reference, so the error text uses the language
    // current at the end, and the table must live as long as parent.
    QObject::connect(thread, &QThread::finished, parent, [parent, &run_texts, report, done = std::move(done)] {
        if (!report->ok) {
            Message_Box::Error(parent, run_texts[Report_Text::Report_Failed] + report->error);
            return;
        }
        done(*report);
    });
    thread->start();
}

QAction* Add_Action(QMenu* menu, const QString& name, const QString& text, std::function<void()> run)
{
    QAction* action = menu->addAction(text);
    // The object name lets the action be found by name.
    action->setObjectName(name);
    QObject::connect(action, &QAction::triggered, menu, std::move(run));
    return action;
}

} // namespace

// Parented to the window, so it is deleted with it; the text table behind m_texts must outlive it.
Report_Actions::Report_Actions(const TText_Table& texts, QWidget* window)
    : QObject(window)
    , m_texts(texts)
    , m_window(window)
{
    setObjectName(QStringLiteral("Report_Actions"));
}

QString Report_Actions::Ask_With_Dialog(const QString& suggested) const
{
    return QFileDialog::getSaveFileName(m_window, m_texts[Report_Text::Save_Report_Pdf], suggested,
                                        m_texts[Report_Text::Pdf_Files] + QStringLiteral(" (*.pdf)"));
}

void Report_Actions::After_Details(const QString& conf_path, std::function<void()> then)
{
    // Without an open configuration there is no dialog and no report, only a note.
    if (conf_path.isEmpty()) {
        Message_Box::Information(m_window, m_texts[Main_Window_Text::Open_Configuration_First]);
        return;
    }
    auto* dialog = new TFReport_Details(m_texts, conf_path, m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // then runs only when the dialog is accepted, and not after the window is gone; cancelling
    // ends the action.
    QObject::connect(dialog, &QDialog::accepted, m_window, std::move(then));
    // open() returns at once; the rest follows through the accepted signal.
    dialog->open();
}

void Report_Actions::Add_To_Menu(QMenu* menu, const QString& conf_path)
{
    // conf_path is captured as it was when the menu was built.
    Add_Action(menu, QStringLiteral("Act_Report_Preview"), m_texts[Report_Text::Preview_Report],
               [this, conf_path] { Preview(conf_path); });
    Add_Action(menu, QStringLiteral("Act_Report_Print"), m_texts[Report_Text::Print_Report],
               [this, conf_path] { Print(conf_path); });
    Add_Action(menu, QStringLiteral("Act_Report_Pdf"), m_texts[Report_Text::Save_Report_Pdf],
               [this, conf_path] { Save_Pdf(conf_path); });
}

void Report_Actions::Preview(const QString& conf_path)
{
    QWidget* parent = m_window;
    const TText_Table& texts = m_texts;
    After_Details(conf_path, [parent, &texts, conf_path] {
        Make_In_Background(parent, texts, conf_path, [parent, &texts, conf_path](const Report_Html& report) {
            // Laid out once and shared with the handler, since the preview may emit paintRequested
            // more than once.
            auto pages = std::make_shared<Report_Pages>(report);
            auto* dialog = new QPrintPreviewDialog(parent);
            dialog->setObjectName(QStringLiteral("FReportPreview"));
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->setWindowTitle(texts[Report_Text::Preview_Report]);
            Set_Up_Printer(dialog->printer(), conf_path);
            QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                             [pages](QPrinter* target) { pages->Paint(target); });
            dialog->open();
        });
    });
}

void Report_Actions::Print(const QString& conf_path)
{
    QWidget* parent = m_window;
    const TText_Table& texts = m_texts;
    After_Details(conf_path, [parent, &texts, conf_path] {
        Make_In_Background(parent, texts, conf_path, [parent, conf_path](const Report_Html& report) {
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

void Report_Actions::Save_Pdf(const QString& conf_path)
{
    QWidget* parent = m_window;
    const TText_Table& texts = m_texts;
    After_Details(conf_path, [this, parent, &texts, conf_path] {
        // Suggests a PDF named after the configuration, inside its folder: /x/Plant gives
        // /x/Plant/Plant.pdf.
        const QString suggested = QDir(conf_path).filePath(QFileInfo(conf_path).fileName() + QStringLiteral(".pdf"));
        // A set Ask_Pdf_File_Name takes the place of the file dialog.
        const QString path = Ask_Pdf_File_Name ? Ask_Pdf_File_Name(parent, suggested) : Ask_With_Dialog(suggested);
        // An empty name ends the action before any report is built.
        if (path.isEmpty()) {
            return;
        }
        Make_In_Background(parent, texts, conf_path, [parent, &texts, path](const Report_Html& report) {
            // The file is written only after the report is made, and a write error is shown in the
            // language current at that time.
            const Result written = Write_Report_Pdf(path, report);
            if (!written.ok()) {
                Message_Box::Error(parent, texts[Report_Text::Report_Not_Saved] + written.error());
            }
        });
    });
}
