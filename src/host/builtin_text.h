#pragma once

// Text arguments of built-ins: how many bytes a handler may read or write behind one.

#include <cstdint>

struct ScriptVariable;

// Bytes a handler may write at a text argument: its count when the record has one; otherwise, for a
// text shared with a variable of the calling function (local, parameter or global), the bytes of
// that variable's buffer from the shared position on. 0 when unknown (a literal, or no storage).
int32_t runtimeTextCapacity(const ScriptVariable* arg);

// Copies text into a script text argument, cut to its capacity (runtimeTextCapacity, the NUL
// included); nothing when the argument has no storage or no known capacity.
void runtimeWriteText(ScriptVariable* arg, const char* text);
