/*
 * Checks what one world step does around the solver: splitting time into sub-steps, choosing body
 * pairs, waking resting bodies, merging contact reports and containing bad numbers. Most tests set
 * up a small scene in a StepWorld, step it and read the world's counters, report lists or body
 * state. The last test runs equal random scenes through two broad phases and requires the same
 * bits from both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "physics/constraints/physics_constraints.h"
#include "physics/physics_math.h"
#include "physics_step_fixture.h"

TEST(PhysicsStep, SubStepsSplitTheTimeValue)
{
    struct Case {
        int32_t iterations;
        float subStepTime;
    };
    for (const Case& k : {Case{1, 0.035f}, Case{4, 0.035f / 4}}) {
        StepWorld s(0.035f, k.iterations);
        PhysicsBody& b = s.sphere({0, 0, 0}, 0.5f);
        b.staticCountdown = 100;
        s.step();
        EXPECT_EQ(s.w->subSteps, k.iterations);
        EXPECT_FLOAT_EQ(s.w->subStepTime, k.subStepTime);
        // Gravity from the first sub-step: the speed after one step is g t either way.
        EXPECT_NEAR(b.velocity.y, 9.81f * 0.035f, 1e-5f) << k.iterations;
        EXPECT_EQ(s.w->topLevel, 20.0f); // no static mesh
    }
}

TEST(PhysicsStep, BodiesAtTopLevelTakeNoPass)
{
    StepWorld s;
    s.w->contactReporting = 1;
    s.floor(0.5f, 0.3f);
    // Two touching pairs falling into each other, one above the top level.
    for (float y : {-5.0f, 25.0f}) {
        // The centres are 1 apart with radii of 0.5, so each pair just touches, and the upper
        // sphere moves down into the lower. The first pair is far from the floor, so its reports
        // can only come from the two spheres meeting.
        PhysicsBody& a = s.sphere({0, y - 1.0f, 0}, 0.5f);
        s.sphere({0, y, 0}, 0.5f).staticCountdown = 100;
        a.velocity = {0, 3, 0};
        a.staticCountdown = 100;
    }
    s.step();
    int32_t low = 0, high = 0;
    // Bodies are numbered in the order they were added: 0 and 1 are the pair near y = -5, 2 and 3
    // the pair near y = 25, past the top level of 20.
    for (auto* n = s.w->contactReports.first; n != nullptr; n = n->next)
        (n->value.bodyIndex < 2 ? low : high) += 1;
    EXPECT_GT(low, 0);
    EXPECT_EQ(high, 0);
}

TEST(PhysicsStep, JoinedBodiesAreNeverPaired)
{
    StepWorld s;
    s.w->contactReporting = 1;
    PhysicsBody& a = s.sphere({0, -1, 0}, 0.6f);
    PhysicsBody& b = s.sphere({0, 0, 0}, 0.6f);
    // The spheres overlap by 0.2 and would report contacts if paired. Both anchors lie at (0,
    // -0.5, 0), so the link starts with no error to correct.
    physicsConstraintNewDynamicLink(s.w.get(), &a, &b, {0, 0.5f, 0}, {0, -0.5f, 0});
    a.staticCountdown = b.staticCountdown = 100;
    s.step(5);
    EXPECT_EQ(s.w->contactReports.count, 0);
}

TEST(PhysicsStep, IterationsZeroRunsTheBroadPhaseAndMergeOnly)
{
    StepWorld s(0.035f, 0);
    s.w->contactReporting = 1;
    PhysicsBody& a = s.sphere({0, 0, 0}, 0.5f);
    PhysicsBody& b = s.sphere({0.5f, 0, 0}, 0.5f);
    a.velocity = {1, 0, 0};
    // A leftover report is planted so that the zero count below shows the list was emptied, not
    // merely never filled.
    listAppend(s.w->threadContactReports[0], PhysicsContactReport{1, 1, {}, 0, 1, -1.0f});
    s.step();
    EXPECT_EQ(a.position.x, 0.0f);
    EXPECT_EQ(b.position.x, 0.5f);
    EXPECT_EQ(s.w->pairCandidates[0][1], 1);
    EXPECT_EQ(s.w->contactReports.count, 0); // prepared away, then the (empty) merge
}

TEST(PhysicsStep, StaticIterationsMinusOneNeverWakes)
{
    // The gap of 0.2 closes after 0.1 time units at speed 2, about three of the ten steps, so the
    // mover reaches the sleeper in both runs. With gravity off, only that contact can shift the
    // sleeper: it must move for 0 and stay exactly in place for -1.
    for (int32_t iterations : {-1, 0}) {
        StepWorld s;
        s.w->staticIterations = iterations;
        s.w->gravity = 0;
        PhysicsBody& mover = s.sphere({-1.2f, -5, 0}, 0.5f);
        PhysicsBody& sleeper = s.sphere({0, -5, 0}, 0.5f);
        mover.velocity = {2, 0, 0};
        mover.staticCountdown = 100;
        sleeper.resting = 1;
        s.step(10);
        EXPECT_EQ(sleeper.position.x != 0.0f, iterations == 0) << iterations;
    }
}

TEST(PhysicsStep, ReportsMergeIntoTheWorldList)
{
    StepWorld s;
    s.w->contactReporting = 1;
    s.floor(0.5f, 0.3f);
    // The sphere starts 0.02 above the floor and covers at least 0.07 in the step, so contact is
    // certain. It moves along +y against the floor's normal of -y, hence the negative normal speed
    // expected below.
    PhysicsBody& b = s.sphere({0, -0.52f, 0}, 0.5f);
    b.velocity = {0, 2, 0};
    b.staticCountdown = 100;
    s.step();
    ASSERT_GT(s.w->contactReports.count, 0);
    const PhysicsContactReport& r = s.w->contactReports.first->value;
    EXPECT_EQ(r.reportKind, 2);
    EXPECT_EQ(r.reportFlags & 1, 1);
    EXPECT_LT(r.normalSpeed, 0.0f);
    for (auto& list : s.w->threadContactReports)
        EXPECT_EQ(list.count, 0);
    // The display matrices follow the pose.
    EXPECT_EQ(b.displayMatrix.m[13], b.position.y);
}

TEST(PhysicsBadInput, NonFiniteAndExtremeInputsStayContained)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    {
        StepWorld s(0.035f, 4);
        s.w->staticIterations = 10;
        s.floor(0.3f, 0.3f);
        for (int32_t i = 0; i < 9; ++i)
            s.box({(i % 3) * 1.05f, -0.5f - 1.05f * (i / 3), 0}).staticCountdown = 10;
        // Index 4 is the middle box of the three by three wall, with neighbours 0.05 away on its
        // sides, above and below, so a NaN that spread would reach them.
        PhysicsBody& bad = s.set.bodies[4];
        bad.velocity = {nan, 0, 0};
        PhysicsBody& massless = s.box({5, -0.5f, 0});
        physicsSetBodyMass(&massless, 0.0f);
        // box() has already worked out the inertia for mass 1, so it must be redone after the mass
        // becomes zero.
        physicsComputeBodyInertia(&massless);
        s.step(50);
        for (const PhysicsBody& b : s.set.bodies)
            EXPECT_TRUE(allFinite(b));
        EXPECT_TRUE(bad.resting || bad.velocity.x == 0.0f);
    }
    // A NaN or negative time value must give no sub-steps at all, leaving the body where it was.
    for (float t : {nan, -1.0f}) {
        StepWorld s(t, 10);
        PhysicsBody& b = s.sphere({0, 0, 0}, 0.5f);
        b.staticCountdown = 100;
        s.step();
        EXPECT_EQ(s.w->subSteps, 0);
        EXPECT_EQ(b.position.y, 0.0f);
    }
    {
        // The sub-step count is capped at 1000, yet the step still covers the full 0.035. The
        // speed tolerance is wider than in the first test because rounding adds up over so many
        // additions.
        StepWorld s(0.035f, 1000000000);
        PhysicsBody& b = s.sphere({0, 0, 0}, 0.5f);
        b.staticCountdown = 2000;
        s.w->staticIterations = 2000;
        s.step();
        EXPECT_EQ(s.w->subSteps, 1000);
        EXPECT_NEAR(b.velocity.y, 9.81f * 0.035f, 1e-4f);
    }
}

namespace {

// A random heap of spheres and boxes over a floor, the same for the same seed.
void randomScene(StepWorld& s, uint32_t seed, int32_t n)
{
    // All draws come from one generator in a fixed order, so adding or moving a draw changes every
    // later body. Sizes reach 0.8 while heights go up to -0.5, so some bodies may start partly
    // inside the floor or each other.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> spread(-4, 4), height(-6, -0.5f), speed(-3, 3), size(0.2f, 0.8f);
    s.floor(0.4f, 0.3f);
    s.w->staticIterations = 5;
    for (int32_t i = 0; i < n; ++i) {
        const Vec3 p{spread(rng), height(rng), spread(rng)};
        PhysicsBody& b = (rng() & 1) ? s.sphere(p, size(rng)) : s.box(p, {size(rng), size(rng), size(rng)});
        b.velocity = {speed(rng), speed(rng), speed(rng)};
        b.staticCountdown = 5;
    }
}

} // namespace

TEST(PhysicsStep, SweptBroadPhaseGivesTheAllPairsBits)
{
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        StepWorld a, b;
        randomScene(a, seed, 60);
        randomScene(b, seed, 60);
        for (int32_t k = 0; k < 40; ++k) {
            calcEnvPhysicStepWith(a.w.get(), PHYSICS_BROAD_SWEEP);
            calcEnvPhysicStepWith(b.w.get(), PHYSICS_BROAD_ALL_PAIRS);
            // Comparing the whole candidate table after each step stops the test at the first step
            // where the broad phases differ, before the difference shows up only as drifting
            // motion.
            ASSERT_EQ(std::memcmp(a.w->pairCandidates, b.w->pairCandidates, sizeof a.w->pairCandidates), 0)
                << seed << " step " << k;
        }
        // Both sets were filled in the same order, so walking them together pairs each body with
        // its twin.
        auto ib = b.set.bodies.begin();
        for (const PhysicsBody& x : a.set.bodies) {
            const PhysicsBody& y = *ib++;
            EXPECT_EQ(std::memcmp(&x.position, &y.position, sizeof(Vec3)), 0) << seed;
            EXPECT_EQ(std::memcmp(&x.velocity, &y.velocity, sizeof(Vec3)), 0) << seed;
            EXPECT_EQ(std::memcmp(&x.angularVelocity, &y.angularVelocity, sizeof(Vec3)), 0) << seed;
            EXPECT_EQ(std::memcmp(&x.orientation, &y.orientation, sizeof(Quat)), 0) << seed;
        }
    }
}
