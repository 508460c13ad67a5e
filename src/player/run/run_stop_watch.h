#pragma once

// The player's side of the scripts' stop request: SIGINT and SIGTERM set it, and a script run that
// has kept the window's thread busy for a while looks at the window's quit, F12 and Escape and sets
// it on them. The run then unwinds and the player ends as F12 ends it.

// Records the calling thread as the window's, installs the watch and the signal handlers, and
// withdraws a request left from an earlier run of the player.
void runStopWatchInstall();

// Looks at the window's quit, F12 and Escape now and sets the request on them (on the window's
// thread only; elsewhere nothing): the loading screen's look while a pack loads.
void runStopWatchLook();

// The log line of a run the request cut short, written once and then forgotten; false when no
// run was cut short.
bool runStopReportCut();

inline constexpr const char* SCRIPT_STOPPED_MESSAGE = "script stopped while running";
