#pragma once

#include "history/UpdateHistory.h"
#include "platform/EchoClient.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <functional>

class QThread;

// The reachability test that precedes an Ethernet update: ICMP echo requests to the device until
// two replies with data came back or 5000 ms have passed. The echo client and the clock are
// interfaces, so the timing rules are tested with a scripted client and a fake clock. The test
// runs on timers: the event loop goes on between attempts, never inside a nested one.

// The millisecond tick count and the timer that schedules the next step.
class Ping_Clock
{
public:
    virtual ~Ping_Clock() = default;
    // Milliseconds on a monotonic clock, wrapping around like a 32-bit tick count.
    virtual quint32 Tick_Ms() = 0;
    // Calls next from the event loop once ms milliseconds have passed, never from inside this call.
    virtual void Call_After(int ms, QObject* context, std::function<void()> next) = 0;
};

// The real clock: a monotonic timer and single-shot timers.
class System_Ping_Clock : public Ping_Clock
{
public:
    quint32 Tick_Ms() override;
    void Call_After(int ms, QObject* context, std::function<void()> next) override;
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
    QString Error_Text;       // set when the address could not be resolved or the client failed
    bool Unavailable = false; // the echo test could not run at all; Error_Text says why
};

// The echo test of one host: resolves it once, then sends requests by the timing rules. Finished
// follows every Start, never from inside it; the result is true exactly when the last reply
// carried data. The resolution and each request, which wait on the network, run on a worker
// thread one at a time, so the windows keep painting while they wait.
class Echo_Test : public QObject
{
    Q_OBJECT

public:
    Echo_Test(Echo_Client& client, Ping_Clock& clock, QObject* parent = nullptr);
    ~Echo_Test() override;

    void Start(const QString& host);
    bool Is_Running() const { return m_running; }
    const Ping_Outcome& Outcome() const { return m_outcome; }

signals:
    void Finished();

private:
    void Resolve_Host();
    void Attempt();
    void Attempt_Answered(const Echo_Result& reply);
    // Runs work on a worker thread, then next on this object's thread.
    void Off_Thread(std::function<void()> work, std::function<void()> next);
    void Poll();
    void Finish();

    Echo_Client& m_client;
    Ping_Clock& m_clock;
    QString m_host;
    quint32 m_address = 0;
    quint32 m_start = 0;
    quint32 m_attempt_start = 0;
    int m_good_replies = 0;
    bool m_running = false;
    Ping_Outcome m_outcome;
    QThread* m_worker = nullptr;
};

// How an echo test's end is recorded in the update history.
Echo_Outcome Echo_Result_Of(bool answered, int ping_res, bool unavailable);
