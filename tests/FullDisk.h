#pragma once

#include <QtGlobal>

#include <functional>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>

// Runs action while no file may grow beyond 16 bytes: to a writer it looks like a full disk,
// even for a privileged user. The limit and the signal handler are restored afterwards.
inline void With_Full_Disk(const std::function<void()>& action)
{
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    tiny.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &tiny);
    action();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
}
#endif
