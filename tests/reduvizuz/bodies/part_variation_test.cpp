// Part variation (ALTER's bodies), GROUND and TOP, BORDER FIT, the bounds and Euler helpers, and
// splitting an added object by a plane.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../rz_fixture.h"
#include "foundation/maths/mat4.h"
#include "foundation/maths/table_random.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "reduvizuz/bodies/part_variation.h"
#include "reduvizuz/bodies/split_added.h"

namespace {

// Lets a unique_ptr release through meshDelete, also when a failed ASSERT leaves the test early.
struct PvMeshDelete {
    void operator()(MeshObject* m) const { meshDelete(m); }
};
using PvOwned = std::unique_ptr<MeshObject, PvMeshDelete>;

// Three separate 2 x 2 x 2 boxes centred at x = 0, 5, 10 (8 vertices each, welded corners).
MeshObject* pvThreeBoxes()
{
    MeshObject* m = new MeshObject;
    meshAllocArrays(m, 24, 36);
    // Outward triangles of a box over corners numbered x + 2y + 4z.
    const int32_t quads[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (int32_t b = 0; b < 3; ++b) {
        // The bits of c choose the signs: corner 5 is binary 101, so x and z are +1 and y is -1.
        // In box 1 that is (6, -1, 1).
        for (int32_t c = 0; c < 8; ++c)
            m->vertices[8 * b + c].position =
                Vec3{float(5 * b) + ((c & 1) ? 1.0f : -1.0f), (c & 2) ? 1.0f : -1.0f, (c & 4) ? 1.0f : -1.0f};
        // Each quad becomes two triangles along its first diagonal: {0, 4, 6, 2} gives 0, 4, 6 and
        // 0, 6, 2. Box 1 starts at vertex 8 and face 12. No vertex is shared between boxes, which
        // is what makes them three parts.
        for (int32_t q = 0; q < 6; ++q) {
            const int32_t* k = quads[q];
            faceSetVertexIndices(m->faces[12 * b + 2 * q], 8 * b + k[0], 8 * b + k[1], 8 * b + k[2]);
            faceSetVertexIndices(m->faces[12 * b + 2 * q + 1], 8 * b + k[0], 8 * b + k[2], 8 * b + k[3]);
        }
    }
    meshRelinkFaceVertices(m);
    meshCalculateNormals(m, -1);
    return m;
}

// Each box's minimum and maximum along an axis.
void pvBoxSpan(const MeshObject* m, int32_t box, int32_t axis, float& lo, float& hi)
{
    lo = 1e9f;
    hi = -1e9f;
    // Relies on box b owning vertices 8b to 8b + 7, so it stays valid only for operations that
    // move vertices in place without reordering them.
    for (int32_t c = 0; c < 8; ++c) {
        const Vec3& p = m->vertices[8 * box + c].position;
        const float v = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
}

// Sums the signed tetrahedra between each face and the local origin, a . (b x c) / 6. For a closed
// mesh the origin cancels out, and the sign follows the winding. Doubles keep the rounding well
// below the 1e-5 tolerance used later.
double pvVolume(const MeshObject* m)
{
    double sum = 0;
    for (int32_t f = 0; f < m->faceCount; ++f) {
        const MeshFace& face = m->faces[f];
        const Vec3 &a = m->vertices[face.v0].position, &b = m->vertices[face.v1].position,
                   &c = m->vertices[face.v2].position;
        sum += double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) +
               double(a.y) * (double(b.z) * c.x - double(b.x) * c.z) + double(a.z) * (double(b.x) * c.y - double(b.y) * c.x);
    }
    return sum / 6.0;
}

class RzPartVariation : public RzTest {};

TEST_F(RzPartVariation, AlterMovesEachPartByItsOwnStepRepeatably)
{
    PvOwned m(pvThreeBoxes());
    // Fixes which table entries are drawn: part b takes the one at 321 + b, which the loop reads
    // back with tableRandomAt to predict its move.
    tableRandomSetPosition(321);
    genAlter(m.get(), "X", "OBJECT");  // 0.025 x the smallest extent (2) = 0.05
    EXPECT_EQ(m->changed, 1);
    std::vector<float> moves;
    for (int32_t b = 0; b < 3; ++b) {
        float lo, hi;
        pvBoxSpan(m.get(), b, 0, lo, hi);
        const float move = lo - (float(5 * b) - 1.0f);
        // The draw becomes a whole number of steps from -10 to 9, so moves lie between -0.5 and
        // 0.45. A table value of 37 would give 37 % 20 - 10 = 7 steps, or 0.35.
        EXPECT_NEAR(move, float(tableRandomAt(321 + b) % 20 - 10) * 0.05f, 1e-5f);
        EXPECT_GE(move, -0.5f - 1e-5f);
        EXPECT_LE(move, 0.45f + 1e-5f);
        // An unchanged width of 2 shows that the eight vertices moved together, as one part.
        EXPECT_NEAR(hi - lo, 2.0f, 1e-5f);
        pvBoxSpan(m.get(), b, 1, lo, hi);
        EXPECT_NEAR(lo, -1.0f, 0.0f);  // only along X
        moves.push_back(move);
    }
    PvOwned again(pvThreeBoxes());
    // The first run drew from the table, so the position has to be set again for the same moves.
    // The vertices are then compared exactly, without a tolerance.
    tableRandomSetPosition(321);
    genAlter(again.get(), "X", "OBJECT");
    for (int32_t i = 0; i < again->vertexCount; ++i)
        EXPECT_EQ(again->vertices[i].position.x, m->vertices[i].position.x);
}

TEST_F(RzPartVariation, AlterScaleStretchesEachPartAlongTheDirection)
{
    PvOwned m(pvThreeBoxes());
    tableRandomSetPosition(77);
    genAlter(m.get(), "SCALEY", "0.1");
    for (int32_t b = 0; b < 3; ++b) {
        // The same draw, now as a factor around 1: -10 to 9 steps of 0.1 give 0 to 1.9. A value of
        // 7 gives 1 - 0.3 = 0.7, and the box then spans -0.7 to 0.7 in y. The lowest draw flattens
        // the part, and fabs absorbs a factor that rounds to just below 0.
        const float factor = float(tableRandomAt(77 + b) % 20 - 10) * 0.1f + 1.0f;
        EXPECT_GE(factor, -1e-5f);
        EXPECT_LE(factor, 1.9f + 1e-5f);
        float lo, hi;
        pvBoxSpan(m.get(), b, 1, lo, hi);
        EXPECT_NEAR(lo, -std::fabs(factor), 1e-5f);
        EXPECT_NEAR(hi, std::fabs(factor), 1e-5f);
        pvBoxSpan(m.get(), b, 0, lo, hi);
        EXPECT_NEAR(lo, float(5 * b) - 1.0f, 1e-5f);
    }
}

TEST_F(RzPartVariation, GroundAndTopMoveTheExtremeToTheOriginWithoutMovingTheObject)
{
    // lo and hi are the expected local y bounds, dy the expected change of the object's position.
    struct Row {
        const char* name;
        void (*body)(MeshObject*);
        float lo, hi, dy;
    };
    // From y = -1 to 3, ground brings the highest point to 0 by moving the vertices down 3 and the
    // position up 3. Top brings the lowest point to 0, with the vertices up 1 and the position
    // down 1.
    for (const Row& row : {Row{"ground", genAlignGround, -4, 0, 3}, Row{"top", genAlignTop, 0, 4, -1}}) {
        SCOPED_TRACE(row.name);
        PvOwned m(new MeshObject);
        meshBuildCube(m.get(), 1.0f, 4.0f, 1.0f);
        for (int32_t i = 0; i < m->vertexCount; ++i)
            m->vertices[i].position.y += 1.0f;  // y from -1 to 3
        m->morphKeyCount = 1;
        m->morphKeys[0] = new MorphKeyEntry[size_t(m->vertexCount)];
        // The key is filled after the shift, so it starts out equal to the mesh. It has to move
        // along with the vertices, or playing the morph would pull the object away from its new
        // origin.
        for (int32_t i = 0; i < m->vertexCount; ++i)
            m->morphKeys[0][i] = MorphKeyEntry{m->vertices[i].position, m->vertices[i].normal};
        m->position = Vec3{2, 10, 0};
        meshUpdateWorldCoords(m.get());
        std::vector<Vec3> world;
        for (int32_t i = 0; i < m->vertexCount; ++i)
            world.push_back(m->vertices[i].worldPosition);
        row.body(m.get());
        Vec3 lo, hi;
        meshGetBounds(m.get(), lo, hi);
        EXPECT_FLOAT_EQ(lo.y, row.lo);
        EXPECT_FLOAT_EQ(hi.y, row.hi);
        EXPECT_FLOAT_EQ(m->position.y, 10 + row.dy);
        EXPECT_FLOAT_EQ(m->morphKeys[0][0].position.y, m->vertices[0].position.y);
        // World positions are derived values and must be recomputed before they can be compared
        // with the saved ones. They agree only if the vertex shift and the position change cancel.
        meshUpdateWorldCoords(m.get());
        for (int32_t i = 0; i < m->vertexCount; ++i)
            EXPECT_NEAR(m->vertices[i].worldPosition.y, world[size_t(i)].y, 1e-5f);
    }
    // An empty mesh has inverted bounds of 1e7 and -1e7, so without a special case the position
    // would jump by that amount.
    PvOwned empty(new MeshObject);
    genAlignGround(empty.get());
    EXPECT_EQ(empty->position.y, 0.0f);
}

TEST_F(RzPartVariation, BorderFitGivesFacingBordersTheSameHeights)
{
    // A 4 x 4 patch over x, z in 0 .. 4: the x = 0 border at height 0, the x = 4 border at 1, every
    // other vertex at 0.5.
    PvOwned m(new MeshObject);
    meshBuildGrid(m.get(), 4.0f, 4.0f, 4);
    Vec3 lo, hi;
    meshGetBounds(m.get(), lo, hi);
    // Shifts the patch to start at 0 in x and z, so the border tests below can use fixed limits.
    for (int32_t i = 0; i < m->vertexCount; ++i) {
        Vec3& p = m->vertices[i].position;
        p.x -= lo.x;
        p.z -= lo.z;
        p.y = p.x < 0.01f ? 0.0f : p.x > 3.99f ? 1.0f : 0.5f;
    }
    genBorderFit(m.get());
    EXPECT_EQ(m->changed, 1);
    for (int32_t i = 0; i < m->vertexCount; ++i) {
        const Vec3& p = m->vertices[i].position;
        // The outer loop keeps only the x = 0 border; the inner one finds the vertex facing it, at
        // x = 4 with the same z.
        if (p.x > 0.01f)
            continue;
        for (int32_t k = 0; k < m->vertexCount; ++k) {
            const Vec3& q = m->vertices[k].position;
            // Heights 1 apart before; the sequential means leave them within a few hundredths.
            if (q.x > 3.99f && std::fabs(q.z - p.z) < 1e-4f) {
                EXPECT_NEAR(q.y, p.y, 0.15f) << "z " << p.z;
            }
        }
    }
    // Inner vertices away from the borders keep their height.
    for (int32_t i = 0; i < m->vertexCount; ++i) {
        const Vec3& p = m->vertices[i].position;
        // With vertices 1 apart, only the one at (2, 2) passes.
        if (p.x > 1.5f && p.x < 2.5f && p.z > 1.5f && p.z < 2.5f) {
            EXPECT_FLOAT_EQ(p.y, 0.5f);
        }
    }
}

TEST_F(RzPartVariation, BoundsOfAnEmptyMeshAndEulerAnglesOfARotation)
{
    PvOwned empty(new MeshObject);
    Vec3 lo, hi;
    // With no vertices the bounds keep their start values, so lo is greater than hi. That
    // inversion is how a caller can recognise an empty mesh.
    meshGetBounds(empty.get(), lo, hi);
    EXPECT_EQ(lo.x, 1e7f);
    EXPECT_EQ(lo.z, 1e7f);
    EXPECT_EQ(hi.y, -1e7f);
    meshGetWorldBounds(empty.get(), lo, hi);
    EXPECT_EQ(hi.x, -1e7f);

    Mat4 r;
    mat4InitIdentity(r);
    // All three angles are well below 90 degrees, so the matrix has to give back these same angles
    // and not an equivalent set.
    mat4RotateEulerDeg(r, 30.0f, 20.0f, -10.0f);
    Vec3 angles;
    mat4ToEulerDegVec(r, angles);
    EXPECT_NEAR(angles.x, 30.0f, 1e-3f);
    EXPECT_NEAR(angles.y, 20.0f, 1e-3f);
    EXPECT_NEAR(angles.z, -10.0f, 1e-3f);
    mat4ToObjectRotation(r, empty.get());
    // Exact equality: the object's rotation has to be the very angles that mat4ToEulerDegVec
    // returned.
    EXPECT_EQ(empty->rotation.x, angles.x);
    EXPECT_EQ(empty->rotation.z, angles.z);
}

TEST_F(RzPartVariation, SplitAddedByPlaneAppendsTwoHalvesAtTheirCentroids)
{
    MeshObject* box = addAdded("crate");
    box->position = Vec3{10, 0, 0};
    box->rotation = Vec3{0, 90, 0};
    const double whole = pvVolume(box);
    // The plane through the placed box's middle, across world X.
    EXPECT_EQ(genSplitAddedByPlane(scene.get(), 0, Vec3{10, 0, 0}, Vec3{1, 0, 0}, 1.0f), 2);
    ASSERT_EQ(scene->addedCount, 3);
    EXPECT_EQ(scene->addedObjects[0], box);
    EXPECT_NEAR(box->position.x, 10.0f, 0.0f);
    EXPECT_EQ(box->rotation.y, 90.0f);
    double sum = 0;
    float from[2], to[2];
    for (int32_t k = 1; k <= 2; ++k) {
        MeshObject* half = scene->addedObjects[k];
        EXPECT_STREQ(half->name, "crate");
        EXPECT_EQ(half->renderFlags0, 0);
        EXPECT_EQ(half->renderFlags1, 2);
        // The source's turn of 90 degrees is baked into the halves' vertices, so their own
        // rotation is 0.
        EXPECT_EQ(half->rotation.y, 0.0f);
        // Vertices relative to their mean, which is the position.
        const Vec3 mean = meshGetCentroid(half);
        EXPECT_NEAR(mean.x, 0.0f, 1e-5f);
        EXPECT_NEAR(mean.y, 0.0f, 1e-5f);
        EXPECT_NEAR(mean.z, 0.0f, 1e-5f);
        meshUpdateWorldCoords(half);
        Vec3 lo, hi;
        meshGetWorldBounds(half, lo, hi);
        // Extents are collected per half and compared through min and max, since the order of the
        // two halves is not fixed by this test.
        from[k - 1] = lo.x;
        to[k - 1] = hi.x;
        EXPECT_NEAR(lo.y, -0.5f, 1e-5f);
        EXPECT_NEAR(hi.z, 0.5f, 1e-5f);
        sum += pvVolume(half);
    }
    // Each half is measured about its own centroid, so the volumes add up only if both cuts are
    // closed; an open cut would leave its cap's share out of the sum.
    EXPECT_NEAR(sum, whole, 1e-5);
    // One half on each side of the plane: 9.5 .. 10 and 10 .. 10.5 in the world.
    EXPECT_NEAR(std::min(from[0], from[1]), 9.5f, 1e-5f);
    EXPECT_NEAR(std::max(from[0], from[1]), 10.0f, 1e-5f);
    EXPECT_NEAR(std::min(to[0], to[1]), 10.0f, 1e-5f);
    EXPECT_NEAR(std::max(to[0], to[1]), 10.5f, 1e-5f);

    // Index 7 is past the three objects: the result is 0 and the table is left alone.
    EXPECT_EQ(genSplitAddedByPlane(scene.get(), 7, Vec3{0, 0, 0}, Vec3{1, 0, 0}, 1.0f), 0);
    EXPECT_EQ(scene->addedCount, 3);
}

TEST_F(RzPartVariation, SplitAddedIntoAFullTableAppendsNothing)
{
    addAdded("crate");
    scene->addedCount = GEN_OBJECT_SLOTS;  // the other slots empty but counted
    // Slot 0 holds a real object, so the 0 comes from the lack of free slots. The count must not
    // pass GEN_OBJECT_SLOTS.
    EXPECT_EQ(genSplitAddedByPlane(scene.get(), 0, Vec3{0, 0, 0}, Vec3{1, 0, 0}, 1.0f), 0);
    EXPECT_EQ(scene->addedCount, GEN_OBJECT_SLOTS);
}

} // namespace
