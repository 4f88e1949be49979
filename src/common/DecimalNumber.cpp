/*
 * Parses a strictly decimal int with an optional sign, and returns no value for any other text or
 * for a number out of range; Parse_Decimal_Or puts a fallback in that place.
 */
#include "common/DecimalNumber.h"

#include <limits>

std::optional<int> Parse_Decimal(QStringView text)
{
    qsizetype pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
        negative = text[pos] == u'-';
        ++pos;
    }
    // Empty text or a lone sign is rejected.
    if (pos == text.size()) {
        return std::nullopt;
    }
    // Accumulate as a negative number so that the smallest int is reachable too.
    long long value = 0;
    for (; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (c.unicode() - u'0');
        // Stops once the magnitude passes INT_MAX + 1, so value cannot overflow. "-2147483648"
        // reaches INT_MAX + 1 and passes; without the minus sign, the final range check rejects
        // it.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) {
            return std::nullopt;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

int Parse_Decimal_Or(QStringView text, int fallback)
{
    return Parse_Decimal(text).value_or(fallback);
}
