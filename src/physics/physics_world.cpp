/*
 * Creates, resets, empties and destroys the world record and sets its tunable values.
 * physicsCreateWorld allocates a zeroed record and physicsInitWorld fills in the defaults;
 * physicsClearWorld empties the scene content but keeps settings such as gravity and iterations.
 * physicsDestroyWorld frees the lists and the grid, and the record with what it owns only when
 * asked. Bodies are never freed here: dropping them just resets their count.
 */
#include "physics/physics_world.h"

#include <cmath>
#include <cstdlib>

#include "physics/collision/physics_static.h"
#include "physics/constraints/physics_constraints.h"
#include "physics/physics_pool.h"

PhysicsWorld* physicsCreateWorld()
{
    // Value-initialised: every byte zero, the list headers empty.
    return physicsInitWorld(new PhysicsWorld());
}

static void emptyList(LinkedList<PhysicsContactReport>& list) { listFreeAllNodes(list); }

// The record's list headers must already be valid, because the lists are emptied by freeing their
// nodes. Pointers such as workerPool, particles and particleGrid are overwritten with null, not
// released, so the record must not own any at this point.
PhysicsWorld* physicsInitWorld(PhysicsWorld* world)
{
    world->contactReporting = 0;
    world->sphereTreeDepth = 3;
    emptyList(world->contactReports);
    for (int32_t t = 0; t < 32; ++t) {
        emptyList(world->threadContactReports[t]);
        listFreeAllNodes(world->threadContacts[t]);
    }
    world->modeValue = 1;
    world->constraintChainCount = 0;
    world->staticMeshCount = 0;
    world->bodyCount = 0;
    world->planeCount = 0;
    // Covers the whole table, not just slots in use, so a slot filled later starts as unbuilt and
    // not fixed.
    for (int32_t s = 0; s < PHYSICS_MAX_STATIC_MESHES; ++s) {
        PhysicsStaticMeshSlot& slot = world->staticMeshes[s];
        slot.poseFixed = 0;
        slot.built = 0;
        PhysicsStaticParticleHits& hits = world->staticParticleHits[s];
        hits.hitCount = 0;
        hits.subSteps = 1;
        hits.hit = 0;
    }
    world->gravity = 9.81f;
    world->timeValue = 1.0f;
    world->iterations = 10;
    world->approximation = 0;
    world->modeFlag = 0;
    world->timeScaling = 1;
    world->staticIterations = 0;
    world->timeScale = 16.0f;
    world->workerCount = -1;
    world->particles = nullptr;
    world->particleCount = 0;
    world->particleGrid = nullptr;
    world->fluidVisco = 0.0f;
    world->fluidTemp = 25.0f;
    world->fluidDist = 5.0f;
    world->topLevel = 0.0f;
    world->interactionStep = -1.0f;
    world->interactionMul = -1.0f;
    world->interactionSat = 1000000.0f;
    world->viscosityV = 0.999f;
    world->viscosityMulIn = 0.15f;
    world->viscosityMulOut = 0.15f;
    world->interactionIter = 4;
    world->iterDt = 1.0f;
    world->gridX = world->gridY = world->gridZ = 20;
    world->workerPool = nullptr;
    // A new world counts as finished and delivered. physicsAwaitStepDone waits for 1, so starting
    // from 0 would make the first threaded start wait out its time limit and refuse.
    world->stepDone = 1;
    world->delivered = 1;
    // No SPH force until the particle settings give the kernel.
    world->sphDensityKernel = world->sphRadius = world->sphRadiusSq = world->sphForceKernel = 0.0f;
    world->sphDensity = 1.0f;
    world->sphPressure = 1.0f;
    world->quarterPhase = 0;
    world->particlePassPhase = -1;
    return world;
}

PhysicsWorld* physicsDestroyWorld(PhysicsWorld* world, int32_t flags)
{
    if (world == nullptr)
        return nullptr;
    // Stopped before the lists go, since job threads append to the per-thread ones.
    physicsStopWorkerPool(world);
    emptyList(world->contactReports);
    // Also the per-thread lists, so a world destroyed between a step's merge and its consumer leaks
    // nothing.
    for (int32_t t = 0; t < 32; ++t) {
        emptyList(world->threadContactReports[t]);
        listFreeAllNodes(world->threadContacts[t]);
    }
    if (world->particleGrid != nullptr) {
        // The cell count comes from the current dimensions, so these must still be the ones the
        // grid was allocated with; the defaults give 20 * 20 * 20 = 8000 cells. The product is
        // taken in 64 bits so large dimensions do not overflow an int32_t.
        const int64_t cells = int64_t(world->gridX) * world->gridY * world->gridZ;
        for (int64_t c = 0; c < cells; ++c)
            listFreeAllNodes(world->particleGrid[c]);
        delete[] world->particleGrid;
        world->particleGrid = nullptr;
    }
    // Without bit 0 the record comes back with its static meshes, constraint chains and particles
    // still in place; only the pool, the lists and the grid are gone.
    if (flags & 1) {
        physicsFreeStaticMeshes(world);
        physicsReleaseConstraintChains(world); // nothing else frees a destroyed world's records
        // The particles are a malloc'd pool, so they go through free, while the record came from
        // new.
        std::free(world->particles);
        delete world;
        return nullptr;
    }
    return world;
}

void physicsClearWorld(PhysicsWorld* world)
{
    // This differs from the 0 that physicsInitWorld sets, so a cleared world is not in the same
    // state as a new one.
    world->topLevel = -100000.0f;
    physicsFreeStaticMeshes(world);
    world->bodyCount = 0;
    world->planeCount = 0;
    physicsReleaseConstraintChains(world);
}

// Nulling the pointer makes a second call harmless, as free accepts null. The grid is left alone.
void physicsFreeParticles(PhysicsWorld* world)
{
    std::free(world->particles);
    world->particles = nullptr;
    world->particleCount = 0;
}

void physicsClearWorldAndParticles(PhysicsWorld* world)
{
    physicsClearWorld(world);
    if (world->particleCount > 0)
        physicsFreeParticles(world);
}

void physicsSetWorldGravity(PhysicsWorld* world, float g)
{
    if (std::isfinite(g))
        world->gravity = g;
}

// The threaded step sets this before each step as dt * 0.035, so a dt of 16 gives 0.56. If dt is
// not finite, the step runs with the previous value.
void physicsSetWorldTimeValue(PhysicsWorld* world, float t)
{
    if (std::isfinite(t))
        world->timeValue = t;
}

// Integers are stored as given, zero and negative values included.
void physicsSetWorldIterations(PhysicsWorld* world, int32_t n) { world->iterations = n; }
void physicsSetWorldStaticIterations(PhysicsWorld* world, int32_t n) { world->staticIterations = n; }
void physicsSetWorldApproximation(PhysicsWorld* world, uint8_t flag) { world->approximation = flag; }
void physicsEnableWorldTimeScaling(PhysicsWorld* world) { world->timeScaling = 1; }
void physicsDisableWorldTimeScaling(PhysicsWorld* world) { world->timeScaling = 0; }

void physicsSetWorldTimeScale(PhysicsWorld* world, float value)
{
    if (std::isfinite(value))
        world->timeScale = value;
}

// Stays on through physicsClearWorld; in this group of functions only physicsInitWorld sets it
// back to 0.
void physicsEnableWorldContactRecording(PhysicsWorld* world) { world->contactReporting = 1; }

// Restores just these two fields to their physicsInitWorld values and leaves the rest of the world
// as it is.
void physicsInitWorldModeFlags(PhysicsWorld* world)
{
    world->modeFlag = 0;
    world->modeValue = 1;
}
