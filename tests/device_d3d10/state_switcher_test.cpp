// The render-state switcher on Direct3D 10.1, on the recording double: what each kind makes and binds.

#include "d3d10_test_support.h"
#include "device/state_switcher.h"
#include "device/textures/render_targets.h"

namespace {

using Switch10 = Recorded10;

// The reference leads into the state object bound at the time of the call. A switch may bind
// another object, so fetch it again after each devSetState instead of keeping it.
const D3D11_DEPTH_STENCIL_DESC& depthOf(const D3D11PipelineState& p) { return p.depthStencil->desc; }
// Looks at render target 0 only, the one these tests draw to.
const D3D11_RENDER_TARGET_BLEND_DESC& blendOf(const D3D11PipelineState& p) { return p.blend->desc.RenderTarget[0]; }

TEST_F(Switch10, BlendKindAtItsCurrentValueMakesNoCallDepthAlwaysDoes) {
    // The first switch to 1 is a change from the preset left by creation, so it binds once. The
    // repeat below is found equal to the current value and ends before any call.
    devSetState(*dev, 6, 1);
    EXPECT_EQ(count("OMSetBlendState"), 1);
    EXPECT_EQ(blendOf(bound()).SrcBlend, D3D10_BLEND_SRC_ALPHA);
    log.clear();
    devSetState(*dev, 6, 1);
    EXPECT_TRUE(calls().empty());
    // Kind 1 has no such comparison: the same value twice makes two states and two binds.
    for (int i = 0; i < 2; ++i) devSetState(*dev, 1, 1);
    EXPECT_EQ(count("CreateDepthStencilState"), 2);
    EXPECT_EQ(count("OMSetDepthStencilState"), 2);
}

// Values and the fixed state each binds: (SrcBlend, DestBlend, SrcBlendAlpha, DestBlendAlpha), option 78.
TEST_F(Switch10, BlendValuesSelectTheSixFixedStates) {
    struct Case {
        int32_t value;
        uint32_t src, dst, srcAlpha, dstAlpha;
        // The number option 78 must hold afterwards, which is the position of the fixed state and
        // not the value passed in: 104 gives 5.
        int32_t cell;
    };
    const Case cases[] = {
        {1, D3D10_BLEND_SRC_ALPHA, D3D10_BLEND_INV_SRC_ALPHA, D3D10_BLEND_SRC_ALPHA, D3D10_BLEND_INV_SRC_ALPHA, 1},
        {18, D3D10_BLEND_SRC_ALPHA, D3D10_BLEND_ONE, D3D10_BLEND_SRC_ALPHA, D3D10_BLEND_ONE, 2},
        {62, D3D10_BLEND_DEST_COLOR, D3D10_BLEND_ZERO, D3D10_BLEND_DEST_ALPHA, D3D10_BLEND_ZERO, 3},
        {71, D3D10_BLEND_INV_SRC_ALPHA, D3D10_BLEND_SRC_ALPHA, D3D10_BLEND_INV_SRC_ALPHA, D3D10_BLEND_SRC_ALPHA, 4},
        {104, D3D10_BLEND_ONE, D3D10_BLEND_ONE, D3D10_BLEND_ONE, D3D10_BLEND_ONE, 5},
        {0, D3D10_BLEND_ONE, D3D10_BLEND_ZERO, D3D10_BLEND_ONE, D3D10_BLEND_ZERO, 0},
    };
    for (const Case& c : cases) {
        devSetState(*dev, 6, c.value);
        const D3D11_RENDER_TARGET_BLEND_DESC& b = blendOf(bound());
        // Value 0 is the one row with blending off. It stands last so that it is a real change,
        // from 104, and not a repeat of the value set at creation.
        EXPECT_EQ(b.BlendEnable, c.value != 0) << c.value;
        EXPECT_EQ(b.SrcBlend, c.src) << c.value;
        EXPECT_EQ(b.DestBlend, c.dst) << c.value;
        EXPECT_EQ(b.SrcBlendAlpha, c.srcAlpha) << c.value;
        EXPECT_EQ(b.DestBlendAlpha, c.dstAlpha) << c.value;
        EXPECT_EQ(devOption(*dev, OPTION_BLEND_PRESET), c.cell) << c.value;
    }
    EXPECT_EQ(count("CreateBlendState"), 0);  // made once, at creation
}

TEST_F(Switch10, CullValueOneOnlySetsTheCell) {
    devSetState(*dev, 4, 1);
    // The cell records -1 although no rasterizer state is made, so the option and the bound state
    // may differ after value 1.
    EXPECT_EQ(devOption(*dev, OPTION_CULL), -1);
    EXPECT_EQ(count("CreateRasterizerState"), 0);
    EXPECT_EQ(count("RSSetState"), 0);
    devSetState(*dev, 4, 4);
    EXPECT_EQ(bound().rasterizer->desc.CullMode, D3D10_CULL_FRONT);
    devSetState(*dev, 4, 4);  // already front
    // The total is still one: value 1 made none, the first 4 made one, and the repeated 4 was
    // skipped.
    EXPECT_EQ(count("CreateRasterizerState"), 1);
}

// The rasterizer state is made again on every change, even for a description met before.
TEST_F(Switch10, StatesAreNeverCachedByDescription) {
    devSetState(*dev, 11, 2);
    devSetState(*dev, 11, 3);
    devSetState(*dev, 11, 2);
    devSetState(*dev, 11, 2);  // the same bias again: nothing
    // Four switches with the values 2, 3, 2, 2. The third returns to a description already met and
    // still makes a new state; only the fourth equals the current value and is skipped.
    EXPECT_EQ(count("CreateRasterizerState"), 3);
    EXPECT_FLOAT_EQ(bound().rasterizer->desc.SlopeScaledDepthBias, -0.6f);
    // Kind 37 changes the fill mode in the same kept description, so the slope bias set through
    // kind 11 must still be there in the new state.
    devSetState(*dev, 37, 333);
    EXPECT_EQ(bound().rasterizer->desc.FillMode, D3D10_FILL_WIREFRAME);
    EXPECT_FLOAT_EQ(bound().rasterizer->desc.SlopeScaledDepthBias, -0.6f);  // the description accumulates
}

TEST_F(Switch10, StencilRangesSetTheReferenceAndTheFrontFace) {
    struct Case {
        int32_t value;
        uint32_t ref, func;
    };
    // Up to 2000 the reference is the value less 1000 and the test ALWAYS: 1500 gives 500, and
    // 2000 itself still gives 1000. Above it the value less 2000 is the reference and the test is
    // EQUAL, so 2500 gives 500 again.
    for (const Case& c : {Case{1500, 500, D3D10_COMPARISON_ALWAYS}, Case{2500, 500, D3D10_COMPARISON_EQUAL},
                          Case{2000, 1000, D3D10_COMPARISON_ALWAYS}}) {
        devSetState(*dev, 12, c.value);
        EXPECT_EQ(bound().stencilRef, c.ref) << c.value;
        EXPECT_EQ(depthOf(bound()).StencilEnable, 1) << c.value;
        EXPECT_EQ(depthOf(bound()).FrontFace.StencilPassOp, D3D10_STENCIL_OP_REPLACE) << c.value;
        EXPECT_EQ(depthOf(bound()).FrontFace.StencilFunc, c.func) << c.value;
        // Only the front face takes the range's function; for 2500 the front is EQUAL while the
        // back stays ALWAYS.
        EXPECT_EQ(depthOf(bound()).BackFace.StencilFunc, D3D10_COMPARISON_ALWAYS) << c.value;
    }
}

// Rows that set both faces also turn the stencil on (258 turns it off).
TEST_F(Switch10, StencilRowsSetBothFaces) {
    struct Case {
        int32_t value;
        // The one fail value is checked against both the stencil-fail and the depth-fail
        // operation, so 89 increments on either.
        uint32_t ref, fail, pass, func;
        int32_t enable;
    };
    const Case cases[] = {
        {24, 1, D3D10_STENCIL_OP_KEEP, D3D10_STENCIL_OP_REPLACE, D3D10_COMPARISON_ALWAYS, 1},
        {25, 0, D3D10_STENCIL_OP_KEEP, D3D10_STENCIL_OP_KEEP, D3D10_COMPARISON_EQUAL, 1},
        {90, 0, D3D10_STENCIL_OP_KEEP, D3D10_STENCIL_OP_REPLACE, D3D10_COMPARISON_NOT_EQUAL, 1},
        {89, 0, D3D10_STENCIL_OP_INCR, D3D10_STENCIL_OP_ZERO, D3D10_COMPARISON_NOT_EQUAL, 1},
        {31, 1, D3D10_STENCIL_OP_KEEP, D3D10_STENCIL_OP_KEEP, D3D10_COMPARISON_GREATER_EQUAL, 1},
        {258, 1, D3D10_STENCIL_OP_KEEP, D3D10_STENCIL_OP_KEEP, D3D10_COMPARISON_ALWAYS, 0},
    };
    for (const Case& c : cases) {
        // Row 258 turns the stencil off first, so an enable of 1 seen below comes from the row
        // under test and not from the one before it.
        devSetState(*dev, 12, 258);
        devSetState(*dev, 12, c.value);
        const D3D11_DEPTH_STENCIL_DESC& ds = depthOf(bound());
        EXPECT_EQ(bound().stencilRef, c.ref) << c.value;
        EXPECT_EQ(ds.StencilEnable, c.enable) << c.value;
        // Front and back are compared with the same numbers, since these rows set the two faces
        // alike.
        for (const D3D11_DEPTH_STENCILOP_DESC& f : {ds.FrontFace, ds.BackFace}) {
            EXPECT_EQ(f.StencilFailOp, c.fail) << c.value;
            EXPECT_EQ(f.StencilDepthFailOp, c.fail) << c.value;
            EXPECT_EQ(f.StencilPassOp, c.pass) << c.value;
            EXPECT_EQ(f.StencilFunc, c.func) << c.value;
        }
    }
    log.clear();
    devSetState(*dev, 12, 500);  // no row
    // An unknown value is ignored: no state is made, and the last row's state stays bound.
    EXPECT_EQ(count("CreateDepthStencilState"), 0);
}

TEST_F(Switch10, StencilKindsAndPresetsWaitForTheStencil) {
    // Cleared on the device after creation, so every stencil kind and stencil preset below has to
    // check it at the time of the switch.
    dev->stencilEnabled = 0;
    devSetState(*dev, 12, 24);
    for (int32_t preset : {19, 21, 34, 70}) devSetState(*dev, 9, preset);
    EXPECT_EQ(count("CreateDepthStencilState"), 0);
    // The prefix covers the blend, depth-stencil and target binds together.
    EXPECT_EQ(count("OMSet"), 0);
    EXPECT_EQ(devOption(*dev, OPTION_PASS_PRESET), 70);  // 21 and 70 record themselves
    // Run again after 70: had 19 recorded itself, the option would now read 19.
    devSetState(*dev, 9, 19);
    EXPECT_EQ(devOption(*dev, OPTION_PASS_PRESET), 70);
}

TEST_F(Switch10, PresetsBindTheirStatesWithReferenceOne) {
    // Starting from reference 500 and an active alpha blend means that the preset has to replace
    // both to pass.
    devSetState(*dev, 12, 1500);
    devSetState(*dev, 6, 1);
    devSetState(*dev, 9, 34);
    EXPECT_EQ(bound().stencilRef, 1u);
    EXPECT_EQ(depthOf(bound()).DepthEnable, 0);
    EXPECT_EQ(depthOf(bound()).FrontFace.StencilDepthFailOp, D3D10_STENCIL_OP_REPLACE);
    // Source times 0 plus target times 1 leaves the colour as it was, so this pass changes the
    // stencil without drawing anything visible.
    EXPECT_EQ(blendOf(bound()).SrcBlend, D3D10_BLEND_ZERO);
    EXPECT_EQ(blendOf(bound()).DestBlend, D3D10_BLEND_ONE);
    EXPECT_EQ(devOption(*dev, OPTION_STENCIL_VARIANT), 1);
    // Value 256 selects LESS. Preset 70 turns depth back on after 34 without touching the
    // function, while preset 20 further down sets LESS_EQUAL itself.
    devSetState(*dev, 1, 256);  // a depth function the next preset keeps
    devSetState(*dev, 9, 70);
    EXPECT_EQ(depthOf(bound()).DepthEnable, 1);
    EXPECT_EQ(depthOf(bound()).DepthWriteMask, D3D10_DEPTH_WRITE_MASK_ALL);
    EXPECT_EQ(depthOf(bound()).DepthFunc, D3D10_COMPARISON_LESS);
    EXPECT_EQ(blendOf(bound()).BlendEnable, 0);
    // The option has to follow the preset's own blend change, because kind 6 skips a value it
    // believes to be current.
    EXPECT_EQ(devOption(*dev, OPTION_BLEND_PRESET), 0);
    devSetState(*dev, 9, 20);
    EXPECT_EQ(depthOf(bound()).StencilEnable, 0);
    EXPECT_EQ(depthOf(bound()).DepthFunc, D3D10_COMPARISON_LESS_EQUAL);
}

TEST_F(Switch10, TargetsFourteenAnd50038AreSurfaceZero) {
    ASSERT_TRUE(devSetupSecondary(*dev, 0, 256, 128));
    for (int32_t code : {14, 50038}) {
        // Returning to the back buffer first makes the next switch a real change of target, and
        // clearing the log after it keeps its bind out of the count.
        devSetState(*dev, 9, TARGET_BACK_BUFFER);
        log.clear();
        devSetState(*dev, 9, code);
        EXPECT_EQ(bound().targets[0].get(), dev->backend->surfaceTargetView[0].get()) << code;
        EXPECT_EQ(bound().depthView.get(), dev->backend->surfaceDepthView[0].get()) << code;
        EXPECT_EQ(bound().viewport.Width, 256.0f) << code;
        // The clip rectangle belongs to the back buffer, so the scissor test is off while a
        // surface is drawn to.
        EXPECT_EQ(bound().rasterizer->desc.ScissorEnable, 0) << code;
        EXPECT_EQ(dev->screenMap.m[0], 128.0f) << code;
        EXPECT_FLOAT_EQ(dev->projection2d.m[5], -2.0f / 128.0f) << code;
        // The code is kept as given, so 14 and 50038 remain different values although both mean
        // surface 0.
        EXPECT_EQ(dev->currentTarget, code);
        // Bound again when it is the target already.
        devSetState(*dev, 9, code);
        // One bind for each of the two switches with this code. Unlike the blend kind, a repeated
        // target is not skipped.
        EXPECT_EQ(count("OMSetRenderTargets"), 2) << code;
    }
    devSetState(*dev, 9, TARGET_BACK_BUFFER);
    EXPECT_EQ(bound().targets[0].get(), dev->backend->backBufferView.get());
    // Going back restores what the surface had replaced: the scissor test and the 640-wide
    // viewport.
    EXPECT_EQ(bound().rasterizer->desc.ScissorEnable, 1);
    EXPECT_EQ(bound().viewport.Width, 640.0f);
}

TEST_F(Switch10, ScissorOnlyOnTheBackBuffer) {
    devSetScissor(*dev, 1, 2, 30, 40);
    EXPECT_EQ(count("RSSetScissorRects(1, 2, 30, 40)"), 1);
    EXPECT_EQ(bound().rasterizer->desc.ScissorEnable, 1);
    ASSERT_TRUE(devSetupSecondary(*dev, 1, 64, 64));
    // Surface codes are 50038 plus the index, so this is surface 1.
    devSetState(*dev, 9, 50039);
    log.clear();
    devSetScissor(*dev, 5, 5, 10, 10);
    EXPECT_EQ(count("RSSetScissorRects"), 0);
    // On a surface the call still makes a rasterizer state, with the scissor test off, but the
    // rectangle is not sent.
    EXPECT_EQ(count("CreateRasterizerState"), 1);
    EXPECT_EQ(bound().rasterizer->desc.ScissorEnable, 0);
}

// Marks each cell undefined before setting the three blend cells, so nothing is left over from an
// earlier use of the array. The caller provides room for PASS_STATE_CELLS entries; the same
// pointer is returned so the call can stand as an argument.
int32_t* passStates(int32_t* cells, int32_t blend, int32_t src, int32_t dst) {
    for (int32_t i = 0; i < PASS_STATE_CELLS; ++i) cells[i] = CODE_UNDEFINED;
    cells[PASS_BLEND] = blend;
    cells[PASS_SRCBLEND] = src;
    cells[PASS_DSTBLEND] = dst;
    return cells;
}

TEST_F(Switch10, PassBlendMakesThePresetFromItsFactors) {
    int32_t cells[PASS_STATE_CELLS];
    devApplyPassStates(*dev, passStates(cells, CODE_TRUE, CODE_SRCALPHA, CODE_ONE));
    const D3D11_RENDER_TARGET_BLEND_DESC& b = blendOf(bound());
    EXPECT_EQ(b.BlendEnable, 1);
    EXPECT_EQ(b.SrcBlend, D3D10_BLEND_SRC_ALPHA);
    EXPECT_EQ(b.DestBlend, D3D10_BLEND_ONE);
    // The pass codes choose the colour factors only. Alpha is ONE and ZERO here, unlike the fixed
    // state of value 18, which has the same colour factors but SRC_ALPHA and ONE in alpha.
    EXPECT_EQ(b.SrcBlendAlpha, D3D10_BLEND_ONE);
    EXPECT_EQ(b.DestBlendAlpha, D3D10_BLEND_ZERO);
    // This state is made on demand from the pass, in contrast to the fixed ones that exist from
    // creation.
    EXPECT_EQ(count("CreateBlendState"), 1);
    // A factor code outside 517..526 blends ONE and ZERO.
    devApplyPassStates(*dev, passStates(cells, CODE_TRUE, CODE_UNDEFINED, CODE_UNDEFINED));
    EXPECT_EQ(blendOf(bound()).SrcBlend, D3D10_BLEND_ONE);
    EXPECT_EQ(blendOf(bound()).DestBlend, D3D10_BLEND_ZERO);
    devApplyPassStates(*dev, passStates(cells, CODE_FALSE, CODE_UNDEFINED, CODE_UNDEFINED));
    // Compared by address: switching blending off binds the existing first state and does not
    // build an equal one.
    EXPECT_EQ(bound().blend.get(), dev->backend->blendStates[0].get());
    EXPECT_EQ(devOption(*dev, OPTION_BLEND_PRESET), 0);  // neither touches option 78 (0 from creation)
}

TEST_F(Switch10, TwoSidedPassCountsFrontAndBackFaces) {
    struct Case {
        int32_t method;
        uint32_t frontDepthFail, frontPass, backDepthFail, backPass;
    };
    const uint32_t KEEP = D3D10_STENCIL_OP_KEEP, INCR = D3D10_STENCIL_OP_INCR, DECR = D3D10_STENCIL_OP_DECR;
    // Method 1 counts where the depth test fails and method 0 where it passes. Front faces add one
    // and back faces take one away, so a front and a back face counted at the same pixel cancel
    // out.
    for (const Case& c : {Case{1, INCR, KEEP, DECR, KEEP}, Case{0, KEEP, INCR, KEEP, DECR}}) {
        optionWrite(dev->options, OPTION_STENCIL_METHOD, c.method);
        int32_t cells[PASS_STATE_CELLS];
        passStates(cells, CODE_UNDEFINED, CODE_UNDEFINED, CODE_UNDEFINED);
        cells[PASS_RENDERTARGET] = CODE_TWOSIDED;
        // Puts the remembered pass target back to undefined, so both turns of the loop start alike
        // and the second is not affected by the first.
        dev->passRenderTarget = CODE_UNDEFINED;
        devApplyPassStates(*dev, cells);
        const D3D11_DEPTH_STENCIL_DESC& ds = depthOf(bound());
        // The faces are only counted: depth writes are off here, and the ZERO and ONE blend below
        // keeps the colour.
        EXPECT_EQ(ds.DepthWriteMask, D3D10_DEPTH_WRITE_MASK_ZERO);
        EXPECT_EQ(ds.FrontFace.StencilDepthFailOp, c.frontDepthFail) << c.method;
        EXPECT_EQ(ds.FrontFace.StencilPassOp, c.frontPass) << c.method;
        EXPECT_EQ(ds.BackFace.StencilDepthFailOp, c.backDepthFail) << c.method;
        EXPECT_EQ(ds.BackFace.StencilPassOp, c.backPass) << c.method;
        EXPECT_EQ(bound().stencilRef, 1u);
        EXPECT_EQ(blendOf(bound()).BlendEnable, 1);
        EXPECT_EQ(blendOf(bound()).SrcBlend, D3D10_BLEND_ZERO);
        EXPECT_EQ(blendOf(bound()).DestBlend, D3D10_BLEND_ONE);
        // Both faces must reach the stencil in a single pass, so neither may be culled.
        EXPECT_EQ(bound().rasterizer->desc.CullMode, D3D10_CULL_NONE);
    }
    // Culling back faces afterwards is not skipped.
    devSetState(*dev, 4, 5);
    EXPECT_EQ(bound().rasterizer->desc.CullMode, D3D10_CULL_BACK);
}

}  // namespace
