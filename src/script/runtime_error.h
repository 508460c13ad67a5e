#pragma once

// The run-time error record: the first element index outside its variable, process-wide.

#include <string>

inline constexpr const char* INDEX_OUT_OF_BOUNDS_MESSAGE = "Indices are overpassing array boundary.";

// Records the index error (the first message stays), the running function's name and the flag.
void reportIndexOutOfBounds();

// The recorded message, or null; cheap enough for the bytecode runners to test on every entry.
const char* runtimeErrorMessage();
std::string runtimeErrorFunction();
bool runtimeErrorFlag();

// Forgets the record, for a project restart.
void clearRuntimeError();
