/*
 * Turns the general parameter values into the device check's targets and settings, and checks and
 * formats the settings that can be edited. Check_Targets lists each slave port's device entries,
 * each with a parsed id or -1. Check_Settings_From picks TCP or RTU and derives the line
 * parameters and a capped time-out. Parse_Host_Port and Host_Port_Text read and write host:port
 * text, with IPv6 addresses in brackets, and Check_Settings_Problem reports the first setting out
 * of range in a fixed order.
 */
#include "check/DeviceCheckPlan.h"

#include "common/DecimalNumber.h"
#include "language/ULanguage.h"
#include "language/texts/SettingsTexts.h"
#include "settings/ParGenWords.h"

#include <QHostAddress>
#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr int kBaudRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

int Baud_Rate(int index)
{
    // Indexes the eight rates of the settings list; any index outside 0..7 falls back to 115200.
    return index >= 0 && index < 8 ? kBaudRates[index] : 115200;
}

QSerialPort::Parity Parity(int index)
{
    // Index 1 is even parity and 2 is odd; every other index, including out-of-range ones, means
    // no parity.
    switch (index) {
    case 1:
        return QSerialPort::EvenParity;
    case 2:
        return QSerialPort::OddParity;
    default:
        return QSerialPort::NoParity;
    }
}

QString Item_Or_Index(const QStringList& items, int index)
{
    // An index outside the list is shown as the number itself.
    return index >= 0 && index < items.size() ? items.at(index) : QString::number(index);
}

} // namespace

bool Has_Ethernet_Port(const TParGen_Values& values)
{
    // Only device types 1 and 2 have an Ethernet port, and only they are checked over TCP.
    return values.Device_Type_Type == 1 || values.Device_Type_Type == 2;
}

QString Slave_Port_Interface(const TParGen_Values& values, int slave_port)
{
    // Any port number other than 0 maps to slave port 1.
    return Port_Interface(values, slave_port == 0 ? ParGen_Group::Slave_Port_0 : ParGen_Group::Slave_Port_1);
}

QList<Check_Target> Check_Targets(const TParGen_Values& values)
{
    QList<Check_Target> targets;
    const QStringList* lists[] = {&values.Port_0_Devices, &values.Port_1_Devices};
    for (int port = 0; port < 2; ++port) {
        const QString name = Slave_Port_Interface(values, port);
        for (const QString& entry : *lists[port]) {
            // An entry that is no decimal number parses to -1 and becomes a Not_Checked row, still
            // listed with its text as written.
            const int id = Parse_Decimal_Or(entry, -1);
            // ID 0 is the broadcast address: nobody answers it.
            const bool device = id >= Check_Lowest_Id && id <= Check_Highest_Id;
            targets.append({name, entry, device ? id : -1});
        }
    }
    return targets;
}

Check_Settings Check_Settings_From(const TParGen_Values& values)
{
    Check_Settings settings;
    settings.way = Has_Ethernet_Port(values) ? Check_Way::Tcp : Check_Way::Rtu;
    // The four IP parts are joined with dots without being checked here; Check_Settings_Problem
    // rejects a bad host later.
    settings.host = values.Ethernet_IP[0] + u'.' + values.Ethernet_IP[1] + u'.' + values.Ethernet_IP[2] + u'.'
                    + values.Ethernet_IP[3];
    settings.baud_rate = Baud_Rate(values.Port_Master_Baud);
    settings.parity = Parity(values.Port_Master_Par);
    // StopBits index 1 means two stop bits; any other value means one.
    settings.stop_bits = values.Port_Master_StopBits == 1 ? QSerialPort::TwoStop : QSerialPort::OneStop;
    // The master's own time-out may be a minute; a check of many devices must stay short.
    const int master = Parse_Decimal_Or(values.Port_Master_TO, 1000);
    // A master time-out below 10 ms is replaced by 1000, which is also the default when the text
    // does not parse. Larger values are capped before the margin is added, and the sum is capped
    // again, so a 60000 ms master time-out ends at the cap.
    const int usable_master = master < 10 ? 1000 : std::min(master, Check_Timeout_Cap_Ms);
    settings.timeout_ms = std::min(usable_master + Check_Timeout_Margin_Ms, Check_Timeout_Cap_Ms);
    return settings;
}

std::optional<Host_And_Port> Parse_Host_Port(const QString& text, int default_port)
{
    const QString trimmed = text.trimmed();
    QString host = trimmed;
    QString port_text;
    // The bracketed form is [host] or [host]:port, and the text inside the brackets must be an
    // IPv6 address.
    if (trimmed.startsWith(u'[')) {
        const qsizetype close = trimmed.indexOf(u']');
        if (close < 0) {
            return std::nullopt;
        }
        host = trimmed.mid(1, close - 1);
        const QString rest = trimmed.mid(close + 1);
        // Anything after the closing bracket other than a colon and a port is rejected.
        if (!rest.isEmpty() && !rest.startsWith(u':')) {
            return std::nullopt;
        }
        port_text = rest.mid(1);
        if (QHostAddress(host).protocol() != QAbstractSocket::IPv6Protocol) {
            return std::nullopt;
        }
    } else if (trimmed.count(u':') == 1) {
        host = trimmed.section(u':', 0, 0);
        port_text = trimmed.section(u':', 1);
    } else if (trimmed.count(u':') > 1 && QHostAddress(trimmed).protocol() != QAbstractSocket::IPv6Protocol) {
        return std::nullopt; // a bare IPv6 address names no port: that needs the brackets
    }
    // Whitespace, brackets and slashes cannot appear in a host; an empty host, as in ":502", is
    // rejected.
    static const QRegularExpression kNoHostCharacters(QStringLiteral("[\\s\\[\\]/]"));
    if (host.isEmpty() || host.contains(kNoHostCharacters)) {
        return std::nullopt;
    }
    int port = default_port;
    if (!port_text.isEmpty()) {
        const std::optional<int> parsed = Parse_Decimal(port_text);
        if (!parsed.has_value()) {
            return std::nullopt;
        }
        port = *parsed;
    } else if (trimmed.endsWith(u':')) {
        return std::nullopt;
    }
    return Host_And_Port{host, port};
}

QString Host_Port_Text(const QString& host, int port)
{
    // Any host containing a colon is treated as IPv6 and bracketed, so Parse_Host_Port reads it
    // back.
    const QString shown = host.contains(u':') ? u'[' + host + u']' : host;
    return shown + u':' + QString::number(port);
}

QString Master_Line_Text(const TParGen_Values& values, const TText_Table& texts)
{
    // The words of the settings dialog's lists, in the reader's language.
    const auto word = [&texts](int first_entry, int count, int index) {
        // Each list's words sit in consecutive text entries from first_entry, and the list's size
        // bounds the index.
        return index >= 0 && index < count ? texts[first_entry + index] : QString::number(index);
    };
    return Item_Or_Index(Baud_Rate_Items(), values.Port_Master_Baud) + QStringLiteral(", ")
           + word(Settings_Text::Parity_Item, static_cast<int>(Parity_Items().size()), values.Port_Master_Par)
           + QStringLiteral(", ")
           + word(Settings_Text::Stop_Bits_Item, static_cast<int>(Stop_Bits_Items().size()),
                  values.Port_Master_StopBits);
}

Settings_Problem Check_Settings_Problem(const Check_Settings& settings)
{
    // Checks run in a fixed order and the first problem found is returned; the host is tested by
    // parsing it with the configured port as default.
    if (settings.way == Check_Way::Tcp) {
        if (!Parse_Host_Port(settings.host, settings.tcp_port).has_value()) {
            return Settings_Problem::Host;
        }
        if (settings.tcp_port < 1 || settings.tcp_port > 65535) {
            return Settings_Problem::Tcp_Port;
        }
    } else if (settings.serial_port.isEmpty()) {
        return Settings_Problem::Serial_Port;
    }
    if (settings.function != Check_Function::Read_Holding_Registers
        && settings.function != Check_Function::Read_Input_Registers) {
        return Settings_Problem::Function;
    }
    if (settings.address < 0 || settings.address > 65535) {
        return Settings_Problem::Address;
    }
    // The read must end within the 65536 registers: address 65530 with count 10 gives 65540 and is
    // rejected.
    if (settings.count < 1 || settings.count > Check_Count_Max || settings.address + settings.count > 65536) {
        return Settings_Problem::Count;
    }
    // The 10 ms floor matches the smallest master time-out that Check_Settings_From keeps.
    if (settings.timeout_ms < 10 || settings.timeout_ms > Check_Timeout_Max_Ms) {
        return Settings_Problem::Timeout;
    }
    return Settings_Problem::None;
}
