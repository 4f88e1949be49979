/*
 * Holds the run's single application state, IPv4 address splitting with range checks, and serial
 * port listing. App hands every caller the same object, and Reset_App_State replaces its contents.
 * Ports are listed without duplicates in natural numeric order, and Serial_Device_Path turns a
 * listed name into the path the updater opens.
 */
#include "shell/UComon.h"

#include "common/DecimalNumber.h"
#include "common/PlainText.h"

#include <QCollator>
#include <QSerialPortInfo>

#include <algorithm>

TApplication_State& App()
{
    // Built on the first call and shared by every caller until the process ends.
    static TApplication_State state;
    return state;
}

void Reset_App_State()
{
    // Assigns a fresh object in place, so references already taken from App stay valid.
    App() = TApplication_State{};
}

namespace {

bool Is_Octet(const QString& part)
{
    // The fallback 1000 lies outside 0 to 255, so a part that takes it fails.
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
    fourth = rest;
    return Is_Octet(first) && Is_Octet(second) && Is_Octet(third) && Is_Octet(fourth);
}

QStringList Get_COM_Ports()
{
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        QString name = info.portName();
#ifdef Q_OS_WIN
        if (!name.startsWith(QStringLiteral("COM"), Qt::CaseInsensitive)) {
            continue;
        }
        // "COM12" becomes "12".
        name = name.mid(3);
#endif
        if (!ports.contains(name)) {
            ports.append(name);
        }
    }
    QCollator collator;
    // Numeric mode puts "2" before "10".
    collator.setNumericMode(true);
    std::sort(ports.begin(), ports.end(),
              [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return ports;
}

QString Serial_Device_Path(const QString& port)
{
#ifdef Q_OS_WIN
    return QStringLiteral("\\\\.\\COM") + port;
#else
    return QStringLiteral("/dev/") + port;
#endif
}
