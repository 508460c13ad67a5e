// Effect parameters of a buffer on the recording double: the first-initial tables, the setters with
// the values they store, the camera products, array elements, textures with their size vectors,
// sampler slots and the neutral values.

#include <cstring>
#include <vector>

#include "device/effects/effect_params.h"
#include "device/buffers/effect_storage.h"
#include "device/textures/render_targets.h"
#include "device/textures/texture_slots.h"
#include "device/textures/texture_store.h"
#include "device/buffers/vertex_formats.h"
#include "device/d3d11/device_d3d11.h"
#include "device_test_support.h"
#include "effect_test_kit.h"

namespace {

// Checks how the named parameters of one EffectBuffer are found and written. A test fills a
// translator's declaration tables, attach() compiles them into the fixture's buffer, setters are
// called by name, and value() or images() read the CPU constant images back. Names resolve through
// the first-initial tables or by exact match, so a test's declarations decide which route a call
// takes. Camera products come from the device's matrices, textures from its stores and surfaces.
// An effect must be attached before value() or images() is called.
class EffectParams : public RecordedDevice {
protected:
    // Frees the buffer ahead of the base teardown. The shared-effect test has already freed it by
    // this point, so devBufferFree has to accept a buffer that holds nothing.
    void TearDown() override {
        devBufferFree(buffer);
        RecordedDevice::TearDown();
    }

    // The device comes first, then the translator, whose ownership moves in with the call. A
    // result of 0 means that the default bodies compiled against the declarations.
    void attach(KitTranslator t) {
        devBufferAttach(buffer, *dev);
        ASSERT_EQ(kitAttachEffect(buffer, std::move(t)), 0);
    }

    EffectParam* param(const char* name) { return devFxFindParam(buffer.compiledEffect, name); }
    // The floats of a parameter in its image.
    std::vector<float> value(const char* name) {
        const EffectParamDesc& d = *param(name)->desc;
        // A parameter lives in one of two separate images, and its offset counts from the start of
        // its own side's. Offset and size are in floats: a matrix takes 16, a vector 4.
        const float* image = d.pixelSide ? buffer.compiledEffect->pixelConstants : buffer.compiledEffect->vertexConstants;
        return {image + d.offset, image + d.offset + d.size};
    }
    // Holds both images whole, so that comparing before and after a call also catches a write that
    // landed on some other parameter.
    struct Images {
        std::vector<float> vertex, pixel;
        bool operator==(const Images&) const = default;
    };
    Images images() const {
        const CompiledEffect& fx = *buffer.compiledEffect;
        return {{fx.vertexConstants, fx.vertexConstants + FX_VERTEX_REGISTERS * 4},
                {fx.pixelConstants, fx.pixelConstants + FX_PIXEL_REGISTERS * 4}};
    }

    EffectBuffer buffer;
};

std::vector<float> floats(const float* m, int n) { return {m, m + n}; }

// Covers the ways an initial can be treated. Adding a name that starts with W, V, A or t would
// make that entry ambiguous and change what the tests below expect.
KitTranslator sceneDeclarations() {
    KitTranslator t = kitTranslator();
    kitVertexConstant(*t, "WORLD", 1);
    kitVertexConstant(*t, "VIEWPROJ", 1);
    kitVertexConstant(*t, "LightPos", 2);
    kitVertexConstant(*t, "LightDir", 2);
    kitVertexConstant(*t, "Ambient", 2);
    kitVertexConstant(*t, "Mode", 3);
    kitVertexConstant(*t, "Colour", 2);  // shares its initial with the pixel vector Contrast
    kitVertexConstant(*t, "trigo_mod", 2, 0, "0.0f,0.0f,0.0f,0.0f");
    kitVertexConstant(*t, "tone", 2);    // the constant with a default does not count
    kitPixelVector(*t, "Contrast");
    kitPixelVector(*t, "Fog");
    return t;
}

}  // namespace

TEST_F(EffectParams, TakingAnEffectIndexesUniqueInitials) {
    attach(sceneDeclarations());
    EXPECT_TRUE(buffer.formatFlags & FORMAT_EFFECT_READY);
    EXPECT_EQ(buffer.technique, devFxTechnique(buffer.compiledEffect, "T0"));
    EXPECT_EQ(buffer.matrixIndex['W'], param("WORLD"));
    EXPECT_EQ(buffer.matrixIndex['V'], param("VIEWPROJ"));
    EXPECT_EQ(buffer.vectorIndex['A'], param("Ambient"));
    EXPECT_EQ(buffer.vectorIndex['t'], param("tone"));
    // L and C are ambiguous, M belongs to a DWORD and F to a pixel vector, so neither table may
    // hold them. The setters must find such names by exact match.
    for (uint8_t shared : {'L', 'C', 'M', 'F'}) {
        EXPECT_EQ(buffer.vectorIndex[shared], nullptr) << shared;
        EXPECT_EQ(buffer.matrixIndex[shared], nullptr) << shared;
    }
    int32_t entries = 0;
    for (int c = 0; c < 256; ++c) entries += (buffer.vectorIndex[c] != nullptr) + (buffer.matrixIndex[c] != nullptr);
    EXPECT_EQ(entries, 4);
}

TEST_F(EffectParams, VectorSettersStoreTheirFourFloats) {
    attach(sceneDeclarations());
    const Vec3 p{1, 2, 3};
    const float four[4] = {5, 6, 7, 8};
    // Captureless lambdas give six setters of different shapes one signature. Neighbouring rows
    // store different values, so a setter that did nothing would leave the row before in place and
    // fail.
    struct Case {
        void (*set)(EffectBuffer&, const char*, const Vec3&, const float*);
        std::vector<float> stored;
    } cases[] = {
        {[](EffectBuffer& b, const char* n, const Vec3&, const float*) { devBufferSetFloat(b, n, 2.0f); }, {2, 2, 2, 0}},
        {[](EffectBuffer& b, const char* n, const Vec3& v, const float*) { devBufferSetVector(b, n, v); }, {1, 2, 3, 0}},
        {[](EffectBuffer& b, const char* n, const Vec3& v, const float*) { devBufferSetPoint(b, n, v); }, {1, 2, 3, 1}},
        {[](EffectBuffer& b, const char* n, const Vec3&, const float*) { devBufferSetVector3f(b, n, 4, 3, 2); },
         {4, 3, 2, 0}},
        {[](EffectBuffer& b, const char* n, const Vec3&, const float*) { devBufferSetVector4f(b, n, 4, 3, 2, 1); },
         {4, 3, 2, 1}},
        {[](EffectBuffer& b, const char* n, const Vec3&, const float* v) { devBufferSetVector4(b, n, v); }, {5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        // By the unique initial, by exact name among shared initials, and a pixel vector.
        for (const char* name : {"Ambient", "LightDir", "LightPos", "Fog", "Contrast"}) {
            c.set(buffer, name, p, four);
            EXPECT_EQ(value(name), c.stored) << name;
        }
    }
    // A name the effect lacks reaches the parameter whose unique initial it shares; others nothing.
    const Images before = images();
    devBufferSetVector4f(buffer, "AmbientLight", 9, 9, 9, 9);
    EXPECT_EQ(value("Ambient"), (std::vector<float>{9, 9, 9, 9}));
    devBufferSetVector4f(buffer, "Light", 9, 9, 9, 9);
    devBufferSetVector4f(buffer, "Zenith", 9, 9, 9, 9);
    Images after = images();
    // Ambient was changed on purpose, so its four floats are put back in the later snapshot. What
    // is left must equal the earlier one.
    std::copy_n(before.vertex.begin() + param("Ambient")->desc->offset, 4,
                after.vertex.begin() + param("Ambient")->desc->offset);
    EXPECT_TRUE(after == before);
}

TEST_F(EffectParams, MatrixSettersAndCameraProducts) {
    attach(sceneDeclarations());
    Mat4 world, view, projection;
    // The entries are small whole or half numbers, so the products are exact in float and can be
    // compared for equality. The patterns differ, so swapping view and projection gives another
    // matrix.
    for (int i = 0; i < 16; ++i) {
        world.m[i] = float(i);
        view.m[i] = float(i % 5) - 1;
        projection.m[i] = float(i % 3) + 0.5f;
    }
    // The camera setters take no matrix argument but read these three from the device, so they
    // must be set before the calls below.
    dev->world = world;
    dev->view = view;
    dev->projection = projection;
    Mat4 viewProj, worldViewProj;
    mat4Multiply(viewProj, view, projection);
    mat4Multiply(worldViewProj, world, viewProj);

    // "WORLDVIEW" is not declared: the unique initial W takes it to WORLD.
    devBufferSetMatrix(buffer, "WORLDVIEW", projection.m);
    EXPECT_EQ(value("WORLD"), floats(projection.m, 16));
    devBufferSetWorld(buffer, "WORLD");
    EXPECT_EQ(value("WORLD"), floats(world.m, 16));
    devBufferSetWorldViewProj(buffer, "WORLD");
    EXPECT_EQ(value("WORLD"), floats(worldViewProj.m, 16));
    devBufferSetViewProjTex(buffer, "VIEWPROJ");
    EXPECT_EQ(value("VIEWPROJ"), floats(viewProj.m, 16));
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // devBufferSetViewProjTex writes the parameter and must leave the buffer's own viewProj at its
    // initial identity; devBufferSetViewProj below is the one that fills it.
    EXPECT_EQ(floats(buffer.viewProj, 16), floats(identity, 16));

    // The copy is made even when the effect has no such matrix, and without an effect.
    devBufferSetViewProj(buffer, "Nothing");
    EXPECT_EQ(floats(buffer.viewProj, 16), floats(viewProj.m, 16));
    EffectBuffer bare;
    devBufferAttach(bare, *dev);
    devBufferSetViewProj(bare, "VIEWPROJ");
    EXPECT_EQ(floats(bare.viewProj, 16), floats(viewProj.m, 16));
}

TEST_F(EffectParams, ArrayElementsStayInsideTheirParameter) {
    KitTranslator t = kitTranslator();
    kitVertexConstant(*t, "Palette", 1, 3);
    kitVertexConstant(*t, "Pose", 1, 2);  // P is shared: found through the register walk
    kitVertexConstant(*t, "Kernel", 2, 5);
    kitPixelVector(*t, "Pixel");
    attach(std::move(t));
    // Pins both lookup routes before they are used: Kernel comes from the initial table, while P
    // belongs to Palette, Pose and Pixel and so has no entry.
    ASSERT_EQ(buffer.vectorIndex['K'], param("Kernel"));
    ASSERT_EQ(buffer.matrixIndex['P'], nullptr);
    float m[16];
    for (int i = 0; i < 16; ++i) m[i] = float(i + 1);

    devBufferSetMatrixArray(buffer, "Pose", 1, m);
    const std::vector<float> pose = value("Pose");
    EXPECT_EQ(std::vector<float>(pose.begin() + 16, pose.end()), floats(m, 16));
    // Index 4 is the last of five: it starts 4 * 4 = 16 floats in and ends at 20. The Vec3 fills
    // three floats and the fourth becomes 0.
    devBufferSetVectorArray(buffer, "Kernel", 4, Vec3{1, 2, 3});
    const std::vector<float> kernel = value("Kernel");
    EXPECT_EQ(std::vector<float>(kernel.begin() + 16, kernel.end()), (std::vector<float>{1, 2, 3, 0}));

    const Images before = images();
    devBufferSetVectorArray(buffer, "Kernel", 5000, Vec3{1, 2, 3});
    // One past the end, as 3 is for Palette. Without a range check, Palette[3] would start at
    // float 3 * 16 = 48, where Pose begins.
    devBufferSetVectorArray(buffer, "Kernel", 5, Vec3{1, 2, 3});
    devBufferSetVectorArray(buffer, "Kernel", -1, Vec3{1, 2, 3});
    devBufferSetMatrixArray(buffer, "Palette", 3, m);
    devBufferSetMatrixArray(buffer, "Pixel", 0, m);  // not a vertex constant
    devBufferSetVectorArray(buffer, "Pixel", 0, Vec3{1, 2, 3});
    EXPECT_TRUE(images() == before);
}

TEST_F(EffectParams, TexturesBindTheirViewAndSizeVectors) {
    static const char* FIRST = "Tex";
    static const char* SECOND = "Second";
    KitTranslator t = kitTranslator();
    t->tiledMode = 1;
    t->fsrSource1 = 1;
    t->passRenderStates[0].pixelStageTexture[0] = FIRST;
    t->passRenderStates[0].pixelStageTexture[1] = SECOND;
    kitPixelVector(*t, "SIZEDESTZ");
    kitPixelVector(*t, "SIZEDEST0");
    kitPixelVector(*t, "SIZEDEST1");
    kitTexture(*t, 0, FIRST);
    kitTexture(*t, 1, SECOND);
    kitVertexTexture(*t, 0, "Height");
    attach(std::move(t));
    std::vector<uint8_t> pixels(8 * 4 * 4, 200);
    devTextureSet(*dev, 7, 8, 4, pixels.data(), 8, 4, 0);
    D3D11ShaderResourceView* seven = d3d11View(devTextureView(devTextureGet(*dev->currentStore, 7)));
    ASSERT_TRUE(seven);

    devBufferSetTexture(buffer, "Tex", 7);
    // Width, height and their reciprocals, 1 / 8 and 1 / 4. The sides are unequal so that a swap
    // of the two would show.
    const std::vector<float> size = {8, 4, 0.125f, 0.25f};
    EXPECT_EQ(paramTextureView(param("Tex")), seven);
    EXPECT_EQ(value("SIZEDESTZ"), size);
    EXPECT_EQ(value("SIZEDEST0"), std::vector<float>(4, 0.0f));  // the first FSR source is not set
    EXPECT_EQ(value("SIZEDEST1"), std::vector<float>(4, 0.0f));
    devBufferSetTexture(buffer, "Second", 7);
    EXPECT_EQ(value("SIZEDEST1"), size);

    // An empty slot changes neither view nor size; slot -1 is surface 0; ~30 is no surface.
    devBufferSetVector4f(buffer, "SIZEDESTZ", 1, 1, 1, 1);
    devBufferSetTexture(buffer, "Tex", 9);
    devBufferSetTexture(buffer, "Tex", 5000);
    EXPECT_EQ(paramTextureView(param("Tex")), seven);
    // The ones are a marker: had either call written the size of texture 7 again, (8, 4, 0.125,
    // 0.25) would be back.
    EXPECT_EQ(value("SIZEDESTZ"), std::vector<float>(4, 1.0f));
    // Surface 0 has to exist before a negative number can bind it. Such numbers are read as ~n: -1
    // is ~0, surface 0.
    ASSERT_TRUE(devSetupSecondary(*dev, 0, 16, 16));
    devBufferSetTexture(buffer, "Tex", -1);
    EXPECT_EQ(paramTextureView(param("Tex")), dev->backend->surfaceShaderView[0].get());
    EXPECT_EQ(value("SIZEDESTZ"), std::vector<float>(4, 1.0f));
    devBufferSetTexture(buffer, "Tex", ~30);
    EXPECT_EQ(paramTextureView(param("Tex")), dev->backend->surfaceShaderView[0].get());

    devBufferSetVsTexture(buffer, "Height", 7);
    EXPECT_EQ(paramTextureView(param("Height")), seven);

    // Atlas pages: a page's view, no view for an empty page, nothing for a negative number.
    devStoreSet(*dev->currentAtlasStore, 3, 8, 4, pixels.data(), 8, 4, 0);
    // devBufferBindTexture looks its number up in the current atlas store and, unlike
    // devBufferSetTexture, clears the view when the slot is empty.
    devBufferBindTexture(buffer, "Second", 3);
    EXPECT_EQ(paramTextureView(param("Second")), d3d11View(devTextureView(devTextureGet(*dev->currentAtlasStore, 3))));
    devBufferBindTexture(buffer, "Second", -2);
    EXPECT_TRUE(paramTextureView(param("Second")));
    devBufferBindTexture(buffer, "Second", 4);
    EXPECT_FALSE(paramTextureView(param("Second")));
    devTextureRelease(*dev, 7);
    devStoreRelease(*dev->currentAtlasStore, 3);
}

TEST_F(EffectParams, SamplerSlotsHoldOwnedNames) {
    KitTranslator t = kitTranslator();
    kitTexture(*t, 0, "Tex");
    attach(std::move(t));
    // A writable array, so that changing it after the calls shows whether the buffer kept a copy
    // or the pointer.
    char name[] = "Tex";
    devBufferSetSampler(buffer, name, 0);
    devBufferSetSampler(buffer, name, 1);
    // Slot 17 is accepted and 18 below is refused. Bump is not declared, yet its name is kept,
    // with a null variable beside it.
    devBufferSetSampler(buffer, "Bump", 17);
    name[0] = 'X';
    EXPECT_STREQ(buffer.samplerNames[1], "Tex");
    EXPECT_EQ(buffer.samplerVariables[1], param("Tex"));
    EXPECT_STREQ(buffer.samplerNames[17], "Bump");
    EXPECT_EQ(buffer.samplerVariables[17], nullptr);
    devBufferSetSampler(buffer, "Env", 1);  // replaces (and frees) the old name
    EXPECT_STREQ(buffer.samplerNames[1], "Env");
    devBufferSetSampler(buffer, nullptr, 1);
    devBufferSetSampler(buffer, "Tex", 18);
    devBufferSetSampler(buffer, "Tex", -1);
    EXPECT_STREQ(buffer.samplerNames[1], "Env");

    // Clearing spares slot 0, name and variable alike, so the loop starts at 1.
    devBufferClearSamplers(buffer);
    EXPECT_STREQ(buffer.samplerNames[0], "Tex");
    EXPECT_EQ(buffer.samplerVariables[0], param("Tex"));
    for (int k = 1; k < EFFECT_SAMPLER_SLOTS; ++k) {
        EXPECT_EQ(buffer.samplerNames[k], nullptr);
        EXPECT_EQ(buffer.samplerVariables[k], nullptr);
    }
}

TEST_F(EffectParams, DefaultConstantsAreIdentityAndZero) {
    KitTranslator t = kitTranslator();
    // The numeric offsets at the end depend on this order: M takes floats 0 to 15, Ms 16 to 47,
    // Flags 48 to 55, V 56 to 59, Vs 60 to 71.
    kitVertexConstant(*t, "M", 1);
    kitVertexConstant(*t, "Ms", 1, 2);
    kitVertexConstant(*t, "Flags", 3, 2);
    kitVertexConstant(*t, "V", 2);
    kitVertexConstant(*t, "Vs", 2, 3);
    kitPixelVector(*t, "P");
    kitPixelVector(*t, "Q");
    attach(std::move(t));
    CompiledEffect& fx = *buffer.compiledEffect;
    // Seven is neither zero nor part of an identity, so floats the call skipped can be told from
    // those it reset.
    std::fill(std::begin(fx.vertexConstants), std::end(fx.vertexConstants), 7.0f);
    std::fill(std::begin(fx.pixelConstants), std::end(fx.pixelConstants), 7.0f);
    devBufferDefaultConstants(buffer);

    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::vector<float> twoIdentities = floats(identity, 16);
    twoIdentities.insert(twoIdentities.end(), identity, identity + 16);
    EXPECT_EQ(value("M"), floats(identity, 16));
    EXPECT_EQ(value("Ms"), twoIdentities);
    EXPECT_EQ(value("V"), std::vector<float>(4, 0.0f));
    EXPECT_EQ(value("Vs"), std::vector<float>(12, 0.0f));
    EXPECT_EQ(value("P"), std::vector<float>(4, 0.0f));
    EXPECT_EQ(value("Q"), std::vector<float>(4, 0.0f));
    EXPECT_EQ(fx.vertexConstants[48], 7.0f);  // the DWORDs
    EXPECT_EQ(fx.vertexConstants[55], 7.0f);
    EXPECT_EQ(fx.vertexConstants[72], 7.0f);  // beyond the declarations
}

TEST_F(EffectParams, SettersWithoutAnEffectDoNothing) {
    devBufferAttach(buffer, *dev);
    const float m[16] = {};
    devBufferSetFloat(buffer, "A", 1);
    devBufferSetMatrix(buffer, "W", m);
    devBufferSetMatrixArray(buffer, "W", 0, m);
    devBufferSetTexture(buffer, "Tex", -1);
    devBufferBindTexture(buffer, "Tex", 0);
    devBufferDefaultConstants(buffer);
    // The name is stored even without an effect; there is just no variable to go with it.
    devBufferSetSampler(buffer, "Tex", 2);
    EXPECT_STREQ(buffer.samplerNames[2], "Tex");
    EXPECT_EQ(buffer.samplerVariables[2], nullptr);
    EXPECT_FALSE(buffer.formatFlags & FORMAT_EFFECT_READY);
}

TEST_F(EffectParams, ASharedEffectLivesUntilItsLastHolderIsFreed) {
    KitTranslator t = kitTranslator();
    kitPixelVector(*t, "Tint");
    attach(std::move(t));
    EffectBuffer sharer;
    devBufferAttach(sharer, *dev);
    devBufferShareEffect(sharer, buffer);
    // Kept in a local, because the address is still needed for comparison once buffer has been
    // freed.
    CompiledEffect* fx = buffer.compiledEffect;
    devBufferFree(buffer);
    ASSERT_EQ(sharer.compiledEffect, fx);
    devBufferSetVector4f(sharer, "Tint", 1, 2, 3, 4);
    // The setter changed the CPU image; applying the pass carries it to the constant buffer. Byte
    // 12 there is the fourth float, the 4 of (1, 2, 3, 4).
    devFxApplyPass(devFxGetPass(sharer.technique, 0), dev->backend->context.get());
    EXPECT_EQ(floatAt(fx->backend->pixelConstantBuffer->data.data(), 12), 4.0f);
    devBufferFree(sharer);
}
