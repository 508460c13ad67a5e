/*
 * Turns numeric state codes into Direct3D 11 state. State objects cannot be edited once made, so
 * the backend keeps editable descriptions of depth-stencil, rasterizer and blend state; a setter
 * changes fields in one, and a rebuild function makes or finds the matching object and binds it.
 * The descriptions persist between calls, so fields a setter does not touch carry over from
 * earlier calls and the order of calls matters. The device options remember choices such as the
 * cull mode, blend preset and target, which lets some setters return early and decides how the
 * scissor is handled.
 */
#include "device/state_switcher.h"

#include <cstring>

#include "device/d3d11/device_internal.h"
#include "device/device_matrices.h"
#include "device/render_device.h"
#include "device/state_trace.h"

// The reference value is not part of the state object but an argument of the bind, so a change to
// stencilRef alone needs this call too.
void devRebuildDepthStencil(RenderDevice& device) {
    if (!device.backend->device) return;
    device.backend->depthStencilState.reset();
    device.backend->device->CreateDepthStencilState(&device.backend->depthStencilDesc,
                                                    device.backend->depthStencilState.put());
    device.backend->context->OMSetDepthStencilState(device.backend->depthStencilState.get(),
                                                    uint32_t(device.stencilRef));
}

// Reuses an object made earlier from a byte-identical description and creates one only on a miss.
// The search stops at rasterizerCacheCount, so entries beyond it are ignored even if their
// description matches.
void devRebuildRasterizer(RenderDevice& device) {
    if (!device.backend->device) return;
    const D3D11_RASTERIZER_DESC& desc = device.backend->rasterizerDesc;
    RenderDeviceBackend::CachedRasterizer* entry = nullptr;
    // The description is ten 4-byte fields: compared as bytes.
    for (int32_t i = 0; i < device.backend->rasterizerCacheCount && !entry; ++i)
        if (std::memcmp(&device.backend->rasterizerCache[i].desc, &desc,
                        sizeof desc) == 0) entry = &device.backend->rasterizerCache[i];
    if (!entry) {
        if (device.backend->rasterizerCacheCount < RenderDeviceBackend::RASTERIZER_CACHE_SIZE) {
            entry = &device.backend->rasterizerCache[device.backend->rasterizerCacheCount++];
        } else {
            // A full cache is overwritten in rotation: entry 0 goes first, then entry 1, and after
            // the last index the modulo brings the position back to 0.
            entry = &device.backend->rasterizerCache[device.backend->rasterizerCacheNext];
            device.backend->rasterizerCacheNext =
                (device.backend->rasterizerCacheNext + 1) % RenderDeviceBackend::RASTERIZER_CACHE_SIZE;
        }
        // The description is the lookup key and has to change together with the object, or a later
        // search would match the replaced description and bind the wrong state.
        entry->desc = desc;
        entry->state.reset();
        device.backend->device->CreateRasterizerState(&desc, entry->state.put());
    }
    device.backend->rasterizerState.share(entry->state.get());
    device.backend->context->RSSetState(device.backend->rasterizerState.get());
}

// The count must fall to 0 along with the states: an entry still counted would match its old
// description and hand out an empty state. The descriptions can stay, as the search no longer
// reaches them.
void devForgetRasterizers(RenderDevice& device) {
    for (RenderDeviceBackend::CachedRasterizer& entry : device.backend->rasterizerCache) entry.state.reset();
    device.backend->rasterizerCacheCount = 0;
    device.backend->rasterizerCacheNext = 0;
}

// Custom blends share the one blendCustom object, so each rebuild replaces the blend made before
// it.
void devRebuildCustomBlend(RenderDevice& device) {
    if (!device.backend->device) return;
    device.backend->blendCustom.reset();
    device.backend->device->CreateBlendState(&device.backend->blendDesc, device.backend->blendCustom.put());
    devBindBlend(device, device.backend->blendCustom.get());
}

// Makes nothing and only binds; a null state selects the Direct3D default, which has blending off.
// The mask of all ones lets every sample through.
void devBindBlend(RenderDevice& device, D3D11BlendState* state) {
    if (device.backend->context) device.backend->context->OMSetBlendState(state, device.blendFactor, 0xFFFFFFFFu);
}

// Recomputes screenMap from the same numbers that go to the context, which keeps the two in step.
// The map is updated even when there is no context.
void devUseViewport(RenderDevice& device, const D3D11_VIEWPORT& v) {
    if (device.backend->context) device.backend->context->RSSetViewports(1, &v);
    devScreenMap(device.screenMap, v.TopLeftX, v.TopLeftY, v.Width, v.Height, v.MinDepth, v.MaxDepth);
}

namespace {

using StencilFace = D3D11_DEPTH_STENCILOP_DESC;

void setOption(RenderDevice& device, int32_t cell, int32_t value) { optionWrite(device.options, cell, value); }
bool optionIs(const RenderDevice& device, int32_t cell, int32_t value) {
    return optionHolds(device.options, cell, value);
}

// The stencil-fail and depth-fail operations are left alone, so a caller that needs them changed
// sets them itself.
void bothFaces(RenderDevice& device, uint32_t pass, uint32_t compare) {
    for (StencilFace* f : {&device.backend->depthStencilDesc.FrontFace, &device.backend->depthStencilDesc.BackFace}) {
        f->StencilPassOp = pass;
        f->StencilFunc = compare;
    }
}

// Puts both faces in a neutral state: the test passes whatever is stored and nothing is written. A
// caller that wants one operation to differ must set it after this call, since all of them are
// overwritten here.
void allKeepAlways(RenderDevice& device) {
    device.backend->depthStencilDesc.FrontFace = {D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP,
                                         D3D11_COMPARISON_ALWAYS};
    device.backend->depthStencilDesc.BackFace = device.backend->depthStencilDesc.FrontFace;
}

// The stencil-volume blend: colour left alone (ZERO, ONE). Render target 0's blend enable stays as the
// shared description has it.
void stencilVolumeBlend(RenderDevice& device) {
    D3D11_RENDER_TARGET_BLEND_DESC& t = device.backend->blendDesc.RenderTarget[0];
    t.SrcBlend = D3D11_BLEND_ZERO;
    t.DestBlend = D3D11_BLEND_ONE;
    t.BlendOp = D3D11_BLEND_OP_ADD;
    t.SrcBlendAlpha = D3D11_BLEND_ZERO;
    t.DestBlendAlpha = D3D11_BLEND_ONE;
    t.BlendOpAlpha = D3D11_BLEND_OP_ADD;
    devRebuildCustomBlend(device);
}

}  // namespace

// A code edits only part of the description: 256 changes the compare but not whether testing is
// on, and 17 stops depth writes while testing stays as it was. An unlisted code returns before the
// rebuild.
void devStateDepth(RenderDevice& device, int32_t value) {
    D3D11_DEPTH_STENCIL_DESC& ds = device.backend->depthStencilDesc;
    switch (value) {
    case 0:
    case 265: ds.DepthEnable = 0; ds.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ZERO; break;
    case 1:
    case 264: ds.DepthEnable = 1; ds.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ALL; break;
    case 17: ds.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ZERO; break;
    case 256: ds.DepthFunc = D3D11_COMPARISON_LESS; break;
    case 257: ds.DepthFunc = D3D11_COMPARISON_GREATER; break;
    case 258: ds.DepthFunc = D3D11_COMPARISON_ALWAYS; break;
    case 259:
    case 266: ds.DepthFunc = D3D11_COMPARISON_LESS_EQUAL; break;
    case 260: ds.DepthFunc = D3D11_COMPARISON_GREATER_EQUAL; break;
    case 261: ds.DepthFunc = D3D11_COMPARISON_EQUAL; break;
    case 262: ds.DepthFunc = D3D11_COMPARISON_NOT_EQUAL; break;
    default: return;
    }
    devRebuildDepthStencil(device);
}

// OPTION_CULL holds 0 for front culling, 1 for back culling and -1 for neither. Since -1 matches
// no face mode, it forces the next code 4 or 5 to be applied in full.
void devStateCull(RenderDevice& device, int32_t value) {
    uint32_t mode;
    int32_t cached;
    switch (value) {
    case 0: devFlushBatches(device); setOption(device, OPTION_CULL, -1); mode = D3D11_CULL_NONE; break;
    // Changes no Direct3D state; it only drops the remembered mode.
    case 1: setOption(device, OPTION_CULL, -1); return;
    case 4: cached = 0; mode = D3D11_CULL_FRONT; goto faces;
    case 5: cached = 1; mode = D3D11_CULL_BACK; goto faces;
    default: return;
    // Shared tail of codes 4 and 5. The flush comes before the change so that batches queued so
    // far are drawn with the old culling.
    faces:
        if (optionIs(device, OPTION_CULL, cached)) return;
        devFlushBatches(device);
        setOption(device, OPTION_CULL, cached);
        break;
    }
    device.backend->rasterizerDesc.CullMode = mode;
    devRebuildRasterizer(device);
}

// Codes map to a compact index, where 0 is the default blend and 1 to 5 pick blendPresets[0] to
// blendPresets[4]. Code 71, for example, gives index 4 and binds blendPresets[3].
void devStateBlend(RenderDevice& device, int32_t value) {
    int32_t index;
    switch (value) {
    case 0: index = 0; break;
    case 1: index = 1; break;
    case 18: index = 2; break;
    case 62: index = 3; break;
    case 71: index = 4; break;
    case 104: index = 5; break;
    case 106:
        devFlushBatches(device);
        // Flips the option between 0 and 1: from 1 it gives 0 & 1 = 0, and from 0 it gives -1 & 1
        // = 1. No blend is bound.
        setOption(device, OPTION_TOGGLE, (devOption(device, OPTION_TOGGLE) - 1) & 1);
        return;
    default: return;
    }
    if (optionIs(device, OPTION_BLEND_PRESET, index)) return;
    devFlushBatches(device);
    devBindBlend(device,
                 index == 0 ? device.backend->blendDefault.get() : device.backend->blendPresets[index - 1].get());
    setOption(device, OPTION_BLEND_PRESET, index);
}

namespace {

// Target and depth view are swapped as a pair because Direct3D needs their sizes to match.
void bindTargets(RenderDevice& device, D3D11RenderTargetView* target, D3D11DepthStencilView* depth) {
    device.backend->currentTargetView = target;
    device.backend->currentDepthView = depth;
    if (device.backend->context) device.backend->context->OMSetRenderTargets(1, &target, depth);
}

}  // namespace

// Takes two kinds of code. The back buffer and the surfaces choose where drawing goes, with the
// projection, viewport and scissor to suit; the others are pass presets that keep the target and
// change depth, stencil or blend state. A code that matches no branch does nothing.
void devStateTarget(RenderDevice& device, int32_t value) {
    D3D11_DEPTH_STENCIL_DESC& ds = device.backend->depthStencilDesc;
    int32_t surface = targetSurface(value);
    if (value == TARGET_BACK_BUFFER) {
        setOption(device, OPTION_TARGET, TARGET_BACK_BUFFER);
        devProjection2d(device.projection2d, float(device.width), float(device.height));
        // Only the view binding is skipped when the back buffer is already current; projection,
        // viewport and scissor are applied again regardless.
        if (device.currentTarget != TARGET_BACK_BUFFER) {
            device.currentTarget = TARGET_BACK_BUFFER;
            bindTargets(device, device.backend->backBufferView.get(), device.backend->backDepthView.get());
        }
        devUseViewport(device, d3d11Viewport(device.viewport));
        if (device.backend->context) device.backend->context->RSSetScissorRects(1, &device.backend->scissorRect);
        device.backend->rasterizerDesc.ScissorEnable = 1;
        devRebuildRasterizer(device);
    } else if (surface >= 0) {
        setOption(device, OPTION_TARGET, value);
        device.currentTarget = value;
        bindTargets(device, device.backend->surfaceTargetView[surface].get(),
                    device.backend->surfaceDepthView[surface].get());
        const D3D11_VIEWPORT& v = device.backend->surfaceViewport[surface];
        devUseViewport(device, v);
        // scissorRect belongs to the back buffer, so clipping is off while a surface is the
        // target. The rectangle is kept and applied again when the back buffer is selected.
        device.backend->rasterizerDesc.ScissorEnable = 0;
        devRebuildRasterizer(device);
        devProjection2d(device.projection2d, v.Width, v.Height);
    } else if (value == 19 || value == 34) {
        if (!device.stencilEnabled) return;
        setOption(device, OPTION_PASS_PRESET, value);
        // devStateStencil reads this variant: when it is 1, the counting codes 22, 23, 32 and 33
        // also act where the depth test fails.
        setOption(device, OPTION_STENCIL_VARIANT, value == 19 ? 0 : 1);
        stencilVolumeBlend(device);
        ds.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ZERO;
        ds.DepthFunc = D3D11_COMPARISON_LESS_EQUAL;
        ds.StencilEnable = 1;
        ds.StencilReadMask = ds.StencilWriteMask = 0xFF;
        // Has to run before the branch below, because it would wipe out the front-face operation
        // that code 34 sets there.
        allKeepAlways(device);
        if (value == 19) {
            ds.DepthEnable = 1;
        } else {
            ds.DepthEnable = 0;
            ds.FrontFace.StencilDepthFailOp = D3D11_STENCIL_OP_REPLACE;
        }
        device.stencilRef = 1;
        devRebuildDepthStencil(device);
    } else if (value == 20) {
        setOption(device, OPTION_PASS_PRESET, 20);
        devBindBlend(device, device.backend->blendDefault.get());
        // The remembered preset has to follow the direct bind above, or the next devStateBlend
        // could take its early return while a different blend is bound.
        setOption(device, OPTION_BLEND_PRESET, 0);
        ds.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ALL;
        ds.DepthFunc = D3D11_COMPARISON_LESS_EQUAL;
        ds.StencilEnable = 0;
        ds.DepthEnable = 1;
        allKeepAlways(device);
        device.stencilRef = 1;
        devRebuildDepthStencil(device);
    } else if (value == 21 || value == 70) {
        setOption(device, OPTION_PASS_PRESET, value);
        if (!device.stencilEnabled) return;
        devBindBlend(device, device.backend->blendDefault.get());
        // Codes 21 and 70 differ only in depth writes, off for 21 and on for 70. DepthFunc is
        // whatever an earlier call left.
        ds.DepthWriteMask = value == 21 ? D3D11_DEPTH_WRITE_MASK_ZERO : D3D11_DEPTH_WRITE_MASK_ALL;
        ds.StencilEnable = 1;
        ds.DepthEnable = 1;
        allKeepAlways(device);
        device.stencilRef = 1;
        devRebuildDepthStencil(device);
    } else if (value == 35) {
        setOption(device, OPTION_PASS_PRESET, 35);
        stencilVolumeBlend(device);
    }
}

// Tries three groups in turn: the codes in the table, then codes from 1000 up that carry a
// reference value, then the switch. Without a stencil buffer the call is ignored, before any
// flush.
void devStateStencil(RenderDevice& device, int32_t value) {
    if (!device.stencilEnabled) return;
    devFlushBatches(device);
    D3D11_DEPTH_STENCIL_DESC& ds = device.backend->depthStencilDesc;
    StencilFace& front = ds.FrontFace;
    // Kinds that set the reference, the pass operation and the compare of both faces.
    static constexpr uint32_t FACE_KINDS[][4] = {
        {25, 0, D3D11_STENCIL_OP_KEEP, D3D11_COMPARISON_EQUAL},
        {26, 1, D3D11_STENCIL_OP_KEEP, D3D11_COMPARISON_EQUAL},
        {91, 0, D3D11_STENCIL_OP_REPLACE, D3D11_COMPARISON_EQUAL},
        {28, 1, D3D11_STENCIL_OP_KEEP, D3D11_COMPARISON_NOT_EQUAL},
        {29, 0, D3D11_STENCIL_OP_KEEP, D3D11_COMPARISON_NOT_EQUAL},
        {90, 0, D3D11_STENCIL_OP_REPLACE, D3D11_COMPARISON_NOT_EQUAL},
        {30, 1, D3D11_STENCIL_OP_KEEP, D3D11_COMPARISON_LESS_EQUAL},
        {31, 1, D3D11_STENCIL_OP_KEEP, D3D11_COMPARISON_GREATER_EQUAL},
    };
    // Direct3D puts the reference on the left of the compare, so code 30 passes where 1 <= stored
    // value: a stored 0 fails and a stored 3 passes. These rows leave StencilEnable and both fail
    // operations as earlier calls set them.
    for (const auto& k : FACE_KINDS) {
        if (int32_t(k[0]) != value) continue;
        device.stencilRef = int32_t(k[1]);
        bothFaces(device, k[2], k[3]);
        devRebuildDepthStencil(device);
        return;
    }
    // The reference is packed into the code. 1005 writes 5 wherever the depth test passes, while
    // 2005 passes only where 5 is already stored. Only the front face is changed.
    if (value >= 1000) {
        bool equal = value > 2000;
        device.stencilRef = value - (equal ? 2000 : 1000);
        ds.StencilEnable = 1;
        front = {D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_REPLACE,
                 equal ? uint32_t(D3D11_COMPARISON_EQUAL) : uint32_t(D3D11_COMPARISON_ALWAYS)};
        devRebuildDepthStencil(device);
        return;
    }
    switch (value) {
    case 22:
    case 23:
    case 32:
    case 33: {
        // The plain operations wrap and the _SAT ones clamp: at a stored 255, code 22 gives 0
        // while code 32 stays at 255.
        uint32_t op = value == 22   ? D3D11_STENCIL_OP_INCR
                      : value == 23 ? D3D11_STENCIL_OP_DECR
                      : value == 32 ? D3D11_STENCIL_OP_INCR_SAT
                                    : D3D11_STENCIL_OP_DECR_SAT;
        device.stencilRef = 1;
        ds.StencilEnable = 1;
        front.StencilFailOp = D3D11_STENCIL_OP_KEEP;
        front.StencilPassOp = op;
        // Follows the variant last chosen through devStateTarget: after code 34 a pixel that fails
        // the depth test is counted as well, after code 19 it is not.
        front.StencilDepthFailOp = optionIs(device, OPTION_STENCIL_VARIANT, 1) ? op : uint32_t(D3D11_STENCIL_OP_KEEP);
        break;
    }
    case 24:
    case 78:
        device.stencilRef = value == 24 ? 1 : 0;
        ds.StencilEnable = 1;
        // Stamps the reference into covered pixels that pass the depth test, so 24 marks them with
        // 1 and 78 clears them to 0.
        bothFaces(device, D3D11_STENCIL_OP_REPLACE, D3D11_COMPARISON_ALWAYS);
        for (StencilFace* f : {&ds.FrontFace, &ds.BackFace})
            f->StencilFailOp = f->StencilDepthFailOp = D3D11_STENCIL_OP_KEEP;
        break;
    case 89:
        device.stencilRef = 0;
        // Swaps clear and marked pixels where depth passes. With reference 0, a stored 0 fails the
        // not-equal test and is raised to 1, while a stored 3 passes and becomes 0.
        bothFaces(device, D3D11_STENCIL_OP_ZERO, D3D11_COMPARISON_NOT_EQUAL);
        for (StencilFace* f : {&ds.FrontFace, &ds.BackFace})
            f->StencilFailOp = f->StencilDepthFailOp = D3D11_STENCIL_OP_INCR;
        break;
    case 258:
        ds.StencilEnable = 0;
        device.stencilRef = 1;
        allKeepAlways(device);
        break;
    default: return;
    }
    devRebuildDepthStencil(device);
}

void devStateDepthBias(RenderDevice& device, int32_t value) {
    device.backend->rasterizerDesc.DepthBias = 0;
    device.backend->rasterizerDesc.DepthBiasClamp = 0.0f;
    // The bias scales with the polygon's slope, and a positive value pulls depth towards 0: value
    // 2 gives -0.6. Value 0 gives -0.0, whose bytes differ from 0.0, so the rasterizer cache
    // treats those as two descriptions.
    device.backend->rasterizerDesc.SlopeScaledDepthBias = float(value) * -0.3f;
    devRebuildRasterizer(device);
}

void devStateFill(RenderDevice& device, bool wireframe) {
    device.backend->rasterizerDesc.FillMode = wireframe ? D3D11_FILL_WIREFRAME : D3D11_FILL_SOLID;
    devRebuildRasterizer(device);
}

namespace {

// A factor code of 517..526 as its Direct3D 11 blend.
uint32_t blendFactorOf(int32_t code) { return devBlendNumber(code); }

}  // namespace

// Prepares a draw in which front and back faces of a volume are counted together: the stencil
// changes while colour and depth stay as they are.
void devStencilVolumeStates(RenderDevice& device) {
    D3D11_DEPTH_STENCIL_DESC& ds = device.backend->depthStencilDesc;
    ds.DepthEnable = 1;
    ds.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ZERO;
    ds.DepthFunc = D3D11_COMPARISON_LESS_EQUAL;
    ds.StencilEnable = 1;
    ds.StencilReadMask = ds.StencilWriteMask = 0xFF;
    const uint32_t KEEP = D3D11_STENCIL_OP_KEEP;
    if (optionHolds(device.options, OPTION_STENCIL_METHOD, 1)) {  // depth-fail
        // The fields run stencil-fail, depth-fail, pass, compare. Wrapping operations make the
        // order of faces irrelevant: a back face drawn first takes 0 to 255 and the front face
        // brings it back to 0, where clamping would end at 1.
        ds.FrontFace = {KEEP, D3D11_STENCIL_OP_INCR, KEEP, D3D11_COMPARISON_ALWAYS};
        ds.BackFace = {KEEP, D3D11_STENCIL_OP_DECR, KEEP, D3D11_COMPARISON_ALWAYS};
    } else {  // depth-pass
        ds.FrontFace = {KEEP, KEEP, D3D11_STENCIL_OP_INCR, D3D11_COMPARISON_ALWAYS};
        ds.BackFace = {KEEP, KEEP, D3D11_STENCIL_OP_DECR, D3D11_COMPARISON_ALWAYS};
    }
    device.stencilRef = 1;
    devRebuildDepthStencil(device);
    D3D11_RENDER_TARGET_BLEND_DESC& t = device.backend->blendDesc.RenderTarget[0];
    // The ZERO and ONE factors act only with blending on; with it off, the source colour would
    // overwrite the target.
    t.BlendEnable = 1;
    t.SrcBlend = D3D11_BLEND_ZERO;
    t.DestBlend = D3D11_BLEND_ONE;
    t.BlendOp = D3D11_BLEND_OP_ADD;
    t.SrcBlendAlpha = D3D11_BLEND_ZERO;
    t.DestBlendAlpha = D3D11_BLEND_ONE;
    t.BlendOpAlpha = D3D11_BLEND_OP_ADD;
    devRebuildCustomBlend(device);
    // Both face directions must reach the stencil test in the same draw, so neither may be culled.
    device.backend->rasterizerDesc.CullMode = D3D11_CULL_NONE;
    devRebuildRasterizer(device);
    // The cull cache must not keep claiming a face mode, or the restore to it afterwards is skipped.
    setOption(device, OPTION_CULL, -1);
}


// Goes by OPTION_TARGET, so the target has to be selected before the scissor is set. The arguments
// are edges, not a size, and for a surface they are not stored.
void devSetScissor(RenderDevice& device, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (optionHolds(device.options, OPTION_TARGET, TARGET_BACK_BUFFER)) {
        device.backend->scissorRect = {left, top, right, bottom};
        if (device.backend->context) device.backend->context->RSSetScissorRects(1, &device.backend->scissorRect);
        device.backend->rasterizerDesc.ScissorEnable = 1;
    } else {
        device.backend->rasterizerDesc.ScissorEnable = 0;
    }
    devRebuildRasterizer(device);
}

// devViewportDecide runs first because device.viewport is read straight after it. The rectangle is
// passed on as the scissor too, replacing any set earlier for the back buffer.
void devSetViewport(RenderDevice& device, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    devViewportDecide(device, left, top, right, bottom);
    const D3D11_VIEWPORT v = d3d11Viewport(device.viewport);
    if (device.backend->context) device.backend->context->RSSetViewports(1, &v);
    devSetScissor(device, left, top, right, bottom);
}

void devViewportFull(RenderDevice& device) { devSetViewport(device, 0, 0, device.width, device.height); }

void devPassBlendOn(RenderDevice& device, int32_t src, int32_t dst) {
    D3D11_RENDER_TARGET_BLEND_DESC& t = device.backend->blendDesc.RenderTarget[0];
    t.BlendEnable = 1;
    t.SrcBlend = blendFactorOf(src);
    t.DestBlend = blendFactorOf(dst);
    t.BlendOp = D3D11_BLEND_OP_ADD;
    // The given factors apply to colour alone; for alpha, ONE and ZERO make the source value
    // replace the stored one.
    t.SrcBlendAlpha = D3D11_BLEND_ONE;
    t.DestBlendAlpha = D3D11_BLEND_ZERO;
    t.BlendOpAlpha = D3D11_BLEND_OP_ADD;
    devRebuildCustomBlend(device);
}

// Only the binding changes. blendDesc keeps the factors and BlendEnable of the last custom blend,
// and the next rebuild starts from them.
void devPassBlendOff(RenderDevice& device) { devBindBlend(device, device.backend->blendDefault.get()); }
