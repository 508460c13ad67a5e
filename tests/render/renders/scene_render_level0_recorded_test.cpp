// The level-0 whole-scene render on the recording double: its light loop (ranks 2, 1, 0, every
// rank drawn and emptied, a light's object passes only after its volumes drew), the frame-light
// lists' level-0 rules, the light-mapped pass's per-object layer state, the frame set-up's untouched
// map flags, the reflection view's point clouds and the installed hook.

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "../passes_test_support.h"
#include "device/device_options.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device_test_support.h"
#include "foundation/lists/linked_list.h"
#include "mesh/mesh_record.h"
#include "render/render_install.h"
#include "render/renders/closing_passes.h"
#include "render/renders/frame_lights.h"
#include "render/renders/mirror_planes.h"
#include "render/renders/scene_render_level0.h"
#include "render/renders/scene_render_setup.h"
#include "scene/builtin_effects.h"
#include "scene/lighting/light_assignment.h"
#include "scene/render_hooks.h"
#include "scene/scene_context.h"

namespace {

// Drives the level-0 render functions over a hand-filled scene and a device double, so a result
// can be stated as an exact light list, option value or sent constant. SetUp makes a scene with
// daylight and the light pass on and eight shadow-casting lights. The helpers then enter
// fixture-owned objects and light numbers into it, and a test calls the functions it checks and
// reads the scene or the device back. The scene holds plain pointers into the fixture's arrays,
// while its frame-light lists have to be freed before the scene goes.
class Level0Render : public RecordedDevice {
protected:
    void SetUp() override
    {
        RecordedDevice::SetUp();
        scene = makeSceneRecord(*dev);
        scene->dayLightEnabled = scene->lightPassEnabled = 1;
        dev->lightCounter = 8;
        // The tests name lights 1 to 5; making all eight counted slots casters keeps each of those
        // numbers inside lightCounter.
        for (int32_t n = 0; n < 8; ++n) dev->lights[n].castsShadows = 1;
    }
    void TearDown() override
    {
        // A test may end with filled lists, as the zone case of the list test does, so the three
        // ranks are freed while the scene that holds their heads still exists.
        for (int32_t r = 0; r < 3; ++r) renderFreeFrameLights(scene.get(), r);
        scene.reset();
        RecordedDevice::TearDown();
    }
    // Enters world object i as visible (zoneMark 1), shown (objectFlagsB 1) and with one face. The
    // count only grows here: world(0) after world(2) leaves it at 3, so a test that wants fewer
    // objects lowers worldCount itself. i has to stay below 4, the size of the backing array.
    MeshObject& world(int32_t i)
    {
        MeshObject& o = worlds[size_t(i)];
        o.zoneMark = 1;
        o.faceCount = 1;
        // -1 is an empty light entry; a 0 would name light slot 0.
        for (int32_t& l : o.zoneLights) l = -1;
        scene->worldObjects[i] = &o;
        scene->objectFlagsB[i] = 1;
        scene->worldCount = std::max(scene->worldCount, i + 1);
        return o;
    }
    // Gives object j one near light and one zone light, so that a list built from it shows which
    // of the two sets was read. worldUnder -1 puts it in no zone; a test that wants one overwrites
    // it with a world object's index.
    MeshObject& added(int32_t j, int32_t near0, int32_t zone0)
    {
        MeshObject& o = addeds[size_t(j)];
        o.zoneMark = 1;
        o.worldUnder = -1;
        for (int32_t& l : o.nearLights) l = -1;
        for (int32_t& l : o.zoneLights) l = -1;
        o.nearLights[0] = near0;
        o.zoneLights[0] = zone0;
        scene->addedObjects[j] = &o;
        scene->addedCount = std::max(scene->addedCount, j + 1);
        return o;
    }
    void addLight(int32_t rank, int32_t light) { findOrAddFrameLight(&scene->frameLights[rank], light); }
    // Follows the list from its head, so a comparison checks the order of the lights as well as
    // their presence.
    std::vector<int32_t> lights(int32_t rank) const
    {
        std::vector<int32_t> out;
        for (const FrameLight* f = scene->frameLights[rank].first; f != nullptr; f = f->next) out.push_back(f->light);
        return out;
    }

    SceneRecord scene;
    std::array<MeshObject, 4> worlds{}, addeds{};
};

// What the walk ran: (step, light) in order, step 0 the volumes, 1 the object passes.
struct WalkLog {
    std::vector<std::pair<int32_t, int32_t>> calls;
    std::vector<int32_t> drawing;      // lights whose volumes draw
    std::vector<int32_t> marksSeen;    // world object 0's neighbour mark at each object pass
    std::vector<int32_t> ranksSeen;    // the rank each light's volumes were given
};

// The lists are filled from rank 0 upwards, yet the walk has to take 4 and 5 (rank 2), then 3
// (rank 1), then 1 and 2 (rank 0). Light 2 is left out of the drawing lights, so its volume step
// reports false and the expected calls end at {0, 2} with no {1, 2}.
TEST_F(Level0Render, TheWalkDrawsRanksTwoOneZeroAndPassesOnlyLightsWhoseVolumesDrew)
{
    world(0);
    addLight(0, 1);
    addLight(0, 2);
    addLight(1, 3);
    addLight(2, 4);
    addLight(2, 5);
    WalkLog log;
    log.drawing = {1, 3, 4, 5};
    FrameLightPasses passes;
    // The callbacks capture nothing; the walk hands this pointer back as their last argument,
    // which is how they reach the log.
    passes.data = &log;
    passes.shadowMaps = [](SceneContext* s, int32_t level, int32_t rank, FrameLight* f, void* data) {
        EXPECT_EQ(level, 0);
        WalkLog& l = *static_cast<WalkLog*>(data);
        l.calls.push_back({0, f->light});
        l.ranksSeen.push_back(rank);
        s->worldObjects[0]->neighbourMark = 7;  // the walk clears it again after the volumes
        // The result decides whether the object passes run for this light.
        return std::find(l.drawing.begin(), l.drawing.end(), f->light) != l.drawing.end();
    };
    passes.objectPasses = [](SceneContext* s, int32_t, int32_t, FrameLight* f, void* data) {
        WalkLog& l = *static_cast<WalkLog*>(data);
        l.calls.push_back({1, f->light});
        l.marksSeen.push_back(s->worldObjects[0]->neighbourMark);
    };
    renderWalkFrameLightsLevel0(scene.get(), passes);
    EXPECT_EQ(log.ranksSeen, (std::vector<int32_t>{2, 2, 1, 0, 0}));
    const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 4}, {1, 4}, {0, 5}, {1, 5}, {0, 3},
                                                               {1, 3}, {0, 1}, {1, 1}, {0, 2}};
    EXPECT_EQ(log.calls, expected);
    // One entry for each of the four lights that drew. A 7 would mean the mark left by the volume
    // step had reached the object passes.
    EXPECT_EQ(log.marksSeen, (std::vector<int32_t>{0, 0, 0, 0}));
    for (int32_t r = 0; r < 3; ++r) EXPECT_EQ(scene->frameLights[r].count, 0);
    EXPECT_EQ(devOption(*dev, OPTION_PASS_PRESET), 20);
}

TEST_F(Level0Render, TheListsTakeAnUnzonedAddedObjectsNearLightsAndLeaveTheStencilUnready)
{
    // Near lights begin with the sun, zone lights with light 2: level 0 takes the sun into list 0.
    added(0, LIGHT_SUN, 2).renderFlags1 = 0;  // status 0: level 1 takes no sun for it
    scene->stencilCleared = 0;
    renderBuildFrameLights(scene.get(), 0, 2);
    EXPECT_EQ(lights(0), (std::vector<int32_t>{LIGHT_SUN}));
    EXPECT_EQ(scene->stencilCleared, 0);
    // Emptied between the builds so that the next list shows what level 1 alone put there.
    for (int32_t r = 0; r < 3; ++r) renderFreeFrameLights(scene.get(), r);
    renderBuildFrameLights(scene.get(), 1, 2);
    EXPECT_EQ(lights(0), (std::vector<int32_t>{2}));
    EXPECT_EQ(scene->stencilCleared, 1);
    for (int32_t r = 0; r < 3; ++r) renderFreeFrameLights(scene.get(), r);
    // In a zone both levels take the zone lights.
    world(0);
    // Zone of world object 0, whose own light entries are all -1, so the 2 expected below can only
    // come from the added object's zoneLights.
    addeds[0].worldUnder = 0;
    renderBuildFrameLights(scene.get(), 0, 2);
    EXPECT_EQ(lights(0), (std::vector<int32_t>{2}));
}

TEST_F(Level0Render, TheLightMappedPassSetsItsLayerStateOnlyForADrawnObject)
{
    EffectBuffer geometry;
    for (bool withObject : {false, true}) {
        SCOPED_TRACE(withObject);
        // world() never lowers the count, so each round starts from an empty scene.
        scene->worldCount = 0;
        if (withObject) {
            world(0);
            scene->worldBuffers[0] = &geometry;
        }
        // Puts the layer range at 1 beforehand: a 1 afterwards means the pass did not touch it, a
        // 0 means the pass set it.
        devSetState(*dev, 18, 65);
        renderLightMappedPass(scene.get(), true);
        EXPECT_EQ(devOption(*dev, OPTION_LAYER_RANGE), withObject ? 0 : 1);
    }
    // geometry is local to this test and gone before TearDown runs, so the scene must not keep its
    // address.
    scene->worldBuffers[0] = nullptr;
    // The other levels set it once before the objects.
    scene->worldCount = 0;
    devSetState(*dev, 18, 65);
    renderLightMappedPass(scene.get());
    EXPECT_EQ(devOption(*dev, OPTION_LAYER_RANGE), 0);
}

TEST_F(Level0Render, TheSetUpLeavesTheMapFlagsAndDefersTheSunWithShadows)
{
    // Cleared first, because the same set-up at level 3 raises both flags to 1 and a flag already
    // at 1 would hide that.
    scene->shadowMapDirty[0] = scene->faceMapDirty[2] = 0;
    scene->dayLightEnabled = 1;
    const SceneRenderEntry entry = renderSceneSetup(scene.get(), 0, true, 2);
    EXPECT_EQ(scene->shadowMapDirty[0], 0);
    EXPECT_EQ(scene->faceMapDirty[2], 0);
    EXPECT_EQ(entry.target, -1);
    EXPECT_EQ(scene->sunDeferred, 1);
    renderSceneSetup(scene.get(), 0, false, 2);
    EXPECT_EQ(scene->sunDeferred, 0);  // shadows off: the negation of drawDaylight
}

TEST_F(Level0Render, TheReflectionViewDrawsShownVisiblePointCloudsWithTheAmbientLight)
{
    ProbeEffects probes(*dev);
    const float ambient[4] = {0.25f, 0.5f, 0.75f, 1};
    std::copy(ambient, ambient + 4, scene->sceneColour2);
    // Only the first case meets all three conditions: no faces, shown and visible. Each of the
    // others breaks exactly one, so a failure names the condition that was ignored.
    struct Case {
        int32_t faces, shown, visible;
        bool drawn;
    };
    for (const Case& c : {Case{0, 1, 1, true}, Case{1, 1, 1, false}, Case{0, 0, 1, false}, Case{0, 1, 0, false}}) {
        MeshObject& o = world(0);
        o.faceCount = c.faces;
        o.zoneLights[0] = 3;
        o.zoneMark = c.visible;
        scene->objectFlagsB[0] = uint8_t(c.shown);
        scene->worldPointBuffers[0] = probes.make();
        // A new probe for each case, so wasSent cannot answer for a colour sent by an earlier one.
        EffectBuffer* cloudEffect = probes.make();
        scene->builtinEffects[EFFECT_SCRIPT_SHADER_POINTCLOUD] = cloudEffect;
        renderReflectionPointClouds(scene.get());
        const std::vector<float> colour = constantOf(*cloudEffect, "Color");
        EXPECT_EQ(wasSent(*cloudEffect, "Color"), c.drawn) << c.faces << c.shown << c.visible;
        if (c.drawn) {
            EXPECT_EQ(colour, std::vector<float>(ambient, ambient + 4));
        }
        // Cleared, like the effect slot after the loop, before probes leaves scope, which happens
        // ahead of TearDown.
        scene->worldPointBuffers[0] = nullptr;
    }
    scene->builtinEffects[EFFECT_SCRIPT_SHADER_POINTCLOUD] = nullptr;
}

TEST_F(Level0Render, TheInstallFillsTheLevelZeroRender)
{
    renderInstall();
    EXPECT_EQ(sceneRenderHooks.renderSceneLevel[0], &renderSceneLevel0);
}

}  // namespace
