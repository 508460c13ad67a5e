// Vertex-level bodies: random displacement along the normals, dispatching selected vertices, the CTRL
// step, ring marking, and COMPLETE closing a flat piece into a cushion.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "../rz_fixture.h"
#include "foundation/maths/table_random.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "reduvizuz/bodies/inflate.h"
#include "reduvizuz/bodies/vertex_bodies.h"

namespace {

struct VbMeshDelete {
    void operator()(MeshObject* m) const { meshDelete(m); }
};
using VbOwned = std::unique_ptr<MeshObject, VbMeshDelete>;

std::vector<Vec3> vbPositions(const MeshObject* m)
{
    std::vector<Vec3> out;
    for (int32_t i = 0; i < m->vertexCount; ++i)
        out.push_back(m->vertices[i].position);
    return out;
}

Vec3 vbMinus(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

void vbExpectNear(const Vec3& a, const Vec3& b, float tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A flat n x n grid over the unit square in the plane `axis` = 0, facing one way, uv from the grid.
MeshObject* vbFlatSquare(int32_t n, int32_t axis)
{
    MeshObject* m = new MeshObject;
    meshAllocArrays(m, (n + 1) * (n + 1), 2 * n * n);
    auto at = [n](int32_t i, int32_t j) { return j * (n + 1) + i; };
    for (int32_t j = 0; j <= n; ++j)
        for (int32_t i = 0; i <= n; ++i) {
            const float a = float(i) / float(n), b = float(j) / float(n);
            const Vec3 p = axis == 0 ? Vec3{0, a, b} : axis == 1 ? Vec3{a, 0, b} : Vec3{a, b, 0};
            m->vertices[at(i, j)].position = p;
            m->vertices[at(i, j)].uv = Vec2{a, b};
        }
    int32_t f = 0;
    for (int32_t j = 0; j < n; ++j)
        for (int32_t i = 0; i < n; ++i) {
            // Diagonals alternate, so no triangle has all three corners on the outline.
            if ((i + j) % 2 == 0) {
                faceSetVertexIndices(m->faces[f++], at(i, j), at(i + 1, j), at(i + 1, j + 1));
                faceSetVertexIndices(m->faces[f++], at(i, j), at(i + 1, j + 1), at(i, j + 1));
            } else {
                faceSetVertexIndices(m->faces[f++], at(i, j), at(i + 1, j), at(i, j + 1));
                faceSetVertexIndices(m->faces[f++], at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
            }
        }
    meshRelinkFaceVertices(m);
    meshCalculateNormals(m, -1);
    std::snprintf(m->name, MESH_NAME_SIZE, "square");
    return m;
}

// Every directed edge once and its reverse once: closed and consistently wound.
bool vbClosedAndOriented(const MeshObject* m)
{
    std::map<std::pair<int32_t, int32_t>, int32_t> directed;
    for (int32_t f = 0; f < m->faceCount; ++f) {
        const MeshFace& face = m->faces[f];
        const int32_t c[3] = {face.v0, face.v1, face.v2};
        for (int e = 0; e < 3; ++e)
            ++directed[{c[e], c[(e + 1) % 3]}];
    }
    for (const auto& [edge, count] : directed)
        if (count != 1 || directed.count({edge.second, edge.first}) == 0)
            return false;
    return m->faceCount > 0;
}

int32_t vbEdgeCount(const MeshObject* m)
{
    std::set<std::pair<int32_t, int32_t>> edges;
    for (int32_t f = 0; f < m->faceCount; ++f) {
        const MeshFace& face = m->faces[f];
        const int32_t c[3] = {face.v0, face.v1, face.v2};
        for (int e = 0; e < 3; ++e)
            edges.insert({std::min(c[e], c[(e + 1) % 3]), std::max(c[e], c[(e + 1) % 3])});
    }
    return int32_t(edges.size());
}

// Signed volume of a closed mesh, positive for the winding the box builder gives (outward).
double vbSignedVolume(const MeshObject* m)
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

class RzVertexBodies : public RzTest {};

TEST_F(RzVertexBodies, RandomizeMovesCoincidentVerticesTogetherRepeatablyAndScalesWithTheFactor)
{
    // A box of 24 vertices: each corner three times with the normals of its three sides.
    MeshObject* o = addWorld("box");
    const std::vector<Vec3> start = vbPositions(o);
    std::vector<Vec3> normals;
    for (int32_t i = 0; i < o->vertexCount; ++i)
        normals.push_back(o->vertices[i].normal);
    scene->selectedObject = 0;

    ASSERT_TRUE(run("RANDOMIZE"));
    const std::vector<Vec3> once = vbPositions(o);
    // Extents 1 on every axis: A = 1/600000 + 1/300000. The first vertex of each corner decides
    // (draw j after the rewind is table entry j), the others at its place go along.
    const float amplitude = 1.0f / 600000.0f + 1.0f / 300000.0f;
    std::vector<int32_t> leader(size_t(o->vertexCount), -1);
    for (int32_t i = 0; i < o->vertexCount; ++i)
        for (int32_t j = 0; j < i && leader[size_t(i)] < 0; ++j)
            if (vec3LengthSq(vbMinus(start[size_t(i)], start[size_t(j)])) < 1e-10f)
                leader[size_t(i)] = leader[size_t(j)] < 0 ? j : leader[size_t(j)];
    int32_t corners = 0;
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        const int32_t j = leader[size_t(i)] < 0 ? i : leader[size_t(i)];
        corners += j == i ? 1 : 0;
        const float m = float(tableRandomAt(j) % 10000) * amplitude;
        const Vec3 expected{start[size_t(i)].x + m * normals[size_t(j)].x, start[size_t(i)].y + m * normals[size_t(j)].y,
                            start[size_t(i)].z + m * normals[size_t(j)].z};
        vbExpectNear(once[size_t(i)], expected, 1e-6f);
    }
    EXPECT_EQ(corners, 8);
    EXPECT_EQ(o->changed, 1);

    // From the same geometry again: the same pattern; factor 2 doubles each move.
    for (int32_t i = 0; i < o->vertexCount; ++i)
        o->vertices[i].position = start[size_t(i)];
    meshCalculateNormals(o, -1);
    tableRandomSetPosition(1234);
    ASSERT_TRUE(run("RANDOMIZE"));
    for (int32_t i = 0; i < o->vertexCount; ++i)
        vbExpectNear(o->vertices[i].position, once[size_t(i)], 0.0f);
    for (int32_t i = 0; i < o->vertexCount; ++i)
        o->vertices[i].position = start[size_t(i)];
    meshCalculateNormals(o, -1);
    ASSERT_TRUE(run("RANDOMIZE2"));
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        const Vec3 single = vbMinus(once[size_t(i)], start[size_t(i)]);
        vbExpectNear(vbMinus(o->vertices[i].position, start[size_t(i)]), Vec3{2 * single.x, 2 * single.y, 2 * single.z},
                     1e-6f);
    }
}

TEST_F(RzVertexBodies, RandomizeWithEveryVertexAtTheOriginStaysPut)
{
    VbOwned m(new MeshObject);
    meshAllocArrays(m.get(), 3, 1);
    faceSetVertexIndices(m->faces[0], 0, 1, 2);
    meshRelinkFaceVertices(m.get());
    genRandomizeVertices(m.get(), 4.0f);
    for (int32_t i = 0; i < 3; ++i) {
        vbExpectNear(m->vertices[i].position, Vec3{0, 0, 0}, 0.0f);
        EXPECT_EQ(m->vertices[i].aux, m->vertices[0].aux);
    }
}

TEST_F(RzVertexBodies, DispatchGivesEachCornerOfASelectedVertexItsOwnCopy)
{
    // A hexagon fan: centre 0, ring 1..6, and vertex 7 that no face uses.
    VbOwned fan(new MeshObject);
    meshAllocArrays(fan.get(), 8, 6);
    for (int32_t k = 0; k < 6; ++k) {
        const float a = float(k) * 1.0471976f;
        fan->vertices[k + 1].position = Vec3{std::cos(a), 0, std::sin(a)};
        faceSetVertexIndices(fan->faces[k], 0, k + 1, (k + 1) % 6 + 1);
    }
    fan->vertices[7].position = Vec3{5, 5, 5};
    meshRelinkFaceVertices(fan.get());
    fan->position = Vec3{1, 2, 3};
    std::snprintf(fan->name, MESH_NAME_SIZE, "fan");

    EXPECT_EQ(genDispatchVertices(fan.get()), nullptr);  // nothing selected

    fan->vertices[0].aux = 1;
    fan->vertices[7].aux = 1;
    VbOwned out(genDispatchVertices(fan.get()));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->vertexCount, 8 + 5 - 1);
    EXPECT_EQ(out->faceCount, 6);
    EXPECT_STREQ(out->name, "OBJ");
    vbExpectNear(out->position, Vec3{1, 2, 3}, 0.0f);
    std::set<int32_t> centres;
    for (int32_t f = 0; f < 6; ++f) {
        const MeshFace& face = out->faces[f];
        centres.insert(face.v0);
        EXPECT_EQ(face.v0, f);  // the copies in face order
        vbExpectNear(out->vertices[face.v0].position, Vec3{0, 0, 0}, 0.0f);
        EXPECT_EQ(out->vertices[face.v0].aux, 1);
        vbExpectNear(out->vertices[face.v1].position, fan->vertices[fan->faces[f].v1].position, 0.0f);
    }
    EXPECT_EQ(centres.size(), 6u);
    for (int32_t i = 0; i < out->vertexCount; ++i)
        EXPECT_LT(out->vertices[i].position.x, 4.0f);  // the unused vertex is gone
}

TEST_F(RzVertexBodies, CtrlStepMovesAQuarterAlongTheNormalOrTheSelectedFacesNormal)
{
    // A roof: two faces meeting at the ridge 0-1 with different normals.
    auto roof = [] {
        MeshObject* m = new MeshObject;
        meshAllocArrays(m, 4, 2);
        m->vertices[0].position = Vec3{0, 1, 0};
        m->vertices[1].position = Vec3{0, 1, 1};
        m->vertices[2].position = Vec3{1, 0, 0};
        m->vertices[3].position = Vec3{-1, 0, 0};
        faceSetVertexIndices(m->faces[0], 0, 1, 2);
        faceSetVertexIndices(m->faces[1], 0, 3, 1);
        meshRelinkFaceVertices(m);
        meshCalculateNormals(m, -1);
        return m;
    };
    struct Row {
        const char* name;
        bool faceSelected;
        bool shift;
    };
    for (const Row& row : {Row{"vertex normal", false, false}, Row{"face normal", true, false},
                           Row{"shift without keys", false, true}}) {
        SCOPED_TRACE(row.name);
        VbOwned m(roof());
        m->vertices[0].aux = 1;
        if (row.faceSelected)
            m->faces[0].mark = 1;
        const Vec3 n = row.faceSelected ? m->faces[0].normal : m->vertices[0].normal;
        const std::vector<Vec3> start = vbPositions(m.get());
        std::vector<Vec3> normals;
        for (int32_t i = 0; i < 4; ++i)
            normals.push_back(m->vertices[i].normal);
        genNudgeSelectedVertices(m.get(), Vec3{0, 0.05f, 0}, row.shift);
        vbExpectNear(m->vertices[0].position, Vec3{0.0125f * n.x, 1 + 0.0125f * n.y, 0.0125f * n.z}, 1e-6f);
        // The ring (1, 2 and 3 share faces with 0) moves half as far along its own normal, and only
        // with Shift and no keys.
        const float ring = row.shift ? 0.5f * 0.0125f : 0.0f;
        for (int32_t i = 1; i < 4; ++i) {
            const Vec3& p = start[size_t(i)];
            const Vec3& q = normals[size_t(i)];
            vbExpectNear(m->vertices[i].position, Vec3{p.x + ring * q.x, p.y + ring * q.y, p.z + ring * q.z}, 1e-6f);
        }
    }

    // Morph keys: every key without Shift, only the current one with it.
    for (const bool shift : {false, true}) {
        VbOwned m(roof());
        m->vertices[0].aux = 1;
        m->morphKeyCount = 2;
        for (int32_t k = 0; k < 2; ++k) {
            m->morphKeys[k] = new MorphKeyEntry[4];
            for (int32_t i = 0; i < 4; ++i)
                m->morphKeys[k][i] = MorphKeyEntry{m->vertices[i].position, Vec3{0, 1, 0}};
        }
        m->currentKey = 1;
        genNudgeSelectedVertices(m.get(), Vec3{0, 0.05f, 0}, shift);
        EXPECT_NEAR(m->morphKeys[0][0].position.y, shift ? 1.0f : 1.0125f, 1e-6f);
        EXPECT_NEAR(m->morphKeys[1][0].position.y, 1.0125f, 1e-6f);
        vbExpectNear(m->vertices[2].position, Vec3{1, 0, 0}, 0.0f);
    }
}

TEST_F(RzVertexBodies, NextRingCountsTheNewlyMarkedVertices)
{
    VbOwned m(vbFlatSquare(4, 1));
    for (int32_t i = 0; i < m->vertexCount; ++i)
        m->vertices[i].mark = 0;
    EXPECT_EQ(genMarkNextRing(m.get(), 1), 0);  // no vertex carries ring 1
    m->vertices[12].mark = 1;                    // the centre of the 5 x 5 grid
    EXPECT_EQ(genMarkNextRing(m.get(), 1), 8);   // the eight around it (every diagonal meets there)
    EXPECT_EQ(genMarkNextRing(m.get(), 1), 0);
}

TEST_F(RzVertexBodies, CompleteClosesAFlatSquareAlongEachAxis)
{
    for (int32_t axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        VbOwned m(vbFlatSquare(4, axis));
        m->position = Vec3{7, 8, 9};
        genComplete(m.get(), axis);
        EXPECT_STREQ(m->name, "square");
        vbExpectNear(m->position, Vec3{7, 8, 9}, 0.0f);
        EXPECT_EQ(m->changed, 1);
        EXPECT_TRUE(vbClosedAndOriented(m.get()));
        EXPECT_EQ(m->vertexCount - vbEdgeCount(m.get()) + m->faceCount, 2);
        // The two halves share the 16 outline vertices: 25 + the 9 lifted inner ones.
        EXPECT_EQ(m->vertexCount, 25 + 9);
        EXPECT_EQ(m->faceCount, 64);
        EXPECT_GT(vbSignedVolume(m.get()), 0.01);
    }
    VbOwned same(vbFlatSquare(4, 1));
    genComplete(same.get(), 3);
    EXPECT_EQ(same->vertexCount, 25);
    EXPECT_EQ(same->faceCount, 32);
}

TEST_F(RzVertexBodies, ResetClearsFaceMarksAndTakesTheBounds)
{
    VbOwned m(vbFlatSquare(2, 1));
    m->faces[0].mark = 1;
    m->faces[1].tag = 5;
    genResetMarksAndBounds(m.get());
    EXPECT_EQ(m->faces[0].mark, 0);
    EXPECT_EQ(m->faces[1].tag, 0);
    vbExpectNear(m->boundsMin, Vec3{0, 0, 0}, 0.0f);
    vbExpectNear(m->boundsMax, Vec3{1, 0, 1}, 0.0f);
    VbOwned empty(new MeshObject);
    genResetMarksAndBounds(empty.get());
    vbExpectNear(empty->boundsMin, Vec3{1e7f, 1e7f, 1e7f}, 0.0f);
    vbExpectNear(empty->boundsMax, Vec3{-1e7f, -1e7f, -1e7f}, 0.0f);
}

TEST_F(RzVertexBodies, SelectContoursSelectsTheVerticesOutsideTheLargeRegions)
{
    // A small square standing apart (vertices 0 .. 3) before a large flat grid: the square is a
    // region far smaller than the grid, so its corners are selected and the grid's are not.
    VbOwned m(vbFlatSquare(1, 0));
    for (int32_t i = 0; i < 4; ++i)
        m->vertices[i].position.x = 5.0f;
    VbOwned grid(vbFlatSquare(8, 1));
    meshAppend(m.get(), grid.get());
    const std::vector<Vec3> before = vbPositions(m.get());
    genSelectContours(m.get());
    for (int32_t i = 0; i < m->vertexCount; ++i) {
        vbExpectNear(m->vertices[i].position, before[size_t(i)], 0.0f);  // order kept
        EXPECT_EQ(m->vertices[i].aux, i < 4 ? 1 : 0) << i;
        EXPECT_EQ(m->vertices[i].aux2, 0u);
    }
}

} // namespace
