#pragma once

#include <QThread>

// Windows refuses for a moment to open, replace or move a file that another program holds open
// or is replacing this instant (a sharing violation). There, attempt is tried again every 50 ms
// for a second; elsewhere once. attempt returns true when it is done: it succeeded, or failed in
// a way that another try would not mend. The result is the last attempt's.
template <typename Attempt> bool Retry_While_Windows_Refuses(Attempt attempt)
{
#ifdef Q_OS_WIN
    constexpr int kAttempts = 20;
#else
    constexpr int kAttempts = 1;
#endif
    constexpr unsigned long kPauseMs = 50;
    for (int tried = 1;; ++tried) {
        if (attempt()) {
            return true;
        }
        if (tried >= kAttempts) {
            return false;
        }
        QThread::msleep(kPauseMs);
    }
}
