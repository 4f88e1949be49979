#pragma once

#include "common/ProductVersion.h"
#include "options/VersionCheck.h"

#include <QSignalSpy>

// One version query run to its end, for tests that look at its answer only. The test's own
// event loop serves the local server meanwhile.
inline QString Fetch_Version_Answer(const QUrl& server, int timeout_ms)
{
    Version_Query query;
    QSignalSpy finished(&query, &Version_Query::Finished);
    query.Start(server, timeout_ms);
    if (!finished.wait(timeout_ms + 5000)) {
        return QStringLiteral("(no end reported)");
    }
    return query.Answer();
}

inline bool Check_Version(const QUrl& server, int timeout_ms)
{
    return Is_Newer_Version(Fetch_Version_Answer(server, timeout_ms), SW_Version);
}
