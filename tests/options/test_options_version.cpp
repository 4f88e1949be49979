/*
 * Tests reading the latest program version from a web server and deciding whether an update is
 * offered. Conv_Version turns an answer text into a number, Fetch_Version_Answer sends the request
 * with a time limit, and Check_Version combines the two to compare against the program's own
 * version. A Local_Http_Server on the loopback address sends a fixed reply and keeps the request
 * it received, so both the answer handling and the request's first line and headers can be
 * checked. The link helpers build the query and download addresses.
 */
#include "LocalHttpServer.h"
#include "options/VersionQueryWait.h"

#include <QTest>

// Each server test starts its own Local_Http_Server, so replies never leak between rows.
class Test_Options_Version : public QObject
{
    Q_OBJECT

private slots:
    void conv_version_data();
    void conv_version();
    void answers_from_server_data();
    void answers_from_server();
    void request_names_product_and_headers();
    void unanswered_request_times_out();
    void closed_port_is_no_update();
    void download_link();
};

void Test_Options_Version::conv_version_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    // "VER. 2.105" is split at its first blank into "2.105"; characters 1, 3, 4 and 5 give the
    // digits 2, 1, 0 and 5, read as 2105.
    QTest::newRow("with prefix") << "VER. 2.105" << 2105;
    QTest::newRow("own version") << "2.100" << 2100;
    QTest::newRow("no prefix") << "2.105" << 2105;
    // Characters 1, 3, 4 and 5 of "10.000" are "1.00": a two-digit major version is unreadable.
    QTest::newRow("two-digit major") << "VER. 10.000" << -1;
    QTest::newRow("separator not tested") << "VER. 2,105" << 2105;
    QTest::newRow("sixth character on ignored") << "VER. 2.1059xyz" << 2105;
    QTest::newRow("blanks after the prefix trimmed") << "VER.   2.105 \r\n" << 2105;
    // Splitting at the first blank leaves "B 2.105", whose first character is not a digit, so the
    // result is -1.
    QTest::newRow("only the first blank splits") << "A B 2.105" << -1;
    QTest::newRow("letters in place of digits") << "VER. 2.10a" << -1;
    QTest::newRow("html") << "<html><body>Error</body></html>" << -1;
    QTest::newRow("four characters only") << "VER. 2.10" << -1;
    QTest::newRow("one character") << "VER. 2" << -1;
    QTest::newRow("nothing after the blank") << "VER. " << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("no version at all") << "VER." << -1;
}

void Test_Options_Version::conv_version()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(Conv_Version(text), expected);
}

// A newer version counts only when the status is 200 and the parsed number exceeds the program's
// own 2100; any failure to parse or fetch gives false.
void Test_Options_Version::answers_from_server_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("newer");

    using Server = Local_Http_Server;
    QTest::newRow("newer") << Server::Answer(200, "OK", "VER. 2.105") << true;
    QTest::newRow("same version") << Server::Answer(200, "OK", "VER. 2.100") << false;
    QTest::newRow("older") << Server::Answer(200, "OK", "VER. 2.099") << false;
    QTest::newRow("no version known, any case, blanks and line breaks")
        << Server::Answer(200, "OK", " \r\n ver. 0.000 \r\n\t") << false;
    QTest::newRow("two-digit major") << Server::Answer(200, "OK", "VER. 10.000") << false;
    QTest::newRow("no prefix") << Server::Answer(200, "OK", "2.105") << true;
    QTest::newRow("line breaks around a newer version") << Server::Answer(200, "OK", "\r\nVER. 2.105\r\n") << true;
    QTest::newRow("html error page") << Server::Answer(
        200, "OK", "<html><head><title>404</title></head><body>Not Found</body></html>")
                                     << false;
    QTest::newRow("empty body") << Server::Answer(200, "OK", "") << false;
    QTest::newRow("short version") << Server::Answer(200, "OK", "VER. 3") << false;
    QTest::newRow("server error with a version body")
        << Server::Answer(500, "Internal Server Error", "VER. 2.105") << false;
    QTest::newRow("not found with a version body") << Server::Answer(404, "Not Found", "VER. 2.105") << false;
    QTest::newRow("redirect is not followed")
        << Server::Answer(302, "Found", "VER. 2.105", "Location: http://127.0.0.1:1/elsewhere\r\n") << false;
    // The body of about 70000 bytes exceeds the size the fetch accepts, so even a valid version at
    // its start is not used.
    QTest::newRow("answer far too long") << Server::Answer(200, "OK", "VER. 2.105" + QByteArray(70000, ' ')) << false;
    // Without a status line the reply is not valid HTTP, so the version text in it is ignored.
    QTest::newRow("not http at all") << QByteArray("VER. 2.105\r\n\r\n") << false;
}

void Test_Options_Version::answers_from_server()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, newer);

    Local_Http_Server server(answer);
    QVERIFY(server.Listen());
    // The 5000 ms limit is only an upper bound; a reply that is sent ends the wait at once.
    QCOMPARE(Check_Version(server.Url(), 5000), newer);
    // A recorded request proves that a false result came from the reply and not from a failed
    // connection.
    QVERIFY(!server.Request.isEmpty());
}

void Test_Options_Version::request_names_product_and_headers()
{
    Local_Http_Server server(Local_Http_Server::Answer(200, "OK", "VER. 2.105"));
    QVERIFY(server.Listen());
    QCOMPARE(Fetch_Version_Answer(server.Url(), 5000), QStringLiteral("VER. 2.105"));

    // The request is split at line feeds, so each line still ends in a carriage return, which
    // trimmed() removes from header values.
    const QList<QByteArray> lines = server.Request.split('\n');
    QVERIFY(lines.size() > 1);
    QVERIFY2(lines.first().startsWith("GET /home/download/GetversionSW.asp?nomesw=SW58302 HTTP/1."),
             lines.first().constData());
    // Header names are matched without regard to case, as HTTP allows, and the first matching line
    // wins; a missing header gives an empty array.
    const auto header = [&lines](const QByteArray& name) {
        for (const QByteArray& line : lines) {
            if (line.toLower().startsWith(name.toLower() + ':')) {
                return line.mid(name.size() + 1).trimmed();
            }
        }
        return QByteArray();
    };
    QCOMPARE(header("Accept"), QByteArray("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"));
    QCOMPARE(header("User-Agent"), QByteArray("Mozilla/3.0 (compatible; Indy Library)"));
    QVERIFY(header("Cookie").isEmpty());
}

void Test_Options_Version::unanswered_request_times_out()
{
    // With an empty reply the server never answers, so only the time limit ends the wait.
    Local_Http_Server server{QByteArray()};
    QVERIFY(server.Listen());
    // After 300 ms without a reply the fetch gives up and returns an empty text, which
    // Check_Version treats as no update.
    QCOMPARE(Fetch_Version_Answer(server.Url(), 300), QString());
    QVERIFY(!Check_Version(server.Url(), 300));
    QVERIFY(server.Request.startsWith("GET "));
}

void Test_Options_Version::closed_port_is_no_update()
{
    // A refused connection gives false rather than an error.
    QVERIFY(!Check_Version(Local_Http_Server::Closed_Port_Url(), 5000));
}

void Test_Options_Version::download_link()
{
    // The fragment HD58302 is compared on its own, apart from the path.
    QCOMPARE(Download_Page_Url().path(), QStringLiteral("/Home/download/download.asp"));
    QCOMPARE(Download_Page_Url().fragment(), QStringLiteral("HD58302"));
    // The second case shows that the link text is HTML-escaped, with < and & turned into entities,
    // while the address is inserted unchanged.
    QCOMPARE(Download_Link_Html(QStringLiteral("Click")),
             QStringLiteral("<a href=\"") + Download_Page_Url().toString() + QStringLiteral("\">Click</a>"));
    // A text from a language file cannot break the anchor.
    QCOMPARE(Download_Link_Html(QStringLiteral("a<b & c")),
             QStringLiteral("<a href=\"") + Download_Page_Url().toString() + QStringLiteral("\">a&lt;b &amp; c</a>"));
    // The query path and product parameter are appended to any base address, keeping its host and
    // port.
    QCOMPARE(Version_Query_Url(QUrl(QStringLiteral("http://127.0.0.1:8080"))).toString(),
             QStringLiteral("http://127.0.0.1:8080/home/download/GetversionSW.asp?nomesw=SW58302"));
}

QTEST_GUILESS_MAIN(Test_Options_Version)

#include "test_options_version.moc"
