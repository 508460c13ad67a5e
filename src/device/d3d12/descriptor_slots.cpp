// The slots of the shader-visible descriptor heap. Every slot handed out is a new index until the heap
// has handed out all of its indices once; only then are given-back indices reused, oldest first, and
// when none is left every request gets the reserved slot 0 (views written there overwrite each other,
// nothing outside the heap is touched).

#include "device/d3d12/device_internal.h"

DescriptorSlot devRingAlloc(ShaderDescriptorHeap& heap) {
    int32_t index = 0;
    {
        std::lock_guard<std::mutex> hold(heap.lock);
        if (heap.nextUnused < heap.capacity) {
            index = int32_t(heap.nextUnused++);
        } else if (!heap.freeIndices.empty()) {
            index = heap.freeIndices.back();
            heap.freeIndices.pop_back();
        }
    }
    DescriptorSlot slot;
    slot.cpu = heap.cpuStart + uint64_t(index) * heap.increment;
    slot.gpu = heap.gpuStart + uint64_t(index) * heap.increment;
    slot.index = index;
    slot.valid = 1;
    return slot;
}

void devFreeDescriptor(ShaderDescriptorHeap& heap, const DescriptorSlot& slot) {
    if (!slot.valid) return;
    const uint32_t f = heap.renderDevice ? heap.renderDevice->backend->frameIndex % FRAME_COUNT : 0;
    std::lock_guard<std::mutex> hold(heap.lock);
    heap.givenBack[f].push_back(slot.index);
}

void devReclaimDescriptors(ShaderDescriptorHeap& heap, uint32_t f) {
    std::lock_guard<std::mutex> hold(heap.lock);
    std::deque<int32_t>& waiting = heap.givenBack[f % FRAME_COUNT];
    // In the order they were given back: the first ends nearest the back, which is taken first.
    for (int32_t index : waiting) heap.freeIndices.push_front(index);
    waiting.clear();
}

void devShaderHeapRelease(ShaderDescriptorHeap& heap) {
    std::lock_guard<std::mutex> hold(heap.lock);
    heap.freeIndices.clear();
    for (std::deque<int32_t>& waiting : heap.givenBack) waiting.clear();
    if (heap.descriptorHeap) heap.descriptorHeap->Release();
    heap.descriptorHeap = nullptr;
}
