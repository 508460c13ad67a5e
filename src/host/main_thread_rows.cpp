#include "host/main_thread_rows.h"

#include "host/script_threads.h"
#include "script/parallel_functions.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <utility>

namespace {

// One guard function per guarded row: generated code calls a handler by its address with the row's
// arguments only, so each guard knows its handler by its own slot.
constexpr size_t INT_GUARDS = 512;
constexpr size_t FLOAT_GUARDS = 64;
constexpr size_t CONTEXT_GUARDS = 64;

template <class Handler, size_t N>
struct GuardPool {
    std::array<Handler, N> targets{};
    std::atomic<size_t> used{0};
};

GuardPool<IntHandler, INT_GUARDS> intPool;
GuardPool<FloatHandler, FLOAT_GUARDS> floatPool;
GuardPool<ContextHandler, CONTEXT_GUARDS> contextPool;

template <size_t K>
int32_t YUB_MSABI intGuard(ScriptVariable* args, int32_t* hostValues, const char* callText)
{
    if (builtinCallOffMainThread())
        return -1;
    return intPool.targets[K](args, hostValues, callText);
}

template <size_t K>
float YUB_MSABI floatGuard(ScriptVariable* args, int32_t* hostValues, const char* callText)
{
    if (builtinCallOffMainThread())
        return -1.0f;
    return floatPool.targets[K](args, hostValues, callText);
}

template <size_t K>
int32_t YUB_MSABI contextGuard(ScriptVariable* args, ScriptProgram* program, const char* callText)
{
    if (builtinCallOffMainThread())
        return -1;
    return contextPool.targets[K](args, program, callText);
}

template <size_t... K>
constexpr std::array<IntHandler, sizeof...(K)> intGuards(std::index_sequence<K...>)
{
    return {&intGuard<K>...};
}
template <size_t... K>
constexpr std::array<FloatHandler, sizeof...(K)> floatGuards(std::index_sequence<K...>)
{
    return {&floatGuard<K>...};
}
template <size_t... K>
constexpr std::array<ContextHandler, sizeof...(K)> contextGuards(std::index_sequence<K...>)
{
    return {&contextGuard<K>...};
}

template <class Handler, size_t N>
Handler take(GuardPool<Handler, N>& pool, const std::array<Handler, N>& guards, Handler handler)
{
    if (handler == nullptr)
        return nullptr;
    const size_t k = pool.used.fetch_add(1);
    if (k >= N)
        return nullptr;
    pool.targets[k] = handler;
    return guards[k];
}

template <class Handler, size_t N>
Handler targetOf(const GuardPool<Handler, N>& pool, const std::array<Handler, N>& guards, Handler handler)
{
    const size_t used = std::min(pool.used.load(), N);
    for (size_t k = 0; k < used; ++k)
        if (guards[k] == handler)
            return pool.targets[k];
    return handler;
}

constexpr auto INT_GUARD_TABLE = intGuards(std::make_index_sequence<INT_GUARDS>{});
constexpr auto FLOAT_GUARD_TABLE = floatGuards(std::make_index_sequence<FLOAT_GUARDS>{});
constexpr auto CONTEXT_GUARD_TABLE = contextGuards(std::make_index_sequence<CONTEXT_GUARDS>{});

} // namespace

bool builtinCallOffMainThread() { return onScriptThread() || parallelRunOfThisThread() != nullptr; }

IntHandler builtinMainThreadGuard(IntHandler handler) { return take(intPool, INT_GUARD_TABLE, handler); }
FloatHandler builtinMainThreadGuard(FloatHandler handler) { return take(floatPool, FLOAT_GUARD_TABLE, handler); }
ContextHandler builtinMainThreadGuard(ContextHandler handler) { return take(contextPool, CONTEXT_GUARD_TABLE, handler); }

IntHandler builtinGuardTarget(IntHandler handler) { return targetOf(intPool, INT_GUARD_TABLE, handler); }
FloatHandler builtinGuardTarget(FloatHandler handler) { return targetOf(floatPool, FLOAT_GUARD_TABLE, handler); }
ContextHandler builtinGuardTarget(ContextHandler handler) { return targetOf(contextPool, CONTEXT_GUARD_TABLE, handler); }
