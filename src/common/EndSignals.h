#pragma once

#include <functional>

class QObject;

// Turns the system's request to end the program (SIGTERM, SIGHUP, SIGINT) into a call of
// on_end on the user-interface thread, through the event loop, so the program can end as on an
// ordinary close. The handler only writes a byte to a pipe; everything else runs later. Call
// once, before the event loop starts; owner keeps the watcher alive. Does nothing on Windows,
// where the session manager tells the program instead.
void Watch_End_Signals(QObject* owner, std::function<void()> on_end);
