#pragma once

#include <QString>

// One field of a CSV line (RFC 4180): quoted, with its quotes doubled, only when it holds a comma,
// a quote or a line break.
inline QString Csv_Field(const QString& text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r')) {
        return text;
    }
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}
