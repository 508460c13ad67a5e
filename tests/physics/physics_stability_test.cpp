#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "physics/physics_constraints.h"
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
