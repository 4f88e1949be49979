#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// The online version check: asks the maker's server for the newest version of this configurator
// and compares it with our own. Nothing here touches a widget.

// How long the version query may take before it counts as failed.
constexpr int Version_Check_Timeout_Ms = 10000;
// First check after the timer is switched on, then one every two hours.
constexpr int Version_Timer_First_Interval_Ms = 60000;
constexpr int Version_Timer_Interval_Ms = 7200000;

// The server's answer when it knows no version.
inline const QString No_Version_Answer = QStringLiteral("VER. 0.000");

// The maker's server (scheme and host), where the version query is sent in production.
QUrl Maker_Server_Url();

// The version query on server: path "/home/download/GetversionSW.asp", query nomesw= and the product code.
QUrl Version_Query_Url(const QUrl& server);

// The download page offered when a newer version exists (fragment Download_Page_Fragment).
QUrl Download_Page_Url();

// The caption of a link label that leads to the download page: <a href="...">text</a>.
QString Download_Link_Html(const QString& text);

// The version number of a text like "VER. 2.105" (2105): characters 1, 3, 4 and 5 of what follows
// the first blank, trimmed, read as one decimal integer; -1 when they are not one, or when the
// text is too short to hold them.
int Conv_Version(const QString& Ver_str);

// Whether a server answer names a newer version than own_version ("2.100").
bool Is_Newer_Version(const QString& answer, const QString& own_version);

// One version query: sends the query to a server and reports the answer through Finished. Any
// failure (no connection, no answer within the time limit, a status other than 2xx, a redirect,
// an answer of more than 64 KiB) gives an empty answer. The event loop runs on meanwhile.
class Version_Query : public QObject
{
    Q_OBJECT

public:
    explicit Version_Query(QObject* parent = nullptr);
    ~Version_Query() override;

    // Starts a query; one still running is dropped first. Finished follows, never from inside.
    void Start(const QUrl& server, int timeout_ms = Version_Check_Timeout_Ms);
    bool Is_Running() const { return m_reply != nullptr; }
    // The body of the last answer, empty when it failed.
    const QString& Answer() const { return m_answer; }
    // The last answer names a newer version than this program's own.
    bool Newer() const;

signals:
    void Finished();

private:
    void Reply_Finished();
    void Drop_Reply();

    QNetworkAccessManager* m_manager = nullptr;
    QNetworkReply* m_reply = nullptr;
    QTimer* m_deadline = nullptr;
    QByteArray m_body;
    bool m_failed = false;
    QString m_answer;
};
