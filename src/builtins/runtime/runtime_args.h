#pragma once

// What every runtime handler does with its arguments: resolving name parameters, variable handles
// and indexes, checking script-given ranges, and reading and writing script texts without leaving
// their storage. Script arguments are outside input: nothing here trusts a number or a size.

#include <cstdint>

struct CompiledFunction;
struct ScriptProgram;
struct ScriptVariable;

// ---- Name parameters ----

// The variable a name argument names: locals, then globals, then parameters of the function whose
// statement made the call. Int and float rows look in this thread's running function; context
// rows in the running function of the program they are given. Null when nothing has that name.
ScriptVariable* runtimeNamedVariable(const ScriptVariable& name);
ScriptVariable* runtimeNamedVariable(const ScriptVariable& name, ScriptProgram* program);

// The same, only when the variable is of `kind` (VAR_TEXT: and has storage).
ScriptVariable* runtimeNamedOfKind(const ScriptVariable& name, int32_t kind);
ScriptVariable* runtimeNamedOfKind(const ScriptVariable& name, ScriptProgram* program, int32_t kind);

// The function a context row resolves names in.
CompiledFunction* runtimeProgramFunction(ScriptProgram* program);

// ---- Handles and indexes ----

// Handles below this name a local of the current function, from it up a global (handle - this).
inline constexpr int32_t RUNTIME_GLOBAL_HANDLE = 32768;

ScriptVariable* runtimeVariableByHandle(CompiledFunction* function, int32_t handle);
ScriptVariable* runtimeLocalAt(CompiledFunction* function, int32_t index);
ScriptVariable* runtimeGlobalAt(CompiledFunction* function, int32_t index);

// ---- Ranges ----

// start >= 0, count >= 0, elementSize >= 0 and start + count elements of elementSize bytes within
// total, in 64-bit arithmetic.
bool runtimeRangeInside(int64_t start, int64_t count, int64_t elementSize, int64_t total);

// ---- Texts ----

// A text argument or a text variable as a handler may use it: the storage, the bytes it may touch
// (its capacity, the zero included; 0 when unknown) and whether it may be written (a literal may not).
struct RuntimeText {
    char* text = nullptr;
    int32_t capacity = 0;
    bool writable = false;

    bool present() const { return text != nullptr; }
    // Present and ended by a zero inside its storage, so C text routines may read it.
    bool readable() const { return text != nullptr && (capacity <= 0 || length() < capacity); }
    // Bytes before the first zero, never past the capacity.
    int32_t length() const;
};

RuntimeText runtimeText(ScriptVariable* v);
// A text argument as a C text (ended inside its storage); null when it is not one.
inline const char* runtimeTextArgument(ScriptVariable& v) {
    const RuntimeText t = runtimeText(&v);
    return t.readable() ? t.text : nullptr;
}
// A text variable named by a name argument; absent (no storage) when the name names no text.
RuntimeText runtimeNamedText(const ScriptVariable& name);
RuntimeText runtimeNamedText(const ScriptVariable& name, ScriptProgram* program);

// Writes `length` bytes of `source` and a zero at byte `offset` of dest, cut to the capacity. The
// bytes written (zero excluded), or -1 when dest cannot be written or the offset lies outside
// 0 .. capacity - 1. Source may lie inside dest.
int32_t runtimeTextPut(const RuntimeText& dest, int64_t offset, const char* source, int64_t length);
int32_t runtimeTextSet(const RuntimeText& dest, const char* source);     // whole text at 0
int32_t runtimeTextAppend(const RuntimeText& dest, const char* source);  // after the current zero

// ---- String arrays: element n of `size` bytes at byte n * size ----

// Element n lies wholly inside the storage (size > 0, n >= 0).
bool runtimeElementInside(const RuntimeText& array, int64_t size, int64_t n);
// The first `count` elements lie inside.
bool runtimeElementsInside(const RuntimeText& array, int64_t size, int64_t count);

// Element n's text and its length (bounded by the element); null text when it lies outside.
struct RuntimeElement {
    const char* text = nullptr;
    int32_t length = 0;
};
RuntimeElement runtimeElement(const RuntimeText& array, int64_t size, int64_t n);

// Writes `length` bytes of source into element n, cut to size - 1, then its zero; with `clear` the
// whole element is zeroed first. False (nothing written) when the element lies outside or the
// array cannot be written.
bool runtimeElementPut(const RuntimeText& array, int64_t size, int64_t n, const char* source, int64_t length,
                       bool clear = false);
