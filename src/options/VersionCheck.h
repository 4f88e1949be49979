#pragma once

#include <QString>
#include <QUrl>

#include <functional>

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

// The version query on server: path "/home/download/GetversionSW.asp", query nomesw=SW58302.
QUrl Version_Query_Url(const QUrl& server);

// The download page offered when a newer version exists (fragment HD58302).
QUrl Download_Page_Url();

// The caption of a link label that leads to the download page: <a href="...">text</a>.
QString Download_Link_Html(const QString& text);

// The version number of a text like "VER. 2.105" (2105): characters 1, 3, 4 and 5 of what follows
// the first blank, trimmed, read as one decimal integer; -1 when they are not one, or when the
// text is too short to hold them.
int Conv_Version(const QString& Ver_str);

// Whether a server answer names a newer version than own_version ("2.100").
bool Is_Newer_Version(const QString& answer, const QString& own_version);

// Sends the version query to server and returns the body of the answer, or an empty text when the
// request fails in any way (no connection, no answer within timeout_ms, a status other than 2xx,
// a redirect, an answer of more than 64 KiB). The windows stay painted while it waits, but user
// input is held back until it returns.
QString Fetch_Version_Answer(const QUrl& server, int timeout_ms = Version_Check_Timeout_Ms);

// True when server names a newer version than this program's own; any failure counts as false.
bool Check_Version(const QUrl& server = Maker_Server_Url(), int timeout_ms = Version_Check_Timeout_Ms);

// One tick of the main window's version-check timer: the timer is stopped while check runs, so
// checks never overlap; show_result gets check's result; then the timer runs again, every two
// hours from now on.
void Version_Check_Tick(QTimer& timer, const std::function<bool()>& check,
                        const std::function<void(bool newer)>& show_result);
