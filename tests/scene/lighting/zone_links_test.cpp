#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "../scene_fixtures.h"
#include "../world_fixtures.h"
#include "mesh/bsp/bsp_list.h"
#include "mesh/collision/mesh_contact.h"
#include "scene/lighting/zone_links.h"

namespace {

using Links = std::vector<int16_t>;

class ZoneLinksTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        scene = makeScene();
    }
    int32_t add(MeshObject* o) { return addWorldObject(scene.get(), o); }
    ScenePtr scene;
};

TEST_F(ZoneLinksTest, TouchingObjectsAndZones)
{
    // Two rooms side by side sharing a wall: a floor all the way between their centres.
    const int32_t a = add(boxBetween({0, 0, 0}, {10, 4, 10}, 2));
    const int32_t b = add(boxBetween({10, 0, 0}, {21, 4, 10}, 2));
    // Two rooms meeting at one edge: between their centres a stretch over neither floor.
    const int32_t c = add(boxBetween({100, 0, 0}, {110, 4, 10}, 2));
    const int32_t d = add(boxBetween({110, 0, 10}, {120, 4, 30}, 2));
    // A small kind-0 object touching room c.
    const int32_t e = add(boxBetween({100, 0, 0}, {101, 1, 1}));
    sceneBuildBoundsAndLinks(scene.get());
    EXPECT_TRUE(sceneZonesConnected(scene.get(), a, b));
    EXPECT_FALSE(sceneZonesConnected(scene.get(), c, d));
    EXPECT_TRUE(sceneZonesConnected(scene.get(), c, e));  // not both zones
    EXPECT_EQ(linksOf(scene.get(), a), (Links{int16_t(b)}));
    EXPECT_EQ(linksOf(scene.get(), c), (Links{int16_t(e)}));
    // d has no link of its own: the centre test of the last step finds only d itself.
    EXPECT_EQ(linksOf(scene.get(), d), (Links{int16_t(d), int16_t(d)}));
    EXPECT_FLOAT_EQ(scene->worldObjects[b]->worldBounds[1], 21.0f);
    EXPECT_GT(scene->worldObjects[a]->boundingRadius, 0.0f);
}

TEST_F(ZoneLinksTest, CentreTestsAndTheLastStep)
{
    // A kind-0 object inside a kind-2 room, not touching it: no link from the pair step. The last
    // step, in index order, first links the room to itself (it holds its own centre), then the inner
    // object to the room and to itself.
    const int32_t room = add(boxBetween({0, 0, 0}, {10, 4, 10}, 2));
    const int32_t inner = add(boxBetween({4, 1, 4}, {5, 2, 5}));
    // A kind-0 box holding the centre of a kind-0 object: linked by the pair step.
    const int32_t hall = add(boxBetween({50, 0, 0}, {60, 4, 10}));
    const int32_t crate = add(boxBetween({54, 1, 4}, {55, 2, 5}));
    // An isolated flat object holds not even its own centre: no link at all.
    const int32_t flat = add(boxBetween({300, 3, 6}, {302, 3, 8}));
    // A kind-1 shell around a kind-2 object: the pair step skips the pair (one zone) and the last
    // step never links to a shell.
    const int32_t shell = add(boxBetween({200, 0, 0}, {210, 4, 10}, 1));
    const int32_t lone = add(boxBetween({204, 1, 4}, {205, 2, 5}, 2));
    sceneBuildBoundsAndLinks(scene.get());
    EXPECT_EQ(linksOf(scene.get(), room), (Links{int16_t(room), int16_t(room), int16_t(inner)}));
    EXPECT_EQ(linksOf(scene.get(), inner), (Links{int16_t(room), int16_t(inner), int16_t(inner)}));
    EXPECT_EQ(linksOf(scene.get(), hall), (Links{int16_t(crate)}));
    EXPECT_EQ(linksOf(scene.get(), crate), (Links{int16_t(hall)}));
    EXPECT_EQ(linksOf(scene.get(), flat), Links{});
    EXPECT_EQ(linksOf(scene.get(), lone), (Links{int16_t(lone), int16_t(lone)}));
    EXPECT_EQ(linksOf(scene.get(), shell), Links{});
}

TEST_F(ZoneLinksTest, ASixtyFifthLinkIsStoredInNeither)
{
    const int32_t big = add(boxBetween({0, 0, 0}, {100, 10, 100}));
    for (int32_t k = 0; k < 66; ++k)
        add(boxObject({1.5f + k, 5, 50}, {0.2f, 0.2f, 0.2f}));
    sceneBuildBoundsAndLinks(scene.get());
    EXPECT_EQ(scene->zoneLinks[big].count, 64);
    EXPECT_EQ(linksOf(scene.get(), 64), (Links{0}));
    // Objects 65 and 66 found the big box full: linked to themselves by the last step.
    EXPECT_EQ(linksOf(scene.get(), 65), (Links{65, 65}));
    EXPECT_EQ(linksOf(scene.get(), 66), (Links{66, 66}));
}

// The links as every pair of objects gives them, in the pair step's order; the scene's bounds are
// already built.
std::vector<Links> allPairsLinks(SceneContext* s)
{
    const int32_t n = s->worldCount;
    std::vector<Links> links(static_cast<size_t>(n));
    auto link = [&](int32_t a, int32_t b) {
        Links& la = links[size_t(a)];
        Links& lb = links[size_t(b)];
        if (a == b ? la.size() > SCENE_ZONE_LINKS - 2 : (la.size() >= SCENE_ZONE_LINKS || lb.size() >= SCENE_ZONE_LINKS))
            return;
        la.push_back(int16_t(b));
        lb.push_back(int16_t(a));
    };
    auto inside = [](const float* b, const float* c) {
        const float x = (c[0] + c[1]) / 2, y = (c[2] + c[3]) / 2, z = (c[4] + c[5]) / 2;
        return b[0] < x && x < b[1] && b[2] < y && y < b[3] && b[4] < z && z < b[5];
    };
    for (int32_t j = 0; j < n; ++j) {
        MeshObject* a = s->worldObjects[j];
        for (int32_t i = j + 1; i < n; ++i) {
            MeshObject* b = s->worldObjects[i];
            if (a->faceCount < 512 && b->faceCount < 512 && meshTouchesMesh(a, b)) {
                if (sceneZonesConnected(s, j, i))
                    link(j, i);
                continue;
            }
            if ((a->renderFlags0 == 2) != (b->renderFlags0 == 2))
                continue;
            if (inside(a->worldBounds, b->worldBounds))
                link(j, i);
        }
    }
    for (int32_t j = 0; j < n; ++j) {
        if (!links[size_t(j)].empty())
            continue;
        for (int32_t k = 0; k < n; ++k)
            if (s->worldObjects[k]->renderFlags0 != 1 && inside(s->worldObjects[k]->worldBounds, s->worldObjects[j]->worldBounds))
                link(k, j);
    }
    return links;
}

// Random boxes, touching, nested and apart, of the three kinds, with a few objects whose vertices
// are not finite or missing: the pair step finds exactly the links of all pairs.
TEST_F(ZoneLinksTest, LinksEqualTheAllPairsResultOnRandomScenes)
{
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        scene = makeScene();
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> place(0.0f, 40.0f), size(0.05f, 8.0f);
        std::uniform_int_distribution<int> kind(0, 2);
        for (int k = 0; k < 150; ++k) {
            // Later seeds lay the scene out along z, so the sweep runs along another axis.
            const float stretch = seed > 3 ? 3.0f : 1.0f;
            const Vec3 lo{std::floor(place(random) / stretch), std::floor(place(random) / 4),
                          std::floor(place(random) * stretch)};
            // Whole-number corners make many boxes share a face or an edge; some are a contact distance apart.
            const Vec3 hi{lo.x + std::ceil(size(random)), lo.y + std::ceil(size(random)), lo.z + std::ceil(size(random))};
            MeshObject* o = boxBetween(k % 7 == 0 ? Vec3{lo.x + 0.05f, lo.y, lo.z} : lo, hi, kind(random));
            if (k == 40)
                o->vertices[3].worldPosition.y = std::nanf("");
            if (k == 90)
                o->vertices[5].worldPosition.x = INFINITY;
            if (k == 120)
                o->vertexCount = 0;
            add(o);
        }
        sceneBuildBoundsAndLinks(scene.get());
        const std::vector<Links> expected = allPairsLinks(scene.get());
        size_t linked = 0;
        for (int32_t k = 0; k < scene->worldCount; ++k) {
            EXPECT_EQ(linksOf(scene.get(), k), expected[size_t(k)]) << "object " << k;
            linked += expected[size_t(k)].size();
        }
        EXPECT_GT(linked, 150u);  // the scenes do link
    }
}

TEST_F(ZoneLinksTest, SegmentAndQuad)
{
    const Vec3 v0{0, 0, 0}, v1{1, 0, 0}, v2{1, 0, 1}, v3{0, 0, 1}, n{0, 1, 0};
    struct Case {
        Vec3 p, q;
        int32_t crosses;
    } cases[] = {
        {{0.5f, -1, 0.5f}, {0.5f, 1, 0.5f}, 1},
        {{0.5f, 0, 0.5f}, {0.5f, 1, 0.5f}, 0},  // an end on the plane
        {{0.5f, 1, 0.5f}, {0.5f, 2, 0.5f}, 0},  // one side
        {{1.5f, -1, 0.5f}, {1.5f, 1, 0.5f}, 0}, // beside the quad
        {{1.0f, -1, 0.5f}, {1.0f, 1, 0.5f}, 1}, // on an edge
    };
    for (const Case& c : cases)
        EXPECT_EQ(segmentCrossesQuad(scene.get(), c.p, c.q, v0, v1, v2, v3, n), c.crosses) << c.p.x << " " << c.p.y;
}

// The sun list: one tree whose solid side is below the plane y = 0 (there the sun reaches).
BspList* halfSpaceList()
{
    auto* list = new BspList;
    LinkedList<BspPolygonGroup> groups;
    BspPolygonGroup group{};
    group.normal = {0, 1, 0};
    group.point = {0, 0, 0};
    triangleListAppend(group.triangles, BspTriangle{{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}});
    listAppend(groups, group);
    bspListAddTree(list, groups);
    listFreeAllNodes(groups.first->value.triangles);
    listFreeAllNodes(groups);
    return list;
}

int32_t shadowingPlant(SceneContext*, int32_t, const Vec3&, float) { return 1; }
bool plantAtOrigin(SceneContext*, int32_t, Vec3* out)
{
    *out = {0, 0, 0};
    return true;
}

TEST_F(ZoneLinksTest, SunlightTest)
{
    const Vec3 lit{0, -5, 0}, dark{0, 5, 0};
    EXPECT_EQ(sceneTestPointLit(scene.get(), dark), 1);  // no world objects
    add(boxObject({0, 0, 0}, {1, 1, 1}));
    EXPECT_EQ(sceneTestPointLit(scene.get(), dark), 1);  // no sun list
    scene->sunOccluders = halfSpaceList();
    EXPECT_EQ(sceneTestPointLit(scene.get(), lit), 1);
    EXPECT_EQ(sceneTestPointLit(scene.get(), dark), 0);
    // Plants shadow the points within 20 units that the list lets through.
    scenePlantHooks.position = plantAtOrigin;
    scenePlantHooks.shadowAt = shadowingPlant;
    scene->plantCount = 1;
    EXPECT_EQ(sceneTestPointLit(scene.get(), lit), 0);
    EXPECT_EQ(sceneTestPointLit(scene.get(), {0, -25, 0}), 1);
    scene->plantTestMode = 1;  // the box test, not filled: no shadow
    EXPECT_EQ(sceneTestPointLit(scene.get(), lit), 1);
    // With plants an empty list answers 1 everywhere, under a plant too.
    sceneReleaseBspList(scene->sunOccluders);
    scene->sunOccluders = new BspList;
    scene->plantTestMode = 0;
    EXPECT_EQ(sceneTestPointLit(scene.get(), dark), 1);
    scenePlantHooks = {};
}

} // namespace
