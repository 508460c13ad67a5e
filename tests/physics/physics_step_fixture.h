/*
 * Couples a physics world with the body set it steps, so a test can place spheres, boxes and a
 * floor and then run whole steps. A body is built in the set first, then given its mass and
 * inertia, and only then listed in the world. The pile builder and the bitwise motion comparison
 * serve tests that run two equal scenes and expect equal results.
 */
#pragma once

// A world stepped as the simulation built-ins step it, with bodies from BodySet.

#include <cmath>
#include <cstring>
#include <vector>

#include "mesh/physics_body.h"
#include "physics/bodies/physics_bodies.h"
#include "physics/physics_settings.h"
#include "physics/physics_step.h"
#include "physics_test_bodies.h"

struct StepWorld {
    // Destruction runs in reverse order of declaration: the set releases its bodies while the
    // world still exists.
    WorldPtr w = makeWorld();
    BodySet set;

    StepWorld(float timeValue = 0.035f, int32_t iterations = 10)
    {
        physicsResetSettings();
        w->timeValue = timeValue;
        w->iterations = iterations;
    }

    // Expects a body held by the set, whose deque keeps the address valid as more bodies are
    // added. Shape, radius and mass must be set beforehand, since the inertia is worked out here.
    PhysicsBody& add(PhysicsBody& b)
    {
        physicsComputeBodyInertia(&b);
        physicsAddBodyToWorld(w.get(), &b);
        return b;
    }
    PhysicsBody& sphere(Vec3 p, float r, float mass = 1.0f)
    {
        PhysicsBody& b = set.sphere(p, r);
        physicsSetBodyMass(&b, mass);
        return add(b);
    }
    PhysicsBody& box(Vec3 p, Vec3 half = {0.5f, 0.5f, 0.5f})
    {
        return add(set.box(p, half));
    }
    // A floor at y = 0; free space towards -y, gravity towards +y.
    void floor(float response = 0.5f, float friction = 0.3f) { physicsAddPlane(w.get(), 0, -1, 0, 0, response, friction); }
    void step(int32_t n = 1)
    {
        for (int32_t i = 0; i < n; ++i)
            physicsStepWorld(w.get());
    }
};

inline bool allFinite(const PhysicsBody& b)
{
    const Vec3* v[] = {&b.position, &b.velocity, &b.angularVelocity, &b.force, &b.torque};
    for (const Vec3* p : v)
        if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z))
            return false;
    return std::isfinite(b.orientation.w) && std::isfinite(b.orientation.x) && std::isfinite(b.orientation.y) &&
           std::isfinite(b.orientation.z);
}

// A pile of n compound unit boxes over a floor, dropped from a grid.
inline void buildPile(StepWorld& s, int32_t n)
{
    s.w->staticIterations = 10;
    s.floor(0.3f, 0.3f);
    // Aims at four layers: n = 100 gives side 5, so 25 boxes a layer and y running from 0 to 3.
    const int32_t side = static_cast<int32_t>(std::ceil(std::sqrt(n / 4.0)));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t x = i % side, z = (i / side) % side, y = i / (side * side);
        // Unit boxes start 0.2 apart sideways and 0.3 apart in height, the lowest faces 0.5 above
        // the floor.
        PhysicsBody& b = s.box({1.2f * x - 0.6f * side, -1.0f - 1.3f * y, 1.2f * z - 0.6f * side},
                               {0.5f, 0.5f, 0.5f});
        b.staticCountdown = 10;
        b.response = 0.3f;
    }
}

// What sameMotion compares of one body, kept apart from its world (a reference worked out once).
struct BodyMotion {
    decltype(PhysicsBody::position) position;
    decltype(PhysicsBody::velocity) velocity;
    decltype(PhysicsBody::angularVelocity) angularVelocity;
    decltype(PhysicsBody::orientation) orientation;
    decltype(PhysicsBody::resting) resting;
};

inline std::vector<BodyMotion> motionOf(const BodySet& s)
{
    std::vector<BodyMotion> out;
    for (const PhysicsBody& b : s.bodies)
        out.push_back({b.position, b.velocity, b.angularVelocity, b.orientation, b.resting});
    return out;
}

// Bit for bit: positions, velocities, orientations and the resting mark.
inline bool sameMotion(const std::vector<BodyMotion>& a, const BodySet& b)
{
    if (a.size() != b.bodies.size())
        return false;
    auto ia = a.begin();
    for (const PhysicsBody& y : b.bodies) {
        const BodyMotion& x = *ia++;
        // Comparing bytes tells 0.0 from -0.0 and accepts identical NaN patterns, neither of which
        // == would do.
        if (std::memcmp(&x.position, &y.position, sizeof x.position) || std::memcmp(&x.velocity, &y.velocity, sizeof x.velocity) ||
            std::memcmp(&x.angularVelocity, &y.angularVelocity, sizeof x.angularVelocity) ||
            std::memcmp(&x.orientation, &y.orientation, sizeof x.orientation) || x.resting != y.resting)
            return false;
    }
    return true;
}

inline bool sameMotion(const BodySet& a, const BodySet& b) { return sameMotion(motionOf(a), b); }
