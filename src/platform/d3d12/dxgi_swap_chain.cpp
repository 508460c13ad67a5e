// The DXGI factory and swap chain. The back buffers are ordinary textures of the device; with a
// Vulkan window each present copies the current one into an image of the window's surface.

#include <algorithm>

#include "platform/d3d12/d3d12_objects.h"
#include "platform/d3d12/dxgi_shapes.h"

namespace {

// Two sets of images live here: the back buffers the program draws into, made at once, and the
// window's Vulkan images, made by the first present that needs them. The two may differ in count,
// size and channel order; presentToWindow bridges them with a blit.
class DxgiSwapChain final : public D3D12Unknown<IDXGISwapChain3, IDXGISwapChain1, IUnknown> {
public:
    // Only takes the queue reference and copies the description. The work that can fail is in
    // make(), which has to succeed before the object is handed out.
    DxgiSwapChain(D3D12CommandQueue* queue, void* window, const DXGI_SWAP_CHAIN_DESC1& desc)
        : queue_(queue), device_(queue->device()), window_(window), desc_(desc) {
        queue_->AddRef();
    }
    ~DxgiSwapChain() override;
    bool make();

    HRESULT STDMETHODCALLTYPE GetBuffer(UINT index, REFIID riid, void** surface) override;
    HRESULT STDMETHODCALLTYPE Present(UINT syncInterval, UINT flags) override;
    HRESULT STDMETHODCALLTYPE ResizeBuffers(UINT bufferCount, UINT width, UINT height, DXGI_FORMAT format,
                                            UINT flags) override;
    HRESULT STDMETHODCALLTYPE GetDesc1(DXGI_SWAP_CHAIN_DESC1* desc) override {
        if (!desc) return E_INVALIDARG;
        *desc = desc_;
        return S_OK;
    }
    UINT STDMETHODCALLTYPE GetCurrentBackBufferIndex() override { return current_; }

private:
    bool makeBuffers();
    void releaseBuffers();
    // The window's Vulkan swap chain, made again after a resize or when the surface changed.
    bool makeSurfaceChain();
    void dropSurfaceChain();
    void presentToWindow(D3D12Resource* buffer);

    D3D12CommandQueue* queue_;  // holds a reference
    // Taken from the queue, with no reference of its own.
    D3D12Device* device_;
    void* window_;
    DXGI_SWAP_CHAIN_DESC1 desc_;
    std::vector<D3D12Resource*> buffers_;  // each holds a reference
    UINT current_ = 0;

    // Null when the swap chain is off screen; Present then only checks the state and moves to the
    // next buffer.
    VkSurfaceKHR surface_ = VK_NULL_HANDLE;
    VkSwapchainKHR chain_ = VK_NULL_HANDLE;
    // Makes the next present rebuild the window's chain. Set by ResizeBuffers and when Vulkan
    // reports the chain out of date or suboptimal.
    bool chainStale_ = false;
    // The size of the window's images, which need not be that of the back buffers in desc_.
    VkExtent2D extent_{};
    std::vector<VkImage> images_;
    // Indexed by the acquired image, not by the slot: a present gives no sign of when it has
    // finished waiting on its semaphore, but getting the same image back shows that the earlier
    // present of it is over.
    std::vector<VkSemaphore> presentReady_;  // per image
    VkCommandPool pool_ = VK_NULL_HANDLE;
    // What one present needs before it knows its image. The acquire semaphore has to be named in
    // the call that returns the image index, so it cannot be kept per image.
    struct Slot {
        VkSemaphore acquired = VK_NULL_HANDLE;
        VkCommandBuffer commands = VK_NULL_HANDLE;
        uint64_t busyUntil = 0;  // the submission that last used the slot
    };
    std::vector<Slot> slots_;  // one more than the images, taken in turn
    size_t nextSlot_ = 0;
};

class DxgiFactory final : public D3D12Unknown<IDXGIFactory4, IUnknown> {
public:
    HRESULT STDMETHODCALLTYPE CreateSwapChainForHwnd(IUnknown* device, void* window, const DXGI_SWAP_CHAIN_DESC1* desc,
                                                     const void* fullscreenDesc, IUnknown* restrictToOutput,
                                                     IDXGISwapChain1** swapChain) override;
    HRESULT STDMETHODCALLTYPE MakeWindowAssociation(void*, UINT) override { return S_OK; }
};

HRESULT DxgiFactory::CreateSwapChainForHwnd(IUnknown* device, void* window, const DXGI_SWAP_CHAIN_DESC1* desc,
                                            const void*, IUnknown*, IDXGISwapChain1** swapChain) {
    if (!swapChain) return E_INVALIDARG;
    *swapChain = nullptr;
    // As in Direct3D 12, the "device" argument is really the command queue; an object of another
    // class fails the cast and is turned down like a null.
    auto* queue = device ? dynamic_cast<D3D12CommandQueue*>(device) : nullptr;
    if (!queue || !desc) return DXGI_ERROR_INVALID_CALL;
    const char* call = "CreateSwapChainForHwnd";
    if (desc->Format != DXGI_FORMAT_R8G8B8A8_UNORM || desc->SampleDesc.Count != 1 || desc->SampleDesc.Quality != 0 ||
        desc->Stereo) {
        queue->device()->refuse(call, "only format 28 with one sample is offered");
        return DXGI_ERROR_INVALID_CALL;
    }
    if ((desc->SwapEffect != DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL && desc->SwapEffect != DXGI_SWAP_EFFECT_FLIP_DISCARD) ||
        desc->BufferCount < 2 || desc->BufferCount > 16) {
        queue->device()->refuse(call, "flip swap chains of 2 to 16 buffers are offered");
        return DXGI_ERROR_INVALID_CALL;
    }
    auto* chain = new DxgiSwapChain(queue, window, *desc);
    // A new object starts with one reference, so on failure this Release destroys it; on success
    // that same reference passes to the caller.
    if (!chain->make()) {
        chain->Release();
        return E_OUTOFMEMORY;
    }
    *swapChain = chain;
    return S_OK;
}

bool DxgiSwapChain::make() {
    // A zero width or height is filled in by itself: 0x600 asked for on an 800x500 window gives
    // 800x600. Without a window size the missing side becomes 1, since a texture cannot be 0 wide.
    if (desc_.Width == 0 || desc_.Height == 0) {
        uint32_t w = 0, h = 0;
        if (window_) vulkanWindowSize(window_, &w, &h);
        desc_.Width = desc_.Width ? desc_.Width : std::max<uint32_t>(w, 1);
        desc_.Height = desc_.Height ? desc_.Height : std::max<uint32_t>(h, 1);
    }
    if (!makeBuffers()) return false;
    if (window_ && device_->vk()) {
        surface_ = vulkanWindowSurface(window_, device_->vk()->instance);
        // Not a failure: the swap chain is still returned, and its presents show nothing.
        if (!surface_) device_->refuse("CreateSwapChainForHwnd", "the window carries no Vulkan surface: off screen");
    }
    if (device_->logging()) {
        std::string line = "CreateSwapChainForHwnd(queue " + std::to_string(queue_->id()) + ", " +
                           (window_ ? "window" : "off screen") + ", " + std::to_string(desc_.Width) + "x" +
                           std::to_string(desc_.Height) + ", " + std::to_string(desc_.BufferCount) + " buffers) ->";
        for (D3D12Resource* b : buffers_) line += " resource " + std::to_string(b->id());
        device_->logCall(line);
    }
    return true;
}

// Makes the whole set of buffers or none, and starts again at buffer 0. They begin in the PRESENT
// state, the state Present checks for.
bool DxgiSwapChain::makeBuffers() {
    D3D12_RESOURCE_DESC texture{};
    texture.Dimension = D3D12_RESOURCE_DIMENSION_TEXTURE2D;
    texture.Width = desc_.Width;
    texture.Height = desc_.Height;
    texture.DepthOrArraySize = 1;
    texture.MipLevels = 1;
    texture.Format = desc_.Format;
    texture.SampleDesc = {1, 0};
    texture.Flags = D3D12_RESOURCE_FLAG_ALLOW_RENDER_TARGET;
    for (UINT i = 0; i < desc_.BufferCount; ++i) {
        auto* buffer = new D3D12Resource(device_, D3D12_HEAP_TYPE_DEFAULT, texture, D3D12_RESOURCE_STATE_PRESENT);
        if (!buffer->make()) {
            // The failed buffer is not in the list yet, so it is released here and the earlier
            // ones by releaseBuffers.
            buffer->Release();
            releaseBuffers();
            return false;
        }
        buffers_.push_back(buffer);
    }
    current_ = 0;
    return true;
}

void DxgiSwapChain::releaseBuffers() {
    for (D3D12Resource* b : buffers_) b->Release();
    buffers_.clear();
}

// The window's chain is given up before its surface, as Vulkan wants a surface to outlive its swap
// chains. The queue goes last, because the steps above still use the device reached through it.
DxgiSwapChain::~DxgiSwapChain() {
    releaseBuffers();
    dropSurfaceChain();
    if (surface_) {
        VulkanGarbage garbage;
        garbage.surface = surface_;
        device_->vk()->retire(std::move(garbage));
    }
    queue_->Release();
}

HRESULT DxgiSwapChain::GetBuffer(UINT index, REFIID riid, void** surface) {
    if (!surface) return E_INVALIDARG;
    *surface = nullptr;
    if (index >= buffers_.size()) return DXGI_ERROR_INVALID_CALL;
    // The caller's pointer carries a reference of its own, and ResizeBuffers refuses to run until
    // it has been released.
    return buffers_[index]->QueryInterface(riid, surface);
}

// Reports a buffer in the wrong state but still goes on with the present. The buffer index moves
// on whether or not anything reached the window, so the program's own rotation does not depend on
// the surface.
HRESULT DxgiSwapChain::Present(UINT syncInterval, UINT flags) {
    device_->logCall("Present(" + std::to_string(syncInterval) + ", " + std::to_string(flags) + ")");
    D3D12Resource* buffer = buffers_[current_];
    bool presentable = true;
    {
        // The states are shared through the device, so they are read under its lock; every
        // subresource has to be in PRESENT. The lock is let go before the report and the copy.
        std::lock_guard<std::mutex> hold(device_->stateLock);
        for (D3D12_RESOURCE_STATES state : buffer->states)
            presentable = presentable && state == D3D12_RESOURCE_STATE_PRESENT;
    }
    if (!presentable) {
        device_->refuse("Present", "back buffer " + std::to_string(current_) + " (resource " +
                                       std::to_string(buffer->id()) + ") is not in the PRESENT state");
    }
    if (surface_ && device_->vk()) presentToWindow(buffer);
    // With three buffers the index runs 0, 1, 2, 0.
    current_ = (current_ + 1) % UINT(buffers_.size());
    return S_OK;
}

// Checks everything before it changes anything, so a refused call leaves the buffers and the
// description as they were.
HRESULT DxgiSwapChain::ResizeBuffers(UINT bufferCount, UINT width, UINT height, DXGI_FORMAT format, UINT) {
    device_->logCall("ResizeBuffers(" + std::to_string(bufferCount) + ", " + std::to_string(width) + ", " +
                     std::to_string(height) + ", " + std::to_string(format) + ")");
    for (D3D12Resource* b : buffers_) {
        // One reference is the swap chain's own; more means that someone outside still holds the
        // buffer.
        if (b->references() > 1) {
            device_->refuse("ResizeBuffers", "a back buffer (resource " + std::to_string(b->id()) +
                                                 ") is still referenced outside the swap chain");
            return DXGI_ERROR_INVALID_CALL;
        }
    }
    // A count of 0 passes, as it keeps the present count, while 1 is refused.
    if ((format != DXGI_FORMAT_UNKNOWN && format != DXGI_FORMAT_R8G8B8A8_UNORM) || bufferCount == 1 ||
        bufferCount > 16) {
        device_->refuse("ResizeBuffers", "flip swap chains of 2 to 16 buffers of format 28 are offered");
        return DXGI_ERROR_INVALID_CALL;
    }
    if (bufferCount) desc_.BufferCount = bufferCount;
    uint32_t windowWidth = 0, windowHeight = 0;
    if (window_ && (width == 0 || height == 0)) vulkanWindowSize(window_, &windowWidth, &windowHeight);
    // The size asked for wins, then the window's, then the old one: a width of 0 with a window
    // 1024 wide gives 1024, and without a window an old 800 stays 800.
    desc_.Width = width ? width : (windowWidth ? windowWidth : desc_.Width);
    desc_.Height = height ? height : (windowHeight ? windowHeight : desc_.Height);
    releaseBuffers();
    chainStale_ = true;
    return makeBuffers() ? S_OK : E_OUTOFMEMORY;
}

// Hands the chain, its semaphores and the command pool to the device's retire instead of
// destroying them here, since submitted work may still use them. The command buffers need no entry
// of their own: they go with their pool. The surface is kept for the next chain.
void DxgiSwapChain::dropSurfaceChain() {
    VulkanDevice* vk = device_->vk();
    if (!vk) return;
    VulkanGarbage garbage;
    garbage.swapchain = chain_;
    garbage.semaphores = presentReady_;
    for (Slot& s : slots_) garbage.semaphores.push_back(s.acquired);
    garbage.pool = pool_;
    vk->retire(std::move(garbage));
    chain_ = VK_NULL_HANDLE;
    pool_ = VK_NULL_HANDLE;
    presentReady_.clear();
    slots_.clear();
    images_.clear();
}

// Builds the window's chain and everything kept per image and per slot. When it returns false,
// presentToWindow skips the window for that present.
bool DxgiSwapChain::makeSurfaceChain() {
    VulkanDevice* vk = device_->vk();
    VkBool32 supported = VK_FALSE;
    vkGetPhysicalDeviceSurfaceSupportKHR(vk->physical, vk->queueFamily, surface_, &supported);
    if (!supported || !vk->swapchainExtension) {
        device_->refuse("Present", "the window's surface cannot be presented to from the queue: off screen");
        return false;
    }
    VkSurfaceCapabilitiesKHR caps;
    vkGetPhysicalDeviceSurfaceCapabilitiesKHR(vk->physical, surface_, &caps);
    VkExtent2D extent = caps.currentExtent;
    // Vulkan uses this value to say that the surface has no size of its own and takes that of the
    // swap chain, so the window is asked instead.
    if (extent.width == 0xFFFFFFFFu) vulkanWindowSize(window_, &extent.width, &extent.height);
    extent.width = std::clamp(extent.width, caps.minImageExtent.width, caps.maxImageExtent.width);
    extent.height = std::clamp(extent.height, caps.minImageExtent.height, caps.maxImageExtent.height);
    if (extent.width == 0 || extent.height == 0) return false;  // minimised: nothing to show
    // The images are only ever written by the blit, so transfer destination is the one usage asked
    // for.
    if (!(caps.supportedUsageFlags & VK_IMAGE_USAGE_TRANSFER_DST_BIT)) {
        device_->refuse("Present", "the window's images cannot be copied into: off screen");
        return false;
    }
    uint32_t formatCount = 0;
    vkGetPhysicalDeviceSurfaceFormatsKHR(vk->physical, surface_, &formatCount, nullptr);
    std::vector<VkSurfaceFormatKHR> formats(formatCount);
    vkGetPhysicalDeviceSurfaceFormatsKHR(vk->physical, surface_, &formatCount, formats.data());
    if (formats.empty()) return false;
    // Prefers BGRA, then RGBA, then whatever the surface lists first. The UNORM formats keep the
    // colour values as they are, where an sRGB format would have the blit encode them again.
    VkSurfaceFormatKHR chosen = formats[0];
    for (VkFormat wanted : {VK_FORMAT_B8G8R8A8_UNORM, VK_FORMAT_R8G8B8A8_UNORM}) {
        auto it = std::find_if(formats.begin(), formats.end(),
                               [&](const VkSurfaceFormatKHR& f) { return f.format == wanted; });
        if (it != formats.end()) {
            chosen = *it;
            break;
        }
    }
    VkCompositeAlphaFlagBitsKHR alpha = VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR;
    if (!(caps.supportedCompositeAlpha & alpha)) {
        // Without opaque, takes the lowest supported bit: x & -x keeps just that one, so 6 (binary
        // 110) gives 2.
        alpha = VkCompositeAlphaFlagBitsKHR(caps.supportedCompositeAlpha & -caps.supportedCompositeAlpha);
    }
    auto info = vulkanInfo<VkSwapchainCreateInfoKHR>(VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR);
    info.surface = surface_;
    info.minImageCount = std::max(caps.minImageCount, 2u);
    // A maximum of 0 means no limit. A minimum of 1 with no limit asks for 2 images; a maximum of
    // 1 brings that back to 1.
    if (caps.maxImageCount) info.minImageCount = std::min(info.minImageCount, caps.maxImageCount);
    info.imageFormat = chosen.format;
    info.imageColorSpace = chosen.colorSpace;
    info.imageExtent = extent;
    info.imageArrayLayers = 1;
    info.imageUsage = VK_IMAGE_USAGE_TRANSFER_DST_BIT;
    info.imageSharingMode = VK_SHARING_MODE_EXCLUSIVE;
    info.preTransform = caps.currentTransform;
    info.compositeAlpha = alpha;
    info.presentMode = VK_PRESENT_MODE_FIFO_KHR;
    info.clipped = VK_TRUE;
    // Naming the old chain lets the driver hand the surface over, as a window can have only one
    // live chain. The old handle must still be valid in this call, so it is dropped only
    // afterwards.
    info.oldSwapchain = chain_;
    VkSwapchainKHR made = VK_NULL_HANDLE;
    if (vkCreateSwapchainKHR(vk->device, &info, nullptr, &made) != VK_SUCCESS) return false;
    dropSurfaceChain();
    chain_ = made;
    extent_ = extent;
    // The count asked for was a minimum and the driver may make more, so the arrays follow the
    // count it reports.
    uint32_t imageCount = 0;
    vkGetSwapchainImagesKHR(vk->device, chain_, &imageCount, nullptr);
    images_.resize(imageCount);
    vkGetSwapchainImagesKHR(vk->device, chain_, &imageCount, images_.data());

    auto poolInfo = vulkanInfo<VkCommandPoolCreateInfo>(VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO);
    // Needed because presentToWindow resets each slot's command buffer by itself, not the whole
    // pool.
    poolInfo.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
    poolInfo.queueFamilyIndex = vk->queueFamily;
    if (vkCreateCommandPool(vk->device, &poolInfo, nullptr, &pool_) != VK_SUCCESS) return false;
    auto semaphoreInfo = vulkanInfo<VkSemaphoreCreateInfo>(VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO);
    for (uint32_t i = 0; i < imageCount; ++i) {
        VkSemaphore s = VK_NULL_HANDLE;
        vkCreateSemaphore(vk->device, &semaphoreInfo, nullptr, &s);
        presentReady_.push_back(s);
    }
    // Three images give three present semaphores and four slots.
    slots_.resize(imageCount + 1);
    for (Slot& slot : slots_) {
        vkCreateSemaphore(vk->device, &semaphoreInfo, nullptr, &slot.acquired);
        auto allocate = vulkanInfo<VkCommandBufferAllocateInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO);
        allocate.commandPool = pool_;
        allocate.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
        allocate.commandBufferCount = 1;
        vkAllocateCommandBuffers(vk->device, &allocate, &slot.commands);
    }
    nextSlot_ = 0;
    chainStale_ = false;
    return true;
}

// Acquires an image of the window, records a blit of the back buffer into it, submits that and
// queues the present. Two semaphores order the steps on the GPU: the blit waits for the acquire,
// and the present waits for the blit.
void DxgiSwapChain::presentToWindow(D3D12Resource* buffer) {
    VulkanDevice* vk = device_->vk();
    if ((!chain_ || chainStale_) && !makeSurfaceChain()) return;
    Slot& slot = slots_[nextSlot_];
    nextSlot_ = (nextSlot_ + 1) % slots_.size();
    vk->waitFor(slot.busyUntil, UINT64_MAX);  // its semaphore and commands are free again
    uint32_t image = 0;
    const VkResult acquired =
        vkAcquireNextImageKHR(vk->device, chain_, UINT64_MAX, slot.acquired, VK_NULL_HANDLE, &image);
    // No image was acquired and the semaphore was not signalled, so the slot can be used again as
    // it is. This frame is not shown; the next present builds a new chain.
    if (acquired == VK_ERROR_OUT_OF_DATE_KHR) {
        chainStale_ = true;
        return;
    }
    // A suboptimal chain still delivers an image, so the frame goes on.
    if (acquired != VK_SUCCESS && acquired != VK_SUBOPTIMAL_KHR) return;

    VkCommandBuffer cb = slot.commands;
    vkResetCommandBuffer(cb, 0);
    auto begin = vulkanInfo<VkCommandBufferBeginInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO);
    begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
    vkBeginCommandBuffer(cb, &begin);
    // Makes all earlier writes, the program's drawing into the back buffer among them, visible to
    // the blit. The back buffer needs no layout change, as it is read in the GENERAL layout.
    auto written = vulkanInfo<VkMemoryBarrier>(VK_STRUCTURE_TYPE_MEMORY_BARRIER);
    written.srcAccessMask = VK_ACCESS_MEMORY_WRITE_BIT;
    written.dstAccessMask = VK_ACCESS_TRANSFER_READ_BIT;
    auto toCopy = vulkanInfo<VkImageMemoryBarrier>(VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER);
    toCopy.dstAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
    // Undefined discards the image's old contents, which is fine because the blit covers the whole
    // image.
    toCopy.oldLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    toCopy.newLayout = VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL;
    toCopy.srcQueueFamilyIndex = toCopy.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    toCopy.image = images_[image];
    toCopy.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    vkCmdPipelineBarrier(cb, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 1, &written, 0,
                         nullptr, 1, &toCopy);
    // A blit, not a plain copy, because it also scales and converts between RGBA and BGRA order.
    // The first corner of each side stays at zero, so the full back buffer fills the full image,
    // for example 800x600 into 1024x768.
    VkImageBlit blit{};
    blit.srcSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    blit.srcOffsets[1] = {int32_t(desc_.Width), int32_t(desc_.Height), 1};
    blit.dstSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    blit.dstOffsets[1] = {int32_t(extent_.width), int32_t(extent_.height), 1};
    // At equal size each texel maps onto one texel and nearest keeps it exactly; otherwise linear
    // smooths the scaling.
    const bool sameSize = extent_.width == desc_.Width && extent_.height == desc_.Height;
    vkCmdBlitImage(cb, buffer->image, VK_IMAGE_LAYOUT_GENERAL, images_[image], VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1,
                   &blit, sameSize ? VK_FILTER_NEAREST : VK_FILTER_LINEAR);
    VkImageMemoryBarrier toPresent = toCopy;
    toPresent.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
    // No access has to be named for the present itself: the semaphore it waits on makes the
    // image's contents available to it.
    toPresent.dstAccessMask = 0;
    toPresent.oldLayout = VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL;
    toPresent.newLayout = VK_IMAGE_LAYOUT_PRESENT_SRC_KHR;
    vkCmdPipelineBarrier(cb, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT, 0, 0, nullptr, 0,
                         nullptr, 1, &toPresent);
    vkEndCommandBuffer(cb);

    // The wait is at the transfer stage, the first to touch the image. The barrier's source stages
    // include it, so the layout change also comes after the acquire.
    const VulkanSemaphoreValue wait{slot.acquired, 0, VK_PIPELINE_STAGE_TRANSFER_BIT};
    const VulkanSemaphoreValue signal{presentReady_[image], 0};
    slot.busyUntil = vk->submit({&cb, 1}, {&wait, 1}, {&signal, 1});
    if (slot.busyUntil == 0) return;
    auto present = vulkanInfo<VkPresentInfoKHR>(VK_STRUCTURE_TYPE_PRESENT_INFO_KHR);
    present.waitSemaphoreCount = 1;
    present.pWaitSemaphores = &presentReady_[image];
    present.swapchainCount = 1;
    present.pSwapchains = &chain_;
    present.pImageIndices = &image;
    const VkResult shown = vk->present(present);
    // The frame has been dealt with either way; only the next present pays for the rebuild.
    if (shown == VK_ERROR_OUT_OF_DATE_KHR || shown == VK_SUBOPTIMAL_KHR) chainStale_ = true;
}

}  // namespace

HRESULT CreateDXGIFactory2(UINT flags, REFIID riid, void** factory) {
    if (!factory) return E_INVALIDARG;
    *factory = nullptr;
    // Only bit 0 may be set, so flags of 2 or 3 are refused.
    if (flags & ~1u) return E_INVALIDARG;
    auto* made = new DxgiFactory();
    const HRESULT hr = made->QueryInterface(riid, factory);
    // Gives up the reference from construction. After a successful query the caller's own remains;
    // after a failed one this destroys the factory.
    made->Release();
    return hr;
}
