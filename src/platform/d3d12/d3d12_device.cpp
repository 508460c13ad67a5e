// The device: creation, the objects it makes, views into descriptor heaps, copyable footprints and
// the GPU virtual addresses of buffers.

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "platform/d3d12/d3d12_objects.h"

namespace {

// Atomic because one thread may set it while another creates a device.
std::atomic<bool> validationOn{false};
// One text per thread: a failure has to be read on the thread that called D3D12CreateDevice, and
// creations on other threads do not overwrite it.
thread_local std::string lastCreateError;

void reportValidation(const char* message) { d3d12Report(std::string("vulkan validation: ") + message); }

// Keeps a full mip chain at 15 levels or fewer, as 16384 is 2 to the 14th, so level numbers fit
// the 8-bit casts used for descriptors.
constexpr uint32_t MAX_TEXTURE_SIDE = 16384;
// The refusal text in CreateDescriptorHeap spells this number out, so the two have to change
// together.
constexpr uint32_t MAX_DESCRIPTORS = 1000000;
// Serves twice in reserveGpuRange: as the unit sizes are rounded up to, and as the unused gap left
// behind each range.
constexpr uint64_t ADDRESS_GRANULE = 64 * 1024;

// Only formats listed here can become textures. The third column is the bytes per texel used for
// footprints and the last is the plane count; two planes keep a format out of
// GetCopyableFootprints. The aspects decide which target flags and shader views a texture may
// have.
const D3D12FormatInfo FORMATS[] = {
    {DXGI_FORMAT_R8G8B8A8_UNORM, VK_FORMAT_R8G8B8A8_UNORM, 4, VK_IMAGE_ASPECT_COLOR_BIT, 1},
    {DXGI_FORMAT_D24_UNORM_S8_UINT, VK_FORMAT_D24_UNORM_S8_UINT, 4,
     VK_IMAGE_ASPECT_DEPTH_BIT | VK_IMAGE_ASPECT_STENCIL_BIT, 2},
};

// Hands the object out through riid, dropping the creation reference.
HRESULT handOut(IUnknown* object, REFIID riid, void** out) {
    // Without an out pointer the object is dropped again, and S_FALSE tells the caller that the
    // arguments would have worked.
    if (!out) {
        object->Release();
        return S_FALSE;
    }
    // On success QueryInterface adds the caller's own reference, which is the one left after the
    // Release. On failure that Release drops the creation reference and nothing is handed out, so
    // callers must not use the object after handOut.
    const HRESULT hr = object->QueryInterface(riid, out);
    object->Release();
    return hr;
}

const char* heapTypeName(D3D12_DESCRIPTOR_HEAP_TYPE type) {
    switch (type) {
        case D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV:
            return "cbv_srv_uav";
        case D3D12_DESCRIPTOR_HEAP_TYPE_SAMPLER:
            return "sampler";
        case D3D12_DESCRIPTOR_HEAP_TYPE_RTV:
            return "rtv";
        case D3D12_DESCRIPTOR_HEAP_TYPE_DSV:
            return "dsv";
        default:
            return "heap";
    }
}

const char* memoryHeapName(D3D12_HEAP_TYPE type) {
    switch (type) {
        case D3D12_HEAP_TYPE_DEFAULT:
            return "default";
        case D3D12_HEAP_TYPE_UPLOAD:
            return "upload";
        case D3D12_HEAP_TYPE_READBACK:
            return "readback";
        default:
            return "custom";
    }
}

// Dividing instead of masking means the alignment need not be a power of two, but it must not be
// zero. With 260 and 256: 515 / 256 is 2, giving 512; an exact 256 stays 256.
uint64_t alignUp(uint64_t value, uint64_t alignment) { return (value + alignment - 1) / alignment * alignment; }

// Counts levels until the longer side has been shifted away to zero. For 256 x 64, 256 >> 8 is
// still 1 and 256 >> 9 is 0, so the result is 9; a 1 x 1 texture has 1.
uint32_t fullMipCount(uint64_t width, uint32_t height) {
    uint32_t levels = 1;
    while ((width >> levels) > 0 || (height >> levels) > 0) ++levels;
    return levels;
}

}  // namespace

// Null means the format is not offered, which callers turn into a refusal. The pointer leads into
// the constant table, so it can be kept and is not to be freed.
const D3D12FormatInfo* d3d12Format(DXGI_FORMAT format) {
    for (const D3D12FormatInfo& f : FORMATS) {
        if (f.dxgi == format) return &f;
    }
    return nullptr;
}

// Takes effect at the next D3D12CreateDevice, which reads the flag when it makes the Vulkan
// device.
void d3d12SetValidation(bool on) { validationOn = on; }

// Empty when the last creation on this thread recorded no reason, which includes a refusal with
// E_NOINTERFACE.
std::string d3d12LastCreateError() { return lastCreateError; }

HRESULT WINAPI D3D12CreateDevice(IUnknown* adapter, D3D_FEATURE_LEVEL minimumLevel, REFIID riid, void** out) {
    // A text from an earlier attempt must not be taken for the outcome of this one.
    lastCreateError.clear();
    if (out) *out = nullptr;
    if (adapter) {
        lastCreateError = "no adapters are offered: pass none for the loader's first device";
        return E_INVALIDARG;
    }
    if (minimumLevel < D3D_FEATURE_LEVEL_11_0) {
        lastCreateError = "feature levels below 11_0 are not Direct3D 12's";
        return E_INVALIDARG;
    }
    if (minimumLevel > D3D_FEATURE_LEVEL_12_1) {
        lastCreateError = "feature levels above 12_1 are not offered";
        return DXGI_ERROR_UNSUPPORTED;
    }
    // Tested before the Vulkan device is made, so that an interface that cannot be answered does
    // not cost a device start.
    if (!d3d12Answers<ID3D12Device, ID3D12Object, IUnknown>(riid)) return E_NOINTERFACE;
    // The address of lastCreateError goes along so that a failure inside can leave its reason for
    // d3d12LastCreateError.
    std::unique_ptr<VulkanDevice> vk = VulkanDevice::create(validationOn, reportValidation, &lastCreateError);
    if (!vk) return DXGI_ERROR_UNSUPPORTED;
    return handOut(new D3D12Device(std::move(vk), nullptr), riid, out);
}

void d3d12LoadDriversEarly() { vulkanLoadDriversEarly(); }

// Makes a device with a call log and no Vulkan device behind it. Code that uses vk_ therefore has
// to cope with null, as the constructor does when it picks the name.
HRESULT d3d12CreateRecordingDevice(D3D12CallLog* log, REFIID riid, void** out) {
    if (out) *out = nullptr;
    if (!d3d12Answers<ID3D12Device, ID3D12Object, IUnknown>(riid)) return E_NOINTERFACE;
    return handOut(new D3D12Device(nullptr, log), riid, out);
}

// The dynamic cast gives null for a null pointer and for an ID3D12Device of some other
// implementation, so callers can test one result for both.
D3D12Device* d3d12DeviceOf(ID3D12Device* device) { return dynamic_cast<D3D12Device*>(device); }
D3D12Resource* d3d12ResourceOf(ID3D12Resource* resource) { return dynamic_cast<D3D12Resource*>(resource); }

// A null or foreign device gives an empty name instead of an error.
std::string d3d12AdapterName(ID3D12Device* device) {
    D3D12Device* ours = device ? d3d12DeviceOf(device) : nullptr;
    if (!ours) return "";
    return ours->adapterName();
}

// The new blob goes out with its creation reference, which the caller has to release.
HRESULT D3DCreateBlob(SIZE_T size, ID3DBlob** blob) {
    if (!blob) return E_INVALIDARG;
    *blob = new D3D12Blob(size);
    return S_OK;
}

D3D12Device::D3D12Device(std::unique_ptr<VulkanDevice> vk, D3D12CallLog* log) : vk_(std::move(vk)), log_(log) {
    // Reads the member and not the parameter, because the parameter was moved from in the
    // initialiser list and is null by now.
    adapterName_ = vk_ ? vk_->name : "recording";
}

D3D12Device::~D3D12Device() = default;  // every child is gone: the Vulkan device waits and goes

HRESULT D3D12Device::GetPrivateData(REFGUID, UINT*, void*) { return notImplemented("GetPrivateData"); }
HRESULT D3D12Device::SetPrivateData(REFGUID, UINT, const void*) { return notImplemented("SetPrivateData"); }
HRESULT D3D12Device::SetPrivateDataInterface(REFGUID, const IUnknown*) {
    return notImplemented("SetPrivateDataInterface");
}
HRESULT D3D12Device::SetName(LPCWSTR) { return notImplemented("SetName"); }

// Reports a refusal once per kind, so a call repeated every frame does not flood the report.
// "level 3 is outside the texture" and "level 12 is outside the texture" reduce to the same kind;
// only the first is reported, with its own number.
void D3D12Device::refuse(const char* call, const std::string& message) {
    // One report per kind: the same call and words whatever the numbers in them.
    std::string kind = std::string(call) + ":";
    for (char c : message) {
        if (c < '0' || c > '9') kind += c;
    }
    {
        // The lock covers just the set of kinds. It is gone before d3d12Report runs, so a slow
        // report does not hold up refusals on other threads.
        std::lock_guard<std::mutex> hold(refusedLock_);
        if (!refused_.insert(kind).second) return;
    }
    d3d12Report(std::string(call) + ": " + message);
}

// Returns the code so that a method can refuse in a single return statement; methods without an
// HRESULT ignore it and only get the report.
HRESULT D3D12Device::notImplemented(const char* method) {
    refuse(method, "not implemented by the stand-in");
    return E_NOTIMPL;
}

// Hands out address space without tying it to a buffer. The counter only moves forward here, so a
// range given up is not handed out again, and an old address does not come to mean a newer object.
uint64_t D3D12Device::reserveGpuRange(uint64_t size) {
    std::lock_guard<std::mutex> hold(addressLock_);
    const uint64_t base = nextAddress_;
    // A size of 1 advances by 65536 + 65536 = 131072, and 65537 by 131072 + 65536 = 196608. Zero
    // is treated as 1 so that two ranges cannot share a base. The gap keeps an address just past
    // one range from being the start of the next.
    nextAddress_ += alignUp(std::max<uint64_t>(size, 1), ADDRESS_GRANULE) + ADDRESS_GRANULE;
    return base;
}

// Gives a buffer its GPU address and makes it findable by resolveAddress. The map holds a plain
// pointer without a reference, so unmapAddresses has to be called before the buffer goes.
uint64_t D3D12Device::mapAddresses(D3D12Resource* buffer, uint64_t size) {
    // Has to come before the lock below: reserveGpuRange takes the same addressLock_, and a
    // std::mutex cannot be locked twice by one thread.
    const uint64_t base = reserveGpuRange(size);
    std::lock_guard<std::mutex> hold(addressLock_);
    addresses_[base] = {buffer, size};
    return base;
}

// An unknown base is ignored. Only the lookup entry goes; the address range itself stays used up.
void D3D12Device::unmapAddresses(uint64_t base) {
    std::lock_guard<std::mutex> hold(addressLock_);
    addresses_.erase(base);
}

// Finds the buffer that contains an address, not just one that starts there. With a 256-byte
// buffer at 0x10000, address 0x10040 gives that buffer and offset 64, while 0x10100 is one past
// its end and gives null.
D3D12Resource* D3D12Device::resolveAddress(uint64_t address, uint64_t* offset) {
    std::lock_guard<std::mutex> hold(addressLock_);
    // The first range that starts above the address; the one before it is the only candidate,
    // since ranges do not overlap.
    auto it = addresses_.upper_bound(address);
    if (it == addresses_.begin()) return nullptr;
    --it;
    // Compares with the size the buffer asked for, not the rounded one, so padding and gaps
    // resolve to nothing. *offset is left untouched on this path.
    if (address - it->first >= it->second.second) return nullptr;
    *offset = address - it->first;
    return it->second.first;
}

// Heaps are keyed by their first CPU address, so any handle inside one can be found with the same
// step back from upper_bound as in resolveAddress. Changes take the lock exclusively, while
// lookups share it and can run in parallel.
void D3D12Device::addHeap(D3D12DescriptorHeap* heap) {
    std::unique_lock<std::shared_mutex> hold(heapLock_);
    heaps_[heap->cpuStart()] = heap;
}

// Asks the heap for its start address, so it has to run while the heap is still intact, and before
// its memory can be reused by another.
void D3D12Device::removeHeap(D3D12DescriptorHeap* heap) {
    std::unique_lock<std::shared_mutex> hold(heapLock_);
    heaps_.erase(heap->cpuStart());
}

// Turns a CPU handle into its slot, or null if the handle lies in no heap or in one of another
// type. The lock covers only the search, so the returned pointer is good for as long as the heap
// lives.
D3D12Descriptor* D3D12Device::descriptorAt(D3D12_CPU_DESCRIPTOR_HANDLE handle, D3D12_DESCRIPTOR_HEAP_TYPE type,
                                           D3D12DescriptorHeap** heap) {
    std::shared_lock<std::shared_mutex> hold(heapLock_);
    auto it = heaps_.upper_bound(handle.ptr);
    if (it == heaps_.begin()) return nullptr;
    --it;
    // A render-target handle given where a shader view is wanted stops here, so a view cannot land
    // in the wrong kind of heap.
    if (it->second->desc().Type != type) return nullptr;
    // Set before the slot itself is checked: atCpu can still give null, so callers should test the
    // returned slot and not *heap.
    if (heap) *heap = it->second;
    return it->second->atCpu(handle.ptr);
}

// Names a handle for the log by heap and index, so that logs do not depend on memory addresses:
// "rtv 3:2" is slot 2 of the rtv heap with id 3. Unlike descriptorAt it accepts every heap type.
std::string D3D12Device::describeHandle(D3D12_CPU_DESCRIPTOR_HANDLE handle) {
    std::shared_lock<std::shared_mutex> hold(heapLock_);
    auto it = heaps_.upper_bound(handle.ptr);
    if (it != heaps_.begin()) {
        --it;
        if (D3D12Descriptor* d = it->second->atCpu(handle.ptr)) {
            return std::string(heapTypeName(it->second->desc().Type)) + " " + std::to_string(it->second->id()) + ":" +
                   std::to_string(it->second->indexOf(d));
        }
    }
    // Handles outside the known heaps are shown as raw numbers. The longest text, with 16 hex
    // digits, is 25 characters and fits.
    char text[40];
    std::snprintf(text, sizeof text, "handle 0x%zx", size_t(handle.ptr));
    return text;
}

HRESULT D3D12Device::CreateCommandQueue(const D3D12_COMMAND_QUEUE_DESC* desc, REFIID riid, void** out) {
    if (out) *out = nullptr;
    if (!desc) return E_INVALIDARG;
    if (desc->Type != D3D12_COMMAND_LIST_TYPE_DIRECT) {
        refuse("CreateCommandQueue", "only direct queues are offered, not type " + std::to_string(desc->Type));
        return E_NOTIMPL;
    }
    auto* queue = new D3D12CommandQueue(this, *desc);
    // Logged before handOut, because a refused riid or a missing out pointer releases the object
    // there and its id could no longer be read.
    logCall("CreateCommandQueue(direct) -> queue " + std::to_string(queue->id()));
    return handOut(queue, riid, out);
}

HRESULT D3D12Device::CreateCommandAllocator(D3D12_COMMAND_LIST_TYPE type, REFIID riid, void** out) {
    if (out) *out = nullptr;
    if (type != D3D12_COMMAND_LIST_TYPE_DIRECT) {
        refuse("CreateCommandAllocator", "only direct allocators are offered, not type " + std::to_string(type));
        return E_NOTIMPL;
    }
    auto* allocator = new D3D12CommandAllocator(this);
    // A half-made allocator is released here instead of going through handOut, so the caller sees
    // only the error and a null *out.
    if (!allocator->make()) {
        allocator->Release();
        return E_OUTOFMEMORY;
    }
    logCall("CreateCommandAllocator(direct) -> allocator " + std::to_string(allocator->id()));
    return handOut(allocator, riid, out);
}

HRESULT D3D12Device::CreateComputePipelineState(const D3D12_COMPUTE_PIPELINE_STATE_DESC*, REFIID, void** out) {
    // Cleared even though the call is refused, so a caller that ignores the result does not go on
    // with a stale pointer.
    if (out) *out = nullptr;
    return notImplemented("CreateComputePipelineState");
}

HRESULT D3D12Device::CreateCommandList(UINT nodeMask, D3D12_COMMAND_LIST_TYPE type, ID3D12CommandAllocator* allocator,
                                       ID3D12PipelineState* initialState, REFIID riid, void** out) {
    if (out) *out = nullptr;
    // There is a single node, which Direct3D 12 lets callers name as either 0 or 1; a mask of 2 or
    // more asks for another one.
    if (nodeMask > 1) return E_INVALIDARG;
    if (type != D3D12_COMMAND_LIST_TYPE_DIRECT) {
        refuse("CreateCommandList", "only direct lists are offered, not type " + std::to_string(type));
        return E_NOTIMPL;
    }
    // A null or foreign allocator casts to null and is refused together with one that belongs to
    // another device.
    auto* ours = dynamic_cast<D3D12CommandAllocator*>(allocator);
    if (!ours || ours->device() != this) {
        refuse("CreateCommandList", "the allocator is not one of this device");
        return E_INVALIDARG;
    }
    auto* list = new D3D12CommandList(this);
    // Written before open, so the creation comes ahead of anything open may log. A list that then
    // fails to open still leaves this line.
    logCall("CreateCommandList(allocator " + std::to_string(ours->id()) + ") -> list " + std::to_string(list->id()));
    // Direct3D 12 creates lists already recording, so the list is opened on its allocator before
    // it is handed out.
    if (!list->open(ours, initialState)) {
        list->Release();
        return E_INVALIDARG;
    }
    return handOut(list, riid, out);
}

HRESULT D3D12Device::CheckFeatureSupport(D3D12_FEATURE, void*, UINT) { return notImplemented("CheckFeatureSupport"); }

HRESULT D3D12Device::CreateDescriptorHeap(const D3D12_DESCRIPTOR_HEAP_DESC* desc, REFIID riid, void** out) {
    if (out) *out = nullptr;
    if (!desc) return E_INVALIDARG;
    const bool visible = (desc->Flags & D3D12_DESCRIPTOR_HEAP_FLAG_SHADER_VISIBLE) != 0;
    // Samplers are a valid heap type that is not offered, hence E_NOTIMPL; the type check below
    // answers unknown values with E_INVALIDARG.
    if (desc->Type == D3D12_DESCRIPTOR_HEAP_TYPE_SAMPLER) {
        refuse("CreateDescriptorHeap", "sampler heaps are not offered (static samplers are)");
        return E_NOTIMPL;
    }
    if (desc->Type != D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV && desc->Type != D3D12_DESCRIPTOR_HEAP_TYPE_RTV &&
        desc->Type != D3D12_DESCRIPTOR_HEAP_TYPE_DSV) {
        refuse("CreateDescriptorHeap", "unknown heap type " + std::to_string(desc->Type));
        return E_INVALIDARG;
    }
    if (visible && desc->Type != D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV) {
        refuse("CreateDescriptorHeap", "render-target and depth-stencil heaps cannot be shader visible");
        return E_INVALIDARG;
    }
    if (desc->NumDescriptors == 0 || desc->NumDescriptors > MAX_DESCRIPTORS) {
        refuse("CreateDescriptorHeap",
               "a heap holds 1 to 1000000 descriptors, not " + std::to_string(desc->NumDescriptors));
        return E_INVALIDARG;
    }
    // Only shader-visible heaps take GPU addresses; the others get a base of 0. The range is
    // reserved and not mapped, so resolveAddress never takes a heap address for a buffer. The
    // count is widened first so that the product is computed in 64 bits.
    const uint64_t gpuBase = visible ? reserveGpuRange(uint64_t(desc->NumDescriptors) * sizeof(D3D12Descriptor)) : 0;
    auto* heap = new D3D12DescriptorHeap(this, *desc, gpuBase);
    logCall(std::string("CreateDescriptorHeap(") + heapTypeName(desc->Type) + ", " +
            std::to_string(desc->NumDescriptors) + (visible ? ", shader visible" : "") + ") -> heap " +
            std::to_string(heap->id()));
    return handOut(heap, riid, out);
}

// The type does not matter, because every heap is an array of the same D3D12Descriptor. Callers
// step their handles by this size, so it has to match the real slot size.
UINT D3D12Device::GetDescriptorHandleIncrementSize(D3D12_DESCRIPTOR_HEAP_TYPE) { return sizeof(D3D12Descriptor); }

// Shared last step of the view methods: finds the slot and overwrites it by value. Those methods
// also come here after a refusal, with an empty view, so that the slot does not keep the
// descriptor it held before. A bad handle changes nothing.
void D3D12Device::viewOf(const char* call, D3D12_DESCRIPTOR_HEAP_TYPE heapType, D3D12_CPU_DESCRIPTOR_HANDLE handle,
                         const D3D12Descriptor& view) {
    D3D12Descriptor* slot = descriptorAt(handle, heapType);
    if (!slot) {
        refuse(call, std::string("the handle is not one of a ") + heapTypeName(heapType) + " heap of this device");
        return;
    }
    *slot = view;
}

void D3D12Device::CreateConstantBufferView(const D3D12_CONSTANT_BUFFER_VIEW_DESC* desc,
                                           D3D12_CPU_DESCRIPTOR_HANDLE handle) {
    // Starts out empty and is filled only if every check passes; an empty view is what a refused
    // call writes.
    D3D12Descriptor view{};
    if (!desc) {
        refuse("CreateConstantBufferView", "no description");
    } else if (desc->SizeInBytes % 256 != 0 || desc->SizeInBytes == 0 || desc->SizeInBytes > 65536) {
        // 256, 512 and so on up to 65536 pass. 300 fails on its remainder, while 0 has none and so
        // needs its own test.
        refuse("CreateConstantBufferView",
               "a size of " + std::to_string(desc->SizeInBytes) + " bytes is not a multiple of 256 from 256 to 65536");
    } else if (desc->BufferLocation % 256 != 0) {
        refuse("CreateConstantBufferView", "the address is not a multiple of 256");
    } else {
        uint64_t offset = 0;
        D3D12Resource* buffer = resolveAddress(desc->BufferLocation, &offset);
        // Start and end must lie in the same buffer. In one of 1024 bytes, 256 bytes at offset 768
        // end exactly at 1024 and pass; 512 bytes there would end at 1280 and are refused.
        if (!buffer || offset + desc->SizeInBytes > buffer->desc().Width) {
            refuse("CreateConstantBufferView",
                   "the " + std::to_string(desc->SizeInBytes) + " bytes at the address are not within one buffer");
        } else {
            // Keeps the buffer and offset instead of the GPU address, so reading the descriptor
            // needs no second address lookup.
            view = {buffer, offset, desc->SizeInBytes, D3D12DescriptorKind::CBV, 0, 0, 0};
        }
    }
    // The texts are built only when someone logs, since describeHandle takes the heap lock and
    // searches. A refused view is logged as "nothing".
    if (logging()) {
        std::string where = view.resource ? "resource " + std::to_string(view.resource->id()) + " + " +
                                                std::to_string(view.offset) + ", " + std::to_string(view.size)
                                          : std::string("nothing");
        logCall("CreateConstantBufferView(" + where + ", " + describeHandle(handle) + ")");
    }
    viewOf("CreateConstantBufferView", D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV, handle, view);
}

void D3D12Device::CreateShaderResourceView(ID3D12Resource* resource, const D3D12_SHADER_RESOURCE_VIEW_DESC* desc,
                                           D3D12_CPU_DESCRIPTOR_HANDLE handle) {
    D3D12Descriptor view{};
    D3D12Resource* texture = resource ? d3d12ResourceOf(resource) : nullptr;
    // A null resource and one of another implementation both arrive here as a null texture.
    if (!texture || texture->isBuffer()) {
        refuse("CreateShaderResourceView", "only views of textures are offered");
    } else {
        // Without a description the view covers all levels in the texture's own format.
        uint32_t first = 0, count = texture->mipLevels();
        DXGI_FORMAT format = texture->desc().Format;
        // A flag instead of early returns, so that a refused view still reaches the log and viewOf
        // below.
        bool ok = true;
        if (desc) {
            if (desc->ViewDimension != D3D12_SRV_DIMENSION_TEXTURE2D) {
                refuse("CreateShaderResourceView",
                       "only 2D texture views are offered, not dimension " + std::to_string(desc->ViewDimension));
                ok = false;
            } else if (desc->Shader4ComponentMapping != D3D12_DEFAULT_SHADER_4_COMPONENT_MAPPING) {
                refuse("CreateShaderResourceView", "only the default component mapping is offered");
                ok = false;
            } else if (desc->Format != DXGI_FORMAT_UNKNOWN && desc->Format != format) {
                refuse("CreateShaderResourceView", "a view of format " + std::to_string(desc->Format) +
                                                       " of a texture of format " + std::to_string(format));
                ok = false;
            }
            first = desc->Texture2D.MostDetailedMip;
            // All ones means every level from the first on: of 9 levels, starting at 3 gives 6.
            // The min keeps the unsigned subtraction from wrapping: starting at 12 gives 9 - 9 =
            // 0, which the next check refuses.
            count = desc->Texture2D.MipLevels == UINT(-1) ? texture->mipLevels() - std::min(first, texture->mipLevels())
                                                          : desc->Texture2D.MipLevels;
        }
        // With 9 levels, 2 levels from 7 end at 9 and pass, while 3 from 7 would end at 10. An
        // empty view is refused too.
        if (ok && (count == 0 || first + count > texture->mipLevels())) {
            refuse("CreateShaderResourceView", "levels " + std::to_string(first) + " to " +
                                                   std::to_string(first + count) + " are outside the texture");
            ok = false;
        }
        // Asks for the colour aspect, which the depth-stencil format in FORMATS lacks. It is a
        // test of its own, so a call can be refused for its levels and for this.
        if (!(texture->format()->aspects & VK_IMAGE_ASPECT_COLOR_BIT)) {
            refuse("CreateShaderResourceView", "views of depth-stencil textures are not offered");
            ok = false;
        }
        // The narrowing casts hold because CreateCommittedResource allows at most 15 levels and
        // the two formats in the table have the values 28 and 45.
        if (ok) view = {texture, 0, 0, D3D12DescriptorKind::SRV, uint8_t(first), uint8_t(count), uint8_t(format)};
    }
    if (logging()) {
        logCall("CreateShaderResourceView(" +
                (view.resource ? "resource " + std::to_string(view.resource->id()) : std::string("nothing")) + ", " +
                describeHandle(handle) + ")");
    }
    viewOf("CreateShaderResourceView", D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV, handle, view);
}

void D3D12Device::CreateUnorderedAccessView(ID3D12Resource*, ID3D12Resource*, const D3D12_UNORDERED_ACCESS_VIEW_DESC*,
                                            D3D12_CPU_DESCRIPTOR_HANDLE) {
    notImplemented("CreateUnorderedAccessView");
}

void D3D12Device::CreateRenderTargetView(ID3D12Resource* resource, const D3D12_RENDER_TARGET_VIEW_DESC* desc,
                                         D3D12_CPU_DESCRIPTOR_HANDLE handle) {
    D3D12Descriptor view{};
    D3D12Resource* texture = resource ? d3d12ResourceOf(resource) : nullptr;
    // The flag has to be given when the texture is created; it cannot be added by a view.
    if (!texture || texture->isBuffer() || !(texture->desc().Flags & D3D12_RESOURCE_FLAG_ALLOW_RENDER_TARGET)) {
        refuse("CreateRenderTargetView", "only textures made with ALLOW_RENDER_TARGET are targets");
    } else if (desc && (desc->ViewDimension != D3D12_RTV_DIMENSION_TEXTURE2D ||
                        (desc->Format != DXGI_FORMAT_UNKNOWN && desc->Format != texture->desc().Format))) {
        refuse("CreateRenderTargetView", "only 2D views in the texture's format are offered");
    } else if (desc && desc->Texture2D.MipSlice >= texture->mipLevels()) {
        // Levels count from 0, so a texture with 4 levels accepts slices 0 to 3.
        refuse("CreateRenderTargetView",
               "level " + std::to_string(desc->Texture2D.MipSlice) + " is outside the texture");
    } else {
        // No description means the top level. A target view covers exactly one level, hence the
        // fixed 1 below.
        const uint32_t mip = desc ? desc->Texture2D.MipSlice : 0;
        view = {texture, 0, 0, D3D12DescriptorKind::RTV, uint8_t(mip), 1, uint8_t(texture->desc().Format)};
    }
    if (logging()) {
        logCall("CreateRenderTargetView(" +
                (view.resource ? "resource " + std::to_string(view.resource->id()) : std::string("nothing")) + ", " +
                describeHandle(handle) + ")");
    }
    // Reached after a refusal as well, to empty the slot; the type given here limits the call to
    // rtv heaps.
    viewOf("CreateRenderTargetView", D3D12_DESCRIPTOR_HEAP_TYPE_RTV, handle, view);
}

void D3D12Device::CreateDepthStencilView(ID3D12Resource* resource, const D3D12_DEPTH_STENCIL_VIEW_DESC* desc,
                                         D3D12_CPU_DESCRIPTOR_HANDLE handle) {
    D3D12Descriptor view{};
    D3D12Resource* texture = resource ? d3d12ResourceOf(resource) : nullptr;
    if (!texture || texture->isBuffer() || !(texture->desc().Flags & D3D12_RESOURCE_FLAG_ALLOW_DEPTH_STENCIL)) {
        refuse("CreateDepthStencilView", "only textures made with ALLOW_DEPTH_STENCIL are depth targets");
    } else if (desc && (desc->ViewDimension != D3D12_DSV_DIMENSION_TEXTURE2D || desc->Flags != D3D12_DSV_FLAG_NONE ||
                        (desc->Format != DXGI_FORMAT_UNKNOWN && desc->Format != texture->desc().Format))) {
        // Read-only depth or stencil flags end up here too, as any flag other than NONE is
        // refused.
        refuse("CreateDepthStencilView", "only writable 2D views in the texture's format are offered");
    } else if (desc && desc->Texture2D.MipSlice >= texture->mipLevels()) {
        refuse("CreateDepthStencilView",
               "level " + std::to_string(desc->Texture2D.MipSlice) + " is outside the texture");
    } else {
        const uint32_t mip = desc ? desc->Texture2D.MipSlice : 0;
        // The view keeps a plain pointer to the texture and takes no reference in this method.
        view = {texture, 0, 0, D3D12DescriptorKind::DSV, uint8_t(mip), 1, uint8_t(texture->desc().Format)};
    }
    if (logging()) {
        logCall("CreateDepthStencilView(" +
                (view.resource ? "resource " + std::to_string(view.resource->id()) : std::string("nothing")) + ", " +
                describeHandle(handle) + ")");
    }
    viewOf("CreateDepthStencilView", D3D12_DESCRIPTOR_HEAP_TYPE_DSV, handle, view);
}

void D3D12Device::CreateSampler(const D3D12_SAMPLER_DESC*, D3D12_CPU_DESCRIPTOR_HANDLE) {
    notImplemented("CreateSampler");
}

void D3D12Device::CopyDescriptors(UINT, const D3D12_CPU_DESCRIPTOR_HANDLE*, const UINT*, UINT,
                                  const D3D12_CPU_DESCRIPTOR_HANDLE*, const UINT*, D3D12_DESCRIPTOR_HEAP_TYPE) {
    // Nothing is copied, so the destination slots keep what they held.
    notImplemented("CopyDescriptors");
}

void D3D12Device::CopyDescriptorsSimple(UINT, D3D12_CPU_DESCRIPTOR_HANDLE, D3D12_CPU_DESCRIPTOR_HANDLE,
                                        D3D12_DESCRIPTOR_HEAP_TYPE) {
    notImplemented("CopyDescriptorsSimple");
}

D3D12_RESOURCE_ALLOCATION_INFO D3D12Device::GetResourceAllocationInfo(UINT, UINT, const D3D12_RESOURCE_DESC*) {
    notImplemented("GetResourceAllocationInfo");
    // A size of all ones is how Direct3D 12 itself signals a failure of this call, so callers that
    // check for it notice.
    return {UINT64(-1), 0};
}

D3D12_HEAP_PROPERTIES D3D12Device::GetCustomHeapProperties(UINT, D3D12_HEAP_TYPE) {
    notImplemented("GetCustomHeapProperties");
    return {};
}

// Checks the heap, then the samples, then the rules of the resource's dimension, and only then
// creates anything, so the refusals have nothing to undo. The clear value is accepted and ignored.
HRESULT D3D12Device::CreateCommittedResource(const D3D12_HEAP_PROPERTIES* heap, D3D12_HEAP_FLAGS heapFlags,
                                             const D3D12_RESOURCE_DESC* descIn, D3D12_RESOURCE_STATES initialState,
                                             const D3D12_CLEAR_VALUE*, REFIID riid, void** out) {
    if (out) *out = nullptr;
    const char* call = "CreateCommittedResource";
    if (!heap || !descIn) return E_INVALIDARG;
    const D3D12_HEAP_TYPE type = heap->Type;
    if (type != D3D12_HEAP_TYPE_DEFAULT && type != D3D12_HEAP_TYPE_UPLOAD && type != D3D12_HEAP_TYPE_READBACK) {
        refuse(call, "only default, upload and readback heaps are offered, not type " + std::to_string(type));
        return E_INVALIDARG;
    }
    // ALLOW_ALL_BUFFERS_AND_TEXTURES is zero, so CREATE_NOT_ZEROED is the one bit let through. It
    // is accepted without being passed on.
    if (heapFlags & ~(D3D12_HEAP_FLAG_ALLOW_ALL_BUFFERS_AND_TEXTURES | D3D12_HEAP_FLAG_CREATE_NOT_ZEROED)) {
        refuse(call, "heap flags are not offered");
        return E_INVALIDARG;
    }
    // A copy, because a level count of 0 is replaced below and the caller's description is const.
    D3D12_RESOURCE_DESC desc = *descIn;
    if (desc.SampleDesc.Count != 1 || desc.SampleDesc.Quality != 0) {
        refuse(call, "only one sample is offered");
        return E_INVALIDARG;
    }
    const UINT64 targetFlags = D3D12_RESOURCE_FLAG_ALLOW_RENDER_TARGET | D3D12_RESOURCE_FLAG_ALLOW_DEPTH_STENCIL;
    if (desc.Dimension == D3D12_RESOURCE_DIMENSION_BUFFER) {
        // For a buffer only the width carries information; the other fields have to hold the fixed
        // values Direct3D 12 asks for.
        if (desc.Width == 0 || desc.Height != 1 || desc.DepthOrArraySize != 1 || desc.MipLevels != 1 ||
            desc.Format != DXGI_FORMAT_UNKNOWN || (desc.Flags & targetFlags)) {
            refuse(call,
                   "a buffer has a width of 1 byte or more, height, depth and levels 1, no format and no "
                   "target flags");
            return E_INVALIDARG;
        }
    } else if (desc.Dimension == D3D12_RESOURCE_DIMENSION_TEXTURE2D) {
        const D3D12FormatInfo* format = d3d12Format(desc.Format);
        if (!format) {
            refuse(call, "textures of format " + std::to_string(desc.Format) + " are not offered");
            return E_INVALIDARG;
        }
        // Upload and readback memory is for buffers; texel data travels through them in the layout
        // GetCopyableFootprints gives.
        if (type != D3D12_HEAP_TYPE_DEFAULT) {
            refuse(call, "textures live in the default heap");
            return E_INVALIDARG;
        }
        // Comes before fullMipCount on purpose: bounded sides keep its shifts small and its result
        // at 15 or less.
        if (desc.Width == 0 || desc.Width > MAX_TEXTURE_SIDE || desc.Height == 0 || desc.Height > MAX_TEXTURE_SIDE ||
            desc.DepthOrArraySize != 1) {
            refuse(call, "a texture of " + std::to_string(desc.Width) + " x " + std::to_string(desc.Height) + " x " +
                             std::to_string(desc.DepthOrArraySize) + " is not offered");
            return E_INVALIDARG;
        }
        const uint32_t full = fullMipCount(desc.Width, desc.Height);
        // 0 asks for the full chain, so 256 x 64 becomes 9 levels. It is stored back so that the
        // resource, its views and the log all see the real count.
        if (desc.MipLevels == 0) desc.MipLevels = UINT16(full);
        if (desc.MipLevels > full) {
            refuse(call, std::to_string(desc.MipLevels) + " levels are more than the size has");
            return E_INVALIDARG;
        }
        const bool depth = (format->aspects & VK_IMAGE_ASPECT_DEPTH_BIT) != 0;
        // Each target flag is tied to its kind of format. A texture with neither flag passes, and
        // one with both is refused whatever its format.
        if (((desc.Flags & D3D12_RESOURCE_FLAG_ALLOW_RENDER_TARGET) && depth) ||
            ((desc.Flags & D3D12_RESOURCE_FLAG_ALLOW_DEPTH_STENCIL) && !depth)) {
            refuse(call, "colour targets need a colour format, depth targets a depth format");
            return E_INVALIDARG;
        }
        if (desc.Layout != D3D12_TEXTURE_LAYOUT_UNKNOWN) {
            refuse(call, "textures have the unknown layout");
            return E_INVALIDARG;
        }
    } else {
        refuse(call, "only buffers and 2D textures are offered, not dimension " + std::to_string(desc.Dimension));
        return E_INVALIDARG;
    }
    auto* resource = new D3D12Resource(this, type, desc, initialState);
    // A failure to make the resource is answered as out of memory, and the Release drops the
    // creation reference so that nothing leaks.
    if (!resource->make()) {
        resource->Release();
        return E_OUTOFMEMORY;
    }
    // Formats only when logging. The level count printed is the one filled in above, so a request
    // for 0 levels shows the full number.
    if (logging()) {
        char text[200];
        if (resource->isBuffer()) {
            std::snprintf(text, sizeof text,
                          "CreateCommittedResource(%s, buffer %" PRIu64 ", state 0x%x) -> resource %u",
                          memoryHeapName(type), uint64_t(desc.Width), unsigned(initialState), resource->id());
        } else {
            std::snprintf(text, sizeof text,
                          "CreateCommittedResource(%s, texture %" PRIu64
                          "x%u levels %u format %d flags 0x%x, state "
                          "0x%x) -> resource %u",
                          memoryHeapName(type), uint64_t(desc.Width), desc.Height, desc.MipLevels, int(desc.Format),
                          unsigned(desc.Flags), unsigned(initialState), resource->id());
        }
        logCall(text);
    }
    return handOut(resource, riid, out);
}

HRESULT D3D12Device::CreateHeap(const D3D12_HEAP_DESC*, REFIID, void** out) {
    if (out) *out = nullptr;
    return notImplemented("CreateHeap");
}

HRESULT D3D12Device::CreatePlacedResource(ID3D12Heap*, UINT64, const D3D12_RESOURCE_DESC*, D3D12_RESOURCE_STATES,
                                          const D3D12_CLEAR_VALUE*, REFIID, void** out) {
    if (out) *out = nullptr;
    return notImplemented("CreatePlacedResource");
}

HRESULT D3D12Device::CreateReservedResource(const D3D12_RESOURCE_DESC*, D3D12_RESOURCE_STATES, const D3D12_CLEAR_VALUE*,
                                            REFIID, void** out) {
    if (out) *out = nullptr;
    return notImplemented("CreateReservedResource");
}

HRESULT D3D12Device::CreateSharedHandle(ID3D12DeviceChild*, const SECURITY_ATTRIBUTES*, DWORD, LPCWSTR, HANDLE*) {
    return notImplemented("CreateSharedHandle");
}

HRESULT D3D12Device::OpenSharedHandle(HANDLE, REFIID, void**) { return notImplemented("OpenSharedHandle"); }

HRESULT D3D12Device::OpenSharedHandleByName(LPCWSTR, DWORD, HANDLE*) {
    return notImplemented("OpenSharedHandleByName");
}

HRESULT D3D12Device::MakeResident(UINT, ID3D12Pageable* const*) { return S_OK; }  // everything always is
// Does nothing, the counterpart of MakeResident: no memory is given back, so evicted objects can
// be used without being made resident again.
HRESULT D3D12Device::Evict(UINT, ID3D12Pageable* const*) { return S_OK; }

HRESULT D3D12Device::CreateFence(UINT64 initialValue, D3D12_FENCE_FLAGS flags, REFIID riid, void** out) {
    if (out) *out = nullptr;
    if (flags != D3D12_FENCE_FLAG_NONE) {
        refuse("CreateFence", "shared fences are not offered");
        return E_INVALIDARG;
    }
    // The core is shared, so it can outlive the D3D12Fence if something else still holds it when
    // the caller releases the fence.
    auto core = std::make_shared<D3D12FenceCore>(this);
    // No fence object exists yet, so on failure the shared pointer cleans up and there is nothing
    // to release.
    if (!core->make(initialValue)) return E_OUTOFMEMORY;
    auto* fence = new D3D12Fence(this, std::move(core));
    logCall("CreateFence(" + std::to_string(initialValue) + ") -> fence " + std::to_string(fence->id()));
    return handOut(fence, riid, out);
}

// A fixed answer: it does not look at the state of the Vulkan device.
HRESULT D3D12Device::GetDeviceRemovedReason() { return S_OK; }

// Works out where each mip level lies in a buffer used for copies. It only calculates from the
// description, so no resource need exist, and each output may be null if the caller does not want
// it.
void D3D12Device::GetCopyableFootprints(const D3D12_RESOURCE_DESC* desc, UINT firstSubresource, UINT subresourceCount,
                                        UINT64 baseOffset, D3D12_PLACED_SUBRESOURCE_FOOTPRINT* layouts, UINT* rowCounts,
                                        UINT64* rowSizes, UINT64* totalBytes) {
    // Fills every requested output with all ones, Direct3D 12's sign of failure here, as the
    // method has no result to return. Callers thus never read leftover numbers as a layout.
    auto fail = [&](const std::string& why) {
        refuse("GetCopyableFootprints", why);
        for (UINT i = 0; i < subresourceCount; ++i) {
            if (layouts) layouts[i] = {UINT64(-1), {}};
            if (rowCounts) rowCounts[i] = UINT(-1);
            if (rowSizes) rowSizes[i] = UINT64(-1);
        }
        if (totalBytes) *totalBytes = UINT64(-1);
    };
    if (!desc) return fail("no description");
    if (desc->Dimension == D3D12_RESOURCE_DIMENSION_BUFFER) {
        // A buffer is one row. At 1000 bytes the pitch is rounded up to 1024, while the row size
        // and the total stay 1000. The base offset is passed on without aligning it.
        if (firstSubresource != 0 || subresourceCount != 1) return fail("a buffer has one subresource");
        if (layouts)
            layouts[0] = {baseOffset, {DXGI_FORMAT_UNKNOWN, UINT(desc->Width), 1, 1, UINT(alignUp(desc->Width, 256))}};
        if (rowCounts) rowCounts[0] = 1;
        if (rowSizes) rowSizes[0] = desc->Width;
        if (totalBytes) *totalBytes = desc->Width;
        return;
    }
    const D3D12FormatInfo* format = d3d12Format(desc->Format);
    if (desc->Dimension != D3D12_RESOURCE_DIMENSION_TEXTURE2D || !format || desc->DepthOrArraySize != 1)
        return fail("only 2D textures of the offered formats have footprints here");
    // With two planes, depth and stencil would be separate subresources, which the loop below,
    // counting mip levels only, does not cover.
    if (format->planes != 1) return fail("footprints of depth-stencil textures are not offered");
    const uint32_t levels = desc->MipLevels ? desc->MipLevels : fullMipCount(desc->Width, desc->Height);
    // Widened to 64 bits so that a huge first subresource cannot wrap the sum round to a small one
    // that passes.
    if (uint64_t(firstSubresource) + subresourceCount > levels) return fail("subresources past the texture's levels");
    // Texture data must start on a multiple of 512, so a base offset of 100 puts the first level
    // at 512.
    uint64_t offset = alignUp(baseOffset, D3D12_TEXTURE_DATA_PLACEMENT_ALIGNMENT);
    uint64_t total = 0;
    // For a 100 x 50 RGBA8 texture from offset 0, level 0 has rows of 400 bytes at a pitch of 512
    // and ends at 512 * 49 + 400 = 25488. Level 1 then starts at 25600 with rows of 200 bytes at a
    // pitch of 256 and ends at 25600 + 256 * 24 + 200 = 31944, the total for both.
    for (UINT i = 0; i < subresourceCount; ++i) {
        const uint32_t level = firstSubresource + i;
        // A side that has shrunk to zero still counts as 1: an 8 x 2 texture is 2 x 1 at level 2,
        // although 2 >> 2 is 0.
        const uint32_t width = std::max<uint32_t>(uint32_t(desc->Width >> level), 1);
        const uint32_t height = std::max<uint32_t>(desc->Height >> level, 1);
        const uint64_t rowSize = uint64_t(width) * format->bytes;
        const uint64_t pitch = alignUp(rowSize, D3D12_TEXTURE_DATA_PITCH_ALIGNMENT);
        if (layouts) layouts[i] = {offset, {desc->Format, width, height, 1, UINT(pitch)}};
        if (rowCounts) rowCounts[i] = height;
        if (rowSizes) rowSizes[i] = rowSize;
        // The last row needs no padding after it.
        const uint64_t end = offset + pitch * (height - 1) + rowSize;
        // Overwritten on every pass, so the last level's end decides. Measured from the caller's
        // base offset, it includes the padding in front: from base 100, the first 412 bytes are
        // padding. With no subresources it stays 0.
        total = end - baseOffset;
        offset = alignUp(end, D3D12_TEXTURE_DATA_PLACEMENT_ALIGNMENT);
    }
    if (totalBytes) *totalBytes = total;
}

HRESULT D3D12Device::CreateQueryHeap(const D3D12_QUERY_HEAP_DESC*, REFIID, void** out) {
    if (out) *out = nullptr;
    return notImplemented("CreateQueryHeap");
}

HRESULT D3D12Device::SetStablePowerState(BOOL) { return notImplemented("SetStablePowerState"); }

HRESULT D3D12Device::CreateCommandSignature(const D3D12_COMMAND_SIGNATURE_DESC*, ID3D12RootSignature*, REFIID,
                                            void** out) {
    if (out) *out = nullptr;
    return notImplemented("CreateCommandSignature");
}

void D3D12Device::GetResourceTiling(ID3D12Resource*, UINT*, D3D12_PACKED_MIP_INFO*, D3D12_TILE_SHAPE*, UINT*, UINT,
                                    D3D12_SUBRESOURCE_TILING*) {
    // Writes none of its outputs, so callers find their variables as they left them.
    notImplemented("GetResourceTiling");
}

// The same zero for every device, so it cannot be used to tell adapters apart.
LUID D3D12Device::GetAdapterLuid() { return {0, 0}; }
