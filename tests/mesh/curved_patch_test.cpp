#include "mesh/refine/curved_patch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mesh/refine/tessellate.h"
#include "mesh_fixtures.h"

namespace {


MeshPtr octahedron()
{
    MeshPtr m = makeMesh({{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}},
                         {0, 2, 4, 2, 1, 4, 1, 3, 4, 3, 0, 4, 2, 0, 5, 1, 2, 5, 3, 1, 5, 0, 3, 5});
    for (int32_t i = 0; i < m->vertexCount; ++i)
        m->vertices[i].normal = m->vertices[i].position;
    return m;
}

float length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

} // namespace

TEST(CurvedPatch, OctahedronMidpointsMoveAlongTheirEdgesMean)
{
    struct Case {
        float factor;
        float distance;
    };
    for (const Case c : {Case{-1.0f, 1.7071068f}, Case{0.0f, 0.7071068f}}) {
        MeshPtr src = octahedron();
        MeshPtr out = own(meshRtPatch(src.get(), c.factor));
        ASSERT_EQ(out->vertexCount, 6 + 12) << c.factor;
        ASSERT_EQ(out->faceCount, 32);
        for (int32_t k = 6; k < 18; ++k) {
            const Vec3 p = out->vertices[k].position;
            EXPECT_NEAR(length(p), c.distance, 1e-5f) << c.factor << " midpoint " << k;
            // On the bisector of its edge: two equal coordinates and one zero.
            const float a = std::fabs(p.x), b = std::fabs(p.y), d = std::fabs(p.z);
            EXPECT_NEAR(std::min({a, b, d}), 0.0f, 1e-6f);
            EXPECT_NEAR(a + b + d - std::min({a, b, d}), 2.0f * c.distance / std::sqrt(2.0f), 1e-5f);
        }
        for (int32_t i = 0; i < out->faceCount; ++i) {
            EXPECT_EQ(out->faces[i].tag, 0);
            EXPECT_EQ(out->faces[i].mark, 0);
        }
    }
}

TEST(CurvedPatch, FlatSquareEqualsThePlainSplit)
{
    MeshPtr src = makeQuad();
    for (int32_t i = 0; i < 4; ++i)
        src->vertices[i].normal = {0, 0, 1};
    MeshPtr plain = own(meshTesselate(src.get()));
    MeshPtr out = own(meshRtPatch(src.get(), -1.0f));
    ASSERT_EQ(out->vertexCount, 9);
    ASSERT_EQ(out->faceCount, 8);
    for (int32_t i = 0; i < 9; ++i) {
        EXPECT_NEAR(out->vertices[i].position.x, plain->vertices[i].position.x, 1e-6f) << i;
        EXPECT_NEAR(out->vertices[i].position.y, plain->vertices[i].position.y, 1e-6f) << i;
        EXPECT_EQ(out->vertices[i].position.z, 0.0f) << i;
    }
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(out->faces[i].v0, plain->faces[i].v0);
        EXPECT_EQ(out->faces[i].v1, plain->faces[i].v1);
        EXPECT_EQ(out->faces[i].v2, plain->faces[i].v2);
    }
}

TEST(CurvedPatch, AnAbsentTagKeepsTheWeldedFaces)
{
    MeshPtr src = makeCube24();
    MeshPtr out = own(meshRtPatchTagged(src.get(), 5, -1.0f));
    EXPECT_EQ(out->faceCount, 12);
    // The welded cube's 8 corners; every corner coordinate is (0, 0), so nothing splits again.
    EXPECT_EQ(out->vertexCount, 8);
}

TEST(CurvedPatch, ATextureSeamIsWeldedThenSplitAgain)
{
    // The diagonal's two vertices exist twice with different coordinates.
    MeshPtr src = makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 2, 3, 4, 5});
    const Vec2 uv[6] = {{0, 0}, {1, 0}, {1, 1}, {0.5f, 0.5f}, {0.7f, 0.9f}, {0.1f, 0.9f}};
    for (int32_t i = 0; i < 6; ++i) {
        src->vertices[i].uv = uv[i];
        src->vertices[i].normal = {0, 0, 1};
    }
    MeshPtr out = own(meshRtPatch(src.get(), -1.0f));
    ASSERT_EQ(out->faceCount, 8);
    // 4 welded corners + 5 midpoints; then the second half's corners on the diagonal get vertices of
    // their own: one per diagonal end and three for the diagonal's midpoint (one per face using it).
    EXPECT_EQ(out->vertexCount, 14);
    // The diagonal's midpoint is shared by both halves, each side with its own coordinate.
    std::vector<Vec2> centre;
    for (int32_t i = 0; i < out->vertexCount; ++i) {
        const MeshVertex& v = out->vertices[i];
        if (v.position.x == 0.5f && v.position.y == 0.5f)
            centre.push_back(v.uv);
    }
    ASSERT_EQ(centre.size(), 4u);
    EXPECT_NEAR(centre[0].x, 0.5f, 1e-6f);
    EXPECT_NEAR(centre[0].y, 0.5f, 1e-6f);
    for (size_t k = 1; k < 4; ++k) {
        EXPECT_NEAR(centre[k].x, 0.6f, 1e-6f);
        EXPECT_NEAR(centre[k].y, 0.7f, 1e-6f);
    }
}

TEST(CurvedPatch, DegenerateSources)
{
    MeshPtr noFaces(new MeshObject);
    meshAllocArrays(noFaces.get(), 3, 0);
    MeshPtr empty = own(meshRtPatch(noFaces.get(), -1.0f));
    EXPECT_EQ(empty->vertexCount, 0);
    EXPECT_EQ(empty->faceCount, 0);
    // Every vertex at the origin: a radius of zero moves nothing and makes no NaN.
    MeshPtr point = makeMesh({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {0, 1, 2});
    MeshPtr out = own(meshRtPatch(point.get(), -1.0f));
    ASSERT_GT(out->vertexCount, 0);
    for (int32_t i = 0; i < out->vertexCount; ++i)
        EXPECT_EQ(length(out->vertices[i].position), 0.0f);
}
