#pragma once

#include "platform/EchoClient.h"

// The real ICMP echo client (IPv4). On Linux it opens the unprivileged datagram ping socket and
// falls back to a raw socket; on Windows it uses the system's ICMP service. Only an echo reply
// to this very request (our identifier and sequence number, from the target) counts as a reply,
// and its size is that of its data alone, without any header.
class Icmp_Echo_Client : public Echo_Client
{
public:
    Result Resolve(const QString& host, quint32& address) override;
    Echo_Result Send_Echo(quint32 address, const QByteArray& payload, int timeout_ms) override;
};

// The IPv4 address (host byte order) that host names: four decimal parts 0 to 255 (leading zeros
// stay decimal, "010" is 10), else whatever the name service gives for it. A failure when it
// gives no IPv4 address.
Result Resolve_Echo_Host(const QString& host, quint32& address);
