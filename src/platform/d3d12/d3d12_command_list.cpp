// Graphics command lists: recording into a Vulkan command buffer of the allocator's pool.
//
// Every image stays in Vulkan's GENERAL layout for its whole life, so Direct3D 12's resource states
// only need checking, not translating: the list keeps its transitions and the queue applies them in
// execution order. Each copy and clear is ordered after everything recorded before it (earlier lists
// included) by a full memory barrier, so a texture can be drawn into, sampled and read back in any
// order without transitions, as the back end does with its render-target textures.

#include <cinttypes>
#include <cstdio>

#include "platform/d3d12/d3d12_objects.h"

namespace {

// The longest result, 0xffffffff, takes 11 bytes with its terminator, so the 16-byte buffer never
// cuts it short.
std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return text;
}

// Shared by CopyTextureRegion and its three helpers, so a refusal found deep in a helper still
// names the call the application made.
const char* copyCall = "CopyTextureRegion";

}  // namespace

D3D12CommandList::D3D12CommandList(D3D12Device* device) : D3D12Child(device) {}

// The allocator is told the list has ended before its reference is dropped, since that Release may
// be the last one. This runs for a closed list too, for which Close has already called endList.
D3D12CommandList::~D3D12CommandList() {
    resetDrawState();
    if (allocator_) {
        allocator_->endList(this);
        allocator_->Release();
    }
    releaseHeld();
}

// Starts a recording, for Reset among others. beginList comes first and may refuse; the list's
// fields are changed only after it succeeds. The command buffer it hands over may stay null, and
// then calls are still checked and logged but record no Vulkan commands.
bool D3D12CommandList::open(D3D12CommandAllocator* allocator, ID3D12PipelineState* initialState) {
    VkCommandBuffer buffer = VK_NULL_HANDLE;
    uint32_t generation = 0;
    if (!allocator->beginList(this, &buffer, &generation)) return false;
    // The list owns one reference to its current allocator. Reopening with the same allocator
    // keeps that reference as it is; a different one is referenced before the old one is let go.
    if (allocator != allocator_) {
        allocator->AddRef();
        if (allocator_) allocator_->Release();
        allocator_ = allocator;
    }
    buffer_ = buffer;
    // Remembered so that executable() can later ask the allocator whether this recording is still
    // current.
    generation_ = generation;
    open_ = true;
    shaderHeap_ = nullptr;
    resetDrawState();
    // Set last, once open_ is true and the draw state has been reset, so the pipeline goes in
    // through the ordinary call and is not wiped by the reset.
    if (initialState) SetPipelineState(initialState);
    return true;
}

// Gives back the one reference that ResourceBarrier took for each kept transition. Clearing the
// vector makes a second call harmless. Close does not call this, because the transitions are still
// needed when the queue executes the list.
void D3D12CommandList::releaseHeld() {
    for (Transition& t : transitions_) t.resource->Release();
    transitions_.clear();
}

// Guard at the head of the recording calls: on a closed list it reports the refusal under the
// caller's name and returns false, and the caller then returns without recording.
bool D3D12CommandList::recording(const char* call) {
    if (open_) return true;
    device_->refuse(call, "list " + std::to_string(id()) + " is closed");
    return false;
}

// Must be called right before a copy or clear is recorded and after the last check that can refuse
// it, so a refused call does not interrupt rendering. Rendering is ended first because Vulkan does
// not allow these copy and clear commands inside a render pass instance.
void D3D12CommandList::orderAccess() {
    if (!buffer_) return;
    endRendering();
    auto barrier = vulkanInfo<VkMemoryBarrier>(VK_STRUCTURE_TYPE_MEMORY_BARRIER);
    // Only writes are named as the source. Earlier reads have nothing to flush, and the stage
    // masks alone keep a later write from overtaking them.
    barrier.srcAccessMask = VK_ACCESS_MEMORY_WRITE_BIT;
    barrier.dstAccessMask = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT;
    vkCmdPipelineBarrier(buffer_, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, 0, 1,
                         &barrier, 0, nullptr, 0, nullptr);
}

// Ends rendering, makes GPU writes readable by the CPU and ends the command buffer, in that order,
// as Vulkan rejects ending a buffer inside a render pass. Without a command buffer only the
// bookkeeping is done.
HRESULT D3D12CommandList::Close() {
    device_->logCall("Close(list " + std::to_string(id()) + ")");
    if (!recording("Close")) return E_FAIL;
    if (buffer_) {
        endRendering();
        // What the GPU wrote is for the CPU to read once the list's fence has passed.
        auto barrier = vulkanInfo<VkMemoryBarrier>(VK_STRUCTURE_TYPE_MEMORY_BARRIER);
        // Waiting on a fence does not by itself make device writes visible to the host. Without
        // this barrier a mapped readback buffer could show old bytes.
        barrier.srcAccessMask = VK_ACCESS_MEMORY_WRITE_BIT;
        barrier.dstAccessMask = VK_ACCESS_HOST_READ_BIT;
        vkCmdPipelineBarrier(buffer_, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, VK_PIPELINE_STAGE_HOST_BIT, 0, 1, &barrier, 0,
                             nullptr, 0, nullptr);
        if (vkEndCommandBuffer(buffer_) != VK_SUCCESS) {
            device_->refuse("Close", "Vulkan could not end the command buffer");
            return E_FAIL;
        }
    }
    // Cleared only after the command buffer has ended well, because executable() takes a closed
    // list as one that is ready to run.
    open_ = false;
    allocator_->endList(this);
    return S_OK;
}

// The call is logged before any check, so a refused Reset shows in the log as well. An allocator
// of a foreign class fails the dynamic_cast and is treated like a null one, giving E_INVALIDARG; a
// list that is still open gives E_FAIL.
HRESULT D3D12CommandList::Reset(ID3D12CommandAllocator* allocator, ID3D12PipelineState* initialState) {
    auto* ours = allocator ? dynamic_cast<D3D12CommandAllocator*>(allocator) : nullptr;
    device_->logCall("Reset(list " + std::to_string(id()) + ", allocator " +
                     (ours ? std::to_string(ours->id()) : std::string("none")) + ")");
    if (open_) {
        device_->refuse("ID3D12GraphicsCommandList::Reset", "list " + std::to_string(id()) + " is still open");
        return E_FAIL;
    }
    if (!ours || ours->device() != device_) return E_INVALIDARG;
    // The transitions of the previous recording have to go before the new one starts, or the queue
    // would apply them again along with the new ones.
    releaseHeld();
    return open(ours, initialState) ? S_OK : E_INVALIDARG;
}

// A list can run when it is closed, has an allocator, and that allocator still counts the
// recording's generation as current.
bool D3D12CommandList::executable() { return !open_ && allocator_ && allocator_->current(generation_); }

// Compares each kept transition with the state its resource has at execution and moves it on. The
// transitions are not used up: a list that takes a resource from A to B and is executed twice is
// refused on the second run, which finds B where A was expected, unless something moved it back in
// between.
void D3D12CommandList::applyTransitions() {
    for (const Transition& t : transitions_) {
        D3D12Resource* r = t.resource;
        const bool all = t.subresource == D3D12_RESOURCE_BARRIER_ALL_SUBRESOURCES;
        // Turns both forms into a half-open range: subresource 2 gives 2 up to 3, and the "all"
        // value gives 0 up to the subresource count.
        const uint32_t first = all ? 0 : t.subresource, last = all ? r->subresourceCount() : t.subresource + 1;
        for (uint32_t s = first; s < last; ++s) {
            // Checked for each subresource by itself. When one of several is in the wrong state,
            // that one keeps its state and the rest still change.
            if (r->states[s] != t.before) {
                device_->refuse("ResourceBarrier", "resource " + std::to_string(r->id()) + " subresource " +
                                                       std::to_string(s) + " is in state " + hex(r->states[s]) +
                                                       ", not the barrier's before state " + hex(t.before) +
                                                       ": the transition is not made");
                continue;
            }
            r->states[s] = t.after;
        }
    }
}

// Checks each barrier and keeps the good transitions for applyTransitions. A bad barrier is
// reported and skipped without stopping those after it. The before state is not compared here,
// since lists executed earlier may still change it after this one is recorded.
void D3D12CommandList::ResourceBarrier(UINT count, const D3D12_RESOURCE_BARRIER* barriers) {
    if (!recording("ResourceBarrier")) return;
    for (UINT i = 0; i < count; ++i) {
        const D3D12_RESOURCE_BARRIER& b = barriers[i];
        if (b.Type != D3D12_RESOURCE_BARRIER_TYPE_TRANSITION) {
            device_->logCall("ResourceBarrier(" +
                             std::string(b.Type == D3D12_RESOURCE_BARRIER_TYPE_UAV ? "uav" : "aliasing") + ")");
            continue;  // every access is ordered already
        }
        if (b.Flags != D3D12_RESOURCE_BARRIER_FLAG_NONE) {
            device_->refuse("ResourceBarrier", "split barriers are not offered");
            continue;
        }
        D3D12Resource* r = b.Transition.pResource ? d3d12ResourceOf(b.Transition.pResource) : nullptr;
        if (!r || r->device() != device_) {
            device_->refuse("ResourceBarrier", "the resource is not one of this device");
            continue;
        }
        const UINT sub = b.Transition.Subresource;
        // Asked first so that the text is not put together when nobody logs.
        if (device_->logging()) {
            device_->logCall(
                "ResourceBarrier(resource " + std::to_string(r->id()) + " " +
                (sub == D3D12_RESOURCE_BARRIER_ALL_SUBRESOURCES ? std::string("all") : std::to_string(sub)) + ", " +
                hex(b.Transition.StateBefore) + " -> " + hex(b.Transition.StateAfter) + ")");
        }
        // applyTransitions indexes states with this number without checking it again, so an index
        // out of range must not get into the vector.
        if (sub != D3D12_RESOURCE_BARRIER_ALL_SUBRESOURCES && sub >= r->subresourceCount()) {
            device_->refuse("ResourceBarrier",
                            "subresource " + std::to_string(sub) + " is outside resource " + std::to_string(r->id()));
            continue;
        }
        // Keeps the resource alive until the list is reset or destroyed, even if the application
        // lets go of it sooner. releaseHeld gives the reference back.
        r->AddRef();
        transitions_.push_back({r, sub, b.Transition.StateBefore, b.Transition.StateAfter});
    }
}

void D3D12CommandList::SetDescriptorHeaps(UINT count, ID3D12DescriptorHeap* const* heaps) {
    if (!recording("SetDescriptorHeaps")) return;
    std::string line = "SetDescriptorHeaps(";
    // Each call replaces the earlier choice, so a call that names no usable heap of the
    // CBV/SRV/UAV type leaves the list without one.
    shaderHeap_ = nullptr;
    for (UINT i = 0; i < count; ++i) {
        auto* heap = heaps && heaps[i] ? dynamic_cast<D3D12DescriptorHeap*>(heaps[i]) : nullptr;
        if (!heap || !heap->shaderVisible()) {
            device_->refuse("SetDescriptorHeaps", "only shader-visible heaps of this device can be set");
            continue;
        }
        line += (i ? ", heap " : "heap ") + std::to_string(heap->id());
        // Sampler heaps are accepted and logged but not remembered here. If several view heaps are
        // passed, the last one stays.
        if (heap->desc().Type == D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV) shaderHeap_ = heap;
    }
    device_->logCall(line + ")");
}

// Finds the descriptor behind a CPU handle for the two clear calls, or reports why it cannot and
// returns null. The descriptor is read while recording, so writing another view at the handle
// afterwards does not change a clear already recorded.
D3D12Descriptor* D3D12CommandList::viewAt(D3D12_CPU_DESCRIPTOR_HANDLE handle, D3D12_DESCRIPTOR_HEAP_TYPE type,
                                          D3D12DescriptorKind kind, const char* call) {
    D3D12Descriptor* d = device_->descriptorAt(handle, type);
    if (!d) {
        device_->refuse(call, "the handle is not one of a descriptor heap of this device of the view's kind");
        return nullptr;
    }
    // A slot of the right heap may be unwritten or hold a view without a resource. The callers use
    // d->resource without a check of their own, so both cases stop here.
    if (d->kind != kind || !d->resource) {
        device_->refuse(call, "no view of that kind was written at the handle");
        return nullptr;
    }
    return d;
}

void D3D12CommandList::ClearRenderTargetView(D3D12_CPU_DESCRIPTOR_HANDLE view, const FLOAT rgba[4], UINT rectCount,
                                             const D3D12_RECT*) {
    if (!recording("ClearRenderTargetView")) return;
    if (device_->logging()) {
        char text[160];
        std::snprintf(text, sizeof text, "ClearRenderTargetView(%s, %g %g %g %g)",
                      device_->describeHandle(view).c_str(), rgba[0], rgba[1], rgba[2], rgba[3]);
        device_->logCall(text);
    }
    D3D12Descriptor* d =
        viewAt(view, D3D12_DESCRIPTOR_HEAP_TYPE_RTV, D3D12DescriptorKind::RTV, "ClearRenderTargetView");
    if (!d) return;
    // A clear limited to rectangles is refused as a whole; clearing the full view instead would
    // wipe pixels the caller wanted to keep.
    if (rectCount > 0) {
        device_->refuse("ClearRenderTargetView", "clears of rectangles are not offered");
        return;
    }
    if (!buffer_) return;
    orderAccess();
    VkClearColorValue colour;
    for (int i = 0; i < 4; ++i) colour.float32[i] = rgba[i];
    // Covers just the mip level the view was made for, in layer 0; the other levels keep their
    // contents.
    const VkImageSubresourceRange range{VK_IMAGE_ASPECT_COLOR_BIT, d->firstMip, 1, 0, 1};
    vkCmdClearColorImage(buffer_, d->resource->image, VK_IMAGE_LAYOUT_GENERAL, &colour, 1, &range);
}

void D3D12CommandList::ClearDepthStencilView(D3D12_CPU_DESCRIPTOR_HANDLE view, D3D12_CLEAR_FLAGS flags, FLOAT depth,
                                             UINT8 stencil, UINT rectCount, const D3D12_RECT*) {
    if (!recording("ClearDepthStencilView")) return;
    if (device_->logging()) {
        char text[160];
        std::snprintf(text, sizeof text, "ClearDepthStencilView(%s, %u, %g, %u)", device_->describeHandle(view).c_str(),
                      unsigned(flags), depth, unsigned(stencil));
        device_->logCall(text);
    }
    D3D12Descriptor* d =
        viewAt(view, D3D12_DESCRIPTOR_HEAP_TYPE_DSV, D3D12DescriptorKind::DSV, "ClearDepthStencilView");
    if (!d) return;
    // Depth is 1 and stencil is 2, so 1, 2 and 3 pass. A value of 0 asks for nothing and 4 has an
    // unknown bit; both are refused.
    if ((flags & ~(D3D12_CLEAR_FLAG_DEPTH | D3D12_CLEAR_FLAG_STENCIL)) || !(flags & 3)) {
        device_->refuse("ClearDepthStencilView", "flags " + std::to_string(flags) + " are not 1, 2 or 3");
        return;
    }
    if (rectCount > 0) {
        device_->refuse("ClearDepthStencilView", "clears of rectangles are not offered");
        return;
    }
    // Written as a negated range test so that NaN is refused too: each comparison with NaN is
    // false, which makes the whole condition true.
    if (!(depth >= 0.0f && depth <= 1.0f)) {
        device_->refuse("ClearDepthStencilView", "the depth is not within 0 to 1");
        return;
    }
    VkImageAspectFlags aspects = 0;
    if (flags & D3D12_CLEAR_FLAG_DEPTH) aspects |= VK_IMAGE_ASPECT_DEPTH_BIT;
    if (flags & D3D12_CLEAR_FLAG_STENCIL) aspects |= VK_IMAGE_ASPECT_STENCIL_BIT;
    // Vulkan accepts only aspects the image has. Clearing depth and stencil of a depth-only
    // texture becomes a depth clear, and clearing only its stencil leaves 0, so the call ends
    // without recording or reporting anything.
    aspects &= d->resource->format()->aspects;
    if (!buffer_ || !aspects) return;
    orderAccess();
    const VkClearDepthStencilValue value{depth, stencil};
    const VkImageSubresourceRange range{aspects, d->firstMip, 1, 0, 1};
    vkCmdClearDepthStencilImage(buffer_, d->resource->image, VK_IMAGE_LAYOUT_GENERAL, &value, 1, &range);
}

void D3D12CommandList::CopyBufferRegion(ID3D12Resource* dstIn, UINT64 dstOffset, ID3D12Resource* srcIn,
                                        UINT64 srcOffset, UINT64 bytes) {
    if (!recording("CopyBufferRegion")) return;
    D3D12Resource* dst = dstIn ? d3d12ResourceOf(dstIn) : nullptr;
    D3D12Resource* src = srcIn ? d3d12ResourceOf(srcIn) : nullptr;
    if (dst && src && device_->logging()) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "CopyBufferRegion(resource %u + %" PRIu64 ", resource %u + %" PRIu64 ", %" PRIu64 ")", dst->id(),
                      uint64_t(dstOffset), src->id(), uint64_t(srcOffset), uint64_t(bytes));
        device_->logCall(text);
    }
    // Also settles null pointers and foreign devices, so both resources can be used from here on.
    if (!copyBetween(dst, src, "CopyBufferRegion")) return;
    if (!dst->isBuffer() || !src->isBuffer()) {
        device_->refuse("CopyBufferRegion", "both resources must be buffers");
        return;
    }
    // The last two comparisons catch sums that wrap around 64 bits. An offset of 2^64 - 16 with 32
    // bytes adds up to 16, which would pass the width test but is less than the offset. Zero bytes
    // are refused because Vulkan requires a size above 0.
    if (bytes == 0 || dstOffset + bytes > dst->desc().Width || srcOffset + bytes > src->desc().Width ||
        dstOffset + bytes < dstOffset || srcOffset + bytes < srcOffset) {
        device_->refuse("CopyBufferRegion", "the " + std::to_string(bytes) + " bytes are not within both buffers");
        return;
    }
    // Treats the ranges as half-open. Within one buffer, 64 bytes from offset 0 may go to offset
    // 64, as 64 < 64 is false, but not to offset 32, as 32 < 64 and 0 < 96 both hold.
    if (dst == src && dstOffset < srcOffset + bytes && srcOffset < dstOffset + bytes) {
        device_->refuse("CopyBufferRegion", "the ranges overlap");
        return;
    }
    if (!buffer_) return;
    orderAccess();
    // Vulkan puts the source first, the reverse of the Direct3D argument order.
    const VkBufferCopy region{srcOffset, dstOffset, bytes};
    vkCmdCopyBuffer(buffer_, src->buffer, dst->buffer, 1, &region);
}

// The checks that all three copy calls share. Once it returns true, both pointers are non-null,
// belong to this device and sit in heaps that allow their side of the copy.
bool D3D12CommandList::copyBetween(D3D12Resource* dst, D3D12Resource* src, const char* call) {
    if (!dst || !src || dst->device() != device_ || src->device() != device_) {
        device_->refuse(call, "a resource is not one of this device");
        return false;
    }
    if (dst->heapType() == D3D12_HEAP_TYPE_UPLOAD) {
        device_->refuse(call, "the GPU cannot write to an upload heap");
        return false;
    }
    if (src->heapType() == D3D12_HEAP_TYPE_READBACK) {
        device_->refuse(call, "the GPU cannot read from a readback heap");
        return false;
    }
    return true;
}

void D3D12CommandList::CopyResource(ID3D12Resource* dstIn, ID3D12Resource* srcIn) {
    if (!recording("CopyResource")) return;
    D3D12Resource* dst = dstIn ? d3d12ResourceOf(dstIn) : nullptr;
    D3D12Resource* src = srcIn ? d3d12ResourceOf(srcIn) : nullptr;
    // The log line needs both ids, so a call with a null resource is not logged here; copyBetween
    // reports it instead.
    if (dst && src)
        device_->logCall("CopyResource(resource " + std::to_string(dst->id()) + ", resource " +
                         std::to_string(src->id()) + ")");
    if (!copyBetween(dst, src, "CopyResource")) return;
    if (dst == src) {
        device_->refuse("CopyResource", "a resource cannot be copied onto itself");
        return;
    }
    const D3D12_RESOURCE_DESC& a = dst->desc();
    const D3D12_RESOURCE_DESC& b = src->desc();
    // The Vulkan copy below uses the destination's sizes, level count and aspects for both sides,
    // which works only because these fields are equal.
    if (a.Dimension != b.Dimension || a.Width != b.Width || a.Height != b.Height || a.MipLevels != b.MipLevels ||
        a.Format != b.Format) {
        device_->refuse("CopyResource", "the resources differ in kind, size or format");
        return;
    }
    if (!buffer_) return;
    orderAccess();
    if (dst->isBuffer()) {
        const VkBufferCopy region{0, 0, a.Width};
        vkCmdCopyBuffer(buffer_, src->buffer, dst->buffer, 1, &region);
        return;
    }
    std::vector<VkImageCopy> regions;
    // One region for each mip level, because a Vulkan image copy region addresses a single level.
    // The aspects are the format's own, so a depth-stencil texture has both parts copied.
    for (uint32_t level = 0; level < a.MipLevels; ++level) {
        const VkImageSubresourceLayers layers{dst->format()->aspects, level, 0, 1};
        regions.push_back({layers, {0, 0, 0}, layers, {0, 0, 0}, {dst->levelWidth(level), dst->levelHeight(level), 1}});
    }
    vkCmdCopyImage(buffer_, src->image, VK_IMAGE_LAYOUT_GENERAL, dst->image, VK_IMAGE_LAYOUT_GENERAL,
                   uint32_t(regions.size()), regions.data());
}

// Checks a buffer-side location for both copy directions. Width and height are how far the copy
// reaches from the footprint's origin, not the region's size: a box from column 4 to 12 needs a
// width of 12. Callers have already returned on empty regions, so neither is 0.
bool D3D12CommandList::checkFootprint(const D3D12_TEXTURE_COPY_LOCATION& location, D3D12Resource* texture,
                                      uint32_t width, uint32_t height, const char* call) {
    const D3D12_PLACED_SUBRESOURCE_FOOTPRINT& f = location.PlacedFootprint;
    if (f.Footprint.RowPitch % D3D12_TEXTURE_DATA_PITCH_ALIGNMENT != 0) {
        device_->refuse(call, "a row pitch of " + std::to_string(f.Footprint.RowPitch) + " is not a multiple of 256");
        return false;
    }
    if (f.Offset % D3D12_TEXTURE_DATA_PLACEMENT_ALIGNMENT != 0) {
        device_->refuse(call, "an offset of " + std::to_string(f.Offset) + " is not a multiple of 512");
        return false;
    }
    if (f.Footprint.Format != texture->desc().Format || f.Footprint.Depth != 1) {
        device_->refuse(call, "the footprint's format " + std::to_string(f.Footprint.Format) +
                                  " is not the texture's, or its depth is not 1");
        return false;
    }
    // Worked out in 64 bits, so that a huge footprint width cannot wrap to a small row size and
    // pass the test below.
    const uint64_t rowBytes = uint64_t(f.Footprint.Width) * texture->format()->bytes;
    // A height of 0 must be refused before the end is computed, since Height - 1 would wrap
    // around.
    if (f.Footprint.RowPitch < rowBytes || width > f.Footprint.Width || height > f.Footprint.Height ||
        f.Footprint.Height == 0) {
        device_->refuse(call, "the footprint of " + std::to_string(f.Footprint.Width) + " x " +
                                  std::to_string(f.Footprint.Height) + " does not hold the region");
        return false;
    }
    D3D12Resource* buffer = d3d12ResourceOf(location.pResource);
    // The last row needs only its texels, not the full pitch. At offset 0, 100 x 10 texels of 4
    // bytes with a pitch of 512 end at 512 * 9 + 400 = 5008, not 5120. The whole footprint has to
    // fit the buffer, even when a box copies only part of it.
    const uint64_t end = f.Offset + uint64_t(f.Footprint.RowPitch) * (f.Footprint.Height - 1) + rowBytes;
    if (end > buffer->desc().Width) {
        device_->refuse(call, "the footprint ends at byte " + std::to_string(end) + ", past the buffer");
        return false;
    }
    return true;
}

// Checks what the three kinds of copy have in common, then passes the work to the helper for the
// pair of locations. The helpers rely on this: resources are non-null, location types fit them and
// subresource indices are in range. A null location returns without a report.
void D3D12CommandList::CopyTextureRegion(const D3D12_TEXTURE_COPY_LOCATION* dst, UINT x, UINT y, UINT z,
                                         const D3D12_TEXTURE_COPY_LOCATION* src, const D3D12_BOX* box) {
    if (!recording(copyCall)) return;
    if (!dst || !src) return;
    D3D12Resource* to = dst->pResource ? d3d12ResourceOf(dst->pResource) : nullptr;
    D3D12Resource* from = src->pResource ? d3d12ResourceOf(src->pResource) : nullptr;
    if (to && from && device_->logging()) {
        auto where = [](const D3D12_TEXTURE_COPY_LOCATION& l, D3D12Resource* r) {
            if (l.Type == D3D12_TEXTURE_COPY_TYPE_SUBRESOURCE_INDEX)
                return "resource " + std::to_string(r->id()) + " subresource " + std::to_string(l.SubresourceIndex);
            return "resource " + std::to_string(r->id()) + " at " + std::to_string(l.PlacedFootprint.Offset) +
                   " pitch " + std::to_string(l.PlacedFootprint.Footprint.RowPitch);
        };
        device_->logCall("CopyTextureRegion(" + where(*dst, to) + " (" + std::to_string(x) + ", " + std::to_string(y) +
                         "), " + where(*src, from) + ")");
    }
    if (!copyBetween(to, from, copyCall)) return;
    // A box may leave depth out of the question only by naming front 0 and back 1, the single
    // slice there is.
    if (z != 0 || (box && (box->front != 0 || box->back != 1))) {
        device_->refuse(copyCall, "2D textures have only slice 0");
        return;
    }
    const bool toTexture = dst->Type == D3D12_TEXTURE_COPY_TYPE_SUBRESOURCE_INDEX;
    const bool fromTexture = src->Type == D3D12_TEXTURE_COPY_TYPE_SUBRESOURCE_INDEX;
    // The first two tests are true when type and resource disagree: a subresource index on a
    // buffer compares true with true, and a footprint on a texture compares false with false.
    // Copies from buffer to buffer belong to CopyBufferRegion.
    if (toTexture == to->isBuffer() || fromTexture == from->isBuffer() || (!toTexture && !fromTexture)) {
        device_->refuse(copyCall, "a location's type does not fit its resource, or neither is a texture");
        return;
    }
    // For a copy between two textures only the destination is tested here. The source is covered
    // later, as copyTextureToTexture requires equal formats.
    D3D12Resource* texture = toTexture ? to : from;
    if (texture->format()->planes != 1) {
        device_->refuse(copyCall, "copies of depth-stencil textures are not offered");
        return;
    }
    // Only texture sides have a subresource index to check; on a buffer side the location holds a
    // footprint instead.
    for (const auto& [location, resource, isTexture] :
         {std::tuple{dst, to, toTexture}, std::tuple{src, from, fromTexture}}) {
        if (isTexture && location->SubresourceIndex >= resource->subresourceCount()) {
            device_->refuse(copyCall, "subresource " + std::to_string(location->SubresourceIndex) +
                                          " is outside resource " + std::to_string(resource->id()));
            return;
        }
    }
    if (toTexture && fromTexture) {
        copyTextureToTexture(to, dst->SubresourceIndex, x, y, from, src->SubresourceIndex, box);
    } else if (toTexture) {
        copyBufferToTexture(to, dst->SubresourceIndex, x, y, *src, box);
    } else {
        copyTextureToBuffer(*dst, x, y, from, src->SubresourceIndex, box);
    }
}

// The box is measured in the buffer's footprint, and x and y place its top left corner in the
// texture. Without a box the whole footprint is copied, so it must fit the level from x and y on.
void D3D12CommandList::copyBufferToTexture(D3D12Resource* texture, UINT subresource, UINT x, UINT y,
                                           const D3D12_TEXTURE_COPY_LOCATION& src, const D3D12_BOX* box) {
    const D3D12_SUBRESOURCE_FOOTPRINT& f = src.PlacedFootprint.Footprint;
    const D3D12_BOX whole{0, 0, 0, f.Width, f.Height, 1};
    const D3D12_BOX& b = box ? *box : whole;
    if (b.right <= b.left || b.bottom <= b.top) return;  // nothing to copy
    // These textures have one layer and one plane, so the subresource index is the mip level
    // itself.
    const uint32_t level = subresource;
    if (!checkFootprint(src, texture, b.right, b.bottom, copyCall)) return;
    if (x + (b.right - b.left) > texture->levelWidth(level) || y + (b.bottom - b.top) > texture->levelHeight(level)) {
        device_->refuse(copyCall, "the region does not fit level " + std::to_string(level) + " of the texture");
        return;
    }
    if (!buffer_) return;
    orderAccess();
    const uint32_t bytes = texture->format()->bytes;
    VkBufferImageCopy region{};
    // Moves the start to the box's corner. With offset 512, pitch 256, 4-byte texels and a box
    // starting at column 3 of row 2, this is 512 + 512 + 12 = 1036.
    region.bufferOffset = src.PlacedFootprint.Offset + uint64_t(b.top) * f.RowPitch + uint64_t(b.left) * bytes;
    // Vulkan counts the row length in texels, not bytes: a pitch of 256 with 4-byte texels gives
    // 64.
    region.bufferRowLength = f.RowPitch / bytes;
    region.bufferImageHeight = f.Height;
    region.imageSubresource = {texture->format()->aspects, level, 0, 1};
    region.imageOffset = {int32_t(x), int32_t(y), 0};
    region.imageExtent = {b.right - b.left, b.bottom - b.top, 1};
    vkCmdCopyBufferToImage(buffer_, d3d12ResourceOf(src.pResource)->buffer, texture->image, VK_IMAGE_LAYOUT_GENERAL, 1,
                           &region);
}

// The mirror of copyBufferToTexture: here the box is measured in the texture, and x and y place
// the region inside the buffer's footprint.
void D3D12CommandList::copyTextureToBuffer(const D3D12_TEXTURE_COPY_LOCATION& dst, UINT x, UINT y,
                                           D3D12Resource* texture, UINT subresource, const D3D12_BOX* box) {
    const uint32_t level = subresource;
    const D3D12_BOX whole{0, 0, 0, texture->levelWidth(level), texture->levelHeight(level), 1};
    const D3D12_BOX& b = box ? *box : whole;
    if (b.right <= b.left || b.bottom <= b.top) return;
    // Testing right and bottom is enough, because left and top are already known to be smaller.
    if (b.right > texture->levelWidth(level) || b.bottom > texture->levelHeight(level)) {
        device_->refuse(copyCall, "the box is outside level " + std::to_string(level) + " of the texture");
        return;
    }
    // The footprint has to hold the region where it lands: a box 16 wide written at x = 8 needs a
    // width of 24.
    if (!checkFootprint(dst, texture, x + (b.right - b.left), y + (b.bottom - b.top), copyCall)) return;
    if (!buffer_) return;
    orderAccess();
    const D3D12_SUBRESOURCE_FOOTPRINT& f = dst.PlacedFootprint.Footprint;
    const uint32_t bytes = texture->format()->bytes;
    VkBufferImageCopy region{};
    // The box plays no part in this offset; it goes into imageOffset. Writing at x = 8, y = 1 with
    // pitch 256 and 4-byte texels starts 256 + 32 = 288 bytes after the footprint's offset.
    region.bufferOffset = dst.PlacedFootprint.Offset + uint64_t(y) * f.RowPitch + uint64_t(x) * bytes;
    region.bufferRowLength = f.RowPitch / bytes;
    region.bufferImageHeight = f.Height;
    region.imageSubresource = {texture->format()->aspects, level, 0, 1};
    region.imageOffset = {int32_t(b.left), int32_t(b.top), 0};
    region.imageExtent = {b.right - b.left, b.bottom - b.top, 1};
    vkCmdCopyImageToBuffer(buffer_, texture->image, VK_IMAGE_LAYOUT_GENERAL, d3d12ResourceOf(dst.pResource)->buffer, 1,
                           &region);
}

void D3D12CommandList::copyTextureToTexture(D3D12Resource* dst, UINT dstSub, UINT x, UINT y, D3D12Resource* src,
                                            UINT srcSub, const D3D12_BOX* box) {
    // Needed by the caller's plane check as well, which looked at the destination only.
    if (dst->desc().Format != src->desc().Format) {
        device_->refuse(copyCall, "the textures differ in format");
        return;
    }
    const D3D12_BOX whole{0, 0, 0, src->levelWidth(srcSub), src->levelHeight(srcSub), 1};
    const D3D12_BOX& b = box ? *box : whole;
    if (b.right <= b.left || b.bottom <= b.top) return;
    if (b.right > src->levelWidth(srcSub) || b.bottom > src->levelHeight(srcSub) ||
        x + (b.right - b.left) > dst->levelWidth(dstSub) || y + (b.bottom - b.top) > dst->levelHeight(dstSub)) {
        device_->refuse(copyCall, "the region is outside a texture's level");
        return;
    }
    // Copying between two levels of one texture is allowed. Within a single level it is refused
    // even when the two regions do not overlap.
    if (dst == src && dstSub == srcSub) {
        device_->refuse(copyCall, "a subresource cannot be copied onto itself");
        return;
    }
    if (!buffer_) return;
    orderAccess();
    const VkImageCopy region{{src->format()->aspects, srcSub, 0, 1},
                             {int32_t(b.left), int32_t(b.top), 0},
                             {dst->format()->aspects, dstSub, 0, 1},
                             {int32_t(x), int32_t(y), 0},
                             {b.right - b.left, b.bottom - b.top, 1}};
    vkCmdCopyImage(buffer_, src->image, VK_IMAGE_LAYOUT_GENERAL, dst->image, VK_IMAGE_LAYOUT_GENERAL, 1, &region);
}

// What the back end never records.
void D3D12CommandList::ClearState(ID3D12PipelineState*) { device_->notImplemented("ClearState"); }
// This stub and those like it below only report the call to the device. They do not ask
// recording() first, so the report is made on a closed list as well, and no state of the list
// changes.
void D3D12CommandList::Dispatch(UINT, UINT, UINT) { device_->notImplemented("Dispatch"); }
void D3D12CommandList::CopyTiles(ID3D12Resource*, const D3D12_TILED_RESOURCE_COORDINATE*, const D3D12_TILE_REGION_SIZE*,
                                 ID3D12Resource*, UINT64, D3D12_TILE_COPY_FLAGS) {
    device_->notImplemented("CopyTiles");
}
// The destination keeps its old contents, as no resolve is recorded.
void D3D12CommandList::ResolveSubresource(ID3D12Resource*, UINT, ID3D12Resource*, UINT, DXGI_FORMAT) {
    device_->notImplemented("ResolveSubresource");
}
void D3D12CommandList::OMSetBlendFactor(const FLOAT[4]) { device_->notImplemented("OMSetBlendFactor"); }
void D3D12CommandList::ExecuteBundle(ID3D12GraphicsCommandList*) { device_->notImplemented("ExecuteBundle"); }
void D3D12CommandList::SetComputeRootSignature(ID3D12RootSignature*) {
    device_->notImplemented("SetComputeRootSignature");
}
void D3D12CommandList::SetComputeRootDescriptorTable(UINT, D3D12_GPU_DESCRIPTOR_HANDLE) {
    device_->notImplemented("SetComputeRootDescriptorTable");
}
void D3D12CommandList::SetComputeRoot32BitConstant(UINT, UINT, UINT) {
    device_->notImplemented("SetComputeRoot32BitConstant");
}
void D3D12CommandList::SetGraphicsRoot32BitConstant(UINT, UINT, UINT) {
    device_->notImplemented("SetGraphicsRoot32BitConstant");
}
void D3D12CommandList::SetComputeRoot32BitConstants(UINT, UINT, const void*, UINT) {
    device_->notImplemented("SetComputeRoot32BitConstants");
}
void D3D12CommandList::SetGraphicsRoot32BitConstants(UINT, UINT, const void*, UINT) {
    device_->notImplemented("SetGraphicsRoot32BitConstants");
}
void D3D12CommandList::SetComputeRootConstantBufferView(UINT, D3D12_GPU_VIRTUAL_ADDRESS) {
    device_->notImplemented("SetComputeRootConstantBufferView");
}
void D3D12CommandList::SetGraphicsRootConstantBufferView(UINT, D3D12_GPU_VIRTUAL_ADDRESS) {
    device_->notImplemented("SetGraphicsRootConstantBufferView");
}
void D3D12CommandList::SetComputeRootShaderResourceView(UINT, D3D12_GPU_VIRTUAL_ADDRESS) {
    device_->notImplemented("SetComputeRootShaderResourceView");
}
void D3D12CommandList::SetGraphicsRootShaderResourceView(UINT, D3D12_GPU_VIRTUAL_ADDRESS) {
    device_->notImplemented("SetGraphicsRootShaderResourceView");
}
void D3D12CommandList::SetComputeRootUnorderedAccessView(UINT, D3D12_GPU_VIRTUAL_ADDRESS) {
    device_->notImplemented("SetComputeRootUnorderedAccessView");
}
void D3D12CommandList::SetGraphicsRootUnorderedAccessView(UINT, D3D12_GPU_VIRTUAL_ADDRESS) {
    device_->notImplemented("SetGraphicsRootUnorderedAccessView");
}
void D3D12CommandList::SOSetTargets(UINT, UINT, const D3D12_STREAM_OUTPUT_BUFFER_VIEW*) {
    device_->notImplemented("SOSetTargets");
}
void D3D12CommandList::ClearUnorderedAccessViewUint(D3D12_GPU_DESCRIPTOR_HANDLE, D3D12_CPU_DESCRIPTOR_HANDLE,
                                                    ID3D12Resource*, const UINT[4], UINT, const D3D12_RECT*) {
    device_->notImplemented("ClearUnorderedAccessViewUint");
}
void D3D12CommandList::ClearUnorderedAccessViewFloat(D3D12_GPU_DESCRIPTOR_HANDLE, D3D12_CPU_DESCRIPTOR_HANDLE,
                                                     ID3D12Resource*, const FLOAT[4], UINT, const D3D12_RECT*) {
    device_->notImplemented("ClearUnorderedAccessViewFloat");
}
// Discarding only permits the contents to be lost, so leaving them in place is a valid outcome for
// the caller.
void D3D12CommandList::DiscardResource(ID3D12Resource*, const D3D12_DISCARD_REGION*) {
    device_->notImplemented("DiscardResource");
}
void D3D12CommandList::BeginQuery(ID3D12QueryHeap*, D3D12_QUERY_TYPE, UINT) { device_->notImplemented("BeginQuery"); }
void D3D12CommandList::EndQuery(ID3D12QueryHeap*, D3D12_QUERY_TYPE, UINT) { device_->notImplemented("EndQuery"); }
// No results reach the destination buffer, so whoever reads it finds the bytes that were there
// before.
void D3D12CommandList::ResolveQueryData(ID3D12QueryHeap*, D3D12_QUERY_TYPE, UINT, UINT, ID3D12Resource*, UINT64) {
    device_->notImplemented("ResolveQueryData");
}
// The predicate is not kept, so the commands after this call are recorded without a condition.
void D3D12CommandList::SetPredication(ID3D12Resource*, UINT64, D3D12_PREDICATION_OP) {
    device_->notImplemented("SetPredication");
}
// Markers and events are annotations for debugging tools and do not affect what is drawn. These
// three are accepted silently, not reported like the calls above, so an application that annotates
// its frames does not flood the reports.
void D3D12CommandList::SetMarker(UINT, const void*, UINT) {}
void D3D12CommandList::BeginEvent(UINT, const void*, UINT) {}
void D3D12CommandList::EndEvent() {}
// The argument buffer is not read, so none of the draws it describes take place.
void D3D12CommandList::ExecuteIndirect(ID3D12CommandSignature*, UINT, ID3D12Resource*, UINT64, ID3D12Resource*,
                                       UINT64) {
    device_->notImplemented("ExecuteIndirect");
}
