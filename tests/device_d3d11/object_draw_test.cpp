// The object draw on the recording double: the grouped draw (layers and their blend presets, the
// group filter, the binding cases), the environment and stencil-volume effects with their constants
// and states, and the final restore.

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "device/effects/compiled_effect.h"
#include "device/effects/device_effect_table.h"
#include "device/draw/draw_selection.h"
#include "device/effects/effect_params.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/face_group.h"
#include "device/buffers/group_binding.h"
#include "device/draw/object_draw.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/textures/texture_store.h"
#include "device/buffers/vertex_formats.h"
#include "device/d3d11/device_d3d11.h"
#include "device_test_support.h"
#include "effect_test_kit.h"

namespace {

// attachRow passes this body only when a caller names its own vertex input; those vertices carry a
// normal, read here as i.v3 and handed on in o.v0.
constexpr const char* NORMAL_BODY = "o.p0 = float4(i.v0.xyz, 1.0);\no.v0 = float4(i.v3, 1.0);\no.t0 = 0;";

// What the texture callback saw, group by group: the texture number and the blend state bound.
struct Seen {
    // The blend pointer is compared for identity with the backend's own states; no reference is
    // held, so an entry means something only while that backend lives.
    int32_t texture;
    D3D11BlendState* blend;
};
// The draw callbacks are plain function pointers with no context argument, so noteGroup reaches
// its record and the device through these two globals. SetUp points them at the current test and
// TearDown clears the device pointer.
std::vector<Seen> seen;
RenderDevice* watched = nullptr;

// Runs inside the draw, so the blend read here is the one bound for that group. The return value
// is the texture the draw goes on with; handing back the argument leaves the result unchanged.
int32_t noteGroup(int32_t texture, int32_t, int32_t, int32_t, int32_t) {
    seen.push_back({texture, watched->backend->context->pipeline().blend.get()});
    return texture;
}

bool oddTexturesOnly(EffectBuffer*, int32_t texture, int32_t, int32_t) { return texture % 2 == 1; }

class ObjectDrawRecorded : public RecordedDevice {
protected:
    void SetUp() override {
        RecordedDevice::SetUp();
        // The table has to exist before attachRow looks up a row by name, which is why it is built
        // ahead of the "DIFFUSE" effect below.
        devConstructEffectTable(*dev);
        watched = dev.get();
        seen.clear();
        // Giving "DIFFUSE" a small kit effect keeps the default draw from compiling that row's
        // script, and gives the plain tests known constants and one sampler.
        KitTranslator t = kitTranslator();
        kitVertexConstant(*t, "WORLD", 1);
        kitVertexConstant(*t, "VIEWPROJ", 1);
        kitTexture(*t, 0, "Tex");
        attachRow("DIFFUSE", std::move(t));
        std::vector<uint8_t> pixels(8 * 4 * 4, 200);
        // Odd slots become 4 x 4 and even slots 8 x 4: slot 3 gives 8 - 1 * 4 = 4, slot 2 gives 8
        // - 0 = 8. The differing widths let a size constant reveal which slot it came from. The
        // 128 bytes of pixels cover the larger size.
        for (int32_t slot : {1, 2, 3, 4, 5, 6}) devTextureSet(*dev, slot, 8 - slot % 2 * 4, 4, pixels.data(), 8, 4, 0);
    }
    void TearDown() override {
        // The device holds plain pointers to the test's geometry, effect and hook table, so these
        // are dropped before the buffers are freed. The buffers in turn are freed while the device
        // still exists, ahead of the base TearDown.
        devSetGeometry(*dev, nullptr);
        devSetDrawEffect(*dev, nullptr);
        devSetHookTable(*dev, nullptr);
        // Callback -1 is the group test and the texture callbacks count up from 0, so the loop has
        // to start below zero to clear them all.
        for (int32_t k = -1; k < DRAW_TEXTURE_CALLBACKS; ++k) devSetDrawCallback(*dev, k, nullptr);
        for (EffectBuffer& b : buffers) devBufferFree(b);
        watched = nullptr;
        RecordedDevice::TearDown();
    }

    // input: the vertex input members for a format other than 3.
    EffectBuffer& attachRow(const char* name, KitTranslator t, const char* input = nullptr) {
        // The lookup result is dereferenced at once, so the name must be a row of the table. The
        // effect attached here is then drawn with in place of one compiled from the row's script.
        EffectBuffer& row = *devEffectRow(*dev, name);
        devBufferAttach(row, *dev);
        // This is a global of the kit, set just around the attach and reset after it; left set, it
        // would give the next effect the wrong vertex input.
        kitVertexInput = input;
        EXPECT_EQ(kitAttachEffect(row, std::move(t), input ? NORMAL_BODY : nullptr), 0) << name;
        kitVertexInput = nullptr;
        return row;
    }

    // A buffer of the format with room for 24 indices and the groups given.
    EffectBuffer& grouped(int32_t flags, std::initializer_list<FaceGroup> groups, bool layered = true) {
        // The flags go in before attach and alloc because the buffer's format is worked out from
        // them. The index contents are left alone, since the recording double logs the counts
        // without rasterising.
        EffectBuffer& b = buffers.emplace_back();
        b.formatFlags = flags;
        devBufferAttach(b, *dev);
        devBufferAlloc(b, 8, 24);
        b.indexCount = 24;
        for (const FaceGroup& g : groups) {
            // Each group is packed into a zeroed 48-byte record before being appended, so later
            // changes to the FaceGroup have no effect on the list.
            ListRecord48 record{};
            faceGroupWrite(record, g);
            recordListAppend48(b.groups, record.bytes);
        }
        b.grouped = 1;
        b.layered = layered;
        return b;
    }

    // The DrawIndexed calls logged since the last clear, as "count first".
    std::vector<std::string> draws() const {
        // Log lines of other calls fail to yield both numbers and are skipped. "DrawIndexed(6, 12"
        // becomes "6 12": six indices starting at index 12.
        std::vector<std::string> out;
        for (const std::string& line : calls()) {
            unsigned count = 0, first = 0;
            if (std::sscanf(line.c_str(), "DrawIndexed(%u, %u", &count, &first) == 2)
                out.push_back(std::to_string(count) + " " + std::to_string(first));
        }
        return out;
    }

    // Reads the four floats the last draw left in the effect's constant block, on the pixel or
    // vertex side as the parameter says. A missing parameter gives an empty vector, so a
    // comparison with four values fails, but indexing the result needs the parameter to exist.
    std::vector<float> vector(EffectBuffer& e, const char* name) {
        const EffectParam* p = devFxFindParam(e.compiledEffect, name);
        if (!p || !p->desc) return {};
        const CompiledEffect& fx = *e.compiledEffect;
        const float* v = (p->desc->pixelSide ? fx.pixelConstants : fx.vertexConstants) + p->desc->offset;
        return {v[0], v[1], v[2], v[3]};
    }

    D3D11ShaderResourceView* view(EffectBuffer& e, const char* name) {
        EffectParam* p = devFxFindParam(e.compiledEffect, name);
        return p ? paramTextureView(p) : nullptr;
    }
    // Takes the slot number as it is, without adding sceneTextureBase, so tests that set a base
    // must name the final slot.
    D3D11ShaderResourceView* slotView(int32_t slot) { return d3d11View(devTextureView(devTextureGet(*dev->currentStore, slot))); }

    // A deque keeps references valid when more buffers are added at the end; the tests hold
    // several of them at once, and the device keeps pointers too.
    std::deque<EffectBuffer> buffers;
};

// The range is half open in indices: first 6 and end 12 draw six indices from 6. Number -1 matches
// the default group filter, so such a group is drawn unless a test changes the filter.
FaceGroup group(int32_t first, int32_t end, int16_t texture, int16_t layer, int32_t number = -1) {
    return FaceGroup{first, end, texture, 0, -1, -1, layer, 0, number};
}

constexpr int32_t PLAIN = FORMAT_COLOUR | FORMAT_UV;  // format 3

}  // namespace

TEST_F(ObjectDrawRecorded, LayeredGroupsDrawLayerByLayerUnderTheirBlendPresets) {
    // The groups are listed out of layer order on purpose: layers 2, 0, 1, 0. Drawing by layer
    // therefore gives 6, then 12, then 0 as first indices, which list order would not.
    EffectBuffer& b = grouped(PLAIN, {group(0, 6, 1, 2), group(6, 12, 2, 0), group(12, 18, 3, 1), group(18, 24, 4, 0, 5)});
    devSetDrawCallback(*dev, 0, noteGroup);
    devSetGeometry(*dev, &b);
    log.clear();
    devDrawBuffer(*dev);
    EXPECT_EQ(draws(), (std::vector<std::string>{"6 6", "6 12", "6 0"}));  // group 5 is filtered out
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].texture, 2);
    EXPECT_EQ(seen[0].blend, dev->backend->blendDefault.get());
    EXPECT_EQ(seen[1].texture, 3);
    EXPECT_EQ(seen[1].blend, dev->backend->blendPresets[0].get());  // layer 1: alpha
    EXPECT_EQ(seen[2].blend, dev->backend->blendPresets[1].get());  // layer 2: additive alpha
    EXPECT_EQ(bound().blend.get(), dev->backend->blendDefault.get());  // the preset found is bound again
    EXPECT_EQ(b.groups.walk, nullptr);
    dev->keepStates = 1;  // the layers' presets force the restore even then
    devDrawBuffer(*dev);
    EXPECT_EQ(bound().blend.get(), dev->backend->blendDefault.get());
    dev->keepStates = 0;

    // The layer range follows option 100; a buffer without layers draws layer 0 only.
    struct Case {
        int32_t kind18;
        bool layered;
        std::vector<int32_t> textures;
    };
    // With the groups above, 66 leaves layer 0 (texture 2) and 67 leaves layers 1 and 2 in that
    // order (textures 3, 1). In the last case the buffer flag alone cuts the draw to layer 0.
    // Texture 4 stays out throughout because of its group number 5.
    for (const Case& c : {Case{66, true, {2}}, Case{67, true, {3, 1}}, Case{65, false, {2}}}) {
        devSetState(*dev, 18, c.kind18);
        b.layered = c.layered;
        seen.clear();
        devDrawBuffer(*dev);
        std::vector<int32_t> textures;
        for (const Seen& s : seen) textures.push_back(s.texture);
        EXPECT_EQ(textures, c.textures) << c.kind18 << " " << c.layered;
    }
}

TEST_F(ObjectDrawRecorded, GroupsWithANegativeTextureOrNoneMatchingTheFilterDrawNothingAndCountNothing) {
    // The negative texture stops the whole buffer, not just its own group: the first group would
    // draw by itself, and the second carries number 7, which the filter would have skipped anyway.
    EffectBuffer& negative = grouped(PLAIN, {group(0, 6, 1, 0), group(6, 12, -1, 0, 7)});
    EffectBuffer& unmatched = grouped(PLAIN, {group(0, 6, 1, 0, 3)});
    for (EffectBuffer* b : {&negative, &unmatched}) {
        devSetGeometry(*dev, b);
        log.clear();
        devDrawBuffer(*dev);
        EXPECT_TRUE(draws().empty());
        EXPECT_EQ(dev->drawCalls, 0);
    }
    // The unmatched buffer is still the bound geometry and its last draw logged nothing, so the
    // one draw seen next comes from its group 3 now passing the filter.
    devSetGroupFilter(*dev, 3);
    devDrawBuffer(*dev);
    EXPECT_EQ(draws(), (std::vector<std::string>{"6 0"}));
    EXPECT_EQ(dev->drawCalls, 1);
    devSetGroupFilter(*dev, -1);
}

TEST_F(ObjectDrawRecorded, AHookTableDecidesWhichGroupsAreDrawn) {
    EffectBuffer& b = grouped(PLAIN, {group(0, 6, 1, 0), group(6, 12, 2, 0), group(12, 18, 3, 0)});
    DrawHookTable table;
    devHookTableInit(table);
    devHookTableSetDraw(table, oddTexturesOnly);
    devSetHookTable(*dev, &table);
    devSetGeometry(*dev, &b);
    log.clear();
    devDrawBuffer(*dev);
    EXPECT_EQ(draws(), (std::vector<std::string>{"6 0", "6 12"}));
}

TEST_F(ObjectDrawRecorded, AnEffectOfItsOwnGetsTheGroupsTexturesThroughItsNamedSamplers) {
    EffectBuffer& b = grouped(PLAIN, {group(0, 6, 2, 0)});
    FaceGroup second = group(6, 12, 1, 0);
    // Has to be set before faceGroupWrite packs the record. Unlike the first texture, this number
    // is not shifted by sceneTextureBase: 6 is expected as slot 6 below.
    second.secondTexture = 6;
    ListRecord48 record{};
    faceGroupWrite(record, second);
    recordListAppend48(b.groups, record.bytes);
    KitTranslator t = kitTranslator();
    kitVertexConstant(*t, "WORLD", 1);
    kitPixelVector(*t, "REFALPHA");
    kitPixelVector(*t, "SIZEDEST0");
    kitTexture(*t, 0, "Base");
    kitTexture(*t, 1, "Detail");
    kitTexture(*t, 2, "Stage");
    t->fsrSource0 = 1;
    t->passRenderStates[0].cells[PASS_ALPHAREF] = CODE_VARIABLE;
    t->passRenderStates[0].pixelStageTexture[0] = t->textureNames[0];
    EffectBuffer& effect = buffers.emplace_back();
    devBufferAttach(effect, *dev);
    ASSERT_EQ(kitAttachEffect(effect, std::move(t)), 0);
    // The sampler numbers choose the source: 1 is the group's first texture, 2 its second, and 6
    // the texture bound to stage 0.
    devBufferSetSampler(effect, "Base", 1);
    devBufferSetSampler(effect, "Detail", 2);
    devBufferSetSampler(effect, "Stage", 6);
    dev->sceneTextureBase = 2;  // group texture 2 draws slot 4, texture 1 slot 3
    devBindStage0(*dev, 5);
    dev->alphaTestEnabled = 1;
    devSetDrawEffect(*dev, &effect);
    devSetGeometry(*dev, &b);
    devDrawBuffer(*dev);
    // The last group's bindings stay in the effect.
    EXPECT_EQ(view(effect, "Base"), slotView(3));
    EXPECT_EQ(view(effect, "Detail"), slotView(6));
    EXPECT_EQ(view(effect, "Stage"), slotView(5));
    // The constant holds width, height and their reciprocals, so a 4-wide texture gives 1 / 4 =
    // 0.25; an 8-wide slot would show up here.
    EXPECT_EQ(vector(effect, "SIZEDEST0"), (std::vector<float>{4, 4, 0.25f, 0.25f}));  // slot 3 is 4 x 4
    EXPECT_EQ(vector(effect, "REFALPHA")[0], dev->alphaReference);
    dev->alphaTestEnabled = 0;
    devDrawBuffer(*dev);
    // With the alpha test off the reference drops just below zero, a value that no alpha from 0 to
    // 1 lies under.
    EXPECT_EQ(vector(effect, "REFALPHA")[0], -0.001f);
    dev->sceneTextureBase = 0;
}

TEST_F(ObjectDrawRecorded, MultiTextureGroupsBindTheirTwoTextures) {
    KitTranslator t = kitTranslator();
    kitVertexConstant(*t, "MODEL", 1);
    kitTexture(*t, 0, "Tex1");
    kitTexture(*t, 1, "Tex2");
    EffectBuffer& multi = attachRow("MULTI00", std::move(t));
    FaceGroup g = group(0, 6, 1, 0);
    g.secondTexture = 2;
    EffectBuffer& b = grouped(PLAIN | FORMAT_UV_PAIR, {g});
    ASSERT_EQ(b.baseFormat, 4);
    devSetGeometry(*dev, &b);
    devDrawBuffer(*dev);
    EXPECT_EQ(view(multi, "Tex1"), slotView(1));
    EXPECT_EQ(view(multi, "Tex2"), slotView(2));
    // Callback 1 replaces the second texture, so 6 is bound where the group says 2.
    devSetDrawCallback(*dev, 1, [](int32_t, int32_t, int32_t, int32_t, int32_t) { return int32_t(6); });
    devDrawBuffer(*dev);
    EXPECT_EQ(view(multi, "Tex2"), slotView(6));
}

TEST_F(ObjectDrawRecorded, EnvironmentMappingAimsItsLightVectorsByTheEnvironmentMode) {
    KitTranslator t = kitTranslator();
    for (const char* n : {"VECLIGHT", "VECLIGHT2", "CAMERA", "FactorMap"}) kitVertexConstant(*t, n, 2);
    kitVertexConstant(*t, "MATLIGHT", 1);
    kitTexture(*t, 0, "Tex");
    kitTexture(*t, 1, "Env");
    EffectBuffer& two = attachRow("ENVMAP 2", std::move(t), NORMAL_INPUT);
    EffectBuffer& b = buffers.emplace_back();
    b.formatFlags = FORMAT_NORMAL | FORMAT_UV | 0x800;
    devBufferAttach(b, *dev);
    devBufferAlloc(b, 3, 3);
    ASSERT_EQ(b.baseFormat, 5);
    mat4InitIdentity(dev->world);
    dev->world.m[12] = 10;  // the object at (10, 0, 0), the eye at (10, 0, -5)
    b.cameraVector = {10, 0, -5};
    // Slot 4 is 3 units from the object and slot 9 is 8 units away. The nearest gives (10, 0, 0) -
    // (10, 3, 0) = (0, -3, 0), which normalises to the (0, -1, 0) expected in VECLIGHT.
    for (int32_t slot : {4, 9}) {
        dev->lights[slot].inUse = 1;
        dev->lights[slot].position = slot == 4 ? Vec3{10, 3, 0} : Vec3{10, 0, 8};
    }
    devBindStage0(*dev, 1);
    devBindStage1(*dev, 2);
    devSetGeometry(*dev, &b);
    log.clear();
    devDrawBuffer(*dev);
    EXPECT_EQ(draws().size(), 1u);
    EXPECT_EQ(vector(two, "VECLIGHT"), (std::vector<float>{0, -1, 0, 0}));  // from the nearest light
    EXPECT_EQ(vector(two, "VECLIGHT2"), (std::vector<float>{0, 0, -1, 0}));
    EXPECT_EQ(vector(two, "FactorMap"), (std::vector<float>{1, 1, 0, 0}));
    EXPECT_EQ(b.lightDirection.z, -1.0f);
    EXPECT_EQ(view(two, "Tex"), slotView(2));  // mode 1: Tex from stage 1, Env from stage 0
    EXPECT_EQ(view(two, "Env"), slotView(1));

    // Mode 0 chooses "ENVMAP 1", compiled from its script on this first use.
    devSetState(*dev, 16, 63);
    log.clear();
    // Without this check the test after the draw would prove nothing, as the row might have been
    // compiled earlier.
    ASSERT_EQ(devEffectRow(*dev, "ENVMAP 1")->compiledEffect, nullptr);
    devDrawBuffer(*dev);
    EXPECT_NE(devEffectRow(*dev, "ENVMAP 1")->compiledEffect, nullptr);
    EXPECT_EQ(draws().size(), 1u);
    devSetState(*dev, 16, 64);
    // Plain geometry with the flag is drawn with "DIFFUSE".
    EffectBuffer& plain = buffers.emplace_back();
    plain.formatFlags = PLAIN | 0x800;
    devBufferAttach(plain, *dev);
    devBufferAlloc(plain, 3, 3);
    devSetGeometry(*dev, &plain);
    log.clear();
    devDrawBuffer(*dev);
    EXPECT_EQ(draws().size(), 1u);
}

TEST_F(ObjectDrawRecorded, TheAlternativeStencilVolumeProjectsOntoTheNearPlaneFacingTheLight) {
    KitTranslator t = kitTranslator();
    // The kit's kind 1 is used for matrices and 2 for vectors; this one is read back as sixteen
    // floats further down.
    kitVertexConstant(*t, "PROJNEARPLANE", 1);
    kitVertexConstant(*t, "VAR", 2);
    kitVertexConstant(*t, "Light", 2);
    EffectBuffer& alternative = attachRow("STENCIL ALTERNATIVE", std::move(t), NORMAL_INPUT);
    EffectBuffer& b = buffers.emplace_back();
    b.formatFlags = FORMAT_NORMAL | FORMAT_UV | 0x1000;
    devBufferAttach(b, *dev);
    devBufferAlloc(b, 3, 3);
    dev->lights[7].position = {0, 0, 5};
    b.lightNumber = 7;
    b.varValue = 3;
    mat4InitIdentity(dev->cameraView);  // the camera at the origin looking along +z
    dev->nearPlane = 0.1f;
    devSetGeometry(*dev, &b);
    log.clear();
    devDrawBuffer(*dev);
    EXPECT_EQ(draws().size(), 1u);
    const std::vector<float> var = vector(alternative, "VAR");
    EXPECT_EQ(var[0], 3.0f);
    EXPECT_FLOAT_EQ(var[2], 0.2f);
    EXPECT_EQ(vector(alternative, "Light"), (std::vector<float>{0, 0, 5, 1}));
    // A point behind the camera lands where the line from the light through it meets z = 0.2.
    const EffectParam* p = devFxFindParam(alternative.compiledEffect, "PROJNEARPLANE");
    const float* m = alternative.compiledEffect->vertexConstants + p->desc->offset;
    // From the light at (0, 0, 5) through (1, 0, -1) the line is (t, 0, 5 - 6t). It reaches z =
    // 0.2 at t = 0.8, so x is 0.8 after the division by w. The sum treats the point as a row
    // vector, matching the matrix layout.
    const float point[4] = {1, 0, -1, 1};
    float out[4] = {};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) out[c] += point[r] * m[r * 4 + c];
    EXPECT_NEAR(out[0] / out[3], 0.8f, 1e-5f);
    EXPECT_NEAR(out[2] / out[3], 0.2f, 1e-5f);
    // Depth-pass counting; afterwards the back faces are culled again.
    const D3D11_DEPTH_STENCIL_DESC& d = boundDepthStencil();
    // Visible front faces add one and visible back faces take one away, so a pixel whose surface
    // lies inside the volume ends with a count other than zero. Depth writes stay off so the
    // volume does not hide anything itself.
    EXPECT_EQ(d.FrontFace.StencilPassOp, uint32_t(D3D11_STENCIL_OP_INCR));
    EXPECT_EQ(d.BackFace.StencilPassOp, uint32_t(D3D11_STENCIL_OP_DECR));
    EXPECT_EQ(d.DepthWriteMask, uint32_t(D3D11_DEPTH_WRITE_MASK_ZERO));
    EXPECT_EQ(boundRasterizer().CullMode, uint32_t(D3D11_CULL_BACK));
    EXPECT_EQ(dev->backend->blendDesc.RenderTarget[0].BlendEnable, 0);
}

TEST_F(ObjectDrawRecorded, TheRestoreEndsWithFrontFaceCullingUnlessStatesAreKept) {
    EffectBuffer& b = buffers.emplace_back();
    b.formatFlags = PLAIN;
    devBufferAttach(b, *dev);
    devBufferAlloc(b, 3, 3);
    devSetGeometry(*dev, &b);
    struct Case {
        int32_t keep;
        uint32_t cull;
    };
    for (const Case& c : {Case{0, D3D11_CULL_FRONT}, Case{1, D3D11_CULL_NONE}}) {
        // Set again for each case, because the first draw's restore changes the culling and the
        // second case must start from none.
        devSetState(*dev, 4, 0);  // culling off
        dev->keepStates = c.keep;
        devDrawBuffer(*dev);
        EXPECT_EQ(boundRasterizer().CullMode, c.cull) << c.keep;
    }
    dev->keepStates = 0;
}

TEST_F(ObjectDrawRecorded, BumpMappedGeometryTakesItsThreeLightsAndItsGroupsMaps) {
    KitTranslator t = kitTranslator();
    kitVertexConstant(*t, "WORLD", 1);
    kitVertexConstant(*t, "VIEWPROJ", 1);
    for (const char* n : {"vecLight1", "vecLight2", "vecLight3", "vecVar1", "vecVar2", "vecVar3"})
        kitVertexConstant(*t, n, 2);
    kitTexture(*t, 0, "tex");
    kitTexture(*t, 1, "bump");
    EffectBuffer& animated = attachRow("BUMP MAPPING ANIMATED", std::move(t));
    EffectBuffer& b = grouped(PLAIN | FORMAT_VECTORS, {group(0, 6, 1, 0), group(6, 12, 2, 0)});
    ASSERT_EQ(b.baseFormat, 7);
    b.lights[0] = 3;
    b.lights[1] = 4;
    b.lights[2] = 5000;  // no such slot: its vector is left alone
    dev->lights[3].position = {1, 2, 3};
    dev->lights[4].position = {4, 5, 6};
    devSetState(*dev, 23, 72);  // animated bumps
    // Callback -1 is asked for each group, and a zero result drops it: texture 1 gives 0, texture
    // 2 gives 1.
    devSetDrawCallback(*dev, -1, [](int32_t texture, int32_t, int32_t, int32_t, int32_t) { return int32_t(texture == 2); });
    devSetGeometry(*dev, &b);
    log.clear();
    devDrawBuffer(*dev);
    EXPECT_EQ(draws(), (std::vector<std::string>{"6 6"}));  // the group test keeps texture 2 only
    EXPECT_EQ(vector(animated, "vecLight1"), (std::vector<float>{1, 2, 3, 0}));
    EXPECT_EQ(vector(animated, "vecLight2"), (std::vector<float>{4, 5, 6, 0}));
    EXPECT_EQ(vector(animated, "vecLight3"), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(view(animated, "tex"), slotView(2));
    EXPECT_EQ(view(animated, "bump"), slotView(3));  // texture + the bump base 1

    // Without animation "BUMP MAPPING" is chosen, compiled from its script on this first use.
    devSetState(*dev, 23, 75);
    log.clear();
    ASSERT_EQ(devEffectRow(*dev, "BUMP MAPPING")->compiledEffect, nullptr);
    devDrawBuffer(*dev);
    EXPECT_NE(devEffectRow(*dev, "BUMP MAPPING")->compiledEffect, nullptr);
}
