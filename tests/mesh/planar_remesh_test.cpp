/*
 * Runs meshRemeshPlanarRegions on small meshes and checks both things it produces: the region
 * number, counted from 1, that it writes into the tag of the input faces, and the returned mesh,
 * where triangles share vertices inside a region but not across regions. A face joins a region
 * when its orientation and its texture mapping both carry on from there, and the tests break one
 * of the two at a time. The last test runs a large region on a thread with a small stack.
 */
#include "mesh/topology/planar_remesh.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "mesh_fixtures.h"

namespace {


TEST(PlanarRemesh, CubeSidesBecomeSixRegionsOfFourVertices)
{
    MeshPtr cube = makeCube24();
    const Vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Four consecutive vertices form one side and get the whole unit square, so the mapping runs
    // on unbroken over a side's two triangles.
    for (int32_t i = 0; i < 24; ++i)
        cube->vertices[i].uv = uv[i % 4];
    cube->packWordB = 5;
    MeshPtr r = own(meshRemeshPlanarRegions(cube.get()));
    EXPECT_EQ(r->vertexCount, 24);
    EXPECT_EQ(r->faceCount, 12);
    EXPECT_EQ(r->packWordB, 5);
    for (int32_t f = 0; f < 12; ++f) {
        EXPECT_EQ(r->faces[f].tag, f / 2 + 1);
        EXPECT_EQ(cube->faces[f].tag, f / 2 + 1);
        for (int32_t v : {r->faces[f].v0, r->faces[f].v1, r->faces[f].v2}) {
            EXPECT_GE(v, 4 * (f / 2));
            EXPECT_LT(v, 4 * (f / 2 + 1));
        }
    }
    for (int32_t i = 0; i < 24; ++i) {
        EXPECT_EQ(cube->vertices[i].group, i); // each vertex copied once, in order
        EXPECT_EQ(cube->vertices[i].mark, i >= 20 ? 1 : 0);
    }
}

// Two triangles in the plane z = 1 sharing edge 0-2; the far vertex 3 has the given coordinates.
MeshPtr pair(const Vec2& far)
{
    MeshPtr m = makeMesh({{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}}, {0, 1, 2, 0, 2, 3});
    m->vertices[0].uv = {0, 0};
    m->vertices[1].uv = {0, 1};
    m->vertices[2].uv = {1, 1};
    m->vertices[3].uv = far;
    return m;
}

TEST(PlanarRemesh, TextureBreakSplitsTheRegion)
{
    struct Case {
        Vec2 far;
        int32_t vertices;
        int32_t secondTag;
    };
    // Vertices 0 to 2 map by position, so vertex 3 carries the mapping on at (1, 0); a gap of
    // 0.005 is accepted and 0.02 is not. After a split both regions need their own copy of
    // vertices 0 and 2, hence 4 + 2 = 6.
    const std::vector<Case> cases = {{{1, 0}, 4, 1}, {{1, 0.005f}, 4, 1}, {{1, 0.02f}, 6, 2}, {{NAN, 0}, 4, 1}}; // a gap that is not a number passes
    for (const Case& c : cases) {
        MeshPtr m = pair(c.far);
        MeshPtr r = own(meshRemeshPlanarRegions(m.get()));
        EXPECT_EQ(r->vertexCount, c.vertices) << c.far.y;
        EXPECT_EQ(m->faces[1].tag, c.secondTag) << c.far.y;
    }
}

TEST(PlanarRemesh, DegenerateFaceJoinsWhateverItsOrientationAndEmptyMeshGivesEmpty)
{
    // Face 1 is a sliver (normal 0) whose far vertex lies on the mapping.
    MeshPtr m = makeMesh({{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {2, 2, 1}}, {0, 1, 2, 0, 2, 3});
    m->vertices[1].uv = {0, 1};
    m->vertices[2].uv = {1, 1};
    m->vertices[3].uv = {2, 2};
    m->faces[1].normal = {0, 0, 0};
    MeshPtr r = own(meshRemeshPlanarRegions(m.get()));
    EXPECT_EQ(m->faces[1].tag, 1);
    EXPECT_EQ(r->vertexCount, 4);
    m->faces[1].normal = {0, 0, -1}; // turned away: its own region
    MeshPtr split = own(meshRemeshPlanarRegions(m.get()));
    EXPECT_EQ(m->faces[1].tag, 2);

    MeshPtr none = makeMesh({}, {});
    MeshPtr e = own(meshRemeshPlanarRegions(none.get()));
    EXPECT_EQ(e->vertexCount, 0);
    EXPECT_EQ(e->faceCount, 0);
}

void* remeshLargeRegion(void* out)
{
    // 50 x 100 quads in the plane z = 1, mapped by position: one region of 10,000 faces.
    std::vector<Vec3> p;
    std::vector<int32_t> idx;
    for (int32_t y = 0; y <= 100; ++y)
        for (int32_t x = 0; x <= 50; ++x)
            p.push_back({float(x), float(y), 1});
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 50; ++x) {
            // A row holds 51 vertices: x = 2, y = 1 gives a = 53 and the triangles 53, 104, 105
            // and 53, 105, 54.
            const int32_t a = y * 51 + x;
            idx.insert(idx.end(), {a, a + 51, a + 52, a, a + 52, a + 1});
        }
    MeshPtr m = makeMesh(p, idx);
    for (int32_t i = 0; i < m->vertexCount; ++i)
        m->vertices[i].uv = {m->vertices[i].position.x * 0.1f, m->vertices[i].position.y * 0.1f};
    MeshPtr r = own(meshRemeshPlanarRegions(m.get()));
    int32_t regions = 0;
    for (int32_t i = 0; i < m->faceCount; ++i)
        regions = std::max(regions, m->faces[i].tag);
    static_cast<int32_t*>(out)[0] = regions;
    static_cast<int32_t*>(out)[1] = r->vertexCount;
    return nullptr;
}

TEST(PlanarRemesh, LargeRegionOnASmallStack)
{
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // 256 KB over 10,000 faces is about 26 bytes a face, too little for a walk that recurses once
    // per face.
    pthread_attr_setstacksize(&attr, 256 * 1024);
    int32_t out[2] = {0, 0};
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr, remeshLargeRegion, out), 0);
    // The thread writes into out, so out may be read only after the join.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 51 * 101);
}

} // namespace
