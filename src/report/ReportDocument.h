#pragma once

#include "common/AtomicFile.h"
#include "report/CommissioningReport.h"

#include <QList>
#include <QString>

#include <memory>

class QPagedPaintDevice;
class QTextDocument;

// The report laid out on A4 pages, once, at a fixed resolution of its own: the preview, the
// printout and the PDF draw these same pages at whatever resolution their device has, so they
// never differ in what stands on which page. Each part of the report is a small document of its
// own; a page break falls only between parts, never inside a row, and a heading or a header row
// never ends a page. Each page has a running header (product, configuration) and "page k of N".
// Needs a QGuiApplication.
class Report_Pages
{
public:
    explicit Report_Pages(const Report_Html& report);
    ~Report_Pages();

    Report_Pages(const Report_Pages&) = delete;
    Report_Pages& operator=(const Report_Pages&) = delete;

    // One part on a page: which part, and its top below the top of the page's text area.
    struct Placed
    {
        int part;
        qreal top;
    };

    int Page_Count() const { return static_cast<int>(m_pages.size()); }
    const QList<Placed>& Page(int index) const { return m_pages[index]; }
    // The laid-out document of one part (its lines show where the text wraps).
    const QTextDocument& Part_Document(int part) const { return *m_documents[part]; }
    int Part_Count() const { return static_cast<int>(m_documents.size()); }
    // The running header and footer of a page, counted from 0, as they are drawn.
    QString Header_Text(int page) const;
    QString Footer_Text(int page) const;

    // Draws every page on device (a printer, its preview or a PDF writer), A4 and full page.
    void Paint(QPagedPaintDevice* device) const;

    // The page in layout units (1/300 inch) and the text area on it.
    static constexpr qreal Resolution = 300;
    static qreal Text_Width();
    static qreal Body_Height();

private:
    void Paginate();

    const Report_Html m_report;
    std::vector<std::unique_ptr<QTextDocument>> m_documents;
    QList<qreal> m_heights;
    QList<QList<Placed>> m_pages;
};

// Lays the report out on A4 pages and writes them as a PDF, whole or not at all.
Result Write_Report_Pdf(const QString& path, const Report_Html& report);
