// Committed resources (buffers and 2D textures) and descriptor heaps.

#include "platform/d3d12/d3d12_objects.h"

namespace {

// Heap types other than upload and readback, custom heaps included, are given device memory.
VulkanMemoryKind memoryKind(D3D12_HEAP_TYPE type) {
    switch (type) {
        case D3D12_HEAP_TYPE_UPLOAD:
            return VulkanMemoryKind::UPLOAD;
        case D3D12_HEAP_TYPE_READBACK:
            return VulkanMemoryKind::READBACK;
        default:
            return VulkanMemoryKind::DEVICE;
    }
}

}  // namespace

// A buffer has a single state. A texture has one for each mip level of each plane, all starting as
// initialState: 4 mips of a two-plane depth-stencil format give 8. MipLevels must be the real
// count by now, since 0 would leave the texture without states.
D3D12Resource::D3D12Resource(D3D12Device* device, D3D12_HEAP_TYPE heapType, const D3D12_RESOURCE_DESC& desc,
                             D3D12_RESOURCE_STATES initialState)
    : D3D12Child(device), heapType_(heapType), desc_(desc) {
    uint32_t subresources = 1;
    if (!isBuffer()) {
        format_ = d3d12Format(desc.Format);
        subresources = desc.MipLevels * format_->planes;
    }
    states.assign(subresources, initialState);
}

// Halves the width per level, rounding down but not below 1: a width of 5 gives 5, 2, 1, 1.
uint32_t D3D12Resource::levelWidth(uint32_t level) const {
    const uint64_t w = desc_.Width >> level;
    return w ? uint32_t(w) : 1;
}

uint32_t D3D12Resource::levelHeight(uint32_t level) const {
    const uint32_t h = desc_.Height >> level;
    return h ? h : 1;
}

// Creates the buffer or image first, because its memory requirements come from the created object,
// then allocates, binds and, for upload and readback buffers, maps. After a failure the handles
// made so far stay in the members, where the destructor picks them up.
bool D3D12Resource::make() {
    // Done before the Vulkan check, so a buffer has its address range with or without a device.
    if (isBuffer()) gpuAddress_ = device_->mapAddresses(this, desc_.Width);
    VulkanDevice* vk = device_->vk();
    if (!vk) {
        // These zeroed bytes take the place of mapped memory, so that Map has something to return.
        if (isBuffer() && heapType_ != D3D12_HEAP_TYPE_DEFAULT) cpuBytes_.assign(size_t(desc_.Width), 0);
        return true;
    }
    VkMemoryRequirements requirements;
    if (isBuffer()) {
        auto info = vulkanInfo<VkBufferCreateInfo>(VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO);
        info.size = desc_.Width;
        // Vulkan fixes a buffer's uses at creation, while a D3D12 description does not say whether
        // it will hold vertices, indices or constants, so a buffer gets the whole set.
        info.usage = VK_BUFFER_USAGE_TRANSFER_SRC_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT |
                     VK_BUFFER_USAGE_VERTEX_BUFFER_BIT | VK_BUFFER_USAGE_INDEX_BUFFER_BIT |
                     VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT;
        info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
        if (vkCreateBuffer(vk->device, &info, nullptr, &buffer) != VK_SUCCESS) {
            buffer = VK_NULL_HANDLE;
            device_->refuse("CreateCommittedResource",
                            "Vulkan made no buffer of " + std::to_string(desc_.Width) + " bytes");
            return false;
        }
        vkGetBufferMemoryRequirements(vk->device, buffer, &requirements);
    } else {
        const VkFormatFeatureFlags features = vk->formatFeatures(format_->vk);
        auto info = vulkanInfo<VkImageCreateInfo>(VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO);
        info.imageType = VK_IMAGE_TYPE_2D;
        info.format = format_->vk;
        info.extent = {uint32_t(desc_.Width), desc_.Height, 1};
        info.mipLevels = desc_.MipLevels;
        info.arrayLayers = 1;
        info.samples = VK_SAMPLE_COUNT_1_BIT;
        info.tiling = VK_IMAGE_TILING_OPTIMAL;
        info.usage = VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT;
        // Sampling is requested only where the format supports it, as an image may not be created
        // with a usage its format lacks.
        if ((features & VK_FORMAT_FEATURE_SAMPLED_IMAGE_BIT) &&
            !(desc_.Flags & D3D12_RESOURCE_FLAG_DENY_SHADER_RESOURCE))
            info.usage |= VK_IMAGE_USAGE_SAMPLED_BIT;
        if (desc_.Flags & D3D12_RESOURCE_FLAG_ALLOW_RENDER_TARGET) info.usage |= VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT;
        if (desc_.Flags & D3D12_RESOURCE_FLAG_ALLOW_DEPTH_STENCIL)
            info.usage |= VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT;
        info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
        info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
        if (vkCreateImage(vk->device, &info, nullptr, &image) != VK_SUCCESS) {
            image = VK_NULL_HANDLE;
            device_->refuse("CreateCommittedResource", "Vulkan made no texture of " + std::to_string(desc_.Width) +
                                                           " x " + std::to_string(desc_.Height));
            return false;
        }
        vkGetImageMemoryRequirements(vk->device, image, &requirements);
    }
    if (!vk->allocate(requirements, memoryKind(heapType_), &memory_, &coherent_)) {
        memory_ = VK_NULL_HANDLE;
        device_->refuse("CreateCommittedResource", "no memory for " + std::to_string(requirements.size) + " bytes");
        return false;
    }
    const VkResult bound = isBuffer() ? vkBindBufferMemory(vk->device, buffer, memory_, 0)
                                      : vkBindImageMemory(vk->device, image, memory_, 0);
    if (bound != VK_SUCCESS) return false;
    // The mapping is made once and kept for the resource's life; Map and Unmap merely count and
    // keep the caches in step.
    if (isBuffer() && heapType_ != D3D12_HEAP_TYPE_DEFAULT) {
        void* at = nullptr;
        if (vkMapMemory(vk->device, memory_, 0, VK_WHOLE_SIZE, 0, &at) != VK_SUCCESS) return false;
        mapped_ = static_cast<uint8_t*>(at);
    }
    // Comes after the binding, because an image cannot be used before it has memory.
    if (image) vk->initImage(image, format_->aspects);
    return true;
}

D3D12Resource::~D3D12Resource() {
    if (isBuffer()) device_->unmapAddresses(gpuAddress_);
    // The objects are retired together instead of destroyed here, since commands already submitted
    // may still use them.
    if (VulkanDevice* vk = device_->vk()) {
        VulkanGarbage garbage;
        garbage.buffer = buffer;
        garbage.image = image;
        garbage.memory = memory_;  // unmapped with its freeing
        for (const View& v : views_) garbage.views.push_back(v.view);
        vk->retire(std::move(garbage));
    }
}

// Returns the view already made for the same kind and mip range, or makes one and keeps it until
// the resource goes. viewLock_ is held over both search and creation, otherwise two threads could
// add the same view twice. A failed creation is not stored, so a later call tries again.
VkImageView D3D12Resource::view(D3D12DescriptorKind kind, uint32_t firstMip, uint32_t mipCount) {
    VulkanDevice* vk = device_->vk();
    if (!vk || !image) return VK_NULL_HANDLE;
    std::lock_guard<std::mutex> hold(viewLock_);
    for (const View& v : views_) {
        if (v.kind == kind && v.firstMip == firstMip && v.mipCount == mipCount) return v.view;
    }
    auto info = vulkanInfo<VkImageViewCreateInfo>(VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO);
    info.image = image;
    info.viewType = VK_IMAGE_VIEW_TYPE_2D;
    info.format = format_->vk;
    // Shaders read colour only; a depth target is both of its planes.
    const VkImageAspectFlags aspects =
        kind == D3D12DescriptorKind::DSV ? format_->aspects : (format_->aspects & VK_IMAGE_ASPECT_COLOR_BIT);
    info.subresourceRange = {aspects, firstMip, mipCount, 0, 1};
    VkImageView made = VK_NULL_HANDLE;
    if (vkCreateImageView(vk->device, &info, nullptr, &made) != VK_SUCCESS) return VK_NULL_HANDLE;
    views_.push_back({kind, firstMip, mipCount, made});
    return made;
}

// Hands out the same pointer on each successful call. What a call adds is a count for Unmap to
// take back and, on memory that is not coherent, an invalidation that lets the CPU see what the
// GPU wrote.
HRESULT D3D12Resource::Map(UINT subresource, const D3D12_RANGE* readRange, void** data) {
    if (data) *data = nullptr;
    if (!isBuffer() || heapType_ == D3D12_HEAP_TYPE_DEFAULT) {
        device_->refuse("Map", "only buffers of upload and readback heaps can be mapped");
        return E_INVALIDARG;
    }
    if (subresource != 0) {
        device_->refuse("Map", "a buffer has only subresource 0, not " + std::to_string(subresource));
        return E_INVALIDARG;
    }
    uint8_t* bytes = mapped_ ? mapped_ : cpuBytes_.data();
    // A null range means the CPU may read everything. An empty one, such as {0, 0}, promises no
    // reads and saves the invalidation.
    const bool reads = !readRange || readRange->End > readRange->Begin;
    if (!coherent_ && reads && device_->vk()) {
        // Covers the whole allocation, because a smaller range would have to be aligned to the
        // device's nonCoherentAtomSize.
        VkMappedMemoryRange range{VK_STRUCTURE_TYPE_MAPPED_MEMORY_RANGE, nullptr, memory_, 0, VK_WHOLE_SIZE};
        vkInvalidateMappedMemoryRanges(device_->vk()->device, 1, &range);
    }
    ++mapCount_;
    if (device_->logging()) device_->logCall("Map(resource " + std::to_string(id()) + ")");
    if (data) *data = bytes;
    return S_OK;
}

// Maps nest: two of them take two Unmaps, and a third is refused. As with reading, a null range
// counts as everything written, and an empty one as nothing, which skips the flush.
void D3D12Resource::Unmap(UINT subresource, const D3D12_RANGE* writtenRange) {
    if (subresource != 0 || mapCount_ == 0) {
        device_->refuse("Unmap", "the resource is not mapped");
        return;
    }
    --mapCount_;
    const bool wrote = !writtenRange || writtenRange->End > writtenRange->Begin;
    if (!coherent_ && wrote && device_->vk()) {
        VkMappedMemoryRange range{VK_STRUCTURE_TYPE_MAPPED_MEMORY_RANGE, nullptr, memory_, 0, VK_WHOLE_SIZE};
        vkFlushMappedMemoryRanges(device_->vk()->device, 1, &range);
    }
    if (device_->logging()) device_->logCall("Unmap(resource " + std::to_string(id()) + ")");
}

HRESULT D3D12Resource::WriteToSubresource(UINT, const D3D12_BOX*, const void*, UINT, UINT) {
    return device_->notImplemented("WriteToSubresource");
}

HRESULT D3D12Resource::ReadFromSubresource(void*, UINT, UINT, UINT, const D3D12_BOX*) {
    return device_->notImplemented("ReadFromSubresource");
}

HRESULT D3D12Resource::GetHeapProperties(D3D12_HEAP_PROPERTIES* properties, D3D12_HEAP_FLAGS* flags) {
    // The two ones are the creation and visible node masks, naming the first GPU node.
    if (properties) *properties = {heapType_, D3D12_CPU_PAGE_PROPERTY_UNKNOWN, D3D12_MEMORY_POOL_UNKNOWN, 1, 1};
    if (flags) *flags = D3D12_HEAP_FLAG_NONE;
    return S_OK;
}

// entries_ gets its full size here, one entry per descriptor. The device is given this heap's
// address, so the destructor has to take it back or the device would be left with a dangling
// pointer.
D3D12DescriptorHeap::D3D12DescriptorHeap(D3D12Device* device, const D3D12_DESCRIPTOR_HEAP_DESC& desc, uint64_t gpuBase)
    : D3D12Child(device), desc_(desc), entries_(desc.NumDescriptors), gpuBase_(gpuBase) {
    device_->addHeap(this);
}

D3D12DescriptorHeap::~D3D12DescriptorHeap() { device_->removeHeap(this); }

D3D12_CPU_DESCRIPTOR_HANDLE D3D12DescriptorHeap::GetCPUDescriptorHandleForHeapStart() { return {cpuStart()}; }

D3D12_GPU_DESCRIPTOR_HANDLE D3D12DescriptorHeap::GetGPUDescriptorHandleForHeapStart() { return {gpuBase_}; }

// Turns a handle into its entry, or null if it lies before the heap, between two entries or past
// the end. In a heap of 4 descriptors, an offset of 3 * sizeof(D3D12Descriptor) is the last entry
// and 4 * sizeof(D3D12Descriptor) gives null.
D3D12Descriptor* D3D12DescriptorHeap::atCpu(uintptr_t handle) {
    const uintptr_t start = cpuStart();
    // Tested before the subtraction, which is unsigned and would wrap to a huge offset.
    if (handle < start) return nullptr;
    const uintptr_t offset = handle - start;
    if (offset % sizeof(D3D12Descriptor) != 0 || offset / sizeof(D3D12Descriptor) >= entries_.size()) return nullptr;
    return &entries_[offset / sizeof(D3D12Descriptor)];
}

// Works like atCpu, with the same step of sizeof(D3D12Descriptor) per entry. A gpuBase_ of 0 means
// the heap has no GPU handles, so nothing is found in it.
D3D12Descriptor* D3D12DescriptorHeap::atGpu(uint64_t handle) {
    if (!gpuBase_ || handle < gpuBase_) return nullptr;
    const uint64_t offset = handle - gpuBase_;
    if (offset % sizeof(D3D12Descriptor) != 0 || offset / sizeof(D3D12Descriptor) >= entries_.size()) return nullptr;
    return &entries_[offset / sizeof(D3D12Descriptor)];
}
