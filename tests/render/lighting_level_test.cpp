// The lighting level and its two copies on the recording double: a change of level builds and drops
// the level-0 edge buffers in high-quality mode (in the main scene and its registered secondary
// scenes), the copies' setters leave the main level alone, every change shares the main scene's
// effects but the ones each scene keeps, and the spot radius reaches five, ten or fifteen effects.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device/render_device.h"
#include "device_test_support.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "mesh/primitives/primitives.h"
#include "passes_test_support.h"
#include "render/effects/builtin_effect_table.h"
#include "render/effects/effect_registry.h"
#include "render/lighting_level.h"
#include "scene/builtin_effects.h"
#include "scene/objects/object_buffers.h"
#include "scene/objects/object_tables.h"
#include "scene/render_hooks.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_scene.h"

namespace {

// Takes a scene apart while its memory is still valid: edge buffers, the nodes of the secondary
// list, then its contents, objects and extras, and the memory itself last, since the earlier calls
// take the pointer. Main and secondary scenes go the same way, and a box or edge buffer that a
// test leaves in a scene is deleted nowhere else in the tests.
struct LevelSceneDeleter {
    void operator()(SceneContext* scene) const
    {
        sceneDeleteEdgeBuffers(scene);
        listFreeAllNodes(scene->secondaryScenes);
        sceneClear(scene);
        sceneFreeObjects(scene, 1);
        sceneDestroyExtras(scene);
        delete scene;
    }
};
using LevelScene = std::unique_ptr<SceneContext, LevelSceneDeleter>;

// Slots a secondary scene keeps as its own when the level changes.
constexpr int32_t KEPT_SLOTS[] = {ROLE_WATER_DRAW_EFFECT,
                                  EFFECT_SCRIPT_BUMP_ENVMAP_AMB,
                                  EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_AMB,
                                  EFFECT_SCRIPT_FLAT,
                                  EFFECT_SCRIPT_FLAT_MORPH,
                                  EFFECT_SCRIPT_SHADER_POINTCLOUD_SHADOWS,
                                  EFFECT_SCRIPT_SHADER_POINTCLOUD_SM1,
                                  EFFECT_SCRIPT_SHADER_POINTCLOUD_SM4,
                                  EFFECT_SCRIPT_SHADER_POINTCLOUD,
                                  BUILTIN_SLOT_SCENE_RENDER,
                                  BUILTIN_SLOT_SPOT_MAP};

// Three scenes on one recorded device: a main scene and two secondary scenes registered on it,
// each starting at level 2 in high-quality mode. Only the main scene is given effects here; the
// secondary slots start empty, so an effect found there later came from sharing.
class LightingLevel : public RecordedDevice {
protected:
    void SetUp() override
    {
        RecordedDevice::SetUp();
        dev->stencilEnabled = 1;
        // The hook is a global, so its value is kept here and put back in TearDown; during a test
        // no broadcast function is installed.
        keptBroadcast = sceneRenderHooks.effectsBroadcastMultiRadius;
        sceneRenderHooks.effectsBroadcastMultiRadius = nullptr;
        main = scene(false);
        ownEffects(main.get());
        for (int32_t i = 0; i < 2; ++i) {
            secondaries.push_back(scene(true));
            records[i].scene = secondaries.back().get();
            // Registration is handed the address of records[i], a fixture member that does not
            // move and outlives the scenes released in TearDown. Its scene pointer is filled in
            // first.
            sceneRegisterSecondary(main.get(), &records[i]);
        }
    }
    void TearDown() override
    {
        // all() reads both main and secondaries, so the effects have to go before either is
        // released; the device is still up at this point as well.
        for (SceneContext* s : all()) effectsDeleteBuiltIns(s);
        secondaries.clear();
        main.reset();
        sceneRenderHooks.effectsBroadcastMultiRadius = keptBroadcast;
        RecordedDevice::TearDown();
    }
    // Every built-in effect already made, so that a level change makes none on the double.
    void ownEffects(SceneContext* s)
    {
        for (int32_t slot = 0; slot < BUILTIN_OWNED_SLOTS; ++slot) {
            EffectBuffer* e = constructEffectBuffer(new EffectBuffer);
            devBufferAttach(*e, *dev);
            // The number comes from the table at the same index as the slot, which keeps slot and
            // effect number paired.
            e->builtinId = BUILTIN_EFFECT_NUMBERS[slot];
            effectsTakeBuiltIn(s, slot, e);
        }
        s->builtinEffectsComplete = 1;
    }
    // A scene at level 2 in high-quality mode with one added box.
    LevelScene scene(bool secondary)
    {
        LevelScene s(sceneConstruct(sceneAllocate()));
        s->device = dev.get();
        s->isSecondary = secondary ? 1 : 0;
        s->highQualityMode = 1;
        s->lightingLevel = s->lightingLevelCopyA = s->lightingLevelCopyB = 2;
        MeshObject* box = meshObjectInit(new MeshObject);
        meshBuildBox(box, 1, 1, 1);
        box->cloneSource = -1;
        // The box is left to the scene from here on, and addedCount has to match the filled entry.
        s->addedObjects[0] = box;
        s->addedCount = 1;
        return s;
    }
    std::vector<SceneContext*> all() const
    {
        std::vector<SceneContext*> v{main.get()};
        for (const LevelScene& s : secondaries) v.push_back(s.get());
        return v;
    }
    // The order matters to the expected lists: main level, copy A, copy B. The interior setter
    // changes the second value and the dynamic setter the third, so {3, 0, 1} reads as main 3,
    // interior 0, dynamic 1.
    static std::vector<int32_t> levels(const SceneContext* s)
    {
        return {s->lightingLevel, s->lightingLevelCopyA, s->lightingLevelCopyB};
    }
    // Compares pointers, so sharing means the very same effect object as the main scene's. The
    // kept slots must be null, which fits a secondary scene that was never given effects of its
    // own; a scene that went through ownEffects would fail here.
    void expectShared(const SceneContext* secondary) const
    {
        for (int32_t slot = 0; slot < BUILTIN_EFFECT_SLOTS; ++slot) {
            const bool kept = std::find(std::begin(KEPT_SLOTS), std::end(KEPT_SLOTS), slot) != std::end(KEPT_SLOTS);
            EXPECT_EQ(secondary->builtinEffects[slot], kept ? nullptr : main->builtinEffects[slot]) << slot;
        }
    }

    LevelScene main;
    std::vector<LevelScene> secondaries;
    SecondaryScene records[2]{};
    void (*keptBroadcast)(SceneContext*) = nullptr;
};

TEST_F(LightingLevel, TheSameLevelStillSharesAndTouchesNoBuffer)
{
    // The scenes already stand at 2, so the levels cannot show whether the call did anything; the
    // secondary slots can, as they were empty before.
    sceneSetLightingLevel(main.get(), 2);
    for (SceneContext* s : all()) {
        EXPECT_EQ(levels(s), (std::vector<int32_t>{2, 2, 2}));
        EXPECT_EQ(s->addedEdgeBuffers[0], nullptr);
    }
    for (const LevelScene& s : secondaries) expectShared(s.get());
}

TEST_F(LightingLevel, HighQualityLevelZeroBuildsTheEdgeBuffersEverywhereAndLeavingItDropsThem)
{
    sceneSetLightingLevel(main.get(), 0);
    for (SceneContext* s : all()) {
        SCOPED_TRACE(s->isSecondary);
        EXPECT_EQ(levels(s), (std::vector<int32_t>{0, 0, 0}));
        ASSERT_NE(s->addedEdgeBuffers[0], nullptr);
        // A buffer alone would not show that it was built from the box; a positive edge count
        // does.
        EXPECT_GT(s->addedEdgeBuffers[0]->edgeCount, 0);
    }
    for (const LevelScene& s : secondaries) expectShared(s.get());
    sceneSetLightingLevel(main.get(), 1);
    for (SceneContext* s : all()) {
        EXPECT_EQ(levels(s), (std::vector<int32_t>{1, 1, 1}));
        EXPECT_EQ(s->addedEdgeBuffers[0], nullptr);
    }
    // 1 to 2 touches no buffer: one put in by hand stays.
    EffectBuffer* own = constructEffectBuffer(new EffectBuffer);
    // The pointer comparison below fails if the change to 2 rebuilds or drops this buffer. The
    // test does not delete it; that is left to the scene's deleter.
    main->addedEdgeBuffers[0] = own;
    sceneSetLightingLevel(main.get(), 2);
    EXPECT_EQ(main->addedEdgeBuffers[0], own);
    EXPECT_EQ(levels(secondaries[0].get()), (std::vector<int32_t>{2, 2, 2}));
}

TEST_F(LightingLevel, OutsideHighQualityModeOnlyTheMainLevelChangesAndTheEffectsAreStillShared)
{
    // Only the main scene's flag is cleared. The secondary scenes still have highQualityMode 1,
    // yet stay at 2 without edge buffers, so the flag of the scene passed to the call decides.
    main->highQualityMode = 0;
    sceneSetLightingLevel(main.get(), 0);
    EXPECT_EQ(levels(main.get()), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(main->addedEdgeBuffers[0], nullptr);
    for (const LevelScene& s : secondaries) {
        EXPECT_EQ(levels(s.get()), (std::vector<int32_t>{2, 2, 2}));
        EXPECT_EQ(s->addedEdgeBuffers[0], nullptr);
        expectShared(s.get());
    }
}

TEST_F(LightingLevel, ASecondarySceneRecordChangesOnlyItself)
{
    SceneContext* s = secondaries[0].get();
    // This scene's slots are still empty, so it needs effects of its own before its level is
    // changed directly.
    ownEffects(s);
    sceneSetLightingLevel(s, 0);
    EXPECT_EQ(levels(s), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_NE(s->addedEdgeBuffers[0], nullptr);
    EXPECT_EQ(levels(main.get()), (std::vector<int32_t>{2, 2, 2}));
    EXPECT_EQ(levels(secondaries[1].get()), (std::vector<int32_t>{2, 2, 2}));
    EXPECT_EQ(secondaries[1]->builtinEffects[EFFECT_SCRIPT_AMBIENT], nullptr);  // nothing shared
}

TEST_F(LightingLevel, TheCopiesSettersLeaveTheMainLevel)
{
    // Written straight into the fields, so the secondary scenes are still at 2 here; the main
    // level 3 they hold further down can only have come with a copy setter's call.
    main->lightingLevel = main->lightingLevelCopyA = main->lightingLevelCopyB = 3;
    sceneSetDynamicLightingLevel(main.get(), 1);
    EXPECT_EQ(levels(main.get()), (std::vector<int32_t>{3, 3, 1}));
    sceneSetDynamicLightingLevel(main.get(), 3);  // equals the main level: nothing set
    EXPECT_EQ(levels(main.get()), (std::vector<int32_t>{3, 3, 1}));
    // Copy A reaches 0 in high-quality mode, but the main level is still 3, and the edge buffers
    // follow the main level: none appears.
    sceneSetInteriorLightingLevel(main.get(), 0);
    EXPECT_EQ(levels(main.get()), (std::vector<int32_t>{3, 0, 1}));
    EXPECT_EQ(main->addedEdgeBuffers[0], nullptr);
    // In high-quality mode the secondary scenes take all three levels.
    for (const LevelScene& s : secondaries) {
        EXPECT_EQ(levels(s.get()), (std::vector<int32_t>{3, 0, 1}));
        expectShared(s.get());
    }
    // With the mode off, the main scene's copy A goes from 0 to 2 while the secondary scene keeps
    // the 0 from the call before.
    main->highQualityMode = 0;
    sceneSetInteriorLightingLevel(main.get(), 2);
    EXPECT_EQ(levels(main.get()), (std::vector<int32_t>{3, 2, 1}));
    EXPECT_EQ(levels(secondaries[0].get()), (std::vector<int32_t>{3, 0, 1}));
}

TEST_F(LightingLevel, TheSpotRadiusReachesTheEffectsOfTheDynamicLevel)
{
    std::unique_ptr<ProbeEffects> probes = std::make_unique<ProbeEffects>(*dev);
    const auto& groups = SPOT_RADIUS_EFFECTS;
    SceneRecord s = makeSceneRecord(*dev);
    for (const auto& group : groups)
        for (int32_t slot : group) s->builtinEffects[slot] = probes->make();
    // Each pair is the dynamic level and the number of groups it reaches: levels 0 and 1 reach the
    // first group, 2 the first two, 3 all three. The levels rise, so a group not yet reached holds
    // no radius from an earlier round.
    for (auto [level, reached] : {std::pair{0, 1}, {1, 1}, {2, 2}, {3, 3}}) {
        SCOPED_TRACE(level);
        s->lightingLevelCopyB = level;
        // The radius differs per level, 4 to 7, so a value left from the round before cannot pass
        // as the new one. At level 2 it is 6, and groups 0 and 1 must hold 1/6 and -1/6.
        const float radius = 4.0f + float(level);
        effectsBroadcastSpotRadius(s.get(), radius);
        for (int32_t g = 0; g < 3; ++g)
            for (int32_t slot : groups[g]) {
                const std::vector<float> v = constantOf(*s->builtinEffects[slot], "Radius");
                // Stops the test before the indexing below if the constant came back too short.
                ASSERT_GE(v.size(), 3u);
                if (g < reached) {
                    EXPECT_EQ(v[0], 1 / radius) << slot;
                    EXPECT_EQ(v[1], -1 / radius) << slot;
                } else {
                    EXPECT_NE(v[0], 1 / radius) << slot;
                }
            }
    }
    // The slots are emptied before the scene record is torn down; the probes came from the probe
    // set, not from the scene.
    for (const auto& group : groups)
        for (int32_t slot : group) s->builtinEffects[slot] = nullptr;
}

}  // namespace
