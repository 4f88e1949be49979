#pragma once

#include <QString>
#include <QStringList>

// The serial ports present, ascending. On Windows the port numbers ("3" for COM3), elsewhere
// the device names ("ttyUSB0").
QStringList Get_COM_Ports();

// The device path that the serial updater is given for an item of Get_COM_Ports:
// "\\.\COM3" on Windows, "/dev/ttyUSB0" elsewhere.
QString Serial_Device_Path(const QString& port);

// How a port of Get_COM_Ports is listed: "COM3" on Windows, "ttyUSB0" elsewhere. The update
// dialog and the device check list ports alike.
QString Serial_Port_Item(const QString& port);

// The device for a port as listed or as the user typed it: a listed name or a bare name gets the
// platform's prefix ("\\.\COM3", "/dev/ttyUSB0"); a path is used as given.
QString Serial_Port_Device(const QString& shown_or_typed);
