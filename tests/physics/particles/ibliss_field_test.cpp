/*
 * Checks a cube of moving points that is seeded from a shared random table and pulled by point
 * sources. Tests create a field, size or seed it, add sources, step it and compare points with
 * values worked out here. The table position is state outside the field that earlier draws move,
 * so tests that depend on draws read it first and index the table from there. How far it advances
 * is checked too, since an extra or reordered draw would shift later values.
 */
#include "physics/particles/ibliss_field.h"

#include "foundation/maths/table_random.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The coordinate the seeders make of one table value.
float seeded(int32_t r, float extent) { return float(r % 10000 - 5000) * extent * 0.0002f; }

// The lower bound is included and the upper is not: remainder 0 gives -5000 * 0.0002 = -1 extent,
// while 9999 gives 4999 * 0.0002 = 0.9998 extent.
void expectInsideCube(IblissField& f, int32_t count) {
    const float e = f.extent;
    for (int32_t i = 0; i < count; ++i) {
        const Vec3& p = f.points[i];
        ASSERT_TRUE(p.x >= -e && p.x < e && p.y >= -e && p.y < e && p.z >= -e && p.z < e) << i;
    }
}

TEST(PhysicsIbliss, SeedCiaPlacesOneSourceAndEveryPointInTheCube) {
    auto f = iblissCreate();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->halfCount, 24);
    EXPECT_EQ(f->spacing, 20.0f);
    EXPECT_EQ(f->extent, 300.0f);
    EXPECT_EQ(f->sourceCount, 0);
    const int32_t start = tableRandomPosition();
    iblissSeedCia(*f);
    EXPECT_EQ(f->sourceCount, 1);
    EXPECT_EQ(f->sourceStrength[0], 500.0f);
    EXPECT_EQ(f->sourcePosition[0].x, 150.0f);
    EXPECT_EQ(f->sourcePosition[0].y, 0.0f);
    const int32_t points = 48 * 48 * 48;
    EXPECT_EQ(points, 110592);
    // Three draws a point, wrapped at the table's end.
    EXPECT_EQ(tableRandomPosition(), (start + 3 * points) % TABLE_RANDOM_SIZE);
    expectInsideCube(*f, points);
    // x outermost, z innermost; r1, r2, r3 go to z, y, x.
    const Vec3& first = *iblissPoint(*f, 0, 0, 0);
    EXPECT_EQ(first.x, seeded(tableRandomAt(start + 2), 300.0f));
    EXPECT_EQ(first.y, seeded(tableRandomAt(start + 1), 300.0f));
    EXPECT_EQ(first.z, seeded(tableRandomAt(start), 300.0f));
    // The second point uses draws 3, 4 and 5, and x takes the last of them.
    EXPECT_EQ(iblissPoint(*f, 0, 0, 1)->x, seeded(tableRandomAt(start + 5), 300.0f));
    // A step in x skips 48 * 48 points of three draws each; z takes the first draw after them.
    EXPECT_EQ(iblissPoint(*f, 1, 0, 0)->z, seeded(tableRandomAt(start + 3 * 48 * 48), 300.0f));
}

TEST(PhysicsIbliss, SeedWithSetsTheSizesAndKeepsTheSources) {
    auto f = iblissCreate();
    iblissAddSource(*f, 1.0f, 2.0f, 3.0f, 4.0f);
    ASSERT_TRUE(iblissSeedWith(*f, 8, 2.0f));
    EXPECT_EQ(f->halfCount, 8);
    EXPECT_EQ(f->spacing, 2.0f);
    // The extent follows the spacing, not the count: 2 gives 30 here, and 20 gives 300 with a
    // halfCount of 24 or 1.
    EXPECT_EQ(f->extent, 30.0f);
    EXPECT_EQ(f->sourceCount, 1);
    expectInsideCube(*f, 4096);
    EXPECT_EQ(iblissPoint(*f, 15, 15, 15), &f->points[4095]);
    // One past the last index of 0 .. 15, twice halfCount being 16 points an axis.
    EXPECT_EQ(iblissPoint(*f, 16, 0, 0), nullptr);
    EXPECT_EQ(iblissPoint(*f, 0, -1, 0), nullptr);
}

TEST(PhysicsIbliss, StepOfAPointNearASource) {
    auto f = iblissCreate();
    ASSERT_TRUE(iblissSetKD(*f, 1, 20.0f));
    iblissAddSource(*f, 150.0f, 0.0f, 0.0f, 500.0f);
    *iblissPoint(*f, 1, 0, 0) = Vec3{100.0f, 0.0f, 0.0f};  // odd x: the first axis
    // Strength over distance: 500 / 50.
    EXPECT_FLOAT_EQ(iblissFieldPotential(*f, 100.0f, 0.0f, 0.0f), 10.0f);
    const int32_t start = tableRandomPosition();
    const int32_t k1 = 7;
    const float dt = 0.01f;
    ASSERT_TRUE(iblissStepField(*f, k1, 3, dt));
    // Six draws for a field of eight points: they belong to the step, not to each point.
    EXPECT_EQ(tableRandomPosition(), (start + 6) % TABLE_RANDOM_SIZE);

    // The first axis: (0, 0, 10) turned by the Euler angles (r3 mod K1, K1 r2, K1 r1) degrees, the
    // third row of Rx Ry Rz.
    const int32_t r1 = tableRandomAt(start), r2 = tableRandomAt(start + 1), r3 = tableRandomAt(start + 2);
    // Angles are rounded to float before widening. For large draws that rounding moves the sine
    // and cosine, so working in double throughout could miss the tolerance.
    const double ax = double(float(r3 % k1) * 0.017453294f);
    const double ay = double(float(k1 * r2) * 0.017453294f);
    const double az = double(float(k1 * r1) * 0.017453294f);
    // The axis's x part is not needed, because it drops out of the cross product with a pull along
    // x.
    const double axisY = 10 * (std::sin(ax) * std::cos(az) + std::cos(ax) * std::sin(ay) * std::sin(az));
    const double axisZ = 10 * std::cos(ax) * std::cos(ay);
    // The source pulls along F = (-1, 0, 0) with v = 10 x 500 / 50, so v (A x F) = v (0, -A.z, A.y);
    // the swirl has L = 100 / 100 and adds dt (0, 100, 0); the rise adds 10.
    const double v = 100.0;
    const Vec3& p = *iblissPoint(*f, 1, 0, 0);
    EXPECT_FLOAT_EQ(p.x, 100.0f);
    // Swirl and rise give 0.01 * 100 + 10 = 11; the rise is not scaled by dt.
    EXPECT_NEAR(p.y, dt * (-v * axisZ + 100.0) + 10.0, 2e-3);
    EXPECT_NEAR(p.z, dt * v * axisY, 2e-3);
}

TEST(PhysicsIbliss, PointsWrapOnceAndTheCentreOnlyRises) {
    auto f = iblissCreate();
    ASSERT_TRUE(iblissSetKD(*f, 1, 20.0f));  // extent 300, no source
    *iblissPoint(*f, 0, 0, 0) = Vec3{301.0f, 0.0f, 0.0f};
    *iblissPoint(*f, 1, 0, 0) = Vec3{0.0f, 0.0f, 0.0f};
    *iblissPoint(*f, 0, 1, 0) = Vec3{0.0f, 0.0f, 1000.0f};  // far out: one wrap only
    // With dt 0 no velocity moves a point, which leaves the wrap and the fixed rise: 301 - 600 =
    // -299, and 1000 - 600 = 400, still outside the cube.
    ASSERT_TRUE(iblissStepField(*f, 1, 1, 0.0f));
    EXPECT_EQ(iblissPoint(*f, 0, 0, 0)->x, -299.0f);
    EXPECT_EQ(iblissPoint(*f, 0, 0, 0)->y, 10.0f);
    EXPECT_EQ(iblissPoint(*f, 1, 0, 0)->y, 10.0f);
    EXPECT_EQ(iblissPoint(*f, 1, 0, 0)->x, 0.0f);
    EXPECT_EQ(iblissPoint(*f, 0, 1, 0)->z, 400.0f);
}

TEST(PhysicsIbliss, DegenerateFieldsStayFinite) {
    auto f = iblissCreate();
    ASSERT_TRUE(iblissSetKD(*f, 2, 20.0f));
    iblissAddSource(*f, 5.0f, 5.0f, 5.0f, 100.0f);
    iblissAddSource(*f, -5.0f, -5.0f, -5.0f, 100.0f);
    *iblissPoint(*f, 0, 0, 0) = Vec3{5.0f, 5.0f, 5.0f};   // on a source
    *iblissPoint(*f, 1, 0, 0) = Vec3{0.0f, 0.0f, 0.0f};   // at the centre, between equal pulls
    ASSERT_TRUE(iblissStepField(*f, 2, 2, 0.1f));
    for (int32_t i = 0; i < 64; ++i) {
        const Vec3& p = f->points[i];
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
    }
    // Exactly the rise, though dt is not 0: the equal pulls cancel and the swirl adds nothing at
    // the centre.
    EXPECT_EQ(iblissPoint(*f, 1, 0, 0)->y, 10.0f);
}

TEST(PhysicsIbliss, RefusedCallsChangeNothingAndDrawNothing) {
    auto f = iblissCreate();
    const int32_t start = tableRandomPosition();
    EXPECT_FALSE(iblissStepField(*f, 0, 1, 0.1f));
    EXPECT_FALSE(iblissStepField(*f, 1, 0, 0.1f));
    // Each pair has one bad value. A count of 8 is accepted elsewhere, so there the spacing alone
    // causes the refusal; NAN needs its own row because it compares false with any bound.
    for (auto [k, d] : {std::pair{0, 1.0f}, {65, 1.0f}, {8, 0.0f}, {8, -2.0f}, {8, NAN}, {8, INFINITY}}) {
        EXPECT_FALSE(iblissSeedWith(*f, k, d)) << k << " " << d;
        EXPECT_FALSE(iblissSetKD(*f, k, d));
    }
    EXPECT_EQ(tableRandomPosition(), start);
    EXPECT_EQ(f->halfCount, 24);
    EXPECT_EQ(f->spacing, 20.0f);
    for (int32_t s = 0; s < IBLISS_MAX_SOURCES; ++s) ASSERT_TRUE(iblissAddSource(*f, 0, 0, 0, 1));
    EXPECT_FALSE(iblissAddSource(*f, 0, 0, 0, 1));
    EXPECT_EQ(f->sourceCount, IBLISS_MAX_SOURCES);
}

}  // namespace
