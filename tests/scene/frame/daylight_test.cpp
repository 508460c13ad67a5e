// The sun sprites and the environment renders.

#include <gtest/gtest.h>

#include "device/state_switcher.h"
#include "device/view_matrices.h"
#include "device/d3d11/device_d3d11.h"
#include "../pass_fixtures.h"
#include "scene/builtin_effects.h"
#include "scene/frame/daylight.h"
#include "scene/render_hooks.h"
#include "../world_fixtures.h"

namespace {

class Daylight : public PassTest {
protected:
    void SetUp() override
    {
        PassTest::SetUp();
        Mat4 identity;
        mat4Identity(identity);
        devSetView(*device, identity);
        scene->cameraEye = {0, 0, 0};
        scene->sunDirection = {0, 0, -1};  // the sun straight ahead along +z
    }
    int32_t quads(SunQuad* out) { return sceneDaylightQuads(scene.get(), out); }
};

TEST_F(Daylight, DiscsFollowTheWindowWidthAndTheScale)
{
    SunQuad q[4];
    device->width = 1920;
    ASSERT_EQ(quads(q), 2);  // far disc, then near disc
    EXPECT_FLOAT_EQ(q[0].a, 1.0f);
    const float far1920 = q[0].size, near1920 = q[1].size;
    // Far half-size 64 x focal / 100 x 1919.99988 / 1920; near 30719.998 / 1920 x focal / 5.
    EXPECT_NEAR(far1920, 2 * 64 * 768.0f / 100.0f * 1919.99988f / 1920.0f, 1e-2);
    EXPECT_NEAR(near1920, 2 * 30719.998f / 1920.0f * 768.0f / 5.0f, 1e-1);
    device->width = 960;
    quads(q);
    EXPECT_NEAR(q[0].size, 2 * far1920, 1e-2);
    EXPECT_NEAR(q[1].size, 2 * near1920, 1e-1);
    device->width = 1920;
    scene->dayLightScale = 2.0f;
    quads(q);
    EXPECT_NEAR(q[0].size, 2 * far1920, 1e-2);
    EXPECT_NEAR(q[1].size, 2 * near1920, 1e-1);
    device->width = 64;
}

TEST_F(Daylight, ReflectionAddsHaloQuadsAndDropsTheNearDisc)
{
    scene->reflectionPlaneFlag = 1;
    SunQuad q[4];
    ASSERT_EQ(quads(q), 3);
    EXPECT_FLOAT_EQ(q[1].size, 2 * q[0].size);
    EXPECT_FLOAT_EQ(q[2].r, 1.0f);
}

TEST_F(Daylight, LookingAwayGivesAlphaZero)
{
    // A mirror in z brings the sun behind the camera into view while the camera looks away from it.
    scene->sunDirection = {0, 0, 1};
    Mat4 mirror;
    mat4Identity(mirror);
    mirror.m[10] = -1.0f;
    devSetReflectionPlane(*device, mirror);
    SunQuad q[4];
    ASSERT_GE(quads(q), 1);
    EXPECT_EQ(q[0].a, 0.0f);
    // Without the mirror nothing is in front of the camera.
    mat4Identity(mirror);
    devSetReflectionPlane(*device, mirror);
    EXPECT_EQ(quads(q), 0);
}

TEST_F(Daylight, DrawsPutDepthBackOn)
{
    sceneDrawDaylight(scene.get());
    const Vec3 point{0, 0, 10};
    sceneDrawDaylightVector(scene.get(), &point);
    EXPECT_EQ(device->backend->depthStencilDesc.DepthEnable, 1);
}

class Environment : public PassTest {
protected:
    void SetUp() override
    {
        PassTest::SetUp();
        keptFocal = device->focal;
    }
    float keptFocal = 0;
};

TEST_F(Environment, NoWorldObjectsDrawNothingAndPutTheDeviceBack)
{
    static int renders;
    renders = 0;
    sceneRenderHooks.renderObjectOwnEffect = [](SceneContext*, int32_t, Vec3*, const Mat4*, const Mat4*, int32_t,
                                                int32_t, int32_t, int32_t, int32_t, SceneContext*) { ++renders; };
    device->lightCounter = 3;
    const int32_t width = device->projectionWidth;
    const Vec3 eye{0, 0, -10}, centre{0, 0, 0};
    const int calls = device->drawCalls;
    sceneRenderEnvironment(scene.get(), &eye, &centre, 2);
    EXPECT_EQ(renders, 0);
    EXPECT_EQ(device->lightCounter, 3);
    EXPECT_EQ(device->focal, keptFocal);
    EXPECT_EQ(device->projectionWidth, width);
    EXPECT_GE(device->drawCalls, calls);
    sceneRenderHooks = SceneRenderHooks{};
}

TEST_F(Environment, ZoneWhoseFirstLightIsTheSunTakesItAsAPointLight)
{
    MeshObject* zone = boxObject({0, 0, 0}, {5, 5, 5}, 2);
    zone->zoneLights[0] = -666;
    addWorldObject(scene.get(), zone);
    scene->worldObjectLocked[0] = 1;
    scene->worldBuffers[0] = own(constructEffectBuffer(new EffectBuffer));
    builtin(EFFECT_SCRIPT_AMBIENT, {"VIEWPROJ", "REFLEC", "WORLD"}, {"Ambient", "VSParams", "PSParams"});
    EffectBuffer* light = builtin(EFFECT_SCRIPT_BUMPWO_BASIC, {"VIEWPROJ", "REFLEC", "WORLD"},
                                  {"Light", "Color", "Attenuation", "VSParams", "PSParams"});
    EffectBuffer* lightD = builtin(EFFECT_SCRIPT_BUMPWO_D_BASIC, {"VIEWPROJ", "REFLEC", "WORLD"},
                                   {"Light", "Color", "Attenuation", "VSParams", "PSParams"});
    scene->builtinEffects[ROLE_OBJECT_LIGHT_EFFECT] = light;
    scene->builtinEffects[ROLE_OBJECT_LIGHT_EFFECT_D] = lightD;
    scene->sunDirection = {0, -1, 0};
    // An added object in the zone carries a light: it takes slot 2, the temporary sun the next one.
    MeshObject* lamp = boxObject({1, 0, 0}, {0.5f, 0.5f, 0.5f});
    lamp->worldUnder = 0;
    lamp->lights[0].attenuation = 0.5f;
    lamp->lights[0].range = 7.0f;
    addAddedObject(scene.get(), lamp);
    device->lightCounter = 2;
    const Vec3 eye{0, 0, -10}, centre{0, 0, 0};
    sceneRenderEnvironment(scene.get(), &eye, &centre, 1);
    EXPECT_NE(zone->neighbourMark, 0);
    EXPECT_FLOAT_EQ(effectValue(lightD, "Attenuation")[0], 500.0f);
    EXPECT_EQ(effectValue(lightD, "Light"), v4(0, 100, 0, 1));
    EXPECT_FLOAT_EQ(device->lights[2].range, 7.0f);
    EXPECT_FLOAT_EQ(device->lights[3].range, 50.0f);
    EXPECT_EQ(device->lightCounter, 2);
    scene->worldBuffers[0] = nullptr;
}

TEST_F(Environment, ObjectFormSkipsTheObjectAndNestedEnvironmentRenders)
{
    struct Call {
        int32_t index;
        uint8_t enviro;
    };
    static std::vector<Call> drawn;
    drawn.clear();
    sceneRenderHooks.renderObjectOwnEffect = [](SceneContext* s, int32_t j, Vec3*, const Mat4*, const Mat4*, int32_t,
                                                int32_t, int32_t, int32_t, int32_t, SceneContext*) {
        drawn.push_back({j, s->enviroEachDraw});
    };
    addWorldObject(scene.get(), boxObject({0, 0, 0}, {5, 5, 5}));
    for (int k = 0; k < 3; ++k) {
        MeshObject* o = boxObject({float(k), 0, 0}, {0.5f, 0.5f, 0.5f});
        o->worldUnder = 0;
        if (k == 2) o->renderFlags0 = 4;  // glass stays out
        addAddedObject(scene.get(), o);
    }
    devSetState(*device, 9, 21);
    ASSERT_EQ(devOption(*device, 104), 21);
    const Vec3 eye{0, 0, -10};
    sceneRenderObjectEnvironment(scene.get(), &eye, 0);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].index, 1);
    EXPECT_EQ(drawn[0].enviro, 0);
    EXPECT_EQ(scene->enviroEachDraw, 1);
    EXPECT_EQ(devOption(*device, 104), 21);  // the pass's states set again
    sceneRenderHooks = SceneRenderHooks{};
}

}  // namespace
