#pragma once

#include "settings/ParGenModel.h"

#include <QList>
#include <QSerialPort>
#include <QString>

#include <optional>

class TText_Table;

// What a device check asks and of whom: one read request per entry of the two slave ID lists,
// sent through the converter over Modbus TCP or Modbus RTU. No widgets here, so the window and
// sw58302-tool share it.

enum class Check_Way
{
    Tcp,
    Rtu,
};

// The read functions the check may use; it never writes.
enum class Check_Function : int
{
    Read_Holding_Registers = 3,
    Read_Input_Registers = 4,
};

struct Check_Target
{
    QString port;    // physical interface of the slave port, e.g. "RS485 1"
    QString id_text; // the list entry as stored
    int id = -1;     // the unit ID, or -1 when the entry is not a device address
};

struct Check_Settings
{
    Check_Way way = Check_Way::Tcp;
    QString host;
    int tcp_port = 502;
    QString serial_port;
    int baud_rate = 115200;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::StopBits stop_bits = QSerialPort::OneStop;
    Check_Function function = Check_Function::Read_Holding_Registers;
    int address = 0;
    int count = 1;
    int timeout_ms = 1000; // per request
    int connect_timeout_ms = 5000;
};

// Limits of the editable values.
// The starting time-out is the master's own plus this margin: a converter that gives up on a
// silent device answers exception 11 after its master time-out, and that answer must still come
// in time.
constexpr int Check_Timeout_Margin_Ms = 500;
constexpr int Check_Timeout_Cap_Ms = 5000; // the starting value never exceeds this
constexpr int Check_Timeout_Max_Ms = 10000;
constexpr int Check_Count_Max = 125; // registers in one read response
constexpr int Check_Lowest_Id = 1;
constexpr int Check_Highest_Id = 250; // the highest ID the lists accept

// Device types 1 and 2 have an Ethernet port.
bool Has_Ethernet_Port(const TParGen_Values& values);

// One target per entry of slave port 0's list, then slave port 1's, in list order.
QList<Check_Target> Check_Targets(const TParGen_Values& values);

// Starting values from the configuration: its Ethernet address, the master port's line
// settings and its time-out plus Check_Timeout_Margin_Ms, capped to Check_Timeout_Cap_Ms. TCP
// when the device has Ethernet.
Check_Settings Check_Settings_From(const TParGen_Values& values);

struct Host_And_Port
{
    QString host; // an IPv6 address without its brackets
    int port = 0;
};

// HOST, HOST:PORT, [IPv6], [IPv6]:PORT or a bare IPv6 address, with default_port when the text
// names none. Empty when the text is no such address or its port is no number.
std::optional<Host_And_Port> Parse_Host_Port(const QString& text, int default_port);

// HOST:PORT, an IPv6 address in brackets: the form Parse_Host_Port reads back.
QString Host_Port_Text(const QString& host, int port);

// The physical interface that slave port 0 or 1 drives for the configuration's device type.
QString Slave_Port_Interface(const TParGen_Values& values, int slave_port);

// The configured line settings of the master port in words ("115200, NONE, 1 Stop Bits"), with
// the settings dialog's list words of texts.
QString Master_Line_Text(const TParGen_Values& values, const TText_Table& texts);

// Why settings cannot be used, or empty when they can (English; for the tool and the window's
// own checks which show their own texts).
enum class Settings_Problem
{
    None,
    Host,
    Tcp_Port,
    Serial_Port,
    Function,
    Address,
    Count,
    Timeout,
};
Settings_Problem Check_Settings_Problem(const Check_Settings& settings);
