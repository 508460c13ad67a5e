#include "script/run/call_records.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// Static set-up runs on the main thread: its copy of the flag says so.
[[maybe_unused]] const bool mainThreadMarked = [] {
    callsOffMainThread = false;
    return true;
}();

// A parameter record holding only what the declaration gave: kind, struct type, by-reference flag
// and name. Values, texts and sizes are what each binding sets.
void copyDeclaration(ScriptVariable* to, const ScriptVariable& from, bool withKind)
{
    initScriptVariable(to);
    to->ownsData = 0;
    if (withKind) {
        to->kind = from.kind;
        to->structType = from.structType;
    }
    to->byReference = from.byReference;
    to->name = from.name;
}

// This thread's stand-in copies, one per nesting level of calls made off the main thread.
struct OwnPool {
    std::vector<std::unique_ptr<CompiledFunction>> copies;
    size_t used = 0;
};
thread_local OwnPool ownPool;

struct Site {
    const void* site;
    const CompiledFunction* callee;
    std::unique_ptr<ScriptVariable[]> records;
};

std::mutex siteLock;
std::unordered_map<const CompiledFunction*, std::vector<Site>> sites;

}  // namespace

CompiledFunction* OwnCallRecords::take(CompiledFunction* callee)
{
    if (ownPool.used == ownPool.copies.size()) {
        ownPool.copies.push_back(std::make_unique<CompiledFunction>());
    }
    own_ = ownPool.copies[ownPool.used++].get();
    // Everything but the parameter records, which the main thread's calls write meanwhile; a
    // variadic call sets its records' kinds itself.
    constexpr size_t paramsAt = offsetof(CompiledFunction, params);
    constexpr size_t paramsEnd = paramsAt + sizeof(CompiledFunction::params);
    auto* to = reinterpret_cast<unsigned char*>(own_);
    const auto* from = reinterpret_cast<const unsigned char*>(callee);
    std::memcpy(to, from, paramsAt);
    std::memcpy(to + paramsEnd, from + paramsEnd, sizeof(CompiledFunction) - paramsEnd);
    for (int32_t k = 0; k < SCRIPT_PARAM_COUNT; ++k) {
        copyDeclaration(&own_->params[k], callee->params[k], callee->variadic == 0);
    }
    return own_;
}

OwnCallRecords::~OwnCallRecords()
{
    if (own_ == nullptr) {
        return;
    }
    // Text copies the binding made and nobody adopted belong to this call.
    for (ScriptVariable& p : own_->params) {
        if (p.kind == VAR_TEXT && scriptTextOwned(&p)) {
            std::free(p.text);
        }
    }
    --ownPool.used;
}

ScriptVariable* callSiteRecords(CompiledFunction* caller, const void* site, const CompiledFunction* callee)
{
    const std::lock_guard<std::mutex> hold(siteLock);
    std::vector<Site>& list = sites[caller];
    for (const Site& s : list) {
        if (s.site == site && s.callee == callee) {
            return s.records.get();
        }
    }
    auto records = std::make_unique<ScriptVariable[]>(SCRIPT_PARAM_COUNT);
    for (int32_t k = 0; k < SCRIPT_PARAM_COUNT; ++k) {
        copyDeclaration(&records[k], callee->params[k], true);
    }
    list.push_back(Site{site, callee, std::move(records)});
    return list.back().records.get();
}

ScriptVariable* callArgumentRecords(CompiledFunction* caller, const void* arguments, CompiledFunction* callee)
{
    return callee->nativeMode == NATIVE_SCRIPT ? callee->params : callSiteRecords(caller, arguments, callee);
}

void releaseCallSiteRecords(CompiledFunction* caller)
{
    const std::lock_guard<std::mutex> hold(siteLock);
    sites.erase(caller);
}
