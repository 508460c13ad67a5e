// Render state on Direct3D 12: what the shared switcher decides is written into the one pipeline-state
// description, marking the key dirty; `lastDrawnBuffer` is cleared where the draw must choose its state
// again even for the buffer it drew last (every edit of a field the key does not cover included). A
// render-target switch submits the pending list and takes the new target's views, viewport and
// scissor, which reach a list with the next pipeline state.

#include "device/state_switcher.h"

#include "device/d3d12/device_internal.h"
#include "device/device_matrices.h"

namespace {

using Face = D3D12_DEPTH_STENCILOP_DESC;

constexpr D3D12_STENCIL_OP KEEP = D3D12_STENCIL_OP_KEEP;
constexpr D3D12_STENCIL_OP REPLACE = D3D12_STENCIL_OP_REPLACE;

void setOption(RenderDevice& device, int32_t cell, int32_t value) { optionWrite(device.options, cell, value); }
bool optionIs(const RenderDevice& device, int32_t cell, int32_t value) {
    return optionHolds(device.options, cell, value);
}

// Returns the live description, not a copy, so a write through this or the three accessors below
// changes device state at once. Nothing is marked here; callers add dirty() and reset()
// themselves.
D3D12_GRAPHICS_PIPELINE_STATE_DESC& desc(RenderDevice& device) { return device.backend->pipelineDesc; }
D3D12_RENDER_TARGET_BLEND_DESC& rt0(RenderDevice& device) { return desc(device).BlendState.RenderTarget[0]; }
D3D12_DEPTH_STENCIL_DESC& ds(RenderDevice& device) { return desc(device).DepthStencilState; }
D3D12_RASTERIZER_DESC& rs(RenderDevice& device) { return desc(device).RasterizerState; }

void dirty(RenderDevice& device) { device.backend->pipelineKeyDirty = 1; }
void reset(RenderDevice& device) { device.backend->lastDrawnBuffer = nullptr; }

// Screen map and 2D projection for a viewport of the target.
void mapTarget(RenderDevice& device, const D3D12_VIEWPORT& v, float width, float height) {
    // The screen map follows the viewport with its origin and depth range, while the projection
    // takes a size of its own: the back buffer passes the device's size, a surface its viewport's.
    devScreenMap(device.screenMap, v.TopLeftX, v.TopLeftY, v.Width, v.Height, v.MinDepth, v.MaxDepth);
    devProjection2d(device.projection2d, width, height);
}

// Writes the six factor and operation fields only. BlendEnable, the blend option cell, the dirty
// mark and the reset are left to the caller.
void factors(RenderDevice& device, D3D12_BLEND src, D3D12_BLEND dst, D3D12_BLEND srcAlpha, D3D12_BLEND dstAlpha) {
    D3D12_RENDER_TARGET_BLEND_DESC& t = rt0(device);
    t.SrcBlend = src;
    t.DestBlend = dst;
    t.BlendOp = D3D12_BLEND_OP_ADD;
    t.SrcBlendAlpha = srcAlpha;
    t.DestBlendAlpha = dstAlpha;
    t.BlendOpAlpha = D3D12_BLEND_OP_ADD;
}

// The colour left alone: ZERO, ONE (the blend switch as it is).
void keepColour(RenderDevice& device) {
    // With ADD the result is source x 0 + target x 1, so the target keeps its value. This holds
    // only while BlendEnable is on, because the factors are ignored otherwise.
    factors(device, D3D12_BLEND_ZERO, D3D12_BLEND_ONE, D3D12_BLEND_ZERO, D3D12_BLEND_ONE);
}

void bothFaces(RenderDevice& device, const Face& face) {
    ds(device).FrontFace = face;
    ds(device).BackFace = face;
}

// The end of every stencil preset: masks 0xFF, both faces KEEP and ALWAYS.
void stencilTail(RenderDevice& device) {
    // StencilEnable is not touched here, so presets that switch stencil on and the one that
    // switches it off can share this ending. It overwrites both faces, so a preset's own face
    // edits must come after it.
    ds(device).StencilReadMask = ds(device).StencilWriteMask = 0xFF;
    bothFaces(device, Face{KEEP, KEEP, KEEP, D3D12_COMPARISON_FUNC_ALWAYS});
    reset(device);
}

void depth(RenderDevice& device, BOOL enable, D3D12_DEPTH_WRITE_MASK write) {
    ds(device).DepthEnable = enable;
    ds(device).DepthWriteMask = write;
}

// Reached from devStateTarget for values that name no target. The key is already marked dirty
// there, so this function does not mark it. Unknown values change nothing in the description.
void renderPassPreset(RenderDevice& device, int32_t value) {
    D3D12_DEPTH_STENCIL_DESC& d = ds(device);
    const bool stencil = device.stencilEnabled != 0;
    switch (value) {
    case 19:
    case 34:
        // Without stencil these two leave everything as it was, the preset cell included; 21 and
        // 70 differ, as they record their preset before the same test.
        if (!stencil) return;
        // devStateStencil reads this cell for its counting modes: 0 counts where depth passes, 1
        // also where depth fails.
        setOption(device, OPTION_STENCIL_VARIANT, value == 19 ? 0 : 1);
        setOption(device, OPTION_PASS_PRESET, value);
        keepColour(device);
        depth(device, value == 19, D3D12_DEPTH_WRITE_MASK_ZERO);
        d.DepthFunc = D3D12_COMPARISON_FUNC_LESS_EQUAL;
        d.StencilEnable = TRUE;
        stencilTail(device);
        if (value == 34) d.FrontFace.StencilDepthFailOp = REPLACE;
        break;
    case 20:
        setOption(device, OPTION_PASS_PRESET, 20);
        rt0(device).BlendEnable = FALSE;
        // The cell must agree with the switch just turned off. If it still said 1, a later
        // devStateBlend(1) would return early and blending would stay off.
        setOption(device, OPTION_BLEND_PRESET, 0);
        depth(device, TRUE, D3D12_DEPTH_WRITE_MASK_ALL);
        d.DepthFunc = D3D12_COMPARISON_FUNC_LESS_EQUAL;
        d.StencilEnable = FALSE;
        stencilTail(device);
        break;
    case 21:
    case 70:
        setOption(device, OPTION_PASS_PRESET, value);
        if (!stencil) return;
        rt0(device).BlendEnable = FALSE;
        // Both test depth, but 21 leaves the depth buffer unwritten while 70 writes it. Only 21
        // sets the comparison; 70 goes on with the one already in the description.
        depth(device, TRUE, value == 21 ? D3D12_DEPTH_WRITE_MASK_ZERO : D3D12_DEPTH_WRITE_MASK_ALL);
        if (value == 21) d.DepthFunc = D3D12_COMPARISON_FUNC_LESS_EQUAL;
        d.StencilEnable = TRUE;
        stencilTail(device);
        break;
    case 35:
        setOption(device, OPTION_PASS_PRESET, 35);
        keepColour(device);
        reset(device);
        break;
    default: break;
    }
}

}  // namespace

void devStateDepth(RenderDevice& device, int32_t value) {
    dirty(device);
    D3D12_DEPTH_STENCIL_DESC& d = ds(device);
    D3D12_COMPARISON_FUNC func;
    switch (value) {
    case 0:
    case 265:
        // The reset depends on the old switch, so it must be read before depth() overwrites it.
        // Asking for the state already held does not force a new choice.
        if (d.DepthEnable) reset(device);
        depth(device, FALSE, D3D12_DEPTH_WRITE_MASK_ZERO);
        return;
    case 1:
    case 264:
        if (!d.DepthEnable) reset(device);
        depth(device, TRUE, D3D12_DEPTH_WRITE_MASK_ALL);
        return;
    // Stops depth writes only; the test and its function stay as they are. A later 1 or 264 turns
    // writes on again.
    case 17: d.DepthWriteMask = D3D12_DEPTH_WRITE_MASK_ZERO; return;
    case 256: func = D3D12_COMPARISON_FUNC_LESS; break;
    case 257: func = D3D12_COMPARISON_FUNC_GREATER; break;
    case 258: func = D3D12_COMPARISON_FUNC_ALWAYS; break;
    case 259:
    case 266: func = D3D12_COMPARISON_FUNC_LESS_EQUAL; break;
    case 260: func = D3D12_COMPARISON_FUNC_GREATER_EQUAL; break;
    case 261: func = D3D12_COMPARISON_FUNC_EQUAL; break;
    case 262: func = D3D12_COMPARISON_FUNC_NOT_EQUAL; break;
    default: return;
    }
    // The key tells only some functions apart: a change is a new state for the buffer drawn last too.
    if (d.DepthFunc != func) reset(device);
    // Stored even while the depth test is off, and switching the test leaves it alone: 257, then
    // 0, then 1 tests with GREATER again.
    d.DepthFunc = func;
}

void devStateCull(RenderDevice& device, int32_t value) {
    D3D12_CULL_MODE mode;
    int32_t cell;
    switch (value) {
    case 1:
        // The cull mode itself stays; only the cell forgets it, so the next 4 or 5 is applied in
        // full instead of being skipped.
        setOption(device, OPTION_CULL, -1);
        dirty(device);
        return;
    case 0: mode = D3D12_CULL_MODE_NONE; cell = -1; break;
    case 4: mode = D3D12_CULL_MODE_FRONT; cell = 0; break;
    case 5: mode = D3D12_CULL_MODE_BACK; cell = 1; break;
    default: return;
    }
    // A cell of -1 means the mode is not known from the cell, so it is no ground for skipping.
    // After value 1 the description may still cull back faces, and value 0 must then write NONE.
    if (cell >= 0 && optionIs(device, OPTION_CULL, cell)) return;
    // The flush has to come before the edits below, so that it runs while the description still
    // holds the old cull mode.
    devFlushBatches(device);
    dirty(device);
    setOption(device, OPTION_CULL, cell);
    rs(device).CullMode = mode;
    reset(device);
}

void devStateBlend(RenderDevice& device, int32_t value) {
    reset(device);
    int32_t mode;
    switch (value) {
    case 0: mode = 0; break;
    case 1: mode = 1; break;
    case 18: mode = 2; break;
    case 62: mode = 3; break;
    case 71: mode = 4; break;
    case 104: mode = 5; break;
    case 106:
        devFlushBatches(device);
        // Flips the cell between 0 and 1: 0 gives -1 & 1 = 1, and 1 gives 0 & 1 = 0. The blend
        // fields are untouched.
        setOption(device, OPTION_TOGGLE, (devOption(device, OPTION_TOGGLE) - 1) & 1);
        dirty(device);
        return;
    default: return;
    }
    // The cell stands for the whole blend setup, so a repeated mode costs neither a flush nor a
    // new key. The reset at the top has happened by then all the same.
    if (optionIs(device, OPTION_BLEND_PRESET, mode)) return;
    devFlushBatches(device);
    dirty(device);
    D3D12_RENDER_TARGET_BLEND_DESC& t = rt0(device);
    switch (mode) {
    case 0:
        t.BlendEnable = FALSE;
        factors(device, D3D12_BLEND_ONE, D3D12_BLEND_ZERO, D3D12_BLEND_ONE, D3D12_BLEND_ZERO);
        break;
    case 1:
        // Source over target by source alpha: with alpha 0.25, source 0.8 and target 0.4 the
        // colour is 0.2 + 0.3 = 0.5. Mode 2 keeps the target whole and gives 0.2 + 0.4 = 0.6.
        factors(device, D3D12_BLEND_SRC_ALPHA, D3D12_BLEND_INV_SRC_ALPHA, D3D12_BLEND_SRC_ALPHA,
                D3D12_BLEND_INV_SRC_ALPHA);
        break;
    case 2: factors(device, D3D12_BLEND_SRC_ALPHA, D3D12_BLEND_ONE, D3D12_BLEND_SRC_ALPHA, D3D12_BLEND_ONE); break;
    case 3:
        // Multiplies source by target. The alpha pair needs DEST_ALPHA, since Direct3D 12 rejects
        // colour factors in the alpha fields.
        factors(device, D3D12_BLEND_DEST_COLOR, D3D12_BLEND_ZERO, D3D12_BLEND_DEST_ALPHA, D3D12_BLEND_ZERO);
        break;
    case 4:
        factors(device, D3D12_BLEND_INV_SRC_ALPHA, D3D12_BLEND_SRC_ALPHA, D3D12_BLEND_INV_SRC_ALPHA,
                D3D12_BLEND_SRC_ALPHA);
        break;
    default: factors(device, D3D12_BLEND_ONE, D3D12_BLEND_ONE, D3D12_BLEND_ONE, D3D12_BLEND_ONE); break;
    }
    if (mode != 0) t.BlendEnable = TRUE;
    setOption(device, OPTION_BLEND_PRESET, mode);
}

// One value space serves three cases: the back buffer, a surface (targetSurface gives an index of
// 0 or more), and otherwise a render-pass preset, which switches no target.
void devStateTarget(RenderDevice& device, int32_t value) {
    RenderDeviceBackend& d3d = *device.backend;
    dirty(device);
    const int32_t surface = targetSurface(value);
    if (value == TARGET_BACK_BUFFER) {
        setOption(device, OPTION_TARGET, TARGET_BACK_BUFFER);
        mapTarget(device, d3d.deviceViewport, float(device.width), float(device.height));
        reset(device);
        // Forgetting the last pipeline state makes the next draw set one again, and the new views
        // and viewport go to the list along with it.
        d3d.lastPipelineState = nullptr;
        // Only a real change of target submits here. The lines below run even when the back buffer
        // is already selected, because its views depend on the frame index, which moves on.
        if (device.currentTarget != TARGET_BACK_BUFFER) {
            devSubmitPending(device);
            device.currentTarget = TARGET_BACK_BUFFER;
        }
        const uint32_t f = d3d.frameIndex % FRAME_COUNT;
        d3d.targetRtv = d3d.backBufferRtvs[f];
        d3d.targetDsv = d3d.depthDsvs[f];
        d3d.listViewport = d3d.deviceViewport;
        d3d.listScissor = d3d.deviceScissor;
        d3d.viewportDirty = 1;
    } else if (surface >= 0) {
        setOption(device, OPTION_TARGET, value);
        reset(device);
        d3d.lastPipelineState = nullptr;
        // Also for the surface already selected: what was drawn before runs first.
        devSubmitPending(device);
        device.currentTarget = value;
        const SurfaceTarget& s = d3d.surfaces[surface];
        d3d.targetRtv = s.rtv;
        d3d.targetDsv = s.dsv;
        d3d.listViewport = s.viewport;
        d3d.listScissor = s.scissor;
        d3d.viewportDirty = 1;
        mapTarget(device, s.viewport, s.viewport.Width, s.viewport.Height);
    } else {
        renderPassPreset(device, value);
    }
}

// No flush: the bias is given with the next draw's state.
void devStateDepthBias(RenderDevice& device, int32_t value) {
    RenderDeviceBackend& d3d = *device.backend;
    dirty(device);
    d3d.depthBiasLevel = value;
    reset(device);
    rs(device).DepthBias = 0;
    rs(device).DepthBiasClamp = 0.0f;
    // Only the slope term is used: level 2 gives -0.6 times the polygon's depth slope, which
    // lowers its depth values. A clamp of 0 means no limit.
    rs(device).SlopeScaledDepthBias = float(value) * -0.3f;
}

void devStateStencil(RenderDevice& device, int32_t value) {
    // Without stencil the call does nothing at all. Otherwise the value is looked up in the table
    // first, then in the ranges from 1000, then in the switch; the read and write masks are not
    // set here.
    if (!device.stencilEnabled) return;
    devFlushBatches(device);
    dirty(device);
    // Most of the stencil description lies outside the key.
    reset(device);
    D3D12_DEPTH_STENCIL_DESC& d = ds(device);
    Face& front = d.FrontFace;
    const D3D12_COMPARISON_FUNC ALWAYS = D3D12_COMPARISON_FUNC_ALWAYS;
    // Modes that set the reference and both faces.
    static constexpr struct {
        int32_t value, ref;
        // The three operations stand in the order of the Face fields, which are filled by
        // position. Mode 89 shows their use: where depth passes, a stored 0 fails NOT_EQUAL and
        // becomes 1, while any other value passes and becomes 0.
        D3D12_STENCIL_OP fail, depthFail, pass;
        // Direct3D compares the reference with the stored value, in that order: mode 30 passes
        // where 1 <= stored, mode 31 where 1 >= stored.
        D3D12_COMPARISON_FUNC func;
    } BOTH[] = {
        {24, 1, KEEP, KEEP, REPLACE, D3D12_COMPARISON_FUNC_ALWAYS},
        {78, 0, KEEP, KEEP, REPLACE, D3D12_COMPARISON_FUNC_ALWAYS},
        {25, 0, KEEP, KEEP, KEEP, D3D12_COMPARISON_FUNC_EQUAL},
        {26, 1, KEEP, KEEP, KEEP, D3D12_COMPARISON_FUNC_EQUAL},
        {28, 1, KEEP, KEEP, KEEP, D3D12_COMPARISON_FUNC_NOT_EQUAL},
        {29, 0, KEEP, KEEP, KEEP, D3D12_COMPARISON_FUNC_NOT_EQUAL},
        {30, 1, KEEP, KEEP, KEEP, D3D12_COMPARISON_FUNC_LESS_EQUAL},
        {31, 1, KEEP, KEEP, KEEP, D3D12_COMPARISON_FUNC_GREATER_EQUAL},
        {89, 0, D3D12_STENCIL_OP_INCR, D3D12_STENCIL_OP_INCR, D3D12_STENCIL_OP_ZERO, D3D12_COMPARISON_FUNC_NOT_EQUAL},
        {90, 0, KEEP, KEEP, REPLACE, D3D12_COMPARISON_FUNC_NOT_EQUAL},
        {91, 0, KEEP, KEEP, REPLACE, D3D12_COMPARISON_FUNC_EQUAL},
    };
    for (const auto& m : BOTH) {
        if (m.value != value) continue;
        // The reference is not part of a Direct3D 12 pipeline description, so it is kept on the
        // device.
        device.stencilRef = m.ref;
        d.StencilEnable = TRUE;
        bothFaces(device, Face{m.fail, m.depthFail, m.pass, m.func});
        return;
    }
    if (value >= 1000) {
        const bool equal = value > 2000;
        // The reference is carried in the value: 1005 writes 5 wherever depth passes, while 2005
        // passes only where 5 is already stored.
        device.stencilRef = value - (equal ? 2000 : 1000);
        d.StencilEnable = TRUE;
        // Only the front face is replaced; the back face keeps what an earlier mode or preset gave
        // it.
        front = Face{KEEP, KEEP, REPLACE, equal ? D3D12_COMPARISON_FUNC_EQUAL : ALWAYS};
        return;
    }
    switch (value) {
    case 22:
    case 23:
    case 32:
    case 33: {
        // The plain operations wrap and the SAT ones stop at the end: from 255, INCR gives 0 and
        // INCR_SAT stays at 255; from 0, DECR gives 255 and DECR_SAT stays at 0.
        const D3D12_STENCIL_OP op = value == 22   ? D3D12_STENCIL_OP_INCR
                                    : value == 23 ? D3D12_STENCIL_OP_DECR
                                    : value == 32 ? D3D12_STENCIL_OP_INCR_SAT
                                                  : D3D12_STENCIL_OP_DECR_SAT;
        device.stencilRef = 1;
        d.StencilEnable = TRUE;
        front.StencilFailOp = KEEP;
        front.StencilPassOp = op;
        // With variant 1, set by pass preset 34, the count changes whether depth passes or fails.
        // The comparison function and the back face are left as they were.
        front.StencilDepthFailOp = optionIs(device, OPTION_STENCIL_VARIANT, 1) ? op : KEEP;
        break;
    }
    case 258:
        device.stencilRef = 1;
        d.StencilEnable = FALSE;
        bothFaces(device, Face{KEEP, KEEP, KEEP, ALWAYS});
        break;
    default: break;
    }
}

// Not in the key and no flush: the buffer drawn last takes a new state at its next draw.
void devStateFill(RenderDevice& device, bool wireframe) {
    rs(device).FillMode = wireframe ? D3D12_FILL_MODE_WIREFRAME : D3D12_FILL_MODE_SOLID;
    reset(device);
}

// A two-sided stencil volume (pass stencil mode 666).
void devStencilVolumeStates(RenderDevice& device) {
    dirty(device);
    reset(device);
    D3D12_DEPTH_STENCIL_DESC& d = ds(device);
    depth(device, TRUE, D3D12_DEPTH_WRITE_MASK_ZERO);
    d.DepthFunc = D3D12_COMPARISON_FUNC_LESS_EQUAL;
    d.StencilEnable = TRUE;
    d.StencilReadMask = d.StencilWriteMask = 0xFF;
    const D3D12_COMPARISON_FUNC ALWAYS = D3D12_COMPARISON_FUNC_ALWAYS;
    // Counts faces hidden behind the scene. For a surface inside the volume only the back face
    // fails, giving 0 - 1 = 255; with the surface in front of both faces, +1 and -1 cancel. This
    // needs the wrapping operations, as saturating ones would stick at 0.
    if (optionIs(device, OPTION_STENCIL_METHOD, 1)) {  // depth-fail
        d.FrontFace = Face{KEEP, D3D12_STENCIL_OP_INCR, KEEP, ALWAYS};
        d.BackFace = Face{KEEP, D3D12_STENCIL_OP_DECR, KEEP, ALWAYS};
    } else {
        // Counts faces in front of the scene instead: a surface inside the volume lets only the
        // front face pass, leaving 1, while one beyond it passes both and returns to 0.
        d.FrontFace = Face{KEEP, KEEP, D3D12_STENCIL_OP_INCR, ALWAYS};
        d.BackFace = Face{KEEP, KEEP, D3D12_STENCIL_OP_DECR, ALWAYS};
    }
    // Blending must be on for the ZERO and ONE factors to keep the volume out of the colour
    // target.
    rt0(device).BlendEnable = TRUE;
    keepColour(device);
    // Both faces have to be rasterised, or one half of the count would be missing.
    rs(device).CullMode = D3D12_CULL_MODE_NONE;
    // The cull cell must not keep claiming a face mode, or the restore to it afterwards is skipped.
    setOption(device, OPTION_CULL, -1);
}

namespace {

D3D12_BLEND blendFactorOf(int32_t code) { return D3D12_BLEND(devBlendNumber(code)); }

}  // namespace

void devPassBlendOn(RenderDevice& device, int32_t src, int32_t dst) {
    rt0(device).BlendEnable = TRUE;
    // The caller's factors apply to colour only; with ONE and ZERO the source alpha replaces the
    // target's.
    factors(device, blendFactorOf(src), blendFactorOf(dst), D3D12_BLEND_ONE, D3D12_BLEND_ZERO);
    dirty(device);
    reset(device);  // the alpha factors lie outside the key
}

void devPassBlendOff(RenderDevice& device) {
    rt0(device).BlendEnable = FALSE;
    dirty(device);
    reset(device);
}

// Held, so a texture released while bound leaves no freed view on the stage.
void devSetStageView(RenderDevice& device, int32_t stage, DeviceView* view) {
    if (stage < 0 || stage >= 8) return;
    TextureView*& held = device.backend->stageViews[stage];
    // Hold before drop: if the same view is set again and this stage is its only holder, the count
    // goes 1, 2, 1. The other way round it would reach 0 and the view would be deleted before
    // being stored.
    devViewHold(devViewOf(view));
    // An empty stage needs no check, since devViewDrop ignores null.
    devViewDrop(held);
    held = devViewOf(view);
}
