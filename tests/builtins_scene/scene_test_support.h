#pragma once

// Shared pieces of the scene built-in tests: registration before any test, calling rows by their
// declaration text, and the watch on the render states the built-ins hand the device.

#include "../host/builtin_call_args.h"

#include <string>

// Calls the handler of a row (failing the test when the row is missing).
int32_t callInt(const char* declaration, const BuiltinArgs& args = BuiltinArgs());
float callFloat(const char* declaration, const BuiltinArgs& args = BuiltinArgs());
// Every row of the declaration text has its handler (none pending), and there is at least one.
void expectRowsRegistered(const char* declaration);

// Render states and flushes seen since the last take, as "kind,value" words and "F" for a flush.
void watchStates(bool on);
std::string takeStates();
