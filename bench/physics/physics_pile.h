#pragma once

// A pile of compound unit boxes dropped from a grid onto a floor, 4 sub-steps, stepped 50 times.
// `awake` keeps every body from resting (the same work in every step, as with sleeping off).

#include <cmath>
#include <deque>

#include "mesh/physics_body.h"
#include "physics/bodies/physics_bodies.h"
#include "physics/bodies/physics_motion.h"
#include "physics/collision/obb_tree.h"
#include "physics/physics_settings.h"
#include "physics/physics_step.h"
#include "physics/physics_world.h"

struct Pile {
    PhysicsWorld* world = physicsCreateWorld();
    std::deque<PhysicsBody> bodies;
    ObbTreeNode box{};

    // workers: the world's workerCount (-1 automatic); the steps run as physicsMultithreaded says.
    explicit Pile(int32_t n, PhysicsBroadPhaseForm form, int32_t workers = -1, bool awake = false)
    {
        physicsResetSettings();
        world->timeValue = 0.035f;
        world->iterations = 4;
        world->staticIterations = 10;
        world->workerCount = workers;
        physicsAddPlane(world, 0, -1, 0, 0, 0.3f, 0.3f);
        box.kind = OBB_KIND_LEAF;
        box.axis[0] = {1, 0, 0};
        box.axis[1] = {0, 1, 0};
        box.axis[2] = {0, 0, 1};
        box.halfExtent = {0.5f, 0.5f, 0.5f};
        box.negHalfExtent = {-0.5f, -0.5f, -0.5f};
        box.leafCount = 1;
        const int32_t side = static_cast<int32_t>(std::ceil(std::sqrt(n / 4.0)));
        for (int32_t i = 0; i < n; ++i) {
            const int32_t x = i % side, z = (i / side) % side, y = i / (side * side);
            PhysicsBody& b = bodies.emplace_back();
            b.position = {1.2f * x - 0.6f * side, -1.0f - 1.3f * y, 1.2f * z - 0.6f * side};
            b.orientation = {1, 0, 0, 0};
            physicsSetBodyMass(&b, 1.0f);
            physicsSetShapeCompound(&b);
            b.obbTree = &box;
            physicsSetBodyRadius(&b, 0.8660254f);
            physicsComputeBodyInertia(&b);
            b.response = 0.3f;
            b.staticCountdown = awake ? (1 << 30) : 10;
            physicsAddBodyToWorld(world, &b);
        }
        for (int32_t k = 0; k < 50; ++k)
            calcEnvPhysicStepWith(world, form);
    }
    ~Pile()
    {
        physicsDestroyWorld(world, 1);
        for (PhysicsBody& b : bodies)
            b.obbTree = nullptr;
    }
};

