#include "report/ReportDocument.h"

#include "common/LinkSafety.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

std::unique_ptr<QTextDocument> Make_Report_Document(const QString& html)
{
    auto document = std::make_unique<QTextDocument>();
    document->setHtml(html);
    return document;
}

Result Write_Report_Pdf(const QString& path, const QString& html)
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
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                         QPageLayout::Millimeter));
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("SW58302 configurator"));
        const std::unique_ptr<QTextDocument> document = Make_Report_Document(html);
        writer.setTitle(document->metaInformation(QTextDocument::DocumentTitle));
        document->print(&writer);
    }
    if (file.error() != QFileDevice::NoError) {
        return failed(file.errorString());
    }
    if (!file.commit()) {
        return failed(file.errorString());
    }
    return {};
}
