// The per-frame set-up: the level chosen and put back, precision, penumbra, effect constants, the
// fixed lights of registered secondary scenes, frustum corners and the render-target switch.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../registered_scenes.h"
#include "device/state_switcher.h"
#include "device/view_matrices.h"
#include "../pass_fixtures.h"
#include "scene/builtin_effects.h"
#include "scene/frame/frame_setup.h"
#include "scene/render_hooks.h"

namespace {

struct Seen {
    std::vector<int> levels;
    int precisionDuring = -1;
    float multiDuring[3] = {};
    float penumbraDuring = 0;
    std::vector<float> falloffs;
    std::vector<Vec3> passLights;
    std::vector<int> passSlots;
    std::vector<int> overrides;
    int keepStatesDuring = -1;
};
Seen seen;
RenderDevice* seenDevice;

void recordLevel(int level, SceneContext* s)
{
    seen.levels.push_back(level);
    seen.precisionDuring = s->shadowMapPrecision;
    for (int k = 0; k < 3; ++k) seen.multiDuring[k] = s->daylightMulti[k];
    seen.penumbraDuring = multiVector.y;
    seen.keepStatesDuring = seenDevice->keepStates;
}

class FrameSetup : public PassTest {
protected:
    void SetUp() override
    {
        PassTest::SetUp();
        seen = Seen{};
        seenDevice = device.get();
        sceneRenderHooks.renderSceneLevel[0] = [](SceneContext* s, Vec3*, Vec3*, float, float, int32_t, uint8_t, uint8_t,
                                                  uint8_t, uint8_t, int32_t) { recordLevel(0, s); };
        sceneRenderHooks.renderSceneLevel[1] = [](SceneContext* s, Vec3*, Vec3*, float, float, int32_t, uint8_t, uint8_t,
                                                  uint8_t, uint8_t, int32_t) { recordLevel(1, s); };
        sceneRenderHooks.renderSceneLevel[2] = [](SceneContext* s, Vec3*, Vec3*, float, float, int32_t, uint8_t, uint8_t,
                                                  uint8_t, uint8_t, int32_t) { recordLevel(2, s); };
        sceneRenderHooks.renderSceneLevel[3] = [](SceneContext* s, Vec3*, Vec3*, float, float, int32_t, uint8_t, uint8_t,
                                                  uint8_t, uint8_t, int32_t) { recordLevel(3, s); };
        sceneRenderHooks.effectsBroadcastFalloff = [](SceneContext*, const Vec3* f) { seen.falloffs.push_back(f->x); };
        sceneRenderHooks.renderPointLightPass = [](SceneContext* s, int32_t light, int32_t) {
            seen.passSlots.push_back(light);
            seen.overrides.push_back(s->lightingLevelOverride);
            seen.passLights.push_back(seenDevice->lights[light].position);
        };
        savedMulti = multiVector;
    }
    void TearDown() override
    {
        sceneRenderHooks = SceneRenderHooks{};
        multiVector = savedMulti;
        daylightDistance = 160.0f;
        unregisterTestScenes(scene.get());
        PassTest::TearDown();
    }
    void frame(uint8_t forcePrecision = 0)
    {
        scenePrepareFrame(scene.get(), {0, 0, 0}, {0, 0, 1}, 64, 64, 0, 0, 0, 0, 0, 0, forcePrecision);
    }
    SceneContext* secondary()
    {
        others.push_back(makeScene());
        SceneContext* o = others.back().get();
        o->isSecondary = 1;
        registerTestScene(scene.get(), o);
        return o;
    }
    Vec3 savedMulti;
    std::vector<ScenePtr> others;
};

TEST_F(FrameSetup, StaticLevelDrawsOnceAndTheLevelsComeBack)
{
    SceneContext* other = secondary();
    other->lightingLevel = 0;
    scene->lightingLevel = 3;
    scene->staticLightingLevel = 1;
    frame();
    EXPECT_EQ(seen.levels, std::vector<int>{1});
    EXPECT_EQ(scene->lightingLevel, 3);
    EXPECT_EQ(other->lightingLevel, 3);
    EXPECT_EQ(device->keepStates, 0);
    EXPECT_EQ(seen.keepStatesDuring, 1);
    scene->staticLightingLevel = -1;
    seen.levels.clear();
    frame();
    EXPECT_EQ(seen.levels, std::vector<int>{3});
}

TEST_F(FrameSetup, ForcedPrecisionOnlyForTheFrame)
{
    struct Case {
        int32_t precision;
        uint8_t force;
        int32_t during;
    };
    for (const Case& c : {Case{0, 1, 2}, Case{1, 1, 2}, Case{2, 1, 2}, Case{0, 0, 0}}) {
        scene->shadowMapPrecision = c.precision;
        frame(c.force);
        EXPECT_EQ(seen.precisionDuring, c.during);
        EXPECT_EQ(scene->shadowMapPrecision, c.precision);
    }
}

TEST_F(FrameSetup, DaylightMultiUsesThePenumbraForTheFrame)
{
    multiVector.y = 0.5f;
    frame();
    EXPECT_FLOAT_EQ(seen.multiDuring[0], 0.00008125f);
    EXPECT_FLOAT_EQ(seen.multiDuring[1], 1024.0f);
    EXPECT_FLOAT_EQ(seen.multiDuring[2], 0.00008125f / 256);
    EXPECT_FLOAT_EQ(seen.penumbraDuring, 1024.0f);
    EXPECT_FLOAT_EQ(multiVector.y, 0.5f);
}

TEST_F(FrameSetup, EffectsReceiveAmbientSunAndCamera)
{
    scene->lightingLevel = 1;
    scene->sceneColour[0] = 0.2f;
    scene->sceneColour[1] = 0.3f;
    scene->sceneColour[2] = 0.4f;
    scene->sunDirection = {0, -1, 0};
    EffectBuffer* levelled = builtin(EFFECT_SCRIPT_BUMP_ENVMAP_ONE, {}, {"Ambient"});
    EffectBuffer* mixed = builtin(EFFECT_SCRIPT_BUMPWO_D_MIX_ONE, {}, {"Ambient"});
    EffectBuffer* envmap = builtin(EFFECT_SCRIPT_BUMP_ENVMAP_BASIC, {"VIEWPROJ", "REFLEC"},
                                   {"VECLIGHT", "Color", "CAMERA", "LightDir"});
    EffectBuffer* soft = builtin(EFFECT_SCRIPT_BUMPWO_D_MIX_ONE_SOFT, {}, {"Ambient"});  // its group's lead is missing
    EffectBuffer** ref = &scene->builtinEffects[EFFECT_SCRIPT_BUMP_ENVMAP_BASIC];
    scene->builtinEffectRefs[21] = ref;
    envmap->lastLight = 7;
    scenePrepareFrame(scene.get(), {1, 2, 3}, {0, 0, 1}, 64, 64, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(effectValue(levelled, "Ambient"), v4(0, 0, 0, 0));
    EXPECT_EQ(effectValue(mixed, "Ambient"), v4(0.2f, 0.3f, 0.4f, 0));
    EXPECT_EQ(effectValue(soft, "Ambient"), v4(0, 0, 0, 0));
    EXPECT_EQ(effectValue(envmap, "VECLIGHT"), v4(-0.0f, 1, -0.0f, 0));
    EXPECT_EQ(effectValue(envmap, "LightDir"), v4(-0.0f, 1, -0.0f, 0));
    EXPECT_EQ(effectValue(envmap, "CAMERA"), v4(1, 2, 3, 0));
    std::vector<float> colour = effectValue(envmap, "Color");
    EXPECT_FLOAT_EQ(colour[2], 0.9f);
    EXPECT_EQ(envmap->lastLight, -555);
    scene->lightingLevel = 2;
    frame();
    EXPECT_EQ(effectValue(levelled, "Ambient"), v4(0.2f, 0.3f, 0.4f, 0));
}

TEST_F(FrameSetup, SunShadowMapsAreSkippedUnlessSomethingNeedsThem)
{
    worldObject(0, 3, 1);
    frame();
    EXPECT_EQ(scene->skipSunShadowMaps, 1);
    worldObject(1, 3, 0);  // a point cloud
    frame();
    EXPECT_EQ(scene->skipSunShadowMaps, 0);
}

TEST_F(FrameSetup, FixedLightsOfSecondaryScenesShareOneSlot)
{
    device->lightCounter = 2;
    SceneContext* other = secondary();
    other->lightCount = 3;
    for (int i = 0; i < 3; ++i) {
        other->sceneLights[i].position = {float(i), 0, 0};
        other->lightFalloff[i] = 0.1f * float(i + 1);
    }
    frame();
    EXPECT_TRUE(seen.passSlots.empty());
    scene->secondaryScenes.last->value->fixedLightsToggle = 1;  // as secondarySceneToggleFixedLights sets it
    scene->lightingLevelOverride = 3;                            // the script's dynamic method
    frame();
    EXPECT_EQ(seen.passSlots, (std::vector<int>{2, 2, 2}));
    ASSERT_EQ(seen.passLights.size(), 3u);
    EXPECT_EQ(seen.passLights[2].x, 2.0f);
    ASSERT_EQ(seen.falloffs.size(), 3u);
    EXPECT_FLOAT_EQ(seen.falloffs[1], 0.2f);
    EXPECT_EQ(device->lightCounter, 2);
    EXPECT_EQ(drawingPhase, 2);
    EXPECT_EQ(scene->lightPassMode, 0);
    EXPECT_EQ(seen.overrides, (std::vector<int>{-1, -1, -1}));  // drawn at the scene's own level
    EXPECT_EQ(scene->lightingLevelOverride, 3);
    // With every slot taken by the scene's own lights nothing is drawn.
    seen.passSlots.clear();
    device->lightCounter = LIGHT_SLOT_COUNT;
    frame();
    EXPECT_TRUE(seen.passSlots.empty());
}

TEST_F(FrameSetup, FrustumCornersLieOnTheShadowSphere)
{
    scene->zfarShadowDistance = 50.0f;
    frame();
    for (const Vec3& c : scene->frustumCorners) EXPECT_NEAR(std::sqrt(vec3LengthSq(c)), 50.0f, 1e-3);
    EXPECT_LT(scene->frustumCorners[0].x, 0.0f);
    EXPECT_GT(scene->frustumCorners[1].x, 0.0f);
}

TEST_F(FrameSetup, BackBufferWithoutStoredSizeUsesTheWindow)
{
    devSetProjection(*device, 32, 16);
    sceneSetRenderTarget(scene.get(), 13);
    EXPECT_EQ(device->projectionWidth, 32);
    EXPECT_EQ(device->clipRect[2], 32);
    device->projectionWidth = 0;
    sceneSetRenderTarget(scene.get(), 13);
    EXPECT_EQ(device->clipRect[2], device->width);
    EXPECT_EQ(device->clipRect[3], device->height);
    EXPECT_EQ(device->projectionWidth, -1);
}

}  // namespace
