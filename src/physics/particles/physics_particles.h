#pragma once

// Fluid particles of a world: the pool, spawning, the grid, the three SPH passes and the particle
// phase the step runs in every sub-step. The SPH density and pressure passes run on four quarter
// threads, the viscosity pass on the particle-pass thread (inline when threads are off or cannot start).

#include <atomic>
#include <cstdint>

#include "foundation/maths/vec.h"

struct PhysicsWorld;

struct PhysicsParticle {
    Vec3 position;
    Vec3 stagePosition;    // after the first move of the sub-iteration
    Vec3 olderPosition;    // at the start of the sub-iteration (start of the collision segment)
    Vec3 velocity;
    Vec3 previousVelocity;
    Vec3 force;
    Vec3 displacement;     // move of the sub-iteration, corrected by contacts
    Vec3 push;
    int32_t hitBody;
    float mass;
    float age;
    uint8_t active;
    uint8_t pushAccumulate;
    uint8_t gravity;
    uint8_t resting;
    int32_t cell[3];
    int32_t cellIndex;     // -1 inactive; stored even when outside the grid
    float timeScale;
    uint8_t dependency;
    float density;
    Vec3 pressureGradient;
    Vec3 viscosityForce;
    float viscosity;
};

inline constexpr int32_t PHYSICS_MAX_PARTICLES = 1048576;

// 1 (run the SPH passes on their threads) unless a benchmark switches them inline.
extern std::atomic<int32_t> physicsParticleThreads;

// A pool of n particles (n in 1..1,048,576); false and nothing changed otherwise or when the world
// already has one.
bool physicsAllocParticles(PhysicsWorld* world, int32_t n);
void physicsParticleInit(PhysicsParticle* p);
// 1 when placed, 0 when no particle was free or a value is not finite.
uint8_t physicsSpawnParticle(PhysicsWorld* world, Vec3 position, Vec3 velocity, float mass, int32_t replace);
uint8_t physicsSpawnParticleVisc(PhysicsWorld* world, Vec3 position, Vec3 velocity, float mass, float viscosity,
                                 int32_t replace);
// sphRadius h, its square and both kernels 24 / (pi h^4); returns the kernel.
float physicsSetSphRadius(PhysicsWorld* world, float h);

void physicsSphDensityPass(PhysicsWorld* world, int32_t i);
void physicsSphPressurePass(PhysicsWorld* world, int32_t i);
void physicsSphViscosityPass(PhysicsWorld* world, int32_t i);

// Step preparation 6 (grid, quarter threads), preparation 12 (pushes), sub-step 6 and end 1.
void physicsParticleStepStart(PhysicsWorld* world);
void physicsParticlePushes(PhysicsWorld* world);
void physicsParticlePhase(PhysicsWorld* world);
void physicsParticleStepEnd(PhysicsWorld* world);

// Segment tests of a particle's move from s to e, contacts (depth 0) on threadContacts[worker].
int32_t physicsSegmentCollidePlane(PhysicsWorld* world, Vec3 s, Vec3 e, int32_t planeIndex, int32_t mode,
                                   int32_t worker);
int32_t physicsSegmentHitsSphere(Vec3 s, Vec3 e, Vec3 centre, float radius);
int32_t physicsSegmentCollideBody(PhysicsWorld* world, Vec3 s, Vec3 e, int32_t bodyIndex, int32_t mode,
                                  int32_t worker);
// The faces of a convex body's collision copy (marks per worker, lattice cells first when it has
// one); the first face hit ends the test. Contacts name the body (kind 2).
int32_t physicsSegmentCollideConvexMesh(PhysicsWorld* world, Vec3 s, Vec3 e, int32_t bodyIndex, int32_t mode,
                                        int32_t worker);
int32_t physicsSegmentCollideStaticMesh(PhysicsWorld* world, Vec3 s, Vec3 e, int32_t slotIndex, int32_t mode,
                                        int32_t worker);
