#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The interface of an ICMP echo client: the real one of this folder, or a scripted one in tests.

// What one echo request came to.
enum class Echo_Status
{
    Reply,       // an echo reply arrived; Bytes_Received tells how much data it carried
    No_Reply,    // nothing within the time-out
    Error,       // the request could not be made
    Unavailable, // this machine cannot send echo requests at all (no ICMP socket for this user)
};

struct Echo_Result
{
    Echo_Status Status = Echo_Status::No_Reply;
    int Bytes_Received = 0; // the reply's data, without any header
    QString Error_Text;
};

// Finds the device's address and sends echo requests to it. Called on a worker thread, one call
// at a time.
class Echo_Client
{
public:
    virtual ~Echo_Client() = default;
    // The IPv4 address (host byte order) that host names into address; a failure says why there
    // is none.
    virtual Result Resolve(const QString& host, quint32& address) = 0;
    // Sends one echo request and waits up to timeout_ms for its reply.
    virtual Echo_Result Send_Echo(quint32 address, const QByteArray& payload, int timeout_ms) = 0;
};
