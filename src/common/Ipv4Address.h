#pragma once

#include <QString>

// Splits an IPv4 address text into its four parts, each trimmed. True when every part is a
// decimal integer (optional sign, no hexadecimal forms) from 0 to 255. Further dots stay in the
// fourth part, which then does not parse.
bool Split_IP_Address(const QString& text, QString& first, QString& second, QString& third, QString& fourth);
