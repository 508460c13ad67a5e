#include "mesh/topology/coplanar_simplify.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "mesh/mesh_normals.h"
#include "mesh/tolerances.h"
#include "mesh/topology/vertex_weld.h"
#include "mesh_fixtures.h"

namespace {


Vec3 faceCross(const MeshObject* m, const MeshFace& f)
{
    const Vec3 a = m->vertices[f.v0].position, b = m->vertices[f.v1].position, c = m->vertices[f.v2].position;
    Vec3 r;
    vec3Cross(r, Vec3{b.x - a.x, b.y - a.y, b.z - a.z}, Vec3{c.x - a.x, c.y - a.y, c.z - a.z});
    return r;
}

double signedVolume(const MeshObject* m)
{
    double s = 0;
    for (int32_t i = 0; i < m->faceCount; ++i) {
        const MeshFace& f = m->faces[i];
        const Vec3 a = m->vertices[f.v0].position;
        s += vec3Dot(a, faceCross(m, f)) / 6;
    }
    return s;
}

// A flat grid of n x n unit quads in the xy plane, shared vertices, optionally with the quads split
// from a centre vertex.
MeshPtr flatGrid(int32_t n)
{
    std::vector<Vec3> p;
    std::vector<int32_t> idx;
    for (int32_t y = 0; y <= n; ++y)
        for (int32_t x = 0; x <= n; ++x)
            p.push_back({float(x), float(y), 0});
    auto at = [n](int32_t x, int32_t y) { return y * (n + 1) + x; };
    for (int32_t y = 0; y < n; ++y)
        for (int32_t x = 0; x < n; ++x) {
            const int32_t a = at(x, y), b = at(x, y + 1), c = at(x + 1, y + 1), d = at(x + 1, y);
            idx.insert(idx.end(), {a, b, c, a, c, d});
        }
    return makeMesh(p, idx);
}

MeshPtr fanSquare()
{
    return makeMesh({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0.5f, 0.5f, 0}}, {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4});
}

// A square frame: outer 0..3 and inner 4..7, eight faces.
MeshPtr frame()
{
    return makeMesh({{0, 0, 0}, {0, 3, 0}, {3, 3, 0}, {3, 0, 0}, {1, 1, 0}, {1, 2, 0}, {2, 2, 0}, {2, 1, 0}},
                    {0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7});
}

void clearTags(MeshObject* m)
{
    for (int32_t i = 0; i < m->faceCount; ++i)
        m->faces[i].tag = 0;
}

void expectSameAreaAndFacing(const MeshObject* before, const MeshObject* after, const char* what)
{
    EXPECT_NEAR(surfaceArea(after), surfaceArea(before), 1e-4 * surfaceArea(before)) << what;
    EXPECT_NEAR(signedVolume(after), signedVolume(before), 1e-4 + 1e-4 * std::fabs(signedVolume(before))) << what;
}

TEST(CoplanarSimplify, FanSquareAndGridsBecomeTwoTriangles)
{
    struct Case {
        const char* name;
        MeshPtr mesh;
    };
    std::vector<Case> cases;
    cases.push_back({"fan", fanSquare()});
    cases.push_back({"16x16 grid", flatGrid(16)});
    for (Case& c : cases) {
        std::strcpy(c.mesh->name, "floor");
        c.mesh->packWordB = 4;
        MeshPtr whole = own(meshSimplifyCoplanar(c.mesh.get()));
        clearTags(c.mesh.get()); // the whole-mesh pass left region numbers there
        MeshPtr byTag = own(meshSimplifyCoplanarByTag(c.mesh.get(), 1, 0));
        ASSERT_NE(byTag, nullptr) << c.name;
        for (MeshObject* r : {whole.get(), byTag.get()}) {
            EXPECT_STREQ(r->name, "floor");
            EXPECT_EQ(r->packWordB, 4);
            expectSameAreaAndFacing(c.mesh.get(), r, c.name);
        }
        EXPECT_EQ(byTag->faceCount, 2) << c.name;
        EXPECT_EQ(byTag->vertexCount, 4) << c.name;
        if (std::string(c.name) == "fan") {
            EXPECT_EQ(whole->faceCount, 2);
        }
    }
}

TEST(CoplanarSimplify, BorderMidpointsGoUnderByTagAndStayUnderWholeMesh)
{
    MeshPtr grid = flatGrid(2);
    MeshPtr byTag = own(meshSimplifyCoplanarByTag(grid.get(), 1, 0));
    EXPECT_EQ(byTag->faceCount, 2);
    MeshPtr whole = own(meshSimplifyCoplanar(grid.get()));
    EXPECT_EQ(whole->vertexCount, 8); // all eight border points
    EXPECT_EQ(whole->faceCount, 6);
    expectSameAreaAndFacing(grid.get(), whole.get(), "whole");
}

TEST(CoplanarSimplify, FrameKeepsItsHoleAndCubeKeepsItsVolume)
{
    MeshPtr fr = frame();
    for (int pass = 0; pass < 2; ++pass) {
        clearTags(fr.get());
        MeshPtr r = own(pass == 0 ? meshSimplifyCoplanar(fr.get()) : meshSimplifyCoplanarByTag(fr.get(), 1, 0));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->faceCount, 8);
        expectSameAreaAndFacing(fr.get(), r.get(), "frame");
    }
    MeshPtr cube = own(meshWeldVerticesScaled(makeCube24(2.0f).get(), 1.0f));
    ASSERT_EQ(cube->vertexCount, 8);
    MeshPtr whole = own(meshSimplifyCoplanar(cube.get()));
    EXPECT_EQ(whole->faceCount, 12);
    expectSameAreaAndFacing(cube.get(), whole.get(), "cube whole");
    clearTags(cube.get());
    MeshPtr byTag = own(meshSimplifyCoplanarByTag(cube.get(), 1, 0));
    EXPECT_EQ(byTag->faceCount, 12);
    expectSameAreaAndFacing(cube.get(), byTag.get(), "cube by tag");
}

TEST(CoplanarSimplify, FacesOutsideTheTagRangeAreDropped)
{
    MeshPtr grid = flatGrid(2);
    for (int32_t i = 0; i < grid->faceCount; ++i)
        grid->faces[i].tag = i < 4 ? 0 : 1;
    MeshPtr one = own(meshSimplifyCoplanarByTag(grid.get(), 1, 0));
    EXPECT_NEAR(surfaceArea(one.get()), 2.0, 1e-5);
    for (int32_t i = 0; i < one->faceCount; ++i)
        EXPECT_EQ(one->faces[i].tag, 0);
    for (int32_t i = 0; i < grid->faceCount; ++i)
        grid->faces[i].tag = i < 4 ? 0 : 1;
    MeshPtr two = own(meshSimplifyCoplanarByTag(grid.get(), 2, 0));
    EXPECT_NEAR(surfaceArea(two.get()), 4.0, 1e-5);
    MeshPtr none = own(meshSimplifyCoplanarByTag(grid.get(), 0, 0));
    EXPECT_EQ(none->faceCount, 0);
}

TEST(CoplanarSimplify, HoleTouchingItsOuterBoundaryFailsByTagAndKeepsFacesWhole)
{
    // Scattered half-cells of a 4 x 4 grid: one region whose hole (7, 8, 13) touches its outer
    // boundary at vertex 7; the bridged outline touches itself and the fan turns against the region.
    std::vector<Vec3> p;
    for (int32_t y = 0; y <= 4; ++y)
        for (int32_t x = 0; x <= 4; ++x)
            p.push_back({float(x), float(y), 0});
    MeshPtr m = makeMesh(p, {0, 6, 1, 1, 6, 2, 6, 7, 2, 2, 7, 8, 2, 8, 3, 3, 8, 4, 8, 9, 4, 11, 12, 7,
                             7, 12, 13, 8, 13, 14, 8, 14, 9, 15, 16, 11, 12, 18, 13, 13, 18, 14, 20, 21, 16, 21, 22, 17});
    EXPECT_EQ(meshSimplifyCoplanarByTag(m.get(), 1, 0), nullptr);
    MeshPtr whole = own(meshSimplifyCoplanar(m.get()));
    expectSameAreaAndFacing(m.get(), whole.get(), "whole");
    MeshPtr repeated = own(meshSimplifyRepeated(m.get())); // falls back to the welded mesh
    EXPECT_EQ(repeated->faceCount, m->faceCount);
    expectSameAreaAndFacing(m.get(), repeated.get(), "repeated");
}

TEST(CoplanarSimplify, HoleThatCannotBeBridgedIsNotCovered)
{
    // A 5 x 5 grid with scattered half-cells: one region holds two triangle holes, (8, 9, 15) and
    // (21, 15, 22), that share vertex 15 and touch the outer boundary at 22. Once the first is
    // bridged at 15 and 22, no vertex of the second may carry a bridge, so the triangulation drops it.
    std::vector<Vec3> p;
    for (int32_t y = 0; y <= 5; ++y)
        for (int32_t x = 0; x <= 5; ++x)
            p.push_back({float(x), float(y), 0});
    MeshPtr m = makeMesh(p, {0, 6, 1, 1, 7, 2, 7, 8, 2, 2, 8, 3, 8, 9, 3, 3, 9, 4, 9, 10, 4, 4, 10, 5,
                             10, 11, 5, 6, 12, 13, 7, 13, 8, 13, 14, 8, 8, 14, 15, 9, 15, 16, 9, 16, 10, 10, 16, 11,
                             16, 17, 11, 18, 19, 13, 13, 19, 20, 13, 20, 14, 14, 20, 21, 14, 21, 15, 15, 22, 16,
                             16, 22, 17, 18, 25, 19, 19, 26, 20, 20, 26, 27, 20, 27, 21, 21, 27, 28, 21, 28, 22,
                             28, 29, 23, 24, 30, 25, 30, 31, 25, 25, 32, 26, 26, 33, 27, 27, 33, 34, 28, 35, 29});
    MeshPtr whole = own(meshSimplifyCoplanar(m.get()));
    expectSameAreaAndFacing(m.get(), whole.get(), "whole");
    clearTags(m.get());
    EXPECT_EQ(meshSimplifyCoplanarByTag(m.get(), 1, 0), nullptr);
}

TEST(CoplanarSimplify, ScatteredGridsKeepTheirArea)
{
    // Random half-cells of small grids: regions with holes, holes touching each other and their
    // outer boundary, regions touching at vertices. The whole-mesh simplifier always keeps the area;
    // the per-tag one keeps it or fails, and the repeated driver then keeps the welded faces.
    std::mt19937 rng(7);
    int32_t failures = 0;
    for (int trial = 0; trial < 400; ++trial) {
        const int32_t n = 2 + int32_t(rng() % 4);
        std::vector<Vec3> p;
        for (int32_t y = 0; y <= n; ++y)
            for (int32_t x = 0; x <= n; ++x)
                p.push_back({float(x), float(y), 0});
        std::vector<int32_t> idx;
        for (int32_t y = 0; y < n; ++y)
            for (int32_t x = 0; x < n; ++x) {
                const int32_t a = y * (n + 1) + x, b = a + n + 1, c = b + 1, d = a + 1;
                const bool diagonal = rng() % 2 != 0;
                if (rng() % 3 != 0)
                    idx.insert(idx.end(), {a, b, diagonal ? c : d});
                if (rng() % 3 != 0)
                    idx.insert(idx.end(), diagonal ? std::initializer_list<int32_t>{a, c, d} : std::initializer_list<int32_t>{b, c, d});
            }
        MeshPtr m = makeMesh(p, idx);
        const double before = surfaceArea(m.get());
        MeshPtr whole = own(meshSimplifyCoplanar(m.get()));
        ASSERT_NEAR(surfaceArea(whole.get()), before, 1e-4) << "trial " << trial;
        clearTags(m.get());
        MeshPtr byTag = own(meshSimplifyCoplanarByTag(m.get(), 1, 0));
        if (byTag == nullptr)
            ++failures;
        else
            ASSERT_NEAR(surfaceArea(byTag.get()), before, 1e-4) << "trial " << trial;
        MeshPtr repeated = own(meshSimplifyRepeated(m.get()));
        ASSERT_NEAR(surfaceArea(repeated.get()), before, 1e-4) << "trial " << trial;
        ASSERT_LE(repeated->faceCount, int32_t(idx.size() / 3));
    }
    EXPECT_LT(failures, 40);
}

TEST(CoplanarSimplify, OpenWalksStopAfter250Steps)
{
    // A strip of 150 quads: 302 boundary edges.
    std::vector<Vec3> p;
    std::vector<int32_t> idx;
    for (int32_t x = 0; x <= 150; ++x) {
        p.push_back({float(x), 0, 0});
        p.push_back({float(x), 1, 0});
    }
    for (int32_t x = 0; x < 150; ++x)
        idx.insert(idx.end(), {2 * x, 2 * x + 1, 2 * x + 3, 2 * x, 2 * x + 3, 2 * x + 2});
    MeshPtr strip = makeMesh(p, idx);
    PairList12 pairs;
    pairList12Alloc(pairs, 6 * strip->faceCount);
    for (int32_t i = 0; i < strip->faceCount; ++i) {
        const MeshFace& f = strip->faces[i];
        pairList12Toggle(pairs, f.v0, f.v1);
        pairList12Toggle(pairs, f.v1, f.v2);
        pairList12Toggle(pairs, f.v2, f.v0);
    }
    ASSERT_EQ(pairs.count, 302);
    std::vector<IntList> outlines;
    EXPECT_TRUE(meshWalkBoundaryOpen(pairs, outlines));
    // The first walk stops after 250 steps; the edges left start further outlines, each edge's first
    // vertex taken once.
    ASSERT_GE(outlines.size(), 2u);
    EXPECT_EQ(outlines[0].count, 251);
    int32_t points = 0;
    for (IntList& o : outlines) {
        EXPECT_LE(o.count, 251);
        points += o.count;
        listFreeAllNodes(o);
    }
    EXPECT_EQ(points, 302);
    // The pieces do not bound the strip: it keeps its own faces (and its area).
    MeshPtr whole = own(meshSimplifyCoplanar(strip.get()));
    EXPECT_EQ(whole->faceCount, strip->faceCount);
    expectSameAreaAndFacing(strip.get(), whole.get(), "strip");
}

TEST(CoplanarSimplify, ClosedWalkTakesTheSmallestTurnWhereTheBoundaryTouchesItself)
{
    // Two squares touching at vertex 2: the boundary passes vertex 2 twice.
    MeshPtr bow = makeMesh({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {1, 2, 0}, {2, 2, 0}, {2, 1, 0}},
                           {0, 1, 2, 0, 2, 3, 2, 4, 5, 2, 5, 6});
    PairList12 pairs;
    pairList12Alloc(pairs, 12);
    for (int32_t i = 0; i < bow->faceCount; ++i) {
        const MeshFace& f = bow->faces[i];
        pairList12Toggle(pairs, f.v0, f.v1);
        pairList12Toggle(pairs, f.v1, f.v2);
        pairList12Toggle(pairs, f.v2, f.v0);
    }
    std::vector<IntList> outlines;
    meshWalkBoundaryClosed(pairs, bow->vertices, bow->faces[0].normal, outlines);
    int32_t points = 0;
    for (IntList& o : outlines) {
        points += o.count;
        listFreeAllNodes(o);
    }
    EXPECT_EQ(points, 8); // every boundary edge walked once, whichever way the walk split
    for (int32_t i = 0; i < pairs.count; ++i)
        EXPECT_EQ(pairs.items[i].flag, 1);
    MeshPtr r = own(meshSimplifyCoplanarByTag(bow.get(), 1, 0));
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(surfaceArea(r.get()), 2.0, 1e-5);
}

TEST(CoplanarSimplify, CleanOutline)
{
    struct Case {
        std::vector<Vec3> points;
        std::vector<int32_t> kept;
    };
    const std::vector<Case> cases = {
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}, {0, 2, 3, 4}},
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {}},
        {{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {1, 2, 3}},
        {{{0, 0, 0}, {1, 0, 0}}, {0, 1}}, // fewer than 3: untouched
    };
    for (const Case& c : cases) {
        std::vector<MeshVertex> v(c.points.size());
        IntList o{};
        for (size_t i = 0; i < c.points.size(); ++i) {
            v[i].position = c.points[i];
            intListAppend(o, int32_t(i));
        }
        meshCleanOutline(o, v.data());
        std::vector<int32_t> got;
        for (IntListNode* n = o.first; n != nullptr; n = n->next)
            got.push_back(n->value);
        EXPECT_EQ(got, c.kept);
        EXPECT_EQ(o.count, int32_t(got.size()));
        listFreeAllNodes(o);
    }
}

TEST(CoplanarSimplify, RepeatedDriversNeverRaiseTheFaceCount)
{
    MeshPtr grid = flatGrid(4);
    // Split the grid's vertices so the weld has work: every face gets its own corners.
    std::vector<Vec3> p;
    std::vector<int32_t> idx;
    for (int32_t i = 0; i < grid->faceCount; ++i)
        for (int32_t v : {grid->faces[i].v0, grid->faces[i].v1, grid->faces[i].v2}) {
            idx.push_back(int32_t(p.size()));
            p.push_back(grid->vertices[v].position);
        }
    MeshPtr loose = makeMesh(p, idx);
    loose->packWordB = 11;
    MeshPtr r = own(meshSimplifyRepeated(loose.get()));
    EXPECT_EQ(r->faceCount, 2);
    EXPECT_EQ(r->packWordB, 11);
    EXPECT_NEAR(surfaceArea(r.get()), 16.0, 1e-4);

    std::vector<MeshPtr> shapes;
    shapes.push_back(makeCube24());
    shapes.push_back(frame());
    shapes.push_back(makeTetrahedron());
    for (MeshPtr& m : shapes) {
        MeshPtr once = own(meshSimplifyRepeated(m.get()));
        EXPECT_LE(once->faceCount, m->faceCount);
        expectSameAreaAndFacing(m.get(), once.get(), "repeated");
    }

    MeshPtr empty = makeMesh({}, {});
    std::strcpy(empty->name, "nothing");
    MeshPtr e = own(meshSimplifyRepeated(empty.get()));
    EXPECT_EQ(e->faceCount, 0);
    EXPECT_STREQ(e->name, "nothing");
}

TEST(CoplanarSimplify, KeepPartsWeldsInsideEachPartOnly)
{
    // Two unit squares folded along the edge x = 1 (one flat, one upright), parts 1 and 2, each
    // split into four fan triangles.
    MeshPtr m = makeMesh({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0.5f, 0.5f, 0}, {1, 1, 1}, {1, 0, 1},
                          {1, 0.5f, 0.5f}},
                         {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4, 3, 2, 7, 2, 5, 7, 5, 6, 7, 6, 3, 7});
    for (int32_t i = 0; i < m->faceCount; ++i)
        m->faces[i].origin0 = i < 4 ? 1 : 2;
    MeshPtr r = own(meshSimplifyRepeatedKeepParts(m.get()));
    EXPECT_EQ(r->faceCount, 4);
    EXPECT_EQ(r->vertexCount, 8); // the fold's corners stay once per part, at one position
    EXPECT_NEAR(surfaceArea(r.get()), 2.0, 1e-5);
    for (int32_t i = 0; i < r->faceCount; ++i)
        EXPECT_EQ(r->faces[i].tag, r->faces[i].origin0);
}

// Vertices as (x, y, z, u, v) rows, faces with tags.
MeshPtr keyed(const std::vector<std::array<float, 5>>& rows, const std::vector<int32_t>& idx,
              const std::vector<int32_t>& tags)
{
    std::vector<Vec3> p;
    for (const auto& r : rows)
        p.push_back({r[0], r[1], r[2]});
    MeshPtr m = makeMesh(p, idx);
    for (size_t i = 0; i < rows.size(); ++i)
        m->vertices[i].uv = {rows[i][3], rows[i][4]};
    for (size_t i = 0; i < tags.size(); ++i)
        m->faces[i].tag = tags[i];
    return m;
}

TEST(WeldByKey, EdgeCases)
{
    // Faces (0,1,2) and (3,4,5); vertex 3 lies on vertex 2.
    const std::vector<int32_t> twoFaces = {0, 1, 2, 3, 4, 5};
    auto rows = [](float dx) {
        return std::vector<std::array<float, 5>>{{0, 0, 0, 0, 0}, {0, 8, 0, 0, 1}, {8, 8, 0, 1, 1},
                                                 {8 + dx, 8, 0, 1, 1}, {16, 8, 0, 0, 0}, {16, 0, 0, 0, 1}};
    };
    struct Case {
        const char* name;
        float dx;
        std::vector<int32_t> tags;
        float tolerance;
        int32_t vertices;
        bool snapped;
    };
    const std::vector<Case> cases = {
        {"same part merges", 0.0f, {1, 1}, 0.001f, 5, false},
        {"other part snaps", 0.0005f, {1, 2}, 0.001f, 6, true},
        {"tolerance 0 merges nothing", 0.0f, {1, 1}, 0.0f, 6, false},
    };
    for (const Case& c : cases) {
        MeshPtr m = keyed(rows(c.dx), twoFaces, c.tags);
        MeshPtr r = own(meshWeldVerticesByKey(m.get(), c.tolerance, 0.001f));
        EXPECT_EQ(r->vertexCount, c.vertices) << c.name;
        EXPECT_EQ(r->faceCount, 2) << c.name;
        if (c.snapped) {
            EXPECT_EQ(r->vertices[3].position.x, 8.0f) << c.name;
        }
    }
    // Across a key cell boundary nothing merges, however wide the tolerance: the largest distance
    // is 16, so s = 16 and cells are 1/16 wide; x = 1/16 - 1e-4 and 1/16 + 1e-4 lie in two cells.
    const float lo = 0.0625f - 1e-4f, hi = 0.0625f + 1e-4f;
    MeshPtr cells = keyed({{lo, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {1, 1, 0, 0, 0}, {hi, 0, 0, 0, 0}, {1, 1, 0, 0, 0},
                           {16, 0, 0, 0, 0}},
                          twoFaces, {0, 0});
    EXPECT_EQ(own(meshWeldVerticesByKey(cells.get(), 1.0f, 1.0f))->vertexCount, 5); // only (1,1,0) twice
    // A face that loses a corner disappears.
    MeshPtr sliver = keyed({{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {1, 0.00001f, 0, 0, 0}, {0, 5, 0, 0, 0}},
                           {0, 1, 2, 0, 1, 3}, {0, 0});
    sliver->text = strdup("props");
    MeshPtr r = own(meshWeldVerticesByKey(sliver.get(), 0.001f, 0.001f));
    EXPECT_STREQ(r->text, "props");
    EXPECT_EQ(sliver->text, nullptr);
    EXPECT_EQ(r->faceCount, 1);
    EXPECT_EQ(r->vertexCount, 3);
    // All vertices at the origin share one key and merge.
    MeshPtr origin = keyed({{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}, {0, 1, 2}, {0});
    MeshPtr o = own(meshWeldVerticesByKey(origin.get(), 0.001f, 0.001f));
    EXPECT_EQ(o->vertexCount, 1);
    EXPECT_EQ(o->faceCount, 0);
}

} // namespace
