// The mesh passes: subdivision smoothing, the quadric simplifier and its conversion back, the triangle
// rasteriser and grid filter, face regions, texture-space relaxation and the plane split.

#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "../rz_mesh_fixture.h"
#include "mesh/mapping/texture_projection.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "mesh/tolerances.h"
#include "mesh/topology/face_adjacency.h"
#include "mesh/topology/vertex_weld.h"
#include "reduvizuz/passes/plane_split.h"
#include "reduvizuz/passes/raster.h"
#include "reduvizuz/passes/regions.h"
#include "reduvizuz/passes/simplify.h"
#include "reduvizuz/passes/subdivide.h"
#include "reduvizuz/passes/uv_relax.h"
#include "reduvizuz/shared_ops.h"

namespace {

using Key = std::tuple<long, long, long>;

// Positions to 1e-4: the pieces of a cut may meet at points a rounding apart.
Key keyOf(const Vec3& p) { return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)}; }

// Undirected edges by corner position, with how many faces use each.
std::map<std::pair<Key, Key>, int> edgeUses(const MeshObject* m)
{
    // Corners are matched by position and not by index, so faces that have their own vertices at a
    // seam still count as sharing the edge there.
    std::map<std::pair<Key, Key>, int> uses;
    for (int32_t i = 0; i < m->faceCount; ++i) {
        const MeshFace& f = m->faces[i];
        const int32_t c[3] = {f.v0, f.v1, f.v2};
        for (int k = 0; k < 3; ++k) {
            Key a = keyOf(m->vertices[c[k]].position), b = keyOf(m->vertices[c[(k + 1) % 3]].position);
            // Puts the two ends in a fixed order. Neighbouring faces with the same winding run
            // their shared edge in opposite directions, and without the swap they would count as
            // two edges.
            if (b < a)
                std::swap(a, b);
            ++uses[{a, b}];
        }
    }
    return uses;
}

bool closed(const MeshObject* m)
{
    // Two uses for an edge mean no hole and no third face on it. The direction of use is not
    // looked at, so a wrongly wound face passes here. An empty mesh does not count as closed.
    for (const auto& [edge, n] : edgeUses(m))
        if (n != 2)
            return false;
    return m->faceCount > 0;
}

double signedVolumeOf(const MeshObject* m)
{
    // Adds a . (b x c) / 6, the signed volume of the tetrahedron from the origin to each face. The
    // sum is the enclosed volume when the mesh is closed, and it changes sign with the winding.
    // Double keeps the rounding of the large cancelling terms small.
    double sum = 0;
    for (int32_t i = 0; i < m->faceCount; ++i) {
        const MeshFace& f = m->faces[i];
        const Vec3 &a = m->vertices[f.v0].position, &b = m->vertices[f.v1].position, &c = m->vertices[f.v2].position;
        sum += double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) + double(a.y) * (double(b.z) * c.x - double(b.x) * c.z) +
               double(a.z) * (double(b.x) * c.y - double(b.y) * c.x);
    }
    return sum / 6.0;
}

bool allFinite(const MeshObject* m)
{
    for (int32_t i = 0; i < m->vertexCount; ++i) {
        const MeshVertex& v = m->vertices[i];
        for (float x : {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z, v.uv.x, v.uv.y})
            if (!std::isfinite(x))
                return false;
    }
    return true;
}

MeshObject* box(float x, float y, float z)
{
    MeshObject* m = new MeshObject;
    meshBuildBox(m, x, y, z);
    return m;
}

// ---- Subdivision ----

struct SplitCase {
    bool nine;
    int32_t faces;
};

class RzSubdivide : public ::testing::TestWithParam<SplitCase> {
protected:
    // Both variants leave the source mesh alone as an object of its own, so a test deletes the
    // input and the result separately.
    MeshObject* run(MeshObject* m) const { return GetParam().nine ? genSubdivideNurbs(m) : genSubdivideNurbsLow(m); }
};

TEST_P(RzSubdivide, OneTriangleStaysFlatWithItsCentroidInPlace)
{
    MeshObject* m = rzMeshOf({{0, 0, 0, 0, 0}, {3, 0, 0, 1, 0}, {0, 0, 3, 0, 1}}, {0, 1, 2}, {1});
    m->faces[0].tag = 5;
    m->position = Vec3{1, 2, 3};
    std::strcpy(m->name, "tri");
    MeshObject* r = run(m);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->faceCount, GetParam().faces);
    EXPECT_STREQ(r->name, "tri");
    EXPECT_EQ(r->position.y, 2.0f);
    EXPECT_EQ(r->text, nullptr);
    // The centroid of the triangle is ((0 + 3 + 0) / 3, 0, (0 + 0 + 3) / 3) = (1, 0, 1). The split
    // in nine puts a vertex there, the split in four has none.
    bool centroid = false;
    for (int32_t i = 0; i < r->vertexCount; ++i) {
        const Vec3& p = r->vertices[i].position;
        EXPECT_EQ(p.y, 0.0f);
        centroid = centroid || (std::fabs(p.x - 1) < 1e-5f && std::fabs(p.z - 1) < 1e-5f);
    }
    EXPECT_EQ(centroid, GetParam().nine);
    for (int32_t i = 0; i < r->faceCount; ++i) {
        // The source face went in with tag 5, so a 0 here shows that the new faces start fresh and
        // do not inherit it.
        EXPECT_EQ(r->faces[i].tag, 0);
        EXPECT_EQ(r->faces[i].mark, 0);
    }
    EXPECT_TRUE(allFinite(r));
    meshDelete(r);
    meshDelete(m);
}

TEST_P(RzSubdivide, ClosedBoxStaysClosedAndEveryCornerIsRelaxed)
{
    MeshObject* m = box(1, 1, 1);
    MeshObject* r = run(m);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->faceCount, 12 * (GetParam().nine ? 9 : 4));
    EXPECT_TRUE(closed(r));
    // Every vertex is interior: even the box's corners are pulled in, and nothing stays on the box's
    // outside.
    for (int32_t i = 0; i < r->vertexCount; ++i) {
        const Vec3& p = r->vertices[i].position;
        // An untouched corner of the unit box lies at (0.5, 0.5, 0.5) and has the sum 1.5, so the
        // limit 1.45 fails if a corner was not pulled in. The strict 0.5 on the largest coordinate
        // fails if a vertex is still on a side of the box.
        EXPECT_LT(std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z), 1.45f) << "vertex " << i;
        EXPECT_LT(std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)}), 0.5f) << "vertex " << i;
    }
    EXPECT_TRUE(allFinite(r));
    meshDelete(r);
    meshDelete(m);
}

TEST_P(RzSubdivide, DegenerateFacesDropAndNoSurvivorGivesNoMesh)
{
    // Face 1 has a zero-length edge (corners 1 and 3 coincide).
    MeshObject* m = rzMeshOf({{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 0, 1, 0, 1}, {1, 0, 0, 1, 0}, {2, 0, 2, 0, 0}},
                             {0, 1, 2, 1, 3, 4});
    MeshObject* r = run(m);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->faceCount, GetParam().faces);
    // The pass leaves its verdict in the source faces: tag 1 for a face that was split, 0 for one
    // that was dropped. The edge numbering test further down relies on the same tags.
    EXPECT_EQ(m->faces[0].tag, 1);
    EXPECT_EQ(m->faces[1].tag, 0);
    meshDelete(r);
    meshDelete(m);
    // Corners 0 and 1 coincide, so the single face has a zero-length edge and drops out. With no
    // face left the result is null, not an empty mesh.
    MeshObject* flat = rzMeshOf({{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}}, {0, 1, 2});
    EXPECT_EQ(run(flat), nullptr);
    meshDelete(flat);
}

TEST_P(RzSubdivide, UndefinedTextureCoordinatesReadAsZero)
{
    MeshObject* m = rzMeshOf({{0, 0, 0, NAN, 0}, {3, 0, 0, 1, INFINITY}, {0, 0, 3, 0, 1}}, {0, 1, 2});
    MeshObject* r = run(m);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(allFinite(r));
    meshDelete(r);
    meshDelete(m);
}

TEST_P(RzSubdivide, TextureSeamKeepsBothSidesCoordinates)
{
    // Two triangles meet along x = 1 on vertices of their own with u 0.5 and 0.7 there.
    MeshObject* m = rzMeshOf({{0, 0, 0, 0, 0}, {1, 0, 0, 0.5f, 0}, {1, 0, 1, 0.5f, 1}, {1, 0, 0, 0.7f, 0},
                              {2, 0, 0, 1, 0}, {1, 0, 1, 0.7f, 1}},
                             {0, 2, 1, 3, 5, 4});
    MeshObject* r = run(m);
    ASSERT_NE(r, nullptr);
    // Collects the u values found at the point (1, 0, 0). Joining vertices by position alone would
    // leave one value there and shift the texture on one side of the seam, so both 0.5 and 0.7
    // have to survive.
    std::set<float> us;
    for (int32_t i = 0; i < r->vertexCount; ++i)
        if (r->vertices[i].position.x == 1.0f && r->vertices[i].position.z == 0.0f)
            us.insert(r->vertices[i].uv.x);
    EXPECT_EQ(us, (std::set<float>{0.5f, 0.7f}));
    meshDelete(r);
    meshDelete(m);
}

INSTANTIATE_TEST_SUITE_P(Split, RzSubdivide, ::testing::Values(SplitCase{true, 9}, SplitCase{false, 4}),
                         [](const auto& info) { return std::string(info.param.nine ? "Nine" : "Four"); });

TEST(RzSubdivideEdges, SharedEdgesByDirection)
{
    // A square of two triangles: the diagonal is entered once when both run it the same way, twice
    // (one edge per direction) when they run it opposite ways; the weld joins the two sets of points.
    const std::vector<RzCorner> square{{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {1, 0, 1, 1, 1}, {0, 0, 1, 0, 1}};
    // The first pair of faces runs 0-1, 1-2, 2-0 and 0-2, 2-3, 3-0, six different directed edges.
    // In the second pair both faces run 2-0, which leaves five.
    for (const auto& [faces, edgeCount] : std::vector<std::pair<std::vector<int32_t>, size_t>>{
             {{0, 1, 2, 0, 2, 3}, 6}, {{0, 1, 2, 2, 0, 3}, 5}}) {
        MeshObject* m = rzMeshOf(square, faces);
        std::vector<int32_t> edges, faceEdges;
        // The result is the number of faces that survive, here both. The edges come back as a flat
        // list of index pairs, hence the division by 2 in the next check.
        EXPECT_EQ(genSubdivideCollectEdges(m, edges, faceEdges), 2);
        EXPECT_EQ(edges.size() / 2, edgeCount);
        MeshObject* r = genSubdivideNurbs(m);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->faceCount, 18);
        EXPECT_EQ(r->vertexCount, 16); // 4 corners, 5 edges of two points, 2 centroids
        meshDelete(r);
        meshDelete(m);
    }
}

TEST(RzSubdivideEdges, HashNumberingMatchesTheLinearList)
{
    // The fixed seed gives the same meshes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 100; ++round) {
        // Gives 3 to 22 vertices and 1 to 30 faces. With five values per axis and corners picked
        // freely, repeated positions and repeated indices turn up, so degenerate faces are mixed
        // in with good ones.
        const int32_t nv = 3 + int32_t(random() % 20), nf = 1 + int32_t(random() % 30);
        std::vector<RzCorner> corners;
        for (int32_t i = 0; i < nv; ++i)
            corners.push_back({float(random() % 5), float(random() % 5), float(random() % 5), 0, 0});
        std::vector<int32_t> faces;
        for (int32_t i = 0; i < 3 * nf; ++i)
            faces.push_back(int32_t(random() % uint32_t(nv)));
        MeshObject* m = rzMeshOf(corners, faces);
        std::vector<int32_t> edges, faceEdges;
        genSubdivideCollectEdges(m, edges, faceEdges);
        // Three edges per face is the largest number the list can receive. The list is global, so
        // it is reset before a round and freed after it.
        genEdgeListReset(3 * nf);
        for (int32_t f = 0; f < nf; ++f)
            if (m->faces[f].tag == 1) {
                // Edges are numbered in the order they first appear. The comparison holds only if
                // this loop adds them as v0-v1, v1-v2, v2-v0, face by face, and skips the dropped
                // faces.
                genEdgeListAddUnique(m->faces[f].v0, m->faces[f].v1);
                genEdgeListAddUnique(m->faces[f].v1, m->faces[f].v2);
                genEdgeListAddUnique(m->faces[f].v2, m->faces[f].v0);
            }
        ASSERT_EQ(size_t(genEdgeCount), edges.size() / 2);
        for (int32_t e = 0; e < genEdgeCount; ++e) {
            EXPECT_EQ(genEdgeList[e].a, edges[2 * size_t(e)]);
            EXPECT_EQ(genEdgeList[e].b, edges[2 * size_t(e) + 1]);
        }
        genEdgeListFree();
        meshDelete(m);
    }
}

// ---- Simplifier ----

// The welded mesh as the reduction commands prepare it: corner coordinates stored, then welded.
MeshObject* prepared(MeshObject* m, float textureTolerance = 100.0f)
{
    // The coordinates have to be stored in the faces before the weld: it may join vertices whose u
    // and v differ, and from then on the face corners are what still tells the two apart.
    meshStoreCornerUVs(m);
    MeshObject* w = meshWeldVertices(m, tolFine(), textureTolerance);
    // The source is deleted here, so the caller must not use the mesh it passed in; it owns the
    // welded one instead.
    meshDelete(m);
    return w;
}

// A flat n x n grid in y = 0 whose cell diagonals run towards the nearest corner of the square, so
// that no inner edge joins two vertices of the outline.
MeshObject* outlineGrid(int32_t n)
{
    std::vector<RzCorner> corners;
    for (int32_t j = 0; j <= n; ++j)
        for (int32_t k = 0; k <= n; ++k)
            corners.push_back({float(k) / float(n) - 0.5f, 0, float(j) / float(n) - 0.5f, float(k) / float(n), float(j) / float(n)});
    std::vector<int32_t> faces;
    for (int32_t j = 0; j < n; ++j)
        for (int32_t k = 0; k < n; ++k) {
            // Vertices are numbered row by row with n + 1 in a row. For n = 8 the first cell has a
            // = 0, b = 1, c = 10 and d = 9.
            const int32_t a = j * (n + 1) + k, b = a + 1, c = a + n + 2, d = a + n + 1;
            // In the quarters where k and j are both low or both high the diagonal is a-c,
            // elsewhere b-d. In cell (0, 0) that gives 0-10, which starts at the corner of the
            // square; the other diagonal, 1-9, would join two outline vertices by an inner edge.
            if ((k < n / 2) == (j < n / 2))
                faces.insert(faces.end(), {a, b, c, a, c, d});
            else
                faces.insert(faces.end(), {a, b, d, b, c, d});
        }
    MeshObject* m = rzMeshOf(corners, faces);
    meshCalculateNormals(m, -1);
    return m;
}

// The grid has n x n cells of two triangles, so 8 gives 128 faces and 2 gives 8.
MeshObject* grid(int32_t n)
{
    MeshObject* m = new MeshObject;
    meshBuildGrid(m, 1, 1, n);
    return m;
}

double area(const MeshObject* m)
{
    // Half the length of the cross product is a face's area whichever way it is wound. A folded
    // face therefore adds to the sum instead of lowering it, and folds need the separate check of
    // the normals.
    double sum = 0;
    for (int32_t i = 0; i < m->faceCount; ++i) {
        const MeshFace& f = m->faces[i];
        const Vec3 &a = m->vertices[f.v0].position, &b = m->vertices[f.v1].position, &c = m->vertices[f.v2].position;
        Vec3 n;
        vec3Cross(n, Vec3{b.x - a.x, b.y - a.y, b.z - a.z}, Vec3{c.x - a.x, c.y - a.y, c.z - a.z});
        sum += 0.5 * std::sqrt(double(vec3LengthSq(n)));
    }
    return sum;
}

// Vertices of the simplified mesh on an open edge.
int32_t borderVertices(const SimplifyMesh& s)
{
    // Goes by vertex index, unlike edgeUses, so it fits a mesh that is already welded; two
    // vertices at one place would make their edges look open. An edge used once is open, and both
    // its ends are taken.
    std::map<std::pair<int32_t, int32_t>, int> uses;
    for (int32_t i = 0; i < s.triangleCount; ++i)
        for (int j = 0; j < 3; ++j) {
            const int32_t a = s.triangles[i].v[j], b = s.triangles[i].v[(j + 1) % 3];
            ++uses[{std::min(a, b), std::max(a, b)}];
        }
    std::set<int32_t> border;
    for (const auto& [e, n] : uses)
        if (n == 1) {
            border.insert(e.first);
            border.insert(e.second);
        }
    return int32_t(border.size());
}

void expectCompact(const SimplifyMesh& s)
{
    // Triangles may refer to existing vertices only, and no vertex may be left without a triangle.
    // The ASSERT lines guard the access to used; when one fails it leaves this helper, and the
    // calling test goes on.
    std::vector<int> used(size_t(s.vertexCount), 0);
    for (int32_t i = 0; i < s.triangleCount; ++i)
        for (int j = 0; j < 3; ++j) {
            const int32_t v = s.triangles[i].v[j];
            ASSERT_GE(v, 0);
            ASSERT_LT(v, s.vertexCount);
            used[size_t(v)] = 1;
        }
    EXPECT_EQ(std::count(used.begin(), used.end(), 0), 0);
}

TEST(RzSimplify, FlatGridKeepsItsOutline)
{
    MeshObject* m = prepared(outlineGrid(8));
    SimplifyMesh s;
    ASSERT_TRUE(genSimplifyLoad(&s, m, 0));
    genSimplifyRun(&s, 64, 7);
    // A collapse inside the mesh takes two triangles away at once, so the count may end below the
    // target and is not compared for equality.
    EXPECT_LE(s.triangleCount, 64);
    expectCompact(s);
    // Outline vertices only collapse with outline vertices (to an end or the midpoint; a corner may be
    // cut), inner ones inside: nothing leaves the square or the plane, nothing turns over, and the area
    // stays but for the corners.
    MeshObject* r = genSimplifyToMesh(&s);
    EXPECT_GT(area(r), 0.9);
    for (int32_t i = 0; i < r->vertexCount; ++i) {
        const Vec3& p = r->vertices[i].position;
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_LE(std::max(std::fabs(p.x), std::fabs(p.z)), 0.5f);
    }
    // The product of the two normals' y is near 1 when they point the same way and near -1 when a
    // face has turned over.
    for (int32_t i = 0; i < r->faceCount; ++i)
        EXPECT_GT(r->faces[i].normal.y * m->faces[0].normal.y, 0.99f) << "face " << i << " turned over";
    meshDelete(r);
    genSimplifyFree(&s);
    meshDelete(m);
}

TEST(RzSimplify, FrozenBorderFacesKeepTheOutlineVertices)
{
    for (int32_t freeze : {0, 1}) {
        SCOPED_TRACE(freeze);
        MeshObject* m = prepared(outlineGrid(8));
        SimplifyMesh s;
        ASSERT_TRUE(genSimplifyLoad(&s, m, freeze));
        // The outline of the 8 x 8 grid has 4 x 8 = 32 vertices.
        EXPECT_EQ(borderVertices(s), 32);
        // A flat patch with 32 outline vertices needs at least 32 - 2 = 30 triangles. With the
        // border frozen the target of 20 is out of reach, so the run has to end by itself without
        // getting there.
        genSimplifyRun(&s, 20, 7);
        expectCompact(s);
        if (freeze != 0)
            EXPECT_EQ(borderVertices(s), 32);
        else
            EXPECT_LT(borderVertices(s), 32);
        genSimplifyFree(&s);
        meshDelete(m);
    }
}

TEST(RzSimplify, FoldingCollapseIsRefused)
{
    // An open fan around vertex 0 with a notch at vertex 2: collapsing (0, 1) to its midpoint (2, 0, 0)
    // would carry face (0, 2, 3) across its edge (2, 3).
    MeshObject* m = rzMeshOf({{0, 0, 0, 0, 0}, {4, 0, 0, 0, 0}, {0.2f, 0, 0.2f, 0, 0}, {-1, 0, 1, 0, 0},
                              {-1, 0, -1, 0, 0}, {1, 0, -1, 0, 0}},
                             {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 5, 1});
    SimplifyMesh s;
    ASSERT_TRUE(genSimplifyLoad(&s, m, 0));
    genSimplifyRun(&s, 3, 7); // one collapse
    // The edge (0, 1) lies in two faces, so its collapse would leave 2 of the 4. A count of 3
    // shows that an open edge with one face was collapsed instead.
    EXPECT_EQ(s.triangleCount, 3);
    for (int32_t i = 0; i < s.triangleCount; ++i) {
        const SimplifyTriangle& t = s.triangles[i];
        const Vec3 &a = s.vertices[t.v[0]].position, &b = s.vertices[t.v[1]].position, &c = s.vertices[t.v[2]].position;
        Vec3 n;
        vec3Cross(n, Vec3{b.x - a.x, b.y - a.y, b.z - a.z}, Vec3{c.x - a.x, c.y - a.y, c.z - a.z});
        // The source faces have a negative y here. For face (0, 2, 3) it is 0.2 x -1 - 0.2 x 1 =
        // -0.4; with corner 0 moved to (2, 0, 0) it would be 0.2 x -3 + 1.8 x 1 = 1.2, which is
        // the fold.
        EXPECT_LT(n.y, 0.0f) << "triangle " << i << " turned over";
    }
    genSimplifyFree(&s);
    meshDelete(m);
}

TEST(RzSimplify, SphereHalvedStaysClosedAndRound)
{
    MeshObject* sphere = new MeshObject;
    meshBuildSphere(sphere, 1, 32);
    MeshObject* m = prepared(sphere);
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(closed(m));
    SimplifyMesh s;
    ASSERT_TRUE(genSimplifyLoad(&s, m, 0));
    const int32_t target = m->faceCount / 2;
    genSimplifyRun(&s, target, 7);
    EXPECT_LE(s.triangleCount, target);
    expectCompact(s);
    // Looks at the working mesh by vertex index. The closed check on r goes by position, because
    // the conversion may give one point several vertices where texture coordinates differ.
    EXPECT_EQ(borderVertices(s), 0);
    MeshObject* r = genSimplifyToMesh(&s);
    EXPECT_TRUE(closed(r));
    EXPECT_TRUE(allFinite(r));
    for (int32_t i = 0; i < r->vertexCount; ++i)
        EXPECT_NEAR(std::sqrt(vec3LengthSq(r->vertices[i].position)), 1.0f, 0.05f);
    meshDelete(r);
    genSimplifyFree(&s);
    meshDelete(m);
}

TEST(RzSimplify, ConeOfHighValenceRunsClean)
{
    MeshObject* cone = new MeshObject;
    meshBuildCone(cone, 2, 1, 300);
    MeshObject* m = prepared(cone);
    ASSERT_NE(m, nullptr);
    SimplifyMesh s;
    ASSERT_TRUE(genSimplifyLoad(&s, m, 0));
    genSimplifyRun(&s, m->faceCount / 2, 7);
    expectCompact(s);
    MeshObject* r = genSimplifyToMesh(&s);
    EXPECT_TRUE(allFinite(r));
    meshDelete(r);
    genSimplifyFree(&s);
    meshDelete(m);
}

TEST(RzSimplify, ToMeshCopiesVerticesOnlyForDistinctTextureCoordinates)
{
    // Vertex 0 is used by both faces, with u = 0 in the first and u = apart in the second. At
    // 0.0005 the two count as equal and the 4 vertices stay; at 0.002 the second face gets a
    // vertex of its own, which makes 5.
    for (const auto& [apart, vertices] : std::vector<std::pair<float, int32_t>>{{0.0005f, 4}, {0.002f, 5}}) {
        SCOPED_TRACE(apart);
        MeshObject* m = rzMeshOf({{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 0, 1, 0, 1}, {-1, 0, 0, 0, 0}},
                                 {0, 2, 1, 0, 3, 2}, {1, 0});
        m->faces[0].texture = 7;
        m->faces[1].texture2 = 9;
        m->faces[1].ref = 1;
        // Fills the corners of both faces first; the two corners set by hand below would be
        // overwritten if this came after them.
        meshStoreCornerUVs(m);
        faceSetCornerUv(m->faces[1], 0, Vec2{apart, 0}); // vertex 0 in the second face
        faceSetCornerUv(m->faces[1], 1, Vec2{NAN, 0});   // reads as (0, 0), vertex 3's own
        SimplifyMesh s;
        ASSERT_TRUE(genSimplifyLoad(&s, m, 0));
        MeshObject* r = genSimplifyToMesh(&s);
        EXPECT_EQ(r->vertexCount, vertices);
        EXPECT_TRUE(allFinite(r));
        EXPECT_EQ(r->faces[0].texture, 7);
        EXPECT_EQ(r->faces[1].texture2, 9);
        EXPECT_EQ(r->faces[1].ref, 1);
        EXPECT_EQ(r->faces[0].mark, 0);
        meshDelete(r);
        genSimplifyFree(&s);
        meshDelete(m);
    }
}

// ---- Rasteriser and filter ----

constexpr float FAR = 1e30f;

// A square depth grid stored row by row. A smaller value is nearer, and FAR stands for a cell that
// nothing has been drawn into, which is how covered tells the cells apart.
struct Grid {
    int32_t size;
    std::vector<float> cells;
    explicit Grid(int32_t n, float fill = FAR) : size(n), cells(size_t(n) * size_t(n), fill) {}
    float at(int32_t x, int32_t y) const { return cells[size_t(y) * size_t(size) + size_t(x)]; }
    int32_t covered() const { return int32_t(std::count_if(cells.begin(), cells.end(), [](float c) { return c < FAR; })); }
};

bool draw(Grid& g, Vec3 a, Vec3 b, Vec3 c, int32_t mode = 0, float cull = 0)
{
    // Mode 0 stores depths, mode 1 compares with the grid and leaves it as it is. In mode 1 the
    // result is true when the triangle lies behind the stored depths in the cells it covers, and
    // so also when it covers none.
    return genRasterTriangle(&a, &b, &c, g.cells.data(), g.size, mode, cull);
}

TEST(RzRaster, RowsAndSpansAreHalfOpen)
{
    Grid g(8);
    // One row after truncation: nothing covered, and the test mode finds nothing in front.
    EXPECT_TRUE(draw(g, {0, 2.2f, 1}, {5, 2.9f, 1}, {3, 2.5f, 1}));
    // The heights 2.2, 2.9 and 2.5 are all cut to 2, and the rows from 2 up to but not including 2
    // are none.
    EXPECT_EQ(g.covered(), 0);
    EXPECT_TRUE(draw(g, {0, 2.2f, 1}, {5, 2.9f, 1}, {3, 2.5f, 1}, 1));
    // Rows 0 .. 3 of the triangle (0, 0), (4, 4), (0, 4): row 4 and each span's right end stay free.
    EXPECT_TRUE(draw(g, {0, 0, 1}, {4, 4, 1}, {0, 4, 1}));
    // Row 3 runs from x = 0 to the slanted side at x = 3 and takes cells 0, 1 and 2. Row 0 starts
    // and ends at x = 0 and takes none. Triangles that share a side thus do not both claim its
    // cells.
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x)
            EXPECT_EQ(g.at(x, y) < FAR, y < 4 && x < y) << x << "," << y;
}

TEST(RzRaster, CullingAndSelfComparison)
{
    Grid g(8);
    // Wound one way it is culled with sign +1; with sign 0 nothing is culled.
    const Vec3 a{0, 0, 1}, b{6, 6, 1}, c{0, 6, 1};
    EXPECT_TRUE(draw(g, a, b, c, 0, 1.0f));
    EXPECT_EQ(g.covered(), 0);
    EXPECT_TRUE(draw(g, a, b, c, 0, -1.0f));
    const int32_t cells = g.covered();
    EXPECT_GT(cells, 0);
    // Compared with the grid it filled: equal depths are not behind.
    EXPECT_FALSE(draw(g, a, b, c, 1, 0.0f));
    // Further away everywhere: behind; facing away: true without testing.
    EXPECT_TRUE(draw(g, {0, 0, 2}, {6, 6, 2}, {0, 6, 2}, 1, 0.0f));
    EXPECT_TRUE(draw(g, {0, 0, 0}, {6, 6, 0}, {0, 6, 0}, 1, 1.0f));
    EXPECT_FALSE(draw(g, {0, 0, 0}, {6, 6, 0}, {0, 6, 0}, 1, -1.0f));
    // Non-finite or huge corners draw nothing.
    EXPECT_TRUE(draw(g, {0, 0, -5}, {NAN, 6, -5}, {0, 6, -5}));
    EXPECT_TRUE(draw(g, {0, -3e9f, -5}, {6, 6, -5}, {0, 6, -5}));
    EXPECT_EQ(g.covered(), cells);
    // The cell still has the depth 1 of the first drawing. The nearer triangles at depth 0 were
    // compared without being stored, and those at -5 were refused.
    EXPECT_EQ(g.at(0, 1), 1.0f);
}

// Cells of one triangle by the integer rules, walking every row and column without clipping.
std::vector<int> referenceCoverage(const Vec3* v, int32_t size)
{
    std::vector<int> count(size_t(size) * size_t(size), 0);
    int t = 0;
    // Looks for the top corner, the one with the smallest y. On a tie the later corner wins. T is
    // that corner, and B and A follow it in the order of the winding.
    if (v[1].y <= v[t].y) t = 1;
    if (v[2].y <= v[t].y) t = 2;
    const Vec3 &T = v[t], &B = v[(t + 1) % 3], &A = v[(t + 2) % 3];
    // The cast cuts towards zero and does not round down, so -0.5 and 0.5 both land in cell 0.
    const long tx = long(T.x), ty = long(T.y), ax = long(A.x), ay = long(A.y), bx = long(B.x), by = long(B.y);
    // Gives the x of a side at a row, multiplying before the division so that the fraction is cut
    // once. From (0, 0) to (4, 4), row 3 gives 4 x 3 / 4 = 3. The divisor is not 0, because the
    // loop asks for a side just in rows that lie between its two ends.
    auto along = [](long x0, long y0, long x1, long y1, long row) { return x0 + ((x1 - x0) * (row - y0)) / (y1 - y0); };
    for (long row = ty; row < std::max(ay, by); ++row) {
        long x1, x2;
        // The corner that comes first on the way down splits its flank into two sides. If that is
        // A, x1 changes from T-A to A-B at row ay while x2 stays on T-B; otherwise x2 is the one
        // that changes, at row by.
        if (ay < by) {
            x1 = row < ay ? along(tx, ty, ax, ay, row) : along(ax, ay, bx, by, row);
            x2 = along(tx, ty, bx, by, row);
        } else {
            x1 = along(tx, ty, ax, ay, row);
            x2 = row < by ? along(tx, ty, bx, by, row) : along(bx, by, ax, ay, row);
        }
        // The smaller x is included and the larger is not, whichever flank it belongs to, so the
        // winding does not matter. Cells outside the grid are skipped one by one here, which gives
        // the rasteriser's clipping something independent to be checked against.
        for (long x = std::min(x1, x2); x < std::max(x1, x2); ++x)
            if (x >= 0 && x < size && row >= 0 && row < size)
                ++count[size_t(row * size + x)];
    }
    return count;
}

TEST(RzRaster, RandomTrianglesCoverTheCellsOfTheIntegerRules)
{
    std::mt19937 random(11);
    // The coordinates reach 12 cells past the grid on each side, so many triangles are cut by its
    // border and some miss it.
    std::uniform_real_distribution<float> coordinate(-12.0f, 44.0f);
    const int32_t size = 32;
    for (int i = 0; i < 500; ++i) {
        Vec3 v[3];
        for (Vec3& p : v)
            p = Vec3{coordinate(random), coordinate(random), 1.0f};
        Grid g(size);
        genRasterTriangle(&v[0], &v[1], &v[2], g.cells.data(), size, 0, 0.0f);
        const std::vector<int> expected = referenceCoverage(v, size);
        for (size_t c = 0; c < expected.size(); ++c)
            ASSERT_EQ(g.cells[c] < FAR ? 1 : 0, expected[c]) << "triangle " << i << " cell " << c;
    }
}

TEST(RzGridFilter, WindowOf49CellsWrapsAround)
{
    const int32_t n = 512;
    std::vector<float> cells(size_t(n) * n, 0.0f);
    // With a single cell set, the filter's result is the weight of that one cell divided by the
    // sum of the weights.
    cells[0] = 1.0f;
    auto weight = [](int i, int j) {
        const float d = std::sqrt((float(j) / 24) * (float(j) / 24) + (float(i) / 24) * (float(i) / 24));
        // The weight is 8 at the centre. At the window's corner (24, 24) d is the square root of
        // 2, so the bracket and with it the weight fall to 0. The factor 8 cancels out once the
        // weight is divided by the total.
        return 8 * (1 - 0.70710677f * d) * (1 - 0.70710677f * d);
    };
    float total = 0;
    for (int i = -24; i <= 24; ++i)
        for (int j = -24; j <= 24; ++j)
            total += weight(i, j);
    // Cell (0, 0) seen from (10, 3), from (500, 508) across both borders, and from outside the window.
    EXPECT_NEAR(genGridFilter(cells.data(), 10, 3, 24, 24, n, n), weight(-10, -3) / total, 1e-7f);
    // Column 500 + 12 and row 508 + 4 are both 512, which wraps to 0, so the cell is seen at the
    // offset (12, 4).
    EXPECT_NEAR(genGridFilter(cells.data(), 500, 508, 24, 24, n, n), weight(12, 4) / total, 1e-7f);
    EXPECT_EQ(genGridFilter(cells.data(), 30, 0, 24, 24, n, n), 0.0f);
    // Radii below 1 count as 1.
    EXPECT_EQ(genGridFilter(cells.data(), 1, 1, 0, -3, n, n), genGridFilter(cells.data(), 1, 1, 1, 1, n, n));
}

// ---- Face regions ----

MeshObject* boxWithNeighbours()
{
    MeshObject* m = box(1, 1, 1);
    // The floods move from face to face through these links, so they have to exist before a flood
    // starts.
    meshComputeFaceNeighbours(m);
    return m;
}

// A strip of triangles along x; face f of the list is strip triangle order[f].
MeshObject* strip(const std::vector<int32_t>& order)
{
    const int32_t n = int32_t(order.size());
    std::vector<RzCorner> corners;
    // Even vertices lie on the line z = 0 and odd ones on z = 1, half a step further along x.
    // Triangle k uses the vertices k, k + 1 and k + 2.
    for (int32_t i = 0; i < n + 2; ++i)
        corners.push_back({float(i / 2) + (i % 2) * 0.5f, 0, float(i % 2), 0, 0});
    std::vector<int32_t> faces;
    for (int32_t f = 0; f < n; ++f) {
        const int32_t k = order[size_t(f)];
        // Every second triangle swaps its first two corners; otherwise the winding would alternate
        // along the strip.
        if (k % 2 == 0)
            faces.insert(faces.end(), {k, k + 1, k + 2});
        else
            faces.insert(faces.end(), {k + 1, k, k + 2});
    }
    MeshObject* m = rzMeshOf(corners, faces);
    meshComputeFaceNeighbours(m);
    // The normals are set by hand, all pointing up, so that a test can tilt single faces without
    // moving a vertex.
    for (int32_t f = 0; f < n; ++f)
        m->faces[f].normal = Vec3{0, 1, 0};
    return m;
}

std::vector<int32_t> tags(const MeshObject* m)
{
    std::vector<int32_t> t;
    for (int32_t i = 0; i < m->faceCount; ++i)
        t.push_back(m->faces[i].tag);
    return t;
}

TEST(RzRegions, SmoothFloodOnTheBoxTakesOneSideThenGrowsOnce)
{
    MeshObject* m = boxWithNeighbours();
    ASSERT_GT(vec3Dot(m->faces[10].normal, m->faces[11].normal), 0.99f);
    // The side is the last two faces, so the growth pass reaches their four neighbours and stops:
    // those have lower indices and were visited already.
    genFloodTagSmooth(m, 11, 3);
    const std::vector<int32_t> t = tags(m);
    // The side's two faces and their four neighbours make 6.
    EXPECT_EQ(std::count(t.begin(), t.end(), 3), 6);
    EXPECT_EQ(m->faces[10].tag, 3);
    meshDelete(m);
}

TEST(RzRegions, SmoothFloodJoinsOnlyNormalsWithin20Degrees)
{
    for (const auto& [degrees, joins] : std::vector<std::pair<float, bool>>{{15, true}, {25, false}}) {
        SCOPED_TRACE(degrees);
        MeshObject* m = strip({0, 1, 2});
        const float a = degrees * 3.14159265f / 180;
        // Faces 0 and 1 are tilted alike, so they agree with each other, and the step from face 2
        // to face 1 is the one the angle decides.
        m->faces[0].normal = m->faces[1].normal = Vec3{std::sin(a), std::cos(a), 0};
        genFloodTagSmooth(m, 2, 1);
        // Joined in the flood, face 1 passes the tag on to face 0 in the growth pass; given it only by
        // face 2's growth, after its own turn, it does not.
        EXPECT_EQ(m->faces[0].tag, joins ? 1 : 0);
        EXPECT_EQ(m->faces[1].tag, 1);
        meshDelete(m);
    }
}

TEST(RzRegions, GrowthPassSpreadsAgainOnlyFromHigherIndices)
{
    // Strip order: faces 4, 0, 1, 2, 3. Face 1's normal differs, so the flood takes it alone.
    MeshObject* m = strip({1, 2, 3, 4, 0});
    m->faces[1].normal = Vec3{1, 0, 0};
    genFloodTagSmooth(m, 1, 2);
    // The growth goes through the faces by index. Face 1 tags its neighbours 0 and 2, then face 2
    // tags 3. Face 4 touches only face 0, whose turn was over before it got its tag, so face 4
    // stays 0.
    EXPECT_EQ(tags(m), (std::vector<int32_t>{2, 2, 2, 2, 0}));
    meshDelete(m);
}

TEST(RzRegions, FloodsNumberSeparatePiecesApart)
{
    using Flood = void (*)(MeshObject*, int32_t, int32_t);
    for (Flood flood : {Flood(genFloodTag), Flood(genFloodTagRecursive)}) {
        MeshObject* a = box(1, 1, 1);
        MeshObject* b = box(1, 1, 1);
        for (int32_t i = 0; i < b->vertexCount; ++i)
            b->vertices[i].position.x += 5;
        // The second box comes after the first, as faces 12 to 23, and being 5 away it shares no
        // edge with it. The neighbours are computed after this step so that they cover the joined
        // face list.
        meshAppend(a, b);
        meshDelete(b);
        meshComputeFaceNeighbours(a);
        flood(a, 0, 1);
        flood(a, 12, 2);
        for (int32_t i = 0; i < 24; ++i)
            EXPECT_EQ(a->faces[i].tag, i < 12 ? 1 : 2);
        // A start face that already has a tag: the recursive flood leaves it, the pass flood retags it.
        flood(a, 3, 7);
        EXPECT_EQ(a->faces[3].tag, flood == Flood(genFloodTag) ? 7 : 1);
        meshDelete(a);
    }
}

void* floodStrip(void* mesh)
{
    genFloodTagRecursive(static_cast<MeshObject*>(mesh), 0, 9);
    return nullptr;
}

TEST(RzRegions, LongStripFloodsOnASmallStack)
{
    const int32_t n = 200000;
    MeshObject* m = new MeshObject;
    meshAllocArrays(m, n + 2, n);
    for (int32_t i = 0; i < n + 2; ++i)
        m->vertices[i].position = Vec3{float(i / 2), 0, float(i % 2)};
    // Face f touches just f - 1 and f + 1, so the flood has to follow one chain through all
    // 200,000 faces, the deepest case for a recursion.
    for (int32_t f = 0; f < n; ++f)
        faceSetVertexIndices(m->faces[f], f, f + 1, f + 2);
    meshRelinkFaceVertices(m);
    meshComputeFaceNeighbours(m);
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // Small for 200,000 faces (a recursive flood would need many megabytes); the C library takes the
    // program's thread-local storage, about a quarter of a megabyte, out of a thread's stack.
    pthread_attr_setstacksize(&attr, 1024 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr, floodStrip, m), 0);
    // The mesh belongs to the thread until it has ended; the tags are read and the mesh is deleted
    // after the join.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    for (int32_t f = 0; f < n; ++f)
        ASSERT_EQ(m->faces[f].tag, 9) << f;
    meshDelete(m);
}

TEST(RzRegions, LargeRegionsAreMarkedUpToTheDrop)
{
    for (bool withSmallPiece : {false, true}) {
        SCOPED_TRACE(withSmallPiece);
        MeshObject* m = grid(8);
        if (withSmallPiece) {
            // This triangle lies far from the grid, so it is a region of one face beside one of
            // 128. The grid has to be marked in both rounds: when it is the only region there is
            // no drop in size to find.
            MeshObject* t = rzMeshOf({{5, 0, 0, 0, 0}, {5, 1, 0, 0, 0}, {5, 0, 1, 0, 0}}, {0, 1, 2});
            meshAppend(m, t);
            meshDelete(t);
        }
        meshCalculateNormals(m, -1);
        meshComputeFaceNeighbours(m);
        genMarkLargeSmoothRegions(m);
        for (int32_t i = 0; i < m->faceCount; ++i)
            EXPECT_EQ(m->faces[i].mark, i < 128 ? 1 : 0) << i;
        meshDelete(m);
    }
}

TEST(RzRegions, VerticesNearAFaceTakeGroupOne)
{
    MeshObject* m = grid(2); // 8 faces
    meshComputeFaceNeighbours(m);
    // The neighbours get a radius that differs from face 0's, so the value checked below shows
    // whose radius was used.
    for (int32_t i = 0; i < m->faceCount; ++i)
        m->faces[i].radius = 2.0f;
    m->faces[0].radius = 0.01f; // a squared distance: 0.1 around the centre
    faceSetCentre(m->faces[0], m->vertices[4].position);
    float value = 0.0f;
    genMarkVerticesNearFace(m, 0, value);
    int32_t neighbours = 0;
    for (int k = 0; k < 3; ++k)
        neighbours += faceNeighbour(m->faces[0], k) >= 0 ? 1 : 0;
    ASSERT_GT(neighbours, 0);
    // Each neighbour moves the value halfway towards its radius of 2: from 0 to 1, then 1.5, then
    // 1.75. For two neighbours the formula gives 2 x (1 - 0.25) = 1.5.
    EXPECT_FLOAT_EQ(value, 2.0f * (1.0f - std::pow(0.5f, float(neighbours))));
    // Vertex 4 lies right at the centre, but it is expected in group 1 only if a neighbour of face
    // 0 uses it. Being near is not enough.
    bool centreOnNeighbour = false;
    for (int k = 0; k < 3; ++k) {
        const int32_t n = faceNeighbour(m->faces[0], k);
        if (n >= 0)
            for (int32_t v : {m->faces[n].v0, m->faces[n].v1, m->faces[n].v2})
                centreOnNeighbour = centreOnNeighbour || v == 4;
    }
    for (int32_t i = 0; i < m->vertexCount; ++i)
        EXPECT_EQ(m->vertices[i].group, i == 4 && centreOnNeighbour ? 1 : 0) << i;
    meshDelete(m);
}

// ---- Texture-space relaxation ----

MeshObject* tagged(const std::vector<RzCorner>& corners, const std::vector<int32_t>& faces, int32_t tag)
{
    MeshObject* m = rzMeshOf(corners, faces);
    // The relaxation takes a face's tag as its region number.
    for (int32_t i = 0; i < m->faceCount; ++i)
        m->faces[i].tag = tag;
    return m;
}

std::vector<float> uvs(const UvRelaxMesh& r)
{
    // The array has five floats for each vertex, with u and v last, so vertex 1 has them at 8 and
    // 9.
    std::vector<float> out;
    for (int32_t i = 0; i < int32_t(r.vertexRegion.size()); ++i)
        out.insert(out.end(), {r.vertices[5 * size_t(i) + 3], r.vertices[5 * size_t(i) + 4]});
    return out;
}

TEST(RzUvRelax, EqualCoordinatesStay)
{
    for (int32_t region : {0, 3}) {
        MeshObject* m = tagged({{0, 0, 0, 0.25f, 0.25f}, {1, 0, 0, 0.25f, 0.25f}, {0, 0, 1, 0.25f, 0.25f}}, {0, 1, 2}, region);
        UvRelaxMesh r;
        genUvRelaxBuild(&r, m);
        genUvRelaxRegion(&r, 32, 4, region, 0, 0, 1, 1);
        // All edges have length 0 in texture space, so they have no direction to move along, and
        // the extent to be scaled to the rectangle is 0 too. Neither may end in a division that
        // spoils the coordinates.
        EXPECT_EQ(r.longestEdge, 0.0f);
        // Region 3's single u and v go to the middle of the rectangle.
        const float expected = region == 0 ? 0.25f : 0.5f;
        EXPECT_EQ(uvs(r), std::vector<float>(6, expected));
        meshDelete(m);
    }
}

TEST(RzUvRelax, OnlyRegionsAboveZeroAreFitted)
{
    const std::vector<RzCorner> corners{{0, 0, 0, 2, 3}, {1, 0, 0, 5, 3}, {0, 0, 1, 2, 7}};
    for (int32_t region : {0, 3}) {
        MeshObject* m = tagged(corners, {0, 1, 2}, region);
        UvRelaxMesh r;
        genUvRelaxBuild(&r, m);
        genUvRelaxRegion(&r, 0, 0, region, 0.25f, 0.5f, 0.75f, 1.0f);
        // The longest edge joins (5, 3) and (2, 7) and measures the root of 9 + 16, which is 5. It
        // keeps the length from before the fit, which then takes u from 2..5 to 0.25..0.75 and v
        // from 3..7 to 0.5..1.
        EXPECT_EQ(r.longestEdge, 5.0f);
        if (region == 0)
            EXPECT_EQ(uvs(r), (std::vector<float>{2, 3, 5, 3, 2, 7}));
        else
            EXPECT_EQ(uvs(r), (std::vector<float>{0.25f, 0.5f, 0.75f, 0.5f, 0.25f, 1.0f}));
        meshDelete(m);
    }
}

TEST(RzUvRelax, StepsSpreadShortEdgesAndPullLongOnes)
{
    // Spread: the edge (0, 1) of length 1 below the limit 3 moves every vertex above its lower corner
    // by (3 - 1) x 0.5 on that axis, at once; later edges see the moved coordinates.
    MeshObject* m = tagged({{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 0, 1, 0, 5}}, {0, 1, 2}, 0);
    UvRelaxMesh r;
    genUvRelaxBuild(&r, m);
    genUvRelaxSpreadStep(&r, 3.0f, 0.5f, 0);
    // The shift is 1 on each axis: vertex 1 goes from u 1 to 2 and vertex 2 from v 5 to 6. The
    // other two edges are then longer than 3 and move nothing.
    EXPECT_EQ(uvs(r), (std::vector<float>{0, 0, 2, 0, 0, 6}));
    // Edge step: the long edge (0, 1) ends at exactly the target length, pointing the same way.
    MeshObject* e = tagged({{0, 0, 0, 0, 0}, {1, 0, 0, 4, 0}}, {0, 1, 1}, 0);
    UvRelaxMesh s;
    genUvRelaxBuild(&s, e);
    genUvRelaxEdgeStep(&s, 2.0f, 1.0f, 0);
    // The two ends do not move by the same amount: 0 goes to 0.5 and 4 goes to 2.5, which leaves
    // the target of 2 between them.
    EXPECT_EQ(uvs(s), (std::vector<float>{0.5f, 0, 2.5f, 0}));
    meshDelete(e);
    // Apply: the coordinates less their mean.
    genUvRelaxApply(&r, m);
    EXPECT_EQ(r.vertexCount, 3);
    // After the spread step the mean of u is (0 + 2 + 0) / 3 and the mean of v is (0 + 0 + 6) / 3
    // = 2.
    EXPECT_EQ(m->vertices[1].uv.x, 2.0f - 2.0f / 3.0f);
    EXPECT_EQ(m->vertices[2].uv.y, 6.0f - 2.0f);
    meshDelete(m);
}

// ---- Plane split ----

TEST(RzPlaneSplit, BoxCutThroughTheMiddleGivesTwoClosedHalves)
{
    MeshObject* m = box(2, 2, 2);
    std::strcpy(m->name, "crate");
    m->envMapped = 1;
    m->position = Vec3{10, 0, 0};
    float firstX[2] = {0, 0};
    for (int sign = 0; sign < 2; ++sign) {
        MeshObject *a = nullptr, *b = nullptr;
        // The plane is given in world space. The box stands at x = 10, so the point (10, 0, 0)
        // cuts it at its own x = 0. The source is not changed, which lets the second round cut it
        // again.
        genSplitByPlane(m, Vec3{10, 0, 0}, Vec3{1, 0, 0}, sign == 0 ? 1.0f : -1.0f, &a, &b);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        for (MeshObject* half : {a, b}) {
            EXPECT_TRUE(closed(half));
            // Compares with the sign kept, which closed cannot do: a cut face wound the wrong way
            // has the same undirected edges but gives a different volume.
            EXPECT_NEAR(signedVolumeOf(half), signedVolumeOf(m) / 2, 1e-3); // closed with the source's winding
            EXPECT_STREQ(half->name, "crate");
            EXPECT_EQ(half->envMapped, 1);
            // A half is centred on itself again, and its position takes up the shift: the box
            // reaches from 9 to 11, so the halves stand at 9.5 and 10.5.
            const Vec3 mean = meshGetCentroid(half);
            EXPECT_NEAR(mean.x, 0.0f, 1e-4f);
            EXPECT_NEAR(std::fabs(half->position.x - 10), 0.5f, 1e-4f);
        }
        // The check inside the loop would also accept two halves on the same side. Their sum would
        // then be 19 or 21 instead of 20.
        EXPECT_NEAR(a->position.x + b->position.x, 20.0f, 1e-4f);
        firstX[sign] = a->position.x;
        meshDelete(a);
        meshDelete(b);
    }
    // The sign decides which half comes first: the two rounds have to give 9.5 and 10.5 in one
    // order or the other.
    EXPECT_NEAR(firstX[0] + firstX[1], 20.0f, 1e-4f);
    EXPECT_NE(firstX[0], firstX[1]);
    meshDelete(m);
}

TEST(RzPlaneSplit, PlaneMissingTheObjectGivesTheCopy)
{
    MeshObject* m = box(2, 2, 2);
    MeshObject *a = nullptr, *b = nullptr;
    // The box reaches from x = -1 to 1, so the plane at 5 leaves it on one side. The first result
    // is then a copy that has to be deleted like any other, and the second stays null.
    genSplitByPlane(m, Vec3{5, 0, 0}, Vec3{1, 0, 0}, 1.0f, &a, &b);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(a->faceCount, 12);
    // The vertices keep their coordinates, so a copy that was not cut is not centred anew.
    EXPECT_EQ(a->vertices[3].position.x, m->vertices[3].position.x);
    meshDelete(a);
    meshDelete(m);
}

} // namespace
