// Joins, plane splits of one face, doubled faces and wrapped texture coordinates.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../rz_mesh_fixture.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "reduvizuz/bodies/join_split.h"
#include "reduvizuz/reduvizuz_state.h"

namespace {

// A unit box of 8 vertices and 12 faces, with texture and origin0 different on each face, so a
// face that ends up in the wrong place after a join shows. The caller frees it with meshDelete.
MeshObject* boxMesh()
{
    MeshObject* m = new MeshObject;
    meshBuildBox(m, 1.0f, 1.0f, 1.0f);
    for (int32_t f = 0; f < m->faceCount; ++f) {
        m->faces[f].texture = int16_t(f);
        m->faces[f].origin0 = 50 + f;
        m->faces[f].faceByte = 3;
    }
    return m;
}

// Runs both join variants on the same two boxes. The reversed variant turns only the first mesh
// inside out; the second comes through with its winding and normals as they were, which is why the
// two face loops below check different things.
TEST(RzJoinSplit, JoinAppendsTheSecondMeshWithRaisedIndices)
{
    MeshObject* a = boxMesh();
    MeshObject* b = boxMesh();
    std::strcpy(a->name, "first");
    a->position = Vec3{4, 5, 6};
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        MeshObject* j = reversed ? meshJoinReversed(a, b) : meshJoin(a, b);
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(j->vertexCount, 16);
        EXPECT_EQ(j->faceCount, 24);
        EXPECT_STRNE(j->name, "first"); // no header field carried
        EXPECT_EQ(j->position.x, 0.0f);
        // Reversing takes two changes that have to agree: v1 and v2 swap and the normal changes
        // sign. With only one of them, the winding and the stored normal would point to opposite
        // sides.
        for (int32_t f = 0; f < 12; ++f) {
            const MeshFace &g = j->faces[f], &s = a->faces[f];
            EXPECT_EQ(g.v0, s.v0);
            EXPECT_EQ(g.v1, reversed ? s.v2 : s.v1);
            EXPECT_EQ(g.v2, reversed ? s.v1 : s.v2);
            EXPECT_EQ(g.normal.x, reversed ? -s.normal.x : s.normal.x);
            EXPECT_EQ(g.normal.y, reversed ? -s.normal.y : s.normal.y);
        }
        // The second mesh's vertices follow the first's 8, so each of its indices goes up by 8:
        // corner 3 of b is corner 11 of the join. Texture, origin0 and faceByte travel with the
        // face.
        for (int32_t f = 12; f < 24; ++f) {
            const MeshFace &g = j->faces[f], &s = b->faces[f - 12];
            EXPECT_EQ(g.v0, s.v0 + 8);
            EXPECT_EQ(g.v1, s.v1 + 8);
            EXPECT_EQ(g.v2, s.v2 + 8);
            EXPECT_EQ(g.normal.z, s.normal.z);
            EXPECT_EQ(g.texture, s.texture);
            EXPECT_EQ(g.origin0, s.origin0);
            EXPECT_EQ(g.faceByte, 3);
            // The corner pointer has to lead into the join's own vertex array. One copied from b
            // would still compare equal by position but dangle once b is deleted.
            EXPECT_EQ(g.p0, &j->vertices[g.v0]);
        }
        EXPECT_EQ(j->vertices[9].position.x, b->vertices[1].position.x);
        meshDelete(j);
    }
    // The joined mesh would have 16 vertices and 24 faces, and with the cap at 20 the join returns
    // null instead of a partial mesh. The cap is a global, so its old value goes back before other
    // tests run.
    const int64_t cap = genSizeCap;
    genSizeCap = 20;
    EXPECT_EQ(meshJoin(a, b), nullptr);
    genSizeCap = cap;
    meshDelete(a);
    meshDelete(b);
}

TEST(RzJoinSplit, DoubleGivesMarkedFacesAReversedTwin)
{
    // A unit square of two marked faces, plus a fifth vertex that no face uses.
    MeshObject* plane = rzMeshOf({{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {1, 0, 1, 1, 1}, {0, 0, 1, 0, 1}, {3, 0, 0, 0, 0}},
                                 {0, 1, 2, 0, 2, 3}, {1, 1});
    meshCalculateNormals(plane, -1);
    std::strcpy(plane->name, "plane");
    MeshObject* d = genDoubleMarkedFaces(plane);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->vertexCount, 5 + 4); // the unused vertex 4 is not duplicated
    EXPECT_EQ(d->faceCount, 4);
    EXPECT_STREQ(d->name, "plane");
    EXPECT_EQ(d->changed, 1);
    // Twins are appended in face order behind the originals, so face f pairs with face 2 + f. The
    // mark moves from the original to its twin, which leaves the new back faces selected
    // afterwards.
    for (int32_t f = 0; f < 2; ++f) {
        const MeshFace &front = d->faces[f], &back = d->faces[2 + f];
        EXPECT_EQ(front.mark, 0);
        EXPECT_EQ(back.mark, 1);
        EXPECT_NEAR(back.normal.y, -front.normal.y, 1e-6f);
        EXPECT_NEAR(std::fabs(front.normal.y), 1.0f, 1e-6f);
        EXPECT_GE(back.v0, 5);
        // Reversed winding: the twin's second corner lies where the original's third does.
        // Positions are compared, since the twin has vertices of its own from index 5 up.
        EXPECT_EQ(d->vertices[back.v1].position.x, d->vertices[front.v2].position.x);
    }
    EXPECT_EQ(d->vertices[4].aux, 0);
    EXPECT_EQ(d->vertices[5].aux, 1);
    meshDelete(d);
    // With nothing marked the result is still a new mesh, not null or the input, so it needs its
    // own meshDelete. It also keeps the unused vertex.
    plane->faces[0].mark = plane->faces[1].mark = 0;
    MeshObject* copy = genDoubleMarkedFaces(plane);
    EXPECT_EQ(copy->vertexCount, 5);
    EXPECT_EQ(copy->faceCount, 2);
    meshDelete(copy);
    meshDelete(plane);
}

TEST(RzJoinSplit, FixWrappedUvCopiesTheWrappedCorner)
{
    struct Row {
        const char* name;
        std::vector<RzCorner> corners;
        int32_t result, vertices;
        float u0, v0; // corner 0's coordinates afterwards
    };
    // Row one: v is 0.9 at corner 0 and 0.05 at corner 2, a gap of 0.85 and over 0.75, so corner 0
    // gets a copy at 0.9 - 1 = -0.1. Row two: the widest gap is 0.8 - 0.1 = 0.7, so nothing
    // changes. Row three: u and v both wrap at corner 0, yet one copy serves both, giving 4
    // vertices and not 5.
    const std::vector<Row> rows = {
        {"v wraps", {{0, 0, 0, 0.1f, 0.9f}, {1, 0, 0, 0.2f, 0.95f}, {0, 0, 1, 0.1f, 0.05f}}, 1, 4, 0.1f, -0.1f},
        {"within 0.75", {{0, 0, 0, 0.1f, 0.8f}, {1, 0, 0, 0.2f, 0.1f}, {0, 0, 1, 0.1f, 0.5f}}, 0, 3, 0.1f, 0.8f},
        {"both axes on one corner", {{0, 0, 0, 0.9f, 0.9f}, {1, 0, 0, 0.1f, 0.1f}, {0, 0, 1, 0.1f, 0.1f}}, 1, 4, -0.1f,
         -0.1f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MeshObject* m = rzMeshOf(row.corners, {0, 1, 2});
        EXPECT_EQ(meshFixWrappedUV(m), row.result);
        EXPECT_EQ(m->vertexCount, row.vertices);
        // Corner 0 is looked up through the face, because after a fix v0 names the added copy and
        // no longer vertex 0.
        const MeshVertex& c0 = m->vertices[m->faces[0].v0];
        EXPECT_NEAR(c0.uv.x, row.u0, 1e-6f);
        EXPECT_NEAR(c0.uv.y, row.v0, 1e-6f);
        EXPECT_EQ(m->faces[0].v1, 1);
        EXPECT_EQ(m->faces[0].p0, &c0);
        meshDelete(m);
    }
}

// The sign tells the winding, so two faces in the xz plane are wound alike when their values have
// the same sign. For the triangle below it gives 2 * 2 - 0 = 4, twice its area of 2.
float areaY(const MeshObject* m, const MeshFace& f)
{
    const Vec3 &a = m->vertices[f.v0].position, &b = m->vertices[f.v1].position, &c = m->vertices[f.v2].position;
    // The y component of the cross product: the signed area (x2) in the xz plane.
    return (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z);
}

// A cutter of one face whose world plane is x = at.
MeshObject* cutterAt(float at)
{
    // One world point and one world normal define the plane, so only vertex 0 and the face normal
    // get world values.
    MeshObject* c = rzMeshOf({{at, 0, 0, 0, 0}, {at, 1, 0, 0, 0}, {at, 0, 1, 0, 0}}, {0, 1, 2});
    c->vertices[0].worldPosition = c->vertices[0].position;
    c->faces[0].worldNormal = Vec3{1, 0, 0};
    return c;
}

// A right triangle with legs of 2 in the plane y = 0. World positions equal the local ones, so a
// cutter's x is also a local x.
MeshObject* triangle()
{
    MeshObject* m = rzMeshOf({{0, 0, 0, 0, 0}, {0, 0, 2, 0, 1}, {2, 0, 0, 1, 0}}, {0, 1, 2});
    for (int32_t i = 0; i < 3; ++i)
        m->vertices[i].worldPosition = m->vertices[i].position;
    m->faces[0].texture = 9;
    // Room for the 2 vertices and 3 faces that one split appends, reserved before the split is
    // called.
    meshReserveSplits(m, 2, 3);
    return m;
}

TEST(RzJoinSplit, SplitThroughTheMiddleKeepsAreaAndWinding)
{
    // The sign must not change the outcome here: both directions give the same counts, areas and
    // cut points.
    for (float sign : {1.0f, -1.0f}) {
        SCOPED_TRACE(sign);
        MeshObject* m = triangle();
        MeshObject* cut = cutterAt(0.5f);
        const float whole = areaY(m, m->faces[0]);
        meshSplitFaceByPlane(m, 0, cut, 0, sign);
        ASSERT_EQ(m->vertexCount, 5);
        ASSERT_EQ(m->faceCount, 4);
        // The split face stays in the array with tag 0, and its three pieces follow with tag 1.
        // Area is therefore summed from face 1 on; adding face 0 would count the triangle twice.
        EXPECT_EQ(m->faces[0].tag, 0);
        float sum = 0.0f;
        for (int32_t f = 1; f < 4; ++f) {
            const MeshFace& g = m->faces[f];
            EXPECT_EQ(g.tag, 1);
            EXPECT_EQ(g.texture, 9);
            EXPECT_EQ(g.p1, &m->vertices[g.v1]);
            const float a = areaY(m, g);
            EXPECT_GT(a * whole, 0.0f); // same winding
            sum += a;
        }
        EXPECT_NEAR(sum, whole, 1e-5f);
        for (int32_t v = 3; v < 5; ++v) {
            EXPECT_NEAR(m->vertices[v].position.x, 0.5f, 1e-6f);
            EXPECT_NEAR(m->vertices[v].worldPosition.x, 0.5f, 1e-6f);
            EXPECT_EQ(m->vertices[v].mark, 0);
            EXPECT_EQ(m->vertices[v].aux, 0);
        }
        // The new vertex on the edge towards (0, 0, 2) halfway along the texture too.
        const float u = m->vertices[3].uv.x + m->vertices[4].uv.x;
        // u runs from 0 at x = 0 to 1 at x = 2, so both cut points at x = 0.5 have u = 0.25.
        // Summing them avoids depending on which edge received vertex 3.
        EXPECT_NEAR(u, 0.25f + 0.25f, 1e-6f);
        meshDelete(m);
        meshDelete(cut);
    }
}

TEST(RzJoinSplit, PlanesThatDoNotCrossLeaveTheFace)
{
    struct Row {
        const char* name;
        float at;
        int32_t face, cutterFace;
    };
    // x = 2 meets only vertex 2, x = 0 holds the whole edge between vertices 0 and 1, and x = -1
    // lies outside. The last three rows use the plane at 0.5, which would cut, so only the index
    // checks can keep the mesh unchanged.
    const Row rows[] = {
        {"touching a corner", 2.0f, 0, 0}, {"along an edge", 0.0f, 0, 0}, {"missing", -1.0f, 0, 0},
        {"face out of range", 0.5f, 3, 0}, {"cutter face out of range", 0.5f, 0, 1}, {"negative face", 0.5f, -1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MeshObject* m = triangle();
        MeshObject* cut = cutterAt(row.at);
        meshSplitFaceByPlane(m, row.face, cut, row.cutterFace, 1.0f);
        EXPECT_EQ(m->vertexCount, 3);
        EXPECT_EQ(m->faceCount, 1);
        meshDelete(m);
        meshDelete(cut);
    }
}

} // namespace
