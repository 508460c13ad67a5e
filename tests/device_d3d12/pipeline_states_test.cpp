// The pipeline-state key and cache and the render-state switcher on the recording double.

#include <cmath>

#include "d3d12_device_fixture.h"
#include "device/d3d12/device_internal.h"
#include "device/state_switcher.h"
#include "effect_kit.h"

namespace {

// Drives the D3D12 pipeline-state code against a recording double and checks both the fields it
// writes and the calls it logs. The fixture opens a frame and a pending list; each test then edits
// the live description directly or through devSetState, and usually asks for a state the way a
// draw would. Three pieces of shared state decide the outcome: the description itself, the dirty
// flag that makes the key be summed again, and the record of the last state and buffer drawn,
// which lets a repeated draw skip its calls. States live in a cache per effect buffer, so entry
// counts are read from the buffer and call counts from the log.
class Pipelines : public RecordedD3D12 {
protected:
    void SetUp() override {
        RecordedD3D12::SetUp();
        ASSERT_TRUE(devFrameBegin(*dev));
        // Must follow devFrameBegin. The clear leaves a list pending, and apply hands that list on
        // to devPipelineState.
        devClearDepth(*dev);  // the pending list
    }
    void TearDown() override {
        // The frame is flushed and presented before the base teardown, so a list still pending at
        // the end of a test is dealt with while the device exists.
        devFrameEndFlush(*dev);
        devPresent(*dev);
        RecordedD3D12::TearDown();
    }
    // The state of the buffer's pass on the pending list, as the draw asks for it; false when none.
    bool apply(EffectBuffer& buffer, int32_t pass = 0, bool lines = false) {
        // The root signature comes first, then the input layout, then the state. A failure here
        // returns before the pending list is touched.
        if (!devRootSignature(*dev, buffer)) return false;
        D3D12_INPUT_ELEMENT_DESC elements[INPUT_LAYOUT_MAX_ELEMENTS];
        const int32_t n = devInputLayout(*dev, buffer, elements);
        ID3D12GraphicsCommandList* list =
            devPipelineState(*dev, buffer, d3d().pendingList, pass, elements, uint32_t(n), lines);
        // The returned list becomes the pending one, because devPipelineState may open a list
        // itself when it is given none. On null the old pending list is kept.
        if (list) d3d().pendingList = list;
        return list != nullptr;
    }
    // A buffer without a backend has no cache yet and counts as zero states.
    int states(const EffectBuffer& buffer) const { return buffer.backend ? buffer.backend->pipelineCache.count : 0; }
    // A reference to the live description, so a test's edit reaches the next key computation. Such
    // an edit does not raise pipelineKeyDirty; the test has to do that itself.
    D3D12_GRAPHICS_PIPELINE_STATE_DESC& desc() { return d3d().pipelineDesc; }
};

// Writes only the colour factors and the enable of target 0; the alpha factors and the dirty flag
// stay as they were.
void blend(D3D12_GRAPHICS_PIPELINE_STATE_DESC& d, BOOL enable, D3D12_BLEND src, D3D12_BLEND dst) {
    D3D12_RENDER_TARGET_BLEND_DESC& t = d.BlendState.RenderTarget[0];
    t.BlendEnable = enable;
    t.SrcBlend = src;
    t.DestBlend = dst;
}

// Each case makes one edit on a neutral description, so the key read back is that term's weight
// alone. The first case proves the baseline sums to 0.
TEST_F(Pipelines, TheKeyIsTheSumOfItsTerms) {
    D3D12_GRAPHICS_PIPELINE_STATE_DESC& p = desc();
    D3D12_RENDER_TARGET_BLEND_DESC& rt = p.BlendState.RenderTarget[0];
    D3D12_DEPTH_STENCIL_DESC& ds = p.DepthStencilState;
    const D3D12_GRAPHICS_PIPELINE_STATE_DESC start = p;
    const struct {
        const char* term;
        void (*edit)(RenderDevice&, D3D12_GRAPHICS_PIPELINE_STATE_DESC&);
        int32_t key;
    } cases[] = {
        {"nothing", [](RenderDevice&, D3D12_GRAPHICS_PIPELINE_STATE_DESC&) {}, 0},
        {"blend", [](RenderDevice&, D3D12_GRAPHICS_PIPELINE_STATE_DESC& d) {
             // SRC_ALPHA is 5 and INV_SRC_ALPHA is 6, so the key is 5 + 96 + 256 = 357: source in
             // the low four bits, destination in the next four, the enable above them.
             blend(d, TRUE, D3D12_BLEND_SRC_ALPHA, D3D12_BLEND_INV_SRC_ALPHA);
         }, 5 + 16 * 6 + 256},
        {"factors 11 and 0", [](RenderDevice&, D3D12_GRAPHICS_PIPELINE_STATE_DESC& d) {
             // SRC_ALPHA_SAT has the value 11, yet neither factor adds anything here; only the
             // enable's 256 is left.
             blend(d, TRUE, D3D12_BLEND_SRC_ALPHA_SAT, D3D12_BLEND(0));
         }, 256},
        {"factors without blending", [](RenderDevice&, D3D12_GRAPHICS_PIPELINE_STATE_DESC& d) {
             // With blending off the factors are left out, so descriptions differing only in
             // unused factors share a key.
             blend(d, FALSE, D3D12_BLEND_DEST_COLOR, D3D12_BLEND_ONE);
         }, 0},
        {"depth write", [](RenderDevice&, D3D12_GRAPHICS_PIPELINE_STATE_DESC& d) {
             d.DepthStencilState.DepthWriteMask = D3D12_DEPTH_WRITE_MASK_ALL;
         }, 512},
        {"depth enable", [](RenderDevice&, D3D12_GRAPHICS_PIPELINE_STATE_DESC& d) { d.DepthStencilState.DepthEnable = 1; },
         1024},
        {"greater", [](RenderDevice&, D3D12_GRAPHICS_PIPELINE_STATE_DESC& d) {
             d.DepthStencilState.DepthFunc = D3D12_COMPARISON_FUNC_GREATER;
         }, 2048},
        {"greater or equal", [](RenderDevice&, D3D12_GRAPHICS_PIPELINE_STATE_DESC& d) {
             // Both greater comparisons share one weight, and LESS adds nothing. The key therefore
             // does not tell every depth function apart.
             d.DepthStencilState.DepthFunc = D3D12_COMPARISON_FUNC_GREATER_EQUAL;
         }, 2048},
        {"less", [](RenderDevice&, D3D12_GRAPHICS_PIPELINE_STATE_DESC& d) {
             d.DepthStencilState.DepthFunc = D3D12_COMPARISON_FUNC_LESS;
         }, 0},
        {"front", [](RenderDevice&, D3D12_GRAPHICS_PIPELINE_STATE_DESC& d) {
             d.RasterizerState.CullMode = D3D12_CULL_MODE_FRONT;
         }, 4096},
        {"back", [](RenderDevice&, D3D12_GRAPHICS_PIPELINE_STATE_DESC& d) {
             d.RasterizerState.CullMode = D3D12_CULL_MODE_BACK;
         }, 8192},
        {"bias", [](RenderDevice& r, D3D12_GRAPHICS_PIPELINE_STATE_DESC&) { r.backend->depthBiasLevel = 2; }, 16384},
        {"preset 34", [](RenderDevice& r, D3D12_GRAPHICS_PIPELINE_STATE_DESC&) {
             optionWrite(r.options, OPTION_PASS_PRESET, 34);
         }, 5 * 32768},
        {"preset 20", [](RenderDevice& r, D3D12_GRAPHICS_PIPELINE_STATE_DESC&) {
             optionWrite(r.options, OPTION_PASS_PRESET, 20);
         }, 0},
        {"lines on preset 35", [](RenderDevice& r, D3D12_GRAPHICS_PIPELINE_STATE_DESC&) {
             // The preset term takes its value from lineFlushGuard as well as from the preset
             // cell, so both are reset before every case.
             optionWrite(r.options, OPTION_PASS_PRESET, 35);
             r.lineFlushGuard = 1;
         }, 2 * 32768},
        {"stencil at its largest", [](RenderDevice&, D3D12_GRAPHICS_PIPELINE_STATE_DESC& d) {
             D3D12_DEPTH_STENCIL_DESC& s = d.DepthStencilState;
             s.StencilEnable = 1;
             // The fields are fail, depth-fail, pass and function. DECR and ALWAYS both have the
             // value 8, the largest of their enums in use here, which gives the three eights in
             // the expected sum.
             s.FrontFace = {D3D12_STENCIL_OP_KEEP, D3D12_STENCIL_OP_DECR, D3D12_STENCIL_OP_KEEP,
                            D3D12_COMPARISON_FUNC_ALWAYS};
             s.BackFace.StencilFunc = D3D12_COMPARISON_FUNC_ALWAYS;
         }, 262144 * (8 + 8 * 8 + 64 * 8 + 512)},
    };
    for (const auto& c : cases) {
        // Undoes the previous case. The bias level, option cells and line guard lie outside the
        // description, so they are reset separately below.
        p = start;
        rt = start.BlendState.RenderTarget[0];
        ds = start.DepthStencilState;
        p.RasterizerState.CullMode = D3D12_CULL_MODE_NONE;
        d3d().depthBiasLevel = 0;
        optionsClearCells(dev->options);
        dev->lineFlushGuard = 0;
        c.edit(*dev, p);
        // The edits bypass the switcher, so the flag is raised by hand; otherwise devPipelineKey
        // would return the previous case's key.
        d3d().pipelineKeyDirty = 1;
        EXPECT_EQ(devPipelineKey(*dev), c.key) << c.term;
        EXPECT_EQ(d3d().pipelineKeyDirty, 0) << c.term;
    }
    // The terms below the stencil add up to 192511, less than its unit of 262144, and the whole
    // comes to 287502335, so the key stays positive in an int32_t. The LL keeps the sum itself
    // from being done in 32 bits.
    EXPECT_LT(262144LL * (8 + 8 * 8 + 64 * 8 + 512) + 5 * 32768 + 16384 + 8192 + 2048 + 1024 + 512 + 511,
              0x80000000LL);
    // Computed again only after an edit.
    desc().DepthStencilState.DepthEnable = 1;
    // The flag is still clear, so the 1024 for depth enable is missing and the last case's key
    // comes back.
    EXPECT_EQ(devPipelineKey(*dev), 262144 * (8 + 8 * 8 + 64 * 8 + 512));
}

TEST_F(Pipelines, ABufferDrawnTwiceMakesOneStateAndSetsItOnce) {
    KitEffect e(*dev, kitScript());
    ASSERT_TRUE(apply(*e));
    ASSERT_TRUE(apply(*e));
    EXPECT_EQ(states(*e), 1);
    EXPECT_EQ(count("CreateGraphicsPipelineState("), 1);
    EXPECT_EQ(count("SetPipelineState("), 1);
    EXPECT_EQ(count("SetGraphicsRootSignature("), 1);
    EXPECT_EQ(count("OMSetRenderTargets("), 1);
}

// Equal keys do not share a state across buffers, since each buffer searches only its own cache.
TEST_F(Pipelines, TheSameKeyInTwoBuffersMakesTwoStates) {
    KitEffect a(*dev, kitScript()), b(*dev, kitScript());
    ASSERT_TRUE(apply(*a));
    ASSERT_TRUE(apply(*b));
    EXPECT_EQ(a->backend->pipelineCache.first->value.key, b->backend->pipelineCache.first->value.key);
    EXPECT_NE(a->backend->pipelineCache.first->value.state, b->backend->pipelineCache.first->value.state);
    EXPECT_EQ(count("CreateGraphicsPipelineState("), 2);
}

TEST_F(Pipelines, EachPassDrawsWithItsOwnPrograms) {
    KitEffect e(*dev, kitScript("", "Out = Diffuse;", "", 2));
    ASSERT_EQ(e.error, "");
    ASSERT_TRUE(apply(*e, 0));
    ASSERT_TRUE(apply(*e, 1));
    // Going back to pass 0 finds its cached entry, so there are still two states, but the state
    // must be set a third time because pass 1 was set in between.
    ASSERT_TRUE(apply(*e, 0));
    ASSERT_EQ(states(*e), 2);
    const PipelineEntry& first = e->backend->pipelineCache.first->value;
    const PipelineEntry& second = e->backend->pipelineCache.last->value;
    // The keys are equal, so the pass number is what keeps the two entries apart. New entries go
    // to the end of the list, hence pass 0 first.
    EXPECT_EQ(first.key, second.key);
    EXPECT_EQ(first.pass, 0);
    EXPECT_EQ(second.pass, 1);
    EXPECT_EQ(count("SetPipelineState("), 3);
}

TEST_F(Pipelines, ChangesOutsideTheKeyMakeStatesOfTheirOwn) {
    KitEffect e(*dev, kitScript());
    const struct {
        int32_t kind, value;
    } steps[] = {{1, 256}, {1, 259}, {37, 333}, {1, 256}};  // LESS, LESS_EQUAL, wireframe, LESS again
    // The fourth step adds a state although LESS was used before: wireframe is still on, and LESS
    // with wireframe is a new combination.
    int expected[] = {1, 2, 3, 4};
    for (size_t i = 0; i < 4; ++i) {
        devSetState(*dev, steps[i].kind, steps[i].value);
        ASSERT_TRUE(apply(*e));
        EXPECT_EQ(states(*e), expected[i]) << i;
    }
    // Lines are a topology of their own.
    ASSERT_TRUE(apply(*e, 0, true));
    EXPECT_EQ(states(*e), 5);
    EXPECT_EQ(count("IASetPrimitiveTopology(2)"), 1);
}

TEST_F(Pipelines, ANewListStartsWithTheStateAndTheHeap) {
    KitEffect e(*dev, kitScript());
    ASSERT_TRUE(devRootSignature(*dev, *e));
    devSubmitPending(*dev);
    log.clear();
    D3D12_INPUT_ELEMENT_DESC elements[INPUT_LAYOUT_MAX_ELEMENTS];
    const int32_t n = devInputLayout(*dev, *e, elements);
    // A null list makes devPipelineState open one, with the state passed at creation.
    ID3D12GraphicsCommandList* list = devPipelineState(*dev, *e, nullptr, 0, elements, uint32_t(n), false);
    ASSERT_NE(list, nullptr);
    d3d().pendingList = list;
    EXPECT_EQ(count("CreateCommandList("), 1);
    EXPECT_EQ(count("SetDescriptorHeaps("), 1);
    // The state is the list's initial one (which the double logs as it opens the list), set no more.
    EXPECT_EQ(count("SetPipelineState("), 1);
    EXPECT_EQ(find("SetPipelineState("), find("CreateCommandList(") + 1);
    EXPECT_EQ(d3d().listPipelineState, e->backend->pipelineCache.first->value.state);
    // Both records name the initial state, so the next draw with it has nothing to set.
    EXPECT_EQ(d3d().lastPipelineState, d3d().listPipelineState);
}

TEST_F(Pipelines, ATargetSwitchRecordsTheNewTargetWithTheSameState) {
    KitEffect e(*dev, kitScript());
    ASSERT_TRUE(devSetupSecondary(*dev, 1, 64, 32));
    ASSERT_TRUE(apply(*e));
    devSetViewport(*dev, 0, 0, 100, 50);
    log.clear();
    ASSERT_TRUE(apply(*e));  // the same state: only the viewport that changed
    EXPECT_EQ(count("RSSetViewports(0 0 100 50 0 1)"), 1);
    EXPECT_EQ(count("SetPipelineState("), 0);
    devSetState(*dev, 9, TARGET_SECONDARY_FIRST + 1);
    // The switch forgets the last state, so the next draw records its target and state afresh
    // instead of taking the short path tested above.
    EXPECT_EQ(d3d().lastPipelineState, nullptr);
    devClearDepth(*dev);
    log.clear();
    ASSERT_TRUE(apply(*e));
    EXPECT_EQ(count("OMSetRenderTargets(rtv " + std::to_string(heapId("rtv")) + ":3"), 1);
    // The viewport becomes the full 64 by 32 of the new target; the 100 by 50 set earlier does not
    // carry over.
    EXPECT_EQ(count("RSSetViewports(0 0 64 32 0 1)"), 1);
    devSetState(*dev, 9, TARGET_BACK_BUFFER);
    devClearDepth(*dev);
    devSetState(*dev, 9, TARGET_BACK_BUFFER);  // already the target: nothing submitted, handles again
    EXPECT_NE(d3d().pendingList, nullptr);
    EXPECT_EQ(d3d().lastPipelineState, nullptr);
    EXPECT_EQ(d3d().targetRtv.ptr, d3d().backBufferRtvs[d3d().frameIndex].ptr);
}

TEST_F(Pipelines, TheSwitcherWritesTheDescription) {
    const D3D12_RASTERIZER_DESC& rs = desc().RasterizerState;
    const D3D12_DEPTH_STENCIL_DESC& ds = desc().DepthStencilState;
    // An empty buffer serving only as a non-null address, so that a reset of lastDrawnBuffer can
    // be seen. The last switch of the test clears the pointer before this local goes away.
    EffectBuffer drawn;
    auto start = [&] {
        d3d().pipelineKeyDirty = 0;
        d3d().lastDrawnBuffer = &drawn;
    };
    // Bias: slope v x -0.3, no flush; its key term follows the level.
    start();
    devSetState(*dev, 11, 3);
    EXPECT_FLOAT_EQ(rs.SlopeScaledDepthBias, -0.9f);
    EXPECT_EQ(rs.DepthBias, 0);
    EXPECT_EQ(d3d().pipelineKeyDirty, 1);
    EXPECT_EQ(d3d().lastDrawnBuffer, nullptr);
    EXPECT_EQ(devPipelineKey(*dev) & 16384, 16384);
    devSetState(*dev, 11, 0);
    EXPECT_EQ(devPipelineKey(*dev) & 16384, 0);
    // Stencil references from the ranges of kind 12.
    const struct {
        int32_t value, ref;
        D3D12_COMPARISON_FUNC func;
    } stencil[] = {{1500, 500, D3D12_COMPARISON_FUNC_ALWAYS},
                   {2000, 1000, D3D12_COMPARISON_FUNC_ALWAYS},
                   {2001, 1, D3D12_COMPARISON_FUNC_EQUAL}};
    for (const auto& s : stencil) {
        start();
        devSetState(*dev, 12, s.value);
        EXPECT_EQ(dev->stencilRef, s.ref) << s.value;
        EXPECT_EQ(ds.FrontFace.StencilPassOp, D3D12_STENCIL_OP_REPLACE) << s.value;
        EXPECT_EQ(ds.FrontFace.StencilFunc, s.func) << s.value;
        EXPECT_EQ(ds.StencilEnable, 1) << s.value;
        EXPECT_EQ(d3d().pipelineKeyDirty, 1) << s.value;
    }
    // Fill: no dirty flag (not in the key), but the buffer drawn last takes a new state.
    start();
    devSetState(*dev, 37, 333);
    EXPECT_EQ(rs.FillMode, D3D12_FILL_MODE_WIREFRAME);
    EXPECT_EQ(d3d().pipelineKeyDirty, 0);
    EXPECT_EQ(d3d().lastDrawnBuffer, nullptr);
    // A blend mode set twice: the second call only clears the buffer drawn last.
    devSetState(*dev, 6, 1);
    start();
    devSetState(*dev, 6, 1);
    EXPECT_EQ(d3d().pipelineKeyDirty, 0);
    EXPECT_EQ(d3d().lastDrawnBuffer, nullptr);
    EXPECT_EQ(desc().BlendState.RenderTarget[0].SrcBlend, D3D12_BLEND_SRC_ALPHA);
}

TEST_F(Pipelines, PresetsAndPassStatesWriteTheStencilAndBlend) {
    const D3D12_DEPTH_STENCIL_DESC& ds = desc().DepthStencilState;
    const D3D12_RENDER_TARGET_BLEND_DESC& rt = desc().BlendState.RenderTarget[0];
    // Sets the stencil variant cell to 1, which the mode 22 check further down depends on.
    devSetState(*dev, 9, 34);
    EXPECT_EQ(devOption(*dev, OPTION_STENCIL_VARIANT), 1);
    EXPECT_EQ(ds.DepthEnable, 0);
    EXPECT_EQ(ds.StencilEnable, 1);
    EXPECT_EQ(ds.FrontFace.StencilDepthFailOp, D3D12_STENCIL_OP_REPLACE);
    EXPECT_EQ(ds.BackFace.StencilDepthFailOp, D3D12_STENCIL_OP_KEEP);
    EXPECT_EQ(ds.StencilWriteMask, 0xFF);
    // ZERO and ONE give source x 0 + destination x 1, so with blending on the target's colour is
    // kept.
    EXPECT_EQ(rt.SrcBlend, D3D12_BLEND_ZERO);
    EXPECT_EQ(rt.DestBlend, D3D12_BLEND_ONE);
    // With the depth-fail cell 1, stencil mode 22 increments on depth failure too.
    devSetState(*dev, 12, 22);
    EXPECT_EQ(ds.FrontFace.StencilPassOp, D3D12_STENCIL_OP_INCR);
    EXPECT_EQ(ds.FrontFace.StencilDepthFailOp, D3D12_STENCIL_OP_INCR);
    devSetState(*dev, 9, 20);
    EXPECT_EQ(ds.StencilEnable, 0);
    EXPECT_EQ(ds.DepthWriteMask, D3D12_DEPTH_WRITE_MASK_ALL);
    EXPECT_EQ(rt.BlendEnable, 0);
    EXPECT_EQ(devOption(*dev, OPTION_BLEND_PRESET), 0);
    // A pass turning blending on with factor codes (SRC_ALPHA, ONE): into render target 0.
    int32_t states[PASS_STATE_CELLS];
    // Every cell is filled first, so only those assigned below carry a value for
    // devApplyPassStates.
    for (int32_t& c : states) c = CODE_UNDEFINED;
    states[PASS_BLEND] = CODE_TRUE;
    states[PASS_SRCBLEND] = CODE_SRCALPHA;
    states[PASS_DSTBLEND] = CODE_ONE;
    d3d().pipelineKeyDirty = 0;
    devApplyPassStates(*dev, states);
    EXPECT_EQ(rt.BlendEnable, 1);
    EXPECT_EQ(rt.SrcBlend, D3D12_BLEND_SRC_ALPHA);
    EXPECT_EQ(rt.DestBlend, D3D12_BLEND_ONE);
    // The pass names only SRC_ALPHA as source factor, and the alpha channel still gets ONE.
    EXPECT_EQ(rt.SrcBlendAlpha, D3D12_BLEND_ONE);
    EXPECT_EQ(d3d().pipelineKeyDirty, 1);
    // Stencil mode 666 without stencil method 1: the two faces increment and decrement on depth pass.
    states[PASS_RENDERTARGET] = CODE_TWOSIDED;
    // Gives the cull cell a remembered value first, so the -1 checked at the end shows that the
    // pass discarded it.
    devSetState(*dev, 4, 5);
    devApplyPassStates(*dev, states);
    EXPECT_EQ(ds.FrontFace.StencilPassOp, D3D12_STENCIL_OP_INCR);
    EXPECT_EQ(ds.BackFace.StencilPassOp, D3D12_STENCIL_OP_DECR);
    // Culling has to be off, or one of the two faces would never reach the stencil and its count
    // would be lost.
    EXPECT_EQ(desc().RasterizerState.CullMode, D3D12_CULL_MODE_NONE);
    EXPECT_EQ(devOption(*dev, OPTION_CULL), -1);  // the restore of back-face culling is not skipped
}

}  // namespace
