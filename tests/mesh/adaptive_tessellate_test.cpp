/*
 * Splits triangles at their edge midpoints, chosen either by edge length or by marked vertices,
 * and compares the resulting faces and vertices with worked examples. The length-based calls write
 * each source face's class into its mark: 0 leaves the face whole, 1 makes three faces and 2 makes
 * four. Midpoints are appended after the source vertices in order of edge id, so with n source
 * vertices edge id e becomes vertex n + e. Small hand-built meshes check exact indices and
 * interpolated fields, and closed shapes check that the volume stays the same.
 */
#include "mesh/refine/adaptive_tessellate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "manifold_check.h"
#include "mesh/primitives/primitives.h"
#include "mesh/refine/tessellate.h"
#include "mesh_fixtures.h"

namespace {


// Copies the corner indices in their stored order, so a comparison also catches faces in another
// order or with their corners turned.
std::vector<std::vector<int32_t>> facesOf(const MeshObject* m)
{
    std::vector<std::vector<int32_t>> out;
    for (int32_t i = 0; i < m->faceCount; ++i)
        out.push_back({m->faces[i].v0, m->faces[i].v1, m->faces[i].v2});
    return out;
}

// Gives the corners of face 0 different coordinates, so that a value of 0.5 can come only from
// averaging two of them.
void setCornerUvs(MeshObject* m)
{
    faceSetCornerUv(m->faces[0], 0, {0, 0});
    faceSetCornerUv(m->faces[0], 1, {1, 0});
    faceSetCornerUv(m->faces[0], 2, {0, 1});
}

// A right triangle with edges (v0, v1) = 3, (v1, v2) = 4 and (v2, v0) = 5, so one length can fall
// between any two of them. Blend indices 10, 11 and 12 tell which source vertex a midpoint took
// its value from.
MeshPtr triangle345()
{
    MeshPtr m = makeMesh({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}, {0, 1, 2});
    for (int32_t i = 0; i < 3; ++i)
        m->vertices[i].blendIndices[0] = int16_t(10 + i);
    setCornerUvs(m.get());
    return m;
}

} // namespace

TEST(AdaptiveTessellate, TriangleClassesByLength)
{
    struct Case {
        float length;
        int16_t cls;
        int32_t vertices;
        std::vector<std::vector<int32_t>> faces;
    };
    // Lengths 3.0 and 5.0 each equal an edge: at 3.0 no edge is shorter and the class is 2, at 5.0
    // none is longer and the class is 0. NaN compares false with every edge, and the face stays
    // whole.
    const Case cases[] = {
        // Edge 3 is short: the edges 4 (v1, v2) -> 3 and 5 (v2, v0) -> 4 split around it.
        {3.5f, 1, 5, {{1, 3, 0}, {0, 3, 4}, {4, 3, 2}}},
        {3.0f, 2, 6, {{0, 3, 5}, {5, 3, 4}, {1, 4, 3}, {2, 5, 4}}},
        {5.0f, 0, 3, {{0, 1, 2}}},
        {0.0f, 2, 6, {{0, 3, 5}, {5, 3, 4}, {1, 4, 3}, {2, 5, 4}}},
        {NAN, 0, 3, {{0, 1, 2}}},
    };
    for (const Case& c : cases) {
        MeshPtr src = triangle345();
        // A leftover value that no class uses, so the check below proves that the call wrote the
        // mark, even for class 0.
        src->faces[0].mark = 9;
        MeshPtr out = own(meshTesselateByLength(src.get(), c.length));
        EXPECT_EQ(src->faces[0].mark, c.cls) << c.length;
        EXPECT_EQ(out->vertexCount, c.vertices) << c.length;
        EXPECT_EQ(facesOf(out.get()), c.faces) << c.length;
        // The class is left on the source only; the new faces start with mark 0.
        for (int32_t i = 0; i < out->faceCount; ++i)
            EXPECT_EQ(out->faces[i].mark, 0);
    }
}

TEST(AdaptiveTessellate, ClassOneCornersAndMidpointFields)
{
    MeshPtr src = triangle345();
    MeshPtr out = own(meshTesselateByLength(src.get(), 3.5f));
    const MeshVertex& m = out->vertices[3]; // edge (1, 2)
    // Halfway between y = 0 at v1 and y = 4 at v2.
    EXPECT_EQ(m.position.y, 2.0f);
    EXPECT_EQ(m.colour.x, 0.8f);
    EXPECT_EQ(m.colour.y, 0.2f);
    EXPECT_EQ(m.colour.w, 0.0f);
    // The two blend indices name the edge's endpoints, lower vertex first, and colour x and y hold
    // 0.8 and 0.2 beside them.
    EXPECT_EQ(m.blendIndices[0], 11);
    EXPECT_EQ(m.blendIndices[1], 12);
    EXPECT_EQ(out->vertices[4].blendIndices[0], 10); // edge (2, 0): low is v0
    EXPECT_EQ(out->vertices[4].blendIndices[1], 12);
    // (a, m_bc, m_ca) with a = v0: corner coordinates c0, (c1 + c2) / 2, (c2 + c0) / 2.
    const MeshFace& f = out->faces[1];
    EXPECT_EQ(faceCornerUv(f, 0).x, 0.0f);
    EXPECT_EQ(faceCornerUv(f, 1).x, 0.5f);
    EXPECT_EQ(faceCornerUv(f, 1).y, 0.5f);
    EXPECT_EQ(faceCornerUv(f, 2).y, 0.5f);
}

TEST(AdaptiveTessellate, TheLastShortEdgeDecides)
{
    // Edges (v0, v1) = 1, (v1, v2) = 1, (v2, v0) = 1.5: both short edges insert, (v1, v2) decides.
    const float x = 1.125f, y = std::sqrt(2.25f - x * x);
    // v2 is 1.5 from v0 by the choice of y, and its distance from v1 is the root of 0.125 squared
    // plus 0.984375, which is 1.
    MeshPtr src = makeMesh({{0, 0, 0}, {1, 0, 0}, {x, y, 0}}, {0, 1, 2});
    MeshPtr out = own(meshTesselateByLength(src.get(), 1.2f));
    EXPECT_EQ(src->faces[0].mark, 1);
    // Ids: (v1, v2) 0, (v2, v0) 1, (v0, v1) 2; the midpoint 3 of (v1, v2) stays unused.
    ASSERT_EQ(out->vertexCount, 6);
    // The same three-face pattern as for length 3.5 above, turned by one corner: v1 and v2 now
    // take the places of v0 and v1.
    EXPECT_EQ(facesOf(out.get()), (std::vector<std::vector<int32_t>>{{2, 4, 1}, {1, 4, 5}, {5, 4, 0}}));
    EXPECT_NEAR(out->vertices[3].position.x, (1.0f + x) / 2, 1e-6f);
}

TEST(AdaptiveTessellate, MorphKeysRideOnTheLowEndpoint)
{
    MeshPtr src = triangle345();
    src->morphKeyCount = 2;
    for (int32_t k = 0; k < 2; ++k) {
        src->morphKeys[k] = new MorphKeyEntry[3];
        // The vertex number goes into position.y and normal.z, so each copied key shows its
        // origin.
        for (int32_t i = 0; i < 3; ++i)
            src->morphKeys[k][i] = {{float(k), float(i), 7}, {0, 0, float(i)}};
    }
    MeshPtr out = own(meshTesselateByLength(src.get(), 3.0f));
    ASSERT_EQ(out->morphKeyCount, 2);
    const int32_t lows[3] = {0, 1, 0}; // edges (0, 1), (1, 2), (2, 0)
    for (int32_t k = 0; k < 2; ++k)
        for (int32_t e = 0; e < 3; ++e) {
            // Keys are copied, not averaged: the midpoint of edge (1, 2) holds 1, where an average
            // would give 1.5.
            EXPECT_EQ(out->morphKeys[k][3 + e].position.y, float(lows[e]));
            EXPECT_EQ(out->morphKeys[k][3 + e].normal.z, float(lows[e]));
        }
}

TEST(AdaptiveTessellate, TaggedCountsOnlyItsFaces)
{
    // Both faces are long enough to be split at 0.5, so the tag alone keeps face 0 whole.
    MeshPtr src = makeQuad(); // every edge 1, diagonal 1.414
    src->faces[1].tag = 2;
    src->faces[0].mark = 4;
    MeshPtr out = own(meshTesselateByLengthTagged(src.get(), 2, 0.5f));
    EXPECT_EQ(src->faces[0].mark, 0); // untagged faces are class 0
    EXPECT_EQ(src->faces[1].mark, 2);
    // One untouched face plus four from the tagged one; the four corners gain three midpoints,
    // which makes seven vertices.
    EXPECT_EQ(out->faceCount, 5);
    EXPECT_EQ(out->vertexCount, 7);
    EXPECT_EQ(out->faces[1].tag, 2);
}

TEST(AdaptiveTessellate, MarkedPatterns)
{
    // marks holds one value per vertex. An edge is split when both of its ends are marked, so two
    // marks cut one edge and give two faces, and three marks cut all edges and give four.
    struct Case {
        const char* name;
        std::vector<int32_t> marks;
        std::vector<std::vector<int32_t>> faces;
    };
    const Case cases[] = {
        {"v0 v1", {1, 1, 0}, {{0, 3, 2}, {1, 2, 3}}},
        {"v1 v2", {0, 1, 1}, {{1, 3, 0}, {2, 0, 3}}},
        {"all", {1, 1, 1}, {{0, 3, 5}, {5, 3, 4}, {1, 4, 3}, {2, 5, 4}}},
        {"none", {0, 0, 0}, {{0, 1, 2}}},
    };
    for (const Case& c : cases) {
        MeshPtr src = makeMesh({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {0, 1, 2});
        setCornerUvs(src.get());
        src->faces[0].tag = 3;
        // Tag, mark and radius get values that differ from the expected defaults: the tag is reset
        // to 0, the mark is carried over, and the radius becomes -1 only on faces that were split.
        src->faces[0].mark = 6;
        src->faces[0].radius = 2.5f;
        for (int32_t i = 0; i < 3; ++i)
            src->vertices[i].mark = c.marks[size_t(i)];
        MeshPtr out = own(meshTesselateMarked(src.get()));
        EXPECT_EQ(facesOf(out.get()), c.faces) << c.name;
        const bool split = c.faces.size() > 1;
        for (int32_t i = 0; i < out->faceCount; ++i) {
            EXPECT_EQ(out->faces[i].tag, 0) << c.name;
            EXPECT_EQ(out->faces[i].mark, 6) << c.name;
            EXPECT_EQ(out->faces[i].radius, split ? -1.0f : 2.5f) << c.name;
        }
    }
    // v0 and v1 marked: corner coordinates c0, (c0 + c1) / 2, c2 and c1, c2, (c0 + c1) / 2.
    MeshPtr src = makeMesh({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {0, 1, 2});
    setCornerUvs(src.get());
    src->vertices[0].mark = src->vertices[1].mark = 1;
    MeshPtr out = own(meshTesselateMarked(src.get()));
    EXPECT_EQ(faceCornerUv(out->faces[0], 1).x, 0.5f);
    EXPECT_EQ(faceCornerUv(out->faces[0], 2).y, 1.0f);
    EXPECT_EQ(faceCornerUv(out->faces[1], 0).x, 1.0f);
    EXPECT_EQ(faceCornerUv(out->faces[1], 2).x, 0.5f);
    EXPECT_EQ(out->vertices[3].position2.x, 1.0f);
    EXPECT_EQ(out->vertices[3].colour.x, 0.8f);
}

TEST(AdaptiveTessellate, MarkedNeighboursShareTheirEdgesMidpoint)
{
    // The first face has v0, v1 marked (one split edge); the second has all three corners marked.
    MeshPtr src = makeMesh({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, -3, 0}}, {0, 1, 2, 1, 0, 4});
    // The faces name their common edge in opposite directions, (0, 1) and (1, 0). Both must find
    // midpoint 5, giving 5 + 3 = 8 vertices; a midpoint for each direction would give 9.
    src->vertices[0].mark = src->vertices[1].mark = src->vertices[4].mark = 1;
    MeshPtr out = own(meshTesselateMarked(src.get()));
    // Edges: (0, 1) id 0 -> 5, then (0, 4) id 1 -> 6 and (4, 1) id 2 -> 7.
    EXPECT_EQ(out->vertexCount, 8);
    EXPECT_EQ(facesOf(out.get()), (std::vector<std::vector<int32_t>>{
                                      {0, 5, 2}, {1, 2, 5}, {1, 5, 7}, {7, 5, 6}, {0, 6, 5}, {4, 7, 6}}));
    EXPECT_TRUE(out->morphKeyCount == 0);
}

TEST(AdaptiveTessellate, SplitsKeepTheVolume)
{
    struct Shape {
        const char* name;
        std::function<void(MeshObject*)> build;
    };
    // Closed shapes: new points lie on existing edges, so the pieces of a face cover the same flat
    // triangle. A lost, doubled or flipped piece would change the volume.
    const Shape shapes[] = {
        {"torus", [](MeshObject* m) { meshBuildTorus(m, 2, 0.5f, 12); }},
        {"sphere", [](MeshObject* m) { meshBuildUvSphere(m, 1, 16); }},
    };
    for (const Shape& s : shapes) {
        MeshPtr src(new MeshObject);
        s.build(src.get());
        const double volume = checkManifold(src.get()).volume;
        // Takes ownership of the result and hands it back, so a caller that ignores the return
        // value frees the mesh at once. The tolerance is relative to the volume.
        auto expectVolume = [&](MeshObject* result, const char* what) {
            MeshPtr out = own(result);
            EXPECT_NEAR(checkManifold(out.get()).volume, volume, 1e-5 * std::fabs(volume)) << s.name << " " << what;
            return out;
        };
        // A length between the shape's edges: a mix of all three classes.
        MeshPtr byLength = expectVolume(meshTesselateByLength(src.get(), 0.3f), "by length");
        int32_t counts[3] = {0, 0, 0};
        // Has to read the marks before the tagged call below, which writes new classes into the
        // same source faces.
        for (int32_t i = 0; i < src->faceCount; ++i)
            ++counts[src->faces[i].mark];
        // A class 1 face becomes three, two more than before, and a class 2 face becomes four,
        // three more.
        EXPECT_EQ(byLength->faceCount, src->faceCount + 2 * counts[1] + 3 * counts[2]) << s.name;
        // Tagging every third face puts split faces beside whole ones.
        for (int32_t i = 0; i < src->faceCount; ++i)
            src->faces[i].tag = i % 3 == 0 ? 1 : 0;
        expectVolume(meshTesselateByLengthTagged(src.get(), 1, 0.3f), "by length tagged");
        // Marks the odd vertices, so a face can have from none to three marked corners.
        for (int32_t i = 0; i < src->vertexCount; ++i)
            src->vertices[i].mark = i % 2;
        meshRelinkFaceVertices(src.get());
        expectVolume(meshTesselateMarked(src.get()), "marked");
    }
}
