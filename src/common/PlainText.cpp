/*
 * Two character rules that work on UTF-16 units: trimming codes up to 32 from both ends, and
 * shifting a to z down to A to Z.
 */
#include "common/PlainText.h"

QString Trim_Control(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32) {
        ++begin;
    }
    // Stopping at begin keeps an all-blank text from being scanned twice, so " \t\n" returns an
    // empty string.
    while (end > begin && text[end - 1].unicode() <= 32) {
        --end;
    }
    return text.mid(begin, end - begin);
}

QString Ascii_Upper(const QString& text)
{
    QString upper = text;
    for (QChar& c : upper) {
        if (c >= u'a' && c <= u'z') {
            c = QChar(c.unicode() - (u'a' - u'A'));
        }
    }
    return upper;
}
