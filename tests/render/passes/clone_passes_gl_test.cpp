// The clone walks on llvmpipe (64 x 64, identity view and projection): a clone placed at P draws the
// same picture as its source drawn at P; a clone whose pre-shader vetoes leaves the target as it
// was; an only-shadow clone's quad cast into the map writes its encoded light distance where the
// quad lies and nothing beside it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../passes_test_support.h"
#include "device/buffers/effect_storage.h"
#include "device/effects/effect_compile.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "device_test_support.h"
#include "foundation/maths/mat4.h"
#include "host/main_program.h"
#include "mesh/mesh_record.h"
#include "render/effects/builtin_effect_draw.h"
#include "render/effects/builtin_effect_table.h"
#include "render/effects/builtin_effect_texts.h"
#include "render/effects/sampler_binding.h"
#include "render/passes/clone_passes.h"
#include "render/passes/lights/lit_draw.h"
#include "scene/builtin_effects.h"
#include "scene/lighting/light_assignment.h"
#include "scene/objects/clone_slots.h"
#include "script/script_program.h"
#include "script/script_records.h"

namespace {

// Draws a quad through the clone passes on a GL device and checks the pixels read back. SetUp
// builds a scene of one object and one clone under identity matrices, so clip coordinates follow
// directly from the geometry. The tests alter that clone and run passes inside picture(), which
// clears, draws and returns a 64 x 64 image. Compiled effects are shared by the suite, while scene
// and quads are rebuilt for each test. The scene pass must run before the shadow passes, since it
// settles visibility and placement.
constexpr int32_t MAP_SIZE = 64;
// A slot's position here is its index in effects, so both need the same length and compiled() may
// only be asked for a listed slot.
constexpr int32_t SLOTS[] = {EFFECT_SCRIPT_MORPH_EMPTY_BASIC, EFFECT_SCRIPT_MORPH_AMB, SHADOWZBUFFER};

class ClonePassesGl : public GlDevice {
protected:
    // Compiles on the first request and returns the same buffer afterwards, so textures and
    // parameters set on it last until replaced, even into the next test.
    static EffectBuffer* compiled(int32_t slot)
    {
        const int32_t k = int32_t(std::find(std::begin(SLOTS), std::end(SLOTS), slot) - std::begin(SLOTS));
        EffectBuffer*& e = effects[k];
        if (e == nullptr) {
            e = new EffectBuffer;
            devBufferAttach(*e, *dev);
            char* error = devBufferSetEffect(*e, builtinEffectText(slot));
            EXPECT_EQ(error, nullptr) << error;
            std::free(error);
            const int32_t kind = BUILTIN_EFFECT_TABLE[slot].bindingKind;
            if (kind >= 0 && kind != SAMPLER_KIND_UNTOUCHED) effectsBindCompiledKind(*e, kind);
        }
        return e;
    }
    static void TearDownTestSuite()
    {
        // The effects are attached to dev, so they go before the base class's teardown; a nulled
        // entry can be compiled again.
        for (EffectBuffer*& e : effects) {
            devBufferDelete(e);
            e = nullptr;
        }
        GlDevice::TearDownTestSuite();
    }

    void SetUp() override
    {
        GlDevice::SetUp();
        registerCloneBuiltinStandIns();
        mainProgramText = "void veto()\n{\nactualCloneDoNotDraw();\n}\nvoid OPEN()\n{\n}\nvoid LOOP()\n{\n}\n"
                          "void CLOSE()\n{\n}\n";
        ASSERT_TRUE(compileMainProgram(1)) << (mainProgramErrors.empty() ? "" : mainProgramErrors[0]);
        // TearDown restores these by index, so the order world, view, projection, reflection must
        // be the same there.
        kept = {dev->world, dev->view, dev->projection, dev->reflection};
        for (Mat4* m : {&dev->world, &dev->view, &dev->projection, &dev->reflection}) mat4Identity(*m);
        keptReady = deviceReady;
        deviceReady = true;
        scene = makeSceneRecord(*dev);
        keptCurrent = currentScene;
        scene->currentClone = -1;
        scene->clonesEnabled = scene->sceneReady = 1;
        scene->zfarDistance = 100;
        scene->lodDistance = -1;
        scene->lightPassMode = 0;
        scene->cameraEye = {0, 0, -5};
        // Three different values make a swapped channel visible: the 200, 100, 50 texture below
        // should come out near 120, 40, 10.
        const float ambient[3] = {0.6f, 0.4f, 0.2f};
        std::copy_n(ambient, 3, scene->sceneColour);
        mat4Identity(*reinterpret_cast<Mat4*>(scene->baseMatrix));
        for (int32_t slot : SLOTS) scene->builtinEffects[slot] = compiled(slot);
        ASSERT_TRUE(builtinQuadBuild(*dev, morphQuad, BUILTIN_EFFECT_TABLE[EFFECT_SCRIPT_MORPH_AMB].vertexFormat));
        ASSERT_TRUE(builtinQuadBuild(*dev, plainQuad, BUILTIN_EFFECT_TABLE[SHADOWZBUFFER].vertexFormat));
        uniformTexture(EFFECT_SCRIPT_MORPH_AMB, "Tex", 200, 200, 100, 50);
        uniformTexture(EFFECT_SCRIPT_MORPH_AMB, "Bump", 201, 128, 128, 255);
        uniformTexture(SHADOWZBUFFER, "Tex", 202, 255, 255, 255);
        object.boundingRadius = 2;
        object.noLodDraw = -1;
        object.zoneLights[0] = object.zoneLights[1] = object.zoneLights[2] = -1;
        // One object stands in both lists at index 0, so changing sourceKind from 1 to 2 is enough
        // to switch the clone from morphQuad to plainQuad.
        scene->worldObjects[0] = scene->addedObjects[0] = &object;
        scene->worldBuffers[0] = &morphQuad;
        scene->addedBuffers[0] = &plainQuad;
        scene->worldCount = scene->addedCount = 1;
        scene->cloneCount = 1;
        CloneSlot& c = clone();
        propImpostorInit(&c);
        c.source = 0;
        c.sourceKind = 1;
        c.scale[0] = c.scale[1] = c.scale[2] = 1;
        c.occlusionSecond = -1;
        c.forceDraw = 1;
        c.position[0] = P.x;
        c.position[1] = P.y;
    }
    void TearDown() override
    {
        devBufferFree(morphQuad);
        devBufferFree(plainQuad);
        scene.reset();
        currentScene = keptCurrent;
        deviceReady = keptReady;
        dropMainProgram();
        mainProgramText.clear();
        dev->world = kept[0];
        dev->view = kept[1];
        dev->projection = kept[2];
        dev->reflection = kept[3];
        // picture() shrinks the viewport to 64 x 64, so the full one is put back for the next
        // test.
        devViewportFull(*dev);
    }

    // All 16 texels have one colour, so the sampled value does not depend on texture coordinates
    // or filtering, and expected pixels follow from the colour alone.
    void uniformTexture(int32_t slot, const char* name, int32_t n, uint8_t r, uint8_t g, uint8_t b)
    {
        std::vector<uint8_t> rgba;
        for (int i = 0; i < 16; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
        devTextureSet(*dev, n, 4, 4, rgba.data(), 4, 4, 0);
        devBufferSetTexture(*compiled(slot), name, n);
    }
    template <typename Draw>
    std::vector<uint8_t> picture(Draw draw, float grey = 0.0f)
    {
        devSetViewport(*dev, 0, 0, MAP_SIZE, MAP_SIZE);
        devClearRgba(*dev, grey, grey, grey, 1);
        devClearDepth(*dev);
        draw();
        devFrameEndFlush(*dev);
        int32_t w = 0, h = 0;
        uint8_t* pixels = devReadBackBuffer(*dev, &w, &h);
        width = w;
        std::vector<uint8_t> image;
        // The back buffer may be wider than the viewport: row y starts at byte y * w * 4 and its
        // first 256 bytes are kept. It must therefore be at least 64 x 64.
        for (int32_t y = 0; y < MAP_SIZE; ++y)
            image.insert(image.end(), pixels + size_t(y) * size_t(w) * 4, pixels + (size_t(y) * size_t(w) + MAP_SIZE) * 4);
        std::free(pixels);
        return image;
    }
    static const uint8_t* at(const std::vector<uint8_t>& image, int32_t x, int32_t y)
    {
        return &image[(size_t(y) * MAP_SIZE + size_t(x)) * 4];
    }
    CloneSlot& clone() { return scene->cloneSlots[0]; }

    // One clip unit is 32 pixels here, so this moves the quad 16 pixels right and 8 pixels down.
    static constexpr Vec3 P{0.5f, -0.25f, 0.0f};
    static EffectBuffer* effects[3];
    std::array<Mat4, 4> kept;
    bool keptReady = false;
    SceneContext* keptCurrent = nullptr;
    SceneRecord scene;
    EffectBuffer morphQuad, plainQuad;
    MeshObject object;
    int32_t width = 0;
};

EffectBuffer* ClonePassesGl::effects[3] = {};

TEST_F(ClonePassesGl, ACloneAtPLooksLikeItsSourceAtP)
{
    // The reference is drawn by renderWorldObjectLit with the world matrix set by hand, so it does
    // not pass through the clone walk it is compared with.
    const std::vector<uint8_t> source = picture([&] {
        Mat4 m;
        mat4Identity(m);
        mat4AddTranslation(m, P.x, P.y, P.z);
        devSetWorld(*dev, m);
        renderWorldObjectLit(scene.get(), -1, 0, -1, P, 0, 0, 0.0f, LIT_DRAW, scene.get());
    });
    const std::vector<uint8_t> cloned = picture([&] { renderClonesPass(scene.get(), scene.get()); });
    ASSERT_EQ(clone().visibleFlag, 1);
    // The quad moved by P: texel x ambient right of x = 16 (clip -0.5) and below y = 8 (clip 0.75), clear beside.
    EXPECT_NEAR(at(source, 40, 40)[0], 200 * 0.6, 2);
    // Without these samples of the source, two blank pictures would pass as equal in the loop
    // below.
    EXPECT_NEAR(at(source, 40, 40)[1], 100 * 0.4, 2);
    EXPECT_EQ(at(source, 10, 40)[0], 0);
    EXPECT_EQ(at(source, 40, 4)[0], 0);
    int32_t differing = 0;
    for (size_t i = 0; i < source.size(); ++i)
        if (std::abs(int(source[i]) - int(cloned[i])) > 2) ++differing;
    EXPECT_EQ(differing, 0);
}

TEST_F(ClonePassesGl, AVetoedCloneLeavesTheTargetUnchanged)
{
    for (int32_t i = 0; i < mainProgram->functionIndexCount; ++i)
        if (std::strcmp(mainProgram->functionIndex[i]->name, "veto") == 0)
            clone().preShaderFunction = mainProgram->functionIndex[i];
    ASSERT_NE(clone().preShaderFunction, nullptr);
    // On mid grey a stray draw shows whether it darkens or brightens: the quad's red would be
    // about 120, outside the accepted 127 to 129.
    const std::vector<uint8_t> image = picture([&] { renderClonesPass(scene.get(), scene.get()); }, 0.5f);
    // visibleFlag shows that the clone passed the visibility test and visible holds the
    // pre-shader's answer, so together they prove that the veto stopped the draw.
    ASSERT_EQ(clone().visibleFlag, 1);
    EXPECT_EQ(clone().visible, 0);
    for (int32_t y = 0; y < MAP_SIZE; ++y)
        for (int32_t x = 0; x < MAP_SIZE; ++x)
            ASSERT_NEAR(at(image, x, y)[0], 128, 1) << x << ", " << y;
}

// The map's encoding: r, g, b, a from the least to the most significant.
double mapValue(const uint8_t* p)
{
    // The alpha byte carries the coarse value: 0, 0, 0, 51 gives 0.2, and a cleared texel 0, 0, 0,
    // 255 gives exactly 1, which the test compares without tolerance.
    return p[0] / 255.0 / (256.0 * 256.0 * 256.0) + p[1] / 255.0 / (256.0 * 256.0) + p[2] / 255.0 / 256.0 + p[3] / 255.0;
}

TEST_F(ClonePassesGl, AnOnlyShadowCloneCastsItsDistanceIntoTheMapWhereItLies)
{
    // Kind 2 casts when castsShadow is set; the scene pass places it without drawing it.
    CloneSlot& c = clone();
    c.sourceKind = 2;
    c.castsShadow = 1;
    c.onlyShadow = 1;
    c.position[1] = 0;
    // Has to come before the shadow map walk, because it sets shadowVisible and the placement.
    renderClonesPass(scene.get(), scene.get());
    ASSERT_EQ(c.shadowVisible, 1);
    const float multi = 0.05f;
    EffectBuffer& caster = *compiled(SHADOWZBUFFER);
    builtinQuadParameters(caster);
    // The light's z of 0.5 is the quad's own plane, so depth drops out of the expected distance.
    devBufferSetVector4f(caster, "LIGHTPOS", -3, 0, 0.5f, 1);
    devBufferSetVector4f(caster, "MULTI", multi, 10, 0, 0);
    bool drawn = false;
    const std::vector<uint8_t> map = picture([&] { drawn = renderClonesShadowMap(scene.get(), 2, scene.get()); });
    EXPECT_TRUE(drawn);
    // The quad spans x -0.5 .. 1.5 in the light's plane: each pixel stores its own distance
    // sqrt((x + 3)^2 + y^2) (row 32: y = -1/64); left of clip x -0.5 the map keeps its cleared 1 (farthest).
    for (const int32_t px : {20, 32, 50, 62}) {
        const double x = (px + 0.5) / 32.0 - 1.0, y = 1.0 - 32.5 / 32.0;
        // Pixel 20 has x = 20.5 / 32 - 1 = -0.359, so the distance is 2.641 and the stored value
        // 0.132. The tolerance is finer than one alpha step of about 0.004, so the blue channel
        // must be right too.
        EXPECT_NEAR(mapValue(at(map, px, 32)), std::sqrt((x + 3) * (x + 3) + y * y) * multi, 1e-3) << px;
    }
    for (const int32_t px : {2, 10}) EXPECT_EQ(mapValue(at(map, px, 32)), 1.0) << px;  // as cleared
    EXPECT_EQ(scene->shadowMapDirty[0], 1);
}

// The basic pass's sun volume of a kind-2 clone: the sun goes into the slot past the scene's lights,
// 100 units back along its direction from the clone, and the clone's volume is drawn for that slot;
// a clone whose owner is not in the sun gets no sun volume, and a pass light is used as it is.
TEST_F(ClonePassesGl, AnOwnEffectCloneInTheSunCastsItsVolumeFromTheSunSlot)
{
    CloneSlot& c = clone();
    c.sourceKind = 2;
    renderClonesPass(scene.get(), scene.get());
    ASSERT_EQ(c.visibleFlag, 1);
    // No geometry is loaded into this buffer; the test reads only its lightNumber, which tells for
    // which light the volume was drawn.
    EffectBuffer edges;
    devBufferAttach(edges, *dev);
    scene->addedEdgeBuffers[0] = &edges;
    scene->stencilShadowMode = 0;
    scene->sunDirection = {0, -1, 0};
    const float colour[3] = {0.9f, 0.8f, 0.7f};
    std::copy_n(colour, 3, scene->dayLightColour);
    object.renderFlags1 = 2;  // lit by the sun
    c.tag = 0;                // its light owner: world object 0
    dev->lightCounter = 5;
    struct Case {
        int32_t ownerLight, passLight, volumeLight;
    };
    // With owner and pass both on the sun, slot 5 is used. With an owner outside the sun, the
    // marker -7 stays. A pass for light 3 keeps its number even though the owner's zone lights are
    // -1.
    for (const Case k : {Case{LIGHT_SUN, LIGHT_SUN, 5}, Case{-1, LIGHT_SUN, -7}, Case{-1, 3, 3}}) {
        SCOPED_TRACE(k.volumeLight);
        object.zoneLights[0] = object.zoneLights[1] = k.ownerLight;
        // A marker that is no light's number: finding it after the pass means no volume was drawn.
        edges.lightNumber = -7;
        dev->lights[5] = LightSlot{};
        renderClonesBasicPass(scene.get(), k.passLight, scene.get());
        EXPECT_EQ(edges.lightNumber, k.volumeLight);
        const LightSlot& sun = dev->lights[5];
        if (k.volumeLight == 5) {
            EXPECT_FLOAT_EQ(sun.position.x, P.x);
            // The sun shines along (0, -1, 0), so going back 100 units adds 100 to y: -0.25
            // becomes 99.75.
            EXPECT_FLOAT_EQ(sun.position.y, P.y + 100.0f);
            EXPECT_FLOAT_EQ(sun.colour[1], 0.8f);
            EXPECT_FLOAT_EQ(sun.attenuation, 0.1f);
            EXPECT_FLOAT_EQ(sun.range, 50.0f);
        } else {
            EXPECT_FLOAT_EQ(sun.range, 0.0f);  // the sun slot left alone
        }
    }
    // edges is local, so the scene must let go of it before it is freed.
    scene->addedEdgeBuffers[0] = nullptr;
    devBufferFree(edges);
}

}  // namespace
