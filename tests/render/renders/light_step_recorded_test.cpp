// The light step and closing passes of the shadowed whole-scene renders on the recording double: a
// light's shadow set-up (slots, stages, view, falloff, probe), its object passes (which light each
// world object takes at which rank, once a frame; water surfaces; the light-mapped shadowed ambient)
// and the unshadowed passes of the lights left over (switches, water, final states).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "../passes_test_support.h"
#include "device/lights/light_slots.h"
#include "device/render_device.h"
#include "device/state_trace.h"
#include "device/textures/render_targets.h"
#include "device_test_support.h"
#include "foundation/lists/linked_list.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "render/light_settings.h"
#include "render/passes/frame_visibility.h"
#include "render/passes/lights/light_pass_steps.h"
#include "render/renders/closing_passes.h"
#include "render/renders/light_shadow_setup.h"
#include "render/renders/shadowed_light_pass.h"
#include "scene/builtin_effects.h"
#include "scene/lighting/light_assignment.h"
#include "scene/render_hooks.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_scene.h"

namespace {

constexpr int32_t LIGHT_A = 3, LIGHT_B = 4;

using States = std::vector<std::pair<int32_t, int32_t>>;

// Whether the states follow one another somewhere in the sequence.
bool hasRun(const States& sequence, const States& run)
{
    return std::search(sequence.begin(), sequence.end(), run.begin(), run.end()) != sequence.end();
}

class LightStep : public RecordedDevice {
protected:
    void SetUp() override
    {
        RecordedDevice::SetUp();
        for (int32_t i = 8; i <= 20; ++i) ASSERT_TRUE(devSetupSecondary(*dev, i, 64, 64));
        scene = makeSceneRecord(*dev);
        for (EffectBuffer& b : buffers) b.vertexCount = 3;
        probes = std::make_unique<ProbeEffects>(*dev);
        for (int32_t k = 0; k < BUILTIN_EFFECT_SLOTS; ++k) scene->builtinEffects[k] = probes->make();
        for (int32_t k = 0; k < 7; ++k) scene->drawHookTables[k] = &tables[size_t(k)];
        SceneContext& s = *scene;
        s.currentClone = -1;
        s.lodDistance = -1;
        s.lightingLevel = 2;
        s.fourtyAngle = fourtyFaceAngle;
        s.fourtyAspect = 1;
        s.shadowOnlyObject = -1;
        s.zfarShadowDistance = 100;
        s.sunDirection = {0, 1, 0};
        s.cameraEye = {0, -5, -20};
        s.dayLightEnabled = s.lightPassEnabled = 1;
        s.dayLightColour[0] = 0.7f;
        s.sceneColour[0] = 0.2f;
        dev->lightCounter = 5;
        for (int32_t l : {LIGHT_A, LIGHT_B}) {
            lightSlotReset(dev->lights[l]);
            dev->lights[l].position = {float(l), -10, 0};
            dev->lights[l].attenuation = 0.5f;
            dev->lights[l].range = 50;
        }
        mat4Identity(entry.view);
        entry.target = 13;
        keptMulti = multiVector;
        dev->drawCalls = 0;
    }
    void TearDown() override
    {
        devStateTrace = {};
        listFreeAllNodes(scene->secondaryScenes);
        for (int32_t r = 0; r < 3; ++r) frameLightListClear(&scene->frameLights[r]);
        for (DrawHookTable*& t : scene->drawHookTables) t = nullptr;
        scene.reset();
        probes.reset();
        multiVector = keptMulti;
        RecordedDevice::TearDown();
    }
    MeshObject& world(int32_t i, int32_t kind, int32_t l0, int32_t l1 = -1, int32_t l2 = -1)
    {
        MeshObject& o = worlds[size_t(i)];
        mat4Identity(o.worldMatrix);
        o.worldMatrix.m[12] = float(i + 1);
        o.zoneMark = 1;
        o.renderFlags0 = kind;
        o.faceCount = 1;
        o.worldUnder = -1;
        o.zoneLights[0] = l0;
        o.zoneLights[1] = l1;
        o.zoneLights[2] = l2;
        scene->worldObjects[i] = &o;
        scene->worldBuffers[i] = &buffers[size_t(i % 4)];
        scene->worldObjectLocked[i] = 1;
        scene->worldCount = std::max(scene->worldCount, i + 1);
        return o;
    }
    // Light L's entry in list `rank` holding the objects.
    FrameLight* listed(int32_t rank, int32_t light, std::initializer_list<int32_t> objects)
    {
        FrameLight* f = findOrAddFrameLight(&scene->frameLights[rank], light);
        for (int32_t i : objects) listAppend(f->objects, i);
        return f;
    }
    // The device states set from now on, in order.
    void traceStates()
    {
        states.clear();
        devStateTrace = {[](void* to, int32_t kind, int32_t value) { static_cast<States*>(to)->push_back({kind, value}); },
                         &states};
    }
    EffectBuffer& effect(int32_t k) { return *scene->builtinEffects[k]; }
    // A fresh probe in the slot, to see what this call sends it.
    EffectBuffer& fresh(int32_t k) { return *(scene->builtinEffects[k] = probes->make()); }
    float sent(int32_t k, const char* name, size_t at = 0)
    {
        const std::vector<float> v = constantOf(effect(k), name);
        return v.size() > at ? v[at] : -1.0f;
    }

    SceneRecord scene;
    std::unique_ptr<ProbeEffects> probes;
    std::array<DrawHookTable, 7> tables{};
    std::array<MeshObject, 8> worlds{};
    std::array<EffectBuffer, 4> buffers{};
    LightStepView entry{};
    Vec3 keptMulti{};
    States states;
};

// The sun with its maps unused casts nothing and keeps the slots, but the view still goes out; a
// device light that cast nothing still has its stages bound and its slots re-pointed (the soft set at
// level 3, the hard one with the whole-scene cell at 2), and gets no falloff.
TEST_F(LightStep, ShadowSetUpWithoutCasters)
{
    SceneContext& s = *scene;
    EffectBuffer* opaque = s.builtinEffects[ROLE_LIGHT_PASS_EFFECT];
    s.skipSunShadowMaps = 1;
    fresh(EFFECT_SCRIPT_AMBIENT_ONE);
    EXPECT_FALSE(renderLightShadowSetup(&s, 3, 0, listed(0, LIGHT_SUN, {}), entry));
    EXPECT_EQ(s.builtinEffects[ROLE_LIGHT_PASS_EFFECT], opaque);
    EXPECT_TRUE(wasSent(effect(EFFECT_SCRIPT_AMBIENT_ONE), "VIEWPROJ"));

    struct Case {
        int32_t level, cell, effect;
    };
    for (const Case& c : {Case{3, 0, EFFECT_SCRIPT_BUMPWO_FOURTY_SOFT}, Case{3, 2, EFFECT_SCRIPT_BUMPWO_FOURTY},
                          Case{2, 0, EFFECT_SCRIPT_BUMPWO_FOURTY_SOFT}}) {
        SCOPED_TRACE(c.level * 10 + c.cell);
        s.lightingLevelCopyA = c.cell;
        fresh(EFFECT_SCRIPT_BUMPWO_FOURTY_SOFT);
        EXPECT_FALSE(renderLightShadowSetup(&s, c.level, 0, listed(1, LIGHT_A, {}), entry));
        EXPECT_EQ(s.builtinEffects[ROLE_LIGHT_PASS_EFFECT], s.builtinEffects[c.effect]);
        EXPECT_EQ(s.builtinEffects[ROLE_LIGHT_PASS_EFFECT_D], nullptr);
        EXPECT_FALSE(wasSent(effect(EFFECT_SCRIPT_BUMPWO_FOURTY_SOFT), "FALLOFF"));
        for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(dev->stageSlots[k], s.shadowMapTarget - k);
        EXPECT_EQ(s.shadowRefMode, 0);
        EXPECT_EQ(s.builtinEffects[ROLE_RECEIVER_EFFECT], s.builtinEffects[SHADOWMAPPING1]);
        renderRestoreOpaqueSlots(&s, c.level);
        EXPECT_EQ(s.builtinEffects[ROLE_LIGHT_PASS_EFFECT], s.builtinEffects[EFFECT_SCRIPT_BUMPWO_BASIC]);
        EXPECT_EQ(s.builtinEffects[ROLE_LIGHT_PASS_EFFECT_D_MIX], s.builtinEffects[EFFECT_SCRIPT_BUMPWO_D_BASIC]);
    }
    // A probe target: only its surface on stage 0, the faces' angle back afterwards.
    s.fourtyProbeTarget = 50040;
    renderLightShadowSetup(&s, 3, 0, listed(2, LIGHT_B, {}), entry);
    EXPECT_EQ(dev->stageSlots[0], devSecondaryIndex(50040));
    EXPECT_FLOAT_EQ(s.fourtyAngle, fourtyFaceAngle);
    EXPECT_FLOAT_EQ(s.fourtyAspect, 1);
    // Level 1 re-points nothing.
    EffectBuffer* kept = s.builtinEffects[ROLE_LIGHT_PASS_EFFECT];
    s.fourtyProbeTarget = 0;
    renderLightShadowSetup(&s, 1, 0, listed(2, LIGHT_A, {}), entry);
    EXPECT_EQ(s.builtinEffects[ROLE_LIGHT_PASS_EFFECT], kept);
}

// Which light a world object takes in a light's pass: a render-kind-2 object never its first device
// light (that rank is the sun's), a kind-0 object never the sun, and each light once however many
// lists hold the object. The pass announces its light and leaves the marks for the closing passes.
TEST_F(LightStep, WorldObjectsTakeEachOfTheirLightsOnce)
{
    SceneContext& s = *scene;
    world(0, 2, LIGHT_A, LIGHT_B);
    world(1, 0, LIGHT_SUN, LIGHT_A);
    world(2, 0, LIGHT_B, LIGHT_B);
    renderShadowedLightPass(&s, 2, 0, listed(0, LIGHT_A, {0, 1}));
    EXPECT_EQ(dev->drawCalls, 1);  // object 1 at rank 1; object 0 not at rank 0
    EXPECT_EQ(worlds[0].lightApplied[0], 0);
    EXPECT_EQ(worlds[1].lightApplied[1], 1);
    EXPECT_EQ(s.lightDrawn[LIGHT_A + 1], 1);
    EXPECT_EQ(s.preShaderLightIndex, LIGHT_A);
    EXPECT_EQ(s.preShaderShadowing, 1);
    EXPECT_EQ(s.preShaderLightType, 1);
    EXPECT_EQ(drawingPhase, 1);
    EXPECT_EQ(s.stencilCleared, 0);
    EXPECT_EQ(worlds[0].neighbourMark, 1);

    dev->drawCalls = 0;
    renderShadowedLightPass(&s, 2, 0, listed(0, LIGHT_B, {0, 2}));
    renderShadowedLightPass(&s, 2, 1, listed(1, LIGHT_B, {0, 2}));
    EXPECT_EQ(dev->drawCalls, 3);  // object 0 at rank 1, object 2 at ranks 0 and 1, nothing twice

    dev->drawCalls = 0;
    renderShadowedLightPass(&s, 2, 0, listed(2, LIGHT_SUN, {1}));
    EXPECT_EQ(dev->drawCalls, 0);  // kind 0 takes no sun
    EXPECT_EQ(s.lightDrawn[0], 1);
    EXPECT_EQ(s.preShaderLightType, 0);
    EXPECT_EQ(drawingPhase, LIGHT_SUN);
}

// A water surface is drawn in every light's pass with the sun's colour; a light-mapped object with
// morph keys gets its shadowed ambient with the interpolant of its second buffer, in the first list
// only.
TEST_F(LightStep, WaterSurfacesAndLightMappedObjects)
{
    SceneContext& s = *scene;
    s.waterEffect[0] = 1;
    world(0, 2, LIGHT_SUN, LIGHT_A).planeCount = 1;
    MeshObject& mapped = world(1, 0, LIGHT_A);
    scene->worldObjectLocked[1] = 0;
    mapped.morphKeyCount = 2;
    EffectBuffer second;
    second.vertexCount = 3;
    second.interpolant = 0.25f;
    s.worldShadowBuffers[1] = &second;
    EffectBuffer& water = fresh(ROLE_WATER_DRAW_EFFECT);  // the pass ends with the slot restored
    fresh(EFFECT_SCRIPT_AMBIENT_MORPH_FOURTY);
    renderShadowedLightPass(&s, 3, 1, listed(1, LIGHT_A, {0, 1}));
    ASSERT_FALSE(constantOf(water, "Color").empty());
    EXPECT_FLOAT_EQ(constantOf(water, "Color")[0], 0.7f);
    EXPECT_EQ(worlds[0].lightApplied[0], 1);
    EXPECT_FALSE(wasSent(effect(EFFECT_SCRIPT_AMBIENT_MORPH_FOURTY), "Interpolant"));
    renderShadowedLightPass(&s, 3, 0, listed(0, LIGHT_A, {1}));
    EXPECT_FLOAT_EQ(sent(EFFECT_SCRIPT_AMBIENT_MORPH_FOURTY, "Interpolant"), 0.25f);
    s.worldShadowBuffers[1] = nullptr;
}

// The unshadowed passes draw each enabled light that had no shadowed pass once, announced as
// unshadowed; a switch that is off marks its lights and draws none; the render ends in its final
// states.
TEST_F(LightStep, ClosingPassesDrawTheLightsLeftOnce)
{
    SceneContext& s = *scene;
    world(0, 0, LIGHT_A, LIGHT_B);
    s.sunDeferred = 0;
    dev->sceneTextureBase = 7;
    renderClosingPasses(&s, 2, entry);
    EXPECT_EQ(dev->drawCalls, 2);
    EXPECT_EQ(s.preShaderShadowing, 0);
    EXPECT_EQ(s.preShaderLightIndex, LIGHT_B);
    EXPECT_EQ(s.sunDeferred, 1);
    EXPECT_EQ(dev->sceneTextureBase, 0);

    std::fill(std::begin(s.lightDrawn), std::end(s.lightDrawn), 0);
    s.lightDrawn[LIGHT_A + 1] = 1;  // had its shadowed pass
    dev->drawCalls = 0;
    renderClosingPasses(&s, 2, entry);
    EXPECT_EQ(dev->drawCalls, 1);

    std::fill(std::begin(s.lightDrawn), std::end(s.lightDrawn), 0);
    s.lightPassEnabled = 0;
    dev->drawCalls = 0;
    s.preShaderLightIndex = 99;
    renderClosingPasses(&s, 2, entry);
    EXPECT_EQ(dev->drawCalls, 0);
    EXPECT_EQ(s.lightDrawn[LIGHT_A + 1], -1);
    EXPECT_EQ(s.preShaderLightIndex, LIGHT_SUN);  // only the sun is announced
}

// Of two water surfaces only the last one met gets the sun and the ambient light at levels 3 and 2;
// level 1 draws each as it meets it.
TEST_F(LightStep, TheLastWaterSurfaceTakesTheSunAndTheAmbient)
{
    SceneContext& s = *scene;
    s.waterEffect[0] = 1;
    world(0, 2, LIGHT_SUN).planeCount = 1;
    world(1, 2, LIGHT_SUN).planeCount = 1;
    fresh(ROLE_WATER_DRAW_EFFECT);
    renderClosingPasses(&s, 3, entry);
    EXPECT_EQ(dev->drawCalls, 1);
    EXPECT_FLOAT_EQ(sent(ROLE_WATER_DRAW_EFFECT, "WORLD", 12), 2.0f);
    EXPECT_FLOAT_EQ(sent(ROLE_WATER_DRAW_EFFECT, "Color"), 0.9f);
    std::fill(std::begin(s.lightDrawn), std::end(s.lightDrawn), 0);
    dev->drawCalls = 0;
    renderClosingPasses(&s, 1, entry);
    EXPECT_EQ(dev->drawCalls, 2);
}

}  // namespace

namespace {

// Level 0 draws a light's object passes after its shadow volumes, whose step leaves the opening
// states: the pass sets none of level 1's, biases the world objects by 4, draws the point sprites
// under the marked-stencil test, culls the secondary scenes' added objects by the mirror and opens the
// water surfaces with no bias. Level 1's sequence is as before.
TEST_F(LightStep, LevelZeroObjectPassStates)
{
    SceneContext& s = *scene;
    world(0, 0, LIGHT_A);
    SecondaryScene empty{};  // the secondary scenes' step runs even when none has a scene
    listAppend(s.secondaryScenes, &empty);
    s.reflectionPlaneFlag = 1;
    const States levelOneStart{{9, 21}, {12, 29}, {30, 0}, {21, 265}, {11, 0}, {1, 1}, {1, 17}};
    struct Case {
        int32_t level;
        States start, pointClouds, secondaryAndWater;
    };
    const Case cases[] = {
        {0, {{11, 4}, {1, 1}, {1, 17}}, {{11, 0}, {4, 4}, {12, 29}, {12, 29}}, {{11, 0}, {4, 4}, {11, 0}, {1, 1}, {1, 17}, {18, 65}}},
        {1, levelOneStart, {{11, 0}, {4, 4}, {12, 25}, {12, 29}}, {{11, 0}, {4, 5}, {1, 1}, {1, 17}, {18, 65}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        worlds[0].lightApplied[0] = 0;
        traceStates();
        dev->drawCalls = 0;
        renderShadowedLightPass(&s, c.level, 0, listed(0, LIGHT_A, {0}));
        EXPECT_EQ(dev->drawCalls, 1);
        ASSERT_GE(states.size(), c.start.size());
        EXPECT_EQ(States(states.begin(), states.begin() + std::ptrdiff_t(c.start.size())), c.start);
        EXPECT_EQ(hasRun(states, levelOneStart), c.level == 1);
        // The world object's draw, at level 0 with bias 4 still in force.
        EXPECT_TRUE(hasRun(states, {{18, 65}, {4, 4}, {12, 25}}));
        EXPECT_TRUE(hasRun(states, c.pointClouds));
        if (c.level == 0) {
            EXPECT_FALSE(hasRun(states, {{11, 0}, {4, 4}, {12, 25}}));
        }
        EXPECT_TRUE(hasRun(states, c.secondaryAndWater));
    }
}

// With assigned lights, a scene's own added object that the sun lights first and that had the sun in
// the opaque pass takes it as its first light at level 0, whatever its first assigned light; level 1
// keeps its assigned lights.
TEST_F(LightStep, LevelZeroGivesTheSunFirstToSunlitAddedObjects)
{
    SceneContext& s = *scene;
    MeshObject added{};
    mat4Identity(added.worldMatrix);
    added.zoneMark = 1;
    added.worldUnder = -1;
    added.renderFlags1 = 2;
    added.drawnSkinned = 1;
    added.zoneLights[0] = LIGHT_A;
    added.zoneLights[1] = added.zoneLights[2] = -1;
    s.addedObjects[0] = &added;
    s.addedCount = 1;
    s.objectFlagsA[0] = 1;
    s.addedDrawList[0] = {1.0f, 0};
    s.addedDrawCount = 1;
    s.useAssignedLights = 1;
    struct Case {
        int32_t level, flags;
        uint8_t drawnSkinned, sunApplied;
    };
    for (const Case& c : {Case{0, 2, 1, 1}, Case{1, 2, 1, 0}, Case{0, 1, 1, 0}, Case{0, 2, 0, 0}}) {
        SCOPED_TRACE(c.level * 100 + c.flags * 10 + c.drawnSkinned);
        added.renderFlags1 = c.flags;
        added.drawnSkinned = c.drawnSkinned;
        added.lightApplied[0] = 0;
        renderShadowedLightPass(&s, c.level, 0, listed(0, LIGHT_SUN, {}));
        EXPECT_EQ(added.lightApplied[0], c.sunApplied);
    }
    s.addedObjects[0] = nullptr;
    s.addedCount = 0;
}

// Level 0's closing passes make no return to the entry target, bias each light's unshadowed faces by
// 4 (after the cull state and after the clones) and set no cull state after the loop.
TEST_F(LightStep, LevelZeroClosingPassStates)
{
    SceneContext& s = *scene;
    world(0, 0, LIGHT_A);
    for (int32_t level : {0, 1}) {
        SCOPED_TRACE(level);
        std::fill(std::begin(s.lightDrawn), std::end(s.lightDrawn), 1);
        s.lightDrawn[LIGHT_A + 1] = 0;  // the one light left
        traceStates();
        dev->drawCalls = 0;
        renderClosingPasses(&s, level, entry);
        EXPECT_EQ(dev->drawCalls, 1);
        EXPECT_EQ(hasRun(states, {{9, entry.target}}), level == 1);
        const int32_t bias = level == 0 ? 4 : 0;
        EXPECT_TRUE(hasRun(states, {{4, 5}, {11, bias}}));
        EXPECT_EQ(std::count(states.begin(), states.end(), std::pair{11, 4}), level == 0 ? 2 : 0);
        // Every light off: what follows the loop.
        std::fill(std::begin(s.lightDrawn), std::end(s.lightDrawn), 0);
        s.dayLightEnabled = s.lightPassEnabled = 0;
        traceStates();
        renderClosingPasses(&s, level, entry);
        s.dayLightEnabled = s.lightPassEnabled = 1;
        const States tail = level == 0 ? States{{4, 5}, {18, 65}, {9, 20}} : States{{4, 5}, {18, 65}, {4, 5}, {9, 20}};
        EXPECT_TRUE(hasRun(states, tail));
    }
}

// A morphing added object's volume seen from outside draws only its sides: two triangles for each
// edge.
TEST_F(LightStep, AMorphingVolumeSeenFromOutsideDrawsItsSides)
{
    SceneContext& s = *scene;
    MeshObject added{};
    mat4Identity(added.worldMatrix);
    added.morphKeyCount = 1;
    added.sphereCentre = {0, 0, 10};
    added.sphereRadius = 1;
    added.boundingRadius = 1;
    s.addedObjects[0] = &added;
    s.addedCount = 1;
    EffectBuffer& edges = *probes->make();
    edges.vertexCount = 3;
    edges.indexCapacity = edges.indexCount = 30;
    edges.edgeCount = 4;
    s.addedEdgeBuffers[0] = &edges;
    dev->lights[LIGHT_A].position = {0, 0, 0};
    s.stencilShadowMode = 1;
    struct Case {
        Vec3 camera;
        int32_t triangles;
    };
    for (const Case& c : {Case{{0, 0, 5}, 8}, Case{{0, 0, 20}, 10}}) {
        s.cameraEye = c.camera;
        const int32_t before = dev->drawnTriangles;
        lightpass::drawAddedVolume(&s, &s, 0, LIGHT_A, true);
        EXPECT_EQ(dev->drawnTriangles - before, c.triangles) << c.camera.z;
        EXPECT_EQ(edges.indexCount, 30);
    }
    s.addedEdgeBuffers[0] = nullptr;
    s.addedObjects[0] = nullptr;
    s.addedCount = 0;
}

}  // namespace
