#pragma once

// The world step: preparation (broad phase, pushes, chain layout), the sub-steps (integration,
// constraint chains, wake, collide and settle passes) and the end (report merge, display matrices).

#include <cstdint>

struct PhysicsWorld;

// The four kinds of per-item jobs a sub-step hands out.
enum PhysicsJobKind : int32_t {
    PHYSICS_JOB_CHAIN = 0,   // D: one constraint chain
    PHYSICS_JOB_WAKE = 1,    // B: one body's wake pass
    PHYSICS_JOB_COLLIDE = 2, // A: one body's collision pass
    PHYSICS_JOB_SETTLE = 3,  // C: one body's settle pass
};

// Runs one job for `thread` (0 inline).
void physicsRunJob(PhysicsWorld* world, PhysicsJobKind kind, int32_t item, int32_t thread);
// Runs the jobs of one kind in the order given and returns when all are done.
void physicsRunJobs(PhysicsWorld* world, PhysicsJobKind kind, const int32_t* items, int32_t count);

// Pair candidates of the step's swept cubes, every list pair tested (the reference broad phase).
void physicsBroadPhaseAllPairs(PhysicsWorld* world, int32_t count);

void calcEnvPhysicStep(PhysicsWorld* world);
void physicsStepWorld(PhysicsWorld* world);
