#pragma once

// A function running on the calling thread with one text variable over the caller's storage, so that
// the reply parsers find it by name as they find a script's. For tools, benchmarks, fuzz targets and
// tests that parse replies outside a script; only one lives on a thread at a time.

#include "script/script_records.h"

#include <cstdint>

class NetReplyTarget {
public:
    // `name` (at most 31 characters) names a text variable of `bytes` bytes at `storage`.
    NetReplyTarget(const char* name, char* storage, int32_t bytes);
    ~NetReplyTarget();
    NetReplyTarget(const NetReplyTarget&) = delete;
    NetReplyTarget& operator=(const NetReplyTarget&) = delete;

    ScriptVariable& variable() { return variable_; }

private:
    char name_[32] = {};
    CompiledFunction function_;
    ScriptVariable variable_;
};
