#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The reachability test that precedes an Ethernet update: ICMP echo requests to the device until
// two replies with data came back or 5000 ms have passed. The echo client and the clock are
// interfaces, so the timing rules are tested with a scripted client and a fake clock.

// What one echo request came to.
enum class Echo_Status
{
    Reply,       // an echo reply arrived; Bytes_Received tells how much it carried
    No_Reply,    // nothing within the time-out
    Error,       // the request could not be made: the host is no address and cannot be resolved
    Unavailable, // this machine cannot send echo requests at all (no ICMP socket for this user)
};

struct Echo_Result
{
    Echo_Status Status = Echo_Status::No_Reply;
    int Bytes_Received = 0;
    QString Error_Text;
};

// Sends one echo request and waits up to timeout_ms for its reply.
class Echo_Client
{
public:
    virtual ~Echo_Client() = default;
    virtual Echo_Result Send_Echo(const QString& host, const QByteArray& payload, int timeout_ms) = 0;
};

// The millisecond tick count and the pause between polls.
class Ping_Clock
{
public:
    virtual ~Ping_Clock() = default;
    // Milliseconds on a monotonic clock, wrapping around like a 32-bit tick count.
    virtual quint32 Tick_Ms() = 0;
    // Sleeps ms milliseconds, then lets the pending window events be handled.
    virtual void Pause(int ms) = 0;
};

// The real clock. Pause handles pending events except user input: the windows repaint, but no
// click can start a second update while the test runs.
class System_Ping_Clock : public Ping_Clock
{
public:
    quint32 Tick_Ms() override;
    void Pause(int ms) override;
};

constexpr int Echo_Timeout_Ms = 400;     // per attempt
constexpr int Echo_Test_Limit_Ms = 5000; // whole test
constexpr int Echo_Poll_Ms = 10;
constexpr int Echo_Good_Replies = 2;

// The data of every echo request.
inline const QByteArray Echo_Payload = QByteArrayLiteral("abcdefghijklmnopqrstuvwa");

// ping_res values.
enum Ping_Result
{
    Ping_No_Reply_Yet = 0,  // no reply seen (or the test failed before one)
    Ping_Reply_Data = 1,    // the last reply carried data
    Ping_Reply_No_Data = 2, // the last reply carried none (time-out or error reply)
};

struct Ping_Outcome
{
    bool Ok = false;
    int ping_res = Ping_No_Reply_Yet;
    int Attempts = 0;
    QString Error_Text;       // set when the client reported an error
    bool Unavailable = false; // the echo test could not run at all; Error_Text says why
};

// The echo test of host. True exactly when the last reply carried data.
Ping_Outcome Send_Ping(const QString& host, Echo_Client& client, Ping_Clock& clock);
