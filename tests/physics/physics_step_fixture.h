#pragma once

// A world stepped as the simulation built-ins step it, with bodies from BodySet.

#include <cmath>

#include "mesh/physics_body.h"
#include "physics/physics_bodies.h"
#include "physics/physics_settings.h"
#include "physics/physics_step.h"
#include "physics_test_bodies.h"

struct StepWorld {
    WorldPtr w = makeWorld();
    BodySet set;

    StepWorld(float timeValue = 0.035f, int32_t iterations = 10)
    {
        physicsResetSettings();
        w->timeValue = timeValue;
        w->iterations = iterations;
    }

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
