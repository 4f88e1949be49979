#pragma once

#include "update/EchoTest.h"

#include <QTimer>

#include <functional>

// Stand-ins for the echo test of the update dialog; they never touch the network.

// Answers every echo request the same way. Counts the requests and keeps the host it was asked
// to resolve when the test hands it somewhere to put them.
class Fake_Echo_Client : public Echo_Client
{
public:
    explicit Fake_Echo_Client(Echo_Status status, int* calls = nullptr, QString* host = nullptr)
        : m_status(status)
        , m_calls(calls)
        , m_host(host)
    {
    }
    Result Resolve(const QString& host, quint32& address) override
    {
        if (m_host != nullptr) {
            *m_host = host;
        }
        if (m_status == Echo_Status::Error) {
            return Result::Failure(QStringLiteral("host not found"));
        }
        address = 0x0A000001;
        return {};
    }
    Echo_Result Send_Echo(quint32, const QByteArray&, int) override
    {
        if (m_calls != nullptr) {
            ++*m_calls;
        }
        Echo_Result result;
        result.Status = m_status;
        result.Bytes_Received = m_status == Echo_Status::Reply ? 32 : 0;
        if (m_status == Echo_Status::Unavailable) {
            result.Error_Text = QStringLiteral("This user may not send echo requests (ping)");
        }
        return result;
    }

private:
    Echo_Status m_status;
    int* m_calls;
    QString* m_host;
};

// Time passes only by the pauses, so a test of a silent device ends at once.
class Fake_Clock : public Ping_Clock
{
public:
    quint32 Tick_Ms() override { return m_now; }
    void Call_After(int ms, QObject* context, std::function<void()> next) override
    {
        m_now += static_cast<quint32>(ms) + (ms > 0 ? 400 : 0);
        QTimer::singleShot(0, context, std::move(next));
    }

private:
    quint32 m_now = 0;
};
