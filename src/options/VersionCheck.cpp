#include "options/VersionCheck.h"

#include "common/DecimalNumber.h"
#include "common/MakerSite.h"
#include "common/PlainText.h"
#include "shell/UComon.h"

#include <QEventLoop>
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
    QUrl url = server;
    url.setPath(QStringLiteral("/home/download/GetversionSW.asp"));
    url.setQuery(QStringLiteral("nomesw=") + SW_Version_Code);
    url.setFragment(QString());
    return url;
}

QUrl Download_Page_Url()
{
    return Maker_Url(QStringLiteral("/Home/download/download.asp"), QString(), QStringLiteral("HD58302"));
}

QString Download_Link_Html(const QString& text)
{
    // The text comes from a language file; escaped, a stray "<" or "&" cannot break the link.
    return QStringLiteral("<a href=\"") + Download_Page_Url().toString(QUrl::FullyEncoded).toHtmlEscaped()
           + QStringLiteral("\">") + text.toHtmlEscaped() + QStringLiteral("</a>");
}

int Conv_Version(const QString& Ver_str)
{
    const qsizetype blank = Ver_str.indexOf(QLatin1Char(' '));
    const QString version = Trim_Control(blank < 0 ? Ver_str : Ver_str.mid(blank + 1));
    if (version.size() < 5) {
        return -1;
    }
    // The second character separates major and minor and is not looked at.
    const QString digits = QString(version.at(0)) + version.mid(2, 3);
    return Parse_Decimal_Or(digits, -1);
}

bool Is_Newer_Version(const QString& answer, const QString& own_version)
{
    const QString trimmed = Trim_Control(answer);
    const QString upper = Ascii_Upper(trimmed);
    if (upper.isEmpty() || upper == No_Version_Answer) {
        return false;
    }
    const int own = Conv_Version(own_version);
    const int server = Conv_Version(trimmed);
    if (own == -1 || server == -1) {
        return false;
    }
    return server > own;
}

QString Fetch_Version_Answer(const QUrl& server, int timeout_ms)
{
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);

    QNetworkRequest request(Version_Query_Url(server));
    request.setRawHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    request.setRawHeader("User-Agent", "Mozilla/3.0 (compatible; Indy Library)");
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    QNetworkReply* reply = manager.get(request);
    QByteArray body;
    bool too_large = false;
    bool timed_out = false;

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timed_out = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        body += reply->readAll();
        if (body.size() > kMaximumAnswerBytes) {
            too_large = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) {
        deadline.start(std::max(timeout_ms, 0));
        // Repaints and network events go on; clicks and keys wait until the answer is in.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    deadline.stop();
    if (!too_large && !timed_out) {
        body += reply->readAll();
    }

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = !too_large && !timed_out && reply->error() == QNetworkReply::NoError && status >= 200
                    && status < 300 && body.size() <= kMaximumAnswerBytes;
    delete reply;
    return ok ? QString::fromUtf8(body) : QString();
}

bool Check_Version(const QUrl& server, int timeout_ms)
{
    return Is_Newer_Version(Fetch_Version_Answer(server, timeout_ms), SW_Version);
}

void Version_Check_Tick(QTimer& timer, const std::function<bool()>& check,
                        const std::function<void(bool newer)>& show_result)
{
    timer.stop();
    const bool newer = check ? check() : false;
    if (show_result) {
        show_result(newer);
    }
    timer.setInterval(Version_Timer_Interval_Ms);
    timer.start();
}
