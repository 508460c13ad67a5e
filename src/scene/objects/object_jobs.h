#pragma once

// Packing, sleeping and waking a scene's objects on a small pool of short-lived worker threads, or on
// the calling thread while a swap directory is in use. Jobs are started from one thread at a time; a
// caller leaves an object's geometry alone from starting a job on it until waitObjectWorkers returns.

#include <cstdint>

struct SceneContext;

// Operations: on an added object 1 awake, 2 sleep, 3 pack; on a world object 4, 5, 6 the same.
enum ObjectJobOperation : int32_t {
    OBJECT_JOB_AWAKE_ADDED = 1,
    OBJECT_JOB_SLEEP_ADDED = 2,
    OBJECT_JOB_PACK_ADDED = 3,
    OBJECT_JOB_AWAKE_WORLD = 4,
    OBJECT_JOB_SLEEP_WORLD = 5,
    OBJECT_JOB_PACK_WORLD = 6,
};

struct ObjectJob {
    int32_t object;
    int32_t slot;
    int32_t operation;
    SceneContext* scene;
};

// The processor count clamped to 2 .. 12.
int32_t objectWorkerPoolSize(int32_t processors);
// -1 until the pool is first used, then its size.
int32_t objectWorkerCount();

void sceneStartObjectJob(SceneContext* scene, int32_t n, int32_t operation);
// The job body; frees the job.
void sceneObjectJobRun(ObjectJob* job);
// Returns when no worker is busy (at once while a swap directory is in use). The wait is bounded: past
// a minute it is logged and given up; it also ends as soon as `giveUp` (when given) answers true.
void waitObjectWorkers(bool (*giveUp)() = nullptr);
