#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "../scene_fixtures.h"
#include "../world_fixtures.h"
#include "scene/frame/visibility.h"

namespace {

class Visibility : public DeviceSceneTest {
protected:
    void SetUp() override
    {
        DeviceSceneTest::SetUp();
        // Camera at the origin looking along +z; screen x = x / z, y = y / z; focal length 1.
        mat4Identity(device->view);
        Mat4& q = device->projection;
        std::fill(q.m, q.m + 16, 0.0f);
        q.m[0] = q.m[5] = q.m[10] = q.m[11] = 1.0f;
        device->focal = 1.0f;
        device->width = 1024;
        device->height = 768;
        scene->cameraEye = {0, 0, 0};
        scene->cameraTarget = {0, 0, 1};
        scene->zfarDistance = 100.0f;
        scene->zfarShadowDistance = 50.0f;
    }
};

TEST_F(Visibility, SphereTestsFamily)
{
    SceneContext* s = scene.get();
    struct Case {
        Vec3 c;
        float r;
        bool plain, noFar, shadow;
    } cases[] = {
        {{0, 0, 10}, 1, true, true, true},
        {{0, 0, -10}, 1, false, false, false},   // every corner behind
        {{0, 0, -10}, 20, true, true, true},     // holds the eye
        {{0, 0, 0.5f}, 0.4f, true, true, true},  // corners on both sides of the camera plane
        {{0, 0, 75}, 1, true, true, false},      // past the shadow distance
        {{0, 0, 150}, 1, false, true, false},    // past the far distance
        {{30, 0, 10}, 1, false, false, false},   // right of the screen: x / z about 3
        {{11, 0, 10}, 1, true, true, true},      // a corner reaches x / z < 1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sceneTestSphereVisible(s, c.c, c.r), c.plain) << c.c.x << " " << c.c.z;
        EXPECT_EQ(sceneTestSphereVisibleNoFar(s, c.c, c.r), c.noFar) << c.c.x << " " << c.c.z;
        EXPECT_EQ(sceneTestSphereVisibleShadow(s, c.c, c.r), c.shadow) << c.c.x << " " << c.c.z;
    }
    // A wider screen rectangle keeps objects just outside.
    EXPECT_FALSE(sceneTestSphereVisibleShadow(s, {16, 0, 10}, 1));
    s->clipping = 2.0f;
    EXPECT_TRUE(sceneTestSphereVisibleShadow(s, {16, 0, 10}, 1));
    s->clipping = 1.0f;
    // Two margins: the eye box is its own cube.
    EXPECT_FALSE(sceneTestSphereVisibleTwoMargins(s, {0, 0, -3}, 1, 2));
    EXPECT_TRUE(sceneTestSphereVisibleTwoMargins(s, {0, 0, -3}, 1, 4));
    EXPECT_TRUE(sceneTestSphereVisibleTwoMarginsNoFar(s, {0, 0, 500}, 1, 0.5f));
    EXPECT_FALSE(sceneTestSphereVisibleTwoMargins(s, {0, 0, 500}, 1, 0.5f));
}

TEST_F(Visibility, AddedAndWorldObjects)
{
    // x / z = 1.2 on the near face: inside the aspect ratio 1024 / 768, outside clipping 1.
    MeshObject* o = boxObject({13, 0, 10}, {0.1f, 0.1f, 0.1f});
    o->sphereRadius = 1.0f;
    o->sphereCentre = {0, 0, 0};
    const int32_t index = addAddedObject(scene.get(), o);
    EXPECT_TRUE(sceneTestAddedVisible(scene.get(), index));
    EXPECT_FALSE(sceneTestSphereVisibleShadow(scene.get(), {13, 0, 10}, 1));
    device->width = 700;  // the ratio never drops below 1
    EXPECT_FALSE(sceneTestAddedVisible(scene.get(), index));
    // Placed by its matrix: the translation counts, not the position.
    o->transformMode = 512;
    o->worldMatrix.m[12] = 0;
    o->worldMatrix.m[14] = 10;
    EXPECT_TRUE(sceneTestAddedVisible(scene.get(), index));
    EXPECT_TRUE(sceneTestObjectBoxVisible(scene.get(), o));
    const int32_t w = addWorldObject(scene.get(), boxObject({17, 0, 10}, {1, 1, 1}));
    EXPECT_FALSE(sceneTestWorldVisible(scene.get(), w, 1));
    scene->reflectionOcclusion = 2.0f;
    EXPECT_TRUE(sceneTestWorldVisible(scene.get(), w, 666));
    EXPECT_FALSE(sceneTestWorldVisible(scene.get(), w, 1));
}

TEST_F(Visibility, DistanceAndBoxTests)
{
    Mat4 m;
    mat4Identity(m);
    EXPECT_TRUE(sceneIsWithinDrawDistance(scene.get(), {0, 0, 50}, m));  // exactly at the distance
    EXPECT_FALSE(sceneIsWithinDrawDistance(scene.get(), {0, 0, 50.01f}, m));
    MeshObject* box = boxObject({0, 0, 0}, {1, 1, 1});
    MeshObject* inside = boxObject({1.4f, 0, 0}, {0.1f, 0.1f, 0.1f});
    MeshObject* onFace = boxObject({1.5f, 0, 0}, {0.1f, 0.1f, 0.1f});
    EXPECT_TRUE(sceneIsInsideObjectBox(scene.get(), inside, box, 0.5f));
    EXPECT_FALSE(sceneIsInsideObjectBox(scene.get(), onFace, box, 0.5f));
    EXPECT_FALSE(sceneIsInsideObjectBox(scene.get(), box, box, 5.0f));
    for (MeshObject* o : {box, inside, onFace})
        meshDelete(o);
}

TEST_F(Visibility, NeighbourMarking)
{
    // A chain of small zones (x-z area 4) linked 0-1-2-3, a large one (area 400) linked to 3, and an
    // object standing over zone 0's footprint.
    SceneContext* s = scene.get();
    for (int32_t k = 0; k < 4; ++k)
        addWorldObject(s, boxObject({float(10 * k), 0, 0}, {1, 1, 1}));
    addWorldObject(s, boxObject({40, 0, 30}, {10, 1, 10}));
    addWorldObject(s, boxObject({0.5f, -5, 0.5f}, {0.1f, 0.1f, 0.1f}));
    auto link = [&](int32_t a, int32_t b) {
        s->zoneLinks[a].objects[s->zoneLinks[a].count++] = int16_t(b);
        s->zoneLinks[b].objects[s->zoneLinks[b].count++] = int16_t(a);
    };
    link(0, 1);
    link(1, 2);
    link(2, 3);
    link(3, 4);
    sceneMarkNeighbourZones(s, -1, 0, 0, 0);
    // Steps between small zones use no depth; the step to the large zone does, past the limit.
    std::vector<int32_t> marks;
    for (int32_t k = 0; k < 6; ++k)
        marks.push_back(s->worldObjects[k]->neighbourMark);
    EXPECT_EQ(marks, (std::vector<int32_t>{1, 1, 1, 1, 0, 1}));
    for (int32_t k = 0; k < 6; ++k)
        s->worldObjects[k]->neighbourMark = 0;
    sceneMarkNeighbourZones(s, -1, 0, 0, 2);
    EXPECT_EQ(s->worldObjects[4]->neighbourMark, 2);
    // A long chain does not grow the stack.
    ScenePtr big = makeScene();
    const int32_t n = 2000;  // the marking scans every object per step: quadratic by design
    for (int32_t k = 0; k < n; ++k) {
        MeshObject* o = new MeshObject;
        o->position = {1e6f, 0, 0};
        addWorldObject(big.get(), o);
        if (k > 0) {
            big->zoneLinks[k].objects[big->zoneLinks[k].count++] = int16_t(k - 1);
            big->zoneLinks[k - 1].objects[big->zoneLinks[k - 1].count++] = int16_t(k);
        }
    }
    sceneMarkNeighbourZones(big.get(), -1, 0, 0, 0);
    EXPECT_EQ(big->worldObjects[n - 1]->neighbourMark, 1);
}

TEST_F(Visibility, DrawListSort)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<DrawListEntry> list = {{5, 0}, {nan, 1}, {3, 2}, {-1, 3}, {nan, 4}, {7, 5}, {3, 6}};
    sceneSortDrawList(scene.get(), list.data(), 1, 6);
    EXPECT_EQ(list[0].index, 0);  // before first: untouched
    std::vector<float> keys;
    for (size_t k = 1; k < list.size(); ++k)
        keys.push_back(list[k].key);
    EXPECT_EQ(keys, (std::vector<float>{7, 3, 3, 0, 0, -1}));
    // NaN keys before first become 0 too.
    std::vector<DrawListEntry> two = {{nan, 0}, {1, 1}, {2, 2}};
    sceneSortDrawList(scene.get(), two.data(), 1, 2);
    EXPECT_EQ(two[0].key, 0.0f);
    EXPECT_EQ(two[1].index, 2);
    // Sorted input (the deepest split chain: the pivot is the first key), equal keys and random keys,
    // at the objects' capacity.
    std::mt19937 rng(7);
    for (int pattern = 0; pattern < 3; ++pattern) {
        std::vector<DrawListEntry> bulk(SCENE_OBJECTS);
        for (size_t k = 0; k < bulk.size(); ++k)
            bulk[k] = {pattern == 0 ? float(k) : pattern == 1 ? 1.0f : float(rng() % 1000), int32_t(k)};
        sceneSortDrawList(scene.get(), bulk.data(), 0, int32_t(bulk.size()) - 1);
        for (size_t k = 1; k < bulk.size(); ++k)
            ASSERT_GE(bulk[k - 1].key, bulk[k].key) << pattern << " " << k;
    }
}

} // namespace
