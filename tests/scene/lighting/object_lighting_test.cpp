#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "../scene_fixtures.h"
#include "device/lights/atlas_grid.h"
#include "device/lights/light_map_atlas.h"
#include "mesh/mapping/planar_charts.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_swap.h"
#include "scene/lighting/object_lighting.h"

namespace {

// A flat square of side `side` in the x-z plane facing +y, corner at the origin, two faces.
MeshObject* flatSquare(float side)
{
    MeshObject* o = new MeshObject;
    meshAllocArrays(o, 4, 2);
    const float xs[4] = {0, side, side, 0}, zs[4] = {0, 0, side, side};
    for (int32_t v = 0; v < 4; ++v) {
        o->vertices[v].position = {xs[v], 0.0f, zs[v]};
        o->vertices[v].uv = {xs[v] / side, zs[v] / side};
    }
    const int32_t f[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (int32_t k = 0; k < 2; ++k) {
        o->faces[k].v0 = f[k][0];
        o->faces[k].v1 = f[k][1];
        o->faces[k].v2 = f[k][2];
    }
    meshRelinkFaceVertices(o);
    meshCalculateNormals(o, -1);
    return o;
}

class Lighting : public DeviceSceneTest {
protected:
    void SetUp() override
    {
        DeviceSceneTest::SetUp();
        setSize(4);
        scene->lightMargin = 100.0f;
        for (int c = 0; c < 3; ++c)
            scene->sceneColour2[c] = 0.1f;
        // Light slot 0: one unit above the square's centre, white, attenuation 0.5, range 100.
        LightSlot& light = device->lights[0];
        light.position = {1.0f, 1.0f, 1.0f};
        light.colour[0] = light.colour[1] = light.colour[2] = 1.0f;
        light.attenuation = 0.5f;
        light.range = 100.0f;
    }
    void TearDown() override
    {
        DeviceSceneTest::TearDown();
        lightmapSizeSet(16);
    }
    void setSize(int32_t n)
    {
        scene->lightmapSize = n;
        lightmapSizeSet(n);
        sceneCreateDefaultLightmaps(scene.get());
    }
    MeshObject* addWorld(MeshObject* o)
    {
        scene->worldObjectLocked[scene->worldCount] = 0;
        scene->worldObjects[scene->worldCount++] = o;
        return o;
    }
    // The object's maps as the pool path leaves them, each group of eight in list order.
    static std::vector<const LightmapEntry*> maps(const MeshObject* o)
    {
        std::vector<const LightmapEntry*> out;
        for (const ListNode<LightmapEntry>* n = o->lightmaps.first; n != nullptr; n = n->next)
            out.push_back(&n->value);
        return out;
    }
    void lightPooled(int32_t index)
    {
        sceneLightPrepareObject(scene.get(), index);
        sceneLightObject(scene.get(), 0, index);
    }
};

TEST_F(Lighting, FlatPatchUnderOneLightByHand)
{
    MeshObject* o = addWorld(flatSquare(2.0f));
    o->zoneLights[0] = 0;
    PlanarChart* charts = meshBuildPlanarCharts(o);
    const PlanarChart chart = charts[1];
    delete[] charts;
    ASSERT_GT(chart.normal.y, 0.9f);  // the light is on the side the patch faces
    lightPooled(0);
    const auto m = maps(o);
    ASSERT_EQ(m.size(), 8u);
    for (const LightmapEntry* e : m)
        EXPECT_EQ(e->sizeClass, 1);  // 4 square units

    // The full-size values worked out from the formulas; the class-1 maps keep texel (0, 0) of 4 x 4.
    // At n = 4 the texel points are the corners and thirds of the square; the corner (0, 0) texel is
    // the chart origin, sqrt(3) from the light, c = 1 / sqrt(3), a = 1 / (0.5 sqrt(3)).
    const Vec3 U{chart.cornerU.x - chart.origin.x, chart.cornerU.y - chart.origin.y, chart.cornerU.z - chart.origin.z};
    const Vec3 V{chart.cornerV.x - chart.origin.x, chart.cornerV.y - chart.origin.y, chart.cornerV.z - chart.origin.z};
    const Vec3 p = chart.origin;
    const Vec3 delta{1.0f - p.x, 1.0f - p.y, 1.0f - p.z};
    const float d = std::sqrt(vec3Dot(delta, delta));
    const float c = delta.y / d;
    const float lit = 0.1f + (1.0f / (0.5f * d)) * c;
    const uint8_t on = uint8_t(int32_t(std::min(lit, 1.0f) * 255.0f)), off = uint8_t(int32_t(0.1f * 255.0f));
    for (int32_t combo = 1; combo <= 7; ++combo) {
        const uint8_t* t = m[size_t(combo - 1)]->pixels;
        EXPECT_EQ(t[0], (combo & 1) ? on : off) << combo;
        EXPECT_EQ(t[3], 255);
    }
    // Direction: D = (0, 0, 1) + normalise(l.U tU, l.V tV, c), tU = s / |U|, tV = 1 / |V|.
    const float s = chart.textureDeltaA.x * chart.textureDeltaB.y - chart.textureDeltaA.y * chart.textureDeltaB.x > 0
                        ? 1.0f
                        : -1.0f;
    const Vec3 l{delta.x / d, delta.y / d, delta.z / d};
    Vec3 w{vec3Dot(l, U) * s / std::sqrt(vec3Dot(U, U)), vec3Dot(l, V) / std::sqrt(vec3Dot(V, V)), c};
    const float wl = std::sqrt(vec3Dot(w, w));
    Vec3 D{w.x / wl, w.y / wl, 1.0f + w.z / wl};
    const float dl = std::sqrt(vec3Dot(D, D));
    const uint8_t* dir = m[7]->pixels;
    EXPECT_EQ(dir[0], int32_t(128.0f - 127.0f * D.x / dl));
    EXPECT_EQ(dir[1], int32_t(128.0f - 127.0f * D.y / dl));
    EXPECT_EQ(dir[2], int32_t(128.0f + 127.0f * D.z / dl));
    EXPECT_EQ(dir[3], 128);
    // Class 1 at n = 4: one texel, every vertex coordinate on its centre.
    for (int32_t v = 0; v < 4; ++v) {
        const Vec2 uv = vertexChartUv(o->vertices[v]);
        EXPECT_FLOAT_EQ(uv.x, 0.5f);
        EXPECT_FLOAT_EQ(uv.y, 0.5f);
    }
    EXPECT_EQ(o->faces[0].origin0, 8);
    EXPECT_EQ(o->faces[1].origin1, 9);
    EXPECT_EQ(o->nextLightmap, 16);
    EXPECT_EQ(o->lightmapPatches, nullptr);
    EXPECT_EQ(o->zoneLights[10], 0);
}

TEST_F(Lighting, FullMapsAtClassFourByHand)
{
    // A 6 x 6 square is class 4: all 16 texels, each at distance from the light worked out per texel.
    MeshObject* o = addWorld(flatSquare(6.0f));
    device->lights[0].position = {3.0f, 1.0f, 3.0f};
    o->zoneLights[0] = 0;
    lightPooled(0);
    const auto m = maps(o);
    ASSERT_EQ(m.size(), 8u);
    EXPECT_EQ(m[0]->sizeClass, 4);
    // Texel points lie on the grid 0, 2, 4, 6 in both directions whatever the chart's orientation;
    // with the light over (3, 3) the value depends on the distance alone.
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t i = 0; i < 4; ++i) {
            const float dx = 2.0f * i - 3.0f, dz = 2.0f * r - 3.0f;
            const float d = std::sqrt(dx * dx + dz * dz + 1.0f);
            const float lit = 0.1f + (1.0f / (0.5f * d)) * (1.0f / d);
            const uint8_t on = uint8_t(int32_t(std::min(lit, 1.0f) * 255.0f));
            EXPECT_EQ(m[0]->pixels[(i + r * 4) * 4], on) << i << " " << r;
            EXPECT_EQ(m[6]->pixels[(i + r * 4) * 4 + 1], on);
            EXPECT_EQ(m[1]->pixels[(i + r * 4) * 4 + 2], 25);
        }
    for (int32_t v = 0; v < 4; ++v) {
        const Vec2 uv = vertexChartUv(o->vertices[v]);
        EXPECT_TRUE(uv.x == 0.125f || uv.x == 0.875f) << uv.x;
    }
}

TEST_F(Lighting, SizeClassesAndCoordinatesAtSixteen)
{
    setSize(16);
    struct Case {
        float side;
        int32_t cls, edge;
        float low, high;
    } cases[] = {{2.0f, 1, 4, 0.125f, 0.875f}, {4.0f, 2, 8, 0.0625f, 0.9375f}, {6.0f, 4, 16, 0.5f / 16, 1 - 0.5f / 16}};
    for (const Case& c : cases) {
        MeshObject* o = addWorld(flatSquare(c.side));
        o->zoneLights[0] = 0;
        lightPooled(scene->worldCount - 1);
        const auto m = maps(o);
        ASSERT_EQ(m.size(), 8u);
        EXPECT_EQ(m[0]->sizeClass, c.cls);
        for (int32_t v = 0; v < 4; ++v) {
            const Vec2 uv = vertexChartUv(o->vertices[v]);
            EXPECT_TRUE(std::fabs(uv.x - c.low) < 1e-6f || std::fabs(uv.x - c.high) < 1e-6f) << c.side << " " << uv.x;
            EXPECT_TRUE(std::fabs(uv.y - c.low) < 1e-6f || std::fabs(uv.y - c.high) < 1e-6f) << c.side << " " << uv.y;
        }
    }
}

TEST_F(Lighting, SingleLightModeAndUnderwaterKindTwo)
{
    MeshObject* o = addWorld(flatSquare(2.0f));
    o->zoneLights[0] = 0;
    o->zoneLights[1] = 0;  // ignored in single-light mode
    scene->singleLightMode = 1;
    lightPooled(0);
    auto m = maps(o);
    for (int32_t combo : {2, 4, 6})
        EXPECT_EQ(m[size_t(combo - 1)]->pixels[0], 25) << combo;
    for (int32_t combo : {3, 5, 7})
        EXPECT_EQ(m[size_t(combo - 1)]->pixels[0], m[0]->pixels[0]) << combo;
    EXPECT_GT(m[0]->pixels[0], 25);

    // Kind 2 under water: no ambient, and the sun in the underwater colour.
    MeshObject* w = addWorld(flatSquare(2.0f));
    std::strcpy(w->name, "POOL_UNDERWATER");
    w->renderFlags0 = 2;
    w->zoneLights[0] = -666;
    scene->singleLightMode = 0;
    scene->sunDirection = {0.0f, -1.0f, 0.0f};
    for (int c = 0; c < 3; ++c)
        scene->sceneColour[c] = 0.5f;
    lightPooled(1);
    m = maps(w);
    // Kind 2 is lit from inside: the up-facing patch faces away from the sun, so K is negative.
    EXPECT_EQ(m[0]->pixels[0], 0);
    w->zoneLights[0] = -666;
    scene->sunDirection = {0.0f, 1.0f, 0.0f};
    for (ListNode<LightmapEntry>* n = w->lightmaps.first; n != nullptr; n = n->next)
        std::free(n->value.pixels);
    listFreeAllNodes(w->lightmaps);
    lightPooled(1);
    m = maps(w);
    // K is 1 up to the rounding of the patch normal.
    EXPECT_NEAR(m[0]->pixels[0], 0.35f * 255.0f, 1.0f);
    EXPECT_NEAR(m[0]->pixels[2], 0.8f * 255.0f, 1.0f);
    EXPECT_EQ(m[1]->pixels[0], 0);  // without the sun: no ambient either
    sceneUploadObjectLightmaps(scene.get());
}

TEST_F(Lighting, ZeroedPatchRecordGivesDefinedMaps)
{
    // A region the chart builder left unwritten has a zeroed record: no extent, no normal.
    MeshObject* o = addWorld(flatSquare(2.0f));
    o->zoneLights[0] = 0;
    o->zoneLights[1] = -666;
    o->lightmapPatches = new PlanarChart[3]();
    o->patchCount = 1;
    for (MeshFace* f = o->faces; f != o->faces + 2; ++f)
        f->tag = 1;
    sceneLightObject(scene.get(), 3, 0);
    const auto m = maps(o);
    ASSERT_EQ(m.size(), 8u);
    EXPECT_EQ(m[0]->sizeClass, 1);
    EXPECT_EQ(m[1]->pixels[0], 25);   // the ambient colour alone
    EXPECT_EQ(m[7]->pixels[3], 128);
}

TEST_F(Lighting, LockedObjectIsUntouched)
{
    MeshObject* o = addWorld(flatSquare(2.0f));
    scene->worldObjectLocked[0] = 1;
    o->zoneLights[10] = 5;
    const MeshObject before = *o;
    sceneLightObjectDirect(scene.get(), 0);
    lightPooled(0);
    EXPECT_EQ(o->zoneLights[10], 0);
    EXPECT_EQ(o->lightmaps.count, 0);
    EXPECT_EQ(0, std::memcmp(o->faces, before.faces, sizeof(MeshFace) * 2));
    EXPECT_EQ(0, std::memcmp(o->vertices, before.vertices, sizeof(MeshVertex) * 4));
    EXPECT_EQ(scene->lightmapCounter, 8);
}

// The atlas entries' kept pixels from entry 8 on, in entry order.
std::vector<std::vector<uint8_t>> atlasMaps(RenderDevice& device)
{
    std::vector<std::vector<uint8_t>> out;
    int32_t k = 0;
    for (ListNode<AtlasEntry>* n = device.atlasList->first; n != nullptr; n = n->next, ++k) {
        if (k < 8)
            continue;
        const AtlasEntry& e = n->value;
        const size_t edge = size_t(e.cellWidth) * size_t(lightmapSize.load()) / 4;
        out.emplace_back(e.pixels, e.pixels + edge * edge * 4);
    }
    return out;
}

TEST_F(Lighting, PoolPathEqualsDirectPath)
{
    setSize(16);
    // Two squares of different classes and a second light with the margin fade.
    device->lights[1] = device->lights[0];
    device->lights[1].position = {3.0f, 2.0f, 1.0f};
    scene->lightMargin = 4.0f;
    for (float side : {2.0f, 5.0f}) {
        MeshObject* o = addWorld(flatSquare(side));
        o->position = {side, 0.5f, -1.0f};
        o->rotation = {0.0f, 30.0f, 0.0f};
        o->zoneLights[0] = 0;
        o->zoneLights[1] = -666;
        o->zoneLights[2] = 1;
    }
    for (int32_t i = 0; i < 2; ++i)
        lightPooled(i);
    sceneUploadObjectLightmaps(scene.get());
    const auto pooled = atlasMaps(*device);
    EXPECT_EQ(scene->worldObjects[0]->lightmaps.count, 0);

    ScenePtr direct = makeScene();
    auto device2 = makeRecordedDevice();
    direct->device = device2.get();
    device2->lights[0] = device->lights[0];
    device2->lights[1] = device->lights[1];
    direct->lightmapSize = 16;
    direct->lightMargin = 4.0f;
    for (int c = 0; c < 3; ++c)
        direct->sceneColour2[c] = 0.1f;
    sceneCreateDefaultLightmaps(direct.get());
    for (int32_t i = 0; i < 2; ++i) {
        MeshObject* o = meshClone(scene->worldObjects[i]);
        direct->worldObjectLocked[i] = 0;
        direct->worldObjects[direct->worldCount++] = o;
        sceneLightObjectDirect(direct.get(), i);
    }
    const auto directMaps = atlasMaps(*device2);
    ASSERT_EQ(pooled.size(), 16u);
    ASSERT_EQ(directMaps.size(), 16u);
    for (size_t k = 0; k < 16; ++k)
        EXPECT_EQ(pooled[k], directMaps[k]) << k;
    EXPECT_EQ(direct->worldObjects[1]->faces[0].origin0, 16);
    EXPECT_EQ(scene->worldObjects[1]->faces[0].origin0, 16);
    direct.reset();
    dropRecordedDevice(device2);
}

TEST_F(Lighting, ObjectsLitOnThreadsEqualSerial)
{
    // Lighting workers light different objects at once; each writes only its own object.
    setSize(16);
    const int32_t n = 6;
    for (int32_t k = 0; k < 2 * n; ++k) {
        MeshObject* o = addWorld(flatSquare(1.0f + float(k % n)));
        o->position = {float(k % n), 0.0f, 0.0f};
        o->zoneLights[0] = 0;
        o->zoneLights[1] = -666;
        sceneLightPrepareObject(scene.get(), k);
    }
    std::vector<std::thread> workers;
    for (int32_t k = 0; k < n; ++k)
        workers.emplace_back([this, k] { sceneLightObject(scene.get(), k, k); });
    for (int32_t k = n; k < 2 * n; ++k)
        sceneLightObject(scene.get(), 0, k);
    for (std::thread& t : workers)
        t.join();
    for (int32_t k = 0; k < n; ++k) {
        const auto threaded = maps(scene->worldObjects[k]), serial = maps(scene->worldObjects[k + n]);
        ASSERT_EQ(threaded.size(), serial.size());
        for (size_t m = 0; m < threaded.size(); ++m) {
            const int32_t edge = threaded[m]->sizeClass * 16 / 4;
            EXPECT_EQ(0, std::memcmp(threaded[m]->pixels, serial[m]->pixels, size_t(edge) * edge * 4)) << k;
        }
    }
    sceneUploadObjectLightmaps(scene.get());
}

TEST_F(Lighting, UploadTakesWholeGroupsOfEight)
{
    MeshObject* o = addWorld(flatSquare(2.0f));
    const int32_t before = device->atlasList->count;
    for (int32_t k = 0; k < 12; ++k) {
        auto* pixels = static_cast<uint8_t*>(std::calloc(16 * 4, 1));
        listAppend(o->lightmaps, LightmapEntry{4, pixels});
    }
    sceneUploadObjectLightmaps(scene.get());
    EXPECT_EQ(device->atlasList->count, before + 8);
    EXPECT_EQ(o->lightmaps.count, 0);
    EXPECT_EQ(o->lightmapIndex, -1);
}

TEST(LightmapShrink, EverySecondAndFourthTexel)
{
    ScenePtr scene = makeScene();
    scene->lightmapSize = 8;
    std::vector<uint8_t> map(8 * 8 * 4);
    for (int32_t r = 0; r < 8; ++r)
        for (int32_t i = 0; i < 8; ++i)
            map[size_t(i + r * 8) * 4] = uint8_t(10 * r + i);
    uint8_t* half = sceneShrinkLightmapHalf(scene.get(), map.data());
    EXPECT_EQ(half[(1 + 2 * 4) * 4], 10 * 4 + 2);
    std::free(half);
    uint8_t* quarter = sceneShrinkLightmapQuarterShared(scene.get(), map.data());
    EXPECT_EQ(quarter, scene->lightmapWorkBuffer);
    EXPECT_EQ(quarter[(1 + 1 * 2) * 4], 10 * 4 + 4);
}

} // namespace
