// The frame on Direct3D 12: one pending command list on the frame index's allocator, opened by the
// first clear, pipeline state or draw and submitted at fixed points; a present that signals its
// frame's fence and waits for it, so the next frame records on an idle GPU; and release lists that
// free what a recorded list may read only once that list has run.

#include "device/render_device.h"

#include <cstdio>

#include "device/buffers/effect_storage.h"
#include "device/d3d12/device_internal.h"
#include "device/device_log.h"
#include "device/device_utils.h"
#include "device/initial_states.h"
#include "device/state_switcher.h"
#include "platform/d3d12/win_event.h"

uint32_t devGpuWaitMilliseconds = 10000;

namespace {

void releaseAll(LinkedList<IUnknown*>& list) {
    for (ListNode<IUnknown*>* node = list.first; node; node = node->next) node->value->Release();
    listFreeAllNodes(list);
}

void execute(RenderDevice& device, ID3D12GraphicsCommandList* list) {
    RenderDeviceBackend& d3d = *device.backend;
    ID3D12CommandList* lists[] = {list};
    d3d.commandQueue->ExecuteCommandLists(1, lists);
    d3d.commandQueue->Signal(d3d.queueFence.Get(), ++d3d.queueFenceValue);
}

// The held layers run before anything submitted after them.
void runHeld(RenderDevice& device) {
    RenderDeviceBackend& d3d = *device.backend;
    ID3D12GraphicsCommandList* held = d3d.heldList;
    if (!held) return;
    d3d.heldList = nullptr;
    execute(device, held);
    held->Release();
}

void submit(RenderDevice& device, ID3D12GraphicsCommandList* list) {
    runHeld(device);
    execute(device, list);
}

// A clear of all of the back buffer's colour, depth and stencil, with nothing recorded since the
// layers were held, leaves nothing of them: their list goes unrun.
void dropHeldUnder(RenderDevice& device) {
    RenderDeviceBackend& d3d = *device.backend;
    if (!d3d.heldList || d3d.pendingList || device.currentTarget != TARGET_BACK_BUFFER ||
        d3d.targetRtv.ptr != d3d.backBufferRtvs[d3d.frameIndex % FRAME_COUNT].ptr)
        return;
    d3d.heldList->Release();
    d3d.heldList = nullptr;
}

// One transition of the current back buffer on a list of its own.
void backBufferBarrier(RenderDevice& device, D3D12_RESOURCE_STATES before, D3D12_RESOURCE_STATES after) {
    RenderDeviceBackend& d3d = *device.backend;
    ID3D12GraphicsCommandList* list = devNewList(device, nullptr, "a frame barrier");
    if (!list) return;
    const D3D12_RESOURCE_BARRIER barrier = devTransition(d3d.backBuffers[d3d.frameIndex % FRAME_COUNT].Get(), before,
                                                         after);
    list->ResourceBarrier(1, &barrier);
    devExecuteList(device, list);
}

bool waitForEvent(RenderDevice& device, ID3D12Fence* fence, uint64_t value, HANDLE event, const char* what) {
    if (fence->GetCompletedValue() >= value) return true;
    fence->SetEventOnCompletion(value, event);
    if (WaitForSingleObjectEx(event, devGpuWaitMilliseconds, FALSE) == WAIT_OBJECT_0) return true;
    devDeviceLost(device, what);
    return false;
}

}  // namespace

void devLogOnce(RenderDevice& device, uint32_t bit, const char* line) {
    if (device.backend->loggedFailures & bit) return;
    device.backend->loggedFailures |= bit;
    devLog(line);
}

void devDeviceLost(RenderDevice& device, const char* what) {
    if (device.deviceLost) return;
    device.deviceLost = 1;
    char line[200];
    std::snprintf(line, sizeof line, "Graphics device: %s did not finish within %u ms; the device is lost.", what,
                  unsigned(devGpuWaitMilliseconds));
    devLog(line);
}

void devExecuteList(RenderDevice& device, ID3D12GraphicsCommandList* list) {
    if (!list) return;
    list->Close();
    submit(device, list);
    list->Release();
}

void devSubmitPending(RenderDevice& device) {
    RenderDeviceBackend& d3d = *device.backend;
    if (d3d.pendingList) devExecuteList(device, d3d.pendingList);
    d3d.pendingList = nullptr;
    runHeld(device);
}

ID3D12GraphicsCommandList* devNewList(RenderDevice& device, ID3D12PipelineState* initial, const char* what) {
    RenderDeviceBackend& d3d = *device.backend;
    ID3D12GraphicsCommandList* list = nullptr;
    if (device.deviceLost || !d3d.device || !d3d.currentAllocator ||
        FAILED(d3d.device->CreateCommandList(0, D3D12_COMMAND_LIST_TYPE_DIRECT, d3d.currentAllocator, initial,
                                             IID_PPV_ARGS(&list)))) {
        if (!device.deviceLost && d3d.device) {
            const std::string line = std::string("Direct3D 12: a command list for ") + what +
                                     " could not be made; its work is dropped.";
            devLogOnce(device, FAILED_LIST, line.c_str());
        }
        return nullptr;
    }
    return list;
}

ID3D12GraphicsCommandList* devPendingList(RenderDevice& device) {
    RenderDeviceBackend& d3d = *device.backend;
    if (d3d.pendingList) return d3d.pendingList;
    ID3D12GraphicsCommandList* list = devNewList(device, nullptr, "the frame");
    if (!list) return nullptr;
    ID3D12DescriptorHeap* heaps[] = {d3d.shaderHeap.descriptorHeap};
    list->SetDescriptorHeaps(1, heaps);
    d3d.pendingList = list;
    d3d.lastPipelineState = nullptr;
    d3d.lastDrawnBuffer = nullptr;
    return list;
}

bool devGpuIdle(RenderDevice& device) {
    const RenderDeviceBackend& d3d = *device.backend;
    if (device.deviceLost || !d3d.presented || d3d.pendingList) return false;
    return !d3d.queueFence || d3d.queueFence->GetCompletedValue() >= d3d.queueFenceValue;
}

void devReleaseWhenIdle(RenderDevice& device, IUnknown* object) {
    if (!object) return;
    RenderDeviceBackend& d3d = *device.backend;
    if (device.deviceLost) return;  // the GPU may still read it: kept to the end
    if (devGpuIdle(device))
        object->Release();
    else
        listAppend(d3d.frameReleases[d3d.frameIndex % FRAME_COUNT], object);
}

bool devWaitForQueue(RenderDevice& device) {
    RenderDeviceBackend& d3d = *device.backend;
    if (device.deviceLost) return false;
    if (!d3d.queueFence) return true;
    return waitForEvent(device, d3d.queueFence.Get(), d3d.queueFenceValue, d3d.queueEvent, "the GPU's queue");
}

void devReleaseFrameObjects(RenderDevice& device) {
    RenderDeviceBackend& d3d = *device.backend;
    const uint32_t f = d3d.frameIndex % FRAME_COUNT;
    releaseAll(d3d.frameReleases[f]);
    devReclaimDescriptors(d3d.shaderHeap, f);
    {
        // Their uploads of this index's last frame live in entries handed out again from now on.
        std::lock_guard<std::mutex> hold(d3d.listsLock);
        for (ListNode<CompiledEffect*>* node = d3d.compiledEffects.first; node; node = node->next)
            node->value->vertexDirty = node->value->pixelDirty = 1;
    }
    devResetUploadPools(device, f);
}

bool devFrameBegin(RenderDevice& device) {
    RenderDeviceBackend& d3d = *device.backend;
    device.drawnVertices = device.drawnTriangles = device.drawnThird = device.drawCalls = 0;
    d3d.drawsSinceSubmit = 0;
    devSetState(device, 1, 259);
    if (device.resizeFailed || device.deviceLost || !d3d.swapChain) return false;
    const uint32_t f = d3d.frameIndex % FRAME_COUNT;
    d3d.inFrame = 1;
    if (!d3d.presented) {
        // Again within a frame (a render to texture): what was recorded may not have run yet, so only
        // the target goes back to the back buffer.
        d3d.targetRtv = d3d.backBufferRtvs[f];
        d3d.targetDsv = d3d.depthDsvs[f];
        return true;
    }
    // Recorded after the last present: run, not dropped. Work submitted since that present's wait
    // (uploads) is waited for before anything of this frame index is released or reused.
    devSubmitPending(device);
    if (!devWaitForQueue(device)) return false;
    devReleaseFrameObjects(device);
    LinkedList<EffectBuffer*>& deferred = d3d.deferredBuffers[f];
    for (ListNode<EffectBuffer*>* node = deferred.first; node; node = node->next) devBufferDelete(node->value);
    listFreeAllNodes(deferred);
    d3d.presented = 0;
    d3d.targetRtv = d3d.backBufferRtvs[f];
    d3d.targetDsv = d3d.depthDsvs[f];
    d3d.currentAllocator = d3d.commandAllocators[f].Get();
    d3d.currentAllocator->Reset();
    backBufferBarrier(device, D3D12_RESOURCE_STATE_PRESENT, D3D12_RESOURCE_STATE_RENDER_TARGET);
    d3d.backBufferTarget = 1;
    d3d.lastDrawnBuffer = nullptr;
    d3d.pendingList = nullptr;
    d3d.listPipelineState = nullptr;
    d3d.lastPipelineState = nullptr;
    d3d.allocatorUsed[f] = 0;
    return true;
}

void devFrameEndFlush(RenderDevice& device) {
    devFlushBatches(device);
    if (device.currentTarget != TARGET_BACK_BUFFER) devSetState(device, 9, TARGET_BACK_BUFFER);
    device.currentTarget = TARGET_BACK_BUFFER;
    device.backend->inFrame = 0;
}

void devPresent(RenderDevice& device) {
    RenderDeviceBackend& d3d = *device.backend;
    if (device.deviceLost || !d3d.swapChain || !d3d.backBuffers[0]) return;
    const uint32_t f = d3d.frameIndex % FRAME_COUNT;
    if (d3d.backBufferTarget) {
        const D3D12_RESOURCE_BARRIER barrier =
            devTransition(d3d.backBuffers[f].Get(), D3D12_RESOURCE_STATE_RENDER_TARGET, D3D12_RESOURCE_STATE_PRESENT);
        if (d3d.pendingList) {
            d3d.pendingList->ResourceBarrier(1, &barrier);
            devSubmitPending(device);
        } else {
            backBufferBarrier(device, D3D12_RESOURCE_STATE_RENDER_TARGET, D3D12_RESOURCE_STATE_PRESENT);
        }
        d3d.backBufferTarget = 0;
    } else {
        devSubmitPending(device);
    }
    d3d.commandQueue->Signal(d3d.fences[f].Get(), d3d.fenceValues[f]);
    // Every present waits for the vertical blank: option 76 is not read here.
    d3d.swapChain->Present(1, 0);
    if (!waitForEvent(device, d3d.fences[f].Get(), d3d.fenceValues[f], d3d.fenceEvents[f], "a presented frame"))
        return;
    d3d.fenceValues[f] += 1;
    releaseAll(d3d.presentReleases);
    d3d.presented = 1;
    d3d.frameIndex = d3d.swapChain->GetCurrentBackBufferIndex();
    device.frameRate = 1000.0f / devFrameTimer();
}

// The layers are held on a list of their own: what was recorded before them is submitted first.
void devHoldFrameLayers(RenderDevice& device, bool on) {
    RenderDeviceBackend& d3d = *device.backend;
    if (on) {
        if (!devFrameLayersMayWait() || device.deviceLost || device.currentTarget != TARGET_BACK_BUFFER) return;
        devSubmitPending(device);
        d3d.holdingLayers = 1;
        return;
    }
    if (!d3d.holdingLayers) return;
    d3d.holdingLayers = 0;
    // Layers drawn into a surface (a target switch submits the list) are not held: only a list that
    // recorded on the back buffer alone waits.
    if (!d3d.pendingList || device.currentTarget != TARGET_BACK_BUFFER) return;
    d3d.pendingList->Close();
    d3d.heldList = d3d.pendingList;
    d3d.pendingList = nullptr;
}

namespace {

void clearDepthStencil(RenderDevice& device, ID3D12GraphicsCommandList* list, D3D12_CLEAR_FLAGS flags) {
    list->ClearDepthStencilView(device.backend->targetDsv, flags, 1.0f, 0, 0, nullptr);
}

void clearTarget(RenderDevice& device, float r, float g, float b, float a) {
    ID3D12GraphicsCommandList* list = devPendingList(device);
    if (!list) return;
    const float rgba[4] = {r, g, b, a};
    list->ClearRenderTargetView(device.backend->targetRtv, rgba, 0, nullptr);
    clearDepthStencil(device, list, D3D12_CLEAR_FLAG_DEPTH | D3D12_CLEAR_FLAG_STENCIL);
}

}  // namespace

void devClearAll(RenderDevice& device) {
    dropHeldUnder(device);
    device.targetCleared = 1;
    // The stencil too, whatever the stencil-available flag says.
    clearTarget(device, 0, 0, 0, 0);
}

void devClearRgba(RenderDevice& device, float r, float g, float b, float a) {
    dropHeldUnder(device);
    device.targetCleared = 1;
    clearTarget(device, r, g, b, a);
}

void devClearDepth(RenderDevice& device) {
    if (ID3D12GraphicsCommandList* list = devPendingList(device))
        clearDepthStencil(device, list, D3D12_CLEAR_FLAG_DEPTH);
}

void devClearStencil(RenderDevice& device) {
    device.targetCleared = 0;
    if (!device.stencilEnabled) return;
    if (ID3D12GraphicsCommandList* list = devPendingList(device))
        clearDepthStencil(device, list, D3D12_CLEAR_FLAG_STENCIL);
}

// Freed when the current frame index begins again, after the fence wait that ends the frame using it.
void devDeferRelease(EffectBuffer* buffer) {
    if (!buffer) return;
    RenderDevice* device = buffer->device ? buffer->device : firstRenderDevice;
    if (!device || !device->backend || !device->backend->device) {
        devBufferDelete(buffer);
        return;
    }
    RenderDeviceBackend& d3d = *device->backend;
    for (const LinkedList<EffectBuffer*>& deferred : d3d.deferredBuffers)
        for (ListNode<EffectBuffer*>* node = deferred.first; node; node = node->next)
            if (node->value == buffer) return;  // queued already: freed once
    listAppend(d3d.deferredBuffers[d3d.frameIndex % FRAME_COUNT], buffer);
}

void devReleasePipelineCaches(RenderDevice& device) {
    RenderDeviceBackend& d3d = *device.backend;
    std::lock_guard<std::mutex> hold(d3d.listsLock);
    for (ListNode<EffectBuffer*>* node = d3d.compiledBuffers.first; node; node = node->next) {
        EffectBufferBackend* buffer = node->value->backend;
        if (!buffer) continue;
        for (ListNode<PipelineEntry>* entry = buffer->pipelineCache.first; entry; entry = entry->next)
            devReleaseWhenIdle(device, entry->value.state);
        listFreeAllNodes(buffer->pipelineCache);
    }
    d3d.lastPipelineState = d3d.listPipelineState = nullptr;
    d3d.lastDrawnBuffer = nullptr;
}
