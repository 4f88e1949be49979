#pragma once

#include <QString>
#include <QStringList>

// The serial ports present, ascending. On Windows the port numbers ("3" for COM3), elsewhere
// the device names ("ttyUSB0").
QStringList Get_COM_Ports();

// The device path that the serial updater is given for an item of Get_COM_Ports:
// "\\.\COM3" on Windows, "/dev/ttyUSB0" elsewhere.
QString Serial_Device_Path(const QString& port);
