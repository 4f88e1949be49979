#pragma once

#include <QStringView>

#include <optional>

// The one integer reader of the program: an optional sign followed by decimal digits, nothing
// else (no blanks, no hexadecimal forms, no thousands separators), within the range of int.
// Every number typed by the user or read from the program's files goes through it.
std::optional<int> Parse_Decimal(QStringView text);

// Parse_Decimal, with a text that does not parse counting as fallback.
int Parse_Decimal_Or(QStringView text, int fallback);
