// Drawing on a command list: the state Direct3D 12 keeps on a list (pipeline state, root signature
// and tables, vertex and index buffers, targets, viewport, scissor, stencil reference, topology)
// reaches the Vulkan command buffer at the draw that needs it. Draws into the same targets share one
// dynamic-rendering instance; a clear, a copy or new targets end it. The viewport's height is
// negated, which keeps Direct3D's rows (row 0 at the top, clip-space y up) and its winding.

#include <cinttypes>
#include <cstdio>

#include "platform/d3d12/d3d12_objects.h"

namespace {

// Null reads as "none", so a caller can log the result of a failed lookup before it tests it, as
// IASetIndexBuffer does.
std::string resourceText(const D3D12Resource* r) { return r ? "resource " + std::to_string(r->id()) : "none"; }

// Sorts the five offered topologies into the classes a pipeline state is made for. Everything
// else, such as fans, adjacency and patches, gives UNDEFINED, which IASetPrimitiveTopology takes
// as the sign to refuse it.
D3D12_PRIMITIVE_TOPOLOGY_TYPE topologyType(D3D12_PRIMITIVE_TOPOLOGY topology) {
    switch (topology) {
        case D3D_PRIMITIVE_TOPOLOGY_POINTLIST:
            return D3D12_PRIMITIVE_TOPOLOGY_TYPE_POINT;
        case D3D_PRIMITIVE_TOPOLOGY_LINELIST:
        case D3D_PRIMITIVE_TOPOLOGY_LINESTRIP:
            return D3D12_PRIMITIVE_TOPOLOGY_TYPE_LINE;
        case D3D_PRIMITIVE_TOPOLOGY_TRIANGLELIST:
        case D3D_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP:
            return D3D12_PRIMITIVE_TOPOLOGY_TYPE_TRIANGLE;
        default:
            return D3D12_PRIMITIVE_TOPOLOGY_TYPE_UNDEFINED;
    }
}

// The triangle list doubles as the default, so this switch must be kept in step with topologyType:
// a topology added only there would pass the checks and then be drawn as a triangle list.
VkPrimitiveTopology vulkanTopology(D3D12_PRIMITIVE_TOPOLOGY topology) {
    switch (topology) {
        case D3D_PRIMITIVE_TOPOLOGY_POINTLIST:
            return VK_PRIMITIVE_TOPOLOGY_POINT_LIST;
        case D3D_PRIMITIVE_TOPOLOGY_LINELIST:
            return VK_PRIMITIVE_TOPOLOGY_LINE_LIST;
        case D3D_PRIMITIVE_TOPOLOGY_LINESTRIP:
            return VK_PRIMITIVE_TOPOLOGY_LINE_STRIP;
        case D3D_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP:
            return VK_PRIMITIVE_TOPOLOGY_TRIANGLE_STRIP;
        default:
            return VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;
    }
}

}  // namespace

// Gives up the two references the list owns and forgets everything set on it. Nothing is recorded
// here: rendering_ is cleared without vkCmdEndRendering, so this does not close an instance that
// is open in a command buffer.
void D3D12CommandList::resetDrawState() {
    if (pipeline_) pipeline_->Release();
    if (rootSignature_) rootSignature_->Release();
    pipeline_ = nullptr;
    rootSignature_ = nullptr;
    // Tables, vertex streams and the index buffer are plain pointers for which the setters below
    // take no reference, so dropping them needs no Release. As in Direct3D 12, the application
    // keeps those objects alive.
    for (auto& table : tables_) table = nullptr;
    for (VertexStream& s : streams_) s = VertexStream();
    indexBuffer_ = nullptr;
    targetView_ = depthView_ = D3D12Descriptor{};
    viewportSet_ = false;
    scissor_ = {};  // Direct3D 12 draws nothing until a scissor rectangle is set
    stencilRef_ = 0;
    topology_ = D3D_PRIMITIVE_TOPOLOGY_UNDEFINED;
    // With these flags false, the next draw begins rendering and records all its state anew; a
    // fresh command buffer inherits none of it.
    rendering_ = pipelineBound_ = tablesPushed_ = streamsBound_ = dynamicSet_ = false;
}

// Does nothing when no instance is open, so it can be called ahead of whatever must stand outside
// rendering. The next draw begins a new instance by itself.
void D3D12CommandList::endRendering() {
    if (!rendering_) return;
    vkCmdEndRendering(buffer_);
    rendering_ = false;
}

// Needs a command buffer, which prepareDraw tests first. An instance already open is taken as it
// is, without comparing targets; that holds because OMSetRenderTargets ends the instance when the
// targets change.
bool D3D12CommandList::beginRendering(const char* call) {
    if (rendering_) return true;
    D3D12Resource* colour = targetView_.resource;
    D3D12Resource* depth = depthView_.resource;
    if (!colour && !depth) {
        device_->refuse(call, "no render target or depth target is set");
        return false;
    }
    // Runs once for each new instance and ahead of vkCmdBeginRendering; further draws in an open
    // instance have returned above and do not repeat it.
    orderAccess();
    // Both start at the largest value so that the first attachment replaces them; the test above
    // guarantees there is one. With both attachments the area is their overlap: a 1024 x 1024
    // colour level and an 800 x 600 depth level give 800 x 600.
    uint32_t width = UINT32_MAX, height = UINT32_MAX;
    auto colourInfo = vulkanInfo<VkRenderingAttachmentInfo>(VK_STRUCTURE_TYPE_RENDERING_ATTACHMENT_INFO);
    // Copied while colourInfo holds only its structure type, so no colour setting leaks into the
    // depth attachment.
    auto depthInfo = colourInfo;
    if (colour) {
        colourInfo.imageView = colour->view(D3D12DescriptorKind::RTV, targetView_.firstMip, 1);
        // The same layout is named when pushTables binds a texture for sampling, so passing from
        // target to shader input needs no change of layout.
        colourInfo.imageLayout = VK_IMAGE_LAYOUT_GENERAL;
        // Load and store keep the contents across instances. Draws into one target can be split
        // over several of them, for instance around a copy, and clearing or discarding here would
        // lose the earlier draws.
        colourInfo.loadOp = VK_ATTACHMENT_LOAD_OP_LOAD;
        colourInfo.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
        width = std::min(width, colour->levelWidth(targetView_.firstMip));
        height = std::min(height, colour->levelHeight(targetView_.firstMip));
    }
    if (depth) {
        depthInfo.imageView = depth->view(D3D12DescriptorKind::DSV, depthView_.firstMip, 1);
        depthInfo.imageLayout = VK_IMAGE_LAYOUT_GENERAL;
        depthInfo.loadOp = VK_ATTACHMENT_LOAD_OP_LOAD;
        depthInfo.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
        width = std::min(width, depth->levelWidth(depthView_.firstMip));
        height = std::min(height, depth->levelHeight(depthView_.firstMip));
    }
    auto info = vulkanInfo<VkRenderingInfo>(VK_STRUCTURE_TYPE_RENDERING_INFO);
    info.renderArea = {{0, 0}, {width, height}};
    info.layerCount = 1;
    info.colorAttachmentCount = colour ? 1 : 0;
    info.pColorAttachments = &colourInfo;
    info.pDepthAttachment = depth ? &depthInfo : nullptr;
    info.pStencilAttachment = depth ? &depthInfo : nullptr;
    vkCmdBeginRendering(buffer_, &info);
    rendering_ = true;
    return true;
}

void D3D12CommandList::SetPipelineState(ID3D12PipelineState* state) {
    if (!recording("SetPipelineState")) return;
    // An object of another class fails the cast and counts as none, which unsets the current
    // pipeline state.
    auto* ours = state ? dynamic_cast<D3D12PipelineState*>(state) : nullptr;
    device_->logCall("SetPipelineState(" +
                     (ours ? "pipeline state " + std::to_string(ours->id()) : std::string("none")) + ")");
    if (ours == pipeline_) return;
    // The new reference is taken before the old one is given up; the list holds exactly one on
    // whatever pipeline_ points to.
    if (ours) ours->AddRef();
    if (pipeline_) pipeline_->Release();
    pipeline_ = ours;
    // Only the pipeline is bound again. Viewport, scissor, topology and vertex strides are not
    // recorded anew for it, which relies on pipelines declaring them as dynamic state.
    pipelineBound_ = false;
}

void D3D12CommandList::SetGraphicsRootSignature(ID3D12RootSignature* signature) {
    if (!recording("SetGraphicsRootSignature")) return;
    auto* ours = signature ? dynamic_cast<D3D12RootSignature*>(signature) : nullptr;
    device_->logCall("SetGraphicsRootSignature(" +
                     (ours ? "root signature " + std::to_string(ours->id()) : std::string("none")) + ")");
    if (ours == rootSignature_) return;  // the tables stay, as Direct3D 12 keeps them
    if (ours) ours->AddRef();
    if (rootSignature_) rootSignature_->Release();
    rootSignature_ = ours;
    // A table is stored by root parameter index, and that index may mean something else in the new
    // signature, so each must be set again before a draw that reads it.
    for (auto& table : tables_) table = nullptr;
    tablesPushed_ = false;
}

void D3D12CommandList::SetGraphicsRootDescriptorTable(UINT index, D3D12_GPU_DESCRIPTOR_HANDLE handle) {
    if (!recording("SetGraphicsRootDescriptorTable")) return;
    // Turns the handle into a pointer into the heap set on the list. It is null when no heap is
    // set, and the log then says "unknown" before the call is refused below.
    const D3D12Descriptor* base = shaderHeap_ ? shaderHeap_->atGpu(handle.ptr) : nullptr;
    if (device_->logging()) {
        device_->logCall("SetGraphicsRootDescriptorTable(" + std::to_string(index) + ", " +
                         (base ? "cbv_srv_uav " + std::to_string(shaderHeap_->id()) + ":" +
                                     std::to_string(shaderHeap_->indexOf(base))
                               : std::string("unknown")) +
                         ")");
    }
    if (!rootSignature_ || index >= rootSignature_->parameterCount()) {
        device_->refuse("SetGraphicsRootDescriptorTable",
                        "root parameter " + std::to_string(index) + " is not one of the list's root signature");
        return;
    }
    if (!base) {
        device_->refuse("SetGraphicsRootDescriptorTable",
                        "the handle is not one of the shader-visible heap set on the list");
        return;
    }
    // Checks the far end of the table now, so that the later reads of base[offset] stay inside the
    // heap. In a heap of 64, a table starting at 60 may use offset 3 (entry 63), but offset 4 is
    // refused. The sum is made in 64 bits, so a large offset cannot wrap to a small index.
    for (const D3D12TableBinding& b : rootSignature_->parameter(index)) {
        if (shaderHeap_->indexOf(base) + uint64_t(b.offset) >= shaderHeap_->desc().NumDescriptors) {
            device_->refuse("SetGraphicsRootDescriptorTable", "the table runs past the end of the heap");
            return;
        }
    }
    // Only the pointer is kept, so the descriptors themselves are read at the draw. A refused call
    // returns before this and leaves the earlier table in place.
    tables_[index] = base;
    tablesPushed_ = false;
}

void D3D12CommandList::IASetPrimitiveTopology(D3D12_PRIMITIVE_TOPOLOGY topology) {
    if (!recording("IASetPrimitiveTopology")) return;
    device_->logCall("IASetPrimitiveTopology(" + std::to_string(topology) + ")");
    // A refused topology leaves the previous one in force.
    if (topologyType(topology) == D3D12_PRIMITIVE_TOPOLOGY_TYPE_UNDEFINED) {
        device_->refuse("IASetPrimitiveTopology", "topology " + std::to_string(topology) + " is not offered");
        return;
    }
    topology_ = topology;
    dynamicSet_ = false;
}

void D3D12CommandList::IASetVertexBuffers(UINT start, UINT count, const D3D12_VERTEX_BUFFER_VIEW* views) {
    if (!recording("IASetVertexBuffers")) return;
    std::string line = "IASetVertexBuffers(" + std::to_string(start);
    // Tested before any slot is touched, so a refused call changes nothing. The 64-bit sum
    // matters: start 1 with count 4294967295 would wrap to 0 in 32 bits and pass.
    if (start + uint64_t(count) > STREAMS) {
        device_->refuse("IASetVertexBuffers", "slots past 15 are not offered");
        return;
    }
    for (UINT i = 0; i < count; ++i) {
        VertexStream& s = streams_[start + i];
        // Emptied first, so a slot whose view is refused below ends up unbound rather than keeping
        // its old buffer. The remaining views are still taken.
        s = VertexStream();
        if (!views || views[i].BufferLocation == 0) continue;  // the slot is unbound
        uint64_t offset = 0;
        // Direct3D names a buffer by GPU address, Vulkan by object and offset. The lookup gives
        // both, and the view must end within that same buffer: offset 768 with 256 bytes just fits
        // a width of 1024.
        D3D12Resource* buffer = device_->resolveAddress(views[i].BufferLocation, &offset);
        if (!buffer || offset + views[i].SizeInBytes > buffer->desc().Width) {
            device_->refuse("IASetVertexBuffers", "a view's bytes are not within one buffer");
            continue;
        }
        s = {buffer, offset, views[i].SizeInBytes, views[i].StrideInBytes};
        if (device_->logging()) {
            line += "; " + resourceText(buffer) + " + " + std::to_string(offset) + ", " + std::to_string(s.size) +
                    ", stride " + std::to_string(s.stride);
        }
    }
    device_->logCall(line + ")");
    streamsBound_ = false;
}

void D3D12CommandList::IASetIndexBuffer(const D3D12_INDEX_BUFFER_VIEW* view) {
    if (!recording("IASetIndexBuffer")) return;
    // Cleared before any check, so a null or refused view leaves no index buffer and indexed draws
    // are refused until a good one is set.
    indexBuffer_ = nullptr;
    if (!view) {
        device_->logCall("IASetIndexBuffer(none)");
        return;
    }
    uint64_t offset = 0;
    D3D12Resource* buffer = device_->resolveAddress(view->BufferLocation, &offset);
    if (device_->logging()) {
        device_->logCall("IASetIndexBuffer(" + resourceText(buffer) + " + " + std::to_string(offset) + ", " +
                         std::to_string(view->SizeInBytes) + ", " + std::to_string(view->Format) + ")");
    }
    if (view->Format != DXGI_FORMAT_R32_UINT && view->Format != DXGI_FORMAT_R16_UINT) {
        device_->refuse("IASetIndexBuffer", "indices are of format 42 or 57, not " + std::to_string(view->Format));
        return;
    }
    if (!buffer || offset + view->SizeInBytes > buffer->desc().Width) {
        device_->refuse("IASetIndexBuffer", "the view's bytes are not within one buffer");
        return;
    }
    indexBuffer_ = buffer;
    indexOffset_ = offset;
    indexType_ = view->Format == DXGI_FORMAT_R32_UINT ? VK_INDEX_TYPE_UINT32 : VK_INDEX_TYPE_UINT16;
    // Needed only on success: with no index buffer there is nothing new to bind, and the vertex
    // streams have not changed.
    streamsBound_ = false;
}

void D3D12CommandList::OMSetRenderTargets(UINT count, const D3D12_CPU_DESCRIPTOR_HANDLE* targets, BOOL singleRange,
                                          const D3D12_CPU_DESCRIPTOR_HANDLE* depth) {
    if (!recording("OMSetRenderTargets")) return;
    (void)singleRange;  // one target: the same either way
    if (device_->logging()) {
        device_->logCall("OMSetRenderTargets(" + (count && targets ? device_->describeHandle(targets[0]) : "none") +
                         ", " + (depth ? device_->describeHandle(*depth) : "none") + ")");
    }
    // Refused before anything is stored, so the earlier targets stay set.
    if (count > 1) {
        device_->refuse("OMSetRenderTargets", "one render target is offered, not " + std::to_string(count));
        return;
    }
    // Blank descriptors mean "not set". A handle that viewAt does not accept leaves its side
    // blank, which replaces the earlier target too.
    D3D12Descriptor colour{}, depthStencil{};
    if (count == 1 && targets) {
        if (const D3D12Descriptor* d =
                viewAt(targets[0], D3D12_DESCRIPTOR_HEAP_TYPE_RTV, D3D12DescriptorKind::RTV, "OMSetRenderTargets"))
            colour = *d;
    }
    if (depth) {
        if (const D3D12Descriptor* d =
                viewAt(*depth, D3D12_DESCRIPTOR_HEAP_TYPE_DSV, D3D12DescriptorKind::DSV, "OMSetRenderTargets"))
            depthStencil = *d;
    }
    // Compares resource and mip level, which are what beginRendering builds its attachments from.
    // Setting the same targets again keeps the open instance, so its draws are not split.
    const bool same = colour.resource == targetView_.resource && colour.firstMip == targetView_.firstMip &&
                      depthStencil.resource == depthView_.resource && depthStencil.firstMip == depthView_.firstMip;
    targetView_ = colour;
    depthView_ = depthStencil;
    // Only ends the old instance; the new one waits for a draw, so targets that are set and never
    // drawn to cost nothing.
    if (!same && buffer_) endRendering();
}

void D3D12CommandList::OMSetStencilRef(UINT reference) {
    if (!recording("OMSetStencilRef")) return;
    device_->logCall("OMSetStencilRef(" + std::to_string(reference) + ")");
    stencilRef_ = reference;
    dynamicSet_ = false;
}

void D3D12CommandList::RSSetViewports(UINT count, const D3D12_VIEWPORT* viewports) {
    if (!recording("RSSetViewports")) return;
    // An empty call leaves the earlier viewport as it was; it does not unset it.
    if (count == 0 || !viewports) return;
    const D3D12_VIEWPORT& v = viewports[0];
    if (device_->logging()) {
        char text[160];
        std::snprintf(text, sizeof text, "RSSetViewports(%g %g %g %g %g %g)", v.TopLeftX, v.TopLeftY, v.Width, v.Height,
                      v.MinDepth, v.MaxDepth);
        device_->logCall(text);
    }
    if (count > 1) device_->refuse("RSSetViewports", "one viewport is offered; the first is taken");
    viewport_ = v;
    viewportSet_ = true;
    // The one flag covers viewport, scissor, stencil reference, blend constants and topology, so a
    // change to one of them records the whole group again at the next draw.
    dynamicSet_ = false;
}

void D3D12CommandList::RSSetScissorRects(UINT count, const D3D12_RECT* rects) {
    if (!recording("RSSetScissorRects")) return;
    if (count == 0 || !rects) return;
    const D3D12_RECT& r = rects[0];
    if (device_->logging()) {
        device_->logCall("RSSetScissorRects(" + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
                         std::to_string(r.right) + " " + std::to_string(r.bottom) + ")");
    }
    if (count > 1) device_->refuse("RSSetScissorRects", "one scissor rectangle is offered; the first is taken");
    scissor_ = r;
    dynamicSet_ = false;
}

// Checks first, records second: a draw refused by the checks leaves the command buffer untouched.
// After that, each group of state is recorded only if its flag says it changed since the last
// draw. True means that the caller may draw, provided there is a command buffer.
bool D3D12CommandList::prepareDraw(const char* call, bool indexed) {
    auto refuse = [&](const std::string& why) {
        device_->refuse(call, why + ": nothing is drawn");
        return false;
    };
    // Must come first, since the checks below read through both pointers.
    if (!pipeline_ || !rootSignature_) return refuse("no pipeline state or root signature is set");
    // Compares layouts, not objects, so two signatures with equal keys are interchangeable.
    // pushTables pushes with the list's layout, and Vulkan applies those descriptors to the
    // pipeline only if the two layouts are compatible.
    if (pipeline_->rootSignature()->layoutKey() != rootSignature_->layoutKey())
        return refuse("the pipeline state was made for another root signature than the list's");
    // The pipeline fixes the class and the list the exact topology: a triangle pipeline draws both
    // lists and strips. With no topology set the class is UNDEFINED, which no point, line or
    // triangle pipeline matches.
    if (topologyType(topology_) != pipeline_->topologyType())
        return refuse("the topology " + std::to_string(topology_) + " is not of the pipeline state's type " +
                      std::to_string(pipeline_->topologyType()));
    if (!viewportSet_) return refuse("no viewport is set");
    // Must agree in both directions, as the attachments of a Vulkan rendering instance must match
    // the pipeline's. A depth-only pipeline is thus refused while a colour target is still set.
    if (pipeline_->hasTarget() != (targetView_.resource != nullptr) ||
        pipeline_->hasDepth() != (depthView_.resource != nullptr))
        return refuse("the targets set are not the ones the pipeline state was made for");
    for (uint32_t slot = 0; slot < STREAMS; ++slot) {
        // Only slots the pipeline names count: a mask of 5 needs buffers in slots 0 and 2, and
        // slot 1 may be empty.
        if ((pipeline_->slotMask() & (1u << slot)) && !streams_[slot].buffer)
            return refuse("input slot " + std::to_string(slot) + " has no vertex buffer");
    }
    if (indexed && !indexBuffer_) return refuse("no index buffer is set");
    for (size_t p = 0; p < rootSignature_->parameterCount(); ++p) {
        for (const D3D12TableBinding& b : rootSignature_->parameter(p)) {
            if (!tables_[p]) {
                // A missing table matters only where the pipeline reads one of its bindings;
                // pushTables skips such tables.
                if (pipeline_->reads(b.binding)) return refuse("root parameter " + std::to_string(p) + " has no table");
                continue;
            }
            // In a table that is set, every entry is checked, read by the pipeline or not, because
            // pushTables writes them all and follows each resource pointer.
            const D3D12Descriptor& d = tables_[p][b.offset];
            if (d.kind != b.kind || !d.resource)
                return refuse("the table of root parameter " + std::to_string(p) +
                              " holds no view of its range's kind");
        }
    }
    // Without a command buffer the call is still checked and its errors reported, but nothing is
    // recorded; the draw methods test buffer_ again for this reason.
    if (!buffer_) return true;

    if (!beginRendering(call)) return false;
    if (!pipelineBound_) {
        vkCmdBindPipeline(buffer_, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline_->pipeline());
        pipelineBound_ = true;
    }
    if (!dynamicSet_) {
        // The negative height mirrors the rows' tie-break: a line lying on the edge between two rows
        // would light the row above, where Direct3D lights the row below. Lines are moved down by one
        // subpixel step (of 8 bits), far below anything else a line decides.
        const bool lines = topologyType(topology_) == D3D12_PRIMITIVE_TOPOLOGY_TYPE_LINE;
        const float nudge = lines ? 1.0f / 256.0f : 0.0f;
        // Vulkan measures a negative height upward from y. A viewport at 0 with height 480 becomes
        // y 480, height -480, so clip-space y = 1 lands on row 0 and y = -1 on 480. For lines y is
        // 480.00390625.
        const VkViewport viewport{viewport_.TopLeftX, viewport_.TopLeftY + viewport_.Height + nudge,
                                  viewport_.Width,    -viewport_.Height,
                                  viewport_.MinDepth, viewport_.MaxDepth};
        vkCmdSetViewport(buffer_, 0, 1, &viewport);
        // Vulkan allows no negative scissor offset, so the left and top edges are clamped and the
        // size is measured from the clamped edge: left -10, right 100 gives offset 0, width 100.
        // An inverted or unset rectangle gives size 0, which draws nothing.
        const int32_t left = std::max<int32_t>(scissor_.left, 0), top = std::max<int32_t>(scissor_.top, 0);
        const VkRect2D scissor{{left, top},
                               {uint32_t(std::max<int32_t>(scissor_.right - left, 0)),
                                uint32_t(std::max<int32_t>(scissor_.bottom - top, 0))}};
        vkCmdSetScissor(buffer_, 0, 1, &scissor);
        vkCmdSetStencilReference(buffer_, VK_STENCIL_FACE_FRONT_AND_BACK, stencilRef_);
        // All ones is Direct3D 12's default blend factor.
        const float blendFactor[4] = {1, 1, 1, 1};
        vkCmdSetBlendConstants(buffer_, blendFactor);
        vkCmdSetPrimitiveTopology(buffer_, vulkanTopology(topology_));
        dynamicSet_ = true;
    }
    if (!streamsBound_) {
        for (uint32_t slot = 0; slot < STREAMS; ++slot) {
            const VertexStream& s = streams_[slot];
            // A buffer bound earlier in this slot may remain bound in Vulkan. No draw reads it,
            // since the slot check above refuses any pipeline that uses an empty slot.
            if (!s.buffer) continue;
            const VkDeviceSize offset = s.offset, size = s.size, stride = s.stride;
            vkCmdBindVertexBuffers2(buffer_, slot, 1, &s.buffer->buffer, &offset, &size, &stride);
        }
        // Bound with the streams even for a draw without indices, because the shared flag would
        // otherwise make a later indexed draw skip it.
        if (indexBuffer_) vkCmdBindIndexBuffer(buffer_, indexBuffer_->buffer, indexOffset_, indexType_);
        streamsBound_ = true;
    }
    // Tables go last and only if changed; the push relies on the descriptor checks made above.
    return tablesPushed_ || pushTables(call);
}

// Writes the descriptors of all set tables, and the signature's samplers, straight into the
// command buffer as set 0, so no descriptor pool or set has to be kept alive.
bool D3D12CommandList::pushTables(const char*) {
    std::vector<VkWriteDescriptorSet> writes;
    std::vector<VkDescriptorBufferInfo> buffers;
    std::vector<VkDescriptorImageInfo> images;
    // An upper bound for either vector: 2 samplers and tables of 3 and 1 entries give 6. Growing
    // past the reserved size would move the elements and leave the pointers in earlier writes
    // dangling, so anything added to the vectors must be counted here.
    size_t slots = rootSignature_->samplers().size();
    for (size_t p = 0; p < rootSignature_->parameterCount(); ++p) slots += rootSignature_->parameter(p).size();
    buffers.reserve(slots);  // the writes point into these
    images.reserve(slots);
    auto write = [&](uint32_t binding, VkDescriptorType type) {
        auto w = vulkanInfo<VkWriteDescriptorSet>(VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET);
        w.dstBinding = binding;
        w.descriptorCount = 1;
        w.descriptorType = type;
        return w;
    };
    for (size_t p = 0; p < rootSignature_->parameterCount(); ++p) {
        if (!tables_[p]) continue;
        for (const D3D12TableBinding& b : rootSignature_->parameter(p)) {
            const D3D12Descriptor& d = tables_[p][b.offset];
            // Constant buffers go in as a buffer range; any other kind is written as a sampled
            // image. The sampler handle there stays null because samplers have bindings of their
            // own.
            if (b.kind == D3D12DescriptorKind::CBV) {
                buffers.push_back({d.resource->buffer, d.offset, d.size});
                VkWriteDescriptorSet w = write(b.binding, VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER);
                w.pBufferInfo = &buffers.back();
                writes.push_back(w);
            } else {
                images.push_back({VK_NULL_HANDLE, d.resource->view(D3D12DescriptorKind::SRV, d.firstMip, d.mipCount),
                                  VK_IMAGE_LAYOUT_GENERAL});
                VkWriteDescriptorSet w = write(b.binding, VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE);
                w.pImageInfo = &images.back();
                writes.push_back(w);
            }
        }
    }
    // Samplers belong to the signature, not to a table, so they are pushed even when no table is
    // set. For this descriptor type Vulkan ignores the view and the layout.
    for (const D3D12RootSignature::Sampler& s : rootSignature_->samplers()) {
        images.push_back({s.sampler, VK_NULL_HANDLE, VK_IMAGE_LAYOUT_UNDEFINED});
        VkWriteDescriptorSet w = write(s.binding, VK_DESCRIPTOR_TYPE_SAMPLER);
        w.pImageInfo = &images.back();
        writes.push_back(w);
    }
    // Vulkan does not accept a push of zero writes, and a signature without tables or samplers has
    // none.
    if (!writes.empty()) {
        device_->vk()->cmdPushDescriptorSet(buffer_, VK_PIPELINE_BIND_POINT_GRAPHICS, rootSignature_->layout(), 0,
                                            uint32_t(writes.size()), writes.data());
    }
    tablesPushed_ = true;
    return true;
}

void D3D12CommandList::DrawInstanced(UINT vertices, UINT instances, UINT firstVertex, UINT firstInstance) {
    if (!recording("DrawInstanced")) return;
    if (device_->logging()) {
        device_->logCall("DrawInstanced(" + std::to_string(vertices) + ", " + std::to_string(instances) + ", " +
                         std::to_string(firstVertex) + ", " + std::to_string(firstInstance) + ")");
    }
    // False lets a draw pass with no index buffer set. The second test stops the call when the
    // checks passed but there is nothing to record into.
    if (!prepareDraw("DrawInstanced", false) || !buffer_) return;
    vkCmdDraw(buffer_, vertices, instances, firstVertex, firstInstance);
}

void D3D12CommandList::DrawIndexedInstanced(UINT indices, UINT instances, UINT firstIndex, INT baseVertex,
                                            UINT firstInstance) {
    if (!recording("DrawIndexedInstanced")) return;
    if (device_->logging()) {
        device_->logCall("DrawIndexedInstanced(" + std::to_string(indices) + ", " + std::to_string(instances) + ", " +
                         std::to_string(firstIndex) + ", " + std::to_string(baseVertex) + ", " +
                         std::to_string(firstInstance) + ")");
    }
    if (!prepareDraw("DrawIndexedInstanced", true) || !buffer_) return;
    // The arguments keep their order and meaning in Vulkan. baseVertex is signed and is added to
    // each index after it is read: index 5 with base -2 fetches vertex 3.
    vkCmdDrawIndexed(buffer_, indices, instances, firstIndex, baseVertex, firstInstance);
}
