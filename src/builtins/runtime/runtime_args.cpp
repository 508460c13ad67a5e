/*
 * Turns the raw records of a script call into variables, texts and array elements that built-ins
 * can use within known bounds. A name is checked first, then looked up from the function running
 * on this thread or from a given program's running function, and the record found can be narrowed
 * to one kind. Text records become a RuntimeText holding pointer, capacity and write permission,
 * and the text and element helpers work from that view. Failures come back as null, false, -1 or
 * an empty view, so callers must test the result before using it.
 */
#include "builtins/runtime/runtime_args.h"

#include "host/builtin_text.h"
#include "script/compile/name_lookups.h"
#include "script/current_function.h"
#include "script/script_limits.h"
#include "script/script_program.h"
#include "script/script_records.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

// The name a name argument carries, or null when it has none or it is not ended inside its storage.
const char* nameOf(const ScriptVariable& name) {
    if (name.kind != VAR_TEXT) return nullptr;
    if (!name.text) return nullptr;
    // With a positive count the terminator must lie inside that many bytes, so later string calls
    // stay within the storage. Without a count no size is known, and the text is taken to be
    // terminated.
    if (name.count > 0 && !std::memchr(name.text, '\0', size_t(name.count))) return nullptr;
    return name.text;
}

// For texts a null pointer counts as a mismatch too, so a text record that passes can be read
// without another test.
ScriptVariable* ofKind(ScriptVariable* v, int32_t kind) {
    if (!v || v->kind != kind) return nullptr;
    if (kind == VAR_TEXT && !v->text) return nullptr;
    return v;
}

}  // namespace

CompiledFunction* runtimeProgramFunction(ScriptProgram* program) {
    if (!program) return nullptr;
    // The field is read atomically because another thread may change it during the read. Relaxed
    // order makes the pointer value whole but orders no other memory.
    return std::atomic_ref<CompiledFunction*>(program->runningFn).load(std::memory_order_relaxed);
}

ScriptVariable* runtimeNamedVariable(const ScriptVariable& name) {
    const char* text = nameOf(name);
    CompiledFunction* f = currentFunction();
    return text && f ? findScriptVariable(f, text) : nullptr;
}

// Looks the name up from the function the given program is running, which need not be the one
// running on the calling thread.
ScriptVariable* runtimeNamedVariable(const ScriptVariable& name, ScriptProgram* program) {
    const char* text = nameOf(name);
    CompiledFunction* f = runtimeProgramFunction(program);
    return text && f ? findScriptVariable(f, text) : nullptr;
}

ScriptVariable* runtimeNamedOfKind(const ScriptVariable& name, int32_t kind) {
    return ofKind(runtimeNamedVariable(name), kind);
}

ScriptVariable* runtimeNamedOfKind(const ScriptVariable& name, ScriptProgram* program, int32_t kind) {
    return ofKind(runtimeNamedVariable(name, program), kind);
}

ScriptVariable* runtimeLocalAt(CompiledFunction* function, int32_t index) {
    if (!function || !function->locals || index < 0) return nullptr;
    // The smaller of the stored count and the table limit applies, so a count above the limit
    // cannot lead past the table. runtimeGlobalAt keeps the same rule.
    if (index >= std::min(function->localCount, SCRIPT_VARIABLE_LIMIT)) return nullptr;
    return &function->locals[index];
}

ScriptVariable* runtimeGlobalAt(CompiledFunction* function, int32_t index) {
    if (!function || !function->globals || index < 0) return nullptr;
    if (index >= std::min(function->globalCount, SCRIPT_GLOBAL_LIMIT)) return nullptr;
    return &function->globals[index];
}

// Handles below RUNTIME_GLOBAL_HANDLE are local indexes and the rest are global indexes shifted by
// it, so the shift is subtracted before the global lookup.
ScriptVariable* runtimeVariableByHandle(CompiledFunction* function, int32_t handle) {
    if (handle < 0) return nullptr;
    if (handle < RUNTIME_GLOBAL_HANDLE) return runtimeLocalAt(function, handle);
    return runtimeGlobalAt(function, handle - RUNTIME_GLOBAL_HANDLE);
}

bool runtimeRangeInside(int64_t start, int64_t count, int64_t elementSize, int64_t total) {
    // Every factor is at most 2^31, so the products fit in 64 bits.
    if (start < 0 || count < 0 || elementSize < 0 || total < 0) return false;
    // The limits are tested before the arithmetic: the sum stays below 2^32 and its product with
    // the size below 2^63. For start 2, count 3 and size 8 the range ends at byte 40, which fits a
    // total of 40 but not 39.
    if (start > INT32_MAX || count > INT32_MAX || elementSize > INT32_MAX) return false;
    return (start + count) * elementSize <= total;
}

int32_t RuntimeText::length() const {
    if (!text) return 0;
    // The scan stops at the capacity, so a text that fills its storage without a terminator has
    // the capacity as its length.
    if (capacity > 0) return int32_t(strnlen(text, size_t(capacity)));
    return int32_t(std::strlen(text));
}

RuntimeText runtimeText(ScriptVariable* v) {
    RuntimeText t;
    // A record of another kind (a variadic argument that is no text this call) is no text.
    if (!v || v->kind != VAR_TEXT || !v->text) return t;
    t.text = v->text;
    t.capacity = runtimeTextCapacity(v);
    // A text of unknown capacity can still be read but not written, since there is no bound to
    // hold a write to.
    t.writable = t.capacity > 0 && v->textBorrow != TEXT_READ_ONLY;
    return t;
}

RuntimeText runtimeNamedText(const ScriptVariable& name) {
    return runtimeText(runtimeNamedOfKind(name, VAR_TEXT));
}

RuntimeText runtimeNamedText(const ScriptVariable& name, ScriptProgram* program) {
    return runtimeText(runtimeNamedOfKind(name, program, VAR_TEXT));
}

int32_t runtimeTextPut(const RuntimeText& dest, int64_t offset, const char* source, int64_t length) {
    if (!dest.writable) return -1;
    return runtimeTextWriteAt(dest.text, dest.capacity, offset, source, length);
}

// A null source is passed on with length 0 rather than measured, as strlen needs a real string.
// runtimeTextAppend does the same.
int32_t runtimeTextSet(const RuntimeText& dest, const char* source) {
    return runtimeTextPut(dest, 0, source, source ? int64_t(std::strlen(source)) : 0);
}

int32_t runtimeTextAppend(const RuntimeText& dest, const char* source) {
    // Writing starts at the current length, on top of the old terminator.
    return runtimeTextPut(dest, dest.length(), source, source ? int64_t(std::strlen(source)) : 0);
}

// An unknown capacity of 0 rejects each index. With size 16, element 4 needs a capacity of at
// least 80.
bool runtimeElementInside(const RuntimeText& array, int64_t size, int64_t n) {
    return array.text && size > 0 && runtimeRangeInside(n, 1, size, array.capacity);
}

// Tests the first `count` elements as one block, so a loop over them needs no test per element. A
// count of 0 passes even with capacity 0.
bool runtimeElementsInside(const RuntimeText& array, int64_t size, int64_t count) {
    return array.text && size > 0 && runtimeRangeInside(0, count, size, array.capacity);
}

RuntimeElement runtimeElement(const RuntimeText& array, int64_t size, int64_t n) {
    RuntimeElement e;
    if (!runtimeElementInside(array, size, n)) return e;
    e.text = array.text + n * size;
    // Bounded by the element size, because a full element may have no terminator; its length is
    // then `size`. Use the length and do not rely on a zero byte.
    e.length = int32_t(strnlen(e.text, size_t(size)));
    return e;
}

bool runtimeElementPut(const RuntimeText& array, int64_t size, int64_t n, const char* source, int64_t length,
                       bool clear) {
    if (!array.writable || !runtimeElementInside(array, size, n)) return false;
    char* element = array.text + n * size;
    // One byte is kept for the terminator: with size 8, a length of 10 is cut to 7 and the zero
    // goes to byte 7. A negative length becomes 0.
    const int64_t count = std::clamp<int64_t>(length, 0, size - 1);
    // memmove allows the source to overlap the element, for instance when it lies in the same
    // array.
    if (count > 0 && source) std::memmove(element, source, size_t(count));
    // Clearing zeroes the whole tail, which includes the terminator because count is at most size
    // - 1. Otherwise bytes after the terminator keep their old content.
    if (clear) std::memset(element + count, 0, size_t(size - count));
    else element[count] = '\0';
    return true;
}
