/*
 * Runs one echo test as a chain of callbacks. Start schedules Resolve_Host, which resolves the
 * host once on a worker thread and then calls Attempt. Each Attempt sends one request on a worker
 * thread and passes the reply to Attempt_Answered, which schedules Poll. Poll then waits, starts
 * another Attempt or ends in Finish. All timing comes from the Ping_Clock, and at most one worker
 * thread exists at a time, held in m_worker.
 */
#include "update/EchoTest.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <memory>

quint32 System_Ping_Clock::Tick_Ms()
{
    // Started on first use, so ticks count from the first call rather than from program start.
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    // elapsed is 64-bit; the cast keeps the low 32 bits, so the count wraps as the interface
    // describes.
    return static_cast<quint32>(clock.elapsed());
}

void System_Ping_Clock::Call_After(int ms, QObject* context, std::function<void()> next)
{
    QTimer::singleShot(ms, context, std::move(next));
}

namespace {

// Milliseconds from since to now; unsigned, so a wrap-around of the tick count does no harm.
quint32 Elapsed(quint32 since, quint32 now)
{
    // For example, since 4294967290 and now 10 give 16 despite the wrap.
    return now - since;
}

} // namespace

Echo_Test::Echo_Test(Echo_Client& client, Ping_Clock& clock, QObject* parent)
    : QObject(parent)
    , m_client(client)
    , m_clock(clock)
{
}

Echo_Test::~Echo_Test()
{
    if (m_worker != nullptr) {
        // A request waits at most its time-out; the client must outlive it.
        m_worker->disconnect(this);
        m_worker->wait();
        delete m_worker;
    }
}

void Echo_Test::Off_Thread(std::function<void()> work, std::function<void()> next)
{
    QThread* worker = QThread::create(std::move(work));
    m_worker = worker;
    // next runs on this object's thread because this is the context; m_worker is cleared before
    // next, so the step next starts can store its own worker.
    connect(worker, &QThread::finished, this, [this, worker, next = std::move(next)] {
        m_worker = nullptr;
        worker->deleteLater();
        next();
    });
    worker->start();
}

void Echo_Test::Start(const QString& host)
{
    m_outcome = Ping_Outcome{};
    m_host = host;
    m_good_replies = 0;
    m_running = true;
    m_start = m_clock.Tick_Ms();
    // The first step waits for the event loop, so the window can show that the test runs.
    m_clock.Call_After(0, this, [this] { Resolve_Host(); });
}

void Echo_Test::Resolve_Host()
{
    // Once per test: a name that takes the name service long costs that time once, not per attempt.
    auto resolved = std::make_shared<Result>();
    // Shared pointers carry the results from the worker to the continuation, which outlives the
    // work lambda.
    auto address = std::make_shared<quint32>(0);
    Off_Thread([this, host = m_host, resolved, address] { *resolved = m_client.Resolve(host, *address); },
               [this, resolved, address] {
                   if (!resolved->ok()) {
                       m_outcome.Error_Text = resolved->error();
                       Finish();
                       return;
                   }
                   m_address = *address;
                   Attempt();
               });
}

void Echo_Test::Attempt()
{
    m_attempt_start = m_clock.Tick_Ms();
    ++m_outcome.Attempts;
    auto reply = std::make_shared<Echo_Result>();
    Off_Thread(
        [this, address = m_address, reply] { *reply = m_client.Send_Echo(address, Echo_Payload, Echo_Timeout_Ms); },
        [this, reply] { Attempt_Answered(*reply); });
}

void Echo_Test::Attempt_Answered(const Echo_Result& reply)
{
    if (reply.Status == Echo_Status::Error || reply.Status == Echo_Status::Unavailable) {
        // The test ends here; ping_res keeps what the earlier replies left.
        m_outcome.Error_Text = reply.Error_Text;
        m_outcome.Unavailable = reply.Status == Echo_Status::Unavailable;
        Finish();
        return;
    }
    // A reply without data still lets the test go on; only Error and Unavailable end it here.
    m_outcome.ping_res =
        (reply.Status == Echo_Status::Reply && reply.Bytes_Received > 0) ? Ping_Reply_Data : Ping_Reply_No_Data;
    m_clock.Call_After(Echo_Poll_Ms, this, [this] { Poll(); });
}

void Echo_Test::Poll()
{
    if (m_outcome.ping_res == Ping_No_Reply_Yet
        && Elapsed(m_attempt_start, m_clock.Tick_Ms()) <= static_cast<quint32>(Echo_Timeout_Ms)) {
        m_clock.Call_After(Echo_Poll_Ms, this, [this] { Poll(); });
        return;
    }
    if (m_outcome.ping_res == Ping_Reply_Data) {
        // Good replies count over the whole test: Data, No_Data, Data reaches 2 and ends with Ok
        // true.
        ++m_good_replies;
    }
    // Another attempt follows while fewer than 2 good replies have come and no more than 5000 ms
    // have passed since Start.
    if (m_good_replies < Echo_Good_Replies
        && Elapsed(m_start, m_clock.Tick_Ms()) <= static_cast<quint32>(Echo_Test_Limit_Ms)) {
        Attempt();
        return;
    }
    // Ok follows only the last reply, so Data followed by No_Data at the time limit ends false.
    m_outcome.Ok = m_outcome.ping_res == Ping_Reply_Data;
    Finish();
}

void Echo_Test::Finish()
{
    m_running = false;
    emit Finished();
}

Echo_Outcome Echo_Result_Of(bool answered, int ping_res, bool unavailable)
{
    if (answered) {
        return Echo_Outcome::Answered;
    }
    if (unavailable) {
        return Echo_Outcome::Not_Possible;
    }
    // Without an answer, ping_res tells a device that sent only empty replies (Reply_No_Data)
    // apart from one never heard from at all.
    return ping_res == Ping_Reply_No_Data ? Echo_Outcome::No_Answer : Echo_Outcome::Address_Error;
}
