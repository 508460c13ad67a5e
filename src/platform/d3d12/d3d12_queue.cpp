// The direct queue, command allocators and fences.

#include <chrono>
#include <thread>

#include "platform/d3d12/d3d12_objects.h"

// An allocator owns one Vulkan command pool and sorts its command buffers into free_, ready to be
// taken, and used_, handed out since the last Reset. beginList gives a list its buffer and the
// current generation, the queue reports submissions back through submitted, and Reset recycles the
// buffers once the GPU has passed the last of them. lock_ guards this bookkeeping, so the calls
// may come from different threads.
D3D12CommandAllocator::D3D12CommandAllocator(D3D12Device* device) : D3D12Child(device) {}

bool D3D12CommandAllocator::make() {
    VulkanDevice* vk = device_->vk();
    // Without a Vulkan device the allocator still does its bookkeeping: beginList hands out null
    // buffers, while the recording and generation checks go on as usual.
    if (!vk) return true;
    auto info = vulkanInfo<VkCommandPoolCreateInfo>(VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO);
    info.queueFamilyIndex = vk->queueFamily;
    if (vkCreateCommandPool(vk->device, &info, nullptr, &pool_) != VK_SUCCESS) {
        // Cleared because the destructor takes a non-null pool_ for one it has to retire.
        pool_ = VK_NULL_HANDLE;
        device_->refuse("CreateCommandAllocator", "Vulkan made no command pool");
        return false;
    }
    return true;
}

D3D12CommandAllocator::~D3D12CommandAllocator() {
    // The pool is retired rather than destroyed on the spot, since buffers submitted from it may
    // still be running on the GPU.
    if (VulkanDevice* vk = device_->vk(); vk && pool_) {
        VulkanGarbage garbage;
        garbage.pool = pool_;  // its command buffers go with it
        vk->retire(std::move(garbage));
    }
}

// Takes a buffer from free_, or allocates one if there is none, and starts its recording. The
// generation lets the list be checked later: after a Reset, current() answers false for it.
// recording_ is set last, so a failed allocation leaves it unchanged.
bool D3D12CommandAllocator::beginList(D3D12CommandList* list, VkCommandBuffer* buffer, uint32_t* generation) {
    std::lock_guard<std::mutex> hold(lock_);
    // The recording list itself may come back; a different one has to wait until endList clears
    // recording_.
    if (recording_ && recording_ != list) {
        device_->refuse("CreateCommandList", "allocator " + std::to_string(id()) +
                                                 " has a list recording: an allocator records one list at a time");
        return false;
    }
    *buffer = VK_NULL_HANDLE;
    if (VulkanDevice* vk = device_->vk()) {
        VkCommandBuffer taken = VK_NULL_HANDLE;
        if (!free_.empty()) {
            taken = free_.back();
            free_.pop_back();
        } else {
            auto info = vulkanInfo<VkCommandBufferAllocateInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO);
            info.commandPool = pool_;
            info.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
            info.commandBufferCount = 1;
            if (vkAllocateCommandBuffers(vk->device, &info, &taken) != VK_SUCCESS) {
                device_->refuse("CreateCommandList", "Vulkan gave no command buffer");
                return false;
            }
        }
        // The buffer counts as used from here, submitted or not, so nobody else gets it until
        // Reset moves it back to free_.
        used_.push_back(taken);
        auto begin = vulkanInfo<VkCommandBufferBeginInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO);
        vkBeginCommandBuffer(taken, &begin);
        *buffer = taken;
    }
    recording_ = list;
    *generation = generation_;
    return true;
}

void D3D12CommandAllocator::endList(D3D12CommandList* list) {
    std::lock_guard<std::mutex> hold(lock_);
    // A call from a list that is not the recording one changes nothing, so it cannot end another
    // list's recording.
    if (recording_ == list) recording_ = nullptr;
}

bool D3D12CommandAllocator::current(uint32_t generation) {
    std::lock_guard<std::mutex> hold(lock_);
    return generation == generation_;
}

void D3D12CommandAllocator::submitted(uint64_t submission) {
    std::lock_guard<std::mutex> hold(lock_);
    // Keeps the highest number, because Reset must outlast the latest submission: after 7 and then
    // 5 it stays at 7.
    lastSubmission_ = std::max(lastSubmission_, submission);
}

// Refuses while a list records or while the GPU is behind the last submission, for instance
// submission 9 with completed() at 8. Past those checks the buffers can be given to new lists, and
// the raised generation makes current() false for the lists recorded before.
HRESULT D3D12CommandAllocator::Reset() {
    std::lock_guard<std::mutex> hold(lock_);
    device_->logCall("Reset(allocator " + std::to_string(id()) + ")");
    if (recording_) {
        device_->refuse("ID3D12CommandAllocator::Reset", "a list of the allocator is still recording");
        return E_FAIL;
    }
    VulkanDevice* vk = device_->vk();
    if (vk && lastSubmission_ > vk->completed()) {
        device_->refuse("ID3D12CommandAllocator::Reset", "the GPU still runs a list of the allocator");
        return E_FAIL;
    }
    // One pool reset returns its buffers to their initial state together, which is why used_ can
    // move to free_ without a reset of each buffer.
    if (vk) vkResetCommandPool(vk->device, pool_, 0);
    free_.insert(free_.end(), used_.begin(), used_.end());
    used_.clear();
    ++generation_;
    return S_OK;
}

D3D12CommandQueue::D3D12CommandQueue(D3D12Device* device, const D3D12_COMMAND_QUEUE_DESC& desc)
    : D3D12Child(device), desc_(desc) {}

void D3D12CommandQueue::UpdateTileMappings(ID3D12Resource*, UINT, const D3D12_TILED_RESOURCE_COORDINATE*,
                                           const D3D12_TILE_REGION_SIZE*, ID3D12Heap*, UINT,
                                           const D3D12_TILE_RANGE_FLAGS*, const UINT*, const UINT*,
                                           D3D12_TILE_MAPPING_FLAGS) {
    device_->notImplemented("UpdateTileMappings");
}

void D3D12CommandQueue::CopyTileMappings(ID3D12Resource*, const D3D12_TILED_RESOURCE_COORDINATE*, ID3D12Resource*,
                                         const D3D12_TILED_RESOURCE_COORDINATE*, const D3D12_TILE_REGION_SIZE*,
                                         D3D12_TILE_MAPPING_FLAGS) {
    device_->notImplemented("CopyTileMappings");
}

// The lists are all checked before anything takes effect, so one bad list stops the whole call.
// After that their transitions are applied, their buffers go to Vulkan as one submission, and the
// submission's number is noted on each allocator for Reset to compare.
void D3D12CommandQueue::ExecuteCommandLists(UINT count, ID3D12CommandList* const* lists) {
    std::vector<D3D12CommandList*> ours;
    std::string line = "ExecuteCommandLists(";
    for (UINT i = 0; i < count; ++i) {
        // A null array, a null entry and a list of another implementation all end up as null here
        // and are refused alike.
        auto* list = lists && lists[i] ? dynamic_cast<D3D12CommandList*>(lists[i]) : nullptr;
        if (!list || list->device() != device_) {
            device_->refuse("ExecuteCommandLists", "a list is not one of this device: nothing is executed");
            return;
        }
        if (!list->executable()) {
            device_->refuse("ExecuteCommandLists", "list " + std::to_string(list->id()) +
                                                       " is open or its allocator was reset: nothing is executed");
            return;
        }
        ours.push_back(list);
        line += (i ? ", list " : "list ") + std::to_string(list->id());
    }
    device_->logCall(line + ")");
    if (ours.empty()) return;
    {
        // One hold of stateLock covers the whole call, in list order, so another thread that takes
        // the lock cannot see half of its transitions.
        std::lock_guard<std::mutex> hold(device_->stateLock);
        for (D3D12CommandList* list : ours) list->applyTransitions();
    }
    VulkanDevice* vk = device_->vk();
    if (!vk) return;
    std::vector<VkCommandBuffer> buffers;
    for (D3D12CommandList* list : ours) buffers.push_back(list->commandBuffer());
    const uint64_t submission = vk->submit(buffers, {}, {});
    // Zero means the submit failed, so the allocators are told real submission numbers only.
    if (submission == 0) {
        device_->refuse("ExecuteCommandLists", "the Vulkan queue refused the lists (device lost?)");
        return;
    }
    for (D3D12CommandList* list : ours) list->allocator()->submitted(submission);
}

void D3D12CommandQueue::SetMarker(UINT, const void*, UINT) {}
void D3D12CommandQueue::BeginEvent(UINT, const void*, UINT) {}
void D3D12CommandQueue::EndEvent() {}

// Claims the value under the fence's lock first, then sends a submission without command buffers
// that signals the semaphore, which places the signal behind work already on the queue.
HRESULT D3D12CommandQueue::Signal(ID3D12Fence* fence, UINT64 value) {
    auto* ours = fence ? dynamic_cast<D3D12Fence*>(fence) : nullptr;
    if (!ours) return E_INVALIDARG;
    device_->logCall("Signal(fence " + std::to_string(ours->id()) + ", " + std::to_string(value) + ")");
    bool skip = false;
    if (!ours->core().takeSignalValue(value, &skip)) {
        device_->refuse("ID3D12CommandQueue::Signal",
                        "fence values only grow: " + std::to_string(value) + " is below a value signalled before");
        return E_INVALIDARG;
    }
    // Repeating the last value succeeds without a submission, because a timeline semaphore must be
    // signalled with a value above its current one.
    if (skip) return S_OK;
    VulkanDevice* vk = device_->vk();
    if (!vk) {
        ours->core().signalledOnRecordingQueue(value);
        return S_OK;
    }
    const VulkanSemaphoreValue signal{ours->core().semaphore(), value};
    if (vk->submit({}, {}, {&signal, 1}) == 0) {
        device_->refuse("ID3D12CommandQueue::Signal", "the Vulkan queue refused the signal (device lost?)");
        return DXGI_ERROR_DEVICE_REMOVED;
    }
    return S_OK;
}

HRESULT D3D12CommandQueue::Wait(ID3D12Fence* fence, UINT64 value) {
    auto* ours = fence ? dynamic_cast<D3D12Fence*>(fence) : nullptr;
    if (!ours) return E_INVALIDARG;
    device_->logCall("Wait(fence " + std::to_string(ours->id()) + ", " + std::to_string(value) + ")");
    VulkanDevice* vk = device_->vk();
    // Without Vulkan there is no GPU work to hold back, so the wait is logged and accepted
    // whatever value the fence has.
    if (!vk) return S_OK;
    vk->holdQueue(ours->core().semaphore(), value);
    return S_OK;
}

HRESULT D3D12CommandQueue::GetTimestampFrequency(UINT64*) { return device_->notImplemented("GetTimestampFrequency"); }

HRESULT D3D12CommandQueue::GetClockCalibration(UINT64*, UINT64*) {
    return device_->notImplemented("GetClockCalibration");
}

// The core is shared through shared_ptr and can outlive its D3D12Fence, for example in a waitAny
// list, so it keeps its own reference on the device.
D3D12FenceCore::D3D12FenceCore(D3D12Device* device) : device_(device) { device_->AddRef(); }

D3D12FenceCore::~D3D12FenceCore() {
    if (VulkanDevice* vk = device_->vk(); vk && semaphore_) {
        VulkanGarbage garbage;
        garbage.semaphores.push_back(semaphore_);  // a pending signal may still reach it
        vk->retire(std::move(garbage));
    }
    // Released last, since the lines above use the device and this may be its final reference.
    device_->Release();
}

// Both values start at initial. lastSignalled_ is the highest value asked for; the completed
// value, which is value_ without Vulkan and the semaphore's counter with it, can lag behind until
// the GPU catches up.
bool D3D12FenceCore::make(uint64_t initial) {
    lastSignalled_ = initial;
    value_ = initial;
    VulkanDevice* vk = device_->vk();
    if (!vk) return true;
    auto type = vulkanInfo<VkSemaphoreTypeCreateInfo>(VK_STRUCTURE_TYPE_SEMAPHORE_TYPE_CREATE_INFO);
    type.semaphoreType = VK_SEMAPHORE_TYPE_TIMELINE;
    type.initialValue = initial;
    auto info = vulkanInfo<VkSemaphoreCreateInfo>(VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO, &type);
    if (vkCreateSemaphore(vk->device, &info, nullptr, &semaphore_) != VK_SUCCESS) {
        semaphore_ = VK_NULL_HANDLE;
        device_->refuse("CreateFence", "Vulkan made no timeline semaphore");
        return false;
    }
    return true;
}

uint64_t D3D12FenceCore::completed() {
    VulkanDevice* vk = device_->vk();
    if (!vk) return value_;
    uint64_t value = 0;
    vkGetSemaphoreCounterValue(vk->device, semaphore_, &value);
    return value;
}

bool D3D12FenceCore::signalFromCpu(uint64_t value) {
    std::lock_guard<std::mutex> hold(lock_);
    // A repeated value is accepted once it has been reached. If the queue was asked to signal 5
    // and the GPU is still at 4, a CPU signal of 5 falls through to the next test and is refused.
    // completed() takes no lock, so calling it with lock_ held cannot deadlock.
    if (value == lastSignalled_ && completed() == value) return true;  // already there
    if (value <= lastSignalled_) {
        device_->refuse("ID3D12Fence::Signal",
                        "fence values only grow: " + std::to_string(value) + " is not above a value signalled before");
        return false;
    }
    lastSignalled_ = value;
    VulkanDevice* vk = device_->vk();
    if (!vk) {
        value_ = value;
        return true;
    }
    auto info = vulkanInfo<VkSemaphoreSignalInfo>(VK_STRUCTURE_TYPE_SEMAPHORE_SIGNAL_INFO);
    info.semaphore = semaphore_;
    info.value = value;
    return vkSignalSemaphore(vk->device, &info) == VK_SUCCESS;
}

// Uses the same lock and counter as signalFromCpu, so CPU and queue signals form one growing
// sequence. With 5 claimed last, 6 is taken, 5 returns true with skip set, and 4 returns false.
bool D3D12FenceCore::takeSignalValue(uint64_t value, bool* skip) {
    std::lock_guard<std::mutex> hold(lock_);
    *skip = value == lastSignalled_;
    if (value < lastSignalled_) return false;
    lastSignalled_ = value;
    return true;
}

// Returns true as soon as one fence has reached its value, and false on timeout or for an empty
// list. Fences are tested while their semaphores are gathered, so a value already reached costs no
// wait.
bool D3D12FenceCore::waitAny(const std::vector<std::pair<std::shared_ptr<D3D12FenceCore>, uint64_t>>& waits,
                             uint64_t timeoutNs) {
    if (waits.empty()) return false;
    // One Vulkan wait when every fence is a semaphore of one device; otherwise short polls.
    VulkanDevice* vk = waits[0].first->device()->vk();
    bool oneDevice = vk != nullptr;
    std::vector<VkSemaphore> semaphores;
    std::vector<uint64_t> values;
    for (const auto& [fence, value] : waits) {
        if (fence->reached(value)) return true;
        oneDevice = oneDevice && fence->device()->vk() == vk;
        semaphores.push_back(fence->semaphore());
        values.push_back(value);
    }
    if (oneDevice) {
        auto info = vulkanInfo<VkSemaphoreWaitInfo>(VK_STRUCTURE_TYPE_SEMAPHORE_WAIT_INFO);
        info.flags = VK_SEMAPHORE_WAIT_ANY_BIT;
        info.semaphoreCount = uint32_t(semaphores.size());
        info.pSemaphores = semaphores.data();
        info.pValues = values.data();
        return vkWaitSemaphores(vk->device, &info, timeoutNs) == VK_SUCCESS;
    }
    // The clamp keeps the timeout within signed 64-bit nanoseconds: UINT64_MAX would become -1 and
    // put the deadline in the past, while 2^62 ns is about 146 years.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::nanoseconds(std::min<uint64_t>(timeoutNs, uint64_t(1) << 62));
    for (;;) {
        for (const auto& [fence, value] : waits) {
            if (fence->reached(value)) return true;
        }
        // The clock is read after a pass over the fences, so they get a last look before a timeout
        // is reported.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

D3D12Fence::D3D12Fence(D3D12Device* device, std::shared_ptr<D3D12FenceCore> core)
    : D3D12Child(device), core_(std::move(core)) {}

UINT64 D3D12Fence::GetCompletedValue() { return core_->completed(); }

HRESULT D3D12Fence::SetEventOnCompletion(UINT64 value, HANDLE event) {
    device_->logCall("SetEventOnCompletion(fence " + std::to_string(id()) + ", " + std::to_string(value) + ")");
    // A null event makes the call itself block until the value is reached; otherwise the wait is
    // registered with the event.
    if (!event) {
        while (!D3D12FenceCore::waitAny({{core_, value}}, UINT64_MAX)) {
        }
        return S_OK;
    }
    if (!winEventAddFenceWait(event, core_, value)) {
        device_->refuse("SetEventOnCompletion", "the handle is not an open event");
        return E_INVALIDARG;
    }
    return S_OK;
}

HRESULT D3D12Fence::Signal(UINT64 value) {
    device_->logCall("Signal(fence " + std::to_string(id()) + ", " + std::to_string(value) + ") from the CPU");
    return core_->signalFromCpu(value) ? S_OK : E_INVALIDARG;
}
