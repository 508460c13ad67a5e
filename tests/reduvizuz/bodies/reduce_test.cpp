// Reduction and simplification bodies: the decimation targets, the final reweld with and without
// left Shift, REDUCE MORE on a sphere, OEF and OPTIMIZE, and the objects a weld would empty.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "../rz_fixture.h"
#include "../rz_mesh_fixture.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "mesh/topology/coplanar_simplify.h"
#include "mesh/topology/vertex_weld.h"
#include "reduvizuz/bodies/reduce.h"

namespace {

struct RdDelete {
    void operator()(MeshObject* m) const { meshDelete(m); }
};
using RdOwned = std::unique_ptr<MeshObject, RdDelete>;

// Every edge in exactly two faces, by position (seams split vertices).
bool rdClosed(const MeshObject* m)
{
    auto key = [m](int32_t i) {
        const Vec3& p = m->vertices[i].position;
        return std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
    };
    std::map<std::pair<decltype(key(0)), decltype(key(0))>, int> edges;
    for (int32_t f = 0; f < m->faceCount; ++f) {
        const int32_t c[3] = {m->faces[f].v0, m->faces[f].v1, m->faces[f].v2};
        for (int e = 0; e < 3; ++e) {
            auto a = key(c[e]), b = key(c[(e + 1) % 3]);
            ++edges[{std::min(a, b), std::max(a, b)}];
        }
    }
    for (const auto& [edge, count] : edges)
        if (count != 2)
            return false;
    return !edges.empty();
}

// A flat n x n grid of 2 n n faces with every face on vertices of its own, plus `degenerate` faces
// whose corners meet, which the weld drops.
MeshObject* rdSplitGrid(int32_t nx, int32_t nz, int32_t degenerate)
{
    MeshObject* g = new MeshObject;
    const int32_t faces = 2 * nx * nz + degenerate;
    meshAllocArrays(g, 3 * faces, faces);
    int32_t f = 0;
    auto corner = [&](int32_t v, float x, float z) {
        g->vertices[v].position = Vec3{x, 0, z};
        g->vertices[v].uv = Vec2{x / float(nx), z / float(nz)};
    };
    for (int32_t j = 0; j < nz; ++j)
        for (int32_t i = 0; i < nx; ++i)
            for (int t = 0; t < 2; ++t, ++f) {
                const float x = float(i), z = float(j);
                corner(3 * f, x, z);
                corner(3 * f + 1, t == 0 ? x + 1 : x + 1, t == 0 ? z : z + 1);
                corner(3 * f + 2, t == 0 ? x + 1 : x, z + 1);
                faceSetVertexIndices(g->faces[f], 3 * f, 3 * f + 1, 3 * f + 2);
            }
    for (int32_t k = 0; k < degenerate; ++k, ++f) {
        corner(3 * f, 0, 0);
        corner(3 * f + 1, 0, 0);
        corner(3 * f + 2, 1, 0);
        faceSetVertexIndices(g->faces[f], 3 * f, 3 * f + 1, 3 * f + 2);
    }
    meshRelinkFaceVertices(g);
    meshCalculateNormals(g, -1);
    return g;
}

class RzReduce : public RzTest {};

TEST_F(RzReduce, TargetsArePercentsOfTheWeldedFaceCount)
{
    // 1,000 faces after the weld (10 degenerate ones go); the result keeps pose, name and settings.
    struct Row {
        const char* name;
        MeshObject* (*body)(MeshObject*, int32_t, bool);
        int32_t percent, target;
    };
    for (const Row& row : {Row{"faces 85", genReduceFaces, 85, 850}, Row{"faces 50", genReduceFaces, 50, 500},
                           Row{"edges 85", genReduceEdges, 85, 850}, Row{"aggressive 50", genReduceAggressive, 50, 500},
                           Row{"lod 50", genReduceForLod, 50, 500}}) {
        SCOPED_TRACE(row.name);
        RdOwned grid(rdSplitGrid(20, 25, 10));
        grid->position = Vec3{1, 2, 3};
        grid->rotation = Vec3{0, 45, 0};
        grid->renderFlags1 = 7;
        grid->packWordB = 9;
        std::snprintf(grid->name, MESH_NAME_SIZE, "terrain");
        RdOwned r(row.body(grid.get(), row.percent, false));
        ASSERT_NE(r, nullptr);
        EXPECT_LE(r->faceCount, row.target);
        EXPECT_GE(r->faceCount, row.target - 4);
        EXPECT_STREQ(r->name, "terrain");
        EXPECT_EQ(r->position.y, 2.0f);
        EXPECT_EQ(r->rotation.y, 45.0f);
        EXPECT_EQ(r->renderFlags1, 7);
        EXPECT_EQ(r->packWordB, 9);
    }
    // A target not below the count: the welded copy, 1,000 faces.
    RdOwned grid(rdSplitGrid(20, 25, 10));
    RdOwned same(genReduceFaces(grid.get(), 100, false));
    EXPECT_EQ(same->faceCount, 1000);
}

TEST_F(RzReduce, ShiftLetsTheFinalWeldMergeTextureCoordinates004Apart)
{
    // Two triangles sharing an edge whose vertices are doubled with u 0.03 apart.
    RdOwned pair(rzMeshOf({{0, 0, 0, 0, 0}, {1, 0, 0, 0.5f, 0}, {0, 0, 1, 0.5f, 1}, {1, 0, 0, 0.53f, 0},
                           {0, 0, 1, 0.53f, 1}, {1, 0, 1, 1, 1}},
                          {0, 1, 2, 3, 5, 4}));
    RdOwned plain(genReduceFaces(pair.get(), 100, false));
    RdOwned shifted(genReduceFaces(pair.get(), 100, true));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(shifted, nullptr);
    EXPECT_EQ(plain->vertexCount, 6);
    EXPECT_EQ(shifted->vertexCount, 4);
}

TEST_F(RzReduce, ReduceMoreKeepsASphereClosedAndItsVolume)
{
    RdOwned sphere(new MeshObject);
    meshBuildUvSphere(sphere.get(), 1.0f, 32);
    const int32_t faces = sphere->faceCount;
    ASSERT_GE(faces, 1900);
    float uLo = 1e9f, uHi = -1e9f, vLo = 1e9f, vHi = -1e9f;
    for (int32_t i = 0; i < sphere->vertexCount; ++i) {
        uLo = std::min(uLo, sphere->vertices[i].uv.x), uHi = std::max(uHi, sphere->vertices[i].uv.x);
        vLo = std::min(vLo, sphere->vertices[i].uv.y), vHi = std::max(vHi, sphere->vertices[i].uv.y);
    }
    const double volume = rzSignedVolume(sphere.get());
    RdOwned r(genReduceFaces(sphere.get(), 50, false));
    ASSERT_NE(r, nullptr);
    EXPECT_LE(r->faceCount, faces / 2);
    EXPECT_TRUE(rdClosed(r.get()));
    EXPECT_NEAR(rzSignedVolume(r.get()), volume, 0.02 * std::fabs(volume));
    for (int32_t i = 0; i < r->vertexCount; ++i) {
        const MeshVertex& v = r->vertices[i];
        ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.position.z));
        EXPECT_GE(v.uv.x, uLo - 1e-5f);
        EXPECT_LE(v.uv.x, uHi + 1e-5f);
        EXPECT_GE(v.uv.y, vLo - 1e-5f);
        EXPECT_LE(v.uv.y, vHi + 1e-5f);
    }
}

TEST_F(RzReduce, OefOneIsACoplanarSimplificationAndOptimizeMergesCoplanarFaces)
{
    // A 4 x 4 flat grid: 32 coplanar faces merge into far fewer; the outline stays.
    RdOwned grid(new MeshObject);
    meshBuildGrid(grid.get(), 4.0f, 4.0f, 4);
    std::snprintf(grid->name, MESH_NAME_SIZE, "floor");
    grid->renderFlags1 = 6;
    RdOwned oef(genSimplifyScaled(grid.get(), 1.0f));
    ASSERT_NE(oef, nullptr);
    // The same as welding with fine and 0.0001 around the coplanar merge.
    RdOwned d(meshWeldMarkedVertices(grid.get(), 1e-5f, 0.0001f, 1));
    RdOwned e(meshSimplifyCoplanar(d.get()));
    RdOwned f(meshWeldMarkedVertices(e.get(), 1e-5f, 0.0001f, 1));
    EXPECT_EQ(oef->faceCount, f->faceCount);
    EXPECT_EQ(oef->vertexCount, f->vertexCount);
    EXPECT_LT(oef->faceCount, 32);
    EXPECT_STREQ(oef->name, "floor");
    EXPECT_EQ(oef->renderFlags1, 6);
    EXPECT_EQ(oef->changed, 1);
    EXPECT_FLOAT_EQ(oef->boundsMax.x - oef->boundsMin.x, 4.0f);

    RdOwned optimized(genOptimize(grid.get()));
    ASSERT_NE(optimized, nullptr);
    EXPECT_LT(optimized->faceCount, 32);
    EXPECT_EQ(optimized->renderFlags1, 6);
    // OEF with n <= 0 leaves the object.
    EXPECT_EQ(genSimplifyScaled(grid.get(), 0.0f), nullptr);
}

TEST_F(RzReduce, AnObjectWhoseWeldLeavesNoFaceStays)
{
    // Only degenerate faces: every weld drops them all.
    RdOwned flat(rdSplitGrid(0, 0, 3));
    EXPECT_EQ(genReduceFaces(flat.get(), 50, false), nullptr);
    EXPECT_EQ(genReduceForLod(flat.get(), 50, false), nullptr);
    EXPECT_EQ(genSimplifyScaled(flat.get(), 2.0f), nullptr);
    EXPECT_EQ(genOptimize(flat.get()), nullptr);
    EXPECT_EQ(flat->faceCount, 3);
}

} // namespace
