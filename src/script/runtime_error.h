#pragma once

// The run-time error record: the first element index outside its variable, process-wide.

#include <atomic>
#include <string>

inline constexpr const char* INDEX_OUT_OF_BOUNDS_MESSAGE = "Indices are overpassing array boundary.";

// Records the index error (the first message stays), the running function's name and the flag.
// The first report of each message at each function and line also goes to runtimeErrorHook, so a
// script's fault is not silent; the run goes on.
void reportIndexOutOfBounds();

// Where reported errors are written, one line each ("In line 5, In function put: ..."); null: nowhere.
using RuntimeErrorHook = void (*)(const char* line);
extern std::atomic<RuntimeErrorHook> runtimeErrorHook;

// The recorded message, or null; cheap enough for the bytecode runners to test on every entry.
const char* runtimeErrorMessage();
std::string runtimeErrorFunction();
bool runtimeErrorFlag();

// Forgets the record and the errors already written, for a project restart.
void clearRuntimeError();
