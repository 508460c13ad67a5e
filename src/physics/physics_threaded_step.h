#pragma once

// A whole world step on a thread of its own while the script goes on. The step thread runs no script
// code and writes nothing the renderer reads: the collision callback and the followed object's pose
// are handed to the main thread when the step is handed over (the wait, or the next threaded call).

#include <atomic>
#include <cstdint>
#include <thread>

#include "foundation/maths/vec.h"

struct MeshObject;
struct PhysicsWorld;

// What the scene owns, reached through hooks (any may be null).
struct PhysicsThreadedHooks {
    void* owner;
    // Pose of key `key` of the key-frame path followed by world object `followIndex`.
    void (*keyPose)(void* owner, int32_t followIndex, int32_t key, Vec3* position, Vec3* rotation);
    // On the main thread: the followed object takes the pose (and its path flag).
    void (*applyFollowedPose)(void* owner, int32_t followIndex, Vec3 position, Vec3 rotation);
    // On the main thread: the environment's collision callback.
    void (*collisionCallback)(void* owner);
    // Whether a static mesh is driven by the path (on the step thread; read only).
    bool (*pathDriven)(void* owner, const MeshObject* mesh);
};

struct PhysicsThreadedJob {
    PhysicsWorld* world;
    float dt;
    int32_t followIndex;  // negative: no path; 666 is no path either
    uint8_t pathSwitch;   // 1: the environment follows its path
    float* pathTime;      // the environment's path time (advanced on the step thread)
    int32_t keyCount;     // keys of the scene's key-frame store
    float keyTimeStep;
    MeshObject* envMesh;  // the environment's own mesh (moves on the step thread), or null
    PhysicsThreadedHooks hooks;
};

struct PhysicsThreadedStep {
    PhysicsThreadedJob job{};
    std::thread thread;
    bool running = false;       // a step was started and not yet handed over
    bool followedPending = false;
    Vec3 followedPosition{}, followedRotation{};
    bool callbackPending = false;
    std::atomic<std::thread::id> stepThreadId{}; // for inspection
    ~PhysicsThreadedStep();
};

// Hands the previous step over (bounded wait), then starts one step of job.world by job.dt on a new
// thread, or inline when the thread cannot start. False (nothing started) without a world or when the
// previous step did not end within its bound.
bool physicsStartThreadedStep(PhysicsThreadedStep* step, const PhysicsThreadedJob& job);
// Waits (bounded) for the running step, refreshes the body matrices, sets `delivered` and runs what
// the step left for the main thread. False when the step did not end within `seconds`.
bool physicsAwaitThreadedStep(PhysicsThreadedStep* step, double seconds = 5.0);
void physicsThreadedStepProc(PhysicsThreadedStep* step);

// The bounded wait for `stepDone` of callers that change a world (props, links, deletion): false and a
// log line when a step still runs after `seconds`; the caller then refuses its operation.
bool physicsAwaitStepDone(PhysicsWorld* world, double seconds = 5.0);
