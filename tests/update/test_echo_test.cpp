// The echo test before an Ethernet update: its timing rules with a scripted echo client and a
// fake clock, and the real ICMP client against the loopback address only.
#include "platform/IcmpEchoClient.h"
#include "update/EchoTest.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

// A clock that moves only when told.
class Fake_Clock : public Ping_Clock
{
public:
    explicit Fake_Clock(quint32 start)
        : now(start)
    {
    }
    quint32 Tick_Ms() override { return now; }
    void Call_After(int ms, QObject* context, std::function<void()> next) override
    {
        now += static_cast<quint32>(ms);
        if (ms > 0) {
            ++pauses;
        }
        QTimer::singleShot(0, context, std::move(next));
    }
    quint32 now;
    int pauses = 0;
};

// One scripted answer: what comes back and how long the client took for it.
struct Scripted
{
    Echo_Status status;
    int bytes;
    int duration_ms;
};

// Answers from its script, the last entry repeating; time passes on the fake clock.
class Scripted_Client : public Echo_Client
{
public:
    Scripted_Client(Fake_Clock& clock, QList<Scripted> script)
        : m_clock(clock)
        , m_script(std::move(script))
    {
    }
    Result Resolve(const QString& host, quint32& address) override
    {
        hosts.append(host);
        if (!resolvable) {
            return Result::Failure(QStringLiteral("host not found"));
        }
        address = 0x0A000001;
        return {};
    }
    Echo_Result Send_Echo(quint32 address, const QByteArray& payload, int timeout_ms) override
    {
        addresses.append(address);
        payloads.append(payload);
        timeouts.append(timeout_ms);
        send_times.append(m_clock.now);
        const Scripted& step = m_script.at(qMin(calls, m_script.size() - 1));
        ++calls;
        m_clock.now += static_cast<quint32>(step.duration_ms);
        Echo_Result result;
        result.Status = step.status;
        result.Bytes_Received = step.bytes;
        if (step.status == Echo_Status::Error) {
            result.Error_Text = QStringLiteral("socket error");
        }
        return result;
    }
    bool resolvable = true;
    int calls = 0;
    QStringList hosts;
    QList<quint32> addresses;
    QList<QByteArray> payloads;
    QList<int> timeouts;
    QList<quint32> send_times;

private:
    Fake_Clock& m_clock;
    QList<Scripted> m_script;
};

constexpr Scripted kData{Echo_Status::Reply, 32, 1};
constexpr Scripted kTimeOut{Echo_Status::No_Reply, 0, 400};
constexpr Scripted kEmpty{Echo_Status::Reply, 0, 5};
constexpr Scripted kLateData{Echo_Status::Reply, 32, 100};
constexpr Scripted kError{Echo_Status::Error, 0, 0};

// Runs one echo test to its end and returns what it came to.
Ping_Outcome Run_Echo_Test(const QString& host, Echo_Client& client, Ping_Clock& clock)
{
    Echo_Test test(client, clock);
    QSignalSpy finished(&test, &Echo_Test::Finished);
    test.Start(host);
    // Never from inside Start: the caller sets itself up first.
    if (finished.count() != 0 || !test.Is_Running()) {
        return {};
    }
    finished.wait(10000);
    if (finished.count() != 1 || test.Is_Running()) {
        return {};
    }
    return test.Outcome();
}

} // namespace

Q_DECLARE_METATYPE(QList<Scripted>)

class Test_Echo_Test : public QObject
{
    Q_OBJECT

private slots:
    void Timing_Rules_data();
    void Timing_Rules();
    void Requests_Carry_Host_Payload_And_Time_Out();
    void Requests_Go_Out_About_Every_410_Ms();
    void Numeric_Address_Parsing_data();
    void Numeric_Address_Parsing();
    void Unresolvable_Host_Sends_Nothing();
    void System_Clock_Calls_Later();
    void Event_Loop_Runs_During_A_Request();
    void Real_Client_Loopback();
};

void Test_Echo_Test::Timing_Rules_data()
{
    QTest::addColumn<quint32>("start");
    QTest::addColumn<QList<Scripted>>("script");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("ping_res");
    QTest::addColumn<int>("attempts");

    const quint32 near_wrap = 0xFFFFFFFFu - 1200u;
    for (const quint32 start : {quint32(1000), near_wrap}) {
        const QByteArray tag = start == near_wrap ? " (tick wraps)" : "";
        // Answers at once: two requests, success after the second reply.
        QTest::newRow("answers at once" + tag) << start << QList<Scripted>{kData} << true << 1 << 2;
        // 410 ms per attempt: the 13th attempt starts at 4920 ms, the last before the limit.
        QTest::newRow("never answers" + tag) << start << QList<Scripted>{kTimeOut} << false << 2 << 13;
        // The last reply decides: one good reply first, then silence for the rest of the 5000 ms.
        QTest::newRow("data then none" + tag) << start << QList<Scripted>{kData, kTimeOut} << false << 2 << 14;
        // Silent for almost 5000 ms, then one reply with data in the last attempt.
        QList<Scripted> late(12, kTimeOut);
        late.append(kLateData);
        QTest::newRow("one late reply" + tag) << start << late << true << 1 << 13;
        // A reply without data counts as none; the test goes on.
        QTest::newRow("empty replies then data" + tag)
            << start << QList<Scripted>{kEmpty, kEmpty, kData, kData} << true << 1 << 4;
    }
    // An error after a reply ends the test; ping_res keeps the reply's value.
    QTest::newRow("error after a time-out") << quint32(0) << QList<Scripted>{kTimeOut, kError} << false << 2 << 2;
    QTest::newRow("error after a reply") << quint32(0) << QList<Scripted>{kData, kError} << false << 1 << 2;
}

void Test_Echo_Test::Timing_Rules()
{
    QFETCH(quint32, start);
    QFETCH(QList<Scripted>, script);
    QFETCH(bool, ok);
    QFETCH(int, ping_res);
    QFETCH(int, attempts);

    Fake_Clock clock(start);
    Scripted_Client client(clock, script);
    const Ping_Outcome outcome = Run_Echo_Test(QStringLiteral("10.0.0.1"), client, clock);
    QCOMPARE(outcome.Ok, ok);
    QCOMPARE(outcome.ping_res, ping_res);
    QCOMPARE(outcome.Attempts, attempts);
    QCOMPARE(client.calls, attempts);
    // Window events are handled after every attempt that got an answer.
    const bool ended_by_error = !outcome.Error_Text.isEmpty();
    QCOMPARE(clock.pauses, attempts - (ended_by_error ? 1 : 0));
}

void Test_Echo_Test::Requests_Carry_Host_Payload_And_Time_Out()
{
    Fake_Clock clock(0);
    Scripted_Client client(clock, {kData});
    Run_Echo_Test(QStringLiteral("192.168.0.010"), client, clock);
    // Resolved once for the whole test, before the first request.
    QCOMPARE(client.hosts, QStringList{QStringLiteral("192.168.0.010")});
    QCOMPARE(client.addresses, (QList<quint32>{0x0A000001, 0x0A000001}));
    QCOMPARE(client.payloads.first(), QByteArray("abcdefghijklmnopqrstuvwa"));
    QCOMPARE(client.timeouts.first(), 400);
}

void Test_Echo_Test::Requests_Go_Out_About_Every_410_Ms()
{
    Fake_Clock clock(0);
    Scripted_Client client(clock, {kTimeOut});
    Run_Echo_Test(QStringLiteral("10.0.0.1"), client, clock);
    for (int i = 0; i < client.send_times.size(); ++i) {
        QCOMPARE(client.send_times.at(i), quint32(410 * i));
    }
    QCOMPARE(clock.now, quint32(410 * 13));
}

void Test_Echo_Test::Numeric_Address_Parsing_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint32>("address");

    QTest::newRow("loopback") << QStringLiteral("127.0.0.1") << true << quint32(0x7F000001);
    // Leading zeros stay decimal, as the user typed them.
    QTest::newRow("leading zero") << QStringLiteral("10.0.0.010") << true << quint32(0x0A00000A);
    QTest::newRow("all zero") << QStringLiteral("0.0.0.0") << true << quint32(0);
    QTest::newRow("empty") << QString() << false << quint32(0);
}

void Test_Echo_Test::Numeric_Address_Parsing()
{
    QFETCH(QString, host);
    QFETCH(bool, ok);
    QFETCH(quint32, address);
    quint32 found = 0xDEADBEEF;
    const Result resolved = Resolve_Echo_Host(host, found);
    QCOMPARE(resolved.ok(), ok);
    if (ok) {
        QCOMPARE(found, address);
    } else {
        QVERIFY(!resolved.error().isEmpty());
    }
}

void Test_Echo_Test::Unresolvable_Host_Sends_Nothing()
{
    Fake_Clock clock(0);
    Scripted_Client client(clock, {kData});
    client.resolvable = false;
    const Ping_Outcome outcome = Run_Echo_Test(QStringLiteral("no.such.host"), client, clock);
    QVERIFY(!outcome.Ok);
    QCOMPARE(outcome.ping_res, 0);
    QCOMPARE(outcome.Error_Text, QStringLiteral("host not found"));
    QCOMPARE(client.calls, 0);
}

void Test_Echo_Test::System_Clock_Calls_Later()
{
    // The next step runs from the event loop after its time, so the windows go on meanwhile.
    System_Ping_Clock clock;
    bool called = false;
    const quint32 before = clock.Tick_Ms();
    quint32 at = 0;
    clock.Call_After(10, this, [&] {
        called = true;
        at = clock.Tick_Ms();
    });
    QVERIFY(!called);
    QTRY_VERIFY(called);
    QVERIFY(at - before >= 10);
}

void Test_Echo_Test::Event_Loop_Runs_During_A_Request()
{
    // Each request waits 300 ms for its answer, as one to a slow device does; the windows must
    // keep painting meanwhile, not only between attempts.
    class Slow_Device : public Echo_Client
    {
    public:
        Result Resolve(const QString&, quint32& address) override
        {
            address = 0x7F000001;
            return {};
        }
        Echo_Result Send_Echo(quint32, const QByteArray& payload, int) override
        {
            QThread::msleep(300);
            return {Echo_Status::Reply, static_cast<int>(payload.size()), {}};
        }
    };
    Slow_Device client;
    System_Ping_Clock clock;
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
    ticker.start(10);
    const Ping_Outcome outcome = Run_Echo_Test(QStringLiteral("127.0.0.1"), client, clock);
    QVERIFY(outcome.Ok);
    QCOMPARE(outcome.Attempts, 2);
    // About 60 ticks in the 600 ms; a thread held by the requests would see a handful.
    QVERIFY2(ticks >= 20, qPrintable(QString::number(ticks)));
}

void Test_Echo_Test::Real_Client_Loopback()
{
    // Loopback only: nothing leaves this machine.
    Icmp_Echo_Client client;
    const Echo_Result result = client.Send_Echo(0x7F000001, Echo_Payload, 400);
    if (result.Status == Echo_Status::Unavailable) {
        QSKIP(qPrintable(QStringLiteral("No ICMP socket here: ") + result.Error_Text));
    }
    QCOMPARE(result.Status, Echo_Status::Reply);
    // The payload alone, as on every platform: no ICMP header counted.
    QCOMPARE(result.Bytes_Received, Echo_Payload.size());
    // A reply without data carries none.
    const Echo_Result empty = client.Send_Echo(0x7F000001, QByteArray(), 400);
    QCOMPARE(empty.Status, Echo_Status::Reply);
    QCOMPARE(empty.Bytes_Received, 0);
}

QTEST_GUILESS_MAIN(Test_Echo_Test)
#include "test_echo_test.moc"
