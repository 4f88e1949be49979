// The version check against servers that misbehave on purpose: whatever the peer does, the
// check ends by its own limits and reports "no newer version".
#include "options/VersionQueryWait.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

namespace {

// A server on 127.0.0.1 that answers every connection with a response head and then feeds the
// body forever: a chunk every few milliseconds, either large or a single byte.
class Endless_Server : public QObject
{
public:
    explicit Endless_Server(QByteArray chunk)
        : m_chunk(std::move(chunk))
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\nVER. 2.105");
                    auto* feeder = new QTimer(socket);
                    connect(feeder, &QTimer::timeout, socket, [this, socket] { socket->write(m_chunk); });
                    feeder->start(5);
                });
            }
        });
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
    }

    QUrl Url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }

private:
    QTcpServer m_server;
    QByteArray m_chunk;
};

} // namespace

class Test_Hostile_Servers : public QObject
{
    Q_OBJECT

private slots:
    void endless_bodies_end_the_check_data()
    {
        QTest::addColumn<QByteArray>("chunk");
        QTest::newRow("floods") << QByteArray(16 * 1024, ' ');
        QTest::newRow("trickles one byte at a time") << QByteArray(" ");
    }

    void endless_bodies_end_the_check()
    {
        QFETCH(QByteArray, chunk);
        Endless_Server server(chunk);
        // A flood passes the size limit, a trickle the time limit; either way nothing is newer.
        QCOMPARE(Fetch_Version_Answer(server.Url(), 1000), QString());
        QVERIFY(!Check_Version(server.Url(), 1000));
    }

    void silent_server_ends_the_check()
    {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        const QUrl url(QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort()));
        QVERIFY(!Check_Version(url, 500));
    }
};

QTEST_MAIN(Test_Hostile_Servers)
#include "test_hostile_servers.moc"
