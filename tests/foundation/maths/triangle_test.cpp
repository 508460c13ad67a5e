/*
 * Checks the triangle area and the segment test, which reports a crossing and its point only when
 * the winding of the corners agrees with the given normal.
 */
#include "foundation/maths/triangle.h"

#include <gtest/gtest.h>

#include "../maths_test_helpers.h"

TEST(TriangleArea, HalfTheCrossProduct)
{
    EXPECT_FLOAT_EQ(triangleArea({0, 0, 0}, {4, 0, 0}, {0, 3, 0}), 6.0f);
    EXPECT_FLOAT_EQ(triangleArea({1, 1, 1}, {2, 2, 2}, {3, 3, 3}), 0.0f);
}

TEST(SegmentHitsTriangle, CrossingsInsideOutsideAndOnThePlane)
{
    // Triangle in the plane z = 1; its normal points to the side from which a, b, c run clockwise.
    const Vec3 a{0, 0, 1}, b{4, 0, 1}, c{0, 4, 1};
    // (b - a) x (c - a) is (0, 0, 16), which points the opposite way to n. The length of 2 shows
    // that the normal need not be a unit vector.
    const Vec3 n{0, 0, -2};
    struct Case {
        const char* name;
        Vec3 start, end;
        bool hits;
        Vec3 point;
    };
    // A crossing on an edge counts as a hit, but a segment that only starts or ends on the plane
    // does not.
    const Case cases[] = {
        {"through the middle", {1, 1, 0}, {1, 1, 3}, true, {1, 1, 1}},
        {"either direction", {1, 2, 5}, {1, 2, -3}, true, {1, 2, 1}},
        {"slanted", {0, 0, 0}, {2, 2, 2}, true, {1, 1, 1}},
        {"on an edge", {2, 0, 0}, {2, 0, 2}, true, {2, 0, 1}},
        {"outside the triangle", {3, 3, 0}, {3, 3, 2}, false, {}},
        {"ends on the plane", {1, 1, 0}, {1, 1, 1}, false, {}},
        {"starts on the plane", {1, 1, 1}, {1, 1, 3}, false, {}},
        {"stops short", {1, 1, 0}, {1, 1, 0.9f}, false, {}},
        {"parallel in the plane", {-1, 1, 1}, {5, 1, 1}, false, {}},
        {"degenerate segment", {1, 1, 0}, {1, 1, 0}, false, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A miss must leave the output untouched, so the -9s have to survive it.
        Vec3 hit{-9, -9, -9};
        EXPECT_EQ(segmentHitsTriangle(k.start, k.end, a, b, c, n, hit), k.hits);
        EXPECT_TRUE(vec3Near(hit, k.hits ? k.point : Vec3{-9, -9, -9}, 1e-6f));
    }
}

TEST(SegmentHitsTriangle, WindingMustMatchTheNormal)
{
    Vec3 hit{};
    // Same corners as above with the normal reversed, which misses; swapping the last two corners
    // makes it hit again.
    EXPECT_FALSE(segmentHitsTriangle({1, 1, 0}, {1, 1, 3}, {0, 0, 1}, {4, 0, 1}, {0, 4, 1}, {0, 0, 1}, hit));
    EXPECT_TRUE(segmentHitsTriangle({1, 1, 0}, {1, 1, 3}, {0, 0, 1}, {0, 4, 1}, {4, 0, 1}, {0, 0, 1}, hit));
}
