// The frame visibility on a scene record whose device looks down +z from the origin with x / z and
// y / z as the screen: the view tests, the near-object searches, the frame light list, the added
// objects' distance and navigation rules, the sun pass note and the world matrices.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "../passes_test_support.h"
#include "device/render_device.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "render/passes/frame_visibility.h"
#include "scene/lighting/light_assignment.h"
#include "scene/scene_context.h"

namespace {

class FrameVisibility : public ::testing::Test {
protected:
    void SetUp() override
    {
        dev = std::make_unique<RenderDevice>();
        mat4Identity(dev->view);
        mat4Identity(dev->projection);
        dev->projection.m[11] = 1.0f;  // w = view z
        dev->projection.m[15] = 0.0f;
        dev->width = 200;
        dev->height = 100;
        scene = makeSceneRecord(*dev);
        scene->cameraTarget = {0, 0, 1};
        scene->zfarDistance = 10.0f;
        scene->clipping = 1.0f;
        std::fill(std::begin(scene->navigationMasks), std::end(scene->navigationMasks), 15);
        mat4Identity(*reinterpret_cast<Mat4*>(scene->baseMatrix));
    }

    // Added object i at p, shown, with the bounding radius r; its view sphere holds the camera target,
    // so the scene's own added-object test passes whatever the distance.
    MeshObject& added(int32_t i, const Vec3& p, float r)
    {
        objects[i] = std::make_unique<MeshObject>();
        MeshObject& o = *objects[i];
        o.position = p;
        o.boundingRadius = r;
        o.sphereCentre = {-p.x, -p.y, 1 - p.z};
        o.sphereRadius = 0.5f;
        scene->addedObjects[i] = &o;
        scene->objectFlagsA[i] = 1;
        scene->addedCount = std::max(scene->addedCount, i + 1);
        return o;
    }
    MeshObject& world(int32_t i, const Vec3& centre, float r)
    {
        worlds[i] = std::make_unique<MeshObject>();
        MeshObject& o = *worlds[i];
        const float b[6] = {centre.x - 1, centre.x + 1, centre.y - 1, centre.y + 1, centre.z - 1, centre.z + 1};
        std::copy_n(b, 6, o.worldBounds);
        o.boundingRadius = r;
        scene->worldObjects[i] = &o;
        scene->objectFlagsB[i] = 1;
        scene->worldCount = std::max(scene->worldCount, i + 1);
        return o;
    }

    std::unique_ptr<RenderDevice> dev;
    SceneRecord scene;
    std::unique_ptr<MeshObject> objects[4], worlds[4];
};

TEST_F(FrameVisibility, SphereInViewByDepthAndWidenedScreen)
{
    struct Case {
        Vec3 p;
        float r;
        bool inView;
    } const cases[] = {
        {{0, 0, -3}, 2, false},   // behind by more than the radius
        {{50, 0, -2}, 2, true},   // within the radius of the eye plane: always
        {{0, 0, 2}, 2, true},
        {{19, 0, 10}, 0.5f, true},  // x / z = 1.9 - 0.05 within the aspect 2
        {{21, 0, 10}, 0.5f, false},
        {{0, 10.4f, 10}, 0.5f, true},  // y is not widened
        {{0, 11, 10}, 0.5f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(renderSphereInView(scene.get(), c.p, c.r), c.inView) << c.p.x << " " << c.p.y << " " << c.p.z;
}

TEST_F(FrameVisibility, NearSearchesKeepTheLowerIndexAndSkipTrees)
{
    added(0, {1, 0, 0}, 2);
    added(1, {-1, 0, 0}, 2);
    added(2, {0, 0.5f, 0}, 0.4f);  // nearer, but not within 1.1 x 0.4
    EXPECT_EQ(sceneFindAddedObjectNear(scene.get(), {0, 0, 0}), 0);
    EXPECT_EQ(sceneFindAddedObjectNear(scene.get(), {0, 40, 0}), -1);
    world(0, {0, 0, 3}, 5);
    world(1, {0, 0, 1}, 5);
    scene->worldBoneTrees[1] = reinterpret_cast<BoneTree*>(this);  // only its presence is read
    EXPECT_EQ(sceneFindWorldObjectNear(scene.get(), {0, 0, 0}), 0);
    scene->worldBoneTrees[1] = nullptr;
    EXPECT_EQ(sceneFindWorldObjectNear(scene.get(), {0, 0, 0}), 1);
}

TEST_F(FrameVisibility, FrameLightsAppendAtTheTailOnce)
{
    FrameLightList list;
    FrameLight* sun = findOrAddFrameLight(&list, LIGHT_SUN);
    FrameLight* three = findOrAddFrameLight(&list, 3);
    listAppend(three->objects, 7);
    EXPECT_EQ(findOrAddFrameLight(&list, LIGHT_SUN), sun);
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(list.first, sun);
    EXPECT_EQ(list.last, three);
    EXPECT_EQ(three->prev, sun);
    EXPECT_EQ(sun->next, three);
    EXPECT_EQ(sun->objects.count, 0);
    frameLightListClear(&list);  // frees the object list too (the sanitizer build checks)
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.count, 0);
}

TEST_F(FrameVisibility, AddedObjectsByDistanceNavigationLightsAndWords)
{
    // zfar 10 and radius 2: 13 is the last distance still drawn.
    MeshObject& edge = added(0, {0, 0, 13}, 2);
    MeshObject& beyond = added(1, {0, 0, 13.01f}, 2);
    MeshObject& nav = added(2, {0, 0, 5}, 1);
    std::strcpy(nav.name, "NAV_1");
    nav.navigationKind = 2;
    scene->navigationIndex = 3;
    scene->navigationMasks[3] = 15 & ~4;
    renderUpdateVisibility(scene.get());
    EXPECT_EQ(edge.zoneMark, 1);
    EXPECT_EQ(edge.nearView, 1);
    EXPECT_EQ(beyond.zoneMark, 0);
    EXPECT_EQ(beyond.nearView, 0);
    EXPECT_EQ(nav.zoneMark, 0);
    EXPECT_EQ(nav.nearView, 0);
    scene->navigationMasks[3] = 4;
    renderUpdateVisibility(scene.get());
    EXPECT_EQ(nav.zoneMark, 1);
    EXPECT_EQ(nav.nearView, 0);

    // A hidden object whose light reaches the camera is drawn; the hidden word wins over it.
    scene->objectFlagsA[1] = 0;
    beyond.lights[0].attenuation = 0;
    beyond.lights[0].range = 20;
    beyond.transformMode = 512;
    mat4Identity(beyond.worldMatrix);
    beyond.worldMatrix.m[14] = 13.01f;
    renderUpdateVisibility(scene.get());
    EXPECT_EQ(beyond.zoneMark, 1);
    EXPECT_EQ(beyond.nearView, 1);
    beyond.hiddenWord = 1;
    renderUpdateVisibility(scene.get());
    EXPECT_EQ(beyond.zoneMark, 0);
    EXPECT_EQ(beyond.nearView, 0);
}

// The sun pass note of an added object lit by the sun first, with no world object, with a static
// world object near it that the sun does not light (the sun is dropped) and with one it does.
TEST_F(FrameVisibility, SunPassNeeded)
{
    struct Case {
        const char* what;
        int32_t worldMode;  // -1 no world object
        int32_t addedMode;
        uint8_t needed;
        int32_t firstLight;
    } const cases[] = {
        {"no world object, sunlit", -1, 2, 1, LIGHT_SUN},
        {"no world object, not sunlit", -1, 0, 0, 4},
        {"static world object in the shade", 0, 2, 0, 4},
        {"static world object in the sun", 2, 2, 1, LIGHT_SUN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene = makeSceneRecord(*dev);
        scene->cameraTarget = {0, 0, 1};
        scene->zfarDistance = 100;
        scene->clipping = 1;
        if (c.worldMode >= 0) {
            MeshObject& w = world(0, {0, 0, 20}, 3);
            w.renderFlags0 = c.worldMode;
            w.zoneMark = 0;
        }
        MeshObject& a = added(0, {0, 0, 22.5f}, 1);
        a.renderFlags1 = c.addedMode;
        const int32_t lights[3] = {LIGHT_SUN, 4, -1};  // what the light choice starts from
        std::copy_n(lights, 3, a.zoneLights);
        renderUpdateVisibility(scene.get());
        EXPECT_EQ(scene->sunPassNeeded, c.needed);
        EXPECT_EQ(a.zoneLights[0], c.firstLight);
        EXPECT_EQ(a.worldUnder, -1);
    }
}

TEST_F(FrameVisibility, WorldMatricesComposeTheObjectAndTheScenePlacement)
{
    MeshObject& a = added(0, {1, 0, 0}, 1);
    a.rotation = {0, 0, 90};
    MeshObject& unseen = added(1, {0, 0, -50}, 1);
    unseen.worldMatrix.m[0] = 7;
    scene->baseRotation = {0, 0, 90};
    scene->baseTranslation = {0, 0, 5};
    Mat4& base = *reinterpret_cast<Mat4*>(scene->baseMatrix);
    for (int k : {0, 5, 10}) base.m[k] = 2;
    // The object's own turn and offset, then the placement's turn, offset and scale:
    // Rz(180) x 2, translation ((1, 0, 0) Rz(90) + (0, 0, 5)) x 2.
    const float expected[16] = {-2, 0, 0, 0, 0, -2, 0, 0, 0, 0, 2, 0, 0, -2, 10, 1};
    renderUpdateVisibility(scene.get());
    ASSERT_EQ(a.zoneMark, 1);
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(a.worldMatrix.m[k], expected[k], 1e-5) << k;
    EXPECT_EQ(unseen.zoneMark, 0);
    EXPECT_EQ(unseen.worldMatrix.m[0], 7);  // neither visible nor carrying a light
}

TEST_F(FrameVisibility, ShadowSphereAgainstTheFrustumPoints)
{
    scene->sunDirection = {0, 1, 0};  // the sun shines down (+y)
    scene->cameraEye = {0, 0, 0};
    scene->frustumEye = {0, 0, 0};
    const Vec3 corners[4] = {{-10, -10, 20}, {10, -10, 20}, {-10, 10, 20}, {10, 10, 20}};
    std::copy_n(corners, 4, scene->frustumCorners);
    const Vec3 light{0, 1, 1};  // axes (0, -1, 1) / sqrt 2 and x
    EXPECT_TRUE(sceneShadowSphereInView(scene.get(), light, {40, -5, 10}, 1));  // behind the eye along the sun
    EXPECT_TRUE(sceneShadowSphereInView(scene.get(), light, {0, 5, 10}, 1));
    EXPECT_TRUE(sceneShadowSphereInView(scene.get(), light, {10.5f, 0, 10}, 1));
    EXPECT_FALSE(sceneShadowSphereInView(scene.get(), light, {12, 0, 10}, 1));  // every point beyond it along -x
}

}  // namespace
