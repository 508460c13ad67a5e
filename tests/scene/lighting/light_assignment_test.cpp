#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "../scene_fixtures.h"
#include "../world_fixtures.h"
#include "scene/lighting/light_assignment.h"
#include "scene/lighting/zone_links.h"

namespace {

using Six = std::array<int32_t, 6>;

Six firstSix(const int32_t* list) { return {list[0], list[1], list[2], list[3], list[4], list[5]}; }

class Assignment : public DeviceSceneTest {
protected:
    void addLight(const Vec3& p, float range = 10.0f)
    {
        LightSlot& l = device->lights[device->lightCounter++];
        l.position = p;
        l.range = range;
        scene->lightCount = device->lightCounter;
    }
};

TEST_F(Assignment, WithoutLights)
{
    addWorldObject(scene.get(), boxObject({0, 0, 0}, {1, 1, 1}));
    addWorldObject(scene.get(), boxObject({5, 0, 0}, {1, 1, 1}, 2));
    MeshObject* empty = new MeshObject;
    addWorldObject(scene.get(), empty);
    MeshObject* added = boxObject({0, 0, 0}, {0.5f, 0.5f, 0.5f});
    addAddedObject(scene.get(), added);
    sceneBuildBoundsAndLinks(scene.get());
    sceneAssignAllLights(scene.get());
    EXPECT_EQ(firstSix(scene->worldObjects[0]->zoneLights), (Six{-1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(firstSix(scene->worldObjects[1]->zoneLights), (Six{-666, -1, -1, -1, -1, -1}));
    EXPECT_EQ(firstSix(empty->zoneLights), (Six{-666, -1, -1, -1, -1, -1}));
    // A kind-2 world object puts the sun first for added objects.
    EXPECT_EQ(firstSix(added->nearLights), (Six{-666, -1, -1, -1, -1, -1}));
    scene->worldObjects[1]->renderFlags0 = 0;
    sceneAssignAllLights(scene.get());
    EXPECT_EQ(added->nearLights[0], -1);
    // With no world objects the sun goes first when an added object's status word (2 by default)
    // says the sun lights it.
    const int32_t worlds = scene->worldCount;
    scene->worldCount = 0;
    added->objectStatus = 0;
    sceneAssignAllLights(scene.get());
    EXPECT_EQ(added->nearLights[0], -1);
    added->objectStatus = 2;
    sceneAssignAllLights(scene.get());
    EXPECT_EQ(added->nearLights[0], -666);
    scene->worldCount = worlds;
}

TEST_F(Assignment, ThreeRoomsWithADoor)
{
    // Two kind-2 rooms half a unit apart and a kind-0 door filling the gap, one light in each room.
    const int32_t r0 = addWorldObject(scene.get(), boxBetween({0, 0, 0}, {10, 4, 10}, 2));
    const int32_t door = addWorldObject(scene.get(), boxBetween({10, 0, 0}, {10.5f, 4, 10}));
    const int32_t r1 = addWorldObject(scene.get(), boxBetween({10.5f, 0, 0}, {20.5f, 4, 10}, 2));
    addLight({5, 2, 5});
    addLight({15, 2, 5});
    sceneBuildBoundsAndLinks(scene.get());
    ASSERT_EQ(linksOf(scene.get(), door), (std::vector<int16_t>{int16_t(r0), int16_t(r1)}));
    sceneAssignAllLights(scene.get());
    // Light 0 lands in room 0 (a zone that opens onto the door): keys room 0 0, door 1, room 1 2;
    // light 1 the other way round. The rooms, zones, put the sun first.
    EXPECT_EQ(firstSix(scene->worldObjects[r0]->zoneLights), (Six{-666, 0, 1, -1, -1, -1}));
    EXPECT_EQ(firstSix(scene->worldObjects[r1]->zoneLights), (Six{-666, 1, 0, -1, -1, -1}));
    EXPECT_EQ(firstSix(scene->worldObjects[door]->zoneLights), (Six{0, 1, -1, -1, -1, -1}));
    EXPECT_EQ(scene->worldObjects[r0]->worldUnder, 0);
    // Added objects: the first lights in slot order, nearest first, and the lights of the room that
    // holds them.
    MeshObject* lamp = boxObject({14, 2, 5}, {0.2f, 0.2f, 0.2f});
    addAddedObject(scene.get(), lamp);
    sceneAssignAllLights(scene.get());
    EXPECT_EQ(lamp->nearLights[0], -666);
    EXPECT_EQ(lamp->nearLights[1], 1);
    EXPECT_EQ(lamp->nearLights[2], 0);
    EXPECT_EQ(lamp->worldUnder, r1);
    EXPECT_EQ(lamp->zoneLights[0], -666);
    EXPECT_EQ(lamp->zoneLights[1], 1);
    // A light outside every box lands in the zone of the nearest object by position.
    addLight({-30, 2, 5});
    sceneAssignAllLights(scene.get());
    EXPECT_EQ(scene->worldObjects[r0]->zoneLights[1], 0);
    EXPECT_EQ(scene->worldObjects[r0]->zoneLights[2], 2);
    EXPECT_EQ(scene->worldObjects[r0]->zoneLights[3], 1);
    // The refresh takes an added object's lists again from its index on.
    lamp->position = {4, 2, 5};
    sceneRefreshAddedFrom(scene.get(), 0);
    EXPECT_EQ(lamp->nearLights[0], 0);  // the scene has world objects: no sun first in a refresh
    EXPECT_EQ(lamp->worldUnder, r0);
}

TEST_F(Assignment, HopCountIsTheLastPathFound)
{
    // Origin 0 reaches goal 6 through 1 (two hops) and through 2, 3, 4 (four hops).
    auto setLinks = [&](int32_t k, std::vector<int16_t> links) {
        scene->zoneLinks[k].count = int8_t(links.size());
        for (size_t e = 0; e < links.size(); ++e)
            scene->zoneLinks[k].objects[e] = links[e];
    };
    setLinks(1, {0, 6});
    setLinks(2, {0, 3});
    setLinks(3, {2, 4});
    setLinks(4, {3, 6});
    setLinks(6, {1, 4});
    setLinks(0, {1, 2});
    EXPECT_EQ(sceneZoneHopCount(scene.get(), -1, 0, 6, 1), 5);
    setLinks(0, {2, 1});
    EXPECT_EQ(sceneZoneHopCount(scene.get(), -1, 0, 6, 1), 3);
    EXPECT_EQ(sceneZoneHopCount(scene.get(), -1, 0, 0, 1), 1);
    EXPECT_EQ(sceneZoneHopCount(scene.get(), -1, 0, 7, 1), -1);
    // Never straight back: from 6 with 1 as the previous object, 1 is only reached the long way round,
    // past the depth limit.
    EXPECT_EQ(sceneZoneHopCount(scene.get(), -1, 6, 1, 1), 2);
    EXPECT_EQ(sceneZoneHopCount(scene.get(), 1, 6, 1, 1), -1);
}

TEST_F(Assignment, DenselyLinkedObjectsAreAssigned)
{
    // 200 objects of 64 links each: an unbounded walk would take 64^5 steps per candidate.
    const int32_t n = 200;
    for (int32_t k = 0; k < n; ++k)
        addWorldObject(scene.get(), boxObject({float(3 * k), 0, 0}, {1, 1, 1}));
    for (int32_t k = 0; k < n; ++k) {
        scene->zoneLinks[k].count = 64;
        for (int32_t e = 0; e < 64; ++e)
            scene->zoneLinks[k].objects[e] = int16_t((k + 1 + e) % n);
    }
    addLight({0, 0, 0});
    addLight({300, 0, 0});
    sceneAssignAllLights(scene.get());
    EXPECT_EQ(scene->worldObjects[0]->zoneLights[0], 0);
    EXPECT_EQ(scene->worldObjects[100]->zoneLights[0], 1);
    for (int32_t k = 0; k < n; ++k)
        EXPECT_GE(scene->worldObjects[k]->zoneLights[0], 0) << k;
}

TEST_F(Assignment, SelectionOrdersZoneLightsAndFillsGaps)
{
    // Lights at distances 1, 2, 3, 4 from the origin along x; the visible list holds 0 to 3.
    for (int32_t k = 0; k < 4; ++k)
        addLight({float(k + 1), 0, 0}, 100.0f);
    scene->visibleLightCount = 4;
    for (int32_t k = 0; k < 4; ++k) {
        scene->visibleLightIndices[k] = k;
        scene->visibleLightEntries[k][0] = float(k + 1);
        scene->visibleLightEntries[k][1] = scene->visibleLightEntries[k][2] = 0.0f;
        scene->visibleLightEntries[k][3] = 1.2f * 100.0f * 100.0f;
    }
    MeshObject* holder = boxObject({0, 0, 0}, {1, 1, 1});
    addWorldObject(scene.get(), holder);
    struct Case {
        int32_t z0, z1, z2;
        int32_t first, second, third;
    } cases[] = {
        {-666, 3, 1, -666, 1, 3},  // the sun stays first, the others by distance
        {-666, 1, -1, -666, 1, 0}, // the gap filled with the nearest visible light other than 1
        {2, 0, 1, 0, 1, 2},        // all by distance
        {1, 3, 0, 0, 1, 3},        // the third nearest of all goes first
        {2, 2, 0, 0, 2, 2},        // equally far first two: the second listed leads
        {3, 0, 1, 0, 1, 3},        // the third between them
        {-1, -1, -1, -1, 0, 1},    // the first is never filled in from the list
    };
    int32_t a, b, c;
    for (const Case& k : cases) {
        holder->zoneLights[0] = k.z0;
        holder->zoneLights[1] = k.z1;
        holder->zoneLights[2] = k.z2;
        sceneSelectObjectLights(scene.get(), nullptr, {0, 0, 0}, 0, &a, &b, &c, scene.get());
        EXPECT_EQ(a, k.first) << k.z0 << " " << k.z1 << " " << k.z2;
        EXPECT_EQ(b, k.second) << k.z0 << " " << k.z1 << " " << k.z2;
        EXPECT_EQ(c, k.third) << k.z0 << " " << k.z1 << " " << k.z2;
    }
    // No holder and no object: the sun, then the two nearest visible lights.
    sceneSelectObjectLights(scene.get(), nullptr, {0, 0, 0}, -1, &a, &b, &c, scene.get());
    EXPECT_EQ((Six{a, b, c, 0, 0, 0}), (Six{-666, 0, 1, 0, 0, 0}));
    // An object whose zone lights are all -1: the first stays -1.
    MeshObject lone;
    sceneSelectObjectLights(scene.get(), &lone, {0, 0, 0}, -1, &a, &b, &c, scene.get());
    EXPECT_EQ((Six{a, b, c, 0, 0, 0}), (Six{-1, 0, 1, 0, 0, 0}));
    // A light reaches only within 1.2 times its range squared; with none visible gaps stay -1.
    for (int32_t k = 0; k < 4; ++k)
        scene->visibleLightEntries[k][3] = 1.0f;
    sceneSelectObjectLights(scene.get(), nullptr, {0.5f, 0, 0}, -1, &a, &b, &c, scene.get());
    EXPECT_EQ((Six{a, b, c, 0, 0, 0}), (Six{-666, 0, -1, 0, 0, 0}));
    scene->visibleLightCount = 0;
    sceneSelectObjectLights(scene.get(), nullptr, {0, 0, 0}, -1, &a, &b, &c, scene.get());
    EXPECT_EQ((Six{a, b, c, 0, 0, 0}), (Six{-666, -1, -1, 0, 0, 0}));
    holder->zoneLights[0] = 3;
    sceneSelectObjectLightOnly(scene.get(), nullptr, {0, 0, 0}, 0, &a, &b, &c, scene.get());
    EXPECT_EQ((Six{a, b, c, 0, 0, 0}), (Six{3, -1, -1, 0, 0, 0}));
}

TEST_F(Assignment, VisibleLightsNearestFirst)
{
    // Camera at the origin looking along +z; the projection divides x and y by the depth.
    mat4Identity(device->view);
    Mat4& q = device->projection;
    std::fill(q.m, q.m + 16, 0.0f);
    q.m[0] = q.m[5] = q.m[10] = q.m[11] = 1.0f;
    device->focal = 1.0f;
    scene->cameraEye = {0, 0, 0};
    scene->cameraTarget = {0, 0, 1};
    addLight({0, 0, 50}, 2.0f);
    addLight({0, 0, 20}, 2.0f);
    addLight({0, 0, -40}, 2.0f);  // behind the camera
    addLight({400, 0, 10}, 2.0f); // far off screen
    sceneCollectVisibleLights(scene.get());
    ASSERT_EQ(scene->visibleLightCount, 2);
    EXPECT_EQ(scene->visibleLightIndices[0], 1);
    EXPECT_EQ(scene->visibleLightIndices[1], 0);
    EXPECT_FLOAT_EQ(scene->visibleLightEntries[0][2], 20.0f);
    EXPECT_FLOAT_EQ(scene->visibleLightEntries[0][3], 2.0f * 1.2f * 2.0f);
}

} // namespace
