#pragma once

// One-time notes on standard error: the first note about a name (a file a script asked for, a
// built-in called too early) is printed, later ones about the same name are not, so a script that
// retries every frame does not flood the terminal. Notes are for the person at the terminal: they
// never go into the engine log, whose lines scripts and tests read.

#include <string>

// Prints `message` and a line end on standard error when `name` has not been noted before in this
// process; true when it printed. Any thread may call it.
bool noteOnce(const std::string& name, const std::string& message);

// Forgets every name noted so far (tests start each case afresh).
void noteOnceForget();
