#include "mesh/refine/bevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "manifold_check.h"
#include "mesh/primitives/primitives.h"
#include "mesh/tolerances.h"
#include "mesh/topology/vertex_weld.h"
#include "mesh_fixtures.h"

namespace {


MeshPtr cube(float x, float y, float z)
{
    MeshPtr m(new MeshObject);
    meshBuildCube(m.get(), x, y, z);
    return m;
}

// The winding sign of a face against a reference direction.
float facing(const MeshObject* m, const MeshFace& f, const Vec3& dir)
{
    const Vec3 a = m->vertices[f.v0].position, b = m->vertices[f.v1].position, c = m->vertices[f.v2].position;
    Vec3 n;
    vec3Cross(n, {b.x - a.x, b.y - a.y, b.z - a.z}, {c.x - a.x, c.y - a.y, c.z - a.z});
    return vec3Dot(n, dir);
}

} // namespace

TEST(Bevel, SplitFlatRegionsGivesEachRegionItsVertices)
{
    MeshPtr src = cube(2, 2, 2);
    std::memcpy(src->name, "BOX", 4);
    MeshPtr out = own(meshSplitFlatRegions(src.get()));
    EXPECT_EQ(out->vertexCount, 24);
    ASSERT_EQ(out->faceCount, 12);
    for (int32_t i = 0; i < 12; ++i)
        EXPECT_EQ(out->faces[i].tag, i / 2 + 1) << i; // each side is a region of two faces
    EXPECT_EQ(out->name[0], 0);
    // A single region's vertices are copied once, in index order.
    MeshPtr grid(new MeshObject);
    meshBuildGrid(grid.get(), 4, 4, 3);
    MeshPtr one = own(meshSplitFlatRegions(grid.get()));
    EXPECT_EQ(one->vertexCount, grid->vertexCount);
    EXPECT_EQ(one->faceCount, grid->faceCount);
}

TEST(Bevel, CubeGivesRegionsStripsAndCorners)
{
    MeshPtr src = cube(2, 2, 2);
    MeshPtr out = own(meshBevel(src.get(), 0.4f));
    EXPECT_EQ(out->vertexCount, 120);
    EXPECT_EQ(out->faceCount, 52);
    EXPECT_NEAR(out->vertices[0].position.x, 0.7172f, 1e-4f);
    EXPECT_NEAR(out->vertices[0].position.y, -1.0f, 1e-6f);
    EXPECT_NEAR(out->vertices[0].position.z, -0.7172f, 1e-4f);
    for (int32_t i = 0; i < out->vertexCount; ++i) {
        EXPECT_EQ(out->vertices[i].aux, 0);
        EXPECT_EQ(out->vertices[i].uv.x, 0.0f);
    }
    // Welded, the chamfered cube is closed and wound inwards: the sides keep squares of half-width
    // 1 - 0.4 / sqrt(2).
    MeshObject* welded = meshWeldVerticesScaled(out.get(), 1.0f);
    const ManifoldReport r = checkManifold(welded);
    meshDelete(welded);
    EXPECT_TRUE(r.closed) << r.problem;
    EXPECT_NEAR(r.volume, -7.16068, 1e-4);
}

TEST(Bevel, OneFlatRegionShrinksAndTurnsOver)
{
    MeshPtr src(new MeshObject);
    meshBuildGrid(src.get(), 4, 4, 2); // cells of 2: h stays 0.4
    MeshPtr reference(meshClone(src.get()));
    MeshPtr out = own(meshBevel(src.get(), 0.4f));
    ASSERT_EQ(out->vertexCount, reference->vertexCount); // no strips, no corners
    ASSERT_EQ(out->faceCount, reference->faceCount);
    // Corners move 0.4 towards the centre, the middle vertex stays.
    int32_t moved = 0;
    for (int32_t i = 0; i < out->vertexCount; ++i) {
        const Vec3 p = out->vertices[i].position;
        const float r = std::hypot(p.x, p.z);
        if (std::fabs(r - (2.0f * std::sqrt(2.0f) - 0.4f)) < 1e-5f || std::fabs(r - 1.6f) < 1e-5f)
            ++moved;
        else
            EXPECT_EQ(r, 0.0f) << i;
    }
    EXPECT_EQ(moved, 8);
    const Vec3 up = {0, 1, 0};
    for (int32_t i = 0; i < out->faceCount; ++i)
        EXPECT_LT(facing(out.get(), out->faces[i], up) * facing(reference.get(), reference->faces[0], up), 0.0f);
}

TEST(Bevel, InsetWidthHalvesPerRegion)
{
    // A 2 x 2 x 0.4 box: the thin sides (short edge 0.4) use 0.2, the large ones 0.4.
    MeshPtr src = cube(2, 2, 0.4f);
    MeshPtr out = own(meshBevel(src.get(), 0.4f));
    // Every region vertex moved along its region's diagonal by the region's width.
    bool sawWide = false, sawThin = false;
    for (int32_t i = 0; i < 24; ++i) {
        const Vec3 p = out->vertices[i].position;
        const float dx = 1.0f - std::fabs(p.x), dy = 1.0f - std::fabs(p.y), dz = 0.2f - std::fabs(p.z);
        const float moved = std::sqrt(dx * dx + dy * dy + dz * dz);
        sawWide = sawWide || std::fabs(moved - 0.4f) < 1e-5f;
        sawThin = sawThin || std::fabs(moved - 0.2f) < 1e-5f;
        EXPECT_TRUE(std::fabs(moved - 0.4f) < 1e-5f || std::fabs(moved - 0.2f) < 1e-5f) << i << " moved " << moved;
    }
    EXPECT_TRUE(sawWide);
    EXPECT_TRUE(sawThin);
}

TEST(Bevel, DegenerateRegions)
{
    // A face whose normal is not a number passes no flatness test: it still becomes a region of its
    // own instead of being taken again and again.
    MeshPtr nan = makeMesh({{0, 0, 0}, {1, 0, 0}, {NAN, 0, 1}, {0, 0, 1}}, {0, 2, 1, 0, 3, 2});
    MeshPtr split = own(meshSplitFlatRegions(nan.get()));
    EXPECT_EQ(split->faceCount, 2);
    MeshPtr bevelled = own(meshBevel(nan.get(), 0.3f));
    EXPECT_EQ(bevelled->faceCount, 2);
    // A region with an edge of length 0 keeps its vertices where they are.
    MeshPtr src = makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 3, 1, 1, 3, 2});
    ASSERT_EQ(src->faces[1].normal.x, 0.0f); // zero area: it joins the first face's region
    MeshPtr out = own(meshBevel(src.get(), 0.3f));
    for (int32_t i = 0; i < out->vertexCount; ++i) {
        const Vec3 p = out->vertices[i].position;
        EXPECT_TRUE(p.x == 0.0f || p.x == 1.0f) << i;
        EXPECT_TRUE(p.z == 0.0f || p.z == 1.0f) << i;
    }
}

TEST(Bevel, LongCornerChainsAndEmptySources)
{
    // A flat cone with every side its own region (with the fine medium tolerance of the scene's
    // precision mode): its apex joins 130 strip ends into one chain, closed by a fan of 129 triangles.
    const float saved = toleranceMedium;
    toleranceMedium = 1e-5f;
    MeshPtr flat(new MeshObject);
    meshBuildCone(flat.get(), 2, 10, 130);
    MeshPtr fan = own(meshBevel(flat.get(), 0.4f));
    toleranceMedium = saved;
    // 260 region faces, 260 strips of two, 130 rim corners of two and the apex fan.
    EXPECT_EQ(fan->faceCount, 260 + 520 + 260 + 129);
    // A steep cone: the apex ends lie within the fine tolerance of each other and close at once.
    MeshPtr steep(new MeshObject);
    meshBuildCone(steep.get(), 10, 1, 130);
    MeshPtr out = own(meshBevel(steep.get(), 0.4f));
    EXPECT_GT(out->faceCount, 260);
    for (int32_t i = 0; i < out->vertexCount; ++i)
        EXPECT_TRUE(std::isfinite(out->vertices[i].position.y));
    MeshPtr empty(new MeshObject);
    meshAllocArrays(empty.get(), 3, 0);
    MeshPtr none = own(meshBevel(empty.get(), 0.4f));
    EXPECT_EQ(none->vertexCount, 0);
    EXPECT_EQ(none->faceCount, 0);
}
