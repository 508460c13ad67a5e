#pragma once

// Argument records of built-in calls. A built-in has one stand-in record (its CompiledFunction) per
// program, shared by all its callers: were every call bound into its parameter records, two threads
// calling the same built-in at once would read each other's arguments and free each other's text
// copies.
// - The tree tier binds a call made on the main thread into the stand-in's records, as ever; a call
//   made on any other thread binds into a copy of the stand-in of its own (OwnCallRecords).
// - Generated code (bytecode and machine code) stores a call's arguments into records that belong
//   to that call site (callSiteRecords), made once when the code is generated and kept as long as
//   the calling function's code: they are the caller's, like its temporaries.

#include <cstdint>

#include "script/script_records.h"

// False on the main thread only: the thread that ran the program's static set-up.
inline thread_local bool callsOffMainThread = true;

// A copy of a built-in's stand-in for one call made off the main thread: the same handlers and
// declaration, records of its own. Copies are pooled per thread (a call nests inside another through
// a handler that runs script code), so no call frame grows on the main thread's path.
class OwnCallRecords {
public:
    OwnCallRecords() = default;
    ~OwnCallRecords();
    OwnCallRecords(const OwnCallRecords&) = delete;
    OwnCallRecords& operator=(const OwnCallRecords&) = delete;

    // The record this call binds into and runs: `callee` itself on the main thread and for script
    // functions, otherwise this thread's copy. Called once per object.
    CompiledFunction* use(CompiledFunction* callee)
    {
        if (!callsOffMainThread || callee == nullptr || callee->nativeMode == NATIVE_SCRIPT) [[likely]] {
            return callee;
        }
        return take(callee);
    }

private:
    CompiledFunction* take(CompiledFunction* callee);
    CompiledFunction* own_ = nullptr;
};

// Whether a call of `callee` on this thread binds into a copy of its own (OwnCallRecords). Call
// paths test this first and take a separate out-of-line function when it holds, so the main
// thread's way stays one thread-local test.
[[gnu::always_inline]] inline bool ownCallRecordsNeeded(const CompiledFunction* callee)
{
    return callee != nullptr && callee->nativeMode != NATIVE_SCRIPT && __builtin_expect(callsOffMainThread, 0);
}

// The argument records of one call site of `callee` in `caller`'s generated code: the callee's
// parameter declarations, values cleared. The same site and callee give the same records for as
// long as the caller's code lives.
ScriptVariable* callSiteRecords(CompiledFunction* caller, const void* site, const CompiledFunction* callee);

// The records a call with this argument list stores into: a script function's own parameters, or
// the call site's records of a built-in.
ScriptVariable* callArgumentRecords(CompiledFunction* caller, const void* arguments, CompiledFunction* callee);

// Frees the call-site records of a function whose code is released.
void releaseCallSiteRecords(CompiledFunction* caller);
