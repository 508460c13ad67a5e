// Point clouds drawn into shadow maps and lit, the merged-geometry layers, and the point-cloud flag.

#include <gtest/gtest.h>

#include "../registered_scenes.h"
#include "device/view_matrices.h"
#include "device/d3d11/device_d3d11.h"
#include "../pass_fixtures.h"
#include "scene/builtin_effects.h"
#include "scene/objects/object_effects.h"
#include "scene/frame/point_clouds.h"

namespace {

// Each test builds a small scene on the fixture's device, draws it, and reads back what the effect
// parameters, device state and scene flags hold. An object counts as a point cloud when it has
// vertices but no faces, so worldObject(i, 3, 0) makes one and worldObject(i, 3, 1) does not.
class PointClouds : public PassTest {};

TEST_F(PointClouds, ShadowMapSpritesAreMadeOnceAndSizedFromTheSetting)
{
    EffectBuffer* e = builtin(EFFECT_SCRIPT_SHADER_POINTCLOUD_SHADOWS, {"VIEWPROJ", "WORLD", "MODEL"}, {"PSIZE"});
    worldObject(0, 3, 1);  // one face: never a point cloud
    worldObject(1, 3, 0);
    sceneDrawObjectPoints(scene.get(), 0);
    sceneDrawObjectPointsLit(scene.get(), 0, LIGHT_CODE_AMBIENT, 0);
    // Neither draw call may touch an object with a face: no sprite buffer is made and the size
    // parameter keeps its zeros.
    EXPECT_EQ(scene->worldPointBuffers[0], nullptr);
    EXPECT_TRUE(effectValue(e, "PSIZE") == v4(0, 0, 0, 0));

    sceneDrawObjectPoints(scene.get(), 1);
    EffectBuffer* sprites = scene->worldPointBuffers[1];
    ASSERT_NE(sprites, nullptr);
    // 3 points times 3 vertices each gives 9.
    EXPECT_EQ(sprites->vertexCount, 9);  // a triangle around each point
    const std::vector<float> size = effectValue(e, "PSIZE");
    EXPECT_FLOAT_EQ(size[0], 0.011f);
    EXPECT_FLOAT_EQ(size[1], 0.011f);
    sceneDrawObjectPoints(scene.get(), 1);
    // The same pointer after a second draw shows that the sprites are kept in the scene's slot and
    // not built again for each draw.
    EXPECT_EQ(scene->worldPointBuffers[1], sprites);
    // The object's own z-buffer effect replaces the built-in one.
    EffectBuffer* own = this->own(makeTestEffect(*device, {"VIEWPROJ"}, {"PSIZE"}));
    objectSetEffect(scene->worldObjects[1], OBJECT_EFFECT_ZBUFFER, own);
    scene->pointCloudSize = 200;
    sceneDrawObjectPoints(scene.get(), 1);
    // A setting of 200 gives 0.022, which is 0.00011 per unit. The size is sent anew with each
    // draw, so changing the setting needs no new sprite buffer.
    EXPECT_FLOAT_EQ(effectValue(own, "PSIZE")[0], 0.022f);
    // The built-in effect still holds the value of the earlier draws, so the last draw wrote to
    // the object's own effect alone.
    EXPECT_FLOAT_EQ(effectValue(e, "PSIZE")[0], 0.011f);
}

TEST_F(PointClouds, LitSpritesTakeTheAspectAndRestoreCullingByReflection)
{
    // The target is twice as wide as it is high, so a missing aspect correction would show in the
    // sprite size checked at the end.
    ASSERT_EQ(devCreateOrResize(*device, 128, 64), 1);
    EffectBuffer* e = builtin(EFFECT_SCRIPT_SHADER_POINTCLOUD, {"VIEWPROJ", "REFLEC", "WORLDVIEW", "WORLD"},
                              {"Color", "PSIZE"});
    MeshObject* o = worldObject(0, 3, 0);
    scene->sceneColour[0] = 0.1f;
    scene->sceneColour[1] = 0.2f;
    scene->sceneColour[2] = 0.3f;
    scene->sceneColour2[0] = 0.5f;
    scene->sceneColour2[1] = 0.5f;
    scene->sceneColour2[2] = 0.5f;
    scene->sceneColour2[3] = 0.0f;
    struct Case {
        int32_t firstLight;
        uint8_t daylight;
        int32_t reflection;
        std::vector<float> colour;
        int cull;
    };
    // With daylight and no zone light (-1) the scene colour is used times 2.6, so 0.1 becomes
    // 0.26. Without daylight, or with a first zone light such as 3, the second scene colour goes
    // out unscaled. The reflection row stands in the middle so that the last row also proves that
    // culling returns to back faces.
    const Case cases[] = {{-1, 1, 0, v4(0.26f, 0.52f, 0.78f, 0), D3D11_CULL_BACK},
                          {-1, 0, 1, v4(0.5f, 0.5f, 0.5f, 0), D3D11_CULL_FRONT},
                          {3, 1, 0, v4(0.5f, 0.5f, 0.5f, 0), D3D11_CULL_BACK}};
    for (const Case& c : cases) {
        o->zoneLights[0] = c.firstLight;
        scene->dayLightEnabled = c.daylight;
        scene->reflectionPlaneFlag = c.reflection;
        sceneDrawObjectPointsLit(scene.get(), 0, LIGHT_CODE_AMBIENT, 0);
        const std::vector<float> colour = effectValue(e, "Color");
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(colour[size_t(k)], c.colour[size_t(k)], 1e-6) << c.firstLight;
        EXPECT_EQ(device->backend->rasterizerDesc.CullMode, c.cull);
    }
    const std::vector<float> size = effectValue(e, "PSIZE");
    // Only the horizontal size is scaled, by height over width: 0.082944 * 64 / 128 = 0.041472.
    EXPECT_FLOAT_EQ(size[0], 0.082944f * 64 / 128);
    EXPECT_FLOAT_EQ(size[1], 0.082944f);
}

TEST_F(PointClouds, ShadowedLitDrawsSendTheLightOfTheirTerm)
{
    EffectBuffer* sun = builtin(EFFECT_SCRIPT_SHADER_POINTCLOUD_SM1, {"VIEWPROJ", "REFLEC", "WORLD", "WORLDVIEW"},
                                {"Color", "PSIZE", "Light", "Attenuation", "Range"});
    EffectBuffer* four = builtin(EFFECT_SCRIPT_SHADER_POINTCLOUD_SM4, {"VIEWPROJ", "REFLEC", "WORLD", "WORLDVIEW"},
                                 {"Color", "PSIZE", "Light", "Attenuation", "Range"});
    MeshObject* o = worldObject(0, 3, 0);
    o->position = {1, 2, 3};
    scene->sunDirection = {0, -1, 0};
    sceneDrawObjectPointsLit(scene.get(), 0, LIGHT_CODE_SUN, 1);
    // The sun is placed 160 units from the object against its direction: (1, 2, 3) - 160 * (0, -1,
    // 0) = (1, 162, 3).
    EXPECT_TRUE(effectValue(sun, "Light") == v4(1, 162, 3, 1));
    EXPECT_FLOAT_EQ(effectValue(sun, "Attenuation")[0], 16000.0f);
    const std::vector<float> range = effectValue(sun, "Range");
    EXPECT_FLOAT_EQ(range[0], 320.0f);
    EXPECT_FLOAT_EQ(range[1], 224.0f);
    // The third value is the reciprocal of the distance between the first two: 320 - 224 = 96.
    EXPECT_NEAR(range[2], 1.0f / 96.0f, 1e-6);
    EXPECT_NEAR(effectValue(sun, "Color")[2], 0.9f * 0.7f, 1e-6);

    LightSlot& l = device->lights[2];
    l.position = {4, 5, 6};
    l.attenuation = 0.5f;
    l.range = 10.0f;
    l.colour[0] = 1.0f;
    sceneDrawObjectPointsLit(scene.get(), 0, 2, 1);
    // A light code that is a slot number takes its position from that device light and draws with
    // the other effect. The slot's attenuation of 0.5 arrives as 2, and the red of 1 is scaled by
    // 0.7 as the sun's colour is.
    EXPECT_TRUE(effectValue(four, "Light") == v4(4, 5, 6, 1));
    EXPECT_FLOAT_EQ(effectValue(four, "Attenuation")[0], 2.0f);
    EXPECT_FLOAT_EQ(effectValue(four, "Color")[0], 0.7f);
}

TEST_F(PointClouds, FlagFollowsFacelessObjectsThroughSecondaryScenes)
{
    worldObject(0, 3, 1);
    sceneFlagPointClouds(scene.get());
    EXPECT_EQ(scene->hasPointClouds, 0);
    ScenePtr other = makeScene();
    other->isSecondary = 1;
    registerTestScene(scene.get(), other.get());
    MeshObject* cloud = new MeshObject;
    // Two vertices and no faces, the one shape here that should raise the flag.
    meshAllocArrays(cloud, 2, 0);
    other->worldObjects[0] = cloud;
    other->worldCount = 1;
    sceneFlagPointClouds(scene.get());
    EXPECT_EQ(other->hasPointClouds, 1);
    // The main scene has no cloud of its own, so its flag can only come from the registered
    // secondary scene.
    EXPECT_EQ(scene->hasPointClouds, 1);
    // A secondary scene looks at itself only.
    scene->hasPointClouds = 0;
    registerTestScene(other.get(), scene.get());
    sceneFlagPointClouds(other.get());
    EXPECT_EQ(scene->hasPointClouds, 0);
    // Both registrations are taken back before the local scene goes out of scope.
    unregisterTestScenes(other.get());
    unregisterTestScenes(scene.get());
}

TEST_F(PointClouds, LayersDrawOnlyWhatTheyHave)
{
    // No plants: the plant-light layer sets nothing; the light-map layer leaves offset and bias at 0.
    device->sceneTextureBase = 7;
    sceneDrawPlantLightLayer(scene.get());
    // The 7 is a marker: it survives only if the layer returns before setting any device state.
    EXPECT_EQ(device->sceneTextureBase, 7);
    sceneDrawLightmapLayer(scene.get());
    EXPECT_EQ(device->sceneTextureBase, 0);
    EXPECT_EQ(device->depthBiasCache, 0);
    scene->plantCount = 1;
    sceneDrawPlantLightLayer(scene.get());
    EXPECT_EQ(device->depthBiasCache, 0);
    EXPECT_EQ(device->sceneTextureBase, 0);
    // The geometry moved 0.05 towards the sun.
    EXPECT_NEAR(device->world.m[13], -scene->sunDirection.y * 0.05f, 1e-6);
}

}  // namespace
