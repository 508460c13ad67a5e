// The frame set-up of the shadowed whole-scene renders on the recording double: sunDeferred by level
// and shadows, the active slots of each level (a secondary scene keeps its own, the main scene points
// its registered ones at its effects), the view on the level's effects only, the shadow level, the
// hook tables, the lights off and the target preset.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "../passes_test_support.h"
#include "device/device_options.h"
#include "device/draw/draw_selection.h"
#include "device/lights/device_lights.h"
#include "device/render_device.h"
#include "device/view_matrices.h"
#include "device_test_support.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "render/passes/material_hooks.h"
#include "render/renders/scene_render_setup.h"
#include "scene/builtin_effects.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_scene.h"

namespace {

// Runs the frame set-up on a scene whose owned effect slots each hold a probe of their own, so
// comparing two slots' pointers tells which effect a role slot was aimed at. A test sets the
// scene's switches, calls the set-up for a level and reads back slots, flags, device options or
// the constants a probe received. Several tests call it repeatedly on one scene, and there the
// order matters, because a slot that a level does not write keeps what the previous call left. The
// scene borrows its probes and hook tables from the fixture, which fixes the order of TearDown.
class SceneRenderSetup : public RecordedDevice {
protected:
    void SetUp() override
    {
        RecordedDevice::SetUp();
        probes = std::make_unique<ProbeEffects>(*dev);
        scene = makeSceneRecord(*dev);
        for (int32_t k = 0; k < BUILTIN_OWNED_SLOTS; ++k) scene->builtinEffects[k] = probes->make();
        scene->currentClone = -1;
        scene->clipping = 1;
        scene->zfarDistance = 100;
        // The hook tables are the fixture's own, so a test can read what the set-up wrote into
        // them directly.
        for (int32_t k = 0; k < 7; ++k) scene->drawHookTables[k] = &tables[size_t(k)];
        devSetProjection(*dev, 64, 64);
    }
    void TearDown() override
    {
        // Each record leaves the main scene's register while that scene still exists. Its scene is
        // deleted here and the pointer nulled, so the record's own destruction does not meet a
        // deleted scene.
        for (SecondaryScene* q : records) {
            sceneUnregisterSecondary(scene.get(), q);
            delete q->scene;
            q->scene = nullptr;
            secondarySceneDestroy(q, 1);
        }
        // These point into the fixture's array, so they are detached before the scene is released.
        for (DrawHookTable*& t : scene->drawHookTables) t = nullptr;
        // The scene goes before the probes its slots point at.
        scene.reset();
        probes.reset();
        RecordedDevice::TearDown();
    }
    // Adds object j in no zone with the given renderFlags1. j has to stay below 4, and the count
    // only grows, so a test that reuses the scene resets addedCount first.
    MeshObject& addAdded(int32_t j, int32_t flags)
    {
        MeshObject& o = added[size_t(j)];
        o.renderFlags1 = flags;
        o.worldUnder = -1;
        scene->addedObjects[j] = &o;
        scene->addedCount = std::max(scene->addedCount, j + 1);
        return o;
    }
    EffectBuffer* effect(int32_t k) const { return scene->builtinEffects[k]; }

    std::unique_ptr<ProbeEffects> probes;
    SceneRecord scene;
    std::vector<SecondaryScene*> records;
    std::array<DrawHookTable, 7> tables{};
    std::array<MeshObject, 4> added{};
};

// With shadows off the result is the negation of the daylight switch: daylight 0 gives 1 and
// daylight 1 gives 0. With shadows on, daylight 1 defers the sun. With daylight 0, levels 2 and 3
// give 0 when each added object carries bit 8, while level 1 still gives 1. The flags 9 (8 + 1)
// show that the bit is tested, not the whole value.
TEST_F(SceneRenderSetup, SunDeferredByLevelShadowsAndTheAddedObjects)
{
    struct Case {
        int32_t level;
        bool shadows;
        uint8_t daylight;
        std::vector<int32_t> flags;  // one added object each
        uint8_t deferred;
    };
    const Case cases[] = {
        {3, true, 1, {}, 1},        {3, true, 0, {8, 9}, 0}, {2, true, 0, {8, 8}, 0}, {1, true, 0, {8}, 1},
        {2, true, 1, {8, 0}, 1},    {3, false, 0, {8}, 1},   {3, false, 1, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.shadows << " " << int(c.daylight) << " " << c.flags.size());
        // Without this the single object of a later case would be counted together with the two of
        // an earlier one.
        scene->addedCount = 0;
        for (size_t j = 0; j < c.flags.size(); ++j) addAdded(int32_t(j), c.flags[j]);
        scene->dayLightEnabled = c.daylight;
        EXPECT_EQ(renderSunDeferred(scene.get(), c.level, c.shadows), c.deferred);
        // The set-up has to store the same answer in both sunDeferred and multiPassLighting.
        renderSceneSetup(scene.get(), c.level, c.shadows, 0);
        EXPECT_EQ(scene->sunDeferred, c.deferred);
        EXPECT_EQ(scene->multiPassLighting, c.deferred);
    }
}

// The levels run 3, 2, 1 on purpose. Level 3 fills the soft water slot, level 2 must leave it
// alone, and level 1 must leave four slots as the earlier calls set them; a fresh scene could not
// tell "kept" from "not set".
TEST_F(SceneRenderSetup, TheLevelsPointTheirSlotsAndLevel1KeepsFour)
{
    scene->waterEffect[1] = 1;  // the water bump
    renderSceneSetup(scene.get(), 3, true, 0);
    EXPECT_EQ(effect(ROLE_WATER_EFFECT), effect(EFFECT_SCRIPT_WATER_BUMP));
    EXPECT_EQ(effect(ROLE_WATER_DRAW_EFFECT), effect(EFFECT_SCRIPT_WATER_BUMP));
    EXPECT_EQ(effect(ROLE_WATER_SOFT_EFFECT), effect(EFFECT_SCRIPT_WATER_ONE_SOFT_BUMP));
    EXPECT_EQ(effect(ROLE_LIGHT_PASS_EFFECT_D_MIX), effect(EFFECT_SCRIPT_BUMPWO_D_MIX_ONE_SOFT));
    // With the bump off, the water slot changes to the basic effect, which shows level 2 does
    // write that one.
    scene->waterEffect[1] = 0;
    renderSceneSetup(scene.get(), 2, true, 0);
    EXPECT_EQ(effect(ROLE_WATER_EFFECT), effect(EFFECT_SCRIPT_WATER_BASIC));
    EXPECT_EQ(effect(ROLE_WATER_SOFT_EFFECT), effect(EFFECT_SCRIPT_WATER_ONE_SOFT_BUMP));  // kept
    EXPECT_EQ(effect(ROLE_LIGHT_PASS_MORPH_EFFECT_D_MIX), effect(EFFECT_SCRIPT_BUMPWO_D_MIX_MORPH_ONE));
    EffectBuffer* kept[4] = {effect(ROLE_WATER_ONE_EFFECT), effect(ROLE_WATER_SOFT_EFFECT),
                             effect(ROLE_LIGHT_PASS_EFFECT_D_MIX), effect(ROLE_LIGHT_PASS_MORPH_EFFECT_D_MIX)};
    // Nulled because the level-2 call could already have left the right effect here; only a write
    // by level 1 can bring it back.
    scene->builtinEffects[ROLE_LIGHT_PASS_EFFECT] = nullptr;
    renderSceneSetup(scene.get(), 1, true, -1);
    EXPECT_EQ(effect(ROLE_WATER_ONE_EFFECT), kept[0]);
    EXPECT_EQ(effect(ROLE_WATER_SOFT_EFFECT), kept[1]);
    EXPECT_EQ(effect(ROLE_LIGHT_PASS_EFFECT_D_MIX), kept[2]);
    EXPECT_EQ(effect(ROLE_LIGHT_PASS_MORPH_EFFECT_D_MIX), kept[3]);
    EXPECT_EQ(effect(ROLE_LIGHT_PASS_EFFECT), effect(EFFECT_SCRIPT_BUMPWO_BASIC));
    EXPECT_EQ(effect(ROLE_LIT_MORPH_EFFECT_FLIPPED), effect(EFFECT_SCRIPT_MORPH_PLAIN_BASIC));
}

// The mirror plane y = 0 makes element 5 of the reflection matrix 1 - 2 * 1 * 1 = -1, where an
// identity matrix has 1, so a -1 in REFLEC shows that this view arrived. Five of the level's
// effects are sampled, along with six that must receive nothing.
TEST_F(SceneRenderSetup, Level1SendsTheViewToItsFourteenEffectsOnly)
{
    Mat4 r;
    mat4Identity(r);
    mat4SetReflection(r, 0, 1, 0, 0);
    devSetReflectionPlane(*dev, r);
    renderSceneSetup(scene.get(), 1, true, 0);
    for (int32_t k : {EFFECT_SCRIPT_AMBIENT, EFFECT_SCRIPT_BUMPWO_D_AMB_MORPH, EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_AMB,
                      EFFECT_SCRIPT_BUMPWO_BASIC, EFFECT_SCRIPT_BUMPWO_D_MORPH_BASIC})
        EXPECT_EQ(constantOf(*effect(k), "REFLEC")[5], -1.0f) << k;
    for (int32_t k : {EFFECT_SCRIPT_AMBIENT_ONE, EFFECT_SCRIPT_AMBIENT_MORPH_ONE, EFFECT_SCRIPT_AMBIENT_FOURTY,
                      EFFECT_SCRIPT_AMBIENT_MORPH_FOURTY, EFFECT_SCRIPT_BUMPWO_D_MIX_ONE, EFFECT_SCRIPT_BUMPWO_D_MIX_MORPH_ONE})
        EXPECT_FALSE(wasSent(*effect(k), "REFLEC")) << k;
    // Has to follow the checks for unsent constants: level 2 sends the view to AMBIENT_FOURTY and
    // BUMPWO_D_MIX_MORPH_ONE, two of the effects just found untouched.
    renderSceneSetup(scene.get(), 2, true, 0);
    EXPECT_EQ(constantOf(*effect(EFFECT_SCRIPT_AMBIENT_FOURTY), "REFLEC")[5], -1.0f);
    EXPECT_EQ(constantOf(*effect(EFFECT_SCRIPT_BUMPWO_D_MIX_MORPH_ONE), "REFLEC")[5], -1.0f);
}

TEST_F(SceneRenderSetup, TheMainScenePointsItsSecondaryScenesASecondaryOnlyItself)
{
    SecondaryScene* q = secondarySceneInit(new SecondaryScene);
    // The second scene starts with empty effect slots, so whatever appears in them was put there
    // by the main scene's set-up.
    q->scene = sceneAllocate();
    sceneRegisterSecondary(scene.get(), q);
    // Handed to TearDown, which unregisters the record and deletes it with its scene.
    records.push_back(q);
    SceneContext& other = *q->scene;
    renderSceneSetup(scene.get(), 2, true, 0);
    EXPECT_EQ(other.builtinEffects[ROLE_LIGHT_PASS_EFFECT], effect(EFFECT_SCRIPT_BUMPWO_BASIC));
    EXPECT_EQ(other.builtinEffects[ROLE_WATER_SOFT_EFFECT], nullptr);  // not a level-2 slot
    // Drawn as a secondary scene, the scene points its own slots and nobody else's.
    other.builtinEffects[ROLE_LIGHT_PASS_EFFECT] = nullptr;
    // The other scene stays registered, so the flag alone is what keeps the set-up from touching
    // its slots.
    scene->isSecondary = 1;
    scene->builtinEffects[ROLE_LIGHT_PASS_EFFECT] = nullptr;
    renderSceneSetup(scene.get(), 2, true, 0);
    EXPECT_EQ(effect(ROLE_LIGHT_PASS_EFFECT), effect(EFFECT_SCRIPT_BUMPWO_BASIC));
    EXPECT_EQ(other.builtinEffects[ROLE_LIGHT_PASS_EFFECT], nullptr);
}

TEST_F(SceneRenderSetup, EntryStateFlagsHooksLightsAndTheTargetPreset)
{
    // Each value starts at the opposite of what is expected: flags 0 to become 1, mode 2 to become
    // -1, light 1 on to be turned off.
    scene->shadowMapDirty[0] = scene->faceMapDirty[2] = 0;
    scene->lightPassMode = 2;
    // Light 1 has to lie below the counter to belong to the scene's lights.
    dev->lightCounter = 3;
    devLightEnable(*dev, 1);
    const SceneRenderEntry entry = renderSceneSetup(scene.get(), 3, true, -1);
    EXPECT_EQ(entry.shadowLevel, 0);
    EXPECT_EQ(entry.target, 13);
    EXPECT_EQ(scene->shadowMapDirty[0], 1);
    EXPECT_EQ(scene->faceMapDirty[2], 1);
    EXPECT_EQ(scene->lightPassMode, -1);
    EXPECT_EQ(dev->lights[1].inUse, 0);
    EXPECT_EQ(tables[4].drawCallback, bindMaterialTextures);
    EXPECT_EQ(devOption(*dev, OPTION_PASS_PRESET), 20);
    // Reflected without a water effect the drawing keeps inside the mirror's stencil area.
    dev->stencilEnabled = 1;
    scene->reflectionPlaneFlag = 1;
    renderSceneSetup(scene.get(), 3, true, 2);
    EXPECT_EQ(devOption(*dev, OPTION_PASS_PRESET), 21);
    scene->waterEffect[0] = 1;
    renderSceneSetup(scene.get(), 3, true, 2);
    EXPECT_EQ(devOption(*dev, OPTION_PASS_PRESET), 20);
}

}  // namespace
