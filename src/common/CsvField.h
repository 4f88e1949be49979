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

// A spreadsheet opening a CSV file takes a field that starts with =, +, -, @, a tab or a carriage
// return for a formula and may run it. Such a field is written with a leading apostrophe, which
// spreadsheets show as text; so is a field that would read back as such a field once its own
// leading apostrophe were taken away, so that Csv_Text_Of gives every text back unchanged.
inline bool Csv_Needs_Guard(QStringView text)
{
    if (text.isEmpty()) {
        return false;
    }
    const QChar first = text.front();
    if (first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' || first == u'\r') {
        return true;
    }
    return first == u'\'' && Csv_Needs_Guard(text.mid(1));
}

inline QString Csv_Guarded(const QString& text)
{
    return Csv_Needs_Guard(text) ? u'\'' + text : text;
}

// The text a guarded field stands for.
inline QString Csv_Text_Of(const QString& field)
{
    return field.startsWith(u'\'') && Csv_Needs_Guard(QStringView(field).mid(1)) ? field.mid(1) : field;
}
