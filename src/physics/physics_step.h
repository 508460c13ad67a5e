#pragma once

// The world step: preparation (broad phase, pushes, chain layout), the sub-steps (integration,
// constraint chains, wake, collide and settle passes) and the end (report merge, display matrices).

#include <cstdint>
#include <vector>

struct PhysicsWorld;

// The kinds of per-item jobs a sub-step hands out.
enum PhysicsJobKind : int32_t {
    PHYSICS_JOB_CHAIN = 0,   // D: one constraint chain
    PHYSICS_JOB_WAKE = 1,    // B: one body's wake pass
    PHYSICS_JOB_COLLIDE = 2, // A: one body's collision pass
    PHYSICS_JOB_SETTLE = 3,  // C: one body's settle pass
    PHYSICS_JOB_PAIRS = 4,   // B for a body below the top level, then the box pairs it keeps for A
    PHYSICS_JOB_INTEGRATE = 5, // one body's world frame, then its temperature and integration
    PHYSICS_JOB_POSE = 6,      // one body's pair flags and box pose for the kept pair tests
};
inline constexpr int32_t PHYSICS_JOB_KINDS = 7;

// Runs one job for `thread` (0 inline).
void physicsRunJob(PhysicsWorld* world, PhysicsJobKind kind, int32_t item, int32_t thread);
// Runs the jobs of one kind in the order given and returns when all are done.
void physicsRunJobs(PhysicsWorld* world, PhysicsJobKind kind, const int32_t* items, int32_t count);

// Pair candidates of the step's swept cubes, every list pair tested (the reference broad phase).
void physicsBroadPhaseAllPairs(PhysicsWorld* world, int32_t count);
// The same matrix by sorting the cubes along x and sweeping; the pairs found (i < j, flat) go to
// `pairs`. Returns false, having run the all-pairs form, when a bound is not a number.
bool physicsBroadPhaseSweep(PhysicsWorld* world, int32_t count, std::vector<int32_t>& pairs);
// The world's per-body candidate lists from those pairs, each in bodyOrder order.
void physicsBuildCandidateLists(PhysicsWorld* world, int32_t count, const std::vector<int32_t>& pairs);

enum PhysicsBroadPhaseForm : int32_t { PHYSICS_BROAD_SWEEP = 0, PHYSICS_BROAD_ALL_PAIRS = 1 };

void calcEnvPhysicStep(PhysicsWorld* world);
// A step with the given broad phase; both give the same bits (the all-pairs form is the reference).
void calcEnvPhysicStepWith(PhysicsWorld* world, PhysicsBroadPhaseForm form);
void physicsStepWorld(PhysicsWorld* world);
