#pragma once

// When the system ends the program, the settings are kept as on an ordinary close: a
// termination signal closes the main window (whose close saves them) and quits; at log-out the
// session manager's request to commit data saves them; and a quit that leaves the main window
// open (a close it refused) saves them on the way out. Called once, right after the application
// object exists, so that a signal during start-up is not lost either: it is acted on as soon as
// the event loop runs.
void Save_Settings_When_System_Ends();
