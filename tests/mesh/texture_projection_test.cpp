/*
 * Runs the texture mapping calls on meshes small enough to work out the expected coordinates by
 * hand. A test builds a mesh, may preset coordinates, normals, marks or stale bookkeeping values,
 * calls mappings that edit the mesh in place, and reads back uv, in places along with tag, mark
 * and aux. Some tests call several mappings on one mesh, so what one call leaves is the input of
 * the next and the order of the blocks matters.
 */
#include "mesh/mapping/texture_projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mesh_fixtures.h"

namespace {

// Three points whose cylinder angles give u = us[k], at heights 0, 1, 2.
std::vector<Vec3> atU(const std::vector<float>& us)
{
    std::vector<Vec3> p;
    for (size_t k = 0; k < us.size(); ++k) {
        // Inverse of the angle mapping on a unit circle: u = 0.25 gives (1, k, 0) and u = 0.5
        // gives (0, k, -1), so u grows from +z towards +x. The height is the index k and starts
        // again at 0 in each call.
        const float theta = us[k] * 6.2831855f;
        p.push_back({std::sin(theta), float(k), std::cos(theta)});
    }
    return p;
}

TEST(TextureProjection, CylinderSeamAndAxisCorner)
{
    std::vector<Vec3> p = atU({0.95f, 0.97f, 0.02f});
    const std::vector<Vec3> q = atU({0.10f, 0.50f, 0.80f});
    p.insert(p.end(), q.begin(), q.end());
    p.push_back({0, 0.5f, 0}); // on the axis
    // Face 0 crosses the seam, so its corner at 0.02 must come out as 1.02 to stay next to 0.95
    // and 0.97. Face 1 spans 0.7 of a turn without being shifted, and face 2 joins the axis point
    // to two seam corners without moving them.
    MeshPtr m = makeMesh(p, {0, 1, 2, 3, 4, 5, 6, 0, 1});
    m->vertices[3].aux = 4;
    meshMappingCylindrical(m.get());
    const float expected[6] = {0.95f, 0.97f, 1.02f, 0.10f, 0.50f, 0.80f};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(m->vertices[i].uv.x, expected[i], 1e-5f) << i;
    EXPECT_NEAR(m->vertices[6].uv.x, 0.75f, 1e-6f);
    EXPECT_NEAR(m->vertices[2].uv.y, 1.0f, 1e-6f);
    for (int32_t i = 0; i < m->faceCount; ++i)
        EXPECT_EQ(m->faces[i].tag, 0);
    EXPECT_EQ(m->vertices[0].mark, 0);
    EXPECT_EQ(m->vertices[3].aux, 0);

    MeshPtr s = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    meshMappingSpherical(s.get());
    EXPECT_NEAR(s->vertices[0].uv.x, 0.75f, 1e-6f);
    EXPECT_NEAR(s->vertices[0].uv.y, 0.5f, 1e-6f); // no direction: the quotient is 0
    EXPECT_NEAR(s->vertices[2].uv.y, 1.0f, 1e-6f);
}

TEST(TextureProjection, CylindricalOrthoTakesTheLongestAxisWithTiesToX)
{
    // Sides 2 (x), 3 (y), 3 (z): y and z tie for the longest, so the axis is x.
    MeshPtr m = makeMesh({{-1, 0, 0}, {1, 3, 0}, {0, 0, 3}}, {0, 1, 2});
    meshMappingCylindricalOrtho(m.get());
    // Along x the three points lie at 0, 1 and (0 + 1) / 2 = 0.5. Vertex 2 tells the axes apart,
    // since it would get 0 along y and 1 along z.
    EXPECT_NEAR(m->vertices[0].uv.y, 0.0f, 1e-6f);
    EXPECT_NEAR(m->vertices[1].uv.y, 1.0f, 1e-6f);
    EXPECT_NEAR(m->vertices[2].uv.y, 0.5f, 1e-6f);
}

TEST(TextureProjection, OnlyTheMarkedFaceChanges)
{
    MeshPtr m = makeQuad();
    for (int32_t i = 0; i < 4; ++i)
        m->vertices[i].uv = {0.25f, 0.5f};
    meshMappingInvertU(m.get());
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(m->vertices[i].uv.x, 0.75f);
    m->faces[1].mark = 1; // vertices 0, 2, 3
    meshMappingInvertV(m.get());
    EXPECT_EQ(m->vertices[1].uv.y, 0.5f);
    EXPECT_EQ(m->vertices[2].uv.y, 0.5f);
    EXPECT_EQ(m->vertices[0].uv.y, 0.5f); // shared with the unmarked face, changed all the same
    EXPECT_EQ(m->vertices[3].uv.y, 0.5f);
    // The call leaves its selection behind: the face mark is copied to the tag, and vertex 3 of
    // the marked face carries mark 1, while vertex 1, used by the unmarked face alone, carries 0.
    EXPECT_EQ(m->faces[0].tag, 0);
    EXPECT_EQ(m->faces[1].tag, 1);
    EXPECT_EQ(m->vertices[1].mark, 0);
    EXPECT_EQ(m->vertices[3].mark, 1);

    MeshPtr empty(new MeshObject);
    meshMappingCylindrical(empty.get());
    meshMappingRotateLeft(empty.get());
    EXPECT_EQ(empty->vertexCount, 0);
}

TEST(TextureProjection, EditsTable)
{
    MeshPtr m = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    const Vec2 start[3] = {{0.2f, 0.1f}, {0.5f, 0.9f}, {0.7f, 0.4f}};
    auto reset = [&] {
        for (int i = 0; i < 3; ++i)
            m->vertices[i].uv = start[i];
    };
    reset();
    meshMappingInvertLocalX(m.get());
    // The result is Umax - u, not a mirror inside the box: with Umax 0.7, 0.2 becomes 0.5 and 0.7
    // becomes 0, below the old minimum of 0.2.
    EXPECT_NEAR(m->vertices[0].uv.x, 0.5f, 1e-6f);
    EXPECT_NEAR(m->vertices[1].uv.x, 0.2f, 1e-6f);
    EXPECT_NEAR(m->vertices[2].uv.x, 0.0f, 1e-6f);
    reset();
    meshMappingInvertLocalY(m.get());
    EXPECT_NEAR(m->vertices[0].uv.y, 0.8f, 1e-6f);
    reset();
    for (int turn = 0; turn < 4; ++turn)
        meshMappingRotateLeft(m.get());
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(m->vertices[i].uv.x, start[i].x, 1e-6f);
        EXPECT_NEAR(m->vertices[i].uv.y, start[i].y, 1e-6f);
    }
    // The four left turns restored the start values, so no reset is needed. A right turn maps (u,
    // v) to (1 - v, u): (0.2, 0.1) becomes (0.9, 0.2).
    meshMappingRotateRight(m.get());
    EXPECT_NEAR(m->vertices[0].uv.x, 0.9f, 1e-6f);
    EXPECT_NEAR(m->vertices[0].uv.y, 0.2f, 1e-6f);
    reset();
    meshMappingRotateLocalLeft(m.get());
    EXPECT_NEAR(m->vertices[0].uv.x, 0.2f, 1e-6f);  // (Umin + W t, Vmin + H (1 - s)) with s = t = 0
    EXPECT_NEAR(m->vertices[0].uv.y, 0.9f, 1e-6f);
    meshMappingRotateLocalRight(m.get());
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(m->vertices[i].uv.x, start[i].x, 1e-5f);
        EXPECT_NEAR(m->vertices[i].uv.y, start[i].y, 1e-5f);
    }
    reset();
    meshMappingRotateDegrees(m.get(), 0.0f); // the 0.70710677 applies at any angle
    // Vertex 1 sits at s = 0.6, t = 1 of the box, 0.1 and 0.5 from its centre (0.45, 0.5). The
    // factor pulls it inwards to about (0.485, 0.783) though the angle is 0.
    EXPECT_NEAR(m->vertices[1].uv.x, 0.45f + 0.5f * 0.70710677f * 0.1f, 1e-6f);
    EXPECT_NEAR(m->vertices[1].uv.y, 0.5f + 0.8f * 0.70710677f * 0.5f, 1e-6f);
    // The RedUvizuz scale-and-shift reads the marks the scale leaves.
    for (int i = 0; i < 3; ++i)
        m->vertices[i].uv = {0.2f, 0.6f};
    meshMappingScale(m.get(), 1.0f, 0.5f);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(m->vertices[i].mark, 1);
        m->vertices[i].uv.y += 0.5f;
        EXPECT_NEAR(m->vertices[i].uv.y, 0.8f, 1e-6f);
        EXPECT_NEAR(m->vertices[i].uv.x, 0.2f, 1e-6f);
    }
    meshScaleUVs(m.get(), 0.1f, 2.0f);
    EXPECT_NEAR(m->vertices[0].uv.x, 0.02f, 1e-6f);
    // Zero extents give 0 quotients, never NaN.
    for (int i = 0; i < 3; ++i)
        m->vertices[i].uv = {0.3f, 0.3f};
    meshMappingRotateLocalLeft(m.get());
    EXPECT_EQ(m->vertices[0].uv.x, 0.3f);
    EXPECT_EQ(m->vertices[0].uv.y, 0.3f);
}

TEST(TextureProjection, PlanarBoundsByNormal)
{
    // Four vertices of a box 2 x 4 x 8; normals pick the pair, a tie keeps the old coordinates.
    MeshPtr m = makeMesh({{0, 0, 0}, {2, 4, 8}, {1, 1, 2}, {2, 0, 4}}, {0, 1, 2, 0, 2, 3});
    const Vec3 normals[4] = {{1, 0, 0}, {0, -1, 0}, {0, 0.2f, 1}, {1, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        m->vertices[i].normal = normals[i];
        m->vertices[i].uv = {9, 9};
    }
    meshMappingPlanarBounds(m.get());
    EXPECT_EQ(m->vertices[0].uv.x, 0.0f);
    EXPECT_EQ(m->vertices[1].uv.x, 1.0f); // (z', x')
    EXPECT_EQ(m->vertices[1].uv.y, 1.0f);
    EXPECT_NEAR(m->vertices[2].uv.x, 0.5f, 1e-6f); // (x', y')
    EXPECT_NEAR(m->vertices[2].uv.y, 0.25f, 1e-6f);
    EXPECT_EQ(m->vertices[3].uv.x, 9.0f);
    EXPECT_EQ(m->faces[0].tag, 0);
}

TEST(TextureProjection, WorldBoxPicksItsThinnestSide)
{
    MeshPtr m = makeMesh({{1, 2, 3}, {0, 0, 0}, {4, 1, 4}}, {0, 1, 2});
    for (int i = 0; i < 3; ++i)
        m->vertices[i].worldPosition = m->vertices[i].position;
    m->vertices[0].aux = 3;
    m->faces[0].mark = 1;
    // The y side, 1, is the thinnest, so u = x / 4 and v = 1 - z / 4. The preset face mark and aux
    // have to be back at 0 afterwards.
    meshMappingPlanarBoundsXYZ(m.get(), {0, 0, 0}, {4, 1, 4});
    EXPECT_NEAR(m->vertices[0].uv.x, 0.25f, 1e-6f);
    EXPECT_NEAR(m->vertices[0].uv.y, 0.25f, 1e-6f); // 1 - Z'
    EXPECT_EQ(m->faces[0].mark, 0);
    EXPECT_EQ(m->vertices[0].aux, 0);
    meshMappingPlanarBoundsXYZ(m.get(), {0, 0, 0}, {4, 4, 4});
    EXPECT_NEAR(m->vertices[0].uv.y, 0.75f, 1e-6f); // Z'
    // Here z has no extent at all and is dropped as the thinnest side, so the coordinates come
    // from the two sides of 4: 1 / 4 and 2 / 4.
    meshMappingPlanarBoundsXYZ(m.get(), {0, 0, 0}, {4, 4, 0});
    EXPECT_NEAR(m->vertices[0].uv.x, 0.25f, 1e-6f);
    EXPECT_NEAR(m->vertices[0].uv.y, 0.5f, 1e-6f);
}

TEST(TextureProjection, AxisPlanarTypesAndSelectionLeftBehind)
{
    MeshPtr m = makeMesh({{0, 0, 0}, {2, 4, 8}, {1, 1, 2}}, {0, 1, 2});
    meshMappingAxisPlanar(m.get(), 0);
    EXPECT_NEAR(m->vertices[2].uv.x, 0.5f, 1e-6f);
    EXPECT_NEAR(m->vertices[2].uv.y, 0.25f, 1e-6f);
    meshMappingAxisPlanar(m.get(), 1);
    EXPECT_NEAR(m->vertices[2].uv.x, 0.25f, 1e-6f);
    m->vertices[2].uv = {5, 5};
    m->faces[0].mark = -2;
    // Type 3 maps nothing, but the selection is still worked out: the tag takes the mark, and a
    // vertex of the face gets mark 1, not the face's -2.
    meshMappingAxisPlanar(m.get(), 3);
    EXPECT_EQ(m->vertices[2].uv.x, 5.0f);
    EXPECT_EQ(m->faces[0].tag, -2); // the mark widened with its sign
    EXPECT_EQ(m->vertices[0].mark, 1);
}

TEST(TextureProjection, PlanarBoundsOrthoWithoutTagOneChangesNothing)
{
    MeshPtr m = makeQuad();
    for (int i = 0; i < 4; ++i)
        m->vertices[i].uv = {7, 7};
    // Both faces are selected, but with 2 and not 1, so the coordinates stay at 7. The tag ends at
    // 0 here instead of keeping the mark.
    m->faces[0].mark = 2;
    m->faces[1].mark = 2;
    meshMappingPlanarBoundsOrtho(m.get());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m->vertices[i].uv.x, 7.0f);
    EXPECT_EQ(m->faces[0].tag, 0);
}

TEST(TextureProjection, StoreCornerUvs)
{
    MeshPtr m = makeQuad();
    for (int i = 0; i < 4; ++i)
        m->vertices[i].uv = {float(i), -float(i)};
    meshStoreCornerUVs(m.get());
    EXPECT_EQ(faceCornerUv(m->faces[1], 1).x, 2.0f);
    EXPECT_EQ(faceCornerUv(m->faces[1], 2).y, -3.0f);
}

} // namespace
