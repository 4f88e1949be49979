#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A web server on 127.0.0.1 that gives every request the same prepared answer, or none at all,
// and keeps the last request it read. It runs in the test's own thread: the version check's
// waiting loop serves it.
class Local_Http_Server
{
public:
    // answer empty: the connection is accepted but never answered.
    explicit Local_Http_Server(QByteArray answer)
        : m_answer(std::move(answer))
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { Accept(); });
    }

    bool Listen() { return m_server.listen(QHostAddress::LocalHost, 0); }

    QUrl Url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }

    QByteArray Request;

    static QByteArray Answer(int status, const QByteArray& reason, const QByteArray& body,
                             const QByteArray& extra_headers = {})
    {
        return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
               + "\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: "
               + QByteArray::number(body.size()) + "\r\n" + extra_headers + "\r\n" + body;
    }

    // The address of a port on 127.0.0.1 where nothing listens.
    static QUrl Closed_Port_Url()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
    }

private:
    void Accept()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                Request += socket->readAll();
                if (!m_answer.isEmpty() && Request.contains("\r\n\r\n")) {
                    socket->write(m_answer);
                    socket->disconnectFromHost();
                }
            });
        }
    }

    QTcpServer m_server;
    QByteArray m_answer;
};
