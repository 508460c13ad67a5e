#include "physics/physics2d/physics2d_step.h"
#include "physics/physics2d/physics2d_world.h"

#include "../physics2d_test_world.h"
#include "foundation/maths/mat_n.h"
#include "script/run/run_stop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

const Physics2dSegment& segment(Physics2dBody& b, int32_t n) { return listNodeAt(b.outline, n)->value; }

TEST(Physics2d, NewWorldStepsNothingUntilIterationsAreSet) {
    TestWorld w;
    EXPECT_EQ(w->gravity, 0.0f);
    EXPECT_EQ(w->iterations, 0);
    Physics2dBody* b = ballAt(*w, 1.0f, 0.0f, 0.0f);
    b->vx = 2.0f;
    b->hitGround = 1;
    physics2dProcess(*w, 1.0f);
    EXPECT_EQ(b->x, 0.0f);
    EXPECT_EQ(b->hitGround, 0);  // the hit flags are cleared all the same
    w->iterations = 1;
    physics2dProcess(*w, 1.0f);
    EXPECT_FLOAT_EQ(b->x, 2.0f);
}

TEST(Physics2d, BodyTakesTheGravityOfItsCreation) {
    TestWorld w;
    Physics2dBody* before = physics2dAddDynamic(*w);
    w->gravity = 9.5f;
    Physics2dBody* after = physics2dAddDynamicBall(*w, 1.0f);
    Physics2dBody* ground = physics2dAddStatic(*w);
    EXPECT_EQ(before->ay, 0.0f);
    EXPECT_EQ(after->ay, -9.5f);
    EXPECT_EQ(before->identity, -1);
    EXPECT_EQ(after->identity, -2);
    EXPECT_EQ(ground->identity, 0);
    EXPECT_EQ(after->kind, PHYSICS2D_BALL);
    EXPECT_EQ(before->kind, PHYSICS2D_POLYGON);
    EXPECT_EQ(before->mass, 0.1f);
    EXPECT_EQ(ground->mass, 0.0f);
    EXPECT_EQ(before->momentum, 8.0f);
    EXPECT_EQ(before->group, -1);
    EXPECT_EQ(before->restCountdown, 1);
}

TEST(Physics2d, SegmentBoundsRadiusAndCentring) {
    TestWorld w;
    Physics2dBody& b = *physics2dAddDynamic(*w);
    EXPECT_FLOAT_EQ(physics2dAddSegment(b, 0.0f, 0.0f, 3.0f, 4.0f), 5.0f);
    EXPECT_EQ(b.minX, 0.0f);
    EXPECT_EQ(b.maxX, 3.0f);
    EXPECT_EQ(b.minY, 0.0f);
    EXPECT_EQ(b.maxY, 4.0f);
    b.x = 7.0f;
    physics2dCenterBody(b);
    const Physics2dSegment& s = segment(b, 0);
    EXPECT_FLOAT_EQ(s.x1, -1.5f);
    EXPECT_FLOAT_EQ(s.y1, -2.0f);
    EXPECT_FLOAT_EQ(s.x2, 1.5f);
    EXPECT_FLOAT_EQ(s.y2, 2.0f);
    EXPECT_FLOAT_EQ(b.radius, 5.0f);
    EXPECT_EQ(b.x, 7.0f);  // the position stays; the outline moves
}

TEST(Physics2d, OutlineEditsWorkInTheBodysFrame) {
    TestWorld w;
    Physics2dBody& b = *physics2dAddDynamic(*w);
    physics2dAddSegment(b, 1.0f, 0.0f, 2.0f, 0.0f);
    physics2dRotateBody(b, 90.0f);  // clockwise-positive: (1, 0) goes to (0, -1)
    EXPECT_NEAR(segment(b, 0).x1, 0.0f, 1e-6f);
    EXPECT_NEAR(segment(b, 0).y1, -1.0f, 1e-6f);
    EXPECT_NEAR(b.minY, -2.0f, 1e-6f);
    physics2dScaleBody(b, 3.0f, 2.0f);
    EXPECT_NEAR(segment(b, 0).y2, -4.0f, 1e-5f);
    physics2dTranslateBody(b, 1.0f, 10.0f);
    EXPECT_NEAR(segment(b, 0).x1, 1.0f, 1e-5f);
    EXPECT_NEAR(segment(b, 0).wy1, 8.0f, 1e-5f);  // world copies follow the frame points
    EXPECT_NEAR(b.maxY, 8.0f, 1e-5f);
    EXPECT_NEAR(b.radius, 2.0f, 1e-5f);
}

TEST(Physics2d, CentringAFlatOutlineStaysFinite) {
    TestWorld w;
    Physics2dBody& b = *physics2dAddDynamic(*w);
    physics2dAddSegment(b, 2.0f, 1.0f, 6.0f, 1.0f);
    physics2dCenterBody(b);
    EXPECT_FLOAT_EQ(segment(b, 0).x1, -2.0f);
    EXPECT_FLOAT_EQ(segment(b, 0).y1, 0.0f);
    EXPECT_FLOAT_EQ(b.radius, 4.0f);
}

TEST(Physics2d, JointAnchorsTypesAndClasses) {
    TestWorld w;
    Physics2dBody* a = ballAt(*w, 1.0f, 0.0f, 0.0f);
    Physics2dBody* b = ballAt(*w, 1.0f, 10.0f, 0.0f);
    EXPECT_EQ(physics2dAddJoint(*w, a, b, 5.0f, 0.0f), 0);
    const Physics2dJoint& j = w->joints[0][0];
    EXPECT_FLOAT_EQ(j.localAX, 5.0f);
    EXPECT_FLOAT_EQ(j.localBX, -5.0f);
    EXPECT_FLOAT_EQ(j.localAY, 0.0f);
    EXPECT_EQ(j.limit, -1.0f);
    EXPECT_TRUE(a->jointed && b->jointed);

    // A turned body takes the anchor into its own frame: (0, 1) above a body turned by 90 degrees.
    b->angle = float(M_PI / 2);
    EXPECT_EQ(physics2dAddPivotLim(*w, a, b, 10.0f, 1.0f, 30.0f), 1);
    const Physics2dJoint& p = w->joints[0][1];
    EXPECT_NEAR(p.localBX, -1.0f, 1e-6f);
    EXPECT_NEAR(p.localBY, 0.0f, 1e-6f);
    float x, y;
    physics2dLocalToWorld(*b, p.localBX, p.localBY, x, y);
    EXPECT_NEAR(x, 10.0f, 1e-6f);
    EXPECT_NEAR(y, 1.0f, 1e-6f);
    EXPECT_EQ(p.limit, 30.0f);
    EXPECT_TRUE(p.isPivot);

    b->x = 3.0f;  // a spring's rest length is the centres' distance, whatever the anchor
    EXPECT_EQ(physics2dAddSpring(*w, a, b, 50.0f, 50.0f, 4.0f), 2);
    EXPECT_FLOAT_EQ(w->joints[0][2].restLength, 3.0f);
    EXPECT_EQ(w->joints[0][2].stiffness, 4.0f);

    EXPECT_EQ(physics2dAddJointFixe(*w, a, 1.0f, 2.0f), 3);
    EXPECT_TRUE(w->joints[0][3].isFixed);
    EXPECT_EQ(w->joints[0][3].bodyB, nullptr);
    EXPECT_EQ(w->joints[0][3].anchorY, 2.0f);

    w->currentJointClass = 5;
    EXPECT_EQ(physics2dAddJoint(*w, a, b, 0.0f, 0.0f), 0);
    EXPECT_EQ(w->jointClassCount, 6);
    EXPECT_EQ(a->group, 5);
    physics2dWorldClear(*w);
    EXPECT_EQ(w->jointClassCount, 0);
    EXPECT_EQ(w->currentJointClass, 5);
    EXPECT_EQ(w->dynamicCount, 0);
}

TEST(Physics2d, JointDeletionMatchesTheOrderOfTheBodies) {
    TestWorld w;
    Physics2dBody* a = ballAt(*w, 1.0f, 0.0f, 0.0f);
    Physics2dBody* b = ballAt(*w, 1.0f, 2.0f, 0.0f);
    physics2dAddJoint(*w, a, b, 1.0f, 0.0f);
    physics2dAddJointFixe(*w, a, 0.0f, 0.0f);
    physics2dAddSpring(*w, a, b, 1.0f, 0.0f, 1.0f);
    EXPECT_FALSE(physics2dDeleteJoint(*w, b, a));
    EXPECT_EQ(w->jointCounts[0], 3);
    EXPECT_TRUE(physics2dDeleteJoint(*w, a, b));
    EXPECT_TRUE(w->joints[0][0].isFixed);  // later records move down
    EXPECT_TRUE(physics2dDeleteJointFixe(*w, a));
    EXPECT_TRUE(w->joints[0][0].isSpring);
    EXPECT_FALSE(physics2dDeleteJointByIndex(*w, 1));
    EXPECT_TRUE(physics2dDeleteJointByIndex(*w, 0));
    EXPECT_EQ(w->jointCounts[0], 0);
    EXPECT_TRUE(a->jointed);  // kept after the deletions
    EXPECT_EQ(a->group, 0);
}

TEST(Physics2d, JacobiansOfTheFourJointKinds) {
    TestWorld w;
    Physics2dBody* a = ballAt(*w, 1.0f, 0.0f, 0.0f);
    Physics2dBody* b = ballAt(*w, 1.0f, 4.0f, 0.0f);
    physics2dAddJointFixe(*w, a, 2.0f, 3.0f);     // r'A = (2, 3)
    physics2dAddJoint(*w, a, b, 2.0f, 3.0f);      // r'B = (-2, 3)
    physics2dAddSpring(*w, a, b, 2.0f, 3.0f, 1.0f);
    physics2dAddPivot(*w, a, b, 2.0f, 3.0f);
    const struct {
        int32_t joint;
        int32_t cols;
        float values[12];
    } rows[] = {
        {0, 3, {3, 1, 0, -2, 0, 1}},
        {1, 6, {3, 1, 0, -3, -1, 0, -2, 0, 1, -2, 0, -1}},
        {2, 6, {3, 0.02f, 0, -3, -0.02f, 0, -2, 0, 0.02f, -2, 0, -0.02f}},
        {3, 6, {0, 1, 0, 0, -1, 0, 0, 0, 1, 0, 0, -1}},
    };
    for (const auto& row : rows) {
        const std::unique_ptr<MatN> j = physics2dJointJacobian(w->joints[0][row.joint]);
        ASSERT_EQ(j->rows, 2);
        ASSERT_EQ(j->cols, row.cols);
        for (int32_t k = 0; k < 2 * row.cols; ++k) EXPECT_FLOAT_EQ(j->data[k], row.values[k]) << row.joint << " " << k;
    }
}

TEST(Physics2d, FreeBodiesFollowTheSemiImplicitOrder) {
    TestWorld w;
    w->gravity = 10.0f;
    w->iterations = 4;
    Physics2dBody* ball = ballAt(*w, 1.0f, 0.0f, 0.0f);
    Physics2dBody* box = physics2dAddDynamic(*w);
    addBox(*box, -1.0f, -1.0f, 1.0f, 1.0f);
    box->x = 100.0f;
    box->omega = 2.0f;
    physics2dProcess(*w, 0.1f);  // four sub-steps of h = 0.025
    const float h = 0.025f;
    // Sub-step k adds -g h to vy and then moves by vy h.
    EXPECT_FLOAT_EQ(ball->vy, -10.0f * 4 * h);
    EXPECT_NEAR(ball->y, -10.0f * h * h * (1 + 2 + 3 + 4), 1e-6f);
    // The angle advances by omega h / mass: ten times omega h with the default mass.
    EXPECT_NEAR(box->angle, 4 * 10.0f * 2.0f * h, 1e-5f);
}

TEST(Physics2d, SlowBodiesComeToRest) {
    TestWorld w;
    w->iterations = 1;
    Physics2dBody* ball = ballAt(*w, 1.0f, 0.0f, 0.0f);
    // By default the test speed of a ball at rest is 0.1 radius, never slow.
    for (int i = 0; i < 5; ++i) physics2dProcess(*w, 0.1f);
    EXPECT_EQ(ball->resting, 0);
    EXPECT_EQ(ball->restCountdown, 1);

    w->velocityPrecision = 0.5f;
    ball->vx = 0.01f;
    physics2dProcess(*w, 0.1f);  // integrates once more and uses up its countdown
    EXPECT_EQ(ball->restCountdown, 0);
    EXPECT_EQ(ball->resting, 0);
    EXPECT_FLOAT_EQ(ball->x, 0.001f);
    physics2dProcess(*w, 0.1f);
    EXPECT_EQ(ball->resting, 1);
    ball->fx = 3.0f;
    for (int i = 0; i < 3; ++i) physics2dProcess(*w, 0.1f);
    EXPECT_EQ(ball->vx, 0.0f);
    EXPECT_EQ(ball->omega, 0.0f);
    EXPECT_FLOAT_EQ(ball->x, 0.001f);
    EXPECT_EQ(ball->resting, 1);
}

TEST(Physics2d, OverlappingBallsGiveOneContactEachWay) {
    TestWorld w;
    Physics2dBody* a = ballAt(*w, 1.0f, 0.0f, 0.0f);
    Physics2dBody* b = ballAt(*w, 1.0f, 1.5f, 0.0f);
    EXPECT_TRUE(physics2dCollideBodies(*w, *a, *b));
    EXPECT_TRUE(physics2dCollideBodies(*w, *b, *a));
    ASSERT_EQ(w->contactCount, 2);
    EXPECT_FLOAT_EQ(w->contactDepth[0], 0.5f);
    EXPECT_FLOAT_EQ(w->contactX[0], 1.0f);
    EXPECT_FLOAT_EQ(w->contactNormalX[0], -1.0f);  // towards the body being resolved
    EXPECT_EQ(w->contactBody[0], b->identity);
    EXPECT_FLOAT_EQ(w->contactNormalX[1], 1.0f);
    EXPECT_FLOAT_EQ(w->contactDepth[1], 0.5f);

    // One sub-step without gravity: the contact pass stops both (no displacement), and the
    // separation pass moves the first by the mean depth times 0.00025, away from the other.
    w->iterations = 1;
    physics2dProcess(*w, 0.01f);
    EXPECT_FLOAT_EQ(a->x, -0.5f * 0.00025f);
    EXPECT_EQ(a->y, 0.0f);
    EXPECT_GT(b->x, 1.5f);
    EXPECT_TRUE(a->hitObject && b->hitObject);
    EXPECT_FALSE(a->hitGround);
}

// A stop request (the run is ending) ends the step before its contacts: false, the bodies where
// the step left them; cleared, the world steps on.
TEST(Physics2d, AStopRequestEndsTheStep) {
    TestWorld w;
    Physics2dBody* a = ballAt(*w, 1.0f, 0.0f, 0.0f);
    ballAt(*w, 1.0f, 1.5f, 0.0f);
    w->iterations = 1000;
    scriptRequestStop(STOP_FOR_WAIT);
    EXPECT_FALSE(physics2dProcess(*w, 0.01f));
    scriptClearStop(STOP_FOR_WAIT);
    EXPECT_EQ(a->x, 0.0f);
    EXPECT_FALSE(a->hitObject);
    EXPECT_TRUE(physics2dProcess(*w, 0.01f));
    EXPECT_LT(a->x, 0.0f);
}

TEST(Physics2d, BallAgainstSegmentGivesRimContactsOfDepthZero) {
    TestWorld w;
    Physics2dBody* ball = ballAt(*w, 1.0f, 0.0f, 0.5f);
    Physics2dBody* wall = physics2dAddStatic(*w);
    physics2dAddSegment(*wall, -5.0f, 0.0f, 5.0f, 0.0f);
    physics2dUpdateShapes(*w);
    EXPECT_TRUE(physics2dCollideBodies(*w, *ball, *wall));
    ASSERT_EQ(w->contactCount, 2);
    const float cut = std::sqrt(0.75f);
    EXPECT_NEAR(w->contactX[0], cut, 1e-5f);  // the larger root first
    EXPECT_NEAR(w->contactX[1], -cut, 1e-5f);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(w->contactY[k], 0.0f);
        EXPECT_EQ(w->contactDepth[k], 0.0f);
        // The normal points from the contact back to the ball's centre.
        EXPECT_NEAR(w->contactNormalY[k], 0.5f, 1e-6f);
    }
    // The polygon's side sees the rim from outside: normal from the ball's centre to the point.
    w->contactCount = 0;
    EXPECT_TRUE(physics2dCollidePolygonBall(*w, *wall, *ball));
    EXPECT_NEAR(w->contactNormalY[0], -0.5f, 1e-6f);
    EXPECT_EQ(w->contactBody[0], ball->identity);

    // Depth 0: the separation pass leaves the ball where it is.
    w->iterations = 1;
    ball->y = 0.5f;
    physics2dProcess(*w, 0.01f);
    EXPECT_FLOAT_EQ(ball->y, 0.5f);
    EXPECT_EQ(ball->hitGround, 1);
}

TEST(Physics2d, SegmentsCrossWithTheSecondSegmentsNormal) {
    Physics2dSegment s{};
    Physics2dSegment t{};
    s.wx1 = 0.0f, s.wy1 = -1.0f, s.wx2 = 0.0f, s.wy2 = 3.0f;
    t.wx1 = -2.0f, t.wy1 = 0.0f, t.wx2 = 2.0f, t.wy2 = 0.0f;
    Physics2dCrossing c;
    ASSERT_TRUE(physics2dSegmentsCross(s, t, c));
    EXPECT_FLOAT_EQ(c.x, 0.0f);
    EXPECT_FLOAT_EQ(c.y, 0.0f);
    EXPECT_FLOAT_EQ(c.normalX, 0.0f);
    EXPECT_FLOAT_EQ(c.normalY, 1.0f);
    EXPECT_FLOAT_EQ(c.depth, 3.0f);  // the farther end of s from t's line
    t.wx1 = 0.5f;                    // t now starts right of s: no crossing
    EXPECT_FALSE(physics2dSegmentsCross(s, t, c));
    Physics2dSegment point{};  // no length, no crossing
    EXPECT_FALSE(physics2dSegmentsCross(point, s, c));
    EXPECT_FALSE(physics2dSegmentsCross(s, s, c));  // collinear
}

TEST(Physics2d, SpringPullsByItsStretch) {
    TestWorld w;
    w->iterations = 1;
    Physics2dBody* a = ballAt(*w, 0.1f, 0.0f, 0.0f);
    Physics2dBody* b = ballAt(*w, 0.1f, 3.0f, 0.0f);
    physics2dAddSpring(*w, a, b, 1.5f, 0.0f, 0.02f);
    physics2dProcess(*w, 0.01f);  // at its rest length it does not pull
    EXPECT_NEAR(w->joints[0][0].stretch, 0.0f, 1e-6f);
    EXPECT_NEAR(a->ax, 0.0f, 1e-6f);
    EXPECT_NEAR(b->ax, 0.0f, 1e-6f);

    b->x += 1.0f;
    physics2dProcess(*w, 0.01f);
    const float stretch = w->joints[0][0].stretch;
    EXPECT_NEAR(stretch, 1.0f, 0.06f);  // the position solve takes a little back
    EXPECT_FLOAT_EQ(a->ax, 0.02f * stretch);   // towards b
    EXPECT_FLOAT_EQ(b->ax, -0.02f * stretch);  // towards a
}

TEST(Physics2d, CollisionsCanBeTurnedOffWithinAGroup) {
    TestWorld w;
    w->iterations = 1;
    Physics2dBody* a = ballAt(*w, 1.0f, 0.0f, 0.0f);
    Physics2dBody* b = ballAt(*w, 1.0f, 1.5f, 0.0f);
    Physics2dBody* c = ballAt(*w, 1.0f, -1.5f, 0.0f);
    w->currentJointClass = 2;
    physics2dAddJoint(*w, a, b, 0.75f, 0.0f);
    a->noCollideInGroup = b->noCollideInGroup = 1;
    physics2dProcess(*w, 0.01f);
    EXPECT_TRUE(a->hitObject);   // against c, of another group
    EXPECT_FALSE(b->hitObject);  // a is skipped
    EXPECT_TRUE(c->hitObject);
}

TEST(Physics2d, BendLimitHalvesTheSpinOfBothBodies) {
    for (const bool bent : {false, true}) {
        TestWorld w;
        w->iterations = 1;
        Physics2dBody* a = ballAt(*w, 0.1f, 0.0f, 0.0f);
        Physics2dBody* b = ballAt(*w, 0.1f, 2.0f, 0.0f);
        physics2dAddJointLim(*w, a, b, 1.0f, 0.0f, 10.0f);  // anchors (1, 0) and (-1, 0)
        if (bent) {
            // b turned a quarter about the shared anchor: the arms meet at 90 degrees, far past
            // a limit of 10 (one degree with its scale).
            b->x = 1.0f;
            b->y = 1.0f;
            b->angle = float(-M_PI / 2);
        }
        a->omega = b->omega = 4.0f;
        physics2dProcess(*w, 0.01f);
        EXPECT_FLOAT_EQ(a->omega, bent ? 2.0f : 4.0f);
        EXPECT_FLOAT_EQ(b->omega, bent ? 2.0f : 4.0f);
    }
}

}  // namespace

// Random piles of balls and boxes of mixed sizes over a floor, a large static slab and a body far out:
// stepped with the grid and with every pair tested, every body ends bit for bit the same.
TEST(Physics2d, GridFindsTheSamePairsAsTestingEveryPair) {
    struct Snapshot {
        float motion[6];  // x, y, vx, vy, angle, omega
        int32_t flags[3]; // hitGround, hitObject, resting
    };
    auto run = [](uint32_t seed, int32_t gridMin) {
        uint32_t state = seed;
        auto random = [&state](float lo, float hi) {
            state = state * 1664525u + 1013904223u;
            return lo + (hi - lo) * float(state >> 8) / float(1u << 24);
        };
        TestWorld w;
        w->gravity = 9.8f;
        w->iterations = 4;
        Physics2dBody& floor = *physics2dAddStatic(*w);
        addBox(floor, -60.0f, -2.0f, 60.0f, 0.0f);
        for (int32_t s = 0; s < 30; ++s) {
            Physics2dBody& step = *physics2dAddStatic(*w);
            addBox(step, -0.5f, -0.5f, 0.5f, 0.5f);
            step.x = random(-50.0f, 50.0f);
            step.y = random(0.0f, 8.0f);
        }
        for (int32_t i = 0; i < 160; ++i) {
            Physics2dBody* b;
            if (i % 3 == 0) {
                b = physics2dAddDynamic(*w);
                const float half = random(0.2f, 1.5f);
                addBox(*b, -half, -half, half, half);
                physics2dCenterBody(*b);
            } else {
                b = physics2dAddDynamicBall(*w, random(0.1f, 1.2f));
            }
            b->x = random(-40.0f, 40.0f);
            b->y = random(0.5f, 20.0f);
            b->vx = random(-3.0f, 3.0f);
        }
        ballAt(*w, 0.5f, 1e12f, 1e12f);  // too far out for the grid's cells
        physics2dGridMinBodies = gridMin;
        for (int32_t step = 0; step < 40; ++step) physics2dProcess(*w, 0.02f);
        physics2dGridMinBodies = 64;
        std::vector<Snapshot> out;
        for (int32_t i = 0; i < w->dynamicCount; ++i) {
            const Physics2dBody& b = *w->dynamicBodies[i];
            out.push_back({{b.x, b.y, b.vx, b.vy, b.angle, b.omega}, {b.hitGround, b.hitObject, b.resting}});
        }
        return out;
    };
    for (uint32_t seed : {1u, 7u, 1234u}) {
        SCOPED_TRACE(seed);
        const std::vector<Snapshot> gridded = run(seed, 0);
        const std::vector<Snapshot> everyPair = run(seed, 1 << 30);
        ASSERT_EQ(gridded.size(), everyPair.size());
        int32_t touched = 0;
        for (size_t i = 0; i < gridded.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(std::memcmp(&gridded[i], &everyPair[i], sizeof(Snapshot)), 0);
            touched += gridded[i].flags[0] | gridded[i].flags[1];
        }
        EXPECT_GT(touched, 20);  // the piles did collide
    }
}
