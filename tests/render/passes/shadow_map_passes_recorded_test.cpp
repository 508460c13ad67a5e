// The scene's and the single lights' shadow-map passes on the recording double: what is cleared and
// when, the sun map's width, the frozen map, the surfaces by precision, the face constants, which
// objects cast (radius shortcut, holders, no-shadow, ordinals, listed objects, light range, half
// distance, the only object, the camera's object, skinned objects) and which receive.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "device/render_device.h"
#include "device/textures/render_targets.h"
#include "device/view_matrices.h"
#include "device_test_support.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "../passes_test_support.h"
#include "render/passes/shadows/light_shadow_maps.h"
#include "render/passes/shadows/scene_shadow_maps.h"
#include "render/passes/shadows/shadow_pass_support.h"
#include "scene/bones/bone_tree.h"
#include "scene/builtin_effects.h"
#include "scene/render_hooks.h"
#include "scene/lighting/light_assignment.h"
#include "scene/vec_ops.h"

namespace {

// Side of the square surfaces built in SetUp; the tests read it back as shadowMapOneSize and
// shadowMapFourtySize.
constexpr int32_t SURFACE_SIDE = 128;
// Index of the light that SetUp puts at (0, 10, 0) with range 50. An object belongs to it when
// this number stands in its zoneLights.
constexpr int32_t MAP_LIGHT = 3;

// Fixture with a small scene on the recording device. A test fills object slots with addAdded and
// addWorld, changes a few fields, runs a pass, then compares the pass result, the device's draw
// counter, the call log and the constants sent to the probe effects. The scene holds plain
// pointers into the arrays below, so objects can still be changed between two passes.
class ShadowMapPasses : public RecordedDevice {
protected:
    void SetUp() override
    {
        RecordedDevice::SetUp();
        // Surfaces 8 to 20 cover every target the tests expect: one for the sun map (50046) and
        // three sets of four for the face maps, starting at 50047, 50051 and 50055.
        for (int32_t i = 8; i <= 20; ++i) ASSERT_TRUE(devSetupSecondary(*dev, i, SURFACE_SIDE, SURFACE_SIDE));
        probes = std::make_unique<ProbeEffects>(*dev);
        scene = makeSceneRecord(*dev);
        SceneContext& s = *scene;
        s.currentClone = -1;
        s.lodDistance = -1;
        // At level 2 the sun pass draws casters and no receivers, so draw counts equal caster
        // counts. Tests about receivers switch to level 1.
        s.lightingLevel = 2;
        s.zfarShadowDistance = 100;
        s.fourtyAngle = 135;
        s.fourtyAspect = 1;
        // -1 means no restriction; an object index here would stop the other objects from casting.
        s.shadowOnlyObject = -1;
        s.cameraEye = {0, 5, -20};
        s.cameraTarget = {0, 0, 0};
        s.sunDirection = sv::unit({0.2f, -1.0f, 0.3f});
        for (int32_t k : {int32_t(SHADOWZBUFFER), int32_t(SHADOWZBUFFER_MORPH), int32_t(SHADOWZBUFFER_TREE),
                          ROLE_RECEIVER_EFFECT, ROLE_RECEIVER_MORPH_EFFECT, ROLE_RECEIVER_TREE_EFFECT,
                          int32_t(EFFECT_SCRIPT_SHADER_POINTCLOUD_SHADOWS), int32_t(EFFECT_SCRIPT_SHADER_POINTCLOUD_SM1),
                          int32_t(EFFECT_SCRIPT_SHADER_POINTCLOUD_SM4)})
            s.builtinEffects[k] = probes->make();
        mat4ViewFromDir(cameraView, s.cameraEye, sv::sub(s.cameraTarget, s.cameraEye), 0.0f);
        devSetView(*dev, cameraView);
        devSetLight(MAP_LIGHT, {0, 10, 0}, 50);
        for (EffectBuffer& b : buffers) b.vertexCount = 3;
        // Building the device and effects may already have drawn and logged, so both records start
        // empty for the test body.
        dev->drawCalls = 0;
        log.clear();
    }
    void TearDown() override
    {
        // Teardown runs against the order of construction: the scene points at effects that came
        // from probes, and probes was built on the device that the base class releases last.
        listFreeAllNodes(casters);
        scene.reset();
        probes.reset();
        RecordedDevice::TearDown();
    }
    void devSetLight(int32_t n, Vec3 p, float range)
    {
        dev->lights[n].position = p;
        dev->lights[n].range = range;
    }
    // Writes the position twice, as the matrix translation (elements 12 to 14) and as the position
    // field. Move objects through here so that the two agree.
    static void place(MeshObject& o, Vec3 p)
    {
        mat4Identity(o.worldMatrix);
        o.worldMatrix.m[12] = p.x;
        o.worldMatrix.m[13] = p.y;
        o.worldMatrix.m[14] = p.z;
        o.position = p;
    }
    // Fills added-object slot j (0 to 7) with an object that casts for the sun: its first light is
    // the sun and it has no holder. Calling it again for the same slot resets the fields written
    // here but leaves others, such as renderFlags1 and morphKeyCount, as the test last set them.
    MeshObject& addAdded(int32_t j, Vec3 p, float radius = 1)
    {
        MeshObject& o = addedObjects[size_t(j)];
        place(o, p);
        o.boundingRadius = radius;
        o.noLodDraw = -1;
        o.shadowMode = 1;
        o.nearView = 1;
        o.worldUnder = -1;
        o.zoneLights[0] = LIGHT_SUN;
        o.zoneLights[1] = o.zoneLights[2] = -1;
        scene->addedObjects[j] = &o;
        scene->addedBuffers[j] = &buffers[size_t(j)];
        scene->objectFlagsA[j] = 1;
        // The count only grows, so slots can be filled in any order or refilled.
        scene->addedCount = std::max(scene->addedCount, j + 1);
        return o;
    }
    // Fills world-object slot i (0 to 7) and marks it visible through zoneMark. It sets no
    // zoneLights, so a test that uses the object as a holder must set them itself.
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
        scene->worldBuffers[i] = &worldBuffers[size_t(i)];
        worldBuffers[size_t(i)].vertexCount = 3;
        scene->worldObjectLocked[i] = 1;
        scene->objectFlagsB[i] = 1;
        scene->worldCount = std::max(scene->worldCount, i + 1);
        return o;
    }
    // Runs the sun pass with ordinal 0, which matches the sun that addAdded stores in
    // zoneLights[0].
    int32_t sunPass() { return renderShadowMapPass(scene.get(), 0, cameraView, &casters, LIGHT_SUN, scene->sunDirection, 13); }
    // Counts clears to white, the colour clear of a shadow map; depth and stencil clears are
    // logged under another name and are not included.
    int32_t clears() const { return count("ClearRenderTargetView(1, 1, 1, 1)"); }
    EffectBuffer& slot(int32_t k) { return *scene->builtinEffects[k]; }

    std::unique_ptr<ProbeEffects> probes;
    SceneRecord scene;
    Mat4 cameraView;
    IntList casters;
    std::array<MeshObject, 8> addedObjects, worldObjects;
    std::array<EffectBuffer, 8> buffers, worldBuffers;
};

TEST_F(ShadowMapPasses, NothingToCastClearsTheSunMapOnceAndDrawsNoReceivers)
{
    scene->lightingLevel = 1;
    // A dirty flag says that the surface holds something from an earlier draw. The first pass
    // clears it and drops the flag, so the second pass has nothing to wipe.
    scene->shadowMapDirty[0] = 1;
    EXPECT_EQ(sunPass(), 0);
    EXPECT_EQ(clears(), 1);
    EXPECT_EQ(dev->drawCalls, 0);
    EXPECT_EQ(count("ClearDepthStencilView(2"), 0);  // no stencil marks
    EXPECT_EQ(scene->shadowRenderTarget, 50046);
    // A surface n is kept as -(n + 1): target 50046 is surface 8, hence -9 here and in the stage
    // slot checks.
    EXPECT_EQ(scene->shadowMapTarget, -9);
    EXPECT_EQ(scene->shadowMapOneSize, SURFACE_SIDE);
    log.clear();
    EXPECT_EQ(sunPass(), 0);
    EXPECT_EQ(clears(), 0);  // nothing was drawn into it since
}

TEST_F(ShadowMapPasses, SunMapWidthFromTheFarDistanceWithinItsBounds)
{
    struct Case {
        float far, forced, width;
    };
    // A far distance of 10 is raised to the lower bound 16, 20 gives 24, and 100 and 5000 both
    // stop at 40. A forced distance replaces the result and may pass the upper bound, as 1000
    // does.
    for (const Case c : {Case{10, 0, 16}, {20, 0, 24}, {100, 0, 40}, {100, 1000, 1000}, {5000, 0, 40}}) {
        SCOPED_TRACE(c.far);
        scene->zfarShadowDistance = c.far;
        scene->forcedShadowMapDistance = c.forced;
        sunPass();
        EXPECT_FLOAT_EQ(scene->shadowOrthoSize, c.width);
        EXPECT_FLOAT_EQ(scene->shadowRange, 1000);
    }
    // The map looks along the sun from daylightDistance before the camera target.
    const Vec3 o = scene->shadowOrigin;
    // The camera target is the world origin, so the expected point is just -160 times the unit sun
    // direction. With its y near -0.94, the map origin lies about 150.5 up.
    EXPECT_NEAR(o.x, -160 * scene->sunDirection.x, 1e-3);
    EXPECT_NEAR(o.y, -160 * scene->sunDirection.y, 1e-3);
}

TEST_F(ShadowMapPasses, AFrozenSunMapIsKeptAsItWas)
{
    addAdded(0, {0, 0, 0});
    scene->exteriorShadowsFrozen = 1;
    // While frozen, the pass returns this stored result and restores the far distance from
    // savedShadowFarDistance. The dirty flag is set as well, to show that freezing also holds back
    // the clear.
    scene->lastSunShadowResult = 1;
    scene->savedShadowFarDistance = 55;
    scene->shadowMapDirty[0] = 1;
    scene->shadowOrthoSize = 30;
    mat4Identity(scene->sunShadowView);
    EXPECT_EQ(sunPass(), 1);
    EXPECT_EQ(dev->drawCalls, 0);
    EXPECT_EQ(clears(), 0);
    EXPECT_FLOAT_EQ(scene->zfarShadowDistance, 55);
    EXPECT_EQ(dev->stageSlots[0], -9);
    // The one-map constants went out again (REF on the lit effects is sent by the one-map matrix).
    scene->exteriorShadowsFrozen = 0;
    EXPECT_EQ(sunPass(), 1);
    EXPECT_EQ(dev->drawCalls, 1);
}

TEST_F(ShadowMapPasses, SurfacesByTheScenePrecisionAndTheLightPrecision)
{
    struct Case {
        int32_t scene, light, sunTarget, faceTarget;
    };
    // At scene precision 0 the light's precision picks the face set: 0, 1 and 2 give 50047, 50051
    // and 50055, while the sun stays on 50046. At 1 the sun moves to 50051 and a light precision
    // of 5 gives 50055. At 2 the faces use 50055 whatever light value is listed, and scene value 7
    // puts both on 50051.
    for (const Case c : {Case{0, 0, 50046, 50047}, {0, 1, 50046, 50051}, {0, 2, 50046, 50055}, {1, 0, 50051, 50051},
                         {1, 5, 50051, 50055}, {2, 0, 50051, 50055}, {2, 1, 50051, 50055}, {7, 1, 50051, 50051}}) {
        SCOPED_TRACE(testing::Message() << c.scene << " " << c.light);
        scene->shadowMapPrecision = c.scene;
        scene->lightShadowPrecision[MAP_LIGHT] = c.light;
        sunPass();
        // The sun and face passes write the same target fields, so the sun's values must be
        // checked before the face pass replaces them.
        EXPECT_EQ(scene->shadowRenderTarget, c.sunTarget);
        EXPECT_EQ(scene->shadowMapTarget, devSecondaryIndex(c.sunTarget));
        renderSceneFaceMapPass(scene.get(), 1, 0, cameraView, &casters, MAP_LIGHT, {0, -1, 0});
        EXPECT_EQ(scene->shadowRenderTarget, c.faceTarget);
        EXPECT_EQ(scene->shadowMapTarget, devSecondaryIndex(c.faceTarget));
        EXPECT_EQ(scene->shadowMapFourtySize, SURFACE_SIDE);
    }
    // Another light precision at scene precision 0 keeps the previous surfaces.
    scene->shadowMapPrecision = 0;
    // The last row of the table left 50051 behind, so this call first moves the faces to 50055.
    // The final check can then tell a kept surface from a reset one.
    scene->lightShadowPrecision[MAP_LIGHT] = 2;
    renderSceneFaceMapPass(scene.get(), 0, 0, cameraView, &casters, MAP_LIGHT, {0, -1, 0});
    scene->lightShadowPrecision[MAP_LIGHT] = 9;
    renderSceneFaceMapPass(scene.get(), 0, 0, cameraView, &casters, MAP_LIGHT, {0, -1, 0});
    EXPECT_EQ(scene->shadowRenderTarget, 50055);
}

TEST_F(ShadowMapPasses, FaceTwoAtLevelOneSendsRef3AndKeepsItsMatrix)
{
    scene->lightingLevel = 1;
    scene->hasPointClouds = 1;
    renderSceneFaceMapPass(scene.get(), 2, 0, cameraView, &casters, MAP_LIGHT, {0, -1, 0});
    for (int32_t k : {ROLE_RECEIVER_EFFECT, ROLE_RECEIVER_MORPH_EFFECT, ROLE_RECEIVER_TREE_EFFECT}) {
        // Constant names count from one: face 2 sends REF3 and stores its matrix in
        // faceMapViewProj[2].
        EXPECT_TRUE(wasSent(slot(k), "REF3")) << k;
        EXPECT_FALSE(wasSent(slot(k), "REF1")) << k;
        EXPECT_TRUE(wasSent(slot(k), "LIGHTPOS")) << k;
    }
    EXPECT_TRUE(wasSent(slot(SHADOWZBUFFER), "VIEWPROJ"));
    EXPECT_EQ(constantOf(slot(ROLE_RECEIVER_EFFECT), "REF3"),
              std::vector<float>(scene->faceMapViewProj[2].m, scene->faceMapViewProj[2].m + 16));
    EXPECT_TRUE(wasSent(slot(EFFECT_SCRIPT_SHADER_POINTCLOUD_SM4), "REF3"));
    EXPECT_EQ(constantOf(slot(SHADOWZBUFFER), "LIGHTPOS")[1], 10);  // the light's position
    EXPECT_EQ(scene->shadowRenderTarget, 50047);
    // Each face draws into its own surface of the set, so face 2 lands on the third one, 50049.
    EXPECT_EQ(dev->currentTarget, 50047 + 2);
}

TEST_F(ShadowMapPasses, RadiusShortcutHoldersAndMorphingObjectsInTheSunMap)
{
    MeshObject& holder = addWorld(0, {20, 0, 0});
    holder.zoneMark = 0;  // not visible
    holder.zoneLights[0] = LIGHT_SUN;
    struct Case {
        float radius;
        int32_t keys;
        bool water;
        int32_t draws;
    };
    // The holder is hidden, so the object needs another reason to cast. Radius 40 is enough and 30
    // is not; a morph key cancels the radius shortcut even at 40; and under a water holder (flag 2
    // with a plane) radius 30 casts again.
    for (const Case c : {Case{40, 0, false, 1}, {30, 0, false, 0}, {40, 1, false, 0}, {30, 0, true, 1}}) {
        SCOPED_TRACE(testing::Message() << c.radius << " " << c.keys << " " << c.water);
        MeshObject& o = addAdded(0, {0, 0, 0}, c.radius);
        // addAdded has just reset worldUnder to -1, so the object is tied to its holder again in
        // every round.
        o.worldUnder = 0;
        o.morphKeyCount = c.keys;
        holder.renderFlags0 = c.water ? 2 : 0;
        holder.planeCount = c.water ? 1 : 0;
        dev->drawCalls = 0;
        EXPECT_EQ(sunPass(), c.draws);
        EXPECT_EQ(dev->drawCalls, c.draws);
    }
}

TEST_F(ShadowMapPasses, NoShadowObjectsStillReceiveAtLevelOne)
{
    scene->lightingLevel = 1;
    addAdded(0, {0, 0, 0});
    // Render flag 8 stops an object from casting but not from receiving, so this one adds a
    // receiver draw and no caster draw.
    addAdded(1, {2, 0, 0}).renderFlags1 = 8;
    addAdded(2, {2, 0, 2}).shadowMode = 0;  // casts and receives nothing
    EXPECT_EQ(sunPass(), 1);
    EXPECT_EQ(dev->drawCalls, 1 + 2);  // one caster, two receivers
    EXPECT_EQ(scene->stencilCleared, 1);
    EXPECT_EQ(dev->stageSlots[0], -9);
    EXPECT_TRUE(wasSent(slot(ROLE_RECEIVER_EFFECT), "REF"));
    EXPECT_EQ(constantOf(slot(ROLE_RECEIVER_EFFECT), "REF"),
              std::vector<float>(scene->shadowViewProj.m, scene->shadowViewProj.m + 16));
    // The stencil is cleared once for the frame's marks.
    log.clear();
    sunPass();
    EXPECT_EQ(count("ClearDepthStencilView(2"), 0);
}

TEST_F(ShadowMapPasses, OrdinalsPickTheStoredLightWithMultiLightShadows)
{
    scene->multiLightShadows = 1;
    MeshObject& o = addAdded(0, {0, 0, 0});
    o.zoneLights[0] = 3;
    o.zoneLights[1] = LIGHT_SUN;
    o.zoneLights[2] = 5;
    // The ordinal selects the zoneLights entry that must equal the light being rendered. The sun
    // is in entry 1, so ordinals 0 and 2 find other lights, and 7 lies past the three entries and
    // draws nothing.
    for (auto [ordinal, drawn] : {std::pair{0, 0}, {1, 1}, {2, 0}, {7, 0}}) {
        dev->drawCalls = 0;
        EXPECT_EQ(renderShadowMapPass(scene.get(), ordinal, cameraView, &casters, LIGHT_SUN, scene->sunDirection, 13),
                  drawn)
            << ordinal;
    }
}

TEST_F(ShadowMapPasses, ListedWorldObjectsCastOnlyBesideAnotherCaster)
{
    addWorld(0, {0, 0, 0});
    listAppend(casters, 0);
    EXPECT_EQ(sunPass(), 0);
    EXPECT_EQ(dev->drawCalls, 0);
    addAdded(0, {1, 0, 0});
    // The result says whether anything was cast and is not a count: it stays 1 although two
    // objects are drawn.
    EXPECT_EQ(sunPass(), 1);
    EXPECT_EQ(dev->drawCalls, 2);
    // The four-map pass likewise, and it marks the face's surface drawn.
    dev->drawCalls = 0;
    // Cleared by hand so that the 1 checked below must come from this pass.
    scene->faceMapDirty[0] = 0;
    // The added object now belongs to the map light; without that the listed world object would
    // have no other caster beside it.
    addedObjects[0].zoneLights[0] = MAP_LIGHT;
    EXPECT_EQ(renderSceneFaceMapPass(scene.get(), 0, 0, cameraView, &casters, MAP_LIGHT, {0, -1, 0}), 1);
    EXPECT_EQ(dev->drawCalls, 2);
    EXPECT_EQ(scene->faceMapDirty[0], 1);
}

TEST_F(ShadowMapPasses, PointAndSpotMapsKeepAnEmptySurfaceUncleared)
{
    // Flag 1 goes with face 1 of the point light and flag 0 with the spot map. Both are cleared in
    // round 0 and, as nothing is drawn, left alone in round 1.
    scene->lightFaceMapDirty[1] = 1;
    scene->lightFaceMapDirty[0] = 1;
    for (int32_t round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        log.clear();
        EXPECT_EQ(renderPointLightFaceMap(scene.get(), 1, cameraView, MAP_LIGHT, {0, -1, 0}, 0), 0);
        EXPECT_EQ(renderSpotShadowMap(scene.get(), cameraView, MAP_LIGHT, {0, -1, 0}, 0, 0), 0);
        EXPECT_EQ(clears(), round == 0 ? 2 : 0);
    }
    // The shadow pass's renders always clear.
    log.clear();
    renderShadowFaceMap(scene.get(), 1, cameraView, MAP_LIGHT, {0, -1, 0}, 0, 0);
    renderDirectionalShadowMap(scene.get(), cameraView, MAP_LIGHT, {0, -1, 0}, 13, 1);
    EXPECT_EQ(clears(), 2);
    EXPECT_EQ(scene->shadowRenderTarget, 50051);  // details 1: surfaces 13-16
}

TEST_F(ShadowMapPasses, SunFaceMapWidthIsNeverBelow32)
{
    for (float far : {10.0f, 100.0f}) {
        scene->zfarShadowDistance = far;
        renderPointLightFaceMap(scene.get(), 0, cameraView, LIGHT_SUN, scene->sunDirection, 0);
        // The same far distances give the sun pass widths of 16 and 40; this map comes out at 32
        // for both.
        EXPECT_FLOAT_EQ(scene->shadowOrthoSize, 32) << far;
        EXPECT_FLOAT_EQ(scene->shadowRange, 1000);
    }
}

TEST_F(ShadowMapPasses, LightRangeAndHalfDistanceInThePointLightMap)
{
    // Light 3 at (0, 10, 0) with range 50: R = 35.
    struct Case {
        Vec3 at;
        float radius;
        int32_t inRange;
    };
    // The numbers fit half the distance against R plus the radius. Row one is 200 away: 100
    // against 105, in range. Row two is 100 away: 50 against 40, out. Row three is 5 away and well
    // inside.
    const Case cases[] = {{{0, -190, 0}, 70, 1}, {{0, -90, 0}, 5, 0}, {{0, 5, 0}, 5, 1}};
    for (int32_t j = 0; j < 3; ++j) addAdded(j, cases[j].at, cases[j].radius).zoneLights[0] = MAP_LIGHT;
    renderPointLightFaceMap(scene.get(), 0, cameraView, MAP_LIGHT, {0, -1, 0}, 0);
    for (int32_t j = 0; j < 3; ++j) EXPECT_EQ(addedObjects[size_t(j)].inLightRange, cases[j].inRange) << j;

    // World objects at 60 and 80 below the light: half of 60 is within R, half of 80 is not.
    for (auto [distance, drawn] : {std::pair{60.0f, 1}, {80.0f, 0}}) {
        SCOPED_TRACE(distance);
        // Hides the three added objects from the pass, so a draw can come only from the world
        // object. Its zoneMark of 0 leaves the distance as the one thing that can select it.
        scene->addedCount = 0;
        addWorld(0, {0, 10 - distance, 0}).zoneMark = 0;
        dev->drawCalls = 0;
        EXPECT_EQ(renderPointLightFaceMap(scene.get(), 0, cameraView, MAP_LIGHT, {0, -1, 0}, 0), drawn);
        EXPECT_EQ(dev->drawCalls, drawn);
    }
}

TEST_F(ShadowMapPasses, OnlyTheShadowOnlyObjectCasts)
{
    addAdded(0, {0, 0, 0}).zoneLights[0] = MAP_LIGHT;
    addAdded(1, {1, 0, 0}).zoneLights[0] = MAP_LIGHT;
    addWorld(0, {0, -2, 0});
    scene->shadowOnlyObject = 1;
    // The world object lies below the light and object 0 has the right light, yet neither is
    // drawn, because shadowOnlyObject names object 1.
    EXPECT_EQ(renderPointLightFaceMap(scene.get(), 0, cameraView, MAP_LIGHT, {0, -1, 0}, 0), 1);
    EXPECT_EQ(dev->drawCalls, 1);
    EXPECT_EQ(addedObjects[1].neighbourMark, 1);
    EXPECT_EQ(addedObjects[0].neighbourMark, 0);
    scene->objectFlagsA[1] = 0;  // absent: nothing casts at all
    dev->drawCalls = 0;
    EXPECT_EQ(renderPointLightFaceMap(scene.get(), 0, cameraView, MAP_LIGHT, {0, -1, 0}, 0), 0);
    EXPECT_EQ(dev->drawCalls, 0);
}

TEST_F(ShadowMapPasses, TheWorldObjectTheCameraStandsInCasts)
{
    addAdded(0, {0, 0, 0}).zoneLights[0] = MAP_LIGHT;
    MeshObject& room = addWorld(1, {0, 200, 0});  // far from the light: no test selects it
    // Bounds are minimum and maximum pairs for x, y and z. The eye at (0, 5, -20) is inside all
    // three, which is what makes the room cast.
    const float bounds[6] = {-50, 50, -10, 40, -50, 50};
    std::copy_n(bounds, 6, room.worldBounds);
    scene->cameraEye = {0, 5, -20};
    EXPECT_EQ(renderPointLightFaceMap(scene.get(), 0, cameraView, MAP_LIGHT, {0, -1, 0}, 0), 1);
    // One draw for the added object and one for the room.
    EXPECT_EQ(dev->drawCalls, 2);
    // A water object under the camera does not, while water reflections are on.
    room.planeCount = 1;
    room.renderFlags0 = 2;
    dev->drawCalls = 0;
    scene->waterEffect[0] = 1;
    renderPointLightFaceMap(scene.get(), 0, cameraView, MAP_LIGHT, {0, -1, 0}, 0);
    EXPECT_EQ(dev->drawCalls, 1);
}

TEST_F(ShadowMapPasses, SkinnedObjectsWithoutHolderCastOnlyForTheSun)
{
    BoneTree tree;
    boneTreeInit(&tree);
    BoneNode root;
    boneNodeInit(&root, nullptr, 0);
    Mat4 matrix;
    mat4Identity(matrix);
    tree.root = &root;
    tree.boneCountCache = 1;
    tree.matrices = &matrix;
    tree.matrixCount = 1;
    tree.enabled = 1;
    // Within the sun's reach of its map origin, then within the light's reach but outside its view
    // (the light map's world-object pass would draw it otherwise).
    const Vec3 nearSun = sv::sub(scene->cameraTarget, sv::scale(scene->sunDirection, daylightDistance - 5));
    MeshObject& o = addWorld(0, nearSun);
    o.drawnSkinned = 1;
    o.zoneMark = 0;
    scene->worldBoneTrees[0] = &tree;
    dev->drawCalls = 0;
    EXPECT_EQ(renderPointLightFaceMap(scene.get(), 0, cameraView, LIGHT_SUN, scene->sunDirection, 0), 1);
    EXPECT_EQ(dev->drawCalls, 1);
    // Ten units above the light, which looks straight down, so the object is near enough but
    // behind the map's view.
    place(o, {0, 20, 0});
    dev->drawCalls = 0;
    EXPECT_EQ(renderPointLightFaceMap(scene.get(), 0, cameraView, MAP_LIGHT, {0, -1, 0}, 0), 0);
    EXPECT_EQ(dev->drawCalls, 0);
    // With a holder whose first light is this one it casts for the light.
    MeshObject& holder = addWorld(1, {0, 300, 0});
    // The holder's first light decides for the skinned object: it now casts for this light, and
    // the last pass shows that it no longer casts for the sun. The holder itself is 290 units from
    // the light and hidden, so it adds no draw.
    holder.zoneLights[0] = MAP_LIGHT;
    holder.zoneLights[1] = holder.zoneLights[2] = -1;
    holder.zoneMark = 0;
    o.worldUnder = 1;
    EXPECT_EQ(renderPointLightFaceMap(scene.get(), 0, cameraView, MAP_LIGHT, {0, -1, 0}, 0), 1);
    place(o, nearSun);
    EXPECT_EQ(renderPointLightFaceMap(scene.get(), 0, cameraView, LIGHT_SUN, scene->sunDirection, 0), 0);
    // The tree, its root and its matrix live on this test's stack, while the scene lasts until
    // TearDown, so the pointer must not stay behind.
    scene->worldBoneTrees[0] = nullptr;
}

TEST_F(ShadowMapPasses, NoShadowObjectsReceiveInTheStencilMarks)
{
    addAdded(0, {0, 0, 0}).renderFlags1 = 8;
    EXPECT_EQ(renderPointLightFaceMap(scene.get(), 0, cameraView, MAP_LIGHT, {0, -1, 0}, 0), 0);
    EXPECT_EQ(dev->drawCalls, 0);
    // Returns 0 because nothing casts, although the object is drawn once as a receiver and marked.
    EXPECT_EQ(renderShadowStencilMarks(scene.get(), cameraView, MAP_LIGHT, {0, -1, 0}, 0), 0);
    EXPECT_EQ(dev->drawCalls, 1);
    EXPECT_EQ(addedObjects[0].neighbourMark, 1);
    // Surface numbers fall by one per face, so stage 3 holds the fourth surface of the set that
    // starts at shadowMapTarget.
    EXPECT_EQ(dev->stageSlots[3], scene->shadowMapTarget - 3);
}

}  // namespace
