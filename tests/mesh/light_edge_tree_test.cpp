#include "mesh/bsp/light_edge_tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "mesh/bsp/bsp_cut.h"
#include "mesh/bsp/bsp_environment.h"
#include "mesh/mesh_bounds.h"
#include "mesh_fixtures.h"

namespace {

// A polygon with the given rings of vertex indices (no faces needed for the edge planes).
struct Polygon {
    EnvPolygon p{nullptr, new LinkedList<IntList>, 1, 0, 0, 0, nullptr};
    explicit Polygon(const std::vector<std::vector<int32_t>>& rings)
    {
        p.faces = new IntList;
        for (const auto& ring : rings) {
            IntList& list = listAppend(*p.rings, IntList{})->value;
            for (int32_t i : ring)
                intListAppend(list, i);
        }
    }
    ~Polygon() { bspEnvPolygonRelease(&p); }
};

struct Tree {
    BspContext c;
    Tree() { bspContextInit(&c); }
    ~Tree() { bspTreeFree(&c); }
};

TEST(LightEdgeTreeTest, TriangleRingGivesThreeRecordsFirstAtTheRoot)
{
    MeshPtr m = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    meshUpdateWorldCoords(m.get());
    Polygon poly({{0, 1, 2}});
    const Vec3 light{0.2f, 0.2f, 2};
    Tree t;
    ASSERT_TRUE(bspBuildLightEdgeTree(&t.c.root, m.get(), &poly.p, -1, -1, light));
    ASSERT_NE(t.c.root, nullptr);
    // The root's plane passes through the light and the first edge, its normal turned by the scale.
    const Plane& p = t.c.root->plane;
    EXPECT_NEAR(p.a * light.x + p.b * light.y + p.c * light.z + p.d, 0, 1e-5f);
    EXPECT_NEAR(p.d, 0, 1e-5f); // through (0,0,0) and (1,0,0)
    EXPECT_NEAR(p.a, 0, 1e-6f);
    // The other two edges lie on one side of a convex outline: a chain of three planes.
    int depth = 0;
    for (const BspCutNode* n = t.c.root; n->type == BSP_CUT_SPLIT; ++depth)
        n = n->front->type == BSP_CUT_SPLIT ? n->front : n->back;
    EXPECT_EQ(depth, 3);
}

TEST(LightEdgeTreeTest, EmptyRingsAddNoRecord)
{
    MeshPtr m = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    meshUpdateWorldCoords(m.get());
    Tree t;
    Polygon none({{}, {}});
    EXPECT_TRUE(bspBuildLightEdgeTree(&t.c.root, m.get(), &none.p, -1, -1, {0, 0, 3}));
    EXPECT_EQ(t.c.root, nullptr);
    Polygon mixed({{}, {0, 1, 2}, {}});
    ASSERT_TRUE(bspBuildLightEdgeTree(&t.c.root, m.get(), &mixed.p, -1, -1, {0, 0, 3}));
    EXPECT_NE(t.c.root, nullptr);
}

TEST(LightEdgeTreeTest, RecordSplitCases)
{
    // Plane z = 0. Each case: the record's three points, then the expected marker and appended count.
    struct Case {
        Vec3 anchor, start, end;
        int32_t marker, appended, back, front;
    };
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, 3, 0, 0, 1},         // parallel edge, wholly in front
        {{0, 0, -1}, {1, 0, -2}, {2, 0, -1}, 2, 0, 1, 0},      // wholly behind
        {{0, 0, 1}, {1, 0, -1}, {2, 0, -1}, 3, 2, 2, 1},       // anchor alone in front: split
        {{0, 0, 0.005f}, {1, 0, -1}, {2, 0, -1}, 2, 0, 1, 0},  // crossings within 0.01 of the lone point: majority
        {{0, 0, 1}, {1, 0, -0.005f}, {2, 0, -0.004f}, 3, 0, 0, 1}, // crossings near the far points: the lone point's side
    };
    for (const Case& k : cases) {
        std::vector<EdgePlaneRecord> r{{k.anchor, k.start, k.end, {0, 1, 0}, 0}};
        int32_t count = 1, back = 0, front = 0;
        edgePlaneRecordSplit(0, 0, 0, 0, 1, 0, r, count, 0, back, front);
        SCOPED_TRACE(testing::Message() << k.anchor.z << " " << k.start.z << " " << k.end.z);
        EXPECT_EQ(r[0].marker, k.marker);
        EXPECT_EQ(count, 1 + k.appended);
        EXPECT_EQ(back, k.back);
        EXPECT_EQ(front, k.front);
        if (k.appended == 2) {
            EXPECT_EQ(r[1].marker, 2);
            EXPECT_EQ(r[2].normal.y, 1);
            EXPECT_NEAR(r[0].edgeStart.z, 0, 1e-6f); // (L, X1, X2), the cut points on the plane
            EXPECT_NEAR(r[0].edgeEnd.z, 0, 1e-6f);
        }
    }
}

// Points inside the wedge behind the polygon as seen from the light, and points outside it, end in
// leaves of different types.
TEST(LightEdgeTreeTest, WedgeSeparatesPointsInsideFromOutside)
{
    MeshPtr quad = makeQuad(); // unit square in the xy plane
    quad->position = {1, 2, 0};
    meshUpdateWorldCoords(quad.get());
    BspEnvironment env;
    bspEnvInit(&env);
    bspEnvBuild(&env, 4, quad.get());
    ASSERT_EQ(env.allPolygons->count, 1);
    const EnvPolygon* polygon = &env.allPolygons->first->value;
    const Vec3 light{1.4f, 2.6f, 3};
    Tree t;
    ASSERT_TRUE(bspBuildLightEdgeTree(&t.c.root, quad.get(), polygon, -1, -1, light));
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(0.05f, 0.95f), out(0.05f, 0.6f), s(0.3f, 3), side(0, 1);
    int insideType = 0;
    for (int k = 0; k < 400; ++k) {
        const bool inside = k % 2 == 0;
        Vec3 q{u(rng), u(rng), 0};
        if (!inside) {
            float& c = side(rng) < 0.5f ? q.x : q.y;
            c = side(rng) < 0.5f ? -out(rng) : 1 + out(rng);
        }
        q = {q.x + 1, q.y + 2, 0};
        const float f = s(rng);
        const Vec3 p{light.x + f * (q.x - light.x), light.y + f * (q.y - light.y), light.z + f * (q.z - light.z)};
        const int type = bspClassifyPoint(&t.c, t.c.root, p, p, p, -1) ? 3 : 2;
        if (inside && insideType == 0)
            insideType = type;
        EXPECT_EQ(type == insideType, inside) << k;
    }
    bspEnvFree(&env);
}

TEST(LightEdgeTreeTest, WorkCapGivesNoTree)
{
    MeshPtr m = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    meshUpdateWorldCoords(m.get());
    Polygon poly({{0, 1, 2}});
    const int64_t saved = bspWorkCap;
    bspWorkCap = 2;
    Tree t;
    EXPECT_FALSE(bspBuildLightEdgeTree(&t.c.root, m.get(), &poly.p, -1, -1, {0.2f, 0.2f, 2}));
    EXPECT_EQ(t.c.root, nullptr);
    bspWorkCap = saved;
}

} // namespace
