#pragma once

// The classes behind the Direct3D 12 interfaces, for the stand-in's own sources. A device is either a
// Vulkan one (vk() non-null) or the recording double (vk() null): both keep the same descriptions,
// resource states, descriptors and refusals, and log calls when they have a log; only the Vulkan one
// executes. Every object holds a reference to its device, so the device, and with it the Vulkan
// instance, goes when the last object does.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <string>
#include <vector>

#include "platform/d3d12/d3d12_headers.h"
#include "platform/d3d12/d3d12_stand_in.h"
#include "platform/d3d12/vulkan_device.h"

class D3D12Device;
class D3D12Resource;

// Writes a message through the sink (or to standard error).
void d3d12Report(const std::string& message);

template <class... Interfaces>
bool d3d12Answers(REFIID riid) {
    return ((riid == __uuidof(Interfaces)) || ...);
}

// Reference counting and QueryInterface for an interface I whose bases are Chain.
template <class I, class... Chain>
class D3D12Unknown : public I {
public:
    D3D12Unknown(const D3D12Unknown&) = delete;
    D3D12Unknown& operator=(const D3D12Unknown&) = delete;

    using I::QueryInterface;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (!d3d12Answers<I, Chain...>(riid)) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        this->AddRef();
        *out = static_cast<I*>(this);
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    ULONG references() const { return refs_; }

protected:
    D3D12Unknown() = default;
    virtual ~D3D12Unknown() = default;

private:
    std::atomic<ULONG> refs_{1};
};

// The parts of ID3D12Object and ID3D12DeviceChild every child shares: its device, its number in the
// device's log, and the private-data methods nothing uses.
template <class I, class... Chain>
class D3D12Child : public D3D12Unknown<I, Chain...> {
public:
    HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID, UINT*, void*) override;
    HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID, UINT, const void*) override;
    HRESULT STDMETHODCALLTYPE SetPrivateDataInterface(REFGUID, const IUnknown*) override;
    HRESULT STDMETHODCALLTYPE SetName(LPCWSTR) override;
    HRESULT STDMETHODCALLTYPE GetDevice(REFIID riid, void** out) override;

    D3D12Device* device() const { return device_; }
    uint32_t id() const { return id_; }

protected:
    explicit D3D12Child(D3D12Device* device);
    ~D3D12Child() override;

    D3D12Device* device_;
    uint32_t id_;
};

// Formats the stand-in makes textures and views of.
struct D3D12FormatInfo {
    DXGI_FORMAT dxgi;
    VkFormat vk;
    uint32_t bytes;  // per texel of plane 0
    VkImageAspectFlags aspects;
    uint32_t planes;  // subresource planes: 2 for depth with stencil
};
// Null for a format the stand-in does not offer.
const D3D12FormatInfo* d3d12Format(DXGI_FORMAT format);

enum class D3D12DescriptorKind : uint8_t { EMPTY, CBV, SRV, RTV, DSV };

// One descriptor of a heap; a CPU handle is its address. The resource is not owned: as in Direct3D
// 12, a view of a released resource must not be used.
struct D3D12Descriptor {       // 24 bytes
    D3D12Resource* resource;   // 8: the viewed resource; null when empty
    uint64_t offset;           // 8: constant-buffer view: its start in the buffer
    uint32_t size;             // 4: constant-buffer view: its bytes
    D3D12DescriptorKind kind;  // 1
    uint8_t firstMip;          // 1: texture views
    uint8_t mipCount;          // 1: shader-resource views
    uint8_t format;            // 1: the view's DXGI format
};
static_assert(sizeof(D3D12Descriptor) == 24);

class D3D12DescriptorHeap final
    : public D3D12Child<ID3D12DescriptorHeap, ID3D12Pageable, ID3D12DeviceChild, ID3D12Object, IUnknown> {
public:
    D3D12DescriptorHeap(D3D12Device* device, const D3D12_DESCRIPTOR_HEAP_DESC& desc, uint64_t gpuBase);
    ~D3D12DescriptorHeap() override;

    D3D12_DESCRIPTOR_HEAP_DESC STDMETHODCALLTYPE GetDesc() override { return desc_; }
    D3D12_CPU_DESCRIPTOR_HANDLE STDMETHODCALLTYPE GetCPUDescriptorHandleForHeapStart() override;
    D3D12_GPU_DESCRIPTOR_HANDLE STDMETHODCALLTYPE GetGPUDescriptorHandleForHeapStart() override;

    const D3D12_DESCRIPTOR_HEAP_DESC& desc() const { return desc_; }
    uintptr_t cpuStart() const { return reinterpret_cast<uintptr_t>(entries_.data()); }
    bool shaderVisible() const { return (desc_.Flags & D3D12_DESCRIPTOR_HEAP_FLAG_SHADER_VISIBLE) != 0; }
    // The descriptor at a handle of this heap; null when the handle is not one of its entries.
    D3D12Descriptor* atCpu(uintptr_t handle);
    D3D12Descriptor* atGpu(uint64_t handle);
    uint32_t indexOf(const D3D12Descriptor* d) const { return uint32_t(d - entries_.data()); }

private:
    D3D12_DESCRIPTOR_HEAP_DESC desc_;
    std::vector<D3D12Descriptor> entries_;
    uint64_t gpuBase_;  // 0 for a heap shaders cannot see
};

class D3D12Resource final
    : public D3D12Child<ID3D12Resource, ID3D12Pageable, ID3D12DeviceChild, ID3D12Object, IUnknown> {
public:
    D3D12Resource(D3D12Device* device, D3D12_HEAP_TYPE heapType, const D3D12_RESOURCE_DESC& desc,
                  D3D12_RESOURCE_STATES initialState);
    ~D3D12Resource() override;
    // Makes the memory (Vulkan objects, or bytes for the double's buffers); false with a message sent.
    bool make();

    HRESULT STDMETHODCALLTYPE Map(UINT subresource, const D3D12_RANGE* readRange, void** data) override;
    void STDMETHODCALLTYPE Unmap(UINT subresource, const D3D12_RANGE* writtenRange) override;
    D3D12_RESOURCE_DESC STDMETHODCALLTYPE GetDesc() override { return desc_; }
    D3D12_GPU_VIRTUAL_ADDRESS STDMETHODCALLTYPE GetGPUVirtualAddress() override { return gpuAddress_; }
    HRESULT STDMETHODCALLTYPE WriteToSubresource(UINT, const D3D12_BOX*, const void*, UINT, UINT) override;
    HRESULT STDMETHODCALLTYPE ReadFromSubresource(void*, UINT, UINT, UINT, const D3D12_BOX*) override;
    HRESULT STDMETHODCALLTYPE GetHeapProperties(D3D12_HEAP_PROPERTIES* properties, D3D12_HEAP_FLAGS* flags) override;

    const D3D12_RESOURCE_DESC& desc() const { return desc_; }
    bool isBuffer() const { return desc_.Dimension == D3D12_RESOURCE_DIMENSION_BUFFER; }
    D3D12_HEAP_TYPE heapType() const { return heapType_; }
    const D3D12FormatInfo* format() const { return format_; }
    uint32_t mipLevels() const { return desc_.MipLevels; }
    uint32_t subresourceCount() const { return uint32_t(states.size()); }
    uint32_t levelWidth(uint32_t level) const;
    uint32_t levelHeight(uint32_t level) const;

    // Per subresource, as of the lists executed so far; read and written under the device's state lock.
    std::vector<D3D12_RESOURCE_STATES> states;

    VkBuffer buffer = VK_NULL_HANDLE;
    VkImage image = VK_NULL_HANDLE;
    // The image's view for a descriptor of this kind and levels, made at its first use and kept until
    // the resource goes; null on the double or when Vulkan refuses.
    VkImageView view(D3D12DescriptorKind kind, uint32_t firstMip, uint32_t mipCount);

private:
    struct View {
        D3D12DescriptorKind kind;
        uint32_t firstMip, mipCount;
        VkImageView view;
    };
    std::mutex viewLock_;
    std::vector<View> views_;
    D3D12_HEAP_TYPE heapType_;
    D3D12_RESOURCE_DESC desc_;
    const D3D12FormatInfo* format_ = nullptr;
    uint64_t gpuAddress_ = 0;
    VkDeviceMemory memory_ = VK_NULL_HANDLE;
    bool coherent_ = true;
    uint8_t* mapped_ = nullptr;      // the whole buffer, mapped for its life (Vulkan)
    std::vector<uint8_t> cpuBytes_;  // what Map gives on the double
    std::atomic<int> mapCount_{0};
};

// One Vulkan binding that a root parameter's table fills at each draw.
struct D3D12TableBinding {
    uint32_t binding;
    D3D12DescriptorKind kind;  // CBV or SRV
    uint32_t offset;           // descriptors from the table's start
    VkShaderStageFlags stages;
};

// A root signature read from the stand-in's byte form (d3d12_root_signature.cpp): descriptor tables of
// constant-buffer and shader-resource ranges and static samplers, as one push-descriptor set.
class D3D12RootSignature final : public D3D12Child<ID3D12RootSignature, ID3D12DeviceChild, ID3D12Object, IUnknown> {
public:
    explicit D3D12RootSignature(D3D12Device* device) : D3D12Child(device) {}
    ~D3D12RootSignature() override;
    // Reads the blob and makes the Vulkan layout; false with a message sent.
    bool make(const void* blob, size_t length);

    // Whether a shader of the stage may read the register (HlslRegisterKind order: b, t, s).
    bool covers(uint32_t stage, uint32_t kind, uint32_t reg) const;
    size_t parameterCount() const { return parameters_.size(); }
    const std::vector<D3D12TableBinding>& parameter(size_t index) const { return parameters_[index]; }
    // Equal for root signatures whose layouts are alike, which pipeline states and lists may mix.
    const std::string& layoutKey() const { return layoutKey_; }
    const std::string& description() const { return description_; }
    VkPipelineLayout layout() const { return layout_; }

    struct Sampler {
        uint32_t binding;
        VkShaderStageFlags stages;
        VkSampler sampler;
    };
    const std::vector<Sampler>& samplers() const { return samplers_; }

private:
    std::vector<std::vector<D3D12TableBinding>> parameters_;
    std::vector<Sampler> samplers_;
    std::vector<uint32_t> covered_;  // (stage, kind, register) packed, sorted
    std::string layoutKey_, description_;
    VkDescriptorSetLayout setLayout_ = VK_NULL_HANDLE;
    VkPipelineLayout layout_ = VK_NULL_HANDLE;
};

class D3D12PipelineState final
    : public D3D12Child<ID3D12PipelineState, ID3D12Pageable, ID3D12DeviceChild, ID3D12Object, IUnknown> {
public:
    D3D12PipelineState(D3D12Device* device, D3D12RootSignature* rootSignature);
    ~D3D12PipelineState() override;
    // Checks the description against the shaders and the root signature and makes the Vulkan
    // pipeline; false with a message sent.
    bool make(const D3D12_GRAPHICS_PIPELINE_STATE_DESC& desc);

    HRESULT STDMETHODCALLTYPE GetCachedBlob(ID3DBlob** blob) override;

    D3D12RootSignature* rootSignature() const { return rootSignature_; }
    VkPipeline pipeline() const { return pipeline_; }
    D3D12_PRIMITIVE_TOPOLOGY_TYPE topologyType() const { return topologyType_; }
    bool hasTarget() const { return hasTarget_; }
    bool hasDepth() const { return hasDepth_; }
    uint32_t slotMask() const { return slotMask_; }  // input slots the vertex shader reads
    // Whether a shader reads the descriptor binding.
    bool reads(uint32_t binding) const { return std::find(reads_.begin(), reads_.end(), binding) != reads_.end(); }

private:
    std::vector<uint32_t> reads_;
    D3D12RootSignature* rootSignature_;  // holds a reference
    VkPipeline pipeline_ = VK_NULL_HANDLE;
    D3D12_PRIMITIVE_TOPOLOGY_TYPE topologyType_ = D3D12_PRIMITIVE_TOPOLOGY_TYPE_UNDEFINED;
    bool hasTarget_ = false, hasDepth_ = false;
    uint32_t slotMask_ = 0;
};

class D3D12CommandList;

class D3D12CommandAllocator final
    : public D3D12Child<ID3D12CommandAllocator, ID3D12Pageable, ID3D12DeviceChild, ID3D12Object, IUnknown> {
public:
    explicit D3D12CommandAllocator(D3D12Device* device);
    ~D3D12CommandAllocator() override;
    bool make();

    HRESULT STDMETHODCALLTYPE Reset() override;

    // A command buffer to record into, begun; false (with a message) when the allocator has a list
    // recording already or Vulkan refuses. `generation` tells later whether a reset came between.
    bool beginList(D3D12CommandList* list, VkCommandBuffer* buffer, uint32_t* generation);
    void endList(D3D12CommandList* list);
    bool current(uint32_t generation);
    void submitted(uint64_t submission);

private:
    std::mutex lock_;
    VkCommandPool pool_ = VK_NULL_HANDLE;
    std::vector<VkCommandBuffer> free_;
    std::vector<VkCommandBuffer> used_;
    D3D12CommandList* recording_ = nullptr;
    uint64_t lastSubmission_ = 0;
    uint32_t generation_ = 0;
};

class D3D12CommandList final
    : public D3D12Child<ID3D12GraphicsCommandList, ID3D12CommandList, ID3D12DeviceChild, ID3D12Object, IUnknown> {
public:
    explicit D3D12CommandList(D3D12Device* device);
    ~D3D12CommandList() override;
    bool open(D3D12CommandAllocator* allocator, ID3D12PipelineState* initialState);

    D3D12_COMMAND_LIST_TYPE STDMETHODCALLTYPE GetType() override { return D3D12_COMMAND_LIST_TYPE_DIRECT; }
    HRESULT STDMETHODCALLTYPE Close() override;
    HRESULT STDMETHODCALLTYPE Reset(ID3D12CommandAllocator* allocator, ID3D12PipelineState* initialState) override;
    void STDMETHODCALLTYPE ClearState(ID3D12PipelineState*) override;
    void STDMETHODCALLTYPE DrawInstanced(UINT, UINT, UINT, UINT) override;
    void STDMETHODCALLTYPE DrawIndexedInstanced(UINT, UINT, UINT, INT, UINT) override;
    void STDMETHODCALLTYPE Dispatch(UINT, UINT, UINT) override;
    void STDMETHODCALLTYPE CopyBufferRegion(ID3D12Resource* dst, UINT64 dstOffset, ID3D12Resource* src,
                                            UINT64 srcOffset, UINT64 bytes) override;
    void STDMETHODCALLTYPE CopyTextureRegion(const D3D12_TEXTURE_COPY_LOCATION* dst, UINT x, UINT y, UINT z,
                                             const D3D12_TEXTURE_COPY_LOCATION* src, const D3D12_BOX* box) override;
    void STDMETHODCALLTYPE CopyResource(ID3D12Resource* dst, ID3D12Resource* src) override;
    void STDMETHODCALLTYPE CopyTiles(ID3D12Resource*, const D3D12_TILED_RESOURCE_COORDINATE*,
                                     const D3D12_TILE_REGION_SIZE*, ID3D12Resource*, UINT64,
                                     D3D12_TILE_COPY_FLAGS) override;
    void STDMETHODCALLTYPE ResolveSubresource(ID3D12Resource*, UINT, ID3D12Resource*, UINT, DXGI_FORMAT) override;
    void STDMETHODCALLTYPE IASetPrimitiveTopology(D3D12_PRIMITIVE_TOPOLOGY) override;
    void STDMETHODCALLTYPE RSSetViewports(UINT, const D3D12_VIEWPORT*) override;
    void STDMETHODCALLTYPE RSSetScissorRects(UINT, const D3D12_RECT*) override;
    void STDMETHODCALLTYPE OMSetBlendFactor(const FLOAT[4]) override;
    void STDMETHODCALLTYPE OMSetStencilRef(UINT) override;
    void STDMETHODCALLTYPE SetPipelineState(ID3D12PipelineState*) override;
    void STDMETHODCALLTYPE ResourceBarrier(UINT count, const D3D12_RESOURCE_BARRIER* barriers) override;
    void STDMETHODCALLTYPE ExecuteBundle(ID3D12GraphicsCommandList*) override;
    void STDMETHODCALLTYPE SetDescriptorHeaps(UINT count, ID3D12DescriptorHeap* const* heaps) override;
    void STDMETHODCALLTYPE SetComputeRootSignature(ID3D12RootSignature*) override;
    void STDMETHODCALLTYPE SetGraphicsRootSignature(ID3D12RootSignature*) override;
    void STDMETHODCALLTYPE SetComputeRootDescriptorTable(UINT, D3D12_GPU_DESCRIPTOR_HANDLE) override;
    void STDMETHODCALLTYPE SetGraphicsRootDescriptorTable(UINT, D3D12_GPU_DESCRIPTOR_HANDLE) override;
    void STDMETHODCALLTYPE SetComputeRoot32BitConstant(UINT, UINT, UINT) override;
    void STDMETHODCALLTYPE SetGraphicsRoot32BitConstant(UINT, UINT, UINT) override;
    void STDMETHODCALLTYPE SetComputeRoot32BitConstants(UINT, UINT, const void*, UINT) override;
    void STDMETHODCALLTYPE SetGraphicsRoot32BitConstants(UINT, UINT, const void*, UINT) override;
    void STDMETHODCALLTYPE SetComputeRootConstantBufferView(UINT, D3D12_GPU_VIRTUAL_ADDRESS) override;
    void STDMETHODCALLTYPE SetGraphicsRootConstantBufferView(UINT, D3D12_GPU_VIRTUAL_ADDRESS) override;
    void STDMETHODCALLTYPE SetComputeRootShaderResourceView(UINT, D3D12_GPU_VIRTUAL_ADDRESS) override;
    void STDMETHODCALLTYPE SetGraphicsRootShaderResourceView(UINT, D3D12_GPU_VIRTUAL_ADDRESS) override;
    void STDMETHODCALLTYPE SetComputeRootUnorderedAccessView(UINT, D3D12_GPU_VIRTUAL_ADDRESS) override;
    void STDMETHODCALLTYPE SetGraphicsRootUnorderedAccessView(UINT, D3D12_GPU_VIRTUAL_ADDRESS) override;
    void STDMETHODCALLTYPE IASetIndexBuffer(const D3D12_INDEX_BUFFER_VIEW*) override;
    void STDMETHODCALLTYPE IASetVertexBuffers(UINT, UINT, const D3D12_VERTEX_BUFFER_VIEW*) override;
    void STDMETHODCALLTYPE SOSetTargets(UINT, UINT, const D3D12_STREAM_OUTPUT_BUFFER_VIEW*) override;
    void STDMETHODCALLTYPE OMSetRenderTargets(UINT, const D3D12_CPU_DESCRIPTOR_HANDLE*, BOOL,
                                              const D3D12_CPU_DESCRIPTOR_HANDLE*) override;
    void STDMETHODCALLTYPE ClearDepthStencilView(D3D12_CPU_DESCRIPTOR_HANDLE view, D3D12_CLEAR_FLAGS flags, FLOAT depth,
                                                 UINT8 stencil, UINT rectCount, const D3D12_RECT* rects) override;
    void STDMETHODCALLTYPE ClearRenderTargetView(D3D12_CPU_DESCRIPTOR_HANDLE view, const FLOAT rgba[4], UINT rectCount,
                                                 const D3D12_RECT* rects) override;
    void STDMETHODCALLTYPE ClearUnorderedAccessViewUint(D3D12_GPU_DESCRIPTOR_HANDLE, D3D12_CPU_DESCRIPTOR_HANDLE,
                                                        ID3D12Resource*, const UINT[4], UINT,
                                                        const D3D12_RECT*) override;
    void STDMETHODCALLTYPE ClearUnorderedAccessViewFloat(D3D12_GPU_DESCRIPTOR_HANDLE, D3D12_CPU_DESCRIPTOR_HANDLE,
                                                         ID3D12Resource*, const FLOAT[4], UINT,
                                                         const D3D12_RECT*) override;
    void STDMETHODCALLTYPE DiscardResource(ID3D12Resource*, const D3D12_DISCARD_REGION*) override;
    void STDMETHODCALLTYPE BeginQuery(ID3D12QueryHeap*, D3D12_QUERY_TYPE, UINT) override;
    void STDMETHODCALLTYPE EndQuery(ID3D12QueryHeap*, D3D12_QUERY_TYPE, UINT) override;
    void STDMETHODCALLTYPE ResolveQueryData(ID3D12QueryHeap*, D3D12_QUERY_TYPE, UINT, UINT, ID3D12Resource*,
                                            UINT64) override;
    void STDMETHODCALLTYPE SetPredication(ID3D12Resource*, UINT64, D3D12_PREDICATION_OP) override;
    void STDMETHODCALLTYPE SetMarker(UINT, const void*, UINT) override;
    void STDMETHODCALLTYPE BeginEvent(UINT, const void*, UINT) override;
    void STDMETHODCALLTYPE EndEvent() override;
    void STDMETHODCALLTYPE ExecuteIndirect(ID3D12CommandSignature*, UINT, ID3D12Resource*, UINT64, ID3D12Resource*,
                                           UINT64) override;

    // For the queue: the list may be executed (closed, its allocator not reset since).
    bool executable();
    VkCommandBuffer commandBuffer() const { return buffer_; }
    D3D12CommandAllocator* allocator() const { return allocator_; }
    // Applies the list's transitions to the resources' states, refusing those whose "before" state is
    // not the state the resource is in. Called under the device's state lock, in execution order.
    void applyTransitions();

private:
    struct Transition {
        D3D12Resource* resource;  // holds a reference
        UINT subresource;
        D3D12_RESOURCE_STATES before, after;
    };

    bool recording(const char* call);
    // Orders the command about to be recorded after everything before it, earlier lists' work
    // included.
    void orderAccess();
    void releaseHeld();
    D3D12Descriptor* viewAt(D3D12_CPU_DESCRIPTOR_HANDLE handle, D3D12_DESCRIPTOR_HEAP_TYPE type,
                            D3D12DescriptorKind kind, const char* call);
    bool copyBetween(D3D12Resource* dst, D3D12Resource* src, const char* call);
    void copyBufferToTexture(D3D12Resource* texture, UINT subresource, UINT x, UINT y,
                             const D3D12_TEXTURE_COPY_LOCATION& src, const D3D12_BOX* box);
    void copyTextureToBuffer(const D3D12_TEXTURE_COPY_LOCATION& dst, UINT x, UINT y, D3D12Resource* texture,
                             UINT subresource, const D3D12_BOX* box);
    void copyTextureToTexture(D3D12Resource* dst, UINT dstSub, UINT x, UINT y, D3D12Resource* src, UINT srcSub,
                              const D3D12_BOX* box);
    bool checkFootprint(const D3D12_TEXTURE_COPY_LOCATION& buffer, D3D12Resource* texture, uint32_t width,
                        uint32_t height, const char* call);

    // Drawing (d3d12_draw.cpp).
    void resetDrawState();
    void endRendering();
    // Begins rendering into the bound targets when not rendering into them already; false when none
    // are bound.
    bool beginRendering(const char* call);
    bool prepareDraw(const char* call, bool indexed);
    bool pushTables(const char* call);

    D3D12CommandAllocator* allocator_ = nullptr;  // holds a reference while set
    uint32_t generation_ = 0;
    VkCommandBuffer buffer_ = VK_NULL_HANDLE;
    bool open_ = false;
    std::vector<Transition> transitions_;
    D3D12DescriptorHeap* shaderHeap_ = nullptr;  // set by SetDescriptorHeaps; not owned

    struct VertexStream {
        D3D12Resource* buffer = nullptr;  // not owned, as a view's buffer is not
        uint64_t offset = 0, size = 0;
        uint32_t stride = 0;
    };
    static constexpr uint32_t STREAMS = 16;
    static constexpr uint32_t ROOT_PARAMETERS = 64;
    D3D12PipelineState* pipeline_ = nullptr;       // holds a reference while set
    D3D12RootSignature* rootSignature_ = nullptr;  // holds a reference while set
    const D3D12Descriptor* tables_[ROOT_PARAMETERS] = {};
    VertexStream streams_[STREAMS];
    D3D12Resource* indexBuffer_ = nullptr;
    uint64_t indexOffset_ = 0;
    VkIndexType indexType_ = VK_INDEX_TYPE_UINT32;
    D3D12Descriptor targetView_{}, depthView_{};  // copied when set, as Direct3D 12 copies them
    D3D12_VIEWPORT viewport_{};
    bool viewportSet_ = false;
    D3D12_RECT scissor_{};
    uint32_t stencilRef_ = 0;
    D3D12_PRIMITIVE_TOPOLOGY topology_ = D3D_PRIMITIVE_TOPOLOGY_UNDEFINED;
    // What the Vulkan command buffer holds of these.
    bool rendering_ = false;
    bool pipelineBound_ = false, tablesPushed_ = false, streamsBound_ = false, dynamicSet_ = false;
};

class D3D12CommandQueue final
    : public D3D12Child<ID3D12CommandQueue, ID3D12Pageable, ID3D12DeviceChild, ID3D12Object, IUnknown> {
public:
    D3D12CommandQueue(D3D12Device* device, const D3D12_COMMAND_QUEUE_DESC& desc);

    void STDMETHODCALLTYPE UpdateTileMappings(ID3D12Resource*, UINT, const D3D12_TILED_RESOURCE_COORDINATE*,
                                              const D3D12_TILE_REGION_SIZE*, ID3D12Heap*, UINT,
                                              const D3D12_TILE_RANGE_FLAGS*, const UINT*, const UINT*,
                                              D3D12_TILE_MAPPING_FLAGS) override;
    void STDMETHODCALLTYPE CopyTileMappings(ID3D12Resource*, const D3D12_TILED_RESOURCE_COORDINATE*, ID3D12Resource*,
                                            const D3D12_TILED_RESOURCE_COORDINATE*, const D3D12_TILE_REGION_SIZE*,
                                            D3D12_TILE_MAPPING_FLAGS) override;
    void STDMETHODCALLTYPE ExecuteCommandLists(UINT count, ID3D12CommandList* const* lists) override;
    void STDMETHODCALLTYPE SetMarker(UINT, const void*, UINT) override;
    void STDMETHODCALLTYPE BeginEvent(UINT, const void*, UINT) override;
    void STDMETHODCALLTYPE EndEvent() override;
    HRESULT STDMETHODCALLTYPE Signal(ID3D12Fence* fence, UINT64 value) override;
    HRESULT STDMETHODCALLTYPE Wait(ID3D12Fence*, UINT64) override;
    HRESULT STDMETHODCALLTYPE GetTimestampFrequency(UINT64*) override;
    HRESULT STDMETHODCALLTYPE GetClockCalibration(UINT64*, UINT64*) override;
    D3D12_COMMAND_QUEUE_DESC STDMETHODCALLTYPE GetDesc() override { return desc_; }

private:
    D3D12_COMMAND_QUEUE_DESC desc_;
};

// A fence's semaphore and value, shared with the events waiting on it so that an event outlives a
// fence released before it fired (the event then never fires for it).
class D3D12FenceCore {
public:
    explicit D3D12FenceCore(D3D12Device* device);
    ~D3D12FenceCore();
    bool make(uint64_t initial);

    uint64_t completed();
    bool reached(uint64_t value) { return completed() >= value; }
    // CPU signal; false with a message when Vulkan cannot take the value.
    bool signalFromCpu(uint64_t value);
    // For a queue signal: false when the value cannot follow the values signalled so far (with a message).
    bool takeSignalValue(uint64_t value, bool* skip);
    void signalledOnRecordingQueue(uint64_t value) { value_ = std::max<uint64_t>(value_, value); }
    VkSemaphore semaphore() const { return semaphore_; }
    D3D12Device* device() const { return device_; }

    // Waits until one of the fences reaches its value or the time (nanoseconds) passes; true when one did.
    static bool waitAny(const std::vector<std::pair<std::shared_ptr<D3D12FenceCore>, uint64_t>>& waits,
                        uint64_t timeoutNs);

private:
    D3D12Device* device_;  // holds a reference
    VkSemaphore semaphore_ = VK_NULL_HANDLE;
    std::mutex lock_;
    uint64_t lastSignalled_ = 0;
    std::atomic<uint64_t> value_{0};  // the double's value
};

class D3D12Fence final : public D3D12Child<ID3D12Fence, ID3D12Pageable, ID3D12DeviceChild, ID3D12Object, IUnknown> {
public:
    D3D12Fence(D3D12Device* device, std::shared_ptr<D3D12FenceCore> core);

    UINT64 STDMETHODCALLTYPE GetCompletedValue() override;
    HRESULT STDMETHODCALLTYPE SetEventOnCompletion(UINT64 value, HANDLE event) override;
    HRESULT STDMETHODCALLTYPE Signal(UINT64 value) override;

    D3D12FenceCore& core() { return *core_; }

private:
    std::shared_ptr<D3D12FenceCore> core_;
};

// The event side of SetEventOnCompletion (win_event.cpp): the event fires once the fence reaches the
// value. False for a handle that is not an open event.
bool winEventAddFenceWait(HANDLE event, std::shared_ptr<D3D12FenceCore> fence, uint64_t value);

class D3D12Blob final : public D3D12Unknown<ID3D10Blob, IUnknown> {
public:
    explicit D3D12Blob(size_t size) : bytes(size) {}
    LPVOID STDMETHODCALLTYPE GetBufferPointer() override { return bytes.data(); }
    SIZE_T STDMETHODCALLTYPE GetBufferSize() override { return bytes.size(); }
    std::vector<uint8_t> bytes;
};

class D3D12Device final : public D3D12Unknown<ID3D12Device, ID3D12Object, IUnknown> {
public:
    // vk null makes the recording double.
    D3D12Device(std::unique_ptr<VulkanDevice> vk, D3D12CallLog* log);
    ~D3D12Device() override;

    HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID, UINT*, void*) override;
    HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID, UINT, const void*) override;
    HRESULT STDMETHODCALLTYPE SetPrivateDataInterface(REFGUID, const IUnknown*) override;
    HRESULT STDMETHODCALLTYPE SetName(LPCWSTR) override;

    UINT STDMETHODCALLTYPE GetNodeCount() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateCommandQueue(const D3D12_COMMAND_QUEUE_DESC* desc, REFIID riid,
                                                 void** out) override;
    HRESULT STDMETHODCALLTYPE CreateCommandAllocator(D3D12_COMMAND_LIST_TYPE type, REFIID riid, void** out) override;
    HRESULT STDMETHODCALLTYPE CreateGraphicsPipelineState(const D3D12_GRAPHICS_PIPELINE_STATE_DESC* desc, REFIID riid,
                                                          void** out) override;
    HRESULT STDMETHODCALLTYPE CreateComputePipelineState(const D3D12_COMPUTE_PIPELINE_STATE_DESC*, REFIID,
                                                         void**) override;
    HRESULT STDMETHODCALLTYPE CreateCommandList(UINT nodeMask, D3D12_COMMAND_LIST_TYPE type,
                                                ID3D12CommandAllocator* allocator, ID3D12PipelineState* initialState,
                                                REFIID riid, void** out) override;
    HRESULT STDMETHODCALLTYPE CheckFeatureSupport(D3D12_FEATURE, void*, UINT) override;
    HRESULT STDMETHODCALLTYPE CreateDescriptorHeap(const D3D12_DESCRIPTOR_HEAP_DESC* desc, REFIID riid,
                                                   void** out) override;
    UINT STDMETHODCALLTYPE GetDescriptorHandleIncrementSize(D3D12_DESCRIPTOR_HEAP_TYPE type) override;
    HRESULT STDMETHODCALLTYPE CreateRootSignature(UINT nodeMask, const void* blob, SIZE_T length, REFIID riid,
                                                  void** out) override;
    void STDMETHODCALLTYPE CreateConstantBufferView(const D3D12_CONSTANT_BUFFER_VIEW_DESC* desc,
                                                    D3D12_CPU_DESCRIPTOR_HANDLE handle) override;
    void STDMETHODCALLTYPE CreateShaderResourceView(ID3D12Resource* resource,
                                                    const D3D12_SHADER_RESOURCE_VIEW_DESC* desc,
                                                    D3D12_CPU_DESCRIPTOR_HANDLE handle) override;
    void STDMETHODCALLTYPE CreateUnorderedAccessView(ID3D12Resource*, ID3D12Resource*,
                                                     const D3D12_UNORDERED_ACCESS_VIEW_DESC*,
                                                     D3D12_CPU_DESCRIPTOR_HANDLE) override;
    void STDMETHODCALLTYPE CreateRenderTargetView(ID3D12Resource* resource, const D3D12_RENDER_TARGET_VIEW_DESC* desc,
                                                  D3D12_CPU_DESCRIPTOR_HANDLE handle) override;
    void STDMETHODCALLTYPE CreateDepthStencilView(ID3D12Resource* resource, const D3D12_DEPTH_STENCIL_VIEW_DESC* desc,
                                                  D3D12_CPU_DESCRIPTOR_HANDLE handle) override;
    void STDMETHODCALLTYPE CreateSampler(const D3D12_SAMPLER_DESC*, D3D12_CPU_DESCRIPTOR_HANDLE) override;
    void STDMETHODCALLTYPE CopyDescriptors(UINT, const D3D12_CPU_DESCRIPTOR_HANDLE*, const UINT*, UINT,
                                           const D3D12_CPU_DESCRIPTOR_HANDLE*, const UINT*,
                                           D3D12_DESCRIPTOR_HEAP_TYPE) override;
    void STDMETHODCALLTYPE CopyDescriptorsSimple(UINT, D3D12_CPU_DESCRIPTOR_HANDLE, D3D12_CPU_DESCRIPTOR_HANDLE,
                                                 D3D12_DESCRIPTOR_HEAP_TYPE) override;
    D3D12_RESOURCE_ALLOCATION_INFO STDMETHODCALLTYPE GetResourceAllocationInfo(UINT, UINT,
                                                                               const D3D12_RESOURCE_DESC*) override;
    D3D12_HEAP_PROPERTIES STDMETHODCALLTYPE GetCustomHeapProperties(UINT, D3D12_HEAP_TYPE) override;
    HRESULT STDMETHODCALLTYPE CreateCommittedResource(const D3D12_HEAP_PROPERTIES* heap, D3D12_HEAP_FLAGS heapFlags,
                                                      const D3D12_RESOURCE_DESC* desc,
                                                      D3D12_RESOURCE_STATES initialState,
                                                      const D3D12_CLEAR_VALUE* clearValue, REFIID riid,
                                                      void** out) override;
    HRESULT STDMETHODCALLTYPE CreateHeap(const D3D12_HEAP_DESC*, REFIID, void**) override;
    HRESULT STDMETHODCALLTYPE CreatePlacedResource(ID3D12Heap*, UINT64, const D3D12_RESOURCE_DESC*,
                                                   D3D12_RESOURCE_STATES, const D3D12_CLEAR_VALUE*, REFIID,
                                                   void**) override;
    HRESULT STDMETHODCALLTYPE CreateReservedResource(const D3D12_RESOURCE_DESC*, D3D12_RESOURCE_STATES,
                                                     const D3D12_CLEAR_VALUE*, REFIID, void**) override;
    HRESULT STDMETHODCALLTYPE CreateSharedHandle(ID3D12DeviceChild*, const SECURITY_ATTRIBUTES*, DWORD, LPCWSTR,
                                                 HANDLE*) override;
    HRESULT STDMETHODCALLTYPE OpenSharedHandle(HANDLE, REFIID, void**) override;
    HRESULT STDMETHODCALLTYPE OpenSharedHandleByName(LPCWSTR, DWORD, HANDLE*) override;
    HRESULT STDMETHODCALLTYPE MakeResident(UINT, ID3D12Pageable* const*) override;
    HRESULT STDMETHODCALLTYPE Evict(UINT, ID3D12Pageable* const*) override;
    HRESULT STDMETHODCALLTYPE CreateFence(UINT64 initialValue, D3D12_FENCE_FLAGS flags, REFIID riid,
                                          void** out) override;
    HRESULT STDMETHODCALLTYPE GetDeviceRemovedReason() override;
    void STDMETHODCALLTYPE GetCopyableFootprints(const D3D12_RESOURCE_DESC* desc, UINT firstSubresource,
                                                 UINT subresourceCount, UINT64 baseOffset,
                                                 D3D12_PLACED_SUBRESOURCE_FOOTPRINT* layouts, UINT* rowCounts,
                                                 UINT64* rowSizes, UINT64* totalBytes) override;
    HRESULT STDMETHODCALLTYPE CreateQueryHeap(const D3D12_QUERY_HEAP_DESC*, REFIID, void**) override;
    HRESULT STDMETHODCALLTYPE SetStablePowerState(BOOL) override;
    HRESULT STDMETHODCALLTYPE CreateCommandSignature(const D3D12_COMMAND_SIGNATURE_DESC*, ID3D12RootSignature*, REFIID,
                                                     void**) override;
    void STDMETHODCALLTYPE GetResourceTiling(ID3D12Resource*, UINT*, D3D12_PACKED_MIP_INFO*, D3D12_TILE_SHAPE*, UINT*,
                                             UINT, D3D12_SUBRESOURCE_TILING*) override;
    LUID STDMETHODCALLTYPE GetAdapterLuid() override;

    // The stand-in's own.
    VulkanDevice* vk() const { return vk_.get(); }
    const std::string& adapterName() const { return adapterName_; }
    uint32_t nextId() { return ++lastId_; }
    bool logging() const { return log_ != nullptr; }
    void logCall(std::string line) {
        if (log_) log_->add(std::move(line));
    }
    // Sends "CALL: message" the first time this device refuses something of this kind.
    void refuse(const char* call, const std::string& message);
    // For methods nothing uses: E_NOTIMPL, reported once per method.
    HRESULT notImplemented(const char* method);

    // GPU virtual addresses: a range of our own numbers per buffer, never given out again.
    uint64_t mapAddresses(D3D12Resource* buffer, uint64_t size);
    void unmapAddresses(uint64_t base);
    // The buffer holding an address, with the address's offset in it; null when none does.
    D3D12Resource* resolveAddress(uint64_t address, uint64_t* offset);
    uint64_t reserveGpuRange(uint64_t size);

    void addHeap(D3D12DescriptorHeap* heap);
    void removeHeap(D3D12DescriptorHeap* heap);
    // The descriptor at a CPU handle of a heap of this type; null when the handle is not one.
    D3D12Descriptor* descriptorAt(D3D12_CPU_DESCRIPTOR_HANDLE handle, D3D12_DESCRIPTOR_HEAP_TYPE type,
                                  D3D12DescriptorHeap** heap = nullptr);
    // "rtv 3:1": heap number and index, for the log.
    std::string describeHandle(D3D12_CPU_DESCRIPTOR_HANDLE handle);

    std::mutex stateLock;  // the resources' states while lists execute

private:
    void viewOf(const char* call, D3D12_DESCRIPTOR_HEAP_TYPE heapType, D3D12_CPU_DESCRIPTOR_HANDLE handle,
                const D3D12Descriptor& view);

    std::unique_ptr<VulkanDevice> vk_;
    D3D12CallLog* log_;
    std::string adapterName_;
    std::atomic<uint32_t> lastId_{0};

    std::mutex refusedLock_;
    std::set<std::string> refused_;

    std::mutex addressLock_;
    uint64_t nextAddress_ = uint64_t(1) << 40;
    std::map<uint64_t, std::pair<D3D12Resource*, uint64_t>> addresses_;  // base: buffer, size

    std::shared_mutex heapLock_;
    std::map<uintptr_t, D3D12DescriptorHeap*> heaps_;  // by their first entry's address
};

// The device as our class, or null for an interface of anything else.
D3D12Device* d3d12DeviceOf(ID3D12Device* device);
D3D12Resource* d3d12ResourceOf(ID3D12Resource* resource);

// Subresource index of a mip level and plane (one array slice).
inline uint32_t d3d12Subresource(uint32_t mip, uint32_t plane, uint32_t mipLevels) { return mip + plane * mipLevels; }

template <class I, class... Chain>
D3D12Child<I, Chain...>::D3D12Child(D3D12Device* device) : device_(device), id_(device->nextId()) {
    device_->AddRef();
}

template <class I, class... Chain>
D3D12Child<I, Chain...>::~D3D12Child() {
    device_->Release();
}

template <class I, class... Chain>
HRESULT D3D12Child<I, Chain...>::GetPrivateData(REFGUID, UINT*, void*) {
    return device_->notImplemented("GetPrivateData");
}

template <class I, class... Chain>
HRESULT D3D12Child<I, Chain...>::SetPrivateData(REFGUID, UINT, const void*) {
    return device_->notImplemented("SetPrivateData");
}

template <class I, class... Chain>
HRESULT D3D12Child<I, Chain...>::SetPrivateDataInterface(REFGUID, const IUnknown*) {
    return device_->notImplemented("SetPrivateDataInterface");
}

template <class I, class... Chain>
HRESULT D3D12Child<I, Chain...>::SetName(LPCWSTR) {
    return device_->notImplemented("SetName");
}

template <class I, class... Chain>
HRESULT D3D12Child<I, Chain...>::GetDevice(REFIID riid, void** out) {
    return device_->QueryInterface(riid, out);
}
