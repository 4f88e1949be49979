#include "update/EchoTest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

quint32 System_Ping_Clock::Tick_Ms()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return static_cast<quint32>(clock.elapsed());
}

void System_Ping_Clock::Pause(int ms)
{
    QThread::msleep(static_cast<unsigned long>(ms));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

namespace {

// Milliseconds from since to now; unsigned, so a wrap-around of the tick count does no harm.
quint32 Elapsed(quint32 since, quint32 now)
{
    return now - since;
}

} // namespace

Ping_Outcome Send_Ping(const QString& host, Echo_Client& client, Ping_Clock& clock)
{
    Ping_Outcome outcome;
    const quint32 start = clock.Tick_Ms();
    int good_replies = 0;
    do {
        const quint32 attempt_start = clock.Tick_Ms();
        ++outcome.Attempts;
        const Echo_Result reply = client.Send_Echo(host, Echo_Payload, Echo_Timeout_Ms);
        if (reply.Status == Echo_Status::Error || reply.Status == Echo_Status::Unavailable) {
            // The test ends here; ping_res keeps what the earlier replies left.
            outcome.Error_Text = reply.Error_Text;
            outcome.Unavailable = reply.Status == Echo_Status::Unavailable;
            outcome.Ok = false;
            return outcome;
        }
        outcome.ping_res =
            (reply.Status == Echo_Status::Reply && reply.Bytes_Received > 0) ? Ping_Reply_Data : Ping_Reply_No_Data;
        do {
            clock.Pause(Echo_Poll_Ms);
        } while (outcome.ping_res == Ping_No_Reply_Yet
                 && Elapsed(attempt_start, clock.Tick_Ms()) <= static_cast<quint32>(Echo_Timeout_Ms));
        if (outcome.ping_res == Ping_Reply_Data) {
            ++good_replies;
        }
    } while (good_replies < Echo_Good_Replies
             && Elapsed(start, clock.Tick_Ms()) <= static_cast<quint32>(Echo_Test_Limit_Ms));
    outcome.Ok = outcome.ping_res == Ping_Reply_Data;
    return outcome;
}
