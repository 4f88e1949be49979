/*
 * Lists the serial ports that QSerialPortInfo reports and turns a listed or typed port into the
 * device path that the updater opens. On Windows the list keeps only the number after COM, and
 * Serial_Port_Item and Serial_Device_Path add the prefix back. Elsewhere the bare device name is
 * listed and "/dev/" is added to make the path.
 */
#include "platform/SerialPorts.h"

#include <QCollator>
#include <QSerialPortInfo>

#include <algorithm>

QStringList Get_COM_Ports()
{
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        QString name = info.portName();
#ifdef Q_OS_WIN
        // Ports not named COM are left out, and "COM12" becomes "12".
        if (!name.startsWith(QStringLiteral("COM"), Qt::CaseInsensitive)) {
            continue;
        }
        name = name.mid(3);
#endif
        // A name that is reported twice is listed only once.
        if (!ports.contains(name)) {
            ports.append(name);
        }
    }
    QCollator collator;
    // Numeric mode sorts "9" before "10" and "ttyUSB2" before "ttyUSB10", where plain text order
    // would not.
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

QString Serial_Port_Item(const QString& port)
{
#ifdef Q_OS_WIN
    return QStringLiteral("COM") + port;
#else
    return port;
#endif
}

QString Serial_Port_Device(const QString& shown_or_typed)
{
    const QString port = shown_or_typed.trimmed();
#ifdef Q_OS_WIN
    // \\.\COM12 as typed; COM3 from the list (the prefix also reaches ports above COM9).
    if (port.startsWith(QStringLiteral("\\\\"))) {
        return port;
    }
    return QStringLiteral("\\\\.\\") + port;
#else
    // A path (/dev/ttyACM0, ./pty) as typed; a device name from the list.
    if (port.contains(u'/')) {
        return port;
    }
    return QStringLiteral("/dev/") + port;
#endif
}
