/*
 * Checks segment hits on faces, the edge and size data prepared for collision, the deform lattice
 * and contact between two meshes. The hit tests return a flag and leave their details in the
 * mesh's lastHit fields, so a later call may overwrite them. These tests and the contact test work
 * on world data, which a fixture has to fill first. Contact answers are compared with a plain loop
 * over all vertex pairs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

#include "foundation/lists/pair_list.h"
#include "mesh/collision/collision_prep.h"
#include "mesh/collision/deform_lattice.h"
#include "mesh/collision/mesh_contact.h"
#include "mesh/collision/segment_hits.h"
#include "mesh/mesh_bounds.h"
#include "mesh_fixtures.h"

namespace {

// By default a right triangle in the plane z = 0. The world coordinates are updated here because
// the hit tests would otherwise find them unset.
MeshPtr worldTriangle(Vec3 a = {0, 0, 0}, Vec3 b = {1, 0, 0}, Vec3 c = {0, 1, 0})
{
    MeshPtr m = makeMesh({a, b, c}, {0, 1, 2});
    meshUpdateWorldCoords(m.get());
    return m;
}

// The fraction is the place of the hit between start and end: from z = -1 to z = 3 the plane is
// crossed after 1 of 4 units, so 0.25. The tolerant form also accepts a segment that ends or
// starts 0.000005 off the plane and reports the fraction as 1 or 0.
TEST(SegmentHits, FaceTestCases)
{
    enum Test { Plain, Tolerant };
    struct Case {
        const char* what;
        Test test;
        Vec3 s, e;
        bool hit;
        float fraction;
    } cases[] = {
        {"through the middle", Plain, {0.2f, 0.2f, 1}, {0.2f, 0.2f, -1}, true, 0.5f},
        {"from below", Plain, {0.2f, 0.2f, -1}, {0.2f, 0.2f, 3}, true, 0.25f},
        {"at a vertex", Plain, {0, 0, 1}, {0, 0, -1}, true, 0.5f},
        {"on the long edge", Plain, {0.5f, 0.5f, 1}, {0.5f, 0.5f, -1}, true, 0.5f},
        {"ending on the face", Plain, {0.2f, 0.2f, 1}, {0.2f, 0.2f, 0}, true, 1.0f},
        {"outside", Plain, {0.8f, 0.8f, 1}, {0.8f, 0.8f, -1}, false, 0},
        {"stopping short", Plain, {0.2f, 0.2f, 1}, {0.2f, 0.2f, 0.000005f}, false, 0},
        {"stopping short, tolerant", Tolerant, {0.2f, 0.2f, 1}, {0.2f, 0.2f, 0.000005f}, true, 1.0f},
        {"starting just past, tolerant", Tolerant, {0.2f, 0.2f, -0.000005f}, {0.2f, 0.2f, -1}, true, 0.0f},
        {"along the plane", Plain, {-1, 0.2f, 0}, {2, 0.2f, 0}, false, 0},
        {"zero length on the face", Tolerant, {0.2f, 0.2f, 0}, {0.2f, 0.2f, 0}, false, 0},
    };
    for (const Case& c : cases) {
        MeshPtr m = worldTriangle();
        // No hit can give a fraction of -7, so the value shows whether a miss has written to the
        // field.
        m->lastHitDistance = -7;
        const bool hit = c.test == Plain ? faceSegmentIntersect(m.get(), c.s, c.e, 0)
                                         : faceSegmentHitTolerant(m.get(), c.s, c.e, 0);
        EXPECT_EQ(hit, c.hit) << c.what;
        if (c.hit) {
            EXPECT_NEAR(m->lastHitDistance, c.fraction, 1e-5f) << c.what;
            EXPECT_NEAR(m->lastHitPoint.z, 0.0f, 1e-5f) << c.what;
            EXPECT_EQ(m->lastHitNormal.z, m->faces[0].worldNormal.z) << c.what;
        } else {
            EXPECT_EQ(m->lastHitDistance, -7.0f) << c.what; // a miss writes nothing
        }
        EXPECT_EQ(m->lastHitFace, 0) << c.what;
    }
}

TEST(SegmentHits, DegenerateFacesBadIndicesAndSecondPositions)
{
    // Three corners on one line enclose no area, so even a segment straight through the middle
    // corner is no hit.
    MeshPtr sliver = worldTriangle({0, 0, 0}, {1, 0, 0}, {2, 0, 0});
    EXPECT_FALSE(faceSegmentIntersect(sliver.get(), {1, 0, 1}, {1, 0, -1}, 0));
    MeshPtr m = worldTriangle();
    // The mesh has one face, so index 1 is just past the end; it and -1 are refused with false.
    EXPECT_FALSE(faceSegmentIntersect(m.get(), {0.2f, 0.2f, 1}, {0.2f, 0.2f, -1}, 1));
    EXPECT_FALSE(faceSegmentIntersect(m.get(), {0.2f, 0.2f, 1}, {0.2f, 0.2f, -1}, -1));

    // The instance form reads position2 and reports the normal it is given.
    for (int32_t i = 0; i < 3; ++i)
        m->vertices[i].position2 = {m->vertices[i].position.x + 10, m->vertices[i].position.y, 0};
    // This segment would hit the triangle at its usual place, but position2 lies 10 further along
    // x. The next one is shifted to match.
    EXPECT_FALSE(faceSegmentHitWithNormal(m.get(), {0.2f, 0.2f, 1}, {0.2f, 0.2f, -1}, 0, {0, 1, 0}));
    EXPECT_TRUE(faceSegmentHitWithNormal(m.get(), {10.2f, 0.2f, 1}, {10.2f, 0.2f, -1}, 0, {0, 1, 0}));
    // The face's own normal points along z, so a y of 1 can only come from the argument.
    EXPECT_EQ(m->lastHitNormal.y, 1.0f);
    EXPECT_NEAR(m->lastHitPoint.x, 10.2f, 1e-5f);
}

// The segment crosses all three faces. A face counts when its hit lies beyond the given point
// along the segment, and the search ends at the first such face by index.
TEST(SegmentHits, BeyondTakesTheFirstFaceInIndexOrder)
{
    // Three parallel triangles at z = 0, 1 and 2 (face 0 the far one).
    MeshPtr m = makeMesh({{0, 0, 2}, {1, 0, 2}, {0, 1, 2}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                         {0, 1, 2, 3, 4, 5, 6, 7, 8});
    meshUpdateWorldCoords(m.get());
    const Vec3 s = {0.2f, 0.2f, -1}, e = {0.2f, 0.2f, 3};
    EXPECT_TRUE(meshSegmentHitBeyond(m.get(), s, e, s));
    EXPECT_EQ(m->lastHitFace, 0); // not the nearest
    // Past z = 2.5 there is no face left, so the call fails. It has still written lastHitPoint for
    // the faces it tried, the last being face 2 at z = 0, while lastHitFace keeps its earlier
    // value. After false the two fields don't belong together.
    EXPECT_TRUE(meshSegmentHitBeyond(m.get(), s, e, {0.2f, 0.2f, 2.5f}) == false);
    EXPECT_EQ(m->lastHitFace, 0);
    EXPECT_NEAR(m->lastHitPoint.z, 0.0f, 1e-5f); // the last hit found
    m->faces[0].v2 = 1;                            // make face 0 degenerate
    // The faces also hold pointers to their vertices, so a changed index takes effect only after
    // relinking.
    meshRelinkFaceVertices(m.get());
    EXPECT_TRUE(meshSegmentHitBeyond(m.get(), s, e, {0.2f, 0.2f, -0.5f}));
    EXPECT_EQ(m->lastHitFace, 1);
}

// Two triangles have 6 edges and share one, which leaves 5 pairs. When the second face runs along
// the shared edge in the opposite direction, only the first face owns it; when both run the same
// way, both own it. In the seam case vertices 4 and 5 stand for 0 and 2, the former off by
// 0.000001, and still count as the same corners.
TEST(CollisionPrep, EdgeOwnersFollowWindingAndWeldedVertices)
{
    struct Case {
        const char* what;
        std::vector<Vec3> p;
        std::vector<int32_t> idx;
        int32_t pairs;
        int32_t owners[2][3];
    } cases[] = {
        {"opposite winding", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 2, 0, 2, 3}, 5, {{1, 1, 1}, {0, 1, 1}}},
        {"same winding", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 2, 2, 0, 3}, 5, {{1, 1, 1}, {1, 1, 1}}},
        {"texture seam",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0.000001f}, {1, 1, 0}},
         {0, 1, 2, 4, 5, 3},
         5,
         {{1, 1, 1}, {0, 1, 1}}},
    };
    for (const Case& c : cases) {
        MeshPtr m = makeMesh(c.p, c.idx);
        meshPrepareCollision(m.get());
        meshPrepareCollision(m.get()); // the list is rebuilt, not leaked
        ASSERT_NE(m->edgePairs, nullptr);
        EXPECT_EQ(m->edgePairs->count, c.pairs) << c.what;
        for (int f = 0; f < 2; ++f)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(faceEdgeOwner(m->faces[f], k), c.owners[f][k]) << c.what << " face " << f << " edge " << k;
    }
}

TEST(CollisionPrep, FaceSizes)
{
    MeshPtr m = makeMesh({{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}, {0, 1, 2});
    m->position = {5, 0, 0};
    meshPrepareCollision(m.get());
    // The centroid is (1, 1, 0), and the farthest corner (3, 0, 0) is sqrt(4 + 1) away. Moving the
    // mesh by 5 changes neither the radius nor the half extents.
    EXPECT_NEAR(m->faces[0].radius, std::sqrt(5.0f), 1e-5f);
    const Vec3 half = faceHalfExtent(m->faces[0]);
    EXPECT_NEAR(half.x, 2.0f, 1e-5f);
    EXPECT_NEAR(half.y, 2.0f, 1e-5f);
    EXPECT_EQ(half.z, 0.0f);

    MeshPtr bare = makeMesh({{0, 0, 0}}, {});
    meshPrepareCollision(bare.get());
    // A mesh without faces still gets a list, just an empty one.
    EXPECT_EQ(bare->edgePairs->count, 0);
}

// The cell count applies to the longest axis, and the other axes get as many cells of that size as
// fit, from 1 up to 4. Size (2, 2, 0) with 3 cells has an edge of 2/3 and counts 3, 3, 1. Size 8
// with 8 cells is held to 4, so the edge grows to 2. The expected radius is twice the longest
// edge: 4/3 and 4 in these two cases.
TEST(CollisionPrep, DeformLatticeCounts)
{
    struct Case {
        Vec3 size;
        int32_t cells;
        int32_t n[3];
        float radius;
    } cases[] = {
        {{3, 1, 1}, 3, {3, 1, 1}, 2.0f},
        {{2, 2, 0}, 3, {3, 3, 1}, 4.0f / 3.0f}, // flat along z
        {{1, 1, 2}, 4, {2, 2, 4}, 1.0f},
        {{8, 1, 1}, 8, {4, 1, 1}, 4.0f},
    };
    for (const Case& c : cases) {
        MeshPtr m = makeCube24();
        for (int32_t i = 0; i < m->vertexCount; ++i) {
            Vec3& p = m->vertices[i].position;
            p = {p.x * c.size.x, p.y * c.size.y, p.z * c.size.z};
        }
        // The caller owns the returned lattice. Building it also writes the group of each vertex
        // and the cell of each face in the mesh.
        std::unique_ptr<DeformLattice> lattice(meshBuildDeformLattice(m.get(), c.cells));
        EXPECT_EQ(lattice->nx, c.n[0]);
        EXPECT_EQ(lattice->ny, c.n[1]);
        EXPECT_EQ(lattice->nz, c.n[2]);
        const LatticeCell& first = lattice->cells[0];
        EXPECT_FLOAT_EQ(first.cellRadius, c.radius);
        EXPECT_FLOAT_EQ(first.cellLocalCentre.x, 0.5f * c.size.x / float(c.n[0]));
        // Cells are addressed with fixed strides of 1, 4 and 16, however many are in use. For
        // counts 2, 2, 4 the last one is 1 + 4 + 48 = 53.
        EXPECT_EQ(lattice->cells[(c.n[0] - 1) + 4 * (c.n[1] - 1) + 16 * (c.n[2] - 1)].used, 1);
        // Cell 63 is (3, 3, 3) and is in use only with four cells on every axis, which none of
        // these cases has.
        EXPECT_EQ(lattice->cells[63].used, c.n[0] == 4 && c.n[1] == 4 && c.n[2] == 4);
        // The far corner lies in the last cell of every axis.
        for (int32_t i = 0; i < m->vertexCount; ++i) {
            const Vec3& p = m->vertices[i].position;
            // Exact comparison works because the far corner of the unit cube is 1, and 1 times the
            // size is the size itself.
            if (p.x == c.size.x && p.y == c.size.y && p.z == c.size.z) {
                EXPECT_EQ(m->vertices[i].group, (c.n[0] - 1) + 4 * (c.n[1] - 1) + 16 * (c.n[2] - 1));
            }
        }
    }
}

// A face takes the cell shared by two of its corners; when all three differ it takes that of
// corner 0.
TEST(CollisionPrep, FaceCellByMajority)
{
    MeshPtr m = makeMesh({{0, 0, 0}, {3, 0, 0}, {0, 3, 0}, {3, 3, 3}}, {0, 1, 2, 0, 1, 3, 1, 3, 2});
    std::unique_ptr<DeformLattice> lattice(meshBuildDeformLattice(m.get(), 2));
    // Groups: 0 -> 0, 1 -> x 1, 2 -> y 4, 3 -> all 21.
    EXPECT_EQ(m->vertices[1].group, 1);
    EXPECT_EQ(m->vertices[2].group, 4);
    EXPECT_EQ(m->faces[0].cell, 0);  // all differ: corner 0's
    EXPECT_EQ(m->faces[1].cell, 0);  // all differ
    // Vertex 3 moves onto vertex 1, so in the rebuilt lattice face 2, with corners 1, 3 and 2, has
    // two corners in one cell.
    m->vertices[3].position = {3, 0, 0};
    std::unique_ptr<DeformLattice> again(meshBuildDeformLattice(m.get(), 2));
    EXPECT_EQ(m->faces[2].cell, m->vertices[1].group); // corners 0 and 1 agree
}

void fillWorldBounds(MeshObject* m)
{
    meshUpdateWorldCoords(m);
    float* b = m->worldBounds;
    // The layout is minimum then maximum for x, y and z in turn. Starting inverted lets the first
    // vertex replace both; a mesh without vertices keeps the inverted box.
    b[0] = b[2] = b[4] = 10000000.0f;
    b[1] = b[3] = b[5] = -10000000.0f;
    for (int32_t i = 0; i < m->vertexCount; ++i) {
        const Vec3& p = m->vertices[i].worldPosition;
        const float v[3] = {p.x, p.y, p.z};
        for (int a = 0; a < 3; ++a) {
            b[2 * a] = std::min(b[2 * a], v[a]);
            b[2 * a + 1] = std::max(b[2 * a + 1], v[a]);
        }
    }
}

TEST(MeshContact, Cases)
{
    struct Case {
        const char* what;
        Vec3 offset;
        bool touches;
    } cases[] = {
        {"0.05 apart", {1.05f, 0, 0}, true},
        {"0.2 apart", {1.2f, 0, 0}, false},
        {"overlapping on x only", {0.5f, 3, 3}, false},
    };
    for (const Case& c : cases) {
        MeshPtr a = makeCube24(), b = makeCube24();
        b->position = c.offset;
        fillWorldBounds(a.get());
        fillWorldBounds(b.get());
        EXPECT_EQ(meshTouchesMesh(a.get(), b.get()), c.touches) << c.what;
        // Contact must not depend on which mesh comes first.
        EXPECT_EQ(meshTouchesMesh(b.get(), a.get()), c.touches) << c.what;
    }
    // Bounds apart on every axis: the vertices are not compared (a NaN pair would count as close).
    MeshPtr a = makeCube24(), far = makeCube24();
    far->position = {6, 6, 6};
    fillWorldBounds(a.get());
    fillWorldBounds(far.get());
    // Written after the bounds were filled, so they stay finite and still lie apart from those of
    // the first mesh.
    far->vertices[0].worldPosition.x = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(meshTouchesMesh(a.get(), far.get()));
    // Entry 0 is the minimum x. Overlap on a single axis is enough for the vertices to be
    // compared.
    far->worldBounds[0] = 0.5f; // now overlapping on x: the NaN vertex counts as touching
    EXPECT_TRUE(meshTouchesMesh(a.get(), far.get()));

    MeshPtr empty(new MeshObject);
    meshAllocArrays(empty.get(), 0, 0);
    // With the same bounds as the cube, the empty mesh gets past the bounds check, so false has to
    // come from its having no vertices.
    std::copy(a->worldBounds, a->worldBounds + 6, empty->worldBounds);
    EXPECT_FALSE(meshTouchesMesh(a.get(), empty.get()));
}

// Meshes past the size where every pair is tried: the grid gives the all-pairs answer, also with
// vertices that are infinite or not a number, near misses just past the contact distance and
// coordinates far from the origin.
TEST(MeshContact, LargeMeshesMatchEveryPair)
{
    auto allPairs = [](const MeshObject* a, const MeshObject* b) {
        for (int32_t i = 0; i < a->vertexCount; ++i)
            for (int32_t j = 0; j < b->vertexCount; ++j) {
                const Vec3& p = a->vertices[i].worldPosition;
                const Vec3& q = b->vertices[j].worldPosition;
                const float dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
                // Written as a negated >= so that a distance that is not a number counts as
                // contact; a plain < would drop it.
                if (!(std::sqrt(dx * dx + dy * dy + dz * dz) >= MESH_CONTACT_DISTANCE))
                    return true;
            }
        return false;
    };
    // Makes a mesh of vertices only, with world positions and bounds written directly. The special
    // vertices below are placed afterwards, so they don't widen the bounds.
    auto cloud = [](std::mt19937& random, int32_t n, float spread, float shift) {
        MeshPtr m(meshObjectInit(new MeshObject));
        meshAllocArrays(m.get(), n, 0);
        std::uniform_real_distribution<float> at(0.0f, spread);
        for (int32_t i = 0; i < n; ++i)
            m->vertices[i].worldPosition = {shift + at(random), at(random), at(random)};
        const float bounds[6] = {shift, shift + spread, 0, spread, 0, spread};
        std::copy(bounds, bounds + 6, m->worldBounds);
        return m;
    };
    const float inf = std::numeric_limits<float>::infinity();
    int32_t touching = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // Around 3e7 neighbouring floats are 2 apart, so x falls on coarse steps and many vertices
        // share a value.
        const float shift = seed % 5 == 0 ? 3e7f : 0.0f;
        MeshPtr a = cloud(random, 90 + int32_t(seed % 7) * 20, 12.0f, shift);
        // The first cloud ends at 12 and this one starts between 11 and 12.2, so the clouds range
        // from an overlap of 1 along x to a gap of 0.2. In y and z they cover the same span.
        MeshPtr b = cloud(random, 120, 12.0f, shift + 11.0f + float(seed % 4) * 0.4f);
        // Steps of 0.058 on two axes make a distance of about 0.082.
        if (seed % 8 == 1)  // two vertices just inside the contact distance on a diagonal
            b->vertices[0].worldPosition = {a->vertices[0].worldPosition.x + 0.058f,
                                            a->vertices[0].worldPosition.y + 0.058f, a->vertices[0].worldPosition.z};
        // One infinite coordinate gives an infinite distance to a finite vertex, which is no
        // contact.
        if (seed % 8 == 2) b->vertices[3].worldPosition.x = inf;
        // Infinity minus infinity is not a number, so this pair counts as touching.
        if (seed % 8 == 3) {
            b->vertices[3].worldPosition.x = inf;
            a->vertices[5].worldPosition.x = inf;
        }
        // Opposite infinities differ by infinity, so this pair is apart.
        if (seed % 8 == 4) {
            b->vertices[3].worldPosition.y = inf;
            a->vertices[5].worldPosition.y = -inf;
        }
        // Any distance to this vertex is not a number, so the meshes always touch.
        if (seed % 8 == 5) a->vertices[7].worldPosition.z = std::nanf("");
        const bool expected = allPairs(a.get(), b.get());
        EXPECT_EQ(meshTouchesMesh(a.get(), b.get()), expected);
        EXPECT_EQ(meshTouchesMesh(b.get(), a.get()), expected);
        touching += expected ? 1 : 0;
    }
    // Makes sure that both answers occur. Seeds with remainder 1, 3 or 5 touch by construction,
    // which is 15 of the 40; the upper bound demands that some of the others stay apart.
    EXPECT_GT(touching, 5);
    EXPECT_LT(touching, 35);
}

} // namespace
