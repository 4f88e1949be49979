/*
 * Builds the version query and the download link for the maker's server, reads version numbers out
 * of version texts and runs one HTTP query at a time. Version_Query sends a GET through its own
 * network manager and gathers the body as it arrives. A single-shot timer aborts the reply when
 * time runs out, and Reply_Finished then turns the body into the answer, or an empty one, and
 * emits Finished. Start may be called again at any time: Drop_Reply disconnects and aborts the
 * running reply first, so only the latest query reports.
 */
#include "options/VersionCheck.h"

#include "common/DecimalNumber.h"
#include "common/MakerSite.h"
#include "common/PlainText.h"
#include "common/ProductIdentity.h"
#include "common/ProductVersion.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

// A version answer is a few bytes; anything far larger is not one.
constexpr qint64 kMaximumAnswerBytes = 64 * 1024;

} // namespace

QUrl Maker_Server_Url()
{
    return Maker_Url(QStringLiteral("/"));
}

QUrl Version_Query_Url(const QUrl& server)
{
    // Scheme, host and port come from server, which is how a local test server is reached; path
    // and query are always replaced and any fragment is dropped.
    QUrl url = server;
    url.setPath(QStringLiteral("/home/download/GetversionSW.asp"));
    url.setQuery(QStringLiteral("nomesw=") + SW_Version_Code);
    url.setFragment(QString());
    return url;
}

QUrl Download_Page_Url()
{
    return Maker_Url(QStringLiteral("/Home/download/download.asp"), QString(), Download_Page_Fragment);
}

// The URL is fully encoded and then escaped as well, so an "&" in its query appears as "&amp;"
// inside the href attribute.
QString Download_Link_Html(const QString& text)
{
    // The text comes from a language file; escaped, a stray "<" or "&" cannot break the link.
    return QStringLiteral("<a href=\"") + Download_Page_Url().toString(QUrl::FullyEncoded).toHtmlEscaped()
           + QStringLiteral("\">") + text.toHtmlEscaped() + QStringLiteral("</a>");
}

int Conv_Version(const QString& Ver_str)
{
    // Only the text after the first blank counts, so "VER. 2.105" gives "2.105"; without a blank,
    // as with our own "2.100", the whole text is used.
    const qsizetype blank = Ver_str.indexOf(QLatin1Char(' '));
    const QString version = Trim_Control(blank < 0 ? Ver_str : Ver_str.mid(blank + 1));
    if (version.size() < 5) {
        return -1;
    }
    // The second character separates major and minor and is not looked at.
    const QString digits = QString(version.at(0)) + version.mid(2, 3);
    // With "2.105" the digits are "2" and "105", read as 2105; "2.1" is under five characters and
    // gives -1.
    return Parse_Decimal_Or(digits, -1);
}

bool Is_Newer_Version(const QString& answer, const QString& own_version)
{
    const QString trimmed = Trim_Control(answer);
    const QString upper = Ascii_Upper(trimmed);
    // The comparison ignores case, so "ver. 0.000" also means the server knows no version.
    if (upper.isEmpty() || upper == No_Version_Answer) {
        return false;
    }
    const int own = Conv_Version(own_version);
    const int server = Conv_Version(trimmed);
    if (own == -1 || server == -1) {
        return false;
    }
    // Answer "VER. 2.105" against own "2.100" compares 2105 with 2100 and is newer; equal numbers
    // give false.
    return server > own;
}

Version_Query::Version_Query(QObject* parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
    , m_deadline(new QTimer(this))
{
    m_manager->setProxy(QNetworkProxy::NoProxy);
    // Redirects are not followed: a 3xx reply ends with its own status, which Reply_Finished does
    // not accept.
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_deadline->setSingleShot(true);
    // Aborting makes the reply finish, and Reply_Finished then finds m_failed set and leaves the
    // answer empty.
    connect(m_deadline, &QTimer::timeout, this, [this] {
        m_failed = true;
        if (m_reply != nullptr) {
            m_reply->abort();
        }
    });
}

Version_Query::~Version_Query()
{
    Drop_Reply();
}

void Version_Query::Drop_Reply()
{
    if (m_reply != nullptr) {
        QNetworkReply* reply = m_reply;
        m_reply = nullptr;
        // Disconnected before the abort, so the finished signal that the abort raises reaches no
        // slot of this object.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    m_deadline->stop();
}

void Version_Query::Start(const QUrl& server, int timeout_ms)
{
    Drop_Reply();
    m_body.clear();
    m_answer.clear();
    m_failed = false;

    QNetworkRequest request(Version_Query_Url(server));
    request.setRawHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    request.setRawHeader("User-Agent", "Mozilla/3.0 (compatible; Indy Library)");
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        m_body += m_reply->readAll();
        // Checked as data arrives, so an oversized body is cut off rather than read to its end.
        if (m_body.size() > kMaximumAnswerBytes) {
            m_failed = true;
            m_reply->abort();
        }
    });
    // Queued: a reply that fails at once must not report before Start has returned.
    connect(m_reply, &QNetworkReply::finished, this, &Version_Query::Reply_Finished, Qt::QueuedConnection);
    // A negative limit becomes 0, which lets the timer fire on the next pass of the event loop.
    m_deadline->start(std::max(timeout_ms, 0));
}

void Version_Query::Reply_Finished()
{
    QNetworkReply* reply = m_reply;
    if (reply == nullptr) {
        return;
    }
    m_deadline->stop();
    // After a failure the rest of the body is not read; the answer will be empty anyway.
    if (!m_failed) {
        m_body += reply->readAll();
    }
    // The status reads as 0 when the reply carries none, as with no connection, which fails the
    // 2xx test.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = !m_failed && reply->error() == QNetworkReply::NoError && status >= 200 && status < 300
                    && m_body.size() <= kMaximumAnswerBytes;
    m_answer = ok ? QString::fromUtf8(m_body) : QString();
    // Cleared before Finished is emitted, so its handlers see Is_Running false and may start the
    // next query.
    m_reply = nullptr;
    reply->disconnect(this);
    reply->deleteLater();
    emit Finished();
}

bool Version_Query::Newer() const
{
    return Is_Newer_Version(m_answer, SW_Version);
}
