/*
 * Feeds outlines to the polygon triangulator and checks the triangles that come out. Pts holds the
 * source vertices, addLoop adds points and returns their indices, and appendOutline turns those
 * indices into an outline of an OutlineList. The triangulator empties that list and fills a
 * TriangulationOutput, whose triangles index its own vertex array and not Pts, so the tests
 * compare corner positions instead of indices. The rest covers the linked lists underneath, whose
 * nodes a test has to free itself when no triangulation takes them.
 */
#include "mesh/topology/polygon_triangulate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mesh/mesh_record.h"
#include "mesh/tolerances.h"

namespace {

const Vec3 UP{0, 0, 1};

struct Pts {
    std::vector<MeshVertex> v;
    int32_t add(float x, float y)
    {
        MeshVertex m{};
        m.position = {x, y, 0};
        m.uv = {x, y};
        v.push_back(m);
        return int32_t(v.size()) - 1;
    }
    // Holds a raw pointer into v, which a later add may reallocate, so take a new source for each
    // call instead of keeping one.
    OutlineSource src() const { return {v.data(), int32_t(v.size())}; }
};

// An outline over new points, in the given order.
std::vector<int32_t> addLoop(Pts& p, const std::vector<std::pair<float, float>>& xy)
{
    std::vector<int32_t> ids;
    for (auto [x, y] : xy)
        ids.push_back(p.add(x, y));
    return ids;
}

void appendOutline(OutlineList& list, const std::vector<int32_t>& ids)
{
    Outline* o = outlineListAppendNew(list);
    for (int32_t i : ids)
        intListAppend(o->points, i);
}

// The length is twice the triangle's area and the sign of z tells the winding: (0,0), (0,1),
// (1,1), clockwise seen from +z, gives z = 0 * 1 - 1 * 1 = -1 and the area 0.5.
Vec3 triCross(const TriangulationOutput& out, const TriangleRecord& t)
{
    const Vec3 a = out.vertices[t.i0].position, b = out.vertices[t.i1].position, c = out.vertices[t.i2].position;
    Vec3 r;
    vec3Cross(r, Vec3{b.x - a.x, b.y - a.y, b.z - a.z}, Vec3{c.x - a.x, c.y - a.y, c.z - a.z});
    return r;
}

// Unsigned, so it serves outers and holes alike. The modulo closes the loop; SQUARE_CW sums to 0 -
// 1 - 1 + 0 = -2, which gives 1.
double shoelace(const Pts& p, const std::vector<int32_t>& ids)
{
    double s = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        const Vec3 a = p.v[ids[i]].position, b = p.v[ids[(i + 1) % ids.size()]].position;
        s += double(a.x) * b.y - double(b.x) * a.y;
    }
    return std::fabs(s) / 2;
}

// Output positions of each triangle, as (x, y) corner lists.
std::vector<std::vector<std::pair<float, float>>> corners(const TriangulationOutput& out)
{
    std::vector<std::vector<std::pair<float, float>>> r;
    for (const TriangleRecord& t : out.triangles) {
        r.push_back({});
        for (int32_t i : {t.i0, t.i1, t.i2})
            r.back().push_back({out.vertices[i].position.x, out.vertices[i].position.y});
    }
    return r;
}

using Tri = std::vector<std::pair<float, float>>;

const std::vector<std::pair<float, float>> SQUARE_CW = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

TEST(PolygonTriangulate, SquareSplitsAlongW0W2InEitherWinding)
{
    // Both windings return 1 and keep the input's corner order, so a lone outline is not turned
    // round to suit the normal.
    for (bool reversed : {false, true}) {
        std::vector<std::pair<float, float>> xy = SQUARE_CW;
        if (reversed)
            xy = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        Pts p;
        OutlineList list{};
        appendOutline(list, addLoop(p, xy));
        TriangulationOutput out;
        EXPECT_EQ(polygonTriangulate(p.src(), list, UP, out, 3, 4, 5, 6), 1);
        EXPECT_EQ(list.count, 0);
        ASSERT_EQ(out.triangles.size(), 2u);
        // Pairs compare with exact equality, so this fixes the starting corner and the order as
        // well as the set of corners.
        EXPECT_EQ(corners(out)[0], (Tri{xy[0], xy[1], xy[2]}));
        EXPECT_EQ(corners(out)[1], (Tri{xy[0], xy[2], xy[3]}));
        const TriangleRecord& t = out.triangles[0];
        EXPECT_EQ(t.texture, 3);
        EXPECT_EQ(t.texture2, 4);
        EXPECT_EQ(t.origin0, 5);
        EXPECT_EQ(t.ref, 6);
        EXPECT_EQ(t.tag, 0);
        EXPECT_EQ(out.vertices.size(), 4u);
    }
}

TEST(PolygonTriangulate, QuadWithW3InsideW0W1W2SplitsAlongW1W3)
{
    Pts p;
    OutlineList list{};
    // (1, 2) lies inside the triangle of the first three corners. Cutting from corner 0 to corner
    // 2 would turn one triangle over; cutting from 1 to 3 gives cross products of -4 and -8, both
    // clockwise, with areas 2 + 4 = 6.
    const std::vector<std::pair<float, float>> xy = {{0, 0}, {0, 4}, {4, 4}, {1, 2}};
    appendOutline(list, addLoop(p, xy));
    TriangulationOutput out;
    polygonTriangulate(p.src(), list, UP, out, 0, 0, 0, 0);
    ASSERT_EQ(out.triangles.size(), 2u);
    EXPECT_EQ(corners(out)[0], (Tri{xy[0], xy[1], xy[3]}));
    EXPECT_EQ(corners(out)[1], (Tri{xy[1], xy[2], xy[3]}));
}

TEST(PolygonTriangulate, PentagonIsFannedFromW0AndAgainstNGivesZero)
{
    std::vector<std::pair<float, float>> xy;
    for (int k = 0; k < 5; ++k) {
        const float a = -2.0f * 3.14159265f * float(k) / 5.0f; // clockwise seen from +z
        xy.push_back({std::cos(a), std::sin(a)});
    }
    Pts p;
    OutlineList list{};
    appendOutline(list, addLoop(p, xy));
    TriangulationOutput out;
    // The last two arguments end up in origin1 and tag; the variant without them leaves tag at 0.
    EXPECT_EQ(polygonTriangulateTagged(p.src(), list, UP, out, 0, 0, 0, 0, 7, 2), 1);
    ASSERT_EQ(out.triangles.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(corners(out)[k], (Tri{xy[0], xy[k + 1], xy[k + 2]}));
        EXPECT_EQ(out.triangles[k].tag, 2);
        EXPECT_EQ(out.triangles[k].origin1, 7);
    }
    OutlineList again{};
    appendOutline(again, addLoop(p, xy));
    TriangulationOutput flipped;
    // The same points with the normal reversed are reported as 0, although both square windings
    // above gave 1.
    EXPECT_EQ(polygonTriangulate(p.src(), again, Vec3{0, 0, -1}, flipped, 0, 0, 0, 0), 0);
}

TEST(PolygonTriangulate, DegenerateListsEmitNothing)
{
    Pts p;
    OutlineList none{};
    TriangulationOutput out;
    // Having nothing to triangulate counts as success, for an empty list as for an outline of two
    // points.
    EXPECT_EQ(polygonTriangulate(p.src(), none, UP, out, 0, 0, 0, 0), 1);
    OutlineList two{};
    appendOutline(two, addLoop(p, {{0, 0}, {1, 0}}));
    EXPECT_EQ(polygonTriangulate(p.src(), two, UP, out, 0, 0, 0, 0), 1);
    EXPECT_TRUE(out.triangles.empty());
    EXPECT_TRUE(out.vertices.empty());
}

TEST(PolygonTriangulate, SquareHoleIsBridgedAndTinyHoleDropped)
{
    Pts p;
    OutlineList list{};
    const auto outer = addLoop(p, {{0, 0}, {0, 4}, {4, 4}, {4, 0}});
    const auto hole = addLoop(p, {{1, 1}, {3, 1}, {3, 3}, {1, 3}}); // counter-clockwise: a hole
    appendOutline(list, hole);   // the outer is found by its longest edge, not by its place
    appendOutline(list, outer);
    TriangulationOutput out;
    EXPECT_EQ(polygonTriangulate(p.src(), list, UP, out, 0, 0, 0, 0), 1);
    // The bridge visits its two end points twice: 4 + 4 + 2 = 10 positions, and 10 - 2 = 8
    // triangles. The repeated positions reuse their output vertices, so there are still 8 of
    // those.
    EXPECT_EQ(out.triangles.size(), 8u); // 10 outline positions
    EXPECT_EQ(out.vertices.size(), 8u);
    double area = 0;
    for (const TriangleRecord& t : out.triangles) {
        const Vec3 c = triCross(out, t);
        EXPECT_LE(c.z, 1e-6f);
        area += std::fabs(c.z) / 2;
    }
    // The 4 x 4 square less the 2 x 2 hole: 16 - 4.
    EXPECT_NEAR(area, 12.0, 1e-5);

    OutlineList tiny{};
    appendOutline(tiny, outer);
    appendOutline(tiny, addLoop(p, {{2, 2}, {2.005f, 2}, {2.005f, 2.005f}}));
    TriangulationOutput alone;
    polygonTriangulate(p.src(), tiny, UP, alone, 0, 0, 0, 0);
    EXPECT_EQ(alone.triangles.size(), 2u);
    EXPECT_EQ(alone.vertices.size(), 4u);
    EXPECT_EQ(alone.holesDropped, 0); // a tiny hole is not a dropped one
}

// Outers run clockwise seen from +z and holes counter-clockwise, the windings that the
// triangulator is given with UP in this test.
struct Shape {
    const char* name;
    std::vector<std::pair<float, float>> outer;
    std::vector<std::vector<std::pair<float, float>>> holes;
};

std::vector<Shape> shapes()
{
    std::vector<Shape> s;
    s.push_back({"L", {{0, 0}, {0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 0}}, {}});
    s.push_back({"U", {{0, 0}, {0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {3, 3}, {3, 0}}, {}});
    s.push_back({"comb",
                 {{0, 0}, {0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {3, 3}, {3, 1}, {4, 1}, {4, 3}, {5, 3}, {5, 0}},
                 {}});
    std::vector<std::pair<float, float>> star;
    for (int k = 0; k < 10; ++k) {
        // Alternating radii make every second corner concave, so a plain fan from one corner
        // cannot do here.
        const float a = -2.0f * 3.14159265f * float(k) / 10.0f, r = k % 2 == 0 ? 2.0f : 0.8f;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    s.push_back({"star", star, {}});
    std::vector<std::pair<float, float>> circle;
    for (int k = 0; k < 24; ++k) {
        const float a = -2.0f * 3.14159265f * float(k) / 24.0f;
        circle.push_back({3 * std::cos(a), 3 * std::sin(a)});
    }
    s.push_back({"convex 24", circle, {}});
    s.push_back({"frame with two holes",
                 {{0, 0}, {0, 4}, {8, 4}, {8, 0}},
                 {{{1, 1}, {3, 1}, {3, 3}, {1, 3}}, {{5, 1}, {7, 1}, {7, 3}, {5, 3}}}});
    return s;
}

TEST(PolygonTriangulate, AreasAddUpAndNoTriangleTurnsAgainstTheOutline)
{
    for (const Shape& shape : shapes()) {
        Pts p;
        OutlineList list{};
        const auto outer = addLoop(p, shape.outer);
        double expected = shoelace(p, outer);
        appendOutline(list, outer);
        for (const auto& h : shape.holes) {
            const auto ids = addLoop(p, h);
            expected -= shoelace(p, ids);
            appendOutline(list, ids);
        }
        TriangulationOutput out;
        const int32_t result = polygonTriangulate(p.src(), list, UP, out, 0, 0, 0, 0);
        EXPECT_EQ(result, 1) << shape.name;
        double area = 0;
        for (const TriangleRecord& t : out.triangles) {
            const Vec3 c = triCross(out, t);
            EXPECT_LE(c.z, 1e-5f) << shape.name;
            area += std::fabs(c.z) / 2;
            // A negative index becomes a huge size_t, so the one comparison rejects both ends of
            // the range.
            for (int32_t i : {t.i0, t.i1, t.i2})
                ASSERT_LT(size_t(i), out.vertices.size());
        }
        // Areas are added unsigned, so overlapping triangles would push the sum above the expected
        // value and gaps would pull it below. The tolerance is relative: the frame expects 32 - 4
        // - 4 = 24, within 0.00024.
        EXPECT_NEAR(area, expected, 1e-5 * expected) << shape.name;
    }
}

TEST(PolygonTriangulate, ToleranceChangesAreSeenAtTheNextCall)
{
    // A hole of 0.005 edges is kept once the coarse tolerance drops below its edges.
    Pts p;
    const auto outer = addLoop(p, SQUARE_CW);
    const auto hole = addLoop(p, {{0.5f, 0.5f}, {0.505f, 0.5f}, {0.505f, 0.505f}, {0.5f, 0.505f}});
    // The tolerances are shared by the whole process, so they are saved here and put back before
    // the check; otherwise later tests would run with 1e-5.
    const float coarse = tolCoarse(), medium = tolMedium();
    toleranceCoarse = 1e-5f;
    toleranceMedium = 1e-5f;
    OutlineList list{};
    appendOutline(list, outer);
    appendOutline(list, hole);
    TriangulationOutput out;
    polygonTriangulate(p.src(), list, UP, out, 0, 0, 0, 0);
    toleranceCoarse = coarse;
    toleranceMedium = medium;
    EXPECT_EQ(out.triangles.size(), 8u);
}

TEST(PolygonTriangulate, OutlineTurnsWithTellsWindingsApart)
{
    Pts p;
    Outline cw, ccw;
    for (int32_t i : addLoop(p, SQUARE_CW))
        intListAppend(cw.points, i);
    for (int32_t i : addLoop(p, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}))
        intListAppend(ccw.points, i);
    // Only results are compared with each other, so the test does not fix which winding counts as
    // true; the next line adds that a sign of -1 inverts the answer.
    EXPECT_NE(outlineTurnsWith(cw, 1, p.src(), UP), outlineTurnsWith(ccw, 1, p.src(), UP));
    EXPECT_EQ(outlineTurnsWith(cw, 1, p.src(), UP), !outlineTurnsWith(cw, -1, p.src(), UP));
    // A concave start corner is skipped: the L still reads as wound like the square.
    Outline l;
    // Starts at (1, 1), the inner corner of the L: arriving downwards from (1, 3) and leaving to
    // the right is a left turn in a clockwise outline, so judging by that corner alone would give
    // the wrong winding.
    for (int32_t i : addLoop(p, {{1, 1}, {2, 1}, {2, 0}, {0, 0}, {0, 3}, {1, 3}}))
        intListAppend(l.points, i);
    EXPECT_EQ(outlineTurnsWith(l, 1, p.src(), UP), outlineTurnsWith(cw, 1, p.src(), UP));
    listFreeAllNodes(cw.points);
    listFreeAllNodes(ccw.points);
    listFreeAllNodes(l.points);
}

TEST(PolygonTriangulate, ListHelpers)
{
    IntList a{}, b{};
    for (int32_t i : {1, 2, 3})
        intListAppend(a, i);
    intListPrepend(a, 0);
    intListCopy(b, a);
    intListRemoveFirst(b);
    intListRemoveLast(b);
    EXPECT_EQ(intListToVector(b), (std::vector<int32_t>{1, 2}));
    // Removing nodes must leave no remembered position behind; -1 stands for none, as it does for
    // the cleared outline list below.
    EXPECT_EQ(b.cursorIndex, -1);
    intListRemoveLast(b);
    intListRemoveFirst(b);
    intListRemoveFirst(b); // empty: nothing
    EXPECT_EQ(b.first, nullptr);
    EXPECT_EQ(b.last, nullptr);
    EXPECT_EQ(b.count, 0);

    Outline outer, hole;
    for (int32_t i : {0, 1, 2, 3})
        intListAppend(outer.points, i);
    for (int32_t i : {10, 11, 12})
        intListAppend(hole.points, i);
    // Position 1 of the outer is joined to position 2 of the hole. The hole is walked once round
    // from 12 back to 12 and then 1 is repeated, which gives 4 + 3 + 2 = 9 entries.
    outlineSpliceHole(outer, 1, hole, 2);
    EXPECT_EQ(intListToVector(outer.points), (std::vector<int32_t>{0, 1, 12, 10, 11, 12, 1, 2, 3}));
    // A position past the end gives the last node, not null.
    EXPECT_EQ(outlineNodeAt(outer, 99)->value, 3);
    listFreeAllNodes(a);
    listFreeAllNodes(outer.points);
    listFreeAllNodes(hole.points);

    OutlineList list{};
    outlineListRemoveFirst(list);
    outlineListAppendNew(list);
    outlineListAppendNew(list);
    outlineListRemoveLast(list);
    EXPECT_EQ(list.count, 1);
    outlineListClear(list);
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.cursorIndex, -1);
}

TEST(PolygonTriangulate, BadIndicesAndNonFinitePointsStayInRange)
{
    Pts p;
    const auto ids = addLoop(p, {{0, 0}, {0, 1}, {NAN, 1}, {1, INFINITY}, {1, 0}, {0.5f, 0.5f}});
    OutlineList list{};
    std::vector<int32_t> messy = ids;
    // 99 and -4 lie outside the six vertices, and the last entry repeats the first. The second
    // outline is one point three times over, so its edges have no length. The result code is left
    // unchecked; only the index ranges matter here.
    messy.insert(messy.begin() + 2, 99);
    messy.push_back(-4);
    messy.push_back(ids[0]);
    appendOutline(list, messy);
    appendOutline(list, {ids[1], ids[1], ids[1]});
    TriangulationOutput out;
    polygonTriangulate(p.src(), list, UP, out, 0, 0, 0, 0);
    for (const TriangleRecord& t : out.triangles)
        for (int32_t i : {t.i0, t.i1, t.i2})
            EXPECT_LT(size_t(i), out.vertices.size());
    // Each source vertex is output at most once, however often an outline names it.
    EXPECT_LE(out.vertices.size(), p.v.size());
}

} // namespace
