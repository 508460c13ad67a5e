/*
 * Checks what devSetState and devApplyPassStates do to a device whose Direct3D calls are recorded.
 * A test passes a kind and a value, or a set of pass cells, then looks at the states now bound,
 * the option cells and fields on dev, and the calls made since the log was last cleared. An empty
 * call list shows that a request was answered from a cache, stored on the device only, or ignored.
 * The steps within a test depend on their order, because dev keeps its caches from one call to the
 * next.
 */
#include <cstdint>

#include "device/textures/render_targets.h"
#include "device/state_switcher.h"
#include "device/d3d11/device_d3d11.h"
#include "device_test_support.h"

namespace {

constexpr uint32_t KEEP = D3D11_STENCIL_OP_KEEP;

}  // namespace

// The cull cell doubles as the cache: 1 stands for back faces culled, 0 for front faces, -1 for no
// mode remembered. Value 5 matches the 1 already held and costs nothing, value 1 only sets the
// cell to -1, and value 4 then has to build a state. In the recorded text, fill 3 and cull 2 are
// Direct3D's numbers for solid fill and front-face culling.
TEST_F(RecordedDevice, CullFromNoneRebuildsEvenForTheCachedMode) {
    ASSERT_EQ(devOption(*dev, OPTION_CULL), 1);
    devSetState(*dev, 4, 5);  // already back faces: nothing
    EXPECT_TRUE(calls().empty());
    devSetState(*dev, 4, 1);  // forgets the cache only
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(devOption(*dev, OPTION_CULL), -1);
    devSetState(*dev, 4, 4);
    EXPECT_EQ(count("CreateRasterizerState(fill 3, cull 2"), 1);
    EXPECT_EQ(boundRasterizer().CullMode, uint32_t(D3D11_CULL_FRONT));
    EXPECT_EQ(devOption(*dev, OPTION_CULL), 0);
    // Value 0 binds a state without culling, while value 1 above bound nothing, yet both leave -1
    // in the cell. The cell alone therefore does not tell which cull mode is bound.
    devSetState(*dev, 4, 0);
    EXPECT_EQ(boundRasterizer().CullMode, uint32_t(D3D11_CULL_NONE));
    EXPECT_EQ(devOption(*dev, OPTION_CULL), -1);
}

// Kind 21 takes either a reference in 255ths or one of two switches: 264 turns the test on and
// keeps the reference, 265 turns it off and sets the reference back to 0. Negative values are
// scaled like the others, so -51 gives -51 / 255 = -0.2.
TEST_F(RecordedDevice, AlphaTestValues) {
    devSetState(*dev, 21, 128);
    EXPECT_FLOAT_EQ(dev->alphaReference, 128.0f / 255.0f);
    devSetState(*dev, 21, 264);
    EXPECT_EQ(dev->alphaTestEnabled, 1);
    devSetState(*dev, 21, 300);  // above 255 and no switch: nothing
    EXPECT_FLOAT_EQ(dev->alphaReference, 128.0f / 255.0f);
    EXPECT_EQ(dev->alphaTestEnabled, 1);
    devSetState(*dev, 21, -51);
    EXPECT_FLOAT_EQ(dev->alphaReference, -0.2f);
    devSetState(*dev, 21, 265);
    EXPECT_EQ(dev->alphaTestEnabled, 0);
    EXPECT_EQ(dev->alphaReference, 0.0f);
}

// The value carries both the mode and the reference. 1500 gives the reference 1500 - 1000 = 500
// with ALWAYS and REPLACE, which writes it; 2500 gives 2500 - 2000 = 500 with EQUAL, which tests
// against it.
TEST_F(RecordedDevice, StencilReferenceRanges) {
    devSetState(*dev, 12, 1500);
    EXPECT_EQ(bound().stencilRef, 500u);
    EXPECT_EQ(boundDepthStencil().FrontFace.StencilFunc, uint32_t(D3D11_COMPARISON_ALWAYS));
    EXPECT_EQ(boundDepthStencil().FrontFace.StencilPassOp, uint32_t(D3D11_STENCIL_OP_REPLACE));
    devSetState(*dev, 12, 2500);
    EXPECT_EQ(bound().stencilRef, 500u);
    EXPECT_EQ(boundDepthStencil().FrontFace.StencilFunc, uint32_t(D3D11_COMPARISON_EQUAL));
    // The boundary belongs to the lower range: 2000 gives 2000 - 1000 = 1000 with ALWAYS, not 0
    // with EQUAL.
    devSetState(*dev, 12, 2000);
    EXPECT_EQ(bound().stencilRef, 1000u);
    EXPECT_EQ(boundDepthStencil().FrontFace.StencilFunc, uint32_t(D3D11_COMPARISON_ALWAYS));
}

// Both faces are checked because some values, such as 22 and 33, change the front face only. Other
// pairs set the same operations and differ in the reference alone: 24 uses 1 where 78 uses 0.
TEST_F(RecordedDevice, StencilKindsSetFacesAndReference) {
    // The braces for front and back follow the member order of D3D11_DEPTH_STENCILOP_DESC: fail,
    // depth fail, pass, comparison. {KEEP, KEEP, INC, A} thus increments on a pass and compares
    // with ALWAYS.
    struct Case {
        int32_t value;
        uint32_t ref;
        D3D11_DEPTH_STENCILOP_DESC front, back;
        int32_t enable;
    };
    constexpr uint32_t A = D3D11_COMPARISON_ALWAYS, EQ = D3D11_COMPARISON_EQUAL, NE = D3D11_COMPARISON_NOT_EQUAL;
    constexpr uint32_t REP = D3D11_STENCIL_OP_REPLACE, INC = D3D11_STENCIL_OP_INCR;
    // Each case starts from the creation state: all KEEP, ALWAYS, stencil on.
    const Case cases[] = {
        {22, 1, {KEEP, KEEP, INC, A}, {KEEP, KEEP, KEEP, A}, 1},
        {33, 1, {KEEP, KEEP, D3D11_STENCIL_OP_DECR_SAT, A}, {KEEP, KEEP, KEEP, A}, 1},
        {24, 1, {KEEP, KEEP, REP, A}, {KEEP, KEEP, REP, A}, 1},
        {78, 0, {KEEP, KEEP, REP, A}, {KEEP, KEEP, REP, A}, 1},
        {25, 0, {KEEP, KEEP, KEEP, EQ}, {KEEP, KEEP, KEEP, EQ}, 1},
        {26, 1, {KEEP, KEEP, KEEP, EQ}, {KEEP, KEEP, KEEP, EQ}, 1},
        {91, 0, {KEEP, KEEP, REP, EQ}, {KEEP, KEEP, REP, EQ}, 1},
        {28, 1, {KEEP, KEEP, KEEP, NE}, {KEEP, KEEP, KEEP, NE}, 1},
        {90, 0, {KEEP, KEEP, REP, NE}, {KEEP, KEEP, REP, NE}, 1},
        {31, 1, {KEEP, KEEP, KEEP, D3D11_COMPARISON_GREATER_EQUAL}, {KEEP, KEEP, KEEP, D3D11_COMPARISON_GREATER_EQUAL}, 1},
        {89, 0, {INC, INC, D3D11_STENCIL_OP_ZERO, NE}, {INC, INC, D3D11_STENCIL_OP_ZERO, NE}, 1},
        {258, 1, {KEEP, KEEP, KEEP, A}, {KEEP, KEEP, KEEP, A}, 0},
    };
    for (const Case& c : cases) {
        // A new device per case, since a value may change only some of the members. On a shared
        // device the REPLACE that 24 puts on the back face could still be there in a later case
        // that expects KEEP.
        dev = std::make_unique<RenderDevice>();
        // Set before devCreateOrResize, so that the device is created with stencil already on.
        dev->stencilEnabled = 1;
        ASSERT_EQ(devCreateOrResize(*dev, 64, 64), 1);
        devSetState(*dev, 12, c.value);
        const D3D11_DEPTH_STENCIL_DESC& d = boundDepthStencil();
        EXPECT_EQ(bound().stencilRef, c.ref) << c.value;
        EXPECT_EQ(d.StencilEnable, c.enable) << c.value;
        // The four members are compared as one vector so that a failure prints the whole face,
        // followed by the value of the case.
        EXPECT_EQ(std::vector<uint32_t>({d.FrontFace.StencilFailOp, d.FrontFace.StencilDepthFailOp,
                                         d.FrontFace.StencilPassOp, d.FrontFace.StencilFunc}),
                  std::vector<uint32_t>({c.front.StencilFailOp, c.front.StencilDepthFailOp, c.front.StencilPassOp,
                                         c.front.StencilFunc}))
            << c.value;
        EXPECT_EQ(std::vector<uint32_t>({d.BackFace.StencilFailOp, d.BackFace.StencilDepthFailOp,
                                         d.BackFace.StencilPassOp, d.BackFace.StencilFunc}),
                  std::vector<uint32_t>({c.back.StencilFailOp, c.back.StencilDepthFailOp, c.back.StencilPassOp,
                                         c.back.StencilFunc}))
            << c.value;
    }
}

// Preset 34 sets the variant cell to 1, and the stencil values that follow then act on depth fail
// as well as on pass. Value 23 therefore puts DECR in both members, whereas 22 and 33 on a new
// device leave the depth-fail operation at KEEP.
TEST_F(RecordedDevice, StencilIncrementAlsoOnDepthFailAfterPreset34) {
    devSetState(*dev, 9, 34);
    EXPECT_EQ(devOption(*dev, OPTION_STENCIL_VARIANT), 1);
    EXPECT_EQ(boundDepthStencil().DepthEnable, 0);
    EXPECT_EQ(boundDepthStencil().FrontFace.StencilDepthFailOp, uint32_t(D3D11_STENCIL_OP_REPLACE));
    devSetState(*dev, 12, 23);
    EXPECT_EQ(boundDepthStencil().FrontFace.StencilPassOp, uint32_t(D3D11_STENCIL_OP_DECR));
    EXPECT_EQ(boundDepthStencil().FrontFace.StencilDepthFailOp, uint32_t(D3D11_STENCIL_OP_DECR));
    EXPECT_EQ(boundDepthStencil().FrontFace.StencilFunc, uint32_t(D3D11_COMPARISON_ALWAYS));
}

// With stencilEnabled at 0, the stencil kind and the presets 19 and 34 return without a Direct3D
// call. They do not record themselves either, so the preset cell still reads 20 after them.
TEST_F(RecordedDevice, StencilKindsDoNothingWithoutStencil) {
    dev->stencilEnabled = 0;
    devSetState(*dev, 12, 1500);
    devSetState(*dev, 9, 19);
    devSetState(*dev, 9, 34);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(devOption(*dev, OPTION_PASS_PRESET), 20);
    devSetState(*dev, 9, 21);  // records the preset, changes nothing else
    EXPECT_EQ(devOption(*dev, OPTION_PASS_PRESET), 21);
    EXPECT_TRUE(calls().empty());
}

// Presets 19 and 35 bind a custom blend of ZERO and ONE, which leaves the target's colour as it is
// when blending is on. The enable flag is not set by the preset but taken over from the blend in
// force, so it is checked once from off and once from on.
TEST_F(RecordedDevice, StencilVolumeBlendKeepsTheSharedBlendEnable) {
    devSetState(*dev, 9, 19);
    const D3D11_RENDER_TARGET_BLEND_DESC& t = bound().blend->desc.RenderTarget[0];
    EXPECT_EQ(bound().blend.get(), dev->backend->blendCustom.get());
    EXPECT_EQ(t.SrcBlend, uint32_t(D3D11_BLEND_ZERO));
    EXPECT_EQ(t.DestBlend, uint32_t(D3D11_BLEND_ONE));
    EXPECT_EQ(t.BlendEnable, 0);  // as the shared description had it
    EXPECT_EQ(devOption(*dev, OPTION_PASS_PRESET), 19);
    EXPECT_EQ(devOption(*dev, OPTION_STENCIL_VARIANT), 0);
    EXPECT_EQ(boundDepthStencil().DepthWriteMask, uint32_t(D3D11_DEPTH_WRITE_MASK_ZERO));
    EXPECT_EQ(boundDepthStencil().StencilEnable, 1);

    // Preset 20 undoes preset 19: the default blend state is bound again, stencil is off and depth
    // writes are on.
    devSetState(*dev, 9, 20);
    EXPECT_EQ(bound().blend.get(), dev->backend->blendDefault.get());
    EXPECT_EQ(boundDepthStencil().StencilEnable, 0);
    EXPECT_EQ(boundDepthStencil().DepthWriteMask, uint32_t(D3D11_DEPTH_WRITE_MASK_ALL));

    devSetState(*dev, 6, 1);  // a preset with blending on, then 35 keeps that enable
    int32_t states[PASS_STATE_CELLS];
    // The array has no initial values, so every cell gets a defined code before PASS_BLEND is set
    // on its own.
    for (int32_t& s : states) s = CODE_UNDEFINED;
    states[PASS_BLEND] = CODE_TRUE;
    devApplyPassStates(*dev, states);
    devSetState(*dev, 9, 35);
    EXPECT_EQ(bound().blend->desc.RenderTarget[0].BlendEnable, 1);
    EXPECT_EQ(bound().blend->desc.RenderTarget[0].SrcBlend, uint32_t(D3D11_BLEND_ZERO));
    EXPECT_EQ(devOption(*dev, OPTION_PASS_PRESET), 35);
}

// Index 0 is the default blend state and indices 1 to 5 are blendPresets[0] to blendPresets[4],
// hence the index - 1 in the check.
TEST_F(RecordedDevice, BlendPresetsBindOnlyWhenTheIndexChanges) {
    struct Case {
        int32_t value, index;
    };
    for (const Case& c : {Case{1, 1}, Case{18, 2}, Case{62, 3}, Case{71, 4}, Case{104, 5}, Case{0, 0}}) {
        devSetState(*dev, 6, c.value);
        EXPECT_EQ(devOption(*dev, OPTION_BLEND_PRESET), c.index);
        EXPECT_EQ(bound().blend.get(), c.index ? dev->backend->blendPresets[c.index - 1].get() : dev->backend->blendDefault.get());
    }
    // The table ends with value 0, so index 0 is already bound here and asking for it again must
    // make no call.
    log.clear();
    devSetState(*dev, 6, 0);
    EXPECT_TRUE(calls().empty());
    // Value 106 selects no preset. Each call flips the toggle cell, so two calls give 1 and then
    // 0.
    devSetState(*dev, 6, 106);
    EXPECT_EQ(devOption(*dev, OPTION_TOGGLE), 1);
    devSetState(*dev, 6, 106);
    EXPECT_EQ(devOption(*dev, OPTION_TOGGLE), 0);
}

// Codes 14 and 50038 both select surface 0, but currentTarget and the target cell keep the code
// that was passed. Code that compares them has to allow for both numbers.
TEST_F(RecordedDevice, SurfaceTargetsByBothCodes) {
    ASSERT_TRUE(devSetupSecondary(*dev, 0, 64, 32));
    for (int32_t code : {14, 50038}) {
        // The back buffer (13) is selected first so that 50038 really has to switch, and does not
        // find surface 0 still bound from 14.
        devSetState(*dev, 9, 13);
        devSetState(*dev, 9, code);
        EXPECT_EQ(bound().targets[0].get(), dev->backend->surfaceTargetView[0].get()) << code;
        EXPECT_EQ(bound().depthView.get(), dev->backend->surfaceDepthView[0].get()) << code;
        EXPECT_EQ(dev->currentTarget, code);
        EXPECT_EQ(devOption(*dev, OPTION_TARGET), code);
        EXPECT_EQ(devTargetWidth(*dev), 64);
        EXPECT_EQ(devTargetHeight(*dev), 32);
        EXPECT_FALSE(devIsBackBufferTarget(*dev));
        EXPECT_EQ(bound().viewport.Width, 64.0f);
        EXPECT_EQ(boundRasterizer().ScissorEnable, 0);
        // The 2D matrices follow the 64 x 32 surface and not the back buffer: the horizontal scale
        // is 2 / 64, and the vertical centre is 32 / 2 = 16.
        EXPECT_FLOAT_EQ(dev->projection2d.m[0], 2.0f / 64.0f);
        EXPECT_FLOAT_EQ(dev->screenMap.m[13], 16.0f);
    }
    devSetState(*dev, 9, 13);
    EXPECT_EQ(bound().targets[0].get(), dev->backend->backBufferView.get());
    EXPECT_EQ(boundRasterizer().ScissorEnable, 1);
    EXPECT_EQ(devTargetWidth(*dev), 640);
    EXPECT_TRUE(devIsBackBufferTarget(*dev));
    // A surface never set up binds no views.
    devSetState(*dev, 9, 50040);
    // Surface codes count up from 50038, so 50040 is surface 2, and this test has set up surface 0
    // only.
    EXPECT_FALSE(bound().targets[0]);
    EXPECT_EQ(dev->backend->currentTargetView, nullptr);
}

// The depth cell keeps the value as passed, even where values share an effect: 1, 264 and 266 all
// give test on, writes on and LESS_EQUAL. Value 17 tests without writing, and 0 and 265 turn both
// off.
TEST_F(RecordedDevice, DepthKindsAndBiasAndFill) {
    struct Case {
        int32_t value, enable;
        uint32_t write, func;
    };
    constexpr uint32_t ALL = D3D11_DEPTH_WRITE_MASK_ALL, NONE = D3D11_DEPTH_WRITE_MASK_ZERO;
    const Case cases[] = {
        {0, 0, NONE, D3D11_COMPARISON_LESS_EQUAL},   {264, 1, ALL, D3D11_COMPARISON_LESS_EQUAL},
        {17, 1, NONE, D3D11_COMPARISON_LESS_EQUAL},  {1, 1, ALL, D3D11_COMPARISON_LESS_EQUAL},
        {256, 1, ALL, D3D11_COMPARISON_LESS},        {257, 1, ALL, D3D11_COMPARISON_GREATER},
        {260, 1, ALL, D3D11_COMPARISON_GREATER_EQUAL}, {261, 1, ALL, D3D11_COMPARISON_EQUAL},
        {262, 1, ALL, D3D11_COMPARISON_NOT_EQUAL},   {266, 1, ALL, D3D11_COMPARISON_LESS_EQUAL},
        {265, 0, NONE, D3D11_COMPARISON_LESS_EQUAL},
    };
    // The cases share one device, so each value has to set enable, write mask and comparison
    // itself. 266 follows 262, for example, and must turn NOT_EQUAL back into LESS_EQUAL.
    for (const Case& c : cases) {
        devSetState(*dev, 1, c.value);
        EXPECT_EQ(devOption(*dev, OPTION_DEPTH), c.value);
        EXPECT_EQ(boundDepthStencil().DepthEnable, c.enable) << c.value;
        EXPECT_EQ(boundDepthStencil().DepthWriteMask, c.write) << c.value;
        EXPECT_EQ(boundDepthStencil().DepthFunc, c.func) << c.value;
    }
    log.clear();
    // One step of bias is a slope-scaled bias of -0.3, so 2 gives -0.6. The second request for 2
    // must not create another state, which the count of 1 shows.
    devSetState(*dev, 11, 2);
    EXPECT_FLOAT_EQ(boundRasterizer().SlopeScaledDepthBias, -0.6f);
    devSetState(*dev, 11, 2);
    EXPECT_EQ(count("CreateRasterizerState"), 1);
    devSetState(*dev, 37, 333);
    EXPECT_EQ(boundRasterizer().FillMode, uint32_t(D3D11_FILL_WIREFRAME));
    devSetState(*dev, 37, 334);
    EXPECT_EQ(boundRasterizer().FillMode, uint32_t(D3D11_FILL_SOLID));
}

// Each row gives a kind, a value, the cell it writes and the number expected there. One kind can
// serve several cells, the value deciding which: 23 writes cell 97, 98 or 99. Kind 35 stores 7 and
// 15 as they are, while 0 and 16 both become 1.
TEST_F(RecordedDevice, KindsThatOnlyStoreOptionCells) {
    struct Case {
        int32_t kind, value, cell, expected;
    };
    const Case cases[] = {
        {7, 8, 89, 1},      {7, 9, 89, 0},      {7, 15, 88, 1},     {7, 16, 88, 0},   {8, 36, 77, 1},
        {8, 37, 77, 0},     {16, 64, 75, 1},    {16, 63, 75, 0},    {17, 65, 69, 1},  {17, 66, 69, 0},
        {18, 66, 100, 0},   {18, 65, 100, 1},   {18, 67, 100, 2},   {19, 68, 101, 1}, {19, 69, 101, 0},
        {22, 1, 82, 1},     {22, 0, 82, 0},     {23, 72, 98, 1},    {23, 75, 98, 0},  {23, 73, 97, 1},
        {23, 85, 97, 2},    {23, 74, 97, 0},    {23, 0xC00, 99, 2}, {23, 0x3C00, 99, 0}, {23, 0x1C00, 99, 0},
        {23, 0x400, 99, 3}, {23, 0x4000, 99, 3}, {24, 76, 70, 1},   {24, 77, 70, 2},  {24, 88, 70, 0},
        {24, 94, 72, 1},    {24, 95, 72, 0},    {28, 81, 76, 1},    {28, 82, 76, 0},  {28, 83, 76, 2},
        {28, 84, 76, 3},    {29, 86, 86, 1},    {29, 87, 86, 0},    {30, 1, 103, 1},  {30, 0, 103, 0},
        {33, 92, 73, 1},    {33, 93, 73, 0},    {35, 7, 66, 7},     {35, 15, 66, 15}, {35, 0, 66, 1},
        {35, 16, 66, 1},    {36, 264, 102, 1},  {36, 265, 102, 0},
    };
    for (const Case& c : cases) {
        // The cell starts at -5, a number that no row expects, so a missing write cannot pass for
        // a correct 0 or 1.
        optionWrite(dev->options, c.cell, -5);
        devSetState(*dev, c.kind, c.value);
        EXPECT_EQ(devOption(*dev, c.cell), c.expected) << c.kind << ", " << c.value;
    }
    // Values a kind does not list leave its cell alone.
    for (const Case& c : {Case{7, 10, 89, 0}, Case{16, 65, 75, 0}, Case{28, 80, 76, 0}, Case{24, 90, 70, 0}}) {
        // Here the -5 has to survive. The fourth number of these rows is not read.
        optionWrite(dev->options, c.cell, -5);
        devSetState(*dev, c.kind, c.value);
        EXPECT_EQ(devOption(*dev, c.cell), -5) << c.kind << ", " << c.value;
    }
    EXPECT_TRUE(calls().empty());  // none of these touches Direct3D
}

// These kinds end in plain fields on dev, which later drawing can read, and none of them may reach
// Direct3D.
TEST_F(RecordedDevice, KindsThatStoreFields) {
    devSetState(*dev, 5, 96);
    devSetState(*dev, 14, 96);
    devSetState(*dev, 10, 1);
    devSetState(*dev, 15, 2);
    devSetState(*dev, 20, 448);
    devSetState(*dev, 25, 2496);
    devSetState(*dev, 26, 1120);
    EXPECT_EQ(dev->modeWordA, 1);
    EXPECT_EQ(dev->modeWordB, 1);
    EXPECT_EQ(dev->lightingEnabled, 1);
    EXPECT_EQ(dev->specularEnabled, 0);
    EXPECT_EQ(dev->bumpTextureBase, 448);
    EXPECT_EQ(dev->displaceTextureBase, 2496);
    EXPECT_EQ(dev->horizonTextureBase, 1120);
    // Kind 8 also accepts surface codes and turns them into a count: 50058 is 20 above 50038, the
    // code of surface 0, so surfaces 0 to 20 make 21. A value of 0 disables them, and 1 is taken
    // as the count itself.
    devSetState(*dev, 8, 50058);
    EXPECT_EQ(dev->secondaryCount, 21);
    EXPECT_EQ(dev->secondaryEnabled, 1);
    devSetState(*dev, 8, 0);
    EXPECT_EQ(dev->secondaryEnabled, 0);
    devSetState(*dev, 8, 1);
    EXPECT_EQ(dev->secondaryCount, 1);
    // These kinds, among them 0, 38 and -1 at the edges of the range, must be accepted without a
    // Direct3D call.
    for (int32_t kind : {2, 3, 13, 31, 32, 34, 0, 38, -1}) devSetState(*dev, kind, 1);
    EXPECT_TRUE(calls().empty());
}

namespace {

// The state cells of one pass. The constructor fills them with CODE_UNDEFINED, since they would
// otherwise hold indeterminate values, and a test then names just the cells it is about.
struct Pass {
    int32_t cells[PASS_STATE_CELLS];
    Pass() {
        for (int32_t& c : cells) c = CODE_UNDEFINED;
    }
    // Returns the object itself so that calls can be chained, also on a temporary.
    Pass& set(int32_t cell, int32_t code) {
        cells[cell] = code;
        return *this;
    }
};

}  // namespace

// The first application fills the caches and the second, with the same codes, must find all of
// them equal. The checks between the two show the order inside devApplyPassStates, where a later
// state can override an earlier one.
TEST_F(RecordedDevice, PassEqualToTheCachesMakesNoStateCall) {
    Pass pass;
    pass.set(PASS_BLEND, CODE_TRUE).set(PASS_SRCBLEND, CODE_SRCALPHA).set(PASS_DSTBLEND, CODE_INVSRCALPHA);
    pass.set(PASS_ZBUFFER, CODE_TRUE).set(PASS_ZBUFFERWRITE, CODE_FALSE).set(PASS_ZBIAS, CODE_OFFSET_0 + 3);
    pass.set(PASS_SHADEMODE, CODE_SMOOTH).set(PASS_CULL, CODE_NONE).set(PASS_RENDERTARGET, CODE_RENDER);
    pass.set(PASS_STENCIL, CODE_EQUAL_ONE);
    devApplyPassStates(*dev, pass.cells);
    EXPECT_FALSE(calls().empty());
    // The blend cache is the sum of the three codes, so a change of enable or of one factor
    // changes it.
    EXPECT_EQ(dev->blendSignature, CODE_TRUE + CODE_SRCALPHA + CODE_INVSRCALPHA);
    // The RENDER preset comes after the depth states and turns depth writes back on.
    EXPECT_EQ(boundDepthStencil().DepthWriteMask, uint32_t(D3D11_DEPTH_WRITE_MASK_ALL));
    // EQUAL_ONE sets the reference to 1 but does not switch stencil on, so the enable stays off as
    // preset 20 left it.
    EXPECT_EQ(boundDepthStencil().StencilEnable, 0);
    EXPECT_FLOAT_EQ(boundRasterizer().SlopeScaledDepthBias, 3 * -0.3f);
    EXPECT_EQ(boundRasterizer().CullMode, uint32_t(D3D11_CULL_NONE));
    EXPECT_EQ(devOption(*dev, OPTION_PASS_PRESET), 20);
    EXPECT_EQ(bound().stencilRef, 1u);  // EQUAL_ONE after RENDER
    log.clear();
    // The comparison is with the codes last requested, not with what is bound: ZBUFFERWRITE asks
    // for FALSE while the bound mask is ALL, and still no call is made.
    devApplyPassStates(*dev, pass.cells);
    EXPECT_TRUE(calls().empty());
}

// The factors are given in the same pass as BLEND, so they have to be taken in before the blend
// state is built; otherwise the first state would carry older factors.
TEST_F(RecordedDevice, PassBlendUsesTheCurrentFactors) {
    Pass pass;
    pass.set(PASS_BLEND, CODE_TRUE).set(PASS_SRCBLEND, CODE_DSTCOLOR).set(PASS_DSTBLEND, CODE_ZERO);
    devApplyPassStates(*dev, pass.cells);
    const D3D11_RENDER_TARGET_BLEND_DESC* t = &bound().blend->desc.RenderTarget[0];
    EXPECT_EQ(t->BlendEnable, 1);
    EXPECT_EQ(t->SrcBlend, uint32_t(D3D11_BLEND_DEST_COLOR));
    EXPECT_EQ(t->DestBlend, uint32_t(D3D11_BLEND_ZERO));
    // The source factor for alpha is ONE and does not follow the colour factor DSTCOLOR.
    EXPECT_EQ(t->SrcBlendAlpha, uint32_t(D3D11_BLEND_ONE));
    // A changed factor re-applies the blend even though BLEND stays TRUE.
    pass.set(PASS_DSTBLEND, CODE_INVSRCCOLOR);
    devApplyPassStates(*dev, pass.cells);
    // Fetched again because another blend state may be bound now, and the old pointer would still
    // lead to the former description.
    t = &bound().blend->desc.RenderTarget[0];
    EXPECT_EQ(t->DestBlend, uint32_t(D3D11_BLEND_INV_SRC_COLOR));
    pass.set(PASS_BLEND, CODE_FALSE);
    devApplyPassStates(*dev, pass.cells);
    EXPECT_EQ(bound().blend.get(), dev->backend->blendDefault.get());
}

// Front faces increment and back faces decrement, with culling off so that one draw covers both.
// The method decides only whether this happens on depth fail (76) or on pass (77); the other
// member stays KEEP.
TEST_F(RecordedDevice, TwoSidedPassFollowsTheStencilMethod) {
    for (int32_t method : {76, 77}) {  // option 70: 1 depth-fail, 2 depth-pass
        devSetState(*dev, 24, method);
        // Forgets the cached render target code. Without this the second round would find TWOSIDED
        // unchanged and skip it, leaving the states of method 76 bound.
        dev->passRenderTarget = CODE_UNDEFINED;
        // The temporary Pass lives until the end of this statement, so the pointer to its cells is
        // valid for the whole call.
        devApplyPassStates(*dev, Pass().set(PASS_RENDERTARGET, CODE_TWOSIDED).cells);
        const D3D11_DEPTH_STENCIL_DESC& d = boundDepthStencil();
        EXPECT_EQ(d.DepthWriteMask, uint32_t(D3D11_DEPTH_WRITE_MASK_ZERO));
        EXPECT_EQ(d.StencilEnable, 1);
        bool depthFail = method == 76;
        EXPECT_EQ(d.FrontFace.StencilDepthFailOp, depthFail ? uint32_t(D3D11_STENCIL_OP_INCR) : KEEP);
        EXPECT_EQ(d.BackFace.StencilDepthFailOp, depthFail ? uint32_t(D3D11_STENCIL_OP_DECR) : KEEP);
        EXPECT_EQ(d.FrontFace.StencilPassOp, depthFail ? KEEP : uint32_t(D3D11_STENCIL_OP_INCR));
        EXPECT_EQ(d.BackFace.StencilPassOp, depthFail ? KEEP : uint32_t(D3D11_STENCIL_OP_DECR));
        EXPECT_EQ(boundRasterizer().CullMode, uint32_t(D3D11_CULL_NONE));
        EXPECT_EQ(bound().blend->desc.RenderTarget[0].BlendEnable, 1);
        EXPECT_EQ(bound().blend->desc.RenderTarget[0].SrcBlend, uint32_t(D3D11_BLEND_ZERO));
    }
}

TEST_F(RecordedDevice, ScissorOnlyOnTheBackBuffer) {
    devViewportFull(*dev);
    EXPECT_EQ(bound().scissorCount, 1u);
    EXPECT_EQ(bound().scissor.right, 640);
    EXPECT_EQ(bound().viewport.Height, 480.0f);
    // The arguments are edges, not a size: 10 to 110 is 100 wide and 20 to 70 is 50 high. The
    // centre is then (60, 45), and the vertical scale is -2 / 50, negative because y runs
    // downwards.
    devSetViewport(*dev, 10, 20, 110, 70);
    EXPECT_EQ(dev->clipRect[2], 110);
    EXPECT_EQ(bound().viewport.TopLeftX, 10.0f);
    EXPECT_EQ(bound().viewport.Width, 100.0f);
    EXPECT_FLOAT_EQ(dev->screenMap.m[12], 60.0f);
    EXPECT_FLOAT_EQ(dev->screenMap.m[13], 45.0f);
    EXPECT_FLOAT_EQ(dev->projection2d.m[5], -2.0f / 50.0f);
    EXPECT_EQ(bound().scissor.left, 10);
    EXPECT_EQ(boundRasterizer().ScissorEnable, 1);
    ASSERT_TRUE(devSetupSecondary(*dev, 1, 16, 16));
    devSetState(*dev, 9, 50039);
    // While a surface is the target, the rectangle is not passed on and the scissor test stays
    // off, so the bound left edge is still 10.
    devSetScissor(*dev, 0, 0, 4, 4);
    EXPECT_EQ(boundRasterizer().ScissorEnable, 0);
    EXPECT_EQ(bound().scissor.left, 10);  // the back buffer's rectangle stays
}

// Rasteriser states are made once per description: depth biases switched back and forth bind the
// states made before, and past the cache's size the replaced ones are made again.
TEST_F(RecordedDevice, RasteriserStatesAreReusedByValue) {
    log.clear();
    int made = 0;
    for (int round = 0; round < 3; ++round) {
        // The list ends with 0, so the next round's 1 is a change again and every one of the
        // values gets bound.
        for (int32_t bias : {1, 2, 3, 0}) {
            devSetState(*dev, 11, bias);
            EXPECT_FLOAT_EQ(boundRasterizer().SlopeScaledDepthBias, float(bias) * -0.3f);
        }
        if (round == 0) made = count("CreateRasterizerState");
    }
    // At most four, and not exactly four, because the state for bias 0 may already have been made
    // with the device.
    EXPECT_LE(made, 4);
    EXPECT_EQ(count("CreateRasterizerState"), made);
    // Reuse saves the creation but not the bind: 3 rounds of 4 values are 12 binds.
    EXPECT_EQ(count("RSSetState"), 12);

    log.clear();
    // Eight more than the cache holds, so the earliest entries are certain to be replaced.
    const int32_t many = decltype(RenderDeviceBackend::rasterizerCache)::SIZE + 8;
    for (int32_t bias = 1; bias <= many; ++bias) devSetState(*dev, 11, bias);
    devSetState(*dev, 11, 1);  // replaced by now: made again
    EXPECT_FLOAT_EQ(boundRasterizer().SlopeScaledDepthBias, -0.3f);
    devSetState(*dev, 11, many);  // still held
    EXPECT_FLOAT_EQ(boundRasterizer().SlopeScaledDepthBias, float(many) * -0.3f);
    // Biases 1 to 3 are still held from the rounds above, so the loop makes many - 3 states, and
    // the return to bias 1 makes one more. With a SIZE of 32, many would be 40 and the count 38.
    EXPECT_EQ(count("CreateRasterizerState"), many - 3 + 1);
}

// Depth-stencil states likewise: the stencil settings a frame's passes switch between bind the
// states made the first time round.
TEST_F(RecordedDevice, DepthStencilStatesAreReusedByValue) {
    log.clear();
    int made = 0;
    for (int round = 0; round < 3; ++round) {
        for (int32_t value : {1500, 2500, 2000, 23}) devSetState(*dev, 12, value);
        EXPECT_EQ(boundDepthStencil().FrontFace.StencilPassOp, uint32_t(D3D11_STENCIL_OP_DECR));
        if (round == 0) made = count("CreateDepthStencilState");
    }
    // Four values may need fewer than four states: 1500 and 2000 differ in the reference, which
    // Direct3D takes at the bind and not in the description.
    EXPECT_GE(made, 2);
    EXPECT_LE(made, 4);
    EXPECT_EQ(count("CreateDepthStencilState"), made);
    // A bind is still needed for each of the 3 x 4 requests, since the reference or the state
    // changes every time.
    EXPECT_GE(count("OMSetDepthStencilState"), 12);
}
