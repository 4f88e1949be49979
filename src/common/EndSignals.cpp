/*
 * Routes SIGTERM, SIGHUP and SIGINT to a callback on the event loop through a socket pair. The
 * handler writes a byte into one end, and a QSocketNotifier on the other end drains it and calls
 * on_end. The pair is a file-level global, so any later call returns without installing anything.
 */
#include "common/EndSignals.h"

#include <QObject>

#ifndef Q_OS_WIN
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signal_pipe[2] = {-1, -1};

extern "C" void On_End_Signal(int)
{
    // Only async-signal-safe calls here.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signal_pipe[0], &byte, 1);
}

} // namespace

void Watch_End_Signals(QObject* owner, std::function<void()> on_end)
{
    if (g_signal_pipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signal_pipe) != 0) {
        return;
    }
    // A full pipe must never block the handler; one pending byte is enough.
    ::fcntl(g_signal_pipe[0], F_SETFL, ::fcntl(g_signal_pipe[0], F_GETFL) | O_NONBLOCK);
    ::fcntl(g_signal_pipe[1], F_SETFL, ::fcntl(g_signal_pipe[1], F_GETFL) | O_NONBLOCK);

    auto* notifier = new QSocketNotifier(g_signal_pipe[1], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [on_end = std::move(on_end)] {
        char bytes[16];
        // Drains every pending byte, so a burst of signals read together leads to one call of
        // on_end.
        while (::read(g_signal_pipe[1], bytes, sizeof bytes) > 0) {
        }
        on_end();
    });

    struct sigaction action
    {
    };
    action.sa_handler = On_End_Signal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls that these signals interrupt.
    action.sa_flags = SA_RESTART;
    for (const int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
        ::sigaction(signal_number, &action, nullptr);
    }
}

#else

void Watch_End_Signals(QObject*, std::function<void()>)
{
}

#endif
