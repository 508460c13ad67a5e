/*
 * Checks how connected flat regions of a mesh receive texture coordinates, first through mapping
 * functions that write uv on the vertices in place, then through charts that describe a region by
 * a rectangle. The tests build small meshes, run an operation and compare coordinates, face tags
 * or marks with values worked out by hand. Regions grow across shared vertex indices, so some
 * tests weld corners to join faces and others duplicate them to keep faces apart. The chart
 * builder hands back an array indexed by face tag, counted from 1, which the caller releases with
 * delete[].
 */
#include "mesh/mapping/region_mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "mesh/mapping/planar_charts.h"
#include "mesh/mapping/region_frame.h"
#include "mesh/topology/vertex_weld.h"
#include "mesh_fixtures.h"

namespace {


// The ASSERT leaves only this helper, so after a count mismatch the loop is skipped but the
// calling test goes on.
void expectUv(const MeshObject* m, const std::vector<Vec2>& uv, const char* what)
{
    ASSERT_EQ(m->vertexCount, int32_t(uv.size())) << what;
    for (size_t i = 0; i < uv.size(); ++i) {
        EXPECT_NEAR(m->vertices[i].uv.x, uv[i].x, 1e-5) << what << " vertex " << i;
        EXPECT_NEAR(m->vertices[i].uv.y, uv[i].y, 1e-5) << what << " vertex " << i;
    }
}

TEST(RegionMapping, OneTriangleGetsThePlanarAndRadialCoordinates)
{
    // For these corners (p1 - p0) x (p2 - p0) is (0, -1, 0), yet the face normal must be +y. The
    // next check pins that winding convention before any coordinates are compared.
    MeshPtr planar = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
    ASSERT_NEAR(planar->faces[0].normal.y, 1.0f, 1e-6);
    meshMappingPlanar(planar.get());
    expectUv(planar.get(), {{1, 1}, {0, 1}, {1, 0}}, "planar");
    EXPECT_EQ(planar->faces[0].tag, 1); // the final flip's working selection
    EXPECT_EQ(planar->faces[0].mark, 0);

    // Here the step along x, from vertex 0 to vertex 1, raises V from 0 to 1, and the step along z
    // raises U. In the planar result above x drives U and z drives V, and both fall from 1 to 0.
    MeshPtr radial = makeMesh({{10, 0, 0}, {11, 0, 0}, {10, 0, 1}}, {0, 1, 2});
    meshMappingRadial(radial.get());
    expectUv(radial.get(), {{0, 0}, {0, 1}, {1, 0}}, "radial");
    EXPECT_EQ(radial->faces[0].tag, 0);

    // The planar-radial variant grows coplanar regions; on one triangle it matches the radial one.
    MeshPtr both = makeMesh({{10, 0, 0}, {11, 0, 0}, {10, 0, 1}}, {0, 1, 2});
    meshMappingPlanarRadial(both.get());
    expectUv(both.get(), {{0, 0}, {0, 1}, {1, 0}}, "planar radial");
}

TEST(RegionMapping, ClosedBoxHasNoBoundaryAndOnlyFlips)
{
    // Welding leaves 8 shared corners, so neighbouring sides meet in common edges and the surface
    // has no open edge. The temporary cube lives until the end of this full expression, long
    // enough for the weld to read it.
    MeshPtr cube = own(meshWeldVerticesKeepFaces(makeCube24().get(), 1e-5f, 100.0f));
    ASSERT_EQ(cube->vertexCount, 8);
    std::vector<Vec2> before;
    for (int32_t i = 0; i < cube->vertexCount; ++i) {
        cube->vertices[i].uv = {0.25f, 0.25f};
        // The flip replaces V by 1 - V and leaves U alone, so (0.25, 0.25) must become (0.25,
        // 0.75).
        before.push_back({0.25f, 0.75f});
    }
    meshMappingPlanarByRegion(cube.get());
    expectUv(cube.get(), before, "closed box");
}

TEST(RegionMapping, FlatPairIsOneRegionAndAFoldMakesTwo)
{
    // Two triangles over the unit square in the xz plane, sharing edge 0-2.
    MeshPtr flat = makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {0, 1, 2, 0, 2, 3});
    meshMappingPlanar(flat.get());
    // A set drops duplicates, so four entries mean four different corners. Rounding absorbs float
    // noise, and since -0 and 0 compare equal, a tiny negative coordinate adds no extra entry.
    std::set<std::pair<float, float>> corners;
    for (int32_t i = 0; i < 4; ++i)
        corners.insert({std::round(flat->vertices[i].uv.x), std::round(flat->vertices[i].uv.y)});
    EXPECT_EQ(corners.size(), 4u); // the square fills the unit square

    // Folded along 0-2: the second triangle stands up; vertices 0 and 2 keep its coordinates.
    MeshPtr fold = makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 1, 0}}, {0, 1, 2, 0, 2, 3});
    MeshPtr second = makeMesh({{0, 0, 0}, {1, 0, 1}, {0, 1, 0}}, {0, 1, 2});
    meshMappingPlanar(fold.get());
    meshMappingPlanar(second.get());
    // Vertices 0, 2 and 3 of the fold are vertices 0, 1 and 2 of the lone triangle. A vertex holds
    // a single uv, so where both regions meet, the one written last decides it.
    EXPECT_NEAR(fold->vertices[0].uv.x, second->vertices[0].uv.x, 1e-5);
    EXPECT_NEAR(fold->vertices[0].uv.y, second->vertices[0].uv.y, 1e-5);
    EXPECT_NEAR(fold->vertices[2].uv.x, second->vertices[1].uv.x, 1e-5);
    EXPECT_NEAR(fold->vertices[3].uv.y, second->vertices[2].uv.y, 1e-5);
}

TEST(RegionMapping, UnmarkedFacesAreNeverMapped)
{
    // A strip of three coplanar quads; the middle quad is unmarked, so the outer quads are separate
    // regions, each filling the unit square.
    std::vector<Vec3> p;
    // Vertex 2x lies at z = 0 and 2x + 1 at z = 1. Quad x consists of faces 2x and 2x + 1, which
    // makes the middle quad faces 2 and 3.
    for (int32_t x = 0; x <= 3; ++x) {
        p.push_back({float(x), 0, 0});
        p.push_back({float(x), 0, 1});
    }
    std::vector<int32_t> idx;
    for (int32_t x = 0; x < 3; ++x)
        idx.insert(idx.end(), {2 * x, 2 * x + 2, 2 * x + 3, 2 * x, 2 * x + 3, 2 * x + 1});
    for (bool radial : {false, true}) {
        MeshPtr m = makeMesh(p, idx);
        // The value 7 is out of range, so a vertex that is not mapped fails the U check below.
        // Vertices 0 to 3 belong to the first quad and 4 to 7 to the last, so all eight must be
        // rewritten.
        for (int32_t i = 0; i < m->vertexCount; ++i)
            m->vertices[i].uv = {7, 7};
        for (int32_t f : {0, 1, 4, 5})
            m->faces[f].mark = 3;
        if (radial)
            meshMappingRadial(m.get());
        else
            meshMappingPlanar(m.get());
        for (int32_t f = 0; f < 6; ++f) {
            const bool marked = f < 2 || f > 3;
            // Marks act as a yes or no selection: 3 goes in and 1 comes back.
            EXPECT_EQ(m->faces[f].mark, marked ? 1 : 0);
            EXPECT_EQ(m->faces[f].tag, radial || !marked ? 0 : 1);
        }
        for (int32_t i = 0; i < m->vertexCount; ++i) {
            EXPECT_GE(m->vertices[i].uv.x, -1e-5f);
            EXPECT_LE(m->vertices[i].uv.x, 1.00001f);
            if (radial) {  // the planar variants' final flip leaves its own vertex marks
                EXPECT_EQ(m->vertices[i].mark, 0);
            }
        }
    }
}

TEST(PlanarCharts, EmptyRectangleAndCube)
{
    MeshPtr none = makeMesh({}, {});
    PlanarChart* c0 = meshBuildPlanarCharts(none.get());
    delete[] c0;

    // A 4 x 1 rectangle in the xz plane: U runs along a long side.
    MeshPtr rect = makeMesh({{0, 0, 0}, {4, 0, 0}, {4, 0, 1}, {0, 0, 1}}, {0, 1, 2, 0, 2, 3});
    for (int32_t i = 0; i < 4; ++i)
        rect->vertices[i].uv = {float(i), 0.5f};
    PlanarChart* c = meshBuildPlanarCharts(rect.get());
    EXPECT_EQ(rect->faces[0].tag, 1);
    EXPECT_EQ(rect->faces[1].tag, 1);
    // A chart stores three corners of its rectangle, so the sides are differences from the origin
    // corner.
    const Vec3 du = vecSub(c[1].cornerU, c[1].origin), dv = vecSub(c[1].cornerV, c[1].origin);
    EXPECT_NEAR(vec3Length(du), 4.0f, 1e-5);
    EXPECT_NEAR(vec3Length(dv), 1.0f, 1e-5);
    EXPECT_NEAR(std::fabs(c[1].normal.y), 1.0f, 1e-6);
    std::set<std::pair<float, float>> corners;
    for (int32_t i = 0; i < 4; ++i) {
        // Rounding to three decimals lets the set be compared exactly with the four ideal corners.
        const Vec2 uv = vertexChartUv(rect->vertices[i]);
        corners.insert({std::round(uv.x * 1000) / 1000, std::round(uv.y * 1000) / 1000});
    }
    EXPECT_EQ(corners, (std::set<std::pair<float, float>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    EXPECT_EQ(c[2].normal.x, 0.0f); // R + 1 stays unwritten
    delete[] c;

    MeshPtr cube = own(meshWeldVerticesKeepFaces(makeCube24(2.0f).get(), 1e-5f, 100.0f));
    PlanarChart* cc = meshBuildPlanarCharts(cube.get());
    std::set<int32_t> tags;
    for (int32_t i = 0; i < cube->faceCount; ++i)
        tags.insert(cube->faces[i].tag);
    EXPECT_EQ(tags, (std::set<int32_t>{1, 2, 3, 4, 5, 6}));
    for (int32_t i = 0; i < cube->faceCount; i += 2)
        EXPECT_EQ(cube->faces[i].tag, cube->faces[i + 1].tag);
    for (int32_t r = 1; r <= 6; ++r) {
        EXPECT_NEAR(vec3Length(vecSub(cc[r].cornerU, cc[r].origin)), 2.0f, 1e-5) << r;
        EXPECT_NEAR(vec3Length(vecSub(cc[r].cornerV, cc[r].origin)), 2.0f, 1e-5) << r;
    }
    // A welded corner touches three sides but holds one coordinate pair, so the check covers its
    // range and leaves open which side supplied it.
    for (int32_t i = 0; i < cube->vertexCount; ++i) {
        const Vec2 uv = vertexChartUv(cube->vertices[i]);
        EXPECT_GE(uv.x, -1e-5f);
        EXPECT_LE(uv.x, 1.00001f);
        EXPECT_GE(uv.y, -1e-5f);
        EXPECT_LE(uv.y, 1.00001f);
    }
    delete[] cc;
}

TEST(PlanarCharts, CoplanarFacesWithoutSharedVerticesAreSeparateRegions)
{
    // Vertices 2 and 3 coincide, as do 0 and 5, but equal positions do not connect faces.
    MeshPtr m = makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {1, 0, 1}, {0, 0, 1}, {0, 0, 0}}, {0, 1, 2, 3, 4, 5});
    PlanarChart* c = meshBuildPlanarCharts(m.get());
    EXPECT_EQ(m->faces[0].tag, 1);
    EXPECT_EQ(m->faces[1].tag, 2);
    delete[] c;
}

TEST(PlanarCharts, OnlyConvexEdgesOfAnLSupportTheChart)
{
    // An L of three unit squares in the xz plane; its rectangle is the 2 x 2 box around it.
    MeshPtr l = makeMesh({{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {1, 0, 1}, {1, 0, 2}, {0, 0, 2}, {1, 0, 0}, {0, 0, 1}},
                         {0, 6, 3, 0, 3, 7, 6, 1, 2, 6, 2, 3, 7, 3, 4, 7, 4, 5});
    // Vertex 3 at (1, 0, 1) is the inward notch, while 6 and 7 merely split straight sides. The L
    // covers an area of 3 inside a box of 4.
    PlanarChart* c = meshBuildPlanarCharts(l.get());
    EXPECT_NEAR(vec3Length(vecSub(c[1].cornerU, c[1].origin)), 2.0f, 1e-5);
    EXPECT_NEAR(vec3Length(vecSub(c[1].cornerV, c[1].origin)), 2.0f, 1e-5);
    for (int32_t i = 0; i < l->vertexCount; ++i) {
        const Vec2 uv = vertexChartUv(l->vertices[i]);
        EXPECT_GE(uv.x, -1e-5f);
        EXPECT_LE(uv.x, 1.00001f);
        EXPECT_GE(uv.y, -1e-5f);
        EXPECT_LE(uv.y, 1.00001f);
    }
    delete[] c;
}

} // namespace
