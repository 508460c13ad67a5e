/*
 * Checks the functions that measure a mesh (box, radii, centroid, edge lengths) and those that
 * shift, bake, transform or append geometry, on small meshes whose expected values can be worked
 * out by hand. Each test builds its own meshes as MeshPtr, so meshDelete frees them at the end.
 * Several tests clear `changed` just before a call, so the later check sees what that call did.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "mesh/mesh_bounds.h"
#include "mesh_fixtures.h"

namespace {

// EXPECT_NEAR fails on NaN, so a match here also proves that all three components are numbers.
void expectVec(const Vec3& a, const Vec3& b, float tol = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Adds a morph key holding the base pose shifted by dz in z, with the base normals. The count is
// raised last because until then it is the index of the slot being filled.
void addKey(MeshObject* m, float dz)
{
    m->morphKeys[m->morphKeyCount] = new MorphKeyEntry[size_t(m->vertexCount)];
    for (int32_t i = 0; i < m->vertexCount; ++i)
        m->morphKeys[m->morphKeyCount][i] = {{m->vertices[i].position.x, m->vertices[i].position.y,
                                              m->vertices[i].position.z + dz},
                                             m->vertices[i].normal};
    ++m->morphKeyCount;
}

TEST(MeshBounds, EmptyMeshValues)
{
    MeshPtr m(new MeshObject);
    meshAllocArrays(m.get(), 0, 0);
    expectVec(meshGetBoundsCenter(m.get()), {0, 0, 0});
    // The box of an empty mesh stays inverted, with min 1e7 and max -1e7. Half its diagonal is
    // sqrt(3) * 1e7 = 17320508 and its volume (-2e7)^3 = -8e21. Floats of the first size lie 2
    // apart, hence the wide tolerance.
    EXPECT_NEAR(meshComputeBounds(m.get()), 17320508.0f, 2.0f);
    EXPECT_EQ(m->boundsMin.x, 10000000.0f);
    EXPECT_EQ(m->boundsMax.z, -10000000.0f);
    EXPECT_FLOAT_EQ(meshBoundsVolume(m.get()), -8e21f);
    EXPECT_EQ(meshGetRadius(m.get()), 0.0f);
    EXPECT_TRUE(std::isnan(meshGetCentroid(m.get()).x));
    m->changed = 0;
    expectVec(meshRecenterOnCentroid(m.get()), {0, 0, 0});
    EXPECT_EQ(m->changed, 1);
    EXPECT_EQ(meshComputeBoundingSphere(m.get()), 0.0f);
    EXPECT_TRUE(std::isnan(m->sphereCentre.y));
    EXPECT_EQ(meshAverageEdgeLength(m.get()), 0.0f);
    EXPECT_EQ(meshLongestEdgeLength(m.get()), 0.0f);
}

TEST(MeshBounds, BoxCentreRadiusAndEdges)
{
    MeshPtr cube = makeCube24(2.0f);
    EXPECT_NEAR(meshComputeBounds(cube.get()), std::sqrt(3.0f), 1e-6f);
    expectVec(cube->boundsCentre, {1, 1, 1});
    EXPECT_FLOAT_EQ(meshBoundsVolume(cube.get()), 8.0f);
    // This radius is measured from the origin, not from the box centre: the far corner (2, 2, 2)
    // gives sqrt(12).
    EXPECT_FLOAT_EQ(meshGetRadius(cube.get()), std::sqrt(12.0f));
    EXPECT_FLOAT_EQ(meshComputeBoundingSphere(cube.get()), std::sqrt(3.0f));
    EXPECT_FLOAT_EQ(meshLongestEdgeLength(cube.get()), std::sqrt(8.0f));
    // Each face has two edges of 2 and a diagonal of sqrt(8).
    EXPECT_NEAR(meshAverageEdgeLength(cube.get()), (4.0f + std::sqrt(8.0f)) / 3.0f, 1e-5f);

    addKey(cube.get(), 5.0f);
    const Vec3 offset = meshRecenterOnBounds(cube.get());
    expectVec(offset, {1, 1, 1});
    expectVec(cube->vertices[0].position, {-1, -1, -1});
    expectVec(cube->morphKeys[0][0].position, {-1, -1, 4}); // the keys move with the base pose
}

TEST(MeshBounds, NaNOffsetsMoveNothingButMarkChanged)
{
    MeshPtr m = makeQuad();
    m->vertices[1].position.x = std::numeric_limits<float>::quiet_NaN();
    m->changed = 0;
    expectVec(meshRecenterOnCentroid(m.get()), {0, 0, 0});
    EXPECT_EQ(m->vertices[2].position.x, 1.0f);
    EXPECT_EQ(m->changed, 1);

    MeshPtr q = makeQuad();
    q->position = {std::numeric_limits<float>::quiet_NaN(), 0, 0};
    q->rotation = {0, 0, 90};
    q->changed = 0;
    meshBakeTransform(q.get());
    // The rotation alone would bring vertex 1 from x = 1 to x = 0, so a NaN in the position holds
    // back the whole transform.
    EXPECT_EQ(q->vertices[1].position.x, 1.0f);
    EXPECT_EQ(q->changed, 1);
}

TEST(MeshBounds, WorldCoordinatesAndBaking)
{
    MeshPtr q = makeQuad();
    q->rotation = {0, 0, 90};
    q->position = {10, 0, 0};
    meshUpdateWorldCoords(q.get());
    // Row vectors: (1, 0, 0) turned by 90 degrees about z is (0, -1, 0) with these matrices.
    Mat4 r;
    mat4Identity(r);
    mat4RotateEulerDeg(r, 0, 0, 90);
    const Vec3 turned = {r.m[0], r.m[1], r.m[2]};
    expectVec(q->vertices[1].worldPosition, {10 + turned.x, turned.y, turned.z});
    expectVec(q->faces[0].worldNormal, q->vertices[0].worldNormal);

    meshBakeTransform(q.get());
    expectVec(q->vertices[1].position, q->vertices[1].worldPosition);
    expectVec(q->vertices[1].normal, q->vertices[1].worldNormal);

    // A scaling transform leaves normals longer than 1.
    Mat4 s;
    mat4Identity(s);
    mat4Scale(s, 2, 2, 2);
    meshTransformInPlace(q.get(), s, s);
    EXPECT_NEAR(vec3Length(q->vertices[0].normal), 2.0f, 1e-5f);
    EXPECT_NEAR(vec3Length(q->faces[1].normal), 2.0f, 1e-5f);
}

TEST(MeshBounds, FaceCentres)
{
    MeshPtr t = makeMesh({{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}, {0, 1, 2});
    t->position = {0, 0, 1};
    meshComputeFaceCentres(t.get());
    expectVec(faceCentre(t->faces[0]), {1, 1, 1});
    // The centre is the corner mean (1, 1, 0) plus the object's position; the radius reaches the
    // farthest corner, (3, 0, 0), at sqrt(4 + 1).
    EXPECT_NEAR(t->faces[0].radius, std::sqrt(5.0f), 1e-5f);
}

TEST(MeshBounds, AppendExtendsGeometryAndMorphKeys)
{
    MeshPtr m = makeQuad();
    m->changed = 0;
    meshAppend(m.get(), nullptr);
    EXPECT_EQ(m->changed, 0);
    EXPECT_EQ(m->vertexCount, 4);

    addKey(m.get(), 1.0f);
    meshAppend(m.get(), m.get()); // onto itself
    EXPECT_EQ(m->vertexCount, 8);
    EXPECT_EQ(m->faceCount, 4);
    // Face 3 is the copy of face 1, (0, 2, 3), moved up by the 4 vertices already there.
    EXPECT_EQ(m->faces[3].v2, 7);
    EXPECT_EQ(m->faces[3].p2, m->vertices + 7);
    EXPECT_EQ(m->changed, 1);
    // Old entries keep the key's pose; appended ones take the base pose.
    EXPECT_EQ(m->morphKeys[0][2].position.z, 1.0f);
    EXPECT_EQ(m->morphKeys[0][6].position.z, 0.0f);

    MeshPtr cube = makeCube24();
    meshAppend(m.get(), cube.get());
    EXPECT_EQ(m->vertexCount, 32);
    EXPECT_EQ(m->faces[4].v0, 8 + cube->faces[0].v0);
    expectVec(m->morphKeys[0][31].position, cube->vertices[23].position);
}

} // namespace
