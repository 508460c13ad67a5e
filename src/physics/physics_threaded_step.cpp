/*
 * Runs one world step on its own thread and passes the results back to the caller's thread.
 * physicsStartThreadedStep settles the previous step, copies the job and launches
 * physicsThreadedStepProc, which marks moving meshes, blends the path pose, steps the world and
 * sets stepDone last. physicsAwaitThreadedStep waits for that flag, joins the thread and calls
 * handOver, which applies the pose and runs the callback. The record's pending fields are written
 * by the step thread while stepDone is 0 and read by the waiting side once it is 1.
 */
#include "physics/physics_threaded_step.h"

#include <cmath>
#include <cstdio>

#include "mesh/mesh_record.h"
#include "physics/bodies/physics_motion.h"
#include "physics/physics_math.h"
#include "physics/physics_pool.h"
#include "physics/physics_step.h"
#include "physics/physics_world.h"

namespace {

constexpr float MOTION_TOLERANCE = 0.01f;

bool followsPath(const PhysicsThreadedJob& job)
{
    return job.followIndex >= 0 && job.followIndex != 666 && job.pathSwitch != 0;
}

// Sets poseFixed and changed per mesh before the step. With a path followed, a mesh that
// pathDriven does not claim keeps both values it had, and a claimed one that stayed within the
// tolerance keeps its changed flag.
void markStaticMeshes(const PhysicsThreadedJob& job)
{
    PhysicsWorld* world = job.world;
    for (int32_t i = 0; i < world->staticMeshCount; ++i) {
        PhysicsStaticMeshSlot& slot = world->staticMeshes[i];
        MeshObject* mesh = slot.mesh;
        if (mesh == nullptr)
            continue;
        // Tested first, so a mesh with morph keys counts as moving even when no path is followed.
        if (mesh->morphKeyCount > 0) {
            slot.poseFixed = 0;
            mesh->changed = 1;
        } else if (job.followIndex < 0) {
            slot.poseFixed = 1;
            mesh->changed = 0;
        } else if (job.hooks.pathDriven != nullptr && job.hooks.pathDriven(job.hooks.owner, mesh)) {
            slot.poseFixed = 0;
            if (vec3Length(mesh->position - slot.previousPosition) > MOTION_TOLERANCE ||
                vec3Length(mesh->rotation - slot.previousRotation) > MOTION_TOLERANCE)
                mesh->changed = 1;
        }
    }
}

void handOver(PhysicsThreadedStep* step)
{
    const PhysicsThreadedJob& job = step->job;
    physicsUpdateBodyMatrices(job.world);
    job.world->delivered = 1;
    if (step->followedPending && job.hooks.applyFollowedPose != nullptr)
        job.hooks.applyFollowedPose(job.hooks.owner, job.followIndex, step->followedPosition,
                                    step->followedRotation);
    // Both pending flags are cleared here, so each result is delivered once.
    step->followedPending = false;
    if (step->callbackPending && job.hooks.collisionCallback != nullptr)
        job.hooks.collisionCallback(job.hooks.owner);
    step->callbackPending = false;
}

void threadBody(void* arg) { physicsThreadedStepProc(static_cast<PhysicsThreadedStep*>(arg)); }

} // namespace

// Destroying a joinable std::thread terminates the program, so the thread is either joined or
// detached. Nothing is handed over here: a pending pose or callback is dropped.
PhysicsThreadedStep::~PhysicsThreadedStep()
{
    if (!thread.joinable())
        return;
    if (job.world != nullptr && !physicsAwaitStepDone(job.world)) {
        std::fprintf(stderr, "physics: a threaded step outlives its record; left running\n");
        thread.detach();
        return;
    }
    thread.join();
}

void physicsThreadedStepProc(PhysicsThreadedStep* step)
{
    const PhysicsThreadedJob& job = step->job;
    PhysicsWorld* world = job.world;
    step->stepThreadId.store(std::this_thread::get_id(), std::memory_order_relaxed);
    markStaticMeshes(job);
    const bool path = followsPath(job) && job.pathTime != nullptr && job.keyCount > 0;
    if (path && job.hooks.keyPose != nullptr) {
        const float t = *job.pathTime;
        const int32_t k = static_cast<int32_t>(t);
        const float f = t - static_cast<float>(k);
        Vec3 p0{}, r0{}, p1{}, r1{};
        // Blends two neighbouring keys, and the modulo closes the loop. With 4 keys and time 3.25,
        // k is 3 and f is 0.25, giving 75% of key 3 and 25% of key 0.
        job.hooks.keyPose(job.hooks.owner, job.followIndex, k % job.keyCount, &p0, &r0);
        job.hooks.keyPose(job.hooks.owner, job.followIndex, (k + 1) % job.keyCount, &p1, &r1);
        step->followedPosition = (1.0f - f) * p0 + f * p1;
        step->followedRotation = (1.0f - f) * r0 + f * r1;
        step->followedPending = true;
        // markStaticMeshes has already run, so its checks saw the mesh poses from before this
        // move.
        if (job.envMesh != nullptr) {
            job.envMesh->position = step->followedPosition;
            job.envMesh->rotation = step->followedRotation;
        }
    }
    physicsSetWorldTimeValue(world, job.dt * 0.035f);
    world->jobsInline = 1;
    physicsStepWorld(world);
    world->jobsInline = 0;
    step->callbackPending = job.hooks.collisionCallback != nullptr;
    if (path) {
        *job.pathTime += job.keyTimeStep * 0.001f;
        // With 4 keys, 4.01 wraps to 0.01. Exactly 4 stays, and the modulo above then maps it to
        // key 0.
        if (*job.pathTime > static_cast<float>(job.keyCount))
            *job.pathTime -= static_cast<float>(job.keyCount);
    }
    // Must stay the last write: the release pairs with the acquire in physicsAwaitStepDone, so a
    // waiter that sees 1 also sees everything the step wrote.
    world->stepDone.store(1, std::memory_order_release);
}

bool physicsAwaitStepDone(PhysicsWorld* world, double seconds)
{
    return physicsAwaitBounded([&] { return world->stepDone.load(std::memory_order_acquire) == 1; }, seconds,
                               "the running physics step's end");
}

bool physicsAwaitThreadedStep(PhysicsThreadedStep* step, double seconds)
{
    if (step->job.world == nullptr)
        return false;
    if (!step->running)
        return true;
    if (!physicsAwaitStepDone(step->job.world, seconds))
        return false;
    // An inline step leaves no joinable thread, but its results still need the hand-over below.
    if (step->thread.joinable())
        step->thread.join();
    // Cleared before handOver, so a hook that waits on this same step returns at once instead of
    // delivering twice.
    step->running = false;
    handOver(step);
    return true;
}

bool physicsStartThreadedStep(PhysicsThreadedStep* step, const PhysicsThreadedJob& job)
{
    if (job.world == nullptr)
        return false;
    if (step->running && !physicsAwaitThreadedStep(step))
        return false;
    // A world stepped by another record (or a step of ours that was never handed over) is waited for.
    if (!physicsAwaitStepDone(job.world))
        return false;
    step->job = job;
    physicsUpdateBodyMatrices(job.world);
    // Lowered before the launch; otherwise a waiter could take the old 1 for the end of the new
    // step, or this store could overwrite the new step's 1.
    job.world->stepDone.store(0, std::memory_order_release);
    job.world->delivered = 0;
    step->running = true;
    if (!physicsStartThread(step->thread, threadBody, step))
        physicsThreadedStepProc(step);
    return true;
}
