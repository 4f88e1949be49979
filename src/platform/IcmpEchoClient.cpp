/*
 * Turns a host text into an IPv4 address and sends one ICMP echo request to it, waiting for the
 * matching reply. Resolve_Echo_Host reads a dotted four-part number itself and asks the name
 * service only otherwise. On Windows Send_Echo leaves the round trip to the system's ICMP service.
 * Elsewhere it builds the echo packet, checksums it, sends it on a datagram ping socket or else a
 * raw socket, and polls until a reply with its identifier and sequence arrives from the target or
 * the time runs out. The result's status starts as No_Reply and stays so unless a reply is
 * matched.
 */
#include "platform/IcmpEchoClient.h"

#include "common/DecimalNumber.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QStringList>

#ifdef Q_OS_WIN
// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#include <icmpapi.h>
// clang-format on
#else
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <vector>

Result Resolve_Echo_Host(const QString& host, quint32& address)
{
    const QStringList parts = host.split(u'.');
    // Only a text of exactly four dot-separated parts is tried as a number; "1.2.3" goes to the
    // name service.
    if (parts.size() == 4) {
        quint32 value = 0;
        bool numeric = true;
        for (const QString& part : parts) {
            const std::optional<int> octet = Parse_Decimal(part);
            if (!octet || *octet < 0 || *octet > 255 || part.startsWith(u'-') || part.startsWith(u'+')) {
                numeric = false;
                break;
            }
            value = (value << 8) | static_cast<quint32>(*octet);
        }
        if (numeric) {
            address = value;
            return {};
        }
    }
    // A blank text is refused here rather than handed to the name service.
    if (host.trimmed().isEmpty()) {
        return Result::Failure(QStringLiteral("No address given"));
    }
    const QHostInfo info = QHostInfo::fromName(host);
    // The first IPv4 address found wins; IPv6 addresses are skipped.
    for (const QHostAddress& found : info.addresses()) {
        if (found.protocol() == QAbstractSocket::IPv4Protocol) {
            address = found.toIPv4Address();
            return {};
        }
    }
    // A lookup that worked but found only IPv6 addresses gets its own message.
    return Result::Failure(info.error() != QHostInfo::NoError ? info.errorString()
                                                              : QStringLiteral("%1 has no IPv4 address").arg(host));
}

Result Icmp_Echo_Client::Resolve(const QString& host, quint32& address)
{
    return Resolve_Echo_Host(host, address);
}

#ifdef Q_OS_WIN

Echo_Result Icmp_Echo_Client::Send_Echo(quint32 address, const QByteArray& payload, int timeout_ms)
{
    Echo_Result result;
    const HANDLE icmp = IcmpCreateFile();
    if (icmp == INVALID_HANDLE_VALUE) {
        result.Status = Echo_Status::Unavailable;
        result.Error_Text = QStringLiteral("The ICMP service cannot be opened (error %1)").arg(GetLastError());
        return result;
    }
    // Room for one reply structure, the echoed data, 8 more bytes and a further 1024.
    std::vector<char> reply(sizeof(ICMP_ECHO_REPLY) + static_cast<size_t>(payload.size()) + 8 + 1024);
    const DWORD count =
        IcmpSendEcho(icmp, htonl(address), const_cast<char*>(payload.constData()), static_cast<WORD>(payload.size()),
                     nullptr, reply.data(), static_cast<DWORD>(reply.size()), static_cast<DWORD>(timeout_ms));
    // count is 0 when no reply came in time; then, and for a reply whose status is not success,
    // the result stays No_Reply.
    if (count > 0) {
        const auto* echo = reinterpret_cast<const ICMP_ECHO_REPLY*>(reply.data());
        if (echo->Status == IP_SUCCESS) {
            result.Status = Echo_Status::Reply;
            result.Bytes_Received = echo->DataSize;
        }
    }
    IcmpCloseHandle(icmp);
    return result;
}

#else

namespace {

constexpr quint8 kEchoReply = 0;
constexpr quint8 kEchoRequest = 8;
constexpr int kHeaderSize = 8;

// Big-endian 16-bit words are summed, carries folded back in and the sum inverted. An odd last
// byte is the high byte of a word whose low byte is 0: bytes 01 02 03 sum to 0x0102 + 0x0300 =
// 0x0402, checksum 0xFBFD.
quint16 Checksum(const quint8* data, size_t size)
{
    quint32 sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2) {
        sum += static_cast<quint32>(data[i] << 8 | data[i + 1]);
    }
    if (size % 2 != 0) {
        sum += static_cast<quint32>(data[size - 1] << 8);
    }
    // Folding repeats because adding a carry back in can produce a new carry.
    while (sum >> 16) {
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    return static_cast<quint16>(~sum);
}

// Identifiers differ from one request to the next, so a late reply to an earlier request is not
// taken for the reply to this one.
quint16 Next_Identifier()
{
    // Seeded from the process id once, then counted up, wrapping after 65535.
    static quint16 counter = static_cast<quint16>(::getpid() * 7919);
    return ++counter;
}

// Closes the descriptor on every return of Send_Echo; a negative descriptor is left alone.
class Socket
{
public:
    explicit Socket(int descriptor)
        : m_descriptor(descriptor)
    {
    }
    ~Socket()
    {
        if (m_descriptor >= 0) {
            ::close(m_descriptor);
        }
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int Descriptor() const { return m_descriptor; }

private:
    int m_descriptor;
};

} // namespace

Echo_Result Icmp_Echo_Client::Send_Echo(quint32 address, const QByteArray& payload, int timeout_ms)
{
    Echo_Result result;

    // The datagram ping socket needs no privileges; the kernel sets its identifier (the socket's
    // port) and hands it only the replies to it. The raw socket sees every ICMP packet.
    int opened = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    // Which kind is open decides where the ICMP header starts in a received packet and which
    // identifier a reply must carry.
    const bool datagram = opened >= 0;
    if (!datagram) {
        opened = ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    }
    const Socket socket(opened);
    const int descriptor = socket.Descriptor();
    if (descriptor < 0) {
        result.Status = Echo_Status::Unavailable;
        result.Error_Text =
            QStringLiteral("This user may not send echo requests (ping): %1. On Linux the system setting "
                           "net.ipv4.ping_group_range must include the user's group.")
                .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return result;
    }

    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(address);

    quint16 identifier = Next_Identifier();
    const quint16 sequence = 0;
    // The vector starts zeroed, so the code byte is 0 and the checksum field is 0 while the
    // checksum is computed.
    std::vector<quint8> request(kHeaderSize + static_cast<size_t>(payload.size()));
    request[0] = kEchoRequest;
    request[4] = static_cast<quint8>(identifier >> 8);
    request[5] = static_cast<quint8>(identifier & 0xFF);
    request[6] = static_cast<quint8>(sequence >> 8);
    request[7] = static_cast<quint8>(sequence & 0xFF);
    std::memcpy(request.data() + kHeaderSize, payload.constData(), static_cast<size_t>(payload.size()));
    // The checksum covers header and payload together.
    const quint16 sum = Checksum(request.data(), request.size());
    request[2] = static_cast<quint8>(sum >> 8);
    request[3] = static_cast<quint8>(sum & 0xFF);

    if (::sendto(descriptor, request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&target),
                 sizeof(target))
        < 0) {
        // A send that fails (no route, for example) is an attempt without a reply.
        return result;
    }
    // On the datagram socket the kernel puts the socket's port in place of our identifier; the
    // port is read after the send, and replies are matched against it.
    if (datagram) {
        sockaddr_in local{};
        socklen_t length = sizeof(local);
        if (::getsockname(descriptor, reinterpret_cast<sockaddr*>(&local), &length) == 0) {
            identifier = ntohs(local.sin_port);
        }
    }

    QElapsedTimer waited;
    waited.start();
    std::vector<quint8> buffer(2048);
    for (;;) {
        // The time left is recomputed each round, so skipped packets do not stretch the wait
        // beyond timeout_ms.
        const qint64 left = timeout_ms - waited.elapsed();
        if (left <= 0) {
            return result;
        }
        pollfd wanted{descriptor, POLLIN, 0};
        const int ready = ::poll(&wanted, 1, static_cast<int>(left));
        // A signal interrupting poll is retried with the time then left.
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        // 0 means the time ran out; either way the result stays No_Reply.
        if (ready <= 0) {
            return result;
        }
        sockaddr_in from{};
        socklen_t from_length = sizeof(from);
        const ssize_t size =
            ::recvfrom(descriptor, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &from_length);
        if (size <= 0) {
            continue;
        }
        // A raw socket delivers the IP header too, and also sees our own request on loopback.
        size_t offset = 0;
        if (!datagram) {
            // The low nibble of the first IP byte is the header length in 32-bit words: 0x45 gives
            // 20 bytes.
            offset = static_cast<size_t>(buffer[0] & 0x0F) * 4;
        }
        // Packets too short to hold an ICMP header, and packets from any other host, are skipped.
        if (static_cast<size_t>(size) < offset + kHeaderSize || from.sin_addr.s_addr != target.sin_addr.s_addr) {
            continue;
        }
        const quint8* icmp = buffer.data() + offset;
        const quint16 reply_identifier = static_cast<quint16>(icmp[4] << 8 | icmp[5]);
        const quint16 reply_sequence = static_cast<quint16>(icmp[6] << 8 | icmp[7]);
        // Only type 0 counts: our own request (type 8) seen on loopback and replies carrying
        // another identifier or sequence are skipped.
        if (icmp[0] != kEchoReply || reply_identifier != identifier || reply_sequence != sequence) {
            continue;
        }
        result.Status = Echo_Status::Reply;
        // The data alone, as the system's ICMP service on Windows counts it: a reply with an ICMP
        // header and nothing else carries no data.
        result.Bytes_Received = static_cast<int>(static_cast<size_t>(size) - offset - kHeaderSize);
        return result;
    }
}

#endif
