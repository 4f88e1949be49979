#include "report/ReportDocument.h"

#include "common/LinkSafety.h"
#include "common/ProductIdentity.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextOption>
#include <QTextTable>

namespace {

constexpr qreal Dots(qreal millimetres)
{
    return millimetres / 25.4 * Report_Pages::Resolution;
}

// The page: A4, 15 mm beside the text, the running header above it and the page count below.
constexpr qreal kPageWidth = Dots(210);
constexpr qreal kLeft = Dots(15);
constexpr qreal kHeaderTop = Dots(9);
constexpr qreal kHeaderRule = Dots(14);
constexpr qreal kBodyTop = Dots(19);
constexpr qreal kBodyBottom = Dots(278);
constexpr qreal kFooterRule = Dots(282);
constexpr qreal kFooterTop = Dots(283);
constexpr qreal kMarksHeight = Dots(5);
// A row drawn as a table of its own keeps a white edge and its line inside its height, about
// three of its lines thick (one line is a pixel of 96 per inch, scaled to the layout): the next
// row of its table moves up by that much, so that the two lines fall on one another.
constexpr qreal kRowOverlap = 3 * Report_Pages::Resolution / 96;
constexpr qreal kMarksFont = 7.5 / 72 * Report_Pages::Resolution; // 7.5 pt

// Every part is laid out for this device, whatever draws it later.
QPaintDevice* Layout_Device()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dots_per_metre = qRound(Report_Pages::Resolution / 0.0254);
        image.setDotsPerMeterX(dots_per_metre);
        image.setDotsPerMeterY(dots_per_metre);
        return image;
    }();
    return &device;
}

// The space above a part, unless it starts a page.
qreal Space_Above(const Report_Part& part, const Report_Part* previous)
{
    switch (part.kind) {
    case Report_Part::Kind::Heading:
        return part.html.startsWith(QLatin1String("<h1"))   ? 0
               : part.html.startsWith(QLatin1String("<h2")) ? Dots(6)
                                                            : Dots(3);
    case Report_Part::Kind::Row:
        // A row of the table above lies on the row before, so the two share one line between them.
        return previous != nullptr && previous->kind == Report_Part::Kind::Row && previous->table == part.table
                   ? -kRowOverlap
                   : Dots(2);
    case Report_Part::Kind::Paragraph:
    case Report_Part::Kind::Block:
        return Dots(2);
    }
    return 0;
}

bool Keeps_With_Next(const Report_Part& part)
{
    return part.kind == Report_Part::Kind::Heading || (part.kind == Report_Part::Kind::Row && part.header);
}

std::unique_ptr<QTextDocument> Make_Part_Document(const Report_Part& part)
{
    auto document = std::make_unique<QTextDocument>();
    document->documentLayout()->setPaintDevice(Layout_Device());
    document->setDocumentMargin(0);
    // Wrap between words only: an address, a date or a word never breaks in two. Runs too long
    // for a line carry places to wrap of their own (the report adds them).
    QTextOption option = document->defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    document->setDefaultTextOption(option);
    document->setDefaultStyleSheet(Report_Style_Sheet(false));
    const QString html =
        part.kind == Report_Part::Kind::Row ? Report_Table_Tag(4) + part.html + QStringLiteral("</table>") : part.html;
    document->setHtml(QStringLiteral("<html><body>") + html + QStringLiteral("</body></html>"));
    // The rows of one table are drawn one below the other, so a table keeps no margin of its own.
    for (QTextFrame* frame : document->rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            QTextTableFormat format = table->format();
            format.setMargin(0);
            table->setFormat(format);
        }
    }
    document->setTextWidth(Report_Pages::Text_Width());
    return document;
}

QFont Marks_Font()
{
    QFont font;
    font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(qRound(kMarksFont));
    return font;
}

} // namespace

qreal Report_Pages::Text_Width()
{
    return kPageWidth - 2 * kLeft;
}

qreal Report_Pages::Body_Height()
{
    return kBodyBottom - kBodyTop;
}

Report_Pages::Report_Pages(const Report_Html& report)
    : m_report(report)
{
    for (const Report_Part& part : m_report.parts) {
        m_documents.push_back(Make_Part_Document(part));
        m_heights.append(m_documents.back()->size().height());
    }
    Paginate();
}

Report_Pages::~Report_Pages() = default;

void Report_Pages::Paginate()
{
    const QList<Report_Part>& parts = m_report.parts;
    const auto height = [this](int part) {
        return m_documents[part]->size().height();
    };
    // The header row of each table, drawn again above its rows on a new page.
    QHash<int, int> header_of;
    for (int i = 0; i < parts.size(); ++i) {
        if (parts[i].kind == Report_Part::Kind::Row && parts[i].header) {
            header_of.insert(parts[i].table, i);
        }
    }
    m_pages = {{}};
    qreal y = 0;
    int previous = -1;
    int repeated = 0; // parts that a new page begins with by itself (a table's header row)
    const auto space_for = [&](int part) {
        return m_pages.last().isEmpty() ? 0 : Space_Above(parts[part], previous < 0 ? nullptr : &parts[previous]);
    };
    const auto place = [&](int part) {
        const qreal space = space_for(part);
        m_pages.last().append({part, y + space});
        y += space + height(part);
        previous = part;
    };
    const auto new_page = [&](int first) {
        m_pages.append(QList<Placed>());
        y = 0;
        const Report_Part& part = parts[first];
        const int header = part.kind == Report_Part::Kind::Row && !part.header ? header_of.value(part.table, -1) : -1;
        repeated = 0;
        if (header >= 0) {
            place(header);
            repeated = 1;
        }
    };
    int i = 0;
    while (i < parts.size()) {
        // A heading or a header row goes with what follows it.
        int last = i;
        while (last + 1 < parts.size() && Keeps_With_Next(parts[last])) {
            ++last;
        }
        qreal needed = space_for(i) + height(i);
        for (int k = i + 1; k <= last; ++k) {
            needed += Space_Above(parts[k], &parts[k - 1]) + height(k);
        }
        if (m_pages.last().size() > repeated && y + needed > Body_Height()) {
            new_page(i);
        }
        for (int k = i; k <= last; ++k) {
            // Only a group taller than a page comes here with too little room left; a part taller
            // than a page stands alone on its page.
            if (m_pages.last().size() > repeated && y + space_for(k) + height(k) > Body_Height()) {
                new_page(k);
            }
            place(k);
        }
        i = last + 1;
    }
}

QString Report_Pages::Header_Text(int) const
{
    return m_report.product + u'\t' + m_report.configuration;
}

QString Report_Pages::Footer_Text(int page) const
{
    QString label = m_report.page_label;
    return label.replace(QLatin1String("%1"), QString::number(page + 1))
        .replace(QLatin1String("%2"), QString::number(Page_Count()));
}

void Report_Pages::Paint(QPagedPaintDevice* device) const
{
    QPainter painter(device);
    if (!painter.isActive()) {
        return;
    }
    const int dpi = device->logicalDpiX();
    const qreal scale = dpi / Resolution;
    // Drawn from the corner of the paper, whatever margins the device keeps.
    const QPointF origin = device->pageLayout().paintRectPixels(dpi).topLeft();
    const QFont font = Marks_Font();
    const qreal right = kLeft + Text_Width();
    for (int page = 0; page < Page_Count(); ++page) {
        if (page > 0) {
            device->newPage();
        }
        painter.save();
        painter.translate(-origin);
        painter.scale(scale, scale);
        painter.setFont(font);
        painter.setPen(QColor(0x55, 0x55, 0x55));
        const QRectF header(kLeft, kHeaderTop, Text_Width(), kMarksHeight);
        painter.drawText(header, Qt::AlignLeft | Qt::AlignBottom, m_report.product);
        painter.drawText(header, Qt::AlignRight | Qt::AlignBottom, m_report.configuration);
        painter.drawLine(QPointF(kLeft, kHeaderRule), QPointF(right, kHeaderRule));
        painter.drawLine(QPointF(kLeft, kFooterRule), QPointF(right, kFooterRule));
        const QRectF footer(kLeft, kFooterTop, Text_Width(), kMarksHeight);
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignTop, m_report.title);
        painter.drawText(footer, Qt::AlignRight | Qt::AlignTop, Footer_Text(page));
        for (const Placed& placed : m_pages[page]) {
            painter.save();
            painter.translate(kLeft, kBodyTop + placed.top);
            m_documents[placed.part]->drawContents(&painter);
            painter.restore();
        }
        painter.restore();
    }
}

Result Write_Report_Pdf(const QString& path, const Report_Html& report)
{
    // QSaveFile follows a link at path: only one the user may follow (common/LinkSafety.h).
    if (const Result links = Check_Named_Output(path); !links.ok()) {
        return links;
    }
    QSaveFile file(path);
    const auto failed = [&](const QString& reason) {
        return Result::Failure(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason));
    };
    if (!file.open(QIODevice::WriteOnly)) {
        return failed(file.errorString());
    }
    {
        QPdfWriter writer(&file);
        QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
        layout.setMode(QPageLayout::FullPageMode);
        writer.setPageLayout(layout);
        writer.setResolution(static_cast<int>(Report_Pages::Resolution));
        writer.setCreator(Product_Pdf_Creator);
        writer.setTitle(report.title);
        Report_Pages(report).Paint(&writer);
    }
    if (file.error() != QFileDevice::NoError) {
        return failed(file.errorString());
    }
    if (!file.commit()) {
        return failed(file.errorString());
    }
    return {};
}
