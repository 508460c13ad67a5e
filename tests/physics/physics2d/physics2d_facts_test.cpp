// Facts the planar solver keeps, computed in the tests rather than copied from it.

#include "physics/physics2d/physics2d_step.h"
#include "physics/physics2d/physics2d_world.h"

#include "../physics2d_test_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Height of a ball after falling for t with the given sub-steps per step of 0.1.
float fallAfter(float g, float t, int32_t iterations) {
    TestWorld w;
    w->gravity = g;
    w->iterations = iterations;
    Physics2dBody* ball = ballAt(*w, 1.0f, 0.0f, 0.0f);
    // The quotient t / 0.1f may fall just short of a whole number, and truncating it would then
    // drop a step.
    for (int k = 0; k < int(std::lround(t / 0.1f)); ++k) physics2dProcess(*w, 0.1f);
    return ball->y;
}

TEST(Physics2dFacts, FreeFallErrorIsBoundedAndHalvesWithTheSubStep) {
    const float g = 9.81f;
    const float t = 2.0f;
    const float exact = -0.5f * g * t * t;
    const float h1 = 0.1f / 4;
    // After n sub-steps of h the ball is at -g*h*h*n*(n+1)/2, which is g*t*h/2 below the exact
    // fall: about 0.245 for h = 0.025 and half of that for 0.0125. The factor 1.001 in the bounds
    // leaves room for rounding.
    const float e1 = std::fabs(fallAfter(g, t, 4) - exact);
    const float e2 = std::fabs(fallAfter(g, t, 8) - exact);
    EXPECT_LE(e1, g * t * h1 / 2 * 1.001f);
    EXPECT_LE(e2, g * t * h1 / 4 * 1.001f);
    EXPECT_NEAR(e2 / e1, 0.5f, 0.01f);
}

TEST(Physics2dFacts, PinnedBallKeepsItsDistance) {
    TestWorld w;
    w->gravity = 9.81f;
    w->iterations = 10;
    Physics2dBody* ball = ballAt(*w, 0.5f, 2.0f, 0.0f);
    physics2dAddJointFixe(*w, ball, 0.0f, 0.0f);
    float lowest = 0.0f;
    for (int k = 0; k < 200; ++k) {
        physics2dProcess(*w, 1.0f / 60);
        // The pin sits at the origin, so hypot of the centre is the arm's length. Testing it at
        // each step catches a stretch that a later step would take back.
        EXPECT_NEAR(std::hypot(ball->x, ball->y), 2.0f, 0.01f) << k;
        lowest = std::min(lowest, ball->y);
    }
    EXPECT_LT(lowest, -1.0f);  // it swung down
}

TEST(Physics2dFacts, StretchedSpringReturnsToItsRestLength) {
    TestWorld w;
    w->iterations = 10;
    Physics2dBody* a = ballAt(*w, 0.2f, 0.0f, 0.0f);
    Physics2dBody* b = ballAt(*w, 0.2f, 3.0f, 0.0f);
    physics2dAddSpring(*w, a, b, 1.5f, 0.0f, 0.5f);
    // Moved only after the spring is added, since its rest length is the centres' distance at that
    // moment, 3. The centres are now 5 apart, with their midpoint still at 1.5.
    b->x = 4.0f;
    a->x = -1.0f;
    for (int k = 0; k < 300; ++k) physics2dProcess(*w, 1.0f / 60);
    EXPECT_NEAR(b->x - a->x, 3.0f, 0.01f);
    EXPECT_NEAR(0.5f * (a->x + b->x), 1.5f, 0.01f);
    EXPECT_NEAR(a->y, 0.0f, 0.01f);
}

TEST(Physics2dFacts, BallAndBoxDroppedOnAFloorEndOnIt) {
    TestWorld w;
    w->gravity = 9.81f;
    w->iterations = 10;
    Physics2dBody* floor = physics2dAddStatic(*w);
    addBox(*floor, -20.0f, -1.0f, 20.0f, 0.0f);
    Physics2dBody* ball = ballAt(*w, 0.5f, -5.0f, 3.0f);
    Physics2dBody* box = physics2dAddDynamic(*w);
    addBox(*box, -0.5f, -0.5f, 0.5f, 0.5f);
    box->x = 5.0f;
    box->y = 3.0f;
    for (int k = 0; k < 600; ++k) {
        physics2dProcess(*w, 1.0f / 60);
    }
    // The floor's top is at 0, and the ball's radius and the box's half height are both 0.5, so
    // both centres should settle near 0.5.
    EXPECT_NEAR(ball->y, 0.5f, 0.1f);
    EXPECT_GT(ball->y, 0.0f);
    EXPECT_NEAR(box->y, 0.5f, 0.1f);
    EXPECT_GT(box->y, 0.0f);
    EXPECT_TRUE(ball->hitGround);
}

TEST(Physics2dFacts, EqualBallsMeetingHeadOnKeepZeroMomentum) {
    TestWorld w;
    w->iterations = 10;
    Physics2dBody* a = ballAt(*w, 1.0f, -3.0f, 0.0f);
    Physics2dBody* b = ballAt(*w, 1.0f, 3.0f, 0.0f);
    a->vx = 2.0f;
    b->vx = -2.0f;
    bool met = false;
    for (int k = 0; k < 180; ++k) {
        physics2dProcess(*w, 1.0f / 60);
        // A step clears the hit flags first, so the meeting has to be remembered here. The rims
        // start 4 apart and close at 4 per second, which puts it near step 60 of 180.
        met = met || a->hitObject;
        EXPECT_NEAR(a->mass * a->vx + b->mass * b->vx, 0.0f, 1e-5f) << k;
        EXPECT_NEAR(a->x + b->x, 0.0f, 1e-4f) << k;
    }
    EXPECT_TRUE(met);
    EXPECT_GE(b->x - a->x, 1.99f);  // they do not pass through each other
}

}  // namespace
