#pragma once

// The run-time error record: the first element index outside its variable, process-wide.

#include <atomic>
#include <cstdint>
#include <string>

inline constexpr const char* INDEX_OUT_OF_BOUNDS_MESSAGE = "Indices are overpassing array boundary.";

// Records the index error (the first message stays), the running function's name and the flag.
// The first report of each message at each function and line also goes to runtimeErrorHook, so a
// script's fault is not silent; the run goes on.
void reportIndexOutOfBounds();

// Where reported errors are written, one call each: the statement's source line as the executor
// counts it and the detail ("In function put: Indices are overpassing array boundary."), which the
// writer puts after the file and line it finds; null: nowhere. Called on the reporting thread.
using RuntimeErrorHook = void (*)(int32_t line, const char* detail);
extern std::atomic<RuntimeErrorHook> runtimeErrorHook;

// The recorded message, or null; cheap enough for the bytecode runners to test on every entry.
const char* runtimeErrorMessage();
std::string runtimeErrorFunction();
bool runtimeErrorFlag();

// Forgets the record and the errors already written, for a project restart.
void clearRuntimeError();
