#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "physics/constraints/physics_constraints.h"
#include "physics/physics_math.h"
#include "physics_step_fixture.h"

namespace {

constexpr float G = 9.81f;

// Height and speed after 100 steps of a free fall with the given sub-steps.
struct Fall {
    double dy, v;
};
Fall freeFall(int32_t iterations)
{
    StepWorld s(0.035f, iterations);
    s.w->staticIterations = 1000;
    PhysicsBody& b = s.sphere({0, 0, 0}, 0.5f);
    b.staticCountdown = 1000;
    s.step(100);
    return {b.position.y, b.velocity.y};
}

// Linear and turning kinetic energy plus m g height above the lowest point.
double swingEnergy(const PhysicsBody& b, float lowestY)
{
    const Vec3 w = b.angularVelocity;
    const Vec3 iw = transformPoint(w, b.inertiaWorld);
    return 0.5 * b.mass * vec3LengthSq(b.velocity) + 0.5 * vec3Dot(w, iw) + b.mass * G * (lowestY - b.position.y);
}

struct Swing {
    double maxAnchorError, minRatio, maxRatio, bound;
};
Swing pendulum(float degrees, int32_t iterations)
{
    StepWorld s(0.035f, iterations);
    const float L = 2.0f, a = degrees * 0.017453292f;
    const Vec3 pivot{0, -10, 0};
    PhysicsBody& b = s.sphere(pivot + Vec3{L * std::sin(a), L * std::cos(a), 0}, 0.5f);
    b.staticCountdown = 1 << 30;
    physicsConstraintNewStaticLink(s.w.get(), pivot, &b, pivot - b.position);
    const double e0 = swingEnergy(b, pivot.y + L);
    const double period = 2 * M_PI * std::sqrt(L / G);
    const int32_t steps = static_cast<int32_t>(std::ceil(10 * period / 0.035));
    Swing out{0, 1e9, 0, 0};
    for (int32_t k = 0; k < steps; ++k) {
        s.step();
        physicsUpdateBodyTensors(&b);
        const PhysicsConstraint* c = s.w->constraintChains[0];
        const Vec3 p = b.position + transformPoint(c->anchorA, b.rotationMatrix);
        out.maxAnchorError = std::max<double>(out.maxAnchorError, vec3Length(p - pivot));
        const double ratio = swingEnergy(b, pivot.y + L) / e0;
        out.minRatio = std::min(out.minRatio, ratio);
        out.maxRatio = std::max(out.maxRatio, ratio);
    }
    out.bound = std::exp(G * (0.035 / iterations) * steps * 0.035 / L);
    return out;
}

} // namespace

TEST(PhysicsStability, FreeFall)
{
    const double t = 100 * 0.035;
    for (int32_t iterations : {10, 20}) {
        const Fall f = freeFall(iterations);
        const double h = 0.035 / iterations;
        const double ideal = G * t * t / 2;
        EXPECT_LE(std::fabs(f.dy - ideal), G * t * h / 2 + 1e-5 * ideal) << iterations;
        EXPECT_NEAR(f.v, G * t, 1e-5 * G * t) << iterations;
    }
    const double e10 = std::fabs(freeFall(10).dy - G * 3.5 * 3.5 / 2);
    const double e20 = std::fabs(freeFall(20).dy - G * 3.5 * 3.5 / 2);
    EXPECT_NEAR(e20 / e10, 0.5, 0.01);
    EXPECT_GT(freeFall(1).dy, 0.0); // one sub-step falls too
}

TEST(PhysicsStability, PendulumDistance)
{
    for (float degrees : {10.0f, 30.0f}) {
        const Swing s = pendulum(degrees, 10);
        EXPECT_LE(s.maxAnchorError, 1e-3 * 2.0) << degrees;
    }
}

TEST(PhysicsStability, PendulumEnergy)
{
    for (float degrees : {10.0f, 30.0f}) {
        const Swing s10 = pendulum(degrees, 10);
        EXPECT_GE(s10.minRatio, 0.99) << degrees;
        EXPECT_LE(s10.maxRatio, 1.02 * s10.bound) << degrees;
        const Swing s40 = pendulum(degrees, 40);
        std::printf("pendulum %g deg: growth 10 sub-steps %.4f (bound %.4f), 40 sub-steps %.4f (bound %.4f)\n",
                    degrees, s10.maxRatio, s10.bound, s40.maxRatio, s40.bound);
        EXPECT_LT(s40.maxRatio - 1, (s10.maxRatio - 1) / 3) << degrees;
    }
}

namespace {

struct Collision {
    Vec3 va0, vb0, va, vb;
};
Collision twoSpheres(float offsetZ)
{
    StepWorld s;
    s.w->gravity = 0;
    PhysicsBody& a = s.sphere({-1.2f, -5, 0}, 0.5f, 1.0f);
    PhysicsBody& b = s.sphere({0, -5, offsetZ}, 0.5f, 2.0f);
    for (PhysicsBody* p : {&a, &b}) {
        p->response = 0.5f;
        p->friction = 0.0f;
        p->staticCountdown = 1 << 30;
    }
    a.velocity = {1, 0, 0};
    b.velocity = {-0.25f, 0, 0};
    Collision c{a.velocity, b.velocity, {}, {}};
    s.step(60);
    c.va = a.velocity;
    c.vb = b.velocity;
    return c;
}

} // namespace

TEST(PhysicsStability, TwoSphereMomentum)
{
    for (float offset : {0.0f, 0.3f}) {
        const Collision c = twoSpheres(offset);
        const Vec3 p0 = c.va0 + 2.0f * c.vb0, p1 = c.va + 2.0f * c.vb;
        EXPECT_LE(vec3Length(p1 - p0), 1e-5f * vec3Length(p0)) << offset;
        // The impulse on the first sphere gives the contact normal.
        const Vec3 n = normalized(c.va - c.va0);
        const float approach = -vec3Dot(c.va0 - c.vb0, n);
        const float separation = vec3Dot(c.va - c.vb, n);
        EXPECT_NEAR(separation, 0.5f * approach, 1e-3f * approach) << offset;
        if (offset == 0.0f) {
            EXPECT_NEAR(c.va.x, -0.25f, 1e-5f);
            EXPECT_NEAR(c.vb.x, 0.375f, 1e-5f);
        }
    }
}

TEST(PhysicsStability, SphereRestsOnPlane)
{
    // One sub-step per step, so the speeds around the impact are read sub-step by sub-step.
    const float h = 0.035f / 10;
    StepWorld s(h, 1);
    s.w->staticIterations = 10;
    s.floor(0.5f, 0.0f);
    PhysicsBody& b = s.sphere({0, -3, 0}, 0.5f);
    b.friction = 0.0f;
    b.staticCountdown = 10;
    float impact = 0, rebound = 0;
    int32_t restedAt = -1;
    for (int32_t k = 0; k < static_cast<int32_t>(20 / h); ++k) {
        const float before = b.velocity.y;
        s.step();
        if (impact == 0 && b.velocity.y < 0) {
            impact = before;
            rebound = -b.velocity.y;
        }
        if (b.resting && restedAt < 0)
            restedAt = k;
    }
    ASSERT_GT(impact, 0);
    EXPECT_NEAR(rebound, 0.5f * impact, G * h);
    std::printf("impact %.4f rebound %.4f, resting after %.2f time units\n", impact, rebound, restedAt * h);
    EXPECT_TRUE(b.resting);
    EXPECT_NEAR(b.position.y + 0.5f, 0.0f, 0.05f * 0.5f);
}

namespace {

// Five unit boxes stacked on the floor with 0.01 gaps.
void buildStack(StepWorld& s)
{
    s.w->staticIterations = 10;
    s.floor(0.5f, 0.3f);
    for (int32_t k = 0; k < 5; ++k) {
        PhysicsBody& b = s.box({0, -(0.51f + 1.01f * k), 0});
        b.staticCountdown = 10;
        b.response = 0.3f;
    }
}

// A pile dropped from a grid of n boxes above the floor.
} // namespace

TEST(PhysicsStability, BoxStackRests)
{
    StepWorld s;
    buildStack(s);
    s.step(600);
    int32_t k = 0;
    for (const PhysicsBody& b : s.set.bodies) {
        const float turned = 2.0f * std::acos(std::min(1.0f, std::fabs(b.orientation.w))) * 57.29578f;
        std::printf("box %d: y %.4f (ideal %.2f) x %.4f z %.4f turned %.3f resting %d\n", k, b.position.y,
                    -(0.5f + k), b.position.x, b.position.z, turned, b.resting);
        // A box on the floor or on another box comes to rest: the floor's four corner contacts share
        // one push, and a box whose supports only answer gravity is held still.
        EXPECT_TRUE(b.resting) << k;
        EXPECT_LT(vec3Length(b.velocity), 0.35f) << k;
        EXPECT_NEAR(b.position.y, -(0.5f + k), 0.05f) << k;
        EXPECT_NEAR(b.position.x, 0.0f, 0.05f) << k;
        EXPECT_NEAR(b.position.z, 0.0f, 0.05f) << k;
        EXPECT_LT(turned, 2.0f) << k;
        ++k;
    }
}

TEST(PhysicsStability, DeterminismStack)
{
    StepWorld a, b;
    buildStack(a);
    buildStack(b);
    a.step(600);
    b.step(600);
    EXPECT_TRUE(sameMotion(a.set, b.set));
}

// Four sub-steps, as the benchmark's pile, to keep the test short.
TEST(PhysicsStability, DeterminismPile)
{
    StepWorld c(0.035f, 4), d(0.035f, 4);
    buildPile(c, 100);
    buildPile(d, 100);
    c.step(300);
    d.step(300);
    EXPECT_TRUE(sameMotion(c.set, d.set));
    for (const PhysicsBody& body : c.set.bodies)
        EXPECT_TRUE(allFinite(body));
}

// A box standing on one edge, its centre off the edge, is not held there: it tips over onto a face.
TEST(PhysicsStability, BoxOnEdgeTipsOver)
{
    StepWorld s(0.035f, 4);
    s.w->staticIterations = 10;
    s.floor(0.3f, 0.3f);
    const float a = 0.35f; // about 20 degrees about z
    PhysicsBody& b = s.box({0.2f, -0.71f, 0});
    b.orientation = {std::cos(a / 2), 0, 0, std::sin(a / 2)};
    b.staticCountdown = 10;
    s.step(300);
    const float turned = 2.0f * std::acos(std::min(1.0f, std::fabs(b.orientation.w))) * 57.29578f;
    EXPECT_TRUE(b.resting);
    EXPECT_NEAR(b.position.y, -0.5f, 0.02f);
    EXPECT_TRUE(turned < 1.0f || std::fabs(turned - 90.0f) < 1.0f) << turned;
}

// The benchmark's pile at N = 100: the columns settle and their bodies come to rest, and the top box
// stays where it is.
TEST(PhysicsStability, PileComesToRest)
{
    StepWorld s(0.035f, 4);
    buildPile(s, 100);
    s.step(250);
    const PhysicsBody* top = &s.set.bodies.front();
    for (const PhysicsBody& b : s.set.bodies)
        if (b.position.y < top->position.y)
            top = &b;
    const Vec3 before = top->position;
    s.step(50);
    int32_t resting = 0;
    for (const PhysicsBody& b : s.set.bodies)
        resting += b.resting;
    std::printf("pile N=100: resting at step 300 = %d, top box moved %.6f\n", resting,
                vec3Length(top->position - before));
    EXPECT_GE(resting, 90);
    EXPECT_LT(vec3Length(top->position - before), 0.001f);
}
