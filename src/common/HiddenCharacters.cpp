/*
 * Classifies invisible control and direction characters and writes them out as escape sequences,
 * one UTF-16 unit at a time.
 */
#include "common/HiddenCharacters.h"

bool Is_Hidden_Character(char32_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x200e || c == 0x200f || (c >= 0x202a && c <= 0x202e)
           || (c >= 0x2066 && c <= 0x2069) || c == 0x061c;
}

QString Escape_Hidden_Characters(const QString& text, bool keep_line_ends)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (!Is_Hidden_Character(code) || (keep_line_ends && (code == u'\n' || code == u'\t'))) {
            escaped += c;
        } else if (code < 0x20) {
            escaped += QStringLiteral("\\x%1").arg(static_cast<int>(code), 2, 16, QLatin1Char('0'));
        } else {
            escaped += QStringLiteral("\\u%1").arg(static_cast<int>(code), 4, 16, QLatin1Char('0'));
        }
    }
    return escaped;
}
