#pragma once

#include "common/ProductIdentity.h"

#include <QString>
#include <QUrl>

// The maker's web server (Maker_Host): home page, download page and version query all live there.

// Address of a page on the maker's server, e.g. Maker_Url("/HOME/default.asp", Maker_Home_Query).
inline QUrl Maker_Url(const QString& path, const QString& query = {}, const QString& fragment = {})
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(Maker_Host);
    url.setPath(path);
    if (!query.isEmpty()) {
        url.setQuery(query);
    }
    if (!fragment.isEmpty()) {
        url.setFragment(fragment);
    }
    return url;
}

// The maker's home page, opened from the main window and the About box.
inline QUrl Maker_Home_Page()
{
    return Maker_Url(QStringLiteral("/HOME/default.asp"), Maker_Home_Query);
}
