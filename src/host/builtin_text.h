#pragma once

// Text arguments of built-ins: how many bytes a handler may read or write behind one.

#include <cstdint>

struct ScriptVariable;

// Bytes a handler may write at a text argument: its count when the record has one; otherwise, for a
// text shared with a variable of the calling function (local, parameter or global), the bytes of
// that variable's buffer from the shared position on. 0 when unknown (a literal, or no storage).
int32_t runtimeTextCapacity(const ScriptVariable* arg);

// Writes `length` bytes of source and a zero at byte `offset` of a text storage of `capacity`
// bytes, cut to fit. The bytes written (zero excluded); -1, nothing written, when the offset lies
// outside 0 .. capacity - 1. The source may lie inside the storage.
int32_t runtimeTextWriteAt(char* storage, int32_t capacity, int64_t offset, const char* source, int64_t length);

// Copies text into a script text argument, cut to its capacity (runtimeTextCapacity, the NUL
// included); nothing when the argument has no storage, no known capacity or is a literal.
void runtimeWriteText(ScriptVariable* arg, const char* text);
