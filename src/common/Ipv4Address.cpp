/*
 * Splits an address text at its first three dots, trims each piece, and accepts the four pieces
 * only when each passes the 0 to 255 check.
 */
#include "common/Ipv4Address.h"

#include "common/DecimalNumber.h"
#include "common/PlainText.h"

namespace {

bool Is_Octet(const QString& part)
{
    // A result of 1000 lies outside 0 to 255, so it always fails here.
    const int value = Parse_Decimal_Or(part, 1000);
    return value >= 0 && value <= 255;
}

} // namespace

bool Split_IP_Address(const QString& text, QString& first, QString& second, QString& third, QString& fourth)
{
    QString rest = Trim_Control(text);
    QString* leading[] = {&first, &second, &third};
    for (QString* part : leading) {
        const qsizetype dot = rest.indexOf(u'.');
        if (dot < 0) {
            return false;
        }
        *part = Trim_Control(rest.left(dot));
        rest = Trim_Control(rest.mid(dot + 1));
    }
    // Any further dots stay in this piece.
    fourth = rest;
    return Is_Octet(first) && Is_Octet(second) && Is_Octet(third) && Is_Octet(fourth);
}
