#pragma once

#include <string>

// The start-up trace: with YUB_STARTUP_TRACE set (to anything but "" or "0") each step of the
// player's start writes one line "startup: STEP T ms (+D ms)", T counted from the process's start
// (so the time before main, loading the libraries, is in the first step) and D from the step before.
bool startupTraceEnabled();

// Writes the step's line when the trace is on (through the sink, else to standard error).
void startupTraceStep(const char* step);

// The line of a step taken at `totalMs` after the process started, `deltaMs` after the step before.
std::string startupTraceLine(const char* step, double totalMs, double deltaMs);

// Where the lines go; null restores standard error. Set once, before the start.
using StartupTraceSink = void (*)(const char* line);
void startupTraceSetSink(StartupTraceSink sink);

// Turns the trace on or off regardless of the environment (tests).
void startupTraceForce(bool on);
