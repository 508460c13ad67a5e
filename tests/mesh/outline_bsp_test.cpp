/*
 * Tests whether an outline contains any vertex of another, which is decided through a BSP tree
 * built from outline segments. Contours are lists of indices into one vertex array and are judged
 * in the plane across the given axis. The answer 1 means that no vertex of the second contour lies
 * in the first, and 0 that at least one does. Fixed cases cover degenerate contours and the
 * tolerance, and random convex ones are compared with an even-odd crossing count.
 */
#include "mesh/bsp/outline_bsp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "mesh/tolerances.h"

namespace {

const Vec3 kAxis{0, 1, 0};

// Owns its list nodes and frees them on destruction. The indices keep the order given, which sets
// the winding and so which side is inside.
struct Contour {
    IntList list;
    explicit Contour(const std::vector<int32_t>& indices)
    {
        for (int32_t i : indices)
            listAppend(list, i);
    }
    ~Contour() { listFreeAllNodes(list); }
};

std::vector<MeshVertex> verticesAt(const std::vector<Vec3>& points)
{
    std::vector<MeshVertex> v(points.size(), MeshVertex{});
    for (size_t i = 0; i < points.size(); ++i)
        v[i].position = points[i];
    return v;
}

TEST(OutlineBsp, ContourCases)
{
    // 0..3: the unit square in y = 0 wound with its inside behind every edge; then test points.
    const std::vector<MeshVertex> v = verticesAt({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, // square
                                                  {0.5f, 0, 0.5f},                            // 4: inside
                                                  {0.5f, 0, 0},                               // 5: on an edge
                                                  {2, 0, 0.5f},                               // 6: outside
                                                  {3, 0, 0}});                                // 7: on the line 0-1
    struct Case {
        const char* what;
        std::vector<int32_t> a, b;
        int32_t answer;
    };
    // One contained vertex is enough for 0: in the first case 6 lies outside, but 4 is inside.
    const Case cases[] = {
        {"inside point", {0, 1, 2, 3}, {6, 4}, 0},
        {"outside point", {0, 1, 2, 3}, {6}, 1},
        {"vertex on an edge is inside", {0, 1, 2, 3}, {5}, 0},
        {"single vertex holds everything", {0}, {6}, 0},
        {"two vertices hold their line only", {0, 1}, {7}, 0},
        {"two vertices, point off the line", {0, 1}, {4}, 1},
        {"empty contour holds nothing", {}, {4, 5}, 1},
    };
    for (const Case& c : cases) {
        Contour a(c.a), b(c.b);
        EXPECT_EQ(outlineContainsNoVertexOf(a.list, v.data(), kAxis, b.list), c.answer) << c.what;
    }
}

TEST(OutlineBsp, SegmentsNearTheSplitterFollowTheToleranceRules)
{
    // The splitter runs along +x, so its front is -z; e = toleranceCoarse = 0.01.
    struct Case {
        const char* what;
        OutlineSegment s;
        bool front, back;
    };
    // Half of e is 0.005, so the ends at z = -0.005 are in front by sign yet count as lying on the
    // splitter.
    const float e = tolCoarse();
    const Case cases[] = {
        {"both ends within e: back", {{0, 0, -0.5f * e}, {1, 0, -0.5f * e}}, false, true},
        {"one end within e, other in front: front", {{0, 0, -0.5f * e}, {0, 0, -1}}, true, false},
        {"crossing: cut", {{0, 0, -1}, {0, 0, 1}}, true, true},
        {"behind: back", {{0, 0, 1}, {1, 0, 2}}, false, true},
    };
    for (const Case& c : cases) {
        LinkedList<OutlineSegment> segments;
        // The segment appended first becomes the root's splitter, so the child that holds a
        // further split shows where the second one went. An empty side is still a node, of another
        // kind.
        listAppend(segments, OutlineSegment{{0, 0, 0}, {1, 0, 0}});
        listAppend(segments, c.s);
        OutlineBsp bsp;
        bsp.axis = kAxis;
        bsp.root = outlineBspBuildNode(&bsp, segments);
        ASSERT_NE(bsp.root, nullptr);
        EXPECT_EQ(bsp.root->front->kind == OUTLINE_SPLIT, c.front) << c.what;
        EXPECT_EQ(bsp.root->back->kind == OUTLINE_SPLIT, c.back) << c.what;
        outlineBspFree(&bsp);
        listFreeAllNodes(segments);
    }
    // A null tree contains no point.
    EXPECT_FALSE(outlineBspContainsPoint(nullptr, {0, 0, 0}));
}

TEST(OutlineBsp, AgreesWithEvenOddOnRandomConvexContours)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(0, 1);
    for (int round = 0; round < 50; ++round) {
        const int n = 3 + int(u(rng) * 10);
        std::vector<float> angles;
        for (int i = 0; i < n; ++i)
            angles.push_back(u(rng) * 6.2831853f);
        // Sorted angles on the unit circle give a convex contour that does not cross itself and
        // has one fixed winding.
        std::sort(angles.begin(), angles.end());
        std::vector<Vec3> points;
        for (float a : angles)
            points.push_back({std::cos(a), 0, std::sin(a)}); // counter-clockwise in (x, z)
        std::vector<int32_t> indices;
        for (int i = 0; i < n; ++i)
            indices.push_back(i);
        // The 20 test points follow the n corners in the same array, hence the index q below
        // starts at n. Their range of -1.2 to 1.2 reaches beyond the circle.
        for (int q = 0; q < 20; ++q)
            points.push_back({u(rng) * 2.4f - 1.2f, 0, u(rng) * 2.4f - 1.2f});
        const std::vector<MeshVertex> v = verticesAt(points);
        Contour a(indices);
        for (int q = n; q < n + 20; ++q) {
            const Vec3 p = points[size_t(q)];
            bool inside = false, nearEdge = false;
            // j trails i by one and starts at the last corner, so the closing edge is included.
            for (int i = 0, j = n - 1; i < n; j = i++) {
                const Vec3 pi = points[size_t(i)], pj = points[size_t(j)];
                // The strict comparison on both ends counts a corner shared by two edges once. It
                // also ensures that the two z values differ before the division.
                if ((pi.z > p.z) != (pj.z > p.z) && p.x < (pj.x - pi.x) * (p.z - pi.z) / (pj.z - pi.z) + pi.x)
                    inside = !inside;
                const float ex = pi.x - pj.x, ez = pi.z - pj.z;
                const float len = std::sqrt(ex * ex + ez * ez);
                // The length test comes first and short-circuits, so an edge of almost no length
                // never becomes a divisor. The distance is to the whole line through the edge, so
                // points near its extension are skipped too.
                nearEdge = nearEdge || len < 1e-6f || std::fabs(ex * (p.z - pj.z) - ez * (p.x - pj.x)) / len < 1e-3f;
            }
            if (nearEdge)
                continue;
            Contour b({q});
            EXPECT_EQ(outlineContainsNoVertexOf(a.list, v.data(), kAxis, b.list), inside ? 0 : 1) << round << " " << q;
        }
    }
}

} // namespace
