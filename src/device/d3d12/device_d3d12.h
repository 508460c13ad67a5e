#pragma once

// The Direct3D 12 members of the shared device records: each record points at one of these, made and
// released by this back end only. The shared layer and everything above it see the pointers as opaque
// types; the Direct3D 12 back end and its tests read them here.
//
// What a frame records goes on one pending command list; uploads and copies go on short lists of
// their own. Nothing a submitted list may still read is released or rewritten before the GPU is done
// with it: such objects wait on a release list of their frame index (or until the next present).

#include <cstdint>
#include <mutex>

#include "device/compiled_effect.h"
#include "device/effect_buffer.h"
#include "device/render_device.h"
#include "device/texture_store.h"
#include "foundation/linked_list.h"
#include "platform/d3d12/d3d12_stand_in.h"
#include "platform/d3d12/dxgi_shapes.h"

#include <wsl/wrladapter.h>

template <class T>
using D3D12Ref = Microsoft::WRL::ComPtr<T>;

inline constexpr int32_t FRAME_COUNT = 2;                 // back buffers, allocators, fences
inline constexpr uint32_t SHADER_HEAP_CAPACITY = 524288;  // descriptors of the shader-visible heap
inline constexpr int32_t UPLOAD_CLASSES = 1024;           // pool size classes, in 256-byte units
inline constexpr int32_t TARGET_HEAP_SLOTS = 2 + SECONDARY_SURFACE_COUNT;  // back buffers, then surfaces

// One descriptor of the shader-visible heap; a zeroed slot is none.
struct DescriptorSlot {
    uint64_t cpu = 0;    // D3D12_CPU_DESCRIPTOR_HANDLE
    uint64_t gpu = 0;    // D3D12_GPU_DESCRIPTOR_HANDLE
    int32_t index = 0;   // in the heap
    uint8_t valid = 0;   // 1 for every slot handed out
};

// The one shader-visible heap and its slot allocator: indices never handed out first, then given-back
// ones oldest first, then the reserved slot 0. Taking and giving back hold `lock` (the effect-compile
// workers take slots too).
struct ShaderDescriptorHeap {
    ID3D12DescriptorHeap* descriptorHeap = nullptr;  // owned
    uint32_t heapType = 0;                           // D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV
    uint64_t cpuStart = 0;
    uint64_t gpuStart = 0;
    uint32_t capacity = 0;
    uint32_t increment = 0;
    // Indices free to be handed out again: new ones at the front, taken from the back.
    LinkedList<int32_t> freeIndices;
    uint32_t nextUnused = 0;  // next index never handed out
    ID3D12Device* device = nullptr;
    RenderDevice* renderDevice = nullptr;  // gives the frame index
    // Indices given back during each frame index's use: a recorded list may still read them, so they
    // join freeIndices when that index begins again.
    LinkedList<int32_t> givenBack[FRAME_COUNT];
    std::mutex lock;
};

// Per frame index and size class k: upload buffers of k x 256 bytes, mapped for good, each with its
// descriptor slot. The three lists correspond entry by entry; their walk pointers are the cursor of
// the next entry to hand out (null: used up for this frame). Pools only grow.
struct UploadPool {
    LinkedList<ID3D12Resource*> resources;  // each owns one reference
    LinkedList<DescriptorSlot> slots;
    LinkedList<uint8_t*> mapped;
};

// One block of constant data on its way to the GPU: the upload buffer and slot of its last upload.
struct ConstantUpload {
    DescriptorSlot slot;                 // holds the constant-buffer view of the last upload
    ID3D12Device* device = nullptr;
    ShaderDescriptorHeap* heap = nullptr;
    ID3D12Resource* resource = nullptr;  // not owned: a pool's (or a frame's own, above the classes)
    uint64_t gpuAddress = 0;
    uint8_t* mapped = nullptr;
};

// A secondary surface's colour and depth resources with their views.
struct SurfaceTarget {
    D3D12Ref<ID3D12Resource> texture;       // RENDER_TARGET state for good
    DescriptorSlot srvSlot;                 // a new shader-visible slot at every set-up
    D3D12_CPU_DESCRIPTOR_HANDLE rtv = {};   // slot 2 + i of the target heaps
    D3D12_CPU_DESCRIPTOR_HANDLE dsv = {};
    D3D12Ref<ID3D12Resource> depthTexture;
    D3D12_VIEWPORT viewport = {};
    D3D12_RECT scissor = {};
};

// One pipeline state of a buffer with what it was made from (the key and the fields beside it that
// tell states apart).
struct PipelineEntry {
    ID3D12PipelineState* state = nullptr;  // owned; null: could not be made (remembered, logged once)
    int32_t key = 0;
};

// RenderDevice: device, queue, swap chain, heaps, allocators, fences, the pending list, the release
// lists, upload pools and the 24 secondary surfaces.
struct RenderDeviceBackend {
    ShaderDescriptorHeap* heap = nullptr;  // &shaderHeap once created
    ShaderDescriptorHeap shaderHeap;
    D3D12Ref<IDXGIFactory4> dxgiFactory;
    DXGI_SWAP_CHAIN_DESC1 swapChainDesc = {};
    SurfaceTarget surfaces[SECONDARY_SURFACE_COUNT];
    D3D12_CPU_DESCRIPTOR_HANDLE targetRtv = {};  // the views clears and draws go to
    D3D12_CPU_DESCRIPTOR_HANDLE targetDsv = {};
    D3D12_CPU_DESCRIPTOR_HANDLE backBufferRtvs[FRAME_COUNT] = {};
    D3D12_CPU_DESCRIPTOR_HANDLE depthDsvs[FRAME_COUNT] = {};
    uint8_t allocatorUsed[FRAME_COUNT] = {};
    // Buffers holding pipeline states; the compile workers append under compiledBuffersLock.
    LinkedList<EffectBuffer*> compiledBuffers;
    std::mutex compiledBuffersLock;
    D3D12_VIEWPORT deviceViewport = {};
    D3D12_RECT deviceScissor = {};
    D3D12_VIEWPORT listViewport = {};  // what the next pipeline-state application gives the list
    D3D12_RECT listScissor = {};
    D3D12Ref<IDXGISwapChain3> swapChain;
    D3D12Ref<ID3D12Device> device;
    D3D12Ref<ID3D12Resource> backBuffers[FRAME_COUNT];
    D3D12Ref<ID3D12Resource> depthBuffers[FRAME_COUNT];
    ID3D12CommandAllocator* currentAllocator = nullptr;  // not owned
    D3D12Ref<ID3D12CommandAllocator> commandAllocators[FRAME_COUNT];
    D3D12Ref<ID3D12CommandQueue> commandQueue;
    LinkedList<EffectBuffer*> deferredBuffers[FRAME_COUNT];  // freed when their index begins again
    int32_t drawsSinceSubmit = 0;
    UploadPool uploadPools[FRAME_COUNT][UPLOAD_CLASSES];
    uint8_t inFrame = 0;  // 1 from frame begin to the frame-end flush
    D3D12Ref<ID3D12DescriptorHeap> rtvHeap;
    D3D12Ref<ID3D12DescriptorHeap> dsvHeap;
    ID3D12GraphicsCommandList* pendingList = nullptr;  // owned; null when none is open
    LinkedList<IUnknown*> presentReleases;            // released after the next present's wait
    LinkedList<IUnknown*> frameReleases[FRAME_COUNT];  // released when their index begins again
    uint32_t rtvIncrement = 0;
    uint32_t dsvIncrement = 0;
    uint8_t viewportDirty = 1;
    uint32_t frameIndex = 0;
    HANDLE fenceEvents[FRAME_COUNT] = {};
    D3D12Ref<ID3D12Fence> fences[FRAME_COUNT];
    uint64_t fenceValues[FRAME_COUNT] = {};

    // Every submission signals this fence, so the back end knows when the queue has finished all it
    // was given (and waits for that where the frame pacing has not).
    D3D12Ref<ID3D12Fence> queueFence;
    uint64_t queueFenceValue = 0;
    HANDLE queueEvent = nullptr;
    // Between a present and the next frame begin (and before the first): the frame pacing has waited
    // for everything recorded in frames. A second frame begin before the next present changes only
    // counters and target.
    uint8_t presented = 1;
    uint8_t backBufferTarget = 0;  // the current back buffer is in the RENDER_TARGET state
    // Set at the first failure of a kind, so it is logged once.
    uint32_t loggedFailures = 0;

    // The description every pipeline state is made from (the switcher and the draw edit it).
    D3D12_GRAPHICS_PIPELINE_STATE_DESC pipelineDesc = {};
    // Pipeline states (the pending list's).
    ID3D12PipelineState* lastPipelineState = nullptr;  // not owned
    ID3D12PipelineState* listPipelineState = nullptr;  // not owned
    EffectBuffer* lastDrawnBuffer = nullptr;
};

// EffectBuffer: its pipeline states. Made with the first of them; released with its storage.
struct EffectBufferBackend {
    LinkedList<PipelineEntry> pipelineCache;
};

// DeviceTexture: nothing yet; shared with aliases.
struct DeviceTextureBackend {
    RenderDevice* device = nullptr;
};

// CompiledEffect: nothing yet.
struct CompiledEffectBackend {
    uint8_t unused = 0;
};

// How the device is made; tests point it at the recording double or at a refusing creator.
using D3D12CreateFn = HRESULT (*)(IUnknown* adapter, D3D_FEATURE_LEVEL minimumLevel, REFIID riid, void** device);
extern D3D12CreateFn devD3D12CreateFn;

// How long a wait for the GPU may take before the device counts as lost (10 s; tests shorten it).
extern uint32_t devGpuWaitMilliseconds;

// The first Direct3D 12 device created in the process (effect buffers without a device of their own
// use it); set once.
extern ID3D12Device* firstD3D12Device;
