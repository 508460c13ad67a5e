// The render-state switcher on Direct3D 10.1: each kind edits the kept descriptions and re-creates the
// live object from them on every change (never cached), or binds one of the six fixed blend states.

#include "device/state_switcher.h"

#include "device/d3d10/device_internal.h"
#include "device/render_device.h"

// Turns numbered state values into Direct3D 10 depth, stencil, rasterizer, blend and target
// settings. Direct3D state objects cannot be changed once made, so the functions edit descriptions
// kept in the backend and then call a devRebuild function, which creates a new object and binds
// it. Ordinary blending instead picks among the fixed states made at creation. Option cells record
// the chosen cull, blend and target values, so that some repeated requests can be skipped. Where a
// function flushes batches, it does so before the change, because queued geometry belongs to the
// old state.
void devRebuildDepthStencil(RenderDevice& device) {
    RenderDeviceBackend& d3d = *device.backend;
    d3d.depthStencilState.reset();
    if (!d3d.device) return;
    d3d.device->CreateDepthStencilState(&d3d.depthStencilDesc, d3d.depthStencilState.put());
    // The stencil reference is not part of the state object but is passed at binding, so a new
    // stencilRef takes effect through this call too.
    d3d.device->OMSetDepthStencilState(d3d.depthStencilState.get(), uint32_t(device.stencilRef));
}

// Fill, cull, depth bias and the scissor switch all sit in this one description, so a change to
// one of them rebuilds the object with the current values of the rest.
void devRebuildRasterizer(RenderDevice& device) {
    RenderDeviceBackend& d3d = *device.backend;
    d3d.rasterizerState.reset();
    if (!d3d.device) return;
    d3d.device->CreateRasterizerState(&d3d.rasterizerDesc, d3d.rasterizerState.put());
    d3d.device->RSSetState(d3d.rasterizerState.get());
}

void devRebuildPresetBlend(RenderDevice& device) {
    RenderDeviceBackend& d3d = *device.backend;
    d3d.presetBlend.reset();
    if (!d3d.device) return;
    d3d.device->CreateBlendState(&d3d.blendDesc, d3d.presetBlend.put());
    // Takes the place of whichever blend state was bound, one of the fixed six included.
    devBindBlend(device, d3d.presetBlend.get());
}

void devBindBlend(RenderDevice& device, D3D10BlendState* state) {
    // The mask of all ones lets every sample be written.
    if (device.backend->device) device.backend->device->OMSetBlendState(state, device.backend->blendFactor, 0xFFFFFFFFu);
}

namespace {

using StencilFace = D3D10_DEPTH_STENCILOP_DESC;
constexpr uint32_t KEEP = D3D10_STENCIL_OP_KEEP;

void setOption(RenderDevice& device, int32_t cell, int32_t value) { optionWrite(device.options, cell, value); }
bool optionIs(const RenderDevice& device, int32_t cell, int32_t value) {
    return optionHolds(device.options, cell, value);
}

// Edits the description alone; nothing reaches the device until the caller runs
// devRebuildDepthStencil.
void setFaces(RenderDevice& device, const StencilFace& front, const StencilFace& back) {
    device.backend->depthStencilDesc.FrontFace = front;
    device.backend->depthStencilDesc.BackFace = back;
}

// Depth on as given, stencil as given, masks 0xFF, both faces KEEP, KEEP, KEEP, ALWAYS.
void presetDepthStencil(RenderDevice& device, uint32_t writeMask, int32_t stencil) {
    // DepthFunc is deliberately absent from this preset's fields: a caller that needs a certain
    // comparison sets it afterwards, otherwise the earlier one stays.
    D3D10_DEPTH_STENCIL_DESC& ds = device.backend->depthStencilDesc;
    ds.DepthEnable = 1;
    ds.DepthWriteMask = writeMask;
    ds.StencilEnable = stencil;
    ds.StencilReadMask = ds.StencilWriteMask = 0xFF;
    const StencilFace keep{KEEP, KEEP, KEEP, D3D10_COMPARISON_ALWAYS};
    setFaces(device, keep, keep);
}

// The preset blend state leaving colour alone (ZERO, ONE); BlendEnable[0] as it is.
void presetBlendKeepColour(RenderDevice& device) {
    D3D10_BLEND_DESC& b = device.backend->blendDesc;
    // The result is source * 0 + destination * 1: a source of 0.9 over 0.4 leaves 0.4. These
    // factors count only while BlendEnable[0] is 1.
    b.SrcBlend = D3D10_BLEND_ZERO;
    b.DestBlend = D3D10_BLEND_ONE;
    b.BlendOp = D3D10_BLEND_OP_ADD;
    b.SrcBlendAlpha = D3D10_BLEND_ZERO;
    b.DestBlendAlpha = D3D10_BLEND_ONE;
    b.BlendOpAlpha = D3D10_BLEND_OP_ADD;
    devRebuildPresetBlend(device);
}

void bindTargets(RenderDevice& device, D3D10RenderTargetView* target, D3D10DepthStencilView* depth) {
    RenderDeviceBackend& d3d = *device.backend;
    // Recorded as well as bound, because the clears act on these pointers and must hit the same
    // target as the drawing.
    d3d.currentTargetView = target;
    d3d.currentDepthView = depth;
    if (d3d.device) d3d.device->OMSetRenderTargets(1, &target, depth);
}

}  // namespace

void devStateDepth(RenderDevice& device, int32_t value) {
    D3D10_DEPTH_STENCIL_DESC& ds = device.backend->depthStencilDesc;
    switch (value) {
    case 0:
    case 265: ds.DepthEnable = 0; ds.DepthWriteMask = D3D10_DEPTH_WRITE_MASK_ZERO; break;
    case 1:
    case 264: ds.DepthEnable = 1; ds.DepthWriteMask = D3D10_DEPTH_WRITE_MASK_ALL; break;
    // Stops depth writes but leaves the depth test as it is, whereas 0 and 265 switch both off.
    case 17: ds.DepthWriteMask = D3D10_DEPTH_WRITE_MASK_ZERO; break;
    case 256: ds.DepthFunc = D3D10_COMPARISON_LESS; break;
    case 257: ds.DepthFunc = D3D10_COMPARISON_GREATER; break;
    case 258: ds.DepthFunc = D3D10_COMPARISON_ALWAYS; break;
    case 259:
    case 266: ds.DepthFunc = D3D10_COMPARISON_LESS_EQUAL; break;
    case 260: ds.DepthFunc = D3D10_COMPARISON_GREATER_EQUAL; break;
    case 261: ds.DepthFunc = D3D10_COMPARISON_EQUAL; break;
    case 262: ds.DepthFunc = D3D10_COMPARISON_NOT_EQUAL; break;
    // An unknown value returns before the rebuild, so the live state stays untouched.
    default: return;
    }
    devRebuildDepthStencil(device);
}

void devStateCull(RenderDevice& device, int32_t value) {
    uint32_t mode;
    int32_t cell;
    switch (value) {
    // Flushes without comparing first. Storing -1 means that no face mode is recorded, so the next
    // 4 or 5 is sure to be applied.
    case 0: devFlushBatches(device); setOption(device, OPTION_CULL, -1); mode = D3D10_CULL_NONE; break;
    // Changes no device state; it just forgets the recorded face mode, so that the next 4 or 5 is
    // not skipped.
    case 1: setOption(device, OPTION_CULL, -1); return;
    case 4: cell = 0; mode = D3D10_CULL_FRONT; goto faces;
    case 5: cell = 1; mode = D3D10_CULL_BACK; goto faces;
    default: return;
    faces:
        // A second 4 in a row finds cell 0 already recorded and returns, which saves a flush and a
        // rebuild.
        if (optionIs(device, OPTION_CULL, cell)) return;
        devFlushBatches(device);
        setOption(device, OPTION_CULL, cell);
        break;
    }
    device.backend->rasterizerDesc.CullMode = mode;
    devRebuildRasterizer(device);
}

namespace {

// Option 78's numbering (values 0, 1, 18, 62, 71, 104) to the fixed blend states.
constexpr int32_t CELL_STATE[6] = {0, 1, 4, 2, 3, 5};

}  // namespace

void devStateBlend(RenderDevice& device, int32_t value) {
    // A value first becomes a cell, the number stored in the option, and CELL_STATE then gives the
    // state. Value 18 becomes cell 2, then state 4, which is SRC_ALPHA with ONE.
    int32_t cell;
    switch (value) {
    case 0: cell = 0; break;
    case 1: cell = 1; break;
    case 18: cell = 2; break;
    case 62: cell = 3; break;
    case 71: cell = 4; break;
    case 104: cell = 5; break;
    case 106:
        devFlushBatches(device);
        // Flips between 0 and 1: 0 - 1 is -1, whose lowest bit is 1, and 1 - 1 is 0. The blend
        // state itself is not touched.
        setOption(device, OPTION_TOGGLE, (devOption(device, OPTION_TOGGLE) - 1) & 1);
        return;
    default: return;
    }
    if (optionIs(device, OPTION_BLEND_PRESET, cell)) return;
    // Batches queued so far were meant for the old blend state, so they go out before the new one
    // is bound.
    devFlushBatches(device);
    devBindBlend(device, device.backend->blendStates[CELL_STATE[cell]].get());
    setOption(device, OPTION_BLEND_PRESET, cell);
}

// Binds a cell's state directly, with no flush and no change to OPTION_BLEND_PRESET; cells outside
// 0..5 are ignored.
void devBindBlendPreset(RenderDevice& device, int32_t cell) {
    if (cell >= 0 && cell <= 5) devBindBlend(device, device.backend->blendStates[CELL_STATE[cell]].get());
}

void devStateTarget(RenderDevice& device, int32_t value) {
    RenderDeviceBackend& d3d = *device.backend;
    D3D10_DEPTH_STENCIL_DESC& ds = d3d.depthStencilDesc;
    // A result of 0 or more is a surface index. The remaining values are the pass presets in the
    // second switch.
    const int32_t surface = targetSurface(value);
    if (value == TARGET_BACK_BUFFER) {
        setOption(device, OPTION_TARGET, TARGET_BACK_BUFFER);
        devProjection2dDx(device.projection2d, float(device.width), float(device.height));
        // The bind alone is skipped when the back buffer is already the target; projection,
        // viewport and scissor are applied again each time.
        if (device.currentTarget != TARGET_BACK_BUFFER) {
            device.currentTarget = TARGET_BACK_BUFFER;
            bindTargets(device, d3d.backBufferView.get(), d3d.depthView.get());
        }
        devUseViewport(device, d3d.viewport);
        // Restores the rectangle that devSetScissor last kept for the back buffer, since
        // scissoring is off while a surface is the target.
        if (d3d.device) d3d.device->RSSetScissorRects(1, &d3d.scissorRect);
        d3d.rasterizerDesc.ScissorEnable = 1;
        devRebuildRasterizer(device);
        return;
    }
    if (surface >= 0) {
        // Bound again even when it is already the target.
        setOption(device, OPTION_TARGET, value);
        device.currentTarget = value;
        bindTargets(device, d3d.surfaceTargetView[surface].get(), d3d.surfaceDepthView[surface].get());
        const D3D10_VIEWPORT& v = d3d.surfaceViewport[surface];
        devUseViewport(device, v);
        // The kept scissor rectangle is in back-buffer pixels and would cut a surface in the wrong
        // place, so the test is switched off here.
        d3d.rasterizerDesc.ScissorEnable = 0;
        devRebuildRasterizer(device);
        devProjection2dDx(device.projection2d, float(v.Width), float(v.Height));
        return;
    }
    switch (value) {
    case 19:
    case 34:
        // Presets 19 and 34 leave before the preset is recorded when stencil is off; 21 and 70
        // record it first.
        if (!device.stencilEnabled) return;
        setOption(device, OPTION_PASS_PRESET, value);
        presetBlendKeepColour(device);
        presetDepthStencil(device, D3D10_DEPTH_WRITE_MASK_ZERO, 1);
        ds.DepthFunc = D3D10_COMPARISON_LESS_EQUAL;
        if (value == 34) {
            ds.DepthEnable = 0;
            ds.FrontFace.StencilDepthFailOp = D3D10_STENCIL_OP_REPLACE;
        }
        // devStateStencil reads this for values 22, 23, 32 and 33, where 1 makes depth failures
        // count as well.
        setOption(device, OPTION_STENCIL_VARIANT, value == 34 ? 1 : 0);
        break;
    case 35:
        setOption(device, OPTION_PASS_PRESET, 35);
        presetBlendKeepColour(device);
        // Preset 35 concerns blending alone, so it returns without the depth-stencil rebuild at
        // the end.
        return;
    case 20:
        setOption(device, OPTION_PASS_PRESET, 20);
        devBindBlend(device, d3d.blendStates[0].get());
        // The cell is kept in line with the state just bound; otherwise devStateBlend could skip a
        // request it ought to carry out.
        setOption(device, OPTION_BLEND_PRESET, 0);
        presetDepthStencil(device, D3D10_DEPTH_WRITE_MASK_ALL, 0);
        ds.DepthFunc = D3D10_COMPARISON_LESS_EQUAL;
        break;
    case 21:
    case 70:
        setOption(device, OPTION_PASS_PRESET, value);
        if (!device.stencilEnabled) return;
        devBindBlend(device, d3d.blendStates[0].get());
        setOption(device, OPTION_BLEND_PRESET, 0);
        // 21 and 70 differ only in the depth write mask. Both keep the comparison that was set
        // earlier, as presetDepthStencil leaves it alone.
        presetDepthStencil(device, value == 21 ? D3D10_DEPTH_WRITE_MASK_ZERO : D3D10_DEPTH_WRITE_MASK_ALL, 1);
        break;
    default: return;
    }
    // Shared end of the presets that break out of the switch: they all start with reference 1 and
    // rebuild once, after their edits.
    device.stencilRef = 1;
    devRebuildDepthStencil(device);
}

void devStateStencil(RenderDevice& device, int32_t value) {
    if (!device.stencilEnabled) return;
    // Runs before the value is looked up, so even an unknown value flushes.
    devFlushBatches(device);
    D3D10_DEPTH_STENCIL_DESC& ds = device.backend->depthStencilDesc;
    StencilFace& front = ds.FrontFace;
    // Rows that set both faces: value, reference, fail, depth-fail, pass, function.
    static constexpr uint32_t BOTH_FACES[][6] = {
        {24, 1, KEEP, KEEP, D3D10_STENCIL_OP_REPLACE, D3D10_COMPARISON_ALWAYS},
        {78, 0, KEEP, KEEP, D3D10_STENCIL_OP_REPLACE, D3D10_COMPARISON_ALWAYS},
        {25, 0, KEEP, KEEP, KEEP, D3D10_COMPARISON_EQUAL},
        {26, 1, KEEP, KEEP, KEEP, D3D10_COMPARISON_EQUAL},
        {91, 0, KEEP, KEEP, D3D10_STENCIL_OP_REPLACE, D3D10_COMPARISON_EQUAL},
        {28, 1, KEEP, KEEP, KEEP, D3D10_COMPARISON_NOT_EQUAL},
        {29, 0, KEEP, KEEP, KEEP, D3D10_COMPARISON_NOT_EQUAL},
        {90, 0, KEEP, KEEP, D3D10_STENCIL_OP_REPLACE, D3D10_COMPARISON_NOT_EQUAL},
        {30, 1, KEEP, KEEP, KEEP, D3D10_COMPARISON_LESS_EQUAL},
        {31, 1, KEEP, KEEP, KEEP, D3D10_COMPARISON_GREATER_EQUAL},
        {89, 0, D3D10_STENCIL_OP_INCR, D3D10_STENCIL_OP_INCR, D3D10_STENCIL_OP_ZERO, D3D10_COMPARISON_NOT_EQUAL},
        {258, 1, KEEP, KEEP, KEEP, D3D10_COMPARISON_ALWAYS},
    };
    bool found = false;
    // Direct3D puts the reference on the left of the comparison. Value 30 passes where 1 <=
    // stored, so anything from 1 up; value 31 passes where 1 >= stored, so 0 or 1. Value 24 writes
    // a 1 wherever the depth test also passes, and 26 then draws just on those pixels.
    for (const auto& row : BOTH_FACES) {
        if (int32_t(row[0]) != value) continue;
        device.stencilRef = int32_t(row[1]);
        const StencilFace face{row[2], row[3], row[4], row[5]};
        setFaces(device, face, face);
        found = true;
    }
    if (!found && value >= 1000) {
        // The reference is carried inside the value: 1005 always passes and writes 5, while 2005
        // passes only where 5 is already stored. Exactly 2000 still belongs to the first range.
        // The back face keeps its earlier setting.
        const bool equal = value > 2000;
        device.stencilRef = value - (equal ? 2000 : 1000);
        front = {KEEP, KEEP, D3D10_STENCIL_OP_REPLACE, equal ? D3D10_COMPARISON_EQUAL : D3D10_COMPARISON_ALWAYS};
        found = true;
    }
    if (!found && (value == 22 || value == 23 || value == 32 || value == 33)) {
        // INCR and DECR wrap round, so 255 + 1 gives 0; the SAT forms stop at 255 and at 0.
        const uint32_t op = value == 22   ? D3D10_STENCIL_OP_INCR
                            : value == 23 ? D3D10_STENCIL_OP_DECR
                            : value == 32 ? D3D10_STENCIL_OP_INCR_SAT
                                          : D3D10_STENCIL_OP_DECR_SAT;
        device.stencilRef = 1;
        front.StencilFailOp = KEEP;
        // The variant cell set by presets 19 and 34 decides whether pixels that fail the depth
        // test are counted too. The comparison function is left as it was.
        front.StencilDepthFailOp = optionIs(device, OPTION_STENCIL_VARIANT, 1) ? op : KEEP;
        front.StencilPassOp = op;
        found = true;
    }
    if (!found) return;
    // 258 is the one value that switches the stencil test off; each other accepted value switches
    // it on.
    ds.StencilEnable = value == 258 ? 0 : 1;
    devRebuildDepthStencil(device);
}

void devStateDepthBias(RenderDevice& device, int32_t value) {
    D3D10_RASTERIZER_DESC& rs = device.backend->rasterizerDesc;
    rs.DepthBias = 0;
    rs.DepthBiasClamp = 0.0f;
    // The bias grows with the slope of the polygon: a value of 2 gives -0.6. Negative bias lowers
    // the depth, which helps a surface win a LESS_EQUAL test against one in the same plane.
    rs.SlopeScaledDepthBias = float(value) * -0.3f;
    devRebuildRasterizer(device);
}

void devStateFill(RenderDevice& device, bool wireframe) {
    device.backend->rasterizerDesc.FillMode = wireframe ? D3D10_FILL_WIREFRAME : D3D10_FILL_SOLID;
    devRebuildRasterizer(device);
}

// Prepares for drawing a closed volume into the stencil buffer, its front and back faces in one
// pass. Depth is tested but not written and colour stays as it was, so the stencil counts are all
// that changes.
void devStencilVolumeStates(RenderDevice& device) {
    D3D10_DEPTH_STENCIL_DESC& ds = device.backend->depthStencilDesc;
    ds.DepthEnable = 1;
    ds.DepthWriteMask = D3D10_DEPTH_WRITE_MASK_ZERO;
    ds.DepthFunc = D3D10_COMPARISON_LESS_EQUAL;
    ds.StencilEnable = 1;
    ds.StencilReadMask = ds.StencilWriteMask = 0xFF;
    // On depth pass, a pixel inside the volume gets +1 from the front face while the back face is
    // hidden, leaving 1; with both faces visible the sum is 0. On depth failure, an inside pixel
    // gets just the back face's -1, which wraps from 0 to 255 and is still not 0. Wrapping also
    // makes the drawing order of the faces irrelevant.
    if (optionIs(device, OPTION_STENCIL_METHOD, 1))  // on depth failure
        setFaces(device, {KEEP, D3D10_STENCIL_OP_INCR, KEEP, D3D10_COMPARISON_ALWAYS},
                 {KEEP, D3D10_STENCIL_OP_DECR, KEEP, D3D10_COMPARISON_ALWAYS});
    else  // on depth pass
        setFaces(device, {KEEP, KEEP, D3D10_STENCIL_OP_INCR, D3D10_COMPARISON_ALWAYS},
                 {KEEP, KEEP, D3D10_STENCIL_OP_DECR, D3D10_COMPARISON_ALWAYS});
    device.stencilRef = 1;
    devRebuildDepthStencil(device);
    // Has to come before presetBlendKeepColour, which leaves this flag alone and builds the state
    // from it.
    device.backend->blendDesc.BlendEnable[0] = 1;
    presetBlendKeepColour(device);
    // Both faces must reach the stencil test, as one counts up and the other down.
    device.backend->rasterizerDesc.CullMode = D3D10_CULL_NONE;
    devRebuildRasterizer(device);
    // The cull cell must not keep claiming a face mode, or the restore to it afterwards is skipped.
    setOption(device, OPTION_CULL, -1);
}

void devSetScissor(RenderDevice& device, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    RenderDeviceBackend& d3d = *device.backend;
    // The rectangle is stored and applied for the back buffer alone. With another target the call
    // just turns scissoring off, and the stored rectangle survives for the way back.
    if (optionIs(device, OPTION_TARGET, TARGET_BACK_BUFFER)) {
        d3d.scissorRect = {left, top, right, bottom};
        if (d3d.device) d3d.device->RSSetScissorRects(1, &d3d.scissorRect);
        d3d.rasterizerDesc.ScissorEnable = 1;
    } else {
        d3d.rasterizerDesc.ScissorEnable = 0;
    }
    devRebuildRasterizer(device);
}

void devSetViewport(RenderDevice& device, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // Has to precede the changes, since waiting lines belong to the old viewport and projection.
    devFlushLines(device);
    device.clipRect[0] = left;
    device.clipRect[1] = top;
    device.clipRect[2] = right;
    device.clipRect[3] = bottom;
    D3D10_VIEWPORT& v = device.backend->viewport;
    // Edges become a size: 100, 50, 500, 350 gives 400 x 300 at (100, 50). The differences are
    // converted to unsigned, so right must not be less than left, nor bottom less than top. v
    // refers to the backend's viewport, which devStateTarget uses again.
    v = {left, top, uint32_t(right - left), uint32_t(bottom - top), 0.0f, 1.0f};
    device.viewport = {float(left), float(top), float(v.Width), float(v.Height), 0.0f, 1.0f};
    devUseViewport(device, v);
    devProjection2dDx(device.projection2d, float(v.Width), float(v.Height));
    // The scissor follows the same edges, so drawing is cut off at the viewport's border as well.
    devSetScissor(device, left, top, right, bottom);
}

void devViewportFull(RenderDevice& device) { devSetViewport(device, 0, 0, device.width, device.height); }

namespace {

// A factor code of 517..526 (devBlendFactorCode gives one) as its Direct3D 10 blend.
uint32_t blendFactorOf(int32_t code) {
    // The order must follow the factor codes, because the code minus CODE_ZERO is the index: 519
    // picks the third entry, SRC_ALPHA. There is no range check, so only those ten codes may be
    // passed.
    static constexpr uint32_t FACTORS[10] = {
        D3D10_BLEND_ZERO,       D3D10_BLEND_ONE,           D3D10_BLEND_SRC_ALPHA,  D3D10_BLEND_INV_SRC_ALPHA,
        D3D10_BLEND_SRC_COLOR,  D3D10_BLEND_INV_SRC_COLOR, D3D10_BLEND_DEST_ALPHA, D3D10_BLEND_INV_DEST_ALPHA,
        D3D10_BLEND_DEST_COLOR, D3D10_BLEND_INV_DEST_COLOR,
    };
    return FACTORS[code - CODE_ZERO];
}

}  // namespace

void devPassBlendOn(RenderDevice& device, int32_t src, int32_t dst) {
    D3D10_BLEND_DESC& b = device.backend->blendDesc;
    b.BlendEnable[0] = 1;
    // The codes govern colour only. With SRC_ALPHA and INV_SRC_ALPHA, a source of 0.8 at alpha
    // 0.25 over 0.4 gives 0.2 + 0.3 = 0.5, while the ONE and ZERO below store the source alpha
    // unchanged.
    b.SrcBlend = blendFactorOf(src);
    b.DestBlend = blendFactorOf(dst);
    b.BlendOp = D3D10_BLEND_OP_ADD;
    b.SrcBlendAlpha = D3D10_BLEND_ONE;
    b.DestBlendAlpha = D3D10_BLEND_ZERO;
    b.BlendOpAlpha = D3D10_BLEND_OP_ADD;
    devRebuildPresetBlend(device);
}

// Binds the fixed opaque state and leaves blendDesc as devPassBlendOn wrote it, so BlendEnable[0]
// is still 1 there for the next preset built from it.
void devPassBlendOff(RenderDevice& device) { devBindBlend(device, device.backend->blendStates[0].get()); }
