/*
 * Checks the split of triangles into four through edge midpoints, from the map that numbers the
 * edges to whole closed shapes. An undirected edge gets an id in order of first use, and its
 * midpoint becomes vertex (source vertex count + id), which is how the expected indices below are
 * derived. The plain split keeps midpoints on their edges, the tagged one splits chosen faces, and
 * the rounding ones push midpoints along averaged normals. Rounding first groups vertices that lie
 * close together and records the grouping in the source's vertex marks, so the source is not left
 * untouched.
 */
#include "mesh/refine/tessellate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "manifold_check.h"
#include "mesh/primitives/primitives.h"
#include "mesh/refine/edge_midpoint_map.h"
#include "mesh/tolerances.h"
#include "mesh_fixtures.h"

namespace {

// A tolerance of 0 demands equal components, and a NaN fails at any tolerance.
void expectTessellatedVec(const Vec3& a, const Vec3& b, float tol = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Index triples must match in corner order as well. The pointer checks catch faces that still
// point into another mesh's vertex array.
void expectFaces(const MeshObject* m, const std::vector<std::vector<int32_t>>& faces)
{
    ASSERT_EQ(m->faceCount, int32_t(faces.size()));
    for (int32_t i = 0; i < m->faceCount; ++i) {
        const MeshFace& f = m->faces[i];
        EXPECT_EQ((std::vector<int32_t>{f.v0, f.v1, f.v2}), faces[size_t(i)]) << "face " << i;
        EXPECT_EQ(f.p0, m->vertices + f.v0);
        EXPECT_EQ(f.p2, m->vertices + f.v2);
    }
}


// Sides of length 2 give whole-number midpoints. Vertex 0 alone receives this colour and blend
// index, so a midpoint that carries them must have copied them from vertex 0.
MeshPtr triangle()
{
    MeshPtr m = makeMesh({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {0, 1, 2});
    faceSetCornerUv(m->faces[0], 0, {0, 0});
    faceSetCornerUv(m->faces[0], 1, {1, 0});
    faceSetCornerUv(m->faces[0], 2, {0, 1});
    m->vertices[0].colour = {1, 0, 0, 1};
    m->vertices[0].blendIndices[0] = 7;
    return m;
}

// The sign of the volume depends on the winding, so it is dropped for size comparisons.
double absVolume(const MeshObject* m) { return std::fabs(checkManifold(m).volume); }

// Storing (smaller, larger) makes both directions of an edge one entry, so a quad of two triangles
// counts 5 edges rather than 6.
int32_t undirectedEdges(const MeshObject* m)
{
    std::set<std::pair<int32_t, int32_t>> edges;
    for (int32_t i = 0; i < m->faceCount; ++i) {
        const MeshFace& f = m->faces[i];
        const int32_t v[3] = {f.v0, f.v1, f.v2};
        for (int e = 0; e < 3; ++e)
            edges.insert({std::min(v[e], v[(e + 1) % 3]), std::max(v[e], v[(e + 1) % 3])});
    }
    return int32_t(edges.size());
}

} // namespace

TEST(EdgeMidpointMap, NumbersUndirectedEdgesByFirstInsertion)
{
    EdgeMidpointMap map(5);
    edgeMidpointMapAdd(map, 3, 1);
    edgeMidpointMapAdd(map, 1, 4);
    edgeMidpointMapAdd(map, 1, 3); // the same edge the other way
    edgeMidpointMapAdd(map, 0, 2);
    // Adding comes first, then this call, and the lookups follow it.
    edgeMidpointMapFinish(map);
    EXPECT_EQ(map.edgeCount, 3);
    EXPECT_EQ(edgeMidpointMapFind(map, 1, 3), 0);
    EXPECT_EQ(edgeMidpointMapFind(map, 3, 1), 0);
    EXPECT_EQ(edgeMidpointMapFind(map, 4, 1), 1);
    EXPECT_EQ(edgeMidpointMapFind(map, 2, 0), 2);
    // An edge that was not added yields -1, even though both vertices occur in other edges.
    EXPECT_EQ(edgeMidpointMapFind(map, 2, 4), -1);
    // The arrays are indexed by edge id and hold the smaller and larger vertex. Only edge (1, 3)
    // was added twice, so it alone is flagged as shared.
    EXPECT_EQ(map.lowOf, (std::vector<int32_t>{1, 1, 0}));
    EXPECT_EQ(map.highOf, (std::vector<int32_t>{3, 4, 2}));
    EXPECT_EQ(map.sharedOf, (std::vector<int32_t>{1, 0, 0}));
}

TEST(Tessellate, OneTriangleBecomesFourWithMidpointsThreeFourFive)
{
    MeshPtr src = triangle();
    // Vertices 0 and 1 have aux and vertex 2 does not, so the midpoint of (0, 1) must get it and
    // the midpoint of (1, 2) must not.
    src->vertices[0].aux = 1;
    src->vertices[1].aux = 1;
    MeshPtr out = own(meshTesselate(src.get()));
    ASSERT_EQ(out->vertexCount, 6);
    // Edges (0, 1), (1, 2) and (2, 0) have ids 0, 1 and 2, giving midpoints 3, 4 and 5. The order
    // is the piece at the first corner, the centre, then the pieces at the second and third
    // corners.
    expectFaces(out.get(), {{0, 3, 5}, {5, 3, 4}, {1, 4, 3}, {2, 5, 4}});
    expectTessellatedVec(out->vertices[3].position, {1, 0, 0});
    expectTessellatedVec(out->vertices[4].position, {1, 1, 0});
    expectTessellatedVec(out->vertices[5].position, {0, 1, 0});
    // Attributes of the low endpoint; aux only where both ends have it.
    EXPECT_EQ(out->vertices[3].colour.x, 1.0f);
    // The low endpoint is the smaller index, not the first corner in face order: edge (2, 0)
    // copies vertex 0 and gets 7, while edge (1, 2) copies vertex 1 and gets 0.
    EXPECT_EQ(out->vertices[5].blendIndices[0], 7);
    EXPECT_EQ(out->vertices[4].blendIndices[0], 0);
    EXPECT_EQ(out->vertices[3].aux, 1);
    EXPECT_EQ(out->vertices[4].aux, 0);
    // Corner coordinates of the pattern.
    const MeshFace& centre = out->faces[1];
    // The centre's corners are vertices 5, 3 and 4. Corner 0 averages (0, 1) and (0, 0) to (0,
    // 0.5), corner 1 gives (0.5, 0) and corner 2 gives (0.5, 0.5).
    EXPECT_EQ(faceCornerUv(centre, 0).y, 0.5f);
    EXPECT_EQ(faceCornerUv(centre, 1).x, 0.5f);
    EXPECT_EQ(faceCornerUv(centre, 2).x, 0.5f);
    EXPECT_EQ(faceCornerUv(centre, 2).y, 0.5f);
    EXPECT_EQ(faceCornerUv(out->faces[2], 0).x, 1.0f);
    // The source keeps its geometry.
    EXPECT_EQ(src->vertexCount, 3);
    EXPECT_EQ(src->faceCount, 1);
}

TEST(Tessellate, TwoTrianglesShareTheirEdgesMidpoint)
{
    MeshPtr out = own(meshTesselate(makeQuad().get()));
    // Two triangles have six sides but five edges, so 4 + 5 = 9 vertices.
    EXPECT_EQ(out->vertexCount, 9);
    ASSERT_EQ(out->faceCount, 8);
    // Edge (2, 0) gets id 2, used by both faces: vertex 6.
    expectFaces(out.get(), {{0, 4, 6}, {6, 4, 5}, {1, 5, 4}, {2, 6, 5}, {0, 6, 8}, {8, 6, 7}, {2, 7, 6}, {3, 8, 7}});
}

TEST(Tessellate, TagsAndMarksClearedOrKeptPerOperation)
{
    struct Case {
        const char* name;
        std::function<MeshObject*(MeshObject*)> run;
        bool kept;
    };
    const Case cases[] = {
        {"plain", [](MeshObject* m) { return meshTesselate(m); }, false},
        {"tagged", [](MeshObject* m) { return meshTesselateTagged(m, 3); }, true},
        {"round", [](MeshObject* m) { return meshTesselateRound(m, 0.2f); }, false},
        {"round selected", [](MeshObject* m) { return meshTesselateRoundSelected(m, 0.2f); }, false},
    };
    for (const Case& c : cases) {
        MeshPtr src = makeQuad();
        for (int32_t i = 0; i < src->faceCount; ++i) {
            // Tag 3 matches the argument of the tagged run and also counts as selected for the
            // last case, so all four operations split both faces.
            src->faces[i].tag = 3;
            src->faces[i].mark = 5;
            src->faces[i].texture = 9;
        }
        MeshPtr out = own(c.run(src.get()));
        ASSERT_EQ(out->faceCount, 8) << c.name;
        for (int32_t i = 0; i < out->faceCount; ++i) {
            EXPECT_EQ(out->faces[i].tag, c.kept ? 3 : 0) << c.name;
            EXPECT_EQ(out->faces[i].mark, c.kept ? 5 : 0) << c.name;
            EXPECT_EQ(out->faces[i].texture, 9) << c.name;
        }
    }
}

TEST(Tessellate, TaggedWithAnAbsentTagIsACopy)
{
    MeshPtr src = makeCube24();
    MeshPtr out = own(meshTesselateTagged(src.get(), 4));
    ASSERT_EQ(out->vertexCount, src->vertexCount);
    ASSERT_EQ(out->faceCount, src->faceCount);
    for (int32_t i = 0; i < out->faceCount; ++i) {
        EXPECT_EQ(out->faces[i].v0, src->faces[i].v0);
        EXPECT_EQ(out->faces[i].v2, src->faces[i].v2);
    }
}

TEST(Tessellate, TaggedSplitsOnlyItsFacesAndKeepsTheNeighboursEdge)
{
    MeshPtr src = makeQuad();
    src->faces[1].tag = 1;
    MeshPtr out = own(meshTesselateTagged(src.get(), 1));
    // Splitting face (0, 2, 3) adds midpoints 4, 5 and 6. Face (0, 1, 2) stays whole, so vertex 4
    // lies on its edge without being one of its corners.
    EXPECT_EQ(out->vertexCount, 7);
    expectFaces(out.get(), {{0, 1, 2}, {0, 4, 6}, {6, 4, 5}, {2, 5, 4}, {3, 6, 5}});
    EXPECT_EQ(out->vertices[4].aux, 1);
    expectTessellatedVec(out->vertices[4].position2, out->vertices[4].position);
}

TEST(Tessellate, OppositeNormalsGiveAZeroMidpointNormal)
{
    MeshPtr src = triangle();
    src->vertices[0].normal = {0, 0, 1};
    src->vertices[1].normal = {0, 0, -1};
    src->vertices[2].normal = {0, 3, 0};
    MeshPtr out = own(meshTesselate(src.get()));
    // The two normals cancel, and normalising the zero sum must give zeros instead of NaN.
    expectTessellatedVec(out->vertices[3].normal, {0, 0, 0}, 0.0f);
    // The normals are added at their given lengths: (0, 0, -1) + (0, 3, 0) = (0, 3, -1), divided
    // by the square root of 10. Unit normals would have given equal y and z sizes.
    expectTessellatedVec(out->vertices[4].normal, {0, 0.9486833f, -0.3162278f}); // normalised sum
}

TEST(Tessellate, RoundRaisesFlatMidpointsByTheFactorTimesTheirEdge)
{
    for (float factor : {0.0f, -0.5f}) {
        MeshPtr src = makeQuad();
        src->morphKeyCount = 1;
        src->morphKeys[0] = new MorphKeyEntry[4];
        for (int32_t i = 0; i < 4; ++i) {
            src->vertices[i].normal = {0, 0, 1};
            // The key starts as a copy of the base shape, so its midpoints must be raised exactly
            // like those of the mesh.
            src->morphKeys[0][i] = {src->vertices[i].position, src->vertices[i].normal};
        }
        MeshPtr out = own(meshTesselateRound(src.get(), factor));
        ASSERT_EQ(out->vertexCount, 9);
        ASSERT_EQ(out->morphKeyCount, 1);
        for (int32_t k = 0; k < 5; ++k) {
            const MeshVertex& m = out->vertices[4 + k];
            const float length = k == 2 ? std::sqrt(2.0f) : 1.0f; // edge 2 is the diagonal (2, 0)
            // A negative factor moves along the normal and a positive one against it. With -0.5, a
            // unit edge rises by 0.5 and the diagonal by about 0.707; factor 0 leaves the quad
            // flat.
            EXPECT_NEAR(m.position.z, -factor * length, 1e-6f) << factor << " midpoint " << k;
            expectTessellatedVec(m.normal, {0, 0, 1});
            expectTessellatedVec(out->morphKeys[0][4 + k].position, m.position);
        }
    }
}

TEST(Tessellate, RoundUsesTheLastEarlierRepresentativeAndRewritesMarks)
{
    const float saved = toleranceMedium;
    // The tolerance is a global shared with other tests, so it is put back right after the call
    // and before any check.
    toleranceMedium = 0.001f;
    // A and B are 0.0015 apart (both representatives); C lies within 0.001 of both and takes B.
    MeshPtr src = makeMesh({{0, 0, 0}, {0.0015f, 0, 0}, {0.0008f, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {2, 3, 4});
    src->vertices[0].normal = {0, 0, 1};
    src->vertices[1].normal = {1, 0, 0};
    src->vertices[2].normal = {0, 1, 0};
    src->vertices[3].normal = {0, 0, 0};
    MeshPtr out = own(meshTesselateRound(src.get(), 0.0f));
    toleranceMedium = saved;
    // Mark 1 stands for a representative and 0 for a vertex merged into an earlier one. C is
    // 0.0008 from A and 0.0007 from B, so it is the merged one.
    EXPECT_EQ(src->vertices[0].mark, 1);
    EXPECT_EQ(src->vertices[1].mark, 1);
    EXPECT_EQ(src->vertices[2].mark, 0);
    EXPECT_EQ(src->vertices[3].mark, 1);
    // Midpoint of (2, 3): the mean of the normals of B and vertex 3, not renormalised.
    expectTessellatedVec(out->vertices[5].normal, {0.5f, 0, 0});
    EXPECT_EQ(out->vertices[5].mark, 0); // the low endpoint's rewritten mark
}

TEST(Tessellate, RoundRepresentativesMatchTheAllPairsRule)
{
    // Dense random points: many lie within the tolerance of several earlier ones.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coord(0.0f, 0.012f);
    const int32_t n = 900;
    std::vector<Vec3> positions;
    std::vector<int32_t> indices;
    // Every seventh z is negated so that points lie on both sides of zero.
    for (int32_t j = 0; j < n; ++j)
        positions.push_back({coord(rng), coord(rng), j % 7 == 0 ? -coord(rng) : coord(rng)});
    for (int32_t j = 0; j + 2 < n; j += 3)
        indices.insert(indices.end(), {j, j + 1, j + 2});
    MeshPtr src = makeMesh(positions, indices);
    for (int32_t j = 0; j < n; ++j)
        src->vertices[j].normal = {float(j), 0, 0}; // the midpoint normal tells the representatives
    // The rule itself: every earlier representative compared, the last one closer than the tolerance.
    const float tol = toleranceMedium;
    // The cast matters: rep(size_t(n)) would be parsed as the declaration of a function taking a
    // parameter n.
    std::vector<int32_t> rep(static_cast<size_t>(n));
    std::vector<int32_t> mark(size_t(n), 1);
    for (int32_t j = 0; j < n; ++j) {
        rep[size_t(j)] = j;
        // The loop has no break, so a later match replaces an earlier one. Because i must still
        // have mark 1, a merged vertex cannot represent another and merges do not chain.
        for (int32_t i = 0; i < j; ++i) {
            const Vec3 a = positions[size_t(i)], b = positions[size_t(j)];
            const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
            if (mark[size_t(i)] == 1 && dx * dx + dy * dy + dz * dz < tol * tol) {
                rep[size_t(j)] = i;
                mark[size_t(j)] = 0;
            }
        }
    }
    MeshPtr out = own(meshTesselateRound(src.get(), 0.0f));
    int32_t merged = 0;
    for (int32_t j = 0; j < n; ++j) {
        EXPECT_EQ(src->vertices[j].mark, mark[size_t(j)]) << j;
        merged += 1 - mark[size_t(j)];
    }
    // Guards against an empty test: with few merged points, the comparison below would say little
    // about the choice of representative.
    EXPECT_GT(merged, 100);
    for (int32_t f = 0; f < src->faceCount; ++f) {
        const int32_t a = src->faces[f].v0, b = src->faces[f].v1;
        // No two faces share a vertex index, so each face adds three edges of its own, and the
        // first midpoint of face f is n + 3f.
        const MeshVertex& m = out->vertices[n + 3 * f]; // the face's first edge, (v0, v1)
        // The midpoint normal is the plain mean of two representatives' normals, so its x is half
        // the sum of their indices, which a float holds exactly.
        EXPECT_EQ(m.normal.x, float(rep[size_t(a)] + rep[size_t(b)]) * 0.5f) << f;
    }
}

TEST(Tessellate, RoundKeepsATextureSeamClosed)
{
    // Two triangles over one square with the diagonal's vertices duplicated and different normals.
    MeshPtr src = makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 2, 3, 4, 5});
    // Vertices 3 and 4 repeat the positions of 0 and 2 but have tilted normals. Using their own
    // normals would push the two diagonal midpoints in different directions and open a crack.
    for (int32_t i = 0; i < 6; ++i)
        src->vertices[i].normal = i < 3 ? Vec3{0, 0, 1} : Vec3{0, 0.6f, 0.8f};
    MeshPtr out = own(meshTesselateRound(src.get(), -0.5f));
    // Edge (2, 0) and edge (3, 4) lie on the diagonal; both midpoints move alike.
    const Vec3 a = out->vertices[6 + 2].position, b = out->vertices[6 + 3].position;
    expectTessellatedVec(a, b, 0.0f);
    // The diagonal is about 1.414 long, so factor -0.5 lifts its midpoint to about 0.707.
    EXPECT_GT(a.z, 0.5f);
}

TEST(Tessellate, RoundSelectedMovesOnlyEdgesSharedBySplitFaces)
{
    struct Case {
        std::vector<int32_t> tags;
        std::vector<bool> moved; // per new midpoint
    };
    // An edge bordering an unsplit face or the outside must keep its midpoint on the straight
    // line, or a gap would open there. Splitting one face gives three midpoints and splitting both
    // gives five, with the diagonal at index 2.
    const Case cases[] = {
        {{1, 0}, {false, false, false}},                  // a lone face: its whole outline is a border
        {{1, 1}, {false, false, true, false, false}},     // only the diagonal is shared
    };
    for (const Case& c : cases) {
        MeshPtr src = makeQuad();
        for (int32_t i = 0; i < 4; ++i)
            src->vertices[i].normal = {0, 0, 1};
        for (int32_t i = 0; i < 2; ++i)
            src->faces[i].tag = c.tags[size_t(i)];
        MeshPtr out = own(meshTesselateRoundSelected(src.get(), -0.5f));
        ASSERT_EQ(out->vertexCount, 4 + int32_t(c.moved.size()));
        for (size_t k = 0; k < c.moved.size(); ++k) {
            EXPECT_EQ(out->vertices[4 + k].position.z != 0.0f, c.moved[k]) << k;
            EXPECT_EQ(out->vertices[4 + k].mark, 1);
        }
        // The quad's corners are too far apart to merge, so every source vertex remains a
        // representative.
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_EQ(src->vertices[i].mark, 1);
    }
}

TEST(Tessellate, SplitsKeepClosedShapesClosedAndVolumesEqual)
{
    struct Shape {
        const char* name;
        std::function<void(MeshObject*)> build;
    };
    const Shape shapes[] = {
        {"cube", [](MeshObject* m) { meshBuildCube(m, 2, 2, 2); }},
        {"torus", [](MeshObject* m) { meshBuildTorus(m, 2, 0.5f, 12); }},
        {"sphere", [](MeshObject* m) { meshBuildUvSphere(m, 1, 16); }},
    };
    for (const Shape& s : shapes) {
        MeshPtr src(new MeshObject);
        s.build(src.get());
        const ManifoldReport before = checkManifold(src.get());
        ASSERT_TRUE(before.closed) << s.name;
        MeshPtr plain = own(meshTesselate(src.get()));
        // One new vertex is expected per undirected edge. A midpoint made separately for each face
        // would raise this count.
        EXPECT_EQ(plain->vertexCount, src->vertexCount + undirectedEdges(src.get())) << s.name;
        EXPECT_EQ(plain->faceCount, 4 * src->faceCount) << s.name;
        const ManifoldReport r = checkManifold(plain.get());
        EXPECT_TRUE(r.closed) << s.name << " " << r.problem;
        // Plain midpoints stay on their edges, so the surface and its volume do not change. The
        // tolerance is relative to the volume of the shape.
        EXPECT_NEAR(r.volume, before.volume, 1e-5 * std::fabs(before.volume)) << s.name;
        // Rounding moves the surface, so here the test asks for closedness and not for equal
        // volume.
        for (float factor : {0.0f, -0.5f}) {
            MeshPtr round = own(meshTesselateRound(src.get(), factor));
            const ManifoldReport rr = checkManifold(round.get());
            EXPECT_TRUE(rr.closed) << s.name << " factor " << factor << " " << rr.problem;
        }
        // Half the faces split: the T-junctions leave the volume as it was.
        MeshPtr half(meshClone(src.get()));
        for (int32_t i = 0; i < half->faceCount; ++i)
            half->faces[i].tag = i % 2;
        MeshPtr tagged = own(meshTesselateTagged(half.get(), 1));
        // Faces with an odd index are split, and each adds three more: a mesh of 12 faces grows to
        // 12 + 3 * 6 = 30.
        EXPECT_EQ(tagged->faceCount, src->faceCount + 3 * (src->faceCount / 2)) << s.name;
        EXPECT_NEAR(checkManifold(tagged.get()).volume, before.volume, 1e-5 * std::fabs(before.volume)) << s.name;
    }
}

TEST(Tessellate, RepeatedSplitsAndSpherifyApproachTheBallFromBelow)
{
    MeshPtr m(new MeshObject);
    meshBuildSphere(m.get(), 1, 6);
    const double ball = 4.0 * M_PI / 3.0;
    double last = absVolume(m.get());
    for (int step = 0; step < 3; ++step) {
        MeshPtr split = own(meshTesselate(m.get()));
        // The split mesh stays owned by its own pointer while it is being read, and assigning to m
        // releases the mesh of the previous step.
        m = own(meshSpherify(split.get()));
        const double v = absVolume(m.get());
        EXPECT_GT(v, last) << step;
        // With its vertices on the unit sphere, a convex polyhedron lies inside the ball, so the
        // volume may grow towards 4/3 pi but must stay below it.
        EXPECT_LT(v, ball) << step;
        last = v;
    }
    EXPECT_GT(last, 0.99 * ball);
}

TEST(Tessellate, EmptySources)
{
    MeshPtr noFaces(new MeshObject);
    meshAllocArrays(noFaces.get(), 2, 0);
    // Without faces there are no edges to halve, so the two loose vertices are carried over and
    // nothing is added.
    MeshPtr out = own(meshTesselate(noFaces.get()));
    EXPECT_EQ(out->vertexCount, 2);
    EXPECT_EQ(out->faceCount, 0);
    MeshPtr nothing(new MeshObject);
    meshAllocArrays(nothing.get(), 0, 0);
    // With zero vertices, the grouping step before rounding has nothing to compare and must still
    // return an empty mesh.
    MeshPtr round = own(meshTesselateRound(nothing.get(), 1.0f));
    EXPECT_EQ(round->vertexCount, 0);
    EXPECT_EQ(round->faceCount, 0);
}
