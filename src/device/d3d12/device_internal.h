#pragma once

// Helpers the Direct3D 12 back end's source files share; not for callers outside it.

#include <cstdint>

#include "device/d3d12/device_d3d12.h"

// Descriptor slots (descriptor_slots.cpp).

// Takes one slot: never-used indices first, then given-back ones oldest first, then the reserved slot 0.
DescriptorSlot devRingAlloc(ShaderDescriptorHeap& heap);
// Gives the slot's index back (a slot whose valid is 0 is ignored): it is held until the current frame
// index begins again, then joins the free indices.
void devFreeDescriptor(ShaderDescriptorHeap& heap, const DescriptorSlot& slot);
// The indices given back during frame index f's last use join the free indices (its frame begins).
void devReclaimDescriptors(ShaderDescriptorHeap& heap, uint32_t f);
// At the end: frees the lists and releases the heap.
void devShaderHeapRelease(ShaderDescriptorHeap& heap);

// Upload pools (upload_pools.cpp).

// Empties every pool and makes the initial entries of both frame indices; false at the first entry that
// cannot be made.
bool devFillUploadPools(RenderDevice& device);
// The pools' cursors of frame index f back at their first entries.
void devResetUploadPools(RenderDevice& device, uint32_t f);
// An upload buffer of units x 256 bytes (units below 1 count as 1) for the current frame with its slot
// (no view written): the pool's next entry, else a new one added to the pool; above the classes a
// buffer of its own, released with its slot when this frame index begins again. False (logged once)
// when none can be made.
struct PoolEntry {
    ID3D12Resource* resource = nullptr;  // not owned
    DescriptorSlot slot;
    uint8_t* mapped = nullptr;
};
bool devPoolEntry(RenderDevice& device, ID3D12Device* maker, int32_t units, PoolEntry* out);
// Copies length bytes into an upload entry of the current frame and writes the entry's constant-buffer
// view into the record's new slot. Returns the mapped memory; null when no entry could be made (the
// record is unchanged).
uint8_t* devUploadConstants(ConstantUpload& upload, const void* data, int32_t length);
// Releases every pool entry (a record made by a test goes).
void devReleaseUploadPools(RenderDevice& device);

// Command lists and the frame (frame_cycle.cpp).

// Closes the list, executes it on the queue and releases it.
void devExecuteList(RenderDevice& device, ID3D12GraphicsCommandList* list);
// The pending list, when there is one, executed and released; pendingList is null afterwards.
void devSubmitPending(RenderDevice& device);
// A new direct list on the current allocator, or null (the failure logged once as what).
ID3D12GraphicsCommandList* devNewList(RenderDevice& device, ID3D12PipelineState* initial, const char* what);
// The pending list, opened (with the shader-visible heap) when there is none; null when none can be made.
ID3D12GraphicsCommandList* devPendingList(RenderDevice& device);
// The per-frame-index releases of a frame begin.
void devReleaseFrameObjects(RenderDevice& device);
// True when nothing recorded or submitted may still be read by the GPU: between a present and the
// next frame begin (or before the first), with the queue finished.
bool devGpuIdle(RenderDevice& device);
// Releases the object at once while the GPU is idle, else when the current frame index begins again.
void devReleaseWhenIdle(RenderDevice& device, IUnknown* object);
// Waits (bounded) until the queue has finished everything submitted; false when the device is lost.
bool devWaitForQueue(RenderDevice& device);
// Marks the device lost after a wait that ran out: logged, and nothing is released from then on.
void devDeviceLost(RenderDevice& device, const char* what);
// Logs the line the first time failure kind bit is met.
void devLogOnce(RenderDevice& device, uint32_t bit, const char* line);

// Failure kinds logged once.
inline constexpr uint32_t FAILED_LIST = 1u << 0;
inline constexpr uint32_t FAILED_UPLOAD = 1u << 1;
inline constexpr uint32_t FAILED_READBACK = 1u << 2;
inline constexpr uint32_t FAILED_SURFACE = 1u << 3;
inline constexpr uint32_t FAILED_EFFECTS = 1u << 4;

// Heap properties of committed resources and the description of a buffer.
D3D12_HEAP_PROPERTIES devHeapProperties(D3D12_HEAP_TYPE type);
D3D12_RESOURCE_DESC devBufferDesc(uint64_t bytes);
D3D12_RESOURCE_DESC devTexture2dDesc(uint32_t width, uint32_t height, uint16_t levels, DXGI_FORMAT format,
                                     D3D12_RESOURCE_FLAGS flags);
// The view of an RGBA8 2D texture's levels 0 to levels - 1.
D3D12_SHADER_RESOURCE_VIEW_DESC devTextureViewDesc(uint32_t levels);
// A transition barrier of every subresource.
D3D12_RESOURCE_BARRIER devTransition(ID3D12Resource* resource, D3D12_RESOURCE_STATES before,
                                     D3D12_RESOURCE_STATES after);

// Copies a texture's level 0 (4-byte texels, in state `state`, restored afterwards) into a new malloc
// block of RGBA rows, top row first; null and 0 x 0 when the copy fails or the device is lost.
uint8_t* devReadTexture(RenderDevice& device, ID3D12Resource* texture, D3D12_RESOURCE_STATES state,
                        int32_t* width, int32_t* height);
