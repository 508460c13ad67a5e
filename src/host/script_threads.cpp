#include "host/script_threads.h"

#include "host/script_host_log.h"
#include "script/run/executor.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>

ScriptThreadSlot scriptThreadSlots[SCRIPT_THREAD_SLOTS];
std::atomic<int32_t> scriptWaitBoundMs{SCRIPT_WAIT_BOUND_MS};

namespace {

using Clock = std::chrono::steady_clock;

// Stops under way: no slot is claimed while one runs, so a thread cannot start behind the sweep.
std::atomic<int32_t> stopsUnderWay{0};

// The slot whose procedure this thread runs; -1 on threads that are not script threads.
thread_local int32_t ownSlot = -1;

// Pauses sleep on this until their end or a stop: the flags stay the hand-over, the lock only
// makes sure a stop's wake-up is not missed by a thread about to sleep.
std::mutex pauseMutex;
std::condition_variable pauseWake;

// A join yields its time slice for this long, then sleeps 1 ms between looks.
constexpr auto JOIN_SPIN = std::chrono::milliseconds(2);

bool validHandle(int32_t handle) { return handle >= 0 && handle < SCRIPT_THREAD_SLOTS; }

void runSlotFunction(const ScriptThreadSlot* slot) {
    if (slot->function != nullptr) runScriptFunction(slot->function, nullptr, nullptr);
}

// A pause of periodMs (at least 1 ms, so no period spins), ended early when the loop flag drops.
void pauseWhileLooping(const ScriptThreadSlot* slot) {
    const auto end = Clock::now() + std::chrono::milliseconds(std::max(slot->periodMs, 1));
    std::unique_lock<std::mutex> lock(pauseMutex);
    pauseWake.wait_until(lock, end, [slot] { return slot->loop.load() == 0; });
}

// Wakes the pauses after loop flags were cleared.
void wakePauses() {
    { const std::lock_guard<std::mutex> lock(pauseMutex); }
    pauseWake.notify_all();
}

}  // namespace

void scriptThreadOnce(ScriptThreadSlot* slot) {
    ownSlot = slot->id;
    runSlotFunction(slot);
    slot->running.store(0);  // the last touch of the slot: it may be claimed again at once
}

void scriptThreadRepeat(ScriptThreadSlot* slot) {
    ownSlot = slot->id;
    while (slot->loop.load()) {
        runSlotFunction(slot);
        pauseWhileLooping(slot);
    }
    slot->running.store(0);
}

int32_t scriptThreadStart(CompiledFunction* function, bool repeat, int32_t periodMs) {
    if (stopsUnderWay.load() > 0) return -1;
    for (int32_t i = 0; i < SCRIPT_THREAD_SLOTS; ++i) {
        ScriptThreadSlot& slot = scriptThreadSlots[i];
        // Script threads start threads too: the claim is one compare-and-set.
        uint8_t free = 0;
        if (!slot.running.compare_exchange_strong(free, 1)) continue;
        slot.id = i;
        slot.function = function;
        slot.periodMs = repeat ? periodMs : SCRIPT_THREAD_ONCE;
        slot.loop.store(1);
        try {
            std::thread(repeat ? scriptThreadRepeat : scriptThreadOnce, &slot).detach();
        } catch (const std::system_error&) {
            slot.running.store(0);
            scriptHostLog("A script thread could not be started.");
            return -1;
        }
        return i;
    }
    return -1;
}

int32_t scriptThreadStop(int32_t handle) {
    if (!validHandle(handle)) return -1;
    scriptThreadSlots[handle].loop.store(0);
    wakePauses();
    return 0;
}

int32_t scriptThreadJoin(int32_t handle, int32_t boundMs, bool (*giveUp)()) {
    if (!validHandle(handle)) return -1;
    const ScriptThreadSlot& slot = scriptThreadSlots[handle];
    if (handle == ownSlot && slot.running.load()) return -1;  // would wait for ever
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::milliseconds(std::max(boundMs, 0));
    while (slot.running.load()) {
        if (giveUp != nullptr && giveUp()) return -1;
        const auto now = Clock::now();
        if (now >= deadline) {
            char line[96];
            std::snprintf(line, sizeof(line), "Script thread %d was still running when threadJoin gave up.",
                          int(handle));
            scriptHostLog(line);
            return -1;
        }
        if (now - start < JOIN_SPIN)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}

bool onScriptThread() { return ownSlot >= 0; }

bool scriptThreadsBusy() {
    for (const ScriptThreadSlot& slot : scriptThreadSlots) {
        if (slot.running.load()) return true;
    }
    return false;
}

void scriptThreadSlotsReset() {
    int32_t stillRunning = 0;
    for (int32_t i = 0; i < SCRIPT_THREAD_SLOTS; ++i) {
        ScriptThreadSlot& slot = scriptThreadSlots[i];
        // Held while it is emptied, so a thread that still runs cannot claim it half-way.
        uint8_t free = 0;
        if (!slot.running.compare_exchange_strong(free, 1)) {
            ++stillRunning;
            continue;
        }
        slot.id = i;
        slot.function = nullptr;
        slot.periodMs = 0;
        slot.loop.store(0);
        slot.running.store(0);
    }
    if (stillRunning > 0) {
        char line[96];
        std::snprintf(line, sizeof(line), "%d script threads still run from the previous run.", int(stillRunning));
        scriptHostLog(line);
    }
}

bool scriptThreadSlotsStop(int32_t boundMs) {
    stopsUnderWay.fetch_add(1);
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(boundMs, 0));
    bool idle = false;
    while (true) {
        idle = true;
        // Cleared on every look: a claim that passed the check above just before the stop began
        // sets its loop flag after the first sweep.
        for (ScriptThreadSlot& slot : scriptThreadSlots) {
            slot.loop.store(0);
            if (slot.running.load()) idle = false;
        }
        wakePauses();
        if (idle || Clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    stopsUnderWay.fetch_sub(1);
    return idle;
}
