/*
 * Wraps built-in handlers so that they refuse to run off the main thread. Each pool pairs a
 * compile-time table of guard functions with a run-time array of targets, where slot k of one
 * belongs to slot k of the other. Registration claims the next slot through take, stores the real
 * handler there and hands out that slot's guard. A call of the guard tests the calling thread
 * first, then forwards its arguments to the stored handler. Slots are never given back, so the
 * pool sizes bound how many guards a process can make.
 */
#include "host/main_thread_rows.h"

#include "host/script_threads.h"
#include "script/run/parallel_functions.h"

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

// Handlers travel wrapped in a record: a calling-convention attribute on a template argument is
// dropped (32-bit fastcall), while a member keeps its declared type.
struct IntSlot {
    IntHandler fn;
};
struct FloatSlot {
    FloatHandler fn;
};
struct ContextSlot {
    ContextHandler fn;
};

// Guard K reads targets[K]. The used counter gives out slot numbers and may run past N, since
// refused requests count too.
template <class Slot, size_t N>
struct GuardPool {
    std::array<Slot, N> targets{};
    std::atomic<size_t> used{0};
};

GuardPool<IntSlot, INT_GUARDS> intPool;
GuardPool<FloatSlot, FLOAT_GUARDS> floatPool;
GuardPool<ContextSlot, CONTEXT_GUARDS> contextPool;

// K is fixed at compile time, so each instantiation finds its handler without an extra argument.
template <size_t K>
int32_t YUB_MSABI intGuard(ScriptVariable* args, int32_t* hostValues, const char* callText)
{
    if (builtinCallOffMainThread())
        return -1;
    return intPool.targets[K].fn(args, hostValues, callText);
}

template <size_t K>
float YUB_MSABI floatGuard(ScriptVariable* args, int32_t* hostValues, const char* callText)
{
    if (builtinCallOffMainThread())
        return -1.0f;
    return floatPool.targets[K].fn(args, hostValues, callText);
}

template <size_t K>
int32_t YUB_MSABI contextGuard(ScriptVariable* args, ScriptProgram* program, const char* callText)
{
    if (builtinCallOffMainThread())
        return -1;
    return contextPool.targets[K].fn(args, program, callText);
}

// Expands to one entry per index, so entry k is the guard that reads target k.
template <size_t... K>
constexpr std::array<IntSlot, sizeof...(K)> intGuards(std::index_sequence<K...>)
{
    return {IntSlot{&intGuard<K>}...};
}
template <size_t... K>
constexpr std::array<FloatSlot, sizeof...(K)> floatGuards(std::index_sequence<K...>)
{
    return {FloatSlot{&floatGuard<K>}...};
}
template <size_t... K>
constexpr std::array<ContextSlot, sizeof...(K)> contextGuards(std::index_sequence<K...>)
{
    return {ContextSlot{&contextGuard<K>}...};
}

template <class Slot, size_t N>
decltype(Slot::fn) take(GuardPool<Slot, N>& pool, const std::array<Slot, N>& guards, decltype(Slot::fn) handler)
{
    if (handler == nullptr)
        return nullptr;
    // The atomic increment gives each caller a slot of its own. The 513th int handler gets k =
    // 512, equal to N, and is answered with null.
    const size_t k = pool.used.fetch_add(1);
    if (k >= N)
        return nullptr;
    pool.targets[k].fn = handler;
    return guards[k].fn;
}

template <class Slot, size_t N>
decltype(Slot::fn) targetOf(const GuardPool<Slot, N>& pool, const std::array<Slot, N>& guards,
                            decltype(Slot::fn) handler)
{
    // Clamped because refused requests push the counter beyond N; without it the scan would read
    // past both arrays.
    const size_t used = std::min(pool.used.load(), N);
    for (size_t k = 0; k < used; ++k)
        if (guards[k].fn == handler)
            return pool.targets[k].fn;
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
