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
        } else if (heap.freeIndices.last) {
            index = heap.freeIndices.last->value;
            listRemoveNode(heap.freeIndices, heap.freeIndices.last);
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
    listAppend(heap.givenBack[f], slot.index);
}

void devReclaimDescriptors(ShaderDescriptorHeap& heap, uint32_t f) {
    std::lock_guard<std::mutex> hold(heap.lock);
    LinkedList<int32_t>& waiting = heap.givenBack[f % FRAME_COUNT];
    // In the order they were given back: the first ends nearest the back, which is taken first.
    for (ListNode<int32_t>* node = waiting.first; node; node = node->next) listPrepend(heap.freeIndices, node->value);
    listFreeAllNodes(waiting);
}

void devShaderHeapRelease(ShaderDescriptorHeap& heap) {
    std::lock_guard<std::mutex> hold(heap.lock);
    listFreeAllNodes(heap.freeIndices);
    for (LinkedList<int32_t>& waiting : heap.givenBack) listFreeAllNodes(waiting);
    if (heap.descriptorHeap) heap.descriptorHeap->Release();
    heap.descriptorHeap = nullptr;
}
