// The light passes on the recording double: the shadow pass of a light (marks, zones, volume rules,
// broadcast, probe, the directional form), the point-light pass (reach bounds, state byte 2, draw
// list, the only shadow object, columns left by level, the level override, secondary scenes) and the
// spot passes (projected texture, selections by level, the axis sign, the spot context marks).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "../passes_test_support.h"
#include "device/device_options.h"
#include "device/draw/quad_batches.h"
#include "device/render_device.h"
#include "device/textures/render_targets.h"
#include "device/view_matrices.h"
#include "device_test_support.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "render/passes/lights/light_pass_selections.h"
#include "render/passes/lights/point_light_pass.h"
#include "render/passes/lights/spot_passes.h"
#include "render/passes/shadows/light_shadow_pass.h"
#include "render/passes/shadows/shadow_pass_support.h"
#include "scene/builtin_effects.h"
#include "scene/lighting/light_assignment.h"
#include "scene/objects/object_effects.h"
#include "scene/render_hooks.h"
#include "scene/secondary/secondary_scene.h"
#include "scene/vec_ops.h"

namespace {

constexpr int32_t PASS_LIGHT = 3;

// The fixture runs real passes against the recording device: a test places objects in the arrays
// below, calls a pass, then reads back draw counts, marks, presets and the constants each probe
// effect received. The light sits at (0, 10, 0) with range 20 and the tests put most objects on
// its vertical axis, so a position written as 10 - d lies at distance d. The three suite names
// that follow are aliases of this class and share its set-up.
class LightPasses : public RecordedDevice {
protected:
    void SetUp() override
    {
        RecordedDevice::SetUp();
        // These surfaces must exist before a pass renders into a map or the probe. Their side of
        // 128 is also the map size that the broadcast test expects to be sent.
        for (int32_t i = 8; i <= 20; ++i) ASSERT_TRUE(devSetupSecondary(*dev, i, 128, 128));
        probes = std::make_unique<ProbeEffects>(*dev);
        scene = makeSceneRecord(*dev);
        prepare(*scene);
        // Each owned slot gets its own probe effect, so comparing two slots by pointer tells which
        // selection a pass left behind.
        for (int32_t k = 0; k < BUILTIN_OWNED_SLOTS; ++k) scene->builtinEffects[k] = probes->make();
        // The receiver role starts on the first shadow-mapping effect; the column test checks that
        // a pass ends with the same choice.
        scene->builtinEffects[ROLE_RECEIVER_EFFECT] = scene->builtinEffects[SHADOWMAPPING1];
        dev->lights[PASS_LIGHT].position = {0, 10, 0};
        dev->lights[PASS_LIGHT].range = 20;
        dev->lights[PASS_LIGHT].attenuation = 0;
        mat4Identity(scene->sceneView);
        mat4Identity(scene->viewTransform);
        for (EffectBuffer& b : buffers) b.vertexCount = 3;
        // Cleared last, so that nothing the set-up itself did to the device shows up in a test's
        // counts.
        dev->drawCalls = 0;
        log.clear();
    }
    void TearDown() override
    {
        // The order matters here: a record leaves the main scene's register while both still
        // exist, then its draw list and scene are deleted by hand. The pointer is nulled so that
        // secondarySceneDestroy does not meet a scene that is already gone.
        for (SecondaryScene* q : records) {
            sceneUnregisterSecondary(scene.get(), q);
            delete[] q->scene->drawList;
            delete q->scene;
            q->scene = nullptr;
            secondarySceneDestroy(q, 1);
        }
        // The scene points at effects made by the probes, and both were built on the device, so
        // they go in this order ahead of the base class.
        scene.reset();
        probes.reset();
        RecordedDevice::TearDown();
    }
    // Gives main and secondary scenes the same starting values. It sets neither the view matrices
    // nor the effect slots, so a secondary scene that has to draw for itself needs those copied in
    // by the test.
    void prepare(SceneContext& s)
    {
        s.device = dev.get();
        s.currentClone = -1;
        s.lodDistance = -1;
        s.zfarShadowDistance = 100;
        s.fourtyAngle = 135;
        s.fourtyAspect = 1;
        s.shadowOnlyObject = -1;
        s.lightingLevelOverride = -1;
        // Divided by the attenuation, this gives the distance at which a light stops counting for
        // a lit draw: at attenuation 0.5 it is 4.9 / 0.5 = 9.8, before the object's radius is
        // added.
        s.lightDrawThreshold = 4.9f;
        s.onlyShadowsHonoured = 1;
        s.cameraEye = {0, 5, -20};
        s.cameraTarget = {0, 0, 0};
        s.shadowMapOneSize = s.shadowMapFourtySize = -1;
        level(s, 2);
    }
    // The level is held in three fields that the tests change together; setting one alone would
    // leave a pass with a mixed state.
    static void level(SceneContext& s, int32_t n) { s.lightingLevel = s.lightingLevelCopyA = s.lightingLevelCopyB = n; }
    static void place(MeshObject& o, Vec3 p)
    {
        mat4Identity(o.worldMatrix);
        o.worldMatrix.m[12] = p.x;
        o.worldMatrix.m[13] = p.y;
        o.worldMatrix.m[14] = p.z;
        o.position = p;
    }
    // Puts an object into the scene's added list, lit by the pass light and ready to cast. Index j
    // must stay below 8, the size of the arrays. Every scene other than the main one takes its
    // objects from otherObjects, so two secondary scenes using the same j would share one object.
    // The reference returned lets a test adjust single fields afterwards.
    MeshObject& addAdded(SceneContext& s, int32_t j, Vec3 p, float radius = 1)
    {
        MeshObject& o = (&s == scene.get() ? addedObjects : otherObjects)[size_t(j)];
        place(o, p);
        o.boundingRadius = radius;
        o.noLodDraw = -1;
        o.shadowMode = 1;
        o.nearView = 1;
        o.zoneMark = 1;
        o.worldUnder = -1;
        o.zoneLights[0] = PASS_LIGHT;
        o.zoneLights[1] = o.zoneLights[2] = -1;
        s.addedObjects[j] = &o;
        s.addedBuffers[j] = &buffers[size_t(j)];
        s.objectFlagsA[j] = 1;
        // The count only grows here, so a test that wants to start over sets it to 0 first; the
        // old pointers stay in the array beyond the count.
        s.addedCount = std::max(s.addedCount, j + 1);
        return o;
    }
    // World objects use the upper half of the buffers, 8 + i, so they never share a buffer with an
    // added object. The probe test borrows buffers 12 to 15, which world objects 4 to 7 would also
    // use.
    MeshObject& addWorld(int32_t i, Vec3 p, float radius = 1)
    {
        MeshObject& o = worldObjects[size_t(i)];
        place(o, p);
        o.boundingRadius = radius;
        o.noLodDraw = -1;
        o.faceCount = 12;
        o.zoneMark = 1;
        o.worldUnder = -1;
        scene->worldObjects[i] = &o;
        scene->worldBuffers[i] = &buffers[size_t(8 + i)];
        scene->worldObjectLocked[i] = 1;
        scene->objectFlagsB[i] = 1;
        scene->worldCount = std::max(scene->worldCount, i + 1);
        return o;
    }
    // Allocates a secondary scene, registers it with the main one and keeps the record for
    // TearDown. The reference stays valid until then, and the caller must not delete the scene.
    SceneContext& addSecondary()
    {
        SecondaryScene* q = secondarySceneInit(new SecondaryScene);
        q->scene = sceneAllocate();
        prepare(*q->scene);
        q->scene->isSecondary = 1;
        sceneRegisterSecondary(scene.get(), q);
        records.push_back(q);
        return *q->scene;
    }
    // Reads the main scene's slots only; a secondary scene's selections have to be read from its
    // own array.
    EffectBuffer* slot(int32_t k) const { return scene->builtinEffects[k]; }
    int32_t preset() const { return devOption(*dev, OPTION_PASS_PRESET); }

    std::unique_ptr<ProbeEffects> probes;
    SceneRecord scene;
    std::vector<SecondaryScene*> records;
    std::array<MeshObject, 8> addedObjects, otherObjects, worldObjects;
    std::array<EffectBuffer, 16> buffers;
};

using LightShadowPass = LightPasses;
using PointLightPass = LightPasses;
using SpotPasses = LightPasses;

// With the shadow argument false the marking still runs, but nothing is drawn or cleared and the
// call returns 0. The marks are therefore checked apart from any casting.
TEST_F(LightShadowPass, WithoutShadowsItOnlyMarksAndEndsOnTheOrdinaryPreset)
{
    // Light at (0, 10, 0), range 20: marked within radius + 4 or 6, or (range + radius) / 2.
    addAdded(*scene, 0, {0, 5, 0});         // 5: within 6
    addAdded(*scene, 1, {0, 10 - 10.4f, 0}); // 10.4: (20 + 1) / 2 = 10.5
    addAdded(*scene, 2, {0, 10 - 11, 0});    // 11: beyond both
    addAdded(*scene, 3, {0, 10 - 8, 0}, 5).nearView = 0;  // 8 < 5 + 4, but not near the view
    EXPECT_EQ(renderShadowsForLight(scene.get(), PASS_LIGHT, false, 0), 0);
    EXPECT_EQ(dev->drawCalls, 0);
    EXPECT_EQ(count("ClearRenderTargetView"), 0);
    EXPECT_EQ(preset(), 20);
    const int32_t marks[4] = {1, 1, 0, 1};  // object 3: (20 + 5) / 2 > 8
    for (int32_t j = 0; j < 4; ++j) EXPECT_EQ(addedObjects[size_t(j)].neighbourMark, marks[j]) << j;
}

// The light counts as inside a zone only between its bounds, not on them: x = 5, z = -5 and y = 20
// each leave the zone unmarked, though the first two lie just 5 from its centre. The low y side
// does not bind, so y = -3 still marks the zone even though the bounds start at 0.
TEST_F(LightShadowPass, ZonesHoldTheLightStrictlyAndKind2ZonesMarkNoLinks)
{
    struct Case {
        Vec3 light;
        int32_t marked;
    };
    // Bounds x -5..5, y 0..20, z -5..5.
    const Case cases[] = {{{0, 10, 0}, 1}, {{5, 10, 0}, 0}, {{0, 10, -5}, 0}, {{0, 20, 0}, 0}, {{0, -3, 0}, 1}};
    MeshObject& zone = addWorld(0, {0, 10, 0});
    MeshObject& linked = addWorld(1, {40, 0, 0});
    const float bounds[6] = {-5, 5, 0, 20, -5, 5};
    std::copy_n(bounds, 6, zone.worldBounds);
    // Zone 0 links to world object 1, which stands 40 away; in these cases its mark can only come
    // through the link.
    scene->zoneLinks[0].objects[0] = 1;
    scene->zoneLinks[0].count = 1;
    // Unmarked cases follow marked ones on the same objects, so the loop also relies on each call
    // resetting the marks of the call before.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.light.x << " " << c.light.y << " " << c.light.z);
        dev->lights[PASS_LIGHT].position = c.light;
        renderShadowsForLight(scene.get(), PASS_LIGHT, false, 0);
        EXPECT_EQ(zone.neighbourMark, c.marked);
        EXPECT_EQ(linked.neighbourMark, c.marked);
    }
    // Kind 2 keeps the zone's own mark but does not pass it on. The last case above left the
    // linked object marked, so the 0 expected below has to be written anew.
    zone.renderFlags0 = 2;
    dev->lights[PASS_LIGHT].position = {0, 10, 0};
    renderShadowsForLight(scene.get(), PASS_LIGHT, false, 0);
    EXPECT_EQ(zone.neighbourMark, 1);
    EXPECT_EQ(linked.neighbourMark, 0);
}

// At level 0 shadows are stencil volumes. With the range cut to 2, the 1 + 4 = 5 rule alone
// decides in the main scene: 4.9 casts and 5.1 does not.
TEST_F(LightShadowPass, VolumesReachRadiusPlus4OrTheRangeAnd6InSecondaryScenes)
{
    level(*scene, 0);
    dev->lights[PASS_LIGHT].range = 2;
    MeshObject& nearOne = addAdded(*scene, 0, {0, 10 - 4.9f, 0});  // 4.9 < 1 + 4, beyond the range
    MeshObject& farOne = addAdded(*scene, 1, {0, 10 - 5.1f, 0});
    EXPECT_EQ(renderShadowsForLight(scene.get(), PASS_LIGHT, true, 0), 1);
    EXPECT_EQ(nearOne.neighbourMark, 1);
    EXPECT_EQ(farOne.neighbourMark, 0);
    EXPECT_EQ(preset(), 21);  // the light draws where the stencil is 0
    EXPECT_EQ(scene->stencilCleared, 0);

    // In a secondary scene 6 stands for the range: at 5.5 (radius 0.5) nothing casts there.
    scene->addedCount = 0;
    SceneContext& other = addSecondary();
    // The range is raised far past the object, so a result of 0 can't be put down to a short
    // range.
    dev->lights[PASS_LIGHT].range = 50;
    // At 6.5 from the light the object lies past both 0.5 + 4 = 4.5 and 6, and does not cast
    // although the range is 50. Moved to 4.4 it falls under 4.5 and does.
    addAdded(other, 0, {0, 10 - 6.5f, 0}, 0.5f);
    EXPECT_EQ(renderShadowsForLight(scene.get(), PASS_LIGHT, true, 0), 0);
    place(otherObjects[0], {0, 10 - 4.4f, 0});
    EXPECT_EQ(renderShadowsForLight(scene.get(), PASS_LIGHT, true, 0), 1);
}

// The same call is made twice, first with an empty scene and then with one caster. The size goes
// out under the name stored in the scene, to a registered effect that receives lights, and only
// when something was cast.
TEST_F(LightShadowPass, TheMapSizeIsBroadcastOnlyAfterACaster)
{
    std::strcpy(scene->shadowMapSizeName, "SMSIZE");
    EffectBuffer* script = probes->make();
    script->receivesLights = 1;
    scene->registeredEffects[0] = script;
    EXPECT_EQ(renderShadowsForLight(scene.get(), PASS_LIGHT, true, 0), 0);
    EXPECT_EQ(preset(), 20);
    EXPECT_FALSE(wasSent(*script, "SMSIZE"));
    // A caster under the light (y grows downwards), in face 3's view.
    addAdded(*scene, 0, {0, 13, 0});
    EXPECT_EQ(renderShadowsForLight(scene.get(), PASS_LIGHT, true, 0), 1);
    EXPECT_EQ(constantOf(*script, "SMSIZE")[0], 128);
    EXPECT_EQ(preset(), 20);
    EXPECT_EQ(dev->stageSlots[3], scene->shadowMapTarget - 3);
    EXPECT_EQ(scene->shadowRenderTarget, 50055);  // details 0: surfaces 17-20
    // The script effect was made by the probes, so the slot is emptied before the scene is torn
    // down.
    scene->registeredEffects[0] = nullptr;
}

// The scene holds no objects, so the draws counted are the composing of the probe alone: none at
// level 1, one for each of the four face buffers at level 2. The view angle and aspect end on the
// face values at both levels, even where nothing was composed.
TEST_F(LightShadowPass, TheProbeIsComposedOnlyAboveLevel1)
{
    scene->probeEffect = probes->make();
    for (int32_t k = 0; k < 4; ++k) scene->probeFaceBuffers[k] = &buffers[size_t(12 + k)];
    scene->fourtyProbeTarget = 50040;
    for (int32_t n : {1, 2}) {
        SCOPED_TRACE(n);
        level(*scene, n);
        dev->drawCalls = 0;
        renderShadowsForLight(scene.get(), PASS_LIGHT, true, 0);
        EXPECT_EQ(dev->drawCalls, n == 2 ? 4 : 0);  // the four face meshes into the probe
        EXPECT_FLOAT_EQ(scene->fourtyAngle, fourtyFaceAngle);
        EXPECT_FLOAT_EQ(scene->fourtyAspect, 1);
    }
    scene->probeEffect = nullptr;
    for (EffectBuffer*& b : scene->probeFaceBuffers) b = nullptr;
}

// A directional light has no slot of its own, so it takes the one lightCounter points at, here 7.
// It is placed against its direction: for (0, -1, 0) that gives y = 160.
TEST_F(LightShadowPass, TheDirectionalFormTakesTheNextSlotAndWritesOnlyItsMapsMarks)
{
    level(*scene, 1);
    dev->lightCounter = 7;
    // The object's first zone light must be the sun here; addAdded fills in the point light.
    addAdded(*scene, 0, {0, 1, 0}).zoneLights[0] = LIGHT_SUN;
    const Vec3 down{0, -1, 0};
    const int32_t stage1 = dev->stageSlots[1];
    EXPECT_EQ(renderShadowsDirectional(scene.get(), down, {1, 1, 1}, true, 1), 1);
    EXPECT_NEAR(dev->lights[7].position.y, 160, 1e-3);
    EXPECT_FLOAT_EQ(dev->lights[7].range, 1000);
    EXPECT_FLOAT_EQ(dev->lights[7].attenuation, 0);
    EXPECT_EQ(dev->drawCalls, 2);  // the caster, and its receiver in the map's own marks
    EXPECT_EQ(dev->stageSlots[1], stage1);  // one map: nothing on the other stages
    // A counter equal to the slot count means no slot is free, and the pass gives up with 0
    // although the caster is still there.
    dev->lightCounter = LIGHT_SLOT_COUNT;
    EXPECT_EQ(renderShadowsDirectional(scene.get(), down, {1, 1, 1}, true, 1), 0);
}

// Each pair of objects straddles its limit by 0.1: world objects at 10.9 and 11.1 around 10 + 1,
// added ones at 16.9 and 17.1 around 16 + 1. One of each kind is lit, which makes the two draws.
TEST_F(PointLightPass, WithoutShadowsTheBasicEffectsLightWhatIsInReach)
{
    // Range 20, attenuation 0: world objects within 10 + radius, added within 16 + radius, and
    // their position within min(4.9 / A, 20) + radius = 21.
    addWorld(0, {0, 10 - 10.9f, 0});
    addWorld(1, {0, 10 - 11.1f, 0});
    addAdded(*scene, 0, {0, 10 - 16.9f, 0});
    addAdded(*scene, 1, {0, 10 - 17.1f, 0});
    renderPointLightPass(scene.get(), PASS_LIGHT, false);
    EXPECT_EQ(worldObjects[0].neighbourMark, 1);
    EXPECT_EQ(worldObjects[1].neighbourMark, 0);
    EXPECT_EQ(addedObjects[0].neighbourMark, 1);
    EXPECT_EQ(addedObjects[1].neighbourMark, 0);
    EXPECT_EQ(dev->drawCalls, 2);
    EXPECT_EQ(slot(ROLE_LIGHT_PASS_EFFECT), slot(EFFECT_SCRIPT_BUMPWO_BASIC));
    EXPECT_EQ(count("ClearRenderTargetView"), 0);
    EXPECT_EQ(preset(), 20);
    EXPECT_EQ(constantOf(*slot(EFFECT_SCRIPT_BUMPWO_BASIC), "Light")[1], 10);

    // Attenuation 0.5: the position must lie within 4.9 / 0.5 + radius = 10.6.
    dev->lights[PASS_LIGHT].attenuation = 0.5f;
    // Both distances are inside the 16 + 0.8 = 16.8 reach of added objects, so the attenuation
    // limit 9.8 + 0.8 = 10.6 alone separates them.
    for (auto [at, drawn] : {std::pair{10.5f, 1}, {10.7f, 0}}) {
        scene->worldCount = 0;
        scene->addedCount = 0;
        addAdded(*scene, 0, {0, 10 - at, 0}, 0.8f);
        dev->drawCalls = 0;
        renderPointLightPass(scene.get(), PASS_LIGHT, false);
        EXPECT_EQ(dev->drawCalls, drawn) << at;
    }
}

// State 2 takes part in the shadow step but gets neither a mark nor a lit draw. Volumes are not
// counted in drawCalls, which is why the count stays 0 although the stencil was written; after the
// switch to state 1 the single call is the lit draw.
TEST_F(PointLightPass, StateByte2CastsButIsNotLit)
{
    level(*scene, 0);
    addAdded(*scene, 0, {0, 8, 0});
    scene->objectFlagsA[0] = 2;
    renderPointLightPass(scene.get(), PASS_LIGHT, true);
    EXPECT_EQ(scene->stencilCleared, 0);  // its volume was drawn
    EXPECT_EQ(preset(), 20);
    EXPECT_EQ(addedObjects[0].neighbourMark, 0);
    EXPECT_EQ(dev->drawCalls, 0);
    scene->objectFlagsA[0] = 1;
    renderPointLightPass(scene.get(), PASS_LIGHT, true);
    EXPECT_EQ(dev->drawCalls, 1);
}

// Draw order -1 goes first and 1 last, and the objects with order 0 are sorted between them by
// falling distance from the camera at (0, 5, -20). Objects 0 and 1 share a position, so only their
// order value parts them. Object 2 is about 31.6 from the light, beyond its range, and is still
// listed: the list is not cut to what the light reaches.
TEST_F(PointLightPass, TheDrawListHoldsFirstLastAndFarthestFirst)
{
    addAdded(*scene, 0, {0, 0, 0}).drawOrder = 1;
    addAdded(*scene, 1, {0, 0, 0}).drawOrder = 0;    // 20.6 from the camera
    addAdded(*scene, 2, {0, 0, 30}).drawOrder = 0;   // 50.2
    addAdded(*scene, 3, {0, 0, 10}).drawOrder = -1;
    addAdded(*scene, 4, {0, 0, 5}).drawOrder = 0;    // 25.5
    renderPointLightPass(scene.get(), PASS_LIGHT, false);
    ASSERT_EQ(scene->drawListCount, 5);
    const int32_t order[5] = {3, 2, 4, 1, 0};
    for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(scene->drawList[k].index, order[k]) << k;
}

// The marker stands for a selection the pass did not touch. Levels 0 and 1 leave it in place,
// while levels 2 and 3 end on the basic and the soft column.
TEST_F(PointLightPass, TheColumnLeftByEachLevelAndTheProbeOnlyAboveLevel1)
{
    EffectBuffer* marker = probes->make();
    EffectBuffer* probe = probes->make();
    scene->probeEffect = probe;
    scene->fourtyProbeTarget = 50040;
    struct Case {
        int32_t level;
        EffectBuffer* left;
    };
    // The levels rise on purpose of the last check: stageSlots is not reset between rounds, so a
    // probe bound at level 2 could still be seen by a lower level run after it.
    for (const Case c : {Case{0, marker}, {1, marker}, {2, slot(EFFECT_SCRIPT_BUMPWO_BASIC)},
                         {3, slot(EFFECT_SCRIPT_BUMPWO_FOURTY_SOFT)}}) {
        SCOPED_TRACE(c.level);
        level(*scene, c.level);
        scene->builtinEffects[ROLE_LIGHT_PASS_EFFECT] = marker;
        renderPointLightPass(scene.get(), PASS_LIGHT, true);
        EXPECT_EQ(slot(ROLE_LIGHT_PASS_EFFECT), c.left);
        EXPECT_EQ(slot(ROLE_RECEIVER_EFFECT), slot(SHADOWMAPPING1));
        EXPECT_FLOAT_EQ(scene->fourtyAngle, fourtyFaceAngle);
        EXPECT_EQ(dev->stageSlots[0] == devSecondaryIndex(50040), c.level >= 2);
    }
    scene->probeEffect = nullptr;
}

// The override selects the level 3 column although both scenes are at level 2. The secondary scene
// ends up pointing at the main scene's effect, and the stored levels still read 2 afterwards.
TEST_F(PointLightPass, AnOverrideRunsOnePassAtItsLevelInEveryScene)
{
    SceneContext& other = addSecondary();
    scene->lightingLevelOverride = 3;
    renderPointLightPass(scene.get(), PASS_LIGHT, true);
    EXPECT_EQ(slot(ROLE_LIGHT_PASS_EFFECT), slot(EFFECT_SCRIPT_BUMPWO_FOURTY_SOFT));
    EXPECT_EQ(other.builtinEffects[ROLE_LIGHT_PASS_EFFECT], slot(EFFECT_SCRIPT_BUMPWO_FOURTY_SOFT));
    EXPECT_EQ(scene->lightingLevelCopyB, 2);
    EXPECT_EQ(other.lightingLevelCopyB, 2);
}

// Limiting the casters to one object does not limit the receivers: all three objects are still
// marked and lit. Lifting the limit with -1 must therefore raise the count above 8.
TEST_F(PointLightPass, OnlyTheShadowOnlyObjectCastsAndASecondarySceneDrawsItsOwn)
{
    level(*scene, 1);
    addAdded(*scene, 0, {0, 13, 0});
    addAdded(*scene, 1, {1, 13, 0});
    SceneContext& other = addSecondary();
    addAdded(other, 0, {0, 14, 0});
    scene->shadowOnlyObject = 1;
    dev->drawCalls = 0;
    renderPointLightPass(scene.get(), PASS_LIGHT, true);
    // Object 1 alone casts, into map 3 (below the light) and map 2 (its sphere reaches behind that
    // map's origin plane); then the marks of the three receivers and the three lit draws.
    EXPECT_EQ(dev->drawCalls, 2 + 3 + 3);
    scene->shadowOnlyObject = -1;
    dev->drawCalls = 0;
    renderPointLightPass(scene.get(), PASS_LIGHT, true);
    EXPECT_GT(dev->drawCalls, 2 + 3 + 3);  // object 0 and the secondary scene's object cast too

    // The secondary scene drawing for itself reaches none of the main scene's objects.
    other.sceneView = scene->sceneView;
    std::copy_n(scene->builtinEffects, BUILTIN_EFFECT_SLOTS, other.builtinEffects);
    level(other, 2);
    dev->drawCalls = 0;
    renderPointLightPass(&other, PASS_LIGHT, false);
    EXPECT_EQ(dev->drawCalls, 1);
    EXPECT_EQ(addedObjects[0].neighbourMark, 1);  // untouched since the main scene's pass
}

// The spot map pass swaps its own effect into the light role and puts the basic one back at the
// end, so the constants have to be looked up on the spot map effect and not through the role.
TEST_F(SpotPasses, AnUnshadowedSpotMapProjectsItsTextureFromThe135DegreeView)
{
    addAdded(*scene, 0, {0, 5, 0});
    const Vec3 down{0, -1, 0};
    renderSpotMapPass(scene.get(), PASS_LIGHT, down, false, 42);
    EXPECT_EQ(drawingPhase, -3);
    EXPECT_EQ(dev->stageSlots[1], 42);
    EXPECT_TRUE(wasSent(*slot(EFFECT_SCRIPT_BUMPWO_SPM), "Light"));
    EXPECT_FALSE(wasSent(*slot(EFFECT_SCRIPT_BUMPWO_BASIC), "Light"));
    EXPECT_EQ(slot(ROLE_LIGHT_PASS_EFFECT), slot(EFFECT_SCRIPT_BUMPWO_BASIC));  // back after the pass
    // REF: the view from the light along the direction with the 135-degree projection.
    Mat4 view, expected;
    mat4Identity(view);
    mat4ViewFromDir(view, {0, 10, 0}, down, 0.0f);
    // devSetFov overwrites the device's projection, so it is saved and put back once the expected
    // matrix has been formed. The product is view times projection, in that order.
    const Mat4 kept = dev->projection;
    devSetFov(*dev, 135);
    devSetView(*dev, view);
    mat4Multiply(expected, dev->view, dev->projection);
    dev->projection = kept;
    const std::vector<float> ref = constantOf(*slot(EFFECT_SCRIPT_BUMPWO_SPM), "REF");
    ASSERT_EQ(ref.size(), 16u);
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(ref[size_t(k)], expected.m[k], 1e-5) << k;
}

// At these levels a spot light draws with whatever effect the role already holds, hence the marker
// receives the light, and the role ends on the basic effect. A spot map brings its own effect even
// here.
TEST_F(SpotPasses, AtLevels0And1ASpotLightKeepsTheSelectionsAndASpotMapTakesSpm)
{
    addAdded(*scene, 0, {0, 5, 0});
    EffectBuffer* marker = probes->make();
    for (int32_t n : {0, 1}) {
        SCOPED_TRACE(n);
        level(*scene, n);
        scene->builtinEffects[ROLE_LIGHT_PASS_EFFECT] = marker;
        renderSpotLightPass(scene.get(), PASS_LIGHT, {0, -1, 0}, true);
        EXPECT_EQ(drawingPhase, -2);
        EXPECT_TRUE(wasSent(*marker, "Light"));
        EXPECT_EQ(slot(ROLE_LIGHT_PASS_EFFECT), slot(EFFECT_SCRIPT_BUMPWO_BASIC));
        renderSpotMapPass(scene.get(), PASS_LIGHT, {0, -1, 0}, true, 5);
        EXPECT_TRUE(wasSent(*slot(EFFECT_SCRIPT_BUMPWO_SPM), "Light"));
    }
    // The spot columns leave the A, D and environment selections empty.
    for (LightPassColumn c : {LIGHT_COLUMN_SPOT, LIGHT_COLUMN_SPOT_SOFT, LIGHT_COLUMN_SPM, LIGHT_COLUMN_SPOTM,
                              LIGHT_COLUMN_SPOTM_SOFT}) {
        // The columns are selected directly, without a pass, so the slots can be read before
        // anything is put back.
        renderSelectLightColumn(scene.get(), c);
        for (int32_t role : {ROLE_LIGHT_PASS_EFFECT_A, ROLE_LIGHT_PASS_MORPH_EFFECT_A, ROLE_LIGHT_PASS_EFFECT_D,
                             ROLE_LIGHT_PASS_MORPH_EFFECT_D, ROLE_ENV_MAP_EFFECT, ROLE_ENV_MAP_MORPH_EFFECT})
            EXPECT_EQ(slot(role), nullptr) << c << " " << role;
        EXPECT_NE(slot(ROLE_LIGHT_PASS_EFFECT), nullptr);
    }
}

// The object form takes its direction from the second row of the world matrix, times the sign.
// With the row (0, -1, 0), sign 1 must give the same REF as passing (0, -1, 0), and sign -1 the
// same as (0, 1, 0).
TEST_F(SpotPasses, TheObjectsAxisSignAndTheSpotContextsMarked)
{
    MeshObject holder;
    mat4Identity(holder.worldMatrix);
    holder.worldMatrix.m[4] = 0;
    holder.worldMatrix.m[5] = -1;  // second row: down
    EffectBuffer& spm = *slot(EFFECT_SCRIPT_BUMPWO_SPM);
    std::vector<float> refs[3];
    renderSpotMapFromObject(scene.get(), PASS_LIGHT, holder, 1, false, 0);
    refs[0] = constantOf(spm, "REF");
    renderSpotMapPass(scene.get(), PASS_LIGHT, {0, -1, 0}, false, 0);
    refs[1] = constantOf(spm, "REF");
    renderSpotMapFromObject(scene.get(), PASS_LIGHT, holder, -1, false, 0);
    refs[2] = constantOf(spm, "REF");
    EXPECT_EQ(refs[0], refs[1]);
    EXPECT_NE(refs[2], refs[1]);
    renderSpotMapPass(scene.get(), PASS_LIGHT, {0, 1, 0}, false, 0);
    EXPECT_EQ(constantOf(spm, "REF"), refs[2]);

    // An added object's spot-mapping context is marked and lit; a material's alone is not.
    EffectBuffer* own = probes->make();
    EffectBuffer* material = probes->make();
    scene->registeredEffects[0] = own;
    scene->registeredEffects[1] = material;
    objectSetEffect(&addAdded(*scene, 0, {0, 5, 0}), OBJECT_EFFECT_LIGHT_SPOT_MAPPING, own);
    MeshObject record;
    objectSetEffect(&record, OBJECT_EFFECT_LIGHT_SPOT_MAPPING, material);
    scene->materialContexts[3] = &record;
    renderSpotMapPass(scene.get(), PASS_LIGHT, {0, -1, 0}, false, 0);
    EXPECT_EQ(own->spotContextMark, 1);
    EXPECT_EQ(material->spotContextMark, 0);
    EXPECT_TRUE(wasSent(*own, "Light"));
    EXPECT_FALSE(wasSent(*material, "Light"));
    // The record is local to the test body and is destroyed before TearDown runs, so the scene
    // must let go of it here.
    scene->materialContexts[3] = nullptr;
    scene->registeredEffects[0] = scene->registeredEffects[1] = nullptr;
}

}  // namespace
