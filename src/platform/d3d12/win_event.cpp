// Events for fence waits. An event keeps the fence values it was given; a wait fires it as soon as
// one of those fences reaches its value, waiting on the fences themselves (no thread watches them).

#include "platform/d3d12/win_event.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>

#include "platform/d3d12/d3d12_objects.h"

namespace {

struct FenceWait {
    std::weak_ptr<D3D12FenceCore> fence;  // a fence released before it fired never fires
    uint64_t value;
};

struct WinEvent {
    std::mutex lock;
    std::condition_variable changed;  // a fence wait was added
    bool manualReset;
    bool set;
    std::vector<FenceWait> waits;
};

// Open events by handle. A wait holds its own reference, so closing an event another thread waits on
// frees it only when that wait ends.
std::mutex registryLock;
// Never destroyed: objects destroyed at exit may still close their events.
std::map<WinEvent*, std::shared_ptr<WinEvent>>& registry() {
    static auto* events = new std::map<WinEvent*, std::shared_ptr<WinEvent>>();
    return *events;
}

std::shared_ptr<WinEvent> openEvent(HANDLE handle) {
    std::lock_guard<std::mutex> hold(registryLock);
    auto it = registry().find(static_cast<WinEvent*>(handle));
    return it == registry().end() ? nullptr : it->second;
}

// Fires the event for the waits that have completed and drops them and those of released fences.
void fireReached(WinEvent& e) {
    std::erase_if(e.waits, [&](const FenceWait& w) {
        std::shared_ptr<D3D12FenceCore> fence = w.fence.lock();
        if (!fence) return true;
        if (!fence->reached(w.value)) return false;
        e.set = true;
        return true;
    });
}

// Longest single wait on the fences before the event's own list is looked at again.
constexpr uint64_t SLICE_NS = 5'000'000;

}  // namespace

HANDLE CreateEventA(const SECURITY_ATTRIBUTES*, BOOL manualReset, BOOL initialState, const char*) {
    auto event = std::make_shared<WinEvent>();
    event->manualReset = manualReset != 0;
    event->set = initialState != 0;
    std::lock_guard<std::mutex> hold(registryLock);
    registry()[event.get()] = event;
    return event.get();
}

BOOL CloseHandle(HANDLE handle) {
    std::lock_guard<std::mutex> hold(registryLock);
    return registry().erase(static_cast<WinEvent*>(handle)) ? TRUE : FALSE;
}

bool winEventAddFenceWait(HANDLE handle, std::shared_ptr<D3D12FenceCore> fence, uint64_t value) {
    std::shared_ptr<WinEvent> event = openEvent(handle);
    if (!event) return false;
    std::lock_guard<std::mutex> holdEvent(event->lock);
    event->waits.push_back({fence, value});
    event->changed.notify_all();
    return true;
}

DWORD WaitForSingleObjectEx(HANDLE handle, DWORD milliseconds, BOOL) {
    using Clock = std::chrono::steady_clock;
    const bool forever = milliseconds == INFINITE;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(forever ? 0 : milliseconds);
    for (;;) {
        std::vector<std::pair<std::shared_ptr<D3D12FenceCore>, uint64_t>> pending;
        {
            std::shared_ptr<WinEvent> event = openEvent(handle);
            if (!event) return WAIT_FAILED;
            std::unique_lock<std::mutex> holdEvent(event->lock);
            fireReached(*event);
            if (event->set) {
                if (!event->manualReset) event->set = false;
                return WAIT_OBJECT_0;
            }
            if (!forever && Clock::now() >= deadline) return WAIT_TIMEOUT;
            for (const FenceWait& w : event->waits) {
                if (std::shared_ptr<D3D12FenceCore> fence = w.fence.lock()) pending.emplace_back(fence, w.value);
            }
            if (pending.empty()) {
                // Nothing can set it but a fence wait added later.
                if (forever) {
                    event->changed.wait_for(holdEvent, std::chrono::nanoseconds(SLICE_NS));
                } else {
                    event->changed.wait_until(holdEvent,
                                              std::min(deadline, Clock::now() + std::chrono::nanoseconds(SLICE_NS)));
                }
                continue;
            }
        }
        uint64_t slice = SLICE_NS;
        if (!forever) {
            const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now()).count();
            slice = std::min<uint64_t>(slice, left > 0 ? uint64_t(left) : 0);
        }
        D3D12FenceCore::waitAny(pending, slice);
    }
}
