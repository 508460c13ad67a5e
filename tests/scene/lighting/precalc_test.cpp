#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <cstring>
#include <string>

#include "../scene_fixtures.h"
#include "../world_fixtures.h"
#include "device/render_device.h"
#include "mesh/bsp/bsp_list.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_builder.h"
#include "mesh/mesh_normals.h"
#include "scene/lighting/light_split.h"
#include "scene/lighting/precalc.h"
#include "scene/lighting/zone_links.h"

namespace {

// A box whose normals point out of it (inward: into it).
MeshObject* orientedBox(const Vec3& c, const Vec3& h, int32_t kind, bool outward)
{
    MeshObject* o = boxObject(c, h, kind);
    const MeshFace& f = o->faces[0];
    const Vec3 p = f.p0->position;
    const bool isOutward = p.x * f.normal.x + p.y * f.normal.y + p.z * f.normal.z > 0;
    if (isOutward != outward) {
        meshInvertOrientation(o);
        meshUpdateWorldCoords(o);
    }
    return o;
}

// A horizontal strip of n unit quads along x at height y, facing down, faces quad by quad.
MeshObject* stripFacingDown(int32_t n, float y)
{
    MeshObject* o = new MeshObject;
    meshAllocArrays(o, 2 * (n + 1), 2 * n);
    for (int32_t i = 0; i <= n; ++i) {
        o->vertices[2 * i].position = {float(i), 0, 0};
        o->vertices[2 * i + 1].position = {float(i), 0, 1};
    }
    for (int32_t i = 0; i < n; ++i) {
        faceSetVertexIndices(o->faces[2 * i], 2 * i, 2 * i + 2, 2 * i + 1);
        faceSetVertexIndices(o->faces[2 * i + 1], 2 * i + 1, 2 * i + 2, 2 * i + 3);
    }
    meshRelinkFaceVertices(o);
    meshCalculateNormals(o, -1);
    if (o->faces[0].normal.y > 0)
        meshInvertOrientation(o);
    o->position = {0, y, 0};
    meshUpdateWorldCoords(o);
    const float b[6] = {0, float(n), y, y, 0, 1};
    std::memcpy(o->worldBounds, b, sizeof b);
    return o;
}

class Precalc : public DeviceSceneTest {
protected:
    void SetUp() override
    {
        DeviceSceneTest::SetUp();
        sceneHooks.devBufferFree = nullptr;
        scene->lightMargin = 12.0f;
        scene->sunDirection = Vec3{0, -1, 0};
    }
    bool reached(BspList* list, const Vec3& p) const { return bspListContainsPoint(list, p); }
};

TEST_F(Precalc, StepsFinishAfterLightsAndTwiceTheObjects)
{
    struct Case {
        int32_t highQuality, lights, objects;
        int32_t callsToFinish;
    } cases[] = {{0, 0, 2, 1}, {0, 3, 2, 1}, {1, 0, 0, 1}, {1, 0, 2, 5}, {1, 2, 1, 5}};
    for (const Case& c : cases) {
        ScenePtr s = makeScene();
        s->device = device.get();
        s->highQualityMode = c.highQuality;
        s->lightMargin = 12.0f;
        device->lightCounter = c.lights;
        for (int32_t l = 0; l < c.lights; ++l) device->lights[l].position = {float(10 * l), 3, 0};
        for (int32_t k = 0; k < c.objects; ++k) addWorldObject(s.get(), boxObject({float(5 * k), 0, 0}, {1, 1, 1}));
        sceneResetLighting(s.get());
        int32_t calls = 0;
        bool done = false;
        while (!done && calls < 100) {
            done = scenePrecalcStep(s.get());
            ++calls;
            EXPECT_EQ(s->precalcStep, calls);
        }
        EXPECT_EQ(calls, c.callsToFinish) << c.highQuality << " " << c.lights << " " << c.objects;
        EXPECT_TRUE(scenePrecalcStep(s.get()));  // past the end: done again
        EXPECT_NE(s->sunOccluders, nullptr);
        for (int32_t l = 0; l < c.lights; ++l) EXPECT_EQ(s->lightOccluders[l] != nullptr, c.highQuality == 1);
        for (int32_t k = 0; k < c.objects && c.highQuality == 1; ++k) EXPECT_NE(s->worldBuffers[k], nullptr) << k;
        EXPECT_EQ(s->lightGeometry[0] == nullptr || c.highQuality == 1, true);
        device->lightCounter = 0;
    }
}

TEST_F(Precalc, ResetLightingRestartsWithTheFallbackMapsLinksAndLights)
{
    addWorldObject(scene.get(), boxObject({0, 0, 0}, {2, 2, 2}, 2));
    addWorldObject(scene.get(), boxObject({1, 0, 0}, {0.5f, 0.5f, 0.5f}));
    scene->precalcStep = 9;
    scene->lightmapCounter = 40;
    sceneResetLighting(scene.get());
    EXPECT_EQ(scene->precalcStep, 0);
    EXPECT_EQ(scene->lightmapCounter, 8);
    EXPECT_EQ(device->atlasEntries.count, 8);
    EXPECT_GT(scene->zoneLinks[0].count, 0);
}

TEST_F(Precalc, SunVolumesComeFromRoomsAndWhatStandsInThem)
{
    // A room (its faces turned inwards) holding a strip of six quads facing down.
    const int32_t room = addWorldObject(scene.get(), orientedBox({3, 0, 0.5f}, {5, 5, 5}, 2, false));
    const int32_t strip = addWorldObject(scene.get(), stripFacingDown(6, 1.0f));
    MeshObject* outside = orientedBox({30, 0, 0}, {1, 1, 1}, 0, true);
    addWorldObject(scene.get(), outside);
    sceneBuildOccluders(scene.get());
    BspList* sun = scene->sunOccluders;
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(scene->worldObjects[strip]->worldUnder, 1);
    EXPECT_EQ(outside->worldUnder, 0);
    // The room's floor (one patch of two faces), and the strip in two chunks of six triangles; the
    // walls are perpendicular to the sun and belong to no patch.
    EXPECT_EQ(sun->trees.count, 3);
    EXPECT_FALSE(reached(sun, {1.5f, 0.0f, 0.5f}));   // under the strip, in the room
    EXPECT_FALSE(reached(sun, {4.5f, 0.0f, 0.5f}));   // under the second chunk
    EXPECT_TRUE(reached(sun, {1.5f, 2.0f, 0.5f}));    // above the strip
    EXPECT_TRUE(reached(sun, {7.0f, 0.0f, 3.0f}));    // in the room beside the strip
    EXPECT_FALSE(reached(sun, {3.0f, -8.0f, 0.5f}));  // under the room's floor
    EXPECT_TRUE(reached(sun, {30.0f, -8.0f, 0.0f}));  // under the box outside every room
    EXPECT_EQ(scene->lightGeometry[0], nullptr);
    (void)room;
}

TEST_F(Precalc, WhatStandsInARoomOrIsLinkedToItIsCastAndOtherRoomsOnlyAsRooms)
{
    // A room, a kind-1 and a kind-0 object inside it, a second room, a door touching both rooms, and
    // an unrelated object far away.
    const int32_t room = addWorldObject(scene.get(), orientedBox({0, 0, 0}, {5, 5, 5}, 2, false));
    const int32_t shell = addWorldObject(scene.get(), orientedBox({-2, 0, 0}, {1, 1, 1}, 1, true));
    const int32_t plain = addWorldObject(scene.get(), orientedBox({2, 0, 0}, {1, 1, 1}, 0, true));
    const int32_t otherRoom = addWorldObject(scene.get(), orientedBox({10, 0, 0}, {5, 5, 5}, 2, false));
    const int32_t far = addWorldObject(scene.get(), orientedBox({100, 0, 0}, {1, 1, 1}, 0, true));
    const int32_t door = addWorldObject(scene.get(), orientedBox({5, 0, 0}, {0.5f, 0.5f, 0.5f}, 0, true));
    auto links = [&](int32_t k, std::initializer_list<int16_t> to) {
        scene->zoneLinks[k].count = int8_t(to.size());
        std::copy(to.begin(), to.end(), scene->zoneLinks[k].objects);
    };
    links(room, {int16_t(door)});
    links(door, {int16_t(room), int16_t(otherRoom)});
    links(otherRoom, {int16_t(door)});
    sceneBuildOccluders(scene.get());
    EXPECT_EQ(scene->worldObjects[shell]->worldUnder, 1);
    EXPECT_EQ(scene->worldObjects[plain]->worldUnder, 1);
    EXPECT_EQ(scene->worldObjects[far]->worldUnder, 0);
    // The door is linked to the room; what the door links to is marked, the second room too, which
    // is still cast only as a room (inverted, through its own entry).
    EXPECT_EQ(scene->worldObjects[door]->worldUnder, 1);
    EXPECT_EQ(scene->worldObjects[otherRoom]->worldUnder, 1);
    // The shell is cast inverted: its outward faces turn inwards, so its top (facing away from the
    // sun once inverted) is a cap, and below it the sun is blocked.
    EXPECT_FALSE(reached(scene->sunOccluders, {-2, -0.5f, 0}));
    EXPECT_FALSE(reached(scene->sunOccluders, {2, -2.0f, 0}));
    EXPECT_TRUE(reached(scene->sunOccluders, {0, 0, 3}));
}

TEST_F(Precalc, OnlyClosedLoopsOfVertexIndicesGiveSides)
{
    auto edge = [&](Vec3 a, Vec3 b, int32_t va, int32_t vb) {
        listAppend(scene->occluderEdges, new OccluderEdge{a, b, -1, va, vb, 0, 0});
    };
    const Vec3 p0 = {0, 0, 0}, p1 = {1, 0, 0}, p2 = {0, 0, 1};
    struct Case {
        const char* what;
        int32_t groups;
    } cases[] = {{"closed triangle", 3}, {"open chain", 0}, {"same corners, other indices", 0}, {"two edges", 0}};
    for (const Case& c : cases) {
        const std::string what = c.what;
        if (what == "closed triangle") {
            edge(p0, p1, 0, 1), edge(p1, p2, 1, 2), edge(p2, p0, 2, 0);
        } else if (what == "open chain") {
            edge(p0, p1, 0, 1), edge(p1, p2, 1, 2), edge(p2, p0, 2, 3);
        } else if (what == "same corners, other indices") {
            edge(p0, p1, 0, 1), edge(p1, p2, 7, 2), edge(p2, p0, 2, 0);
        } else {
            edge(p0, p1, 0, 1), edge(p1, p0, 1, 0);
        }
        LinkedList<BspPolygonGroup> sides;
        occluderSidesSun(scene.get(), sides);
        EXPECT_EQ(sides.count, c.groups) << c.what;
        if (what == "closed triangle") {
            // Side A-B: (A, A + D, B + D), (A, B + D, B), normal (B - A) x D normalised, kind 1.
            const BspPolygonGroup& g = sides.first->value;
            EXPECT_EQ(g.triangles.count, 2);
            EXPECT_EQ(g.triangles.first->value.p[1].y, -1.0f);
            EXPECT_FLOAT_EQ(g.normal.z, -1.0f);
            EXPECT_EQ(g.attribute, 1);
        }
        for (ListNode<BspPolygonGroup>* n = sides.first; n != nullptr; n = n->next) listFreeAllNodes(n->value.triangles);
        listFreeAllNodes(sides);
        sceneClearOccluderEdges(scene.get());
    }
}

TEST_F(Precalc, LightVolumesShadeBehindAnObjectAndKeepZeroLeavesTheList)
{
    const int32_t box = addWorldObject(scene.get(), orientedBox({0, 0, 0}, {1, 1, 1}, 0, true));
    device->lightCounter = 1;
    device->lights[0].position = {0, 5, 0};
    sceneBuildLightOccluders(scene.get(), 0, 1.0f, 1.0f);
    BspList* list = scene->lightOccluders[0];
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->zoneObject, box);  // the nearest object: the light stands in no box
    const int32_t trees = list->trees.count;
    EXPECT_GT(trees, 0);
    EXPECT_FALSE(reached(list, {0, -3, 0}));
    EXPECT_FALSE(reached(list, {0.5f, -1.5f, 0.3f}));
    EXPECT_TRUE(reached(list, {8, -3, 0}));
    EXPECT_TRUE(reached(list, {0, 3, 0}));
    // keep 0 gathers again but neither empties nor extends the list.
    list->zoneObject = 77;
    device->lights[0].position = {0, -5, 0};
    sceneBuildLightOccluders(scene.get(), 0, 0.0f, 1.0f);
    EXPECT_EQ(scene->lightOccluders[0], list);
    EXPECT_EQ(list->trees.count, trees);
    EXPECT_EQ(list->zoneObject, 77);
    // A light too far for the gathering radius (2 x margin x scale) finds nothing to cast.
    device->lights[0].position = {0, 5, 0};
    sceneBuildLightOccluders(scene.get(), 0, 1.0f, 0.01f);
    EXPECT_EQ(list->trees.count, 0);
    device->lightCounter = 0;
}

TEST_F(Precalc, TheLightSplitCutsAFloorAlongABoxsShadow)
{
    // A floor under a box, the light above the box: the floor pieces under the box lose the light.
    MeshObject* floor = stripFacingDown(1, -2.0f);
    meshInvertOrientation(floor);  // facing up
    for (int32_t v = 0; v < floor->vertexCount; ++v) {
        floor->vertices[v].position.x = floor->vertices[v].position.x * 8 - 4;
        floor->vertices[v].position.z = floor->vertices[v].position.z * 8 - 4;
    }
    meshCalculateNormals(floor, -1);
    meshUpdateWorldCoords(floor);
    const float b[6] = {-4, 4, -2, -2, -4, 4};
    std::memcpy(floor->worldBounds, b, sizeof b);
    for (int32_t f = 0; f < floor->faceCount; ++f) floor->faces[f].origin0 = 8;
    addWorldObject(scene.get(), orientedBox({0, 0, 0}, {1, 1, 1}, 0, true));
    const int32_t fl = addWorldObject(scene.get(), floor);
    scene->worldObjectLocked[fl] = 0;
    device->lightCounter = 1;
    device->lights[0].position = {0, 5, 0};
    sceneBuildLightOccluders(scene.get(), 0, 1.0f, 1.0f);
    for (int32_t e = 0; e < 16; ++e) floor->zoneLights[e] = -1;
    floor->zoneLights[0] = 0;
    floor->zoneLights[10] = floor->zoneLights[11] = floor->zoneLights[12] = 0;
    sceneSplitWorldObject(scene.get(), fl);
    const MeshObject* a = scene->worldObjectsAltA[fl];
    ASSERT_NE(a, nullptr);
    float shadowArea = 0, litArea = 0;
    for (int32_t f = 0; f < a->faceCount; ++f) {
        const MeshFace& face = a->faces[f];
        const Vec3 u = {face.p1->position.x - face.p0->position.x, 0, face.p1->position.z - face.p0->position.z};
        const Vec3 w = {face.p2->position.x - face.p0->position.x, 0, face.p2->position.z - face.p0->position.z};
        const float area = std::fabs(u.x * w.z - u.z * w.x) / 2;
        const float cx = (face.p0->position.x + face.p1->position.x + face.p2->position.x) / 3;
        const float cz = (face.p0->position.z + face.p1->position.z + face.p2->position.z) / 3;
        if (face.tag == 0) {
            shadowArea += area;
            // The shadow of the box (half size 1, light 4 above its top and 7 above the floor).
            EXPECT_LT(std::fabs(cx), 7.0f / 4.0f + 0.01f);
            EXPECT_LT(std::fabs(cz), 7.0f / 4.0f + 0.01f);
            EXPECT_EQ(face.origin0, 0);
        } else {
            EXPECT_EQ(face.tag, 1);
            EXPECT_EQ(face.origin0, 8);
            litArea += area;
        }
    }
    EXPECT_NEAR(shadowArea, 3.5f * 3.5f, 0.3f);
    EXPECT_NEAR(shadowArea + litArea, 64.0f, 0.01f);
    device->lightCounter = 0;
}

}  // namespace
