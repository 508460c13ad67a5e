#pragma once

// The Direct3D 12 members of the shared device records: each record points at one of these, made and
// released by this back end only. The shared layer and everything above it see the pointers as opaque
// types; the Direct3D 12 back end and its tests read them here.
//
// What a frame records goes on one pending command list; uploads and copies go on short lists of
// their own. Nothing a submitted list may still read is released or rewritten before the GPU is done
// with it: such objects wait on a release list of their frame index (or until the next present).

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "device/buffers/effect_buffer.h"
#include "device/buffers/vertex_formats.h"
#include "device/effects/compiled_effect.h"
#include "device/render_device.h"
#include "device/textures/texture_store.h"
#include "foundation/lists/linked_list.h"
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
    // Indices free to be handed out again: new ones at the front, taken from the back. (Contiguous
    // blocks: a list node per index kept for the program's life would scatter the heap.)
    std::deque<int32_t> freeIndices;
    uint32_t nextUnused = 0;  // next index never handed out
    ID3D12Device* device = nullptr;
    RenderDevice* renderDevice = nullptr;  // gives the frame index
    // Indices given back during each frame index's use: a recorded list may still read them, so they
    // join freeIndices when that index begins again.
    std::deque<int32_t> givenBack[FRAME_COUNT];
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

// A shader-resource view in a slot of the shader-visible heap with the texture it views (and, for a
// device texture, the texture's upload buffer). Held by whatever may bind it (the texture record and
// its aliases, effect parameters, texture stages, a secondary surface): the last holder hands the
// resources on to be released once no recorded list can read them, and the slot back. A DeviceView
// is the address of `slot`.
struct TextureView {
    DescriptorSlot slot;  // first: the view's address is the slot's
    std::atomic<int32_t> holders{1};
    RenderDevice* device = nullptr;
    ID3D12Resource* texture = nullptr;  // owned
    ID3D12Resource* upload = nullptr;   // owned; null for a surface
};

// A secondary surface's colour and depth resources with their views.
struct SurfaceTarget {
    TextureView* view = nullptr;            // held: the colour texture (RENDER_TARGET state for good)
                                            // with a new shader-visible slot at every set-up
    D3D12_CPU_DESCRIPTOR_HANDLE rtv = {};   // slot 2 + i of the target heaps
    D3D12_CPU_DESCRIPTOR_HANDLE dsv = {};
    D3D12Ref<ID3D12Resource> depthTexture;
    D3D12_VIEWPORT viewport = {};
    D3D12_RECT scissor = {};
};

// The fields of a pipeline-state description the switcher and the draw edit: two states are the same
// only when all of them are (the key covers some).
struct PipelineFields {
    D3D12_RENDER_TARGET_BLEND_DESC blend;  // render target 0
    D3D12_RASTERIZER_DESC rasterizer;
    D3D12_DEPTH_STENCIL_DESC depthStencil;
};

// One pipeline state of a buffer with what it was made from: found again only for the same key, pass,
// topology type, input elements and fields.
struct PipelineEntry {
    ID3D12PipelineState* state = nullptr;  // owned; null: could not be made (remembered, logged once)
    int32_t key = 0;
    int32_t pass = 0;
    uint8_t lines = 0;
    int32_t elementCount = 0;
    D3D12_INPUT_ELEMENT_DESC elements[INPUT_LAYOUT_MAX_ELEMENTS] = {};  // their names are `semantics`
    char semantics[INPUT_LAYOUT_MAX_ELEMENTS][16] = {};
    PipelineFields fields = {};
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
    // Buffers holding pipeline states and every live compiled effect; the compile workers append to
    // both, so they are changed and walked under `listsLock`.
    LinkedList<EffectBuffer*> compiledBuffers;
    LinkedList<CompiledEffect*> compiledEffects;
    std::mutex listsLock;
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
    // The frame's own layers (devHoldFrameLayers): while holding, the pending list records them; when
    // the holding ends that list, closed, waits here (owned) until the next submission runs it first,
    // or a clear of the whole back buffer, before anything else is recorded, drops it unrun.
    uint8_t holdingLayers = 0;
    ID3D12GraphicsCommandList* heldList = nullptr;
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

    // The description every pipeline state is made from (the switcher and the draw edit it), and its
    // key, computed again only after an edit.
    D3D12_GRAPHICS_PIPELINE_STATE_DESC pipelineDesc = {};
    int32_t pipelineKey = 0;
    uint8_t pipelineKeyDirty = 1;
    int32_t depthBiasLevel = 0;  // the value last given to state kind 11
    // Pipeline states of the pending list; not owned (some buffer's cache holds them).
    ID3D12PipelineState* lastPipelineState = nullptr;  // set on the pending list last
    ID3D12PipelineState* listPipelineState = nullptr;  // given as the initial state of a list the draw opens
    EffectBuffer* lastDrawnBuffer = nullptr;           // whose state and root signature the list has
    ID3D12PipelineState* lastDrawnState = nullptr;     // lastDrawnBuffer's pass-0 state, as last recorded
    // Root parameters given a table on the pending list since its root signature was set.
    uint64_t boundTables = 0;
    // The view a texture table takes when nothing is bound to it: a 1 x 1 (0, 0, 0, 0) texture.
    D3D12Ref<ID3D12Resource> defaultTexture;
    DescriptorSlot defaultView;
    // The views bound to the eight texture stages, held.
    TextureView* stageViews[8] = {};
    // By texture index of an effect (pixel side, then vertex side): the view a draw bound there last,
    // held. A texture parameter with nothing bound draws with it, as Direct3D 11 keeps a shader
    // resource in its slot until another is set.
    TextureView* lastTextures[2][FX_TEXTURES] = {};
};

// EffectBuffer: its GPU buffers with their views, root signature and pipeline states. Made with the
// first of its GPU objects; released with its storage. Default-heap buffers rest in COMMON; upload
// buffers are made for each open write. Every resource pointer owns one reference.
struct EffectBufferBackend {
    std::vector<ID3D12Resource*> keyResources;          // default heap, one per morph key
    ID3D12Resource* keyUpload = nullptr;                 // while a key is mapped
    std::vector<D3D12_VERTEX_BUFFER_VIEW> keyViews;      // set by each key's unmap
    ID3D12Resource* vertexResource = nullptr;            // default heap (drawn with flag 0x200000)
    ID3D12Resource* vertexUpload = nullptr;              // the current or last vertex write
    D3D12_VERTEX_BUFFER_VIEW vertexView = {};            // what the draw binds for the base vertices
    ID3D12Resource* indexResource = nullptr;             // default heap
    ID3D12Resource* indexUpload = nullptr;               // between the index map and unmap
    D3D12_INDEX_BUFFER_VIEW indexView = {};              // format 42 (R32_UINT)
    ID3D12Device* device = nullptr;                      // not owned
    ShaderDescriptorHeap* heap = nullptr;                // the device's; leads to the RenderDevice

    ID3D12RootSignature* rootSignature = nullptr;  // owned; made at the first draw
    uint8_t rootSignatureFailed = 0;                // could not be made: logged once, draws nothing
    LinkedList<PipelineEntry> pipelineCache;        // in creation order
    uint8_t onCompiledList = 0;                     // on compiledBuffers (read and written under listsLock)
};

// DeviceTexture: the texture, its slot and its upload buffer (in the view), shared with aliases by
// the record's count; the heap and queue it uploads with.
struct DeviceTextureBackend {
    ShaderDescriptorHeap* heap = nullptr;
    ID3D12CommandQueue* queue = nullptr;  // not owned
    RenderDevice* device = nullptr;
    TextureView* view = nullptr;          // held; null while the record has no texture
    ~DeviceTextureBackend();
};

// CompiledEffect: per pass the compiled programs (they go into pipeline states), the two constant
// uploads whose slots the constant tables take, and the view each texture parameter is set to.
struct CompiledEffectBackend {
    RenderDevice* device = nullptr;  // whose compiledEffects holds the effect; null before registration
    ShaderDescriptorHeap* heap = nullptr;
    ID3DBlob* vertexBytecode[FX_MAX_PASSES] = {};  // owned
    ID3DBlob* pixelBytecode[FX_MAX_PASSES] = {};
    ConstantUpload* vertexConstantUpload = nullptr;  // always, also without vertex constants
    ConstantUpload* pixelConstantUpload = nullptr;   // only with pixel constants
    int32_t vertexConstantBytes = 0;
    int32_t pixelConstantBytes = 0;
    // The slots the uploads took at compile time: given back at the first upload that replaces them
    // (or with the effect); invalid once given back.
    DescriptorSlot compileSlots[2];
    // By handle number: the view of the texture set, held; null none.
    TextureView* textureViews[FX_MAX_HANDLES] = {};
};

// How the device is made; tests point it at the recording double or at a refusing creator.
using D3D12CreateFn = HRESULT (*)(IUnknown* adapter, D3D_FEATURE_LEVEL minimumLevel, REFIID riid, void** device);
extern D3D12CreateFn devD3D12CreateFn;

// A new view holding the texture (and upload buffer), its view written into a new slot; one holder.
TextureView* devViewMake(RenderDevice& device, ID3D12Resource* texture, ID3D12Resource* upload, uint32_t levels);
void devViewHold(TextureView* view);  // null is ignored
// The last drop hands the resources on to be released after the GPU is done and the slot back.
void devViewDrop(TextureView* view);
inline TextureView* devViewOf(DeviceView* view) { return reinterpret_cast<TextureView*>(view); }
inline DeviceView* devViewHandle(TextureView* view) { return view ? reinterpret_cast<DeviceView*>(&view->slot) : nullptr; }

// The buffer's members for writing, made when it has none.
EffectBufferBackend& devBufferBackend(EffectBuffer& buffer);

// The element records of a vertex format code (room for INPUT_LAYOUT_MAX_ELEMENTS); how many, 0 for a
// code without a layout.
int32_t devInputLayout(RenderDevice& device, const EffectBuffer& buffer, D3D12_INPUT_ELEMENT_DESC* elements);

// The pipeline key of the current description (computed again only after an edit).
int32_t devPipelineKey(RenderDevice& device);
// Finds or makes the pipeline state of the buffer's pass for the current description, input elements
// and topology type, and records it with the root signature, targets, stencil reference, viewport and
// scissor on `list` (the pending list), or on a new list when list is null (the caller keeps it as the
// pending list). Returns the list; null when the state cannot be made (a given list stays as it was).
ID3D12GraphicsCommandList* devPipelineState(RenderDevice& device, EffectBuffer& buffer,
                                            ID3D12GraphicsCommandList* list, int32_t pass,
                                            const D3D12_INPUT_ELEMENT_DESC* elements, uint32_t elementCount,
                                            bool lines);
// The buffer's root signature, made from its effect at the first call; false when it has none.
bool devRootSignature(RenderDevice& device, EffectBuffer& buffer);
// The constant tables and texture tables of the buffer's effect on the list (after its pipeline state
// and constant uploads); a texture with nothing bound takes the default view where the list has no
// table at its index yet.
void devBindRootTables(RenderDevice& device, EffectBuffer& buffer, ID3D12GraphicsCommandList* list);
// Uploads the dirty constant images into the current frame's pools.
void devFxUploadConstants(CompiledEffect& effect);

// How long a wait for the GPU may take before the device counts as lost (10 s; tests shorten it).
extern uint32_t devGpuWaitMilliseconds;

// The first Direct3D 12 device created in the process (effect buffers without a device of their own
// use it); set once.
extern ID3D12Device* firstD3D12Device;
