#pragma once

// One physics environment: a flat record of fixed-capacity tables (about 2.3 MB, so it lives on the
// heap). The world lists bodies but never owns them.

#include <atomic>
#include <cstdint>
#include <vector>

#include "foundation/lists/linked_list.h"
#include "foundation/maths/plane.h"
#include "foundation/maths/vec.h"
#include "physics/collision/physics_box_pose.h"
#include "physics/collision/physics_contact.h"

struct CollisionObject;
struct MeshObject;
struct PhysicsBody;
struct PhysicsConstraint;
struct PhysicsParticle;
struct PhysicsWorkerPool;

inline constexpr int32_t PHYSICS_MAX_CHAINS = 2048;
inline constexpr int32_t PHYSICS_MAX_STATIC_MESHES = 128;
inline constexpr int32_t PHYSICS_MAX_PLANES = 128;
inline constexpr int32_t PHYSICS_MAX_LISTED_BODIES = 2048;
inline constexpr int32_t PHYSICS_MAX_STEP_BODIES = 1024; // rows of the per-step tables
inline constexpr int32_t PHYSICS_STATIC_TAG_SHIFT = 14;  // a static face's tag is its slot << 14

// One contact report the scripts read after a step.
struct PhysicsContactReport {
    uint8_t reportKind;  // 1 body, 2 plane, 3 static mesh
    uint8_t reportFlags; // 1; 4 added when |normalSpeed| < 0.1
    Vec3 point;
    int32_t bodyIndex;
    int32_t otherIndex;
    float normalSpeed;   // negative = approaching
};

struct PhysicsStaticMeshSlot {
    MeshObject* mesh;         // not owned
    Vec3 previousPosition;    // at the end of the last step
    Vec3 previousRotation;    // degrees
    Vec3 position;            // at the start of the running step
    Vec3 rotation;
    CollisionObject* collision; // owned: face tree, per-worker candidate lists, world matrix, bounds
    float response;
    float friction;
    uint8_t poseFixed;        // 1 = the mesh does not move between steps
    Vec3 boundsMin, boundsMax; // world box; the step reads boundsMax.y
    uint8_t built;
};

struct PhysicsStaticParticleHits {
    Vec3 boundsMin;
    Vec3 boundsMax;
    int32_t hitCount;
    int32_t subSteps;
    uint8_t hit;
};

struct PhysicsQuarterJob {
    PhysicsWorld* world;
    int32_t first;
    int32_t end;
    std::atomic<int32_t> job; // 666 starting, 1 density, 2 pressure, 0 done
};
struct PhysicsParticleThreadSet;

struct PhysicsBodyOrderEntry {
    float y;
    int32_t index;
};

// A list each job thread index appends to, alone on its cache lines: lists of neighbouring indices
// run on different threads at once, and a shared line would move between them on every append.
template <class T>
struct alignas(64) PhysicsThreadList : LinkedList<T> {};

struct PhysicsWorld {
    uint8_t pairCandidates[PHYSICS_MAX_STEP_BODIES][PHYSICS_MAX_STEP_BODIES];
    std::atomic<uint8_t> pairHandled[PHYSICS_MAX_STEP_BODIES][PHYSICS_MAX_STEP_BODIES]; // only ever set to 1
    uint8_t contactReporting;
    int32_t sphereTreeDepth;
    LinkedList<PhysicsContactReport> contactReports;
    PhysicsThreadList<PhysicsContactReport> threadContactReports[32];
    int32_t modeValue;
    PhysicsConstraint* constraintChains[PHYSICS_MAX_CHAINS];
    int32_t constraintChainCount;
    PhysicsStaticMeshSlot staticMeshes[PHYSICS_MAX_STATIC_MESHES];
    PhysicsStaticParticleHits staticParticleHits[PHYSICS_MAX_STATIC_MESHES];
    int32_t staticMeshCount;
    PhysicsBody* bodies[PHYSICS_MAX_LISTED_BODIES];
    Vec3 bodyStepVelocities[PHYSICS_MAX_STEP_BODIES];
    int32_t bodyCount;
    Plane planes[PHYSICS_MAX_PLANES];
    int32_t planeCount;
    float planeResponse[PHYSICS_MAX_PLANES]; // negative marks a water plane
    float planeFriction[PHYSICS_MAX_PLANES];
    float gravity;
    float timeValue;
    int32_t iterations;
    uint8_t approximation;
    int32_t pairScratchIndex;
    Vec3 pairScratchPoint;
    uint8_t timeScaling;
    PhysicsThreadList<PhysicsContact> threadContacts[32];
    int32_t staticIterations;
    uint8_t modeFlag;
    float timeScale;
    int32_t workerCount; // -1 automatic
    int32_t subSteps;
    float subStepTime;
    PhysicsParticle* particles; // malloc'd pool
    int32_t particleCount;
    PhysicsBodyOrderEntry bodyOrder[PHYSICS_MAX_STEP_BODIES];
    LinkedList<int32_t>* particleGrid; // new[] of gridX * gridY * gridZ cells
    float fluidVisco;
    float fluidTemp;
    float fluidDist;
    float topLevel;
    float interactionStep;
    float interactionMul, interactionSat;
    float viscosityV, viscosityMulIn, viscosityMulOut;
    int32_t interactionIter;
    float iterDt;
    int32_t gridX, gridY, gridZ;
    PhysicsWorkerPool* workerPool;
    std::atomic<uint8_t> stepDone; // 0 while a threaded step runs
    uint8_t delivered;
    float sphDensityKernel;
    float sphRadius;
    float sphRadiusSq;
    float sphForceKernel;
    Vec3 gridMin, gridMax;
    Vec3 cellSize;
    int32_t cellReach[3];
    float sphDensity;
    float sphPressure;
    PhysicsWorld* particlePassArg;
    PhysicsQuarterJob quarterJobs[4];
    std::atomic<int32_t> quarterPhase;
    std::atomic<int32_t> particlePassPhase; // -1 not running
    PhysicsParticleThreadSet* particleThreads; // the quarter and particle-pass threads of the running step
    // The sub-step's snapshot beside bodyStepVelocities: a pass reads other bodies only from these,
    // so its writes to its own body never reach another body's pass.
    Vec3 bodyStepPositions[PHYSICS_MAX_STEP_BODIES];
    Vec3 bodyStepSpins[PHYSICS_MAX_STEP_BODIES];
    // Per body, the other bodies of its pairCandidates column in bodyOrder order (built by the sweep
    // broad phase; candidateListsReady 0 makes the passes walk every body instead).
    std::vector<int32_t> candidateStart;
    std::vector<int32_t> candidateBodies;
    // Per candidate entry (b -> i), the entry of i's list naming b.
    std::vector<int32_t> candidateMirror;
    // Box pairs tested once a sub-step (physics_pair_cache.h): per entry of the pair's lower-numbered
    // body, its contacts in that body's store as [start, split) and [split, end); start -1: not kept.
    std::vector<int32_t> pairContactStart, pairContactSplit, pairContactEnd;
    std::vector<std::vector<PhysicsContact>> pairContacts;
    std::vector<PhysicsBoxPose> pairPoses; // per single-box body, its box this sub-step
    std::vector<uint8_t> pairBodyFlags;    // per body: a single box, its pass tests pairs, linked
    std::vector<int32_t> stepEveryBody;    // 0 .. count - 1, the items of the per-body jobs
    uint8_t pairJobsWake;                  // the pair jobs run the wake passes too
    uint8_t candidateListsReady;
    // pairHandled holds no mark: the last step cleared the marks it set (through its lists).
    uint8_t pairHandledClear;
    // The running step hands its jobs to the pool (multithreaded, the pool ready, not a threaded step).
    uint8_t poolInUse;
    // A threaded step runs its jobs inline without changing physicsMultithreaded.
    uint8_t jobsInline;
    // While the collision passes run, a fast body's sweep onto a static face is kept here and applied
    // after all of them: the pair tests of other bodies read this body's pose meanwhile.
    uint8_t deferSweepPlacement;
    uint8_t sweepPlaced[PHYSICS_MAX_STEP_BODIES];
    Vec3 sweepPlacement[PHYSICS_MAX_STEP_BODIES];
};
static_assert(sizeof(std::atomic<uint8_t>) == 1);

// A new zeroed record, constructed (physicsInitWorld). Freed by physicsDestroyWorld with flags bit 0.
PhysicsWorld* physicsCreateWorld();
// Construction defaults on a zeroed record; returns it.
PhysicsWorld* physicsInitWorld(PhysicsWorld* world);
// Frees the contact reports and the particle grid cells; with bit 0 of flags also the record (then
// null is returned).
PhysicsWorld* physicsDestroyWorld(PhysicsWorld* world, int32_t flags);
// Empties static meshes, bodies, planes and constraint chains; the particle pool, its grid, the pool
// and the report lists stay.
void physicsClearWorld(PhysicsWorld* world);
void physicsClearWorldAndParticles(PhysicsWorld* world);
void physicsFreeParticles(PhysicsWorld* world);

// Setters. Those taking a number refuse a value that is not finite and keep the old one.
void physicsSetWorldGravity(PhysicsWorld* world, float g);
void physicsSetWorldTimeValue(PhysicsWorld* world, float t);
void physicsSetWorldIterations(PhysicsWorld* world, int32_t n);
void physicsSetWorldStaticIterations(PhysicsWorld* world, int32_t n);
void physicsSetWorldApproximation(PhysicsWorld* world, uint8_t flag);
void physicsEnableWorldTimeScaling(PhysicsWorld* world);
void physicsDisableWorldTimeScaling(PhysicsWorld* world);
void physicsSetWorldTimeScale(PhysicsWorld* world, float value);
void physicsEnableWorldContactRecording(PhysicsWorld* world);
void physicsInitWorldModeFlags(PhysicsWorld* world);
