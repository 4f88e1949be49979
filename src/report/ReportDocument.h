#pragma once

#include "common/AtomicFile.h"

#include <QString>

#include <memory>

class QTextDocument;

// The one document of a report, made from its HTML; the preview, the printout and the PDF all
// lay out this document. Needs a QGuiApplication.
std::unique_ptr<QTextDocument> Make_Report_Document(const QString& html);

// Lays the report out on A4 pages and writes them as a PDF, whole or not at all.
Result Write_Report_Pdf(const QString& path, const QString& html);
