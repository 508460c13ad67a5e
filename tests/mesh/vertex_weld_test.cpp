/*
 * Checks the vertex welds and the corner split, first on small meshes with hand-counted results,
 * then on random clouds against a brute-force grouping. A weld takes a source mesh and returns a
 * new mesh, or null, which own wraps in a MeshPtr. It may also write to the source: text can move
 * out, and the window welds leave each vertex's root and result index there for the random test to
 * read back. That test therefore builds a fresh mesh for each weld. The split works in place
 * instead and needs per-corner coordinates set on the faces beforehand.
 */
#include "mesh/topology/vertex_weld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "manifold_check.h"
#include "mesh/tolerances.h"
#include "mesh_fixtures.h"

namespace {


// The 24-vertex cube with per-side texture coordinates (0,0), (0,1), (1,1), (1,0).
MeshPtr texturedCube()
{
    MeshPtr cube = makeCube24();
    const Vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int32_t i = 0; i < 24; ++i)
        cube->vertices[i].uv = uv[i % 4];
    return cube;
}

TEST(VertexWeld, CubeSeamsStayUnderScaledAndCloseUnderKeepFaces)
{
    MeshPtr cube = texturedCube();
    cube->text = strdup("props");
    std::strcpy(cube->name, "crate");
    cube->packWordB = 9;
    // This weld must leave the source's text alone: its result has none, and the next weld of the
    // same cube still finds the text and takes it.
    MeshPtr scaled = own(meshWeldVerticesScaled(cube.get(), 1.0f));
    EXPECT_EQ(scaled->faceCount, 12);
    EXPECT_GT(scaled->vertexCount, 8); // sides meeting with different coordinates keep their own corners
    EXPECT_STREQ(scaled->name, "crate");
    EXPECT_EQ(scaled->text, nullptr);

    // A coordinate tolerance of 100 exceeds any gap in the 0 to 1 square, so position alone
    // decides and the 24 corners close to 8.
    MeshPtr welded = own(meshWeldVerticesKeepFaces(cube.get(), tolFine(), 100.0f));
    EXPECT_EQ(welded->vertexCount, 8);
    EXPECT_EQ(welded->faceCount, 12);
    const ManifoldReport r = checkManifold(welded.get());
    EXPECT_TRUE(r.closed) << r.problem;
    EXPECT_NEAR(std::fabs(r.volume), 1.0, 1e-6);
    EXPECT_EQ(welded->packWordB, 9);
    // The text moves: exactly one owner.
    EXPECT_STREQ(welded->text, "props");
    EXPECT_EQ(cube->text, nullptr);
    EXPECT_EQ(own(meshWeldVerticesKeepFaces(own(new MeshObject).get(), 1.0f, 1.0f)).get(), nullptr);
}

TEST(VertexWeld, ScaledWeldDistanceIsTheRootOfToleranceFine)
{
    // The tolerance is compared with the squared distance: 0.003 squared is 0.000009 and must
    // pass, 0.004 squared is 0.000016 and must not. Vertices 0 and 3 are the one close pair of the
    // mesh.
    for (const auto& [gap, merged] : std::vector<std::pair<float, bool>>{{0.003f, true}, {0.004f, false}}) {
        SCOPED_TRACE(gap);
        MeshPtr m = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {gap, 0, 0}, {0, -1, 0}, {1, -1, 0}},
                             {0, 1, 2, 3, 4, 5});
        MeshPtr w = own(meshWeldVerticesScaled(m.get(), 1.0f));
        EXPECT_EQ(w->vertexCount, merged ? 5 : 6);
        EXPECT_EQ(w->faceCount, 2);
    }
    // Faces of different tags put their vertices in different groups.
    MeshPtr m = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.001f, 0, 0}, {0, -1, 0}, {1, -1, 0}}, {0, 1, 2, 3, 4, 5});
    m->faces[1].tag = 2;
    EXPECT_EQ(own(meshWeldVerticesScaled(m.get(), 1.0f))->vertexCount, 6);
}

TEST(VertexWeld, RootsAndKeepFacesCarryMorphKeysAndHeader)
{
    for (const bool roots : {true, false}) {
        SCOPED_TRACE(roots ? "roots" : "keep faces");
        MeshPtr m = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1e-4f, 0, 0}, {0, -1, 0}, {1, -1, 0}}, {0, 1, 2, 3, 4, 5});
        m->morphKeyCount = 1;
        m->morphKeys[0] = new MorphKeyEntry[6];
        // The z of 2 differs from the flat mesh's own 0, so keys rebuilt from the vertex positions
        // would be noticed.
        for (int i = 0; i < 6; ++i)
            m->morphKeys[0][i] = {{m->vertices[i].position.x, m->vertices[i].position.y, 2.0f}, {0, 0, 1}};
        m->text = strdup("key0");
        m->position = {1, 2, 3};
        m->intTableA[5] = 42;
        // One corner of one face carries 0.5. The result is summed over the faces below, so the
        // check does not depend on their order after the weld.
        faceSetCornerUv(m->faces[0], 0, {0.5f, 0.5f});
        MeshPtr w = own(roots ? meshWeldVerticesRoots(m.get(), 0.01f, 0.01f) : meshWeldVerticesKeepFaces(m.get(), 0.01f, 0.01f));
        ASSERT_EQ(w->vertexCount, 5);
        ASSERT_EQ(w->morphKeyCount, 1);
        for (int32_t i = 0; i < 5; ++i)
            EXPECT_EQ(w->morphKeys[0][i].position.z, 2.0f);
        EXPECT_STREQ(w->text, "key0");
        EXPECT_EQ(m->text, nullptr);
        EXPECT_EQ(w->position.y, 2.0f);
        EXPECT_EQ(w->intTableA[5], 42);
        // Roots zero the corner block; keep faces carries it.
        float corner = 0.0f;
        for (int32_t i = 0; i < w->faceCount; ++i)
            corner += faceCornerUv(w->faces[i], 0).x;
        EXPECT_EQ(corner, roots ? 0.0f : 0.5f);
    }
}

// Face 0 collapses to two points (vertices 0 and 1 coincide), face 1 to one point, face 2 stays.
MeshPtr collapsingFaces()
{
    return makeMesh({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {5, 5, 5}, {5, 5, 5}, {5, 5, 5}, {0, 2, 0}, {2, 2, 0}, {2, 3, 0}},
                    {0, 1, 2, 3, 4, 5, 6, 7, 8});
}

TEST(VertexWeld, CollapsedFacesPerVariant)
{
    struct Case {
        std::string name;
        std::function<MeshObject*(MeshObject*)> weld;
        int32_t faces;
    };
    // The last number in a row is the count of faces expected to survive. Face 0 keeps two
    // distinct points and face 1 a single one; four welds drop both, the grid weld drops one of
    // them and the keep-faces weld drops none.
    const std::vector<Case> cases = {
        {"scaled", [](MeshObject* m) { return meshWeldVerticesScaled(m, 1.0f); }, 1},
        {"scaled uv2", [](MeshObject* m) { return meshWeldVerticesScaledUv2(m, 1.0f); }, 1},
        {"roots", [](MeshObject* m) { return meshWeldVerticesRoots(m, 0.01f, 0.01f); }, 1},
        {"vertices", [](MeshObject* m) { return meshWeldVertices(m, 0.01f, 0.01f); }, 1},
        {"keep faces", [](MeshObject* m) { return meshWeldVerticesKeepFaces(m, 0.01f, 0.01f); }, 3},
        {"grid", [](MeshObject* m) { return meshWeldVerticesGrid(m, 0.001f); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshPtr m = collapsingFaces();
        MeshPtr w = own(c.weld(m.get()));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->faceCount, c.faces);
        // Dropped faces do not take their vertices along: the nine vertices lie at six distinct
        // positions, and (5, 5, 5) is counted even where face 1, its one user, is gone.
        EXPECT_EQ(w->vertexCount, 6);
    }
    // Nothing left: null from the welds that promise it.
    MeshPtr m = makeMesh({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {0, 1, 2});
    EXPECT_EQ(own(meshWeldVertices(m.get(), 0.01f, 0.01f)).get(), nullptr);
}

TEST(VertexWeld, GridCellsTruncateTowardZero)
{
    // 0.0005 and -0.0005 share the doubled cell around 0; 0.0015 is the next cell.
    MeshPtr m = makeMesh({{0.0005f, 0, 0}, {-0.0005f, 0, 0}, {0.0015f, 0, 0}, {0, 1, 0}, {0, 1, 0.5f}},
                         {0, 3, 4, 1, 3, 4, 2, 3, 4});
    m->vertices[1].uv = {7, 7};
    MeshPtr w = own(meshWeldVerticesGrid(m.get(), 0.001f));
    EXPECT_EQ(w->vertexCount, 4);
    ASSERT_EQ(w->faceCount, 3);
    EXPECT_EQ(w->faces[1].v0, 0); // vertex 1 became vertex 0, the first of its cell
    EXPECT_EQ(w->vertices[0].uv.x, 0.0f);
    for (int16_t i = 0; i < 3; ++i)
        EXPECT_EQ(w->faces[i].mark, i);
    // Normals are carried, not recomputed.
    m = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    m->vertices[0].normal = {3, 4, 5};
    EXPECT_EQ(own(meshWeldVerticesGrid(m.get(), 0.001f))->vertices[0].normal.y, 4.0f);
    // A cell size that gives no finite grid merges only equal positions.
    m = collapsingFaces();
    EXPECT_EQ(own(meshWeldVerticesGrid(m.get(), 0.0f))->vertexCount, 6);
}

TEST(VertexWeld, MarkedWeldDropsNanFacesAndWeldsOnlyMarkedFaces)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Vertex 3 lies 0.0001 from vertex 0, vertex 5 is not a number and vertex 6 repeats vertex 0.
    // Of the nine vertices the NaN one and the merged vertex 3 go, which leaves 7.
    MeshPtr m = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1e-4f, 0, 0}, {1, 1, 0}, {nan, 0, 0}, {0, 0, 0}, {3, 0, 0}, {3, 1, 0}},
                         {0, 1, 2, 3, 4, 2, 5, 1, 2, 6, 7, 8});
    m->vertices[4].uv = {nan, 0.5f};
    m->rotation.y = nan;
    m->faces[1].mark = 1; // only face 1's vertices seek: vertex 3 joins 0, vertex 6 stays
    // A preset that must be overwritten: this weld numbers origin0 itself, and with face 2
    // dropped, face 3 counts as 2. The plain weld at the end of the test leaves its 77 in place.
    m->faces[3].origin0 = 77;
    MeshPtr w = own(meshWeldMarkedVertices(m.get(), 0.001f, 0.01f, 0));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->faceCount, 3);
    EXPECT_EQ(m->rotation.y, 0.0f);
    EXPECT_EQ(w->vertexCount, 7);
    std::set<int32_t> origins;
    for (int32_t i = 0; i < w->faceCount; ++i)
        origins.insert(w->faces[i].origin0);
    EXPECT_EQ(origins, (std::set<int32_t>{0, 1, 2})); // source indices after the NaN face left
    bool zeroed = false;
    for (int32_t i = 0; i < w->vertexCount; ++i)
        zeroed = zeroed || (w->vertices[i].uv.x == 0.0f && w->vertices[i].uv.y == 0.5f);
    EXPECT_TRUE(zeroed);
    MeshPtr again = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    again->faces[0].origin0 = 77;
    EXPECT_EQ(own(meshWeldVertices(again.get(), 0.001f, 0.01f))->faces[0].origin0, 77);
}

TEST(VertexWeld, CornerSplitAddsOneVertexPerDifferingCornerAndExtendsMorphKeys)
{
    for (const bool differ : {false, true}) {
        SCOPED_TRACE(differ);
        MeshPtr quad = makeQuad();
        quad->morphKeyCount = 1;
        quad->morphKeys[0] = new MorphKeyEntry[4];
        for (int i = 0; i < 4; ++i)
            quad->morphKeys[0][i] = {{float(i), 0, 0}, {0, 0, 1}};
        const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const int32_t corners[2][3] = {{0, 1, 2}, {0, 2, 3}};
        for (int f = 0; f < 2; ++f)
            for (int k = 0; k < 3; ++k)
                faceSetCornerUv(quad->faces[f], k, uv[corners[f][k]]);
        if (differ)
            faceSetCornerUv(quad->faces[1], 1, {0.5f, 0.5f}); // the shared corner 2, seen from face 1
        meshSplitVerticesByCornerUV(quad.get());
        // With matching corners no vertex is added. Otherwise face 1 gets a copy of vertex 2 as
        // vertex 4, with the same position and morph key but its own coordinates, while vertex 2
        // keeps those of face 0.
        ASSERT_EQ(quad->vertexCount, differ ? 5 : 4);
        EXPECT_EQ(quad->vertices[2].uv.x, 1.0f);
        if (differ) {
            EXPECT_EQ(quad->faces[1].v1, 4);
            EXPECT_EQ(quad->vertices[4].uv.x, 0.5f);
            EXPECT_EQ(quad->vertices[4].position.x, 1.0f);
            EXPECT_EQ(quad->morphKeys[0][4].position.x, 2.0f);
            EXPECT_EQ(quad->faces[1].p1, &quad->vertices[4]);
        }
    }
    // More than sixteen uses of one vertex with sixteen different coordinates: the arrays grow.
    std::vector<Vec3> p = {{0, 0, 0}};
    std::vector<int32_t> idx;
    for (int i = 0; i < 40; ++i) {
        p.push_back({std::cos(i * 0.157f), std::sin(i * 0.157f), 0});
        p.push_back({std::cos(i * 0.157f + 0.1f), std::sin(i * 0.157f + 0.1f), 0});
        idx.insert(idx.end(), {0, int32_t(p.size()) - 2, int32_t(p.size()) - 1});
    }
    // Each face has two rim vertices of its own, so only the centre is shared: 1 + 80 = 81
    // vertices before the split. One of the 40 coordinates stays with the centre and each of the
    // other 39 adds a vertex.
    MeshPtr fan = makeMesh(p, idx);
    for (int i = 0; i < 40; ++i)
        faceSetCornerUv(fan->faces[i], 0, {float(i), 0});
    meshSplitVerticesByCornerUV(fan.get());
    EXPECT_EQ(fan->vertexCount, 81 + 39);
}

// Random meshes of tight clusters (planted twins) far apart from each other; some twins differ in
// their texture coordinates (seams). Every window weld must merge exactly the clusters that a
// brute-force comparison of all pairs merges.
struct Cloud {
    // The three vertex lists run in parallel; indices holds three entries per face.
    std::vector<Vec3> positions;
    std::vector<Vec2> uvs;
    std::vector<Vec2> uv2s;
    std::vector<int32_t> indices;
};

Cloud plantedCloud(std::mt19937& rng, int32_t bases)
{
    // Twins of one base differ by at most 0.0006 per axis, about 0.00104 in space, which is below
    // the smallest weld distance tested, 0.002. Positions within a cluster thus pass, and the
    // coordinates decide.
    std::uniform_real_distribution<float> coord(-10.0f, 10.0f), unit(0.0f, 1.0f), jitter(-3e-4f, 3e-4f);
    Cloud c;
    std::vector<Vec3> base;
    while (int32_t(base.size()) < bases) {
        const Vec3 p = {coord(rng), coord(rng), coord(rng)};
        bool far = true;
        // Bases must differ by more than 0.05 on at least one axis. Jitter can take off 0.0006 at
        // most, so points of two clusters never come within reach of a weld.
        for (const Vec3& q : base)
            far = far && (std::fabs(p.x - q.x) > 0.05f || std::fabs(p.y - q.y) > 0.05f || std::fabs(p.z - q.z) > 0.05f);
        if (far)
            base.push_back(p);
    }
    for (const Vec3& b : base) {
        const Vec2 uv = {unit(rng), unit(rng)}, uv2 = {unit(rng), unit(rng)};
        const int twins = int(rng() % 4);
        for (int t = 0; t <= twins; ++t) {
            c.positions.push_back({b.x + jitter(rng), b.y + jitter(rng), b.z + jitter(rng)});
            // On average one point in five gets its u moved by 0.5 and another one in five its
            // second v, which matters to the uv2 weld alone.
            const uint32_t kind = rng() % 5;
            c.uvs.push_back(kind == 0 ? Vec2{uv.x + 0.5f, uv.y} : uv); // a seam
            c.uv2s.push_back(kind == 1 ? Vec2{uv2.x, uv2.y + 0.5f} : uv2);
        }
    }
    // Shuffle, so twins are not neighbours in index order.
    std::vector<size_t> order(c.positions.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::shuffle(order.begin(), order.end(), rng);
    Cloud s;
    for (size_t i : order) {
        s.positions.push_back(c.positions[i]);
        s.uvs.push_back(c.uvs[i]);
        s.uv2s.push_back(c.uv2s[i]);
    }
    const int32_t n = int32_t(s.positions.size());
    // As many faces as vertices, with corners drawn at random. A face may name one vertex twice or
    // two twins, which gives the face counts below something to drop.
    for (int32_t f = 0; f < n; ++f)
        s.indices.insert(s.indices.end(), {int32_t(rng() % uint32_t(n)), int32_t(rng() % uint32_t(n)), int32_t(rng() % uint32_t(n))});
    return s;
}

MeshPtr cloudMesh(const Cloud& c)
{
    MeshPtr m = makeMesh(c.positions, c.indices);
    for (int32_t i = 0; i < m->vertexCount; ++i) {
        m->vertices[i].uv = c.uvs[size_t(i)];
        // The second coordinate pair shares the eight bytes of blendIndices, so it is copied in as
        // raw bytes here and read back the same way in second.
        std::memcpy(m->vertices[i].blendIndices, &c.uv2s[size_t(i)], 8);
        m->vertices[i].colour.x = float(i); // identity through the sort
    }
    return m;
}

using PairTest = std::function<bool(const MeshVertex&, const MeshVertex&)>;

// Clusters of the brute-force weld, as a label per original vertex id.
std::vector<int32_t> bruteForceGroups(const MeshObject* m, const PairTest& passes)
{
    const int32_t n = m->vertexCount;
    std::vector<int32_t> parent(static_cast<size_t>(n));
    std::iota(parent.begin(), parent.end(), 0);
    // Finds the root of a set and points the visited vertices straight at it. Groups are chains:
    // if a passes with b and b with c, the three share a root even when a and c would fail.
    std::function<int32_t(int32_t)> find = [&](int32_t i) { return parent[size_t(i)] == i ? i : parent[size_t(i)] = find(parent[size_t(i)]); };
    // Every pair is compared except those more than 0.01 apart in x, which no tolerance here admits.
    std::vector<int32_t> byX(static_cast<size_t>(n));
    std::iota(byX.begin(), byX.end(), 0);
    std::sort(byX.begin(), byX.end(), [m](int32_t a, int32_t b) { return m->vertices[a].position.x < m->vertices[b].position.x; });
    for (size_t a = 0; a < byX.size(); ++a)
        for (size_t b = a + 1; b < byX.size(); ++b) {
            const MeshVertex& va = m->vertices[byX[a]];
            const MeshVertex& vb = m->vertices[byX[b]];
            if (vb.position.x - va.position.x > 0.01f)
                break;
            if (passes(va, vb))
                parent[size_t(find(byX[a]))] = find(byX[b]);
        }
    std::vector<int32_t> label(static_cast<size_t>(n));
    // Labels are stored under the original number kept in colour.x, so they can be compared with
    // weldGroups after the weld has reordered the vertices.
    for (int32_t i = 0; i < n; ++i)
        label[size_t(m->vertices[i].colour.x)] = find(i);
    return label;
}

// The same partition, read from the roots and result indices the weld left in the source.
std::vector<int32_t> weldGroups(const MeshObject* m)
{
    std::vector<int32_t> label(size_t(m->vertexCount));
    for (int32_t i = 0; i < m->vertexCount; ++i) {
        const MeshVertex& v = m->vertices[i];
        // A negative root means the vertex is itself a root and its aux is the result index.
        // Otherwise aux2 points to the root in the current order, for instance 5 leads to
        // vertices[5].aux.
        const int32_t root = int32_t(v.aux2);
        label[size_t(v.colour.x)] = root < 0 ? v.aux : m->vertices[root].aux;
    }
    return label;
}

bool samePartition(const std::vector<int32_t>& a, const std::vector<int32_t>& b)
{
    // Labels may differ as long as they pair up one to one, so both directions are mapped. {0, 0,
    // 1} matches {5, 5, 7}; against {5, 5, 5} the third entry fails because 5 already belongs to
    // 0.
    std::map<int32_t, int32_t> fwd, back;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto [f, addedF] = fwd.try_emplace(a[i], b[i]);
        const auto [g, addedG] = back.try_emplace(b[i], a[i]);
        if (f->second != b[i] || g->second != a[i])
            return false;
    }
    return true;
}

float dist2(const Vec3& a, const Vec3& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
}
float uvDist2(const Vec2& a, const Vec2& b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }
Vec2 second(const MeshVertex& v)
{
    Vec2 s;
    std::memcpy(&s, v.blendIndices, 8);
    return s;
}

TEST(VertexWeld, WindowWeldsMergeExactlyTheBruteForceClusters)
{
    struct Variant {
        std::string name;
        std::function<MeshObject*(MeshObject*)> weld;
        PairTest passes;
        bool keepsFaces;
    };
    const float fine = tolFine(), medium = tolMedium();
    // The pair tests compare squared distances: 4e-6 is 0.002 squared and 1e-4 is 0.01 squared,
    // while tolFine and tolMedium are used as squares already. A negative coordinate tolerance is
    // expected to switch the coordinate test off.
    const std::vector<Variant> variants = {
        {"scaled", [](MeshObject* m) { return meshWeldVerticesScaled(m, 1.0f); },
         [=](const MeshVertex& a, const MeshVertex& b) { return dist2(a.position, b.position) < fine && uvDist2(a.uv, b.uv) < medium; }, false},
        {"scaled uv2", [](MeshObject* m) { return meshWeldVerticesScaledUv2(m, 1.0f); },
         [=](const MeshVertex& a, const MeshVertex& b) {
             return dist2(a.position, b.position) < fine && uvDist2(a.uv, b.uv) < medium && uvDist2(second(a), second(b)) < medium;
         }, false},
        {"roots", [](MeshObject* m) { return meshWeldVerticesRoots(m, 0.002f, 0.01f); },
         [](const MeshVertex& a, const MeshVertex& b) { return dist2(a.position, b.position) < 4e-6f && uvDist2(a.uv, b.uv) < 1e-4f; }, false},
        {"keep faces", [](MeshObject* m) { return meshWeldVerticesKeepFaces(m, 0.002f, 0.01f); },
         [](const MeshVertex& a, const MeshVertex& b) { return dist2(a.position, b.position) < 4e-6f && uvDist2(a.uv, b.uv) < 1e-4f; }, true},
        {"keep faces, any uv", [](MeshObject* m) { return meshWeldVerticesKeepFaces(m, 0.002f, -1.0f); },
         [](const MeshVertex& a, const MeshVertex& b) { return dist2(a.position, b.position) < 4e-6f; }, true},
    };
    std::mt19937 rng(99);
    for (const int32_t bases : {120, 400, 1200}) {
        const Cloud cloud = plantedCloud(rng, bases);
        for (const Variant& v : variants) {
            SCOPED_TRACE(v.name + " over " + std::to_string(cloud.positions.size()) + " vertices");
            MeshPtr m = cloudMesh(cloud);
            const std::vector<int32_t> expected = bruteForceGroups(m.get(), v.passes);
            MeshPtr w = own(v.weld(m.get()));
            EXPECT_TRUE(samePartition(expected, weldGroups(m.get())));
            EXPECT_EQ(w->vertexCount, int32_t(std::set<int32_t>(expected.begin(), expected.end()).size()));
            int32_t faces = 0;
            for (size_t f = 0; f < cloud.indices.size(); f += 3) {
                const int32_t a = expected[size_t(cloud.indices[f])], b = expected[size_t(cloud.indices[f + 1])],
                              c = expected[size_t(cloud.indices[f + 2])];
                // A face whose corners fall into groups 4, 4 and 9 counts for the variants that
                // keep faces and for no other.
                faces += (v.keepsFaces || (a != b && b != c && a != c)) ? 1 : 0;
            }
            EXPECT_EQ(w->faceCount, faces);
        }
    }
}

} // namespace
