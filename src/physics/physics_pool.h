#pragma once

// The world's worker pool: threads that run the per-item jobs of a sub-step, handed over through
// per-thread go flags (the step sets 1, the thread sets -1 when its list is done). No locks: every
// hand-over word is an atomic written with release and read with acquire order.

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "physics/physics_settings.h"
#include "physics/physics_step.h"

struct PhysicsWorld;
struct PhysicsWorkerPool;

// Fewer items of a kind than this run inline on the stepping thread.
inline constexpr int32_t PHYSICS_POOL_MIN_ITEMS = 16;

struct PhysicsWorkerArg {
    int32_t index;
    PhysicsWorkerPool* pool;
};

struct PhysicsWorkerPool {
    // Go flags by job kind (PhysicsJobKind), per thread: -1 idle, 1 go.
    std::atomic<int32_t> go[PHYSICS_JOB_KINDS][PHYSICS_MAX_WORKERS];
    std::atomic<int32_t> run[PHYSICS_MAX_WORKERS];
    std::atomic<int32_t> exited[PHYSICS_MAX_WORKERS];
    // Bumped (and notified) whenever the step has something for the thread, so an idle thread sleeps
    // in atomic::wait instead of polling.
    std::atomic<int32_t> wake[PHYSICS_MAX_WORKERS];
    PhysicsWorkerArg threadArgs[PHYSICS_MAX_WORKERS];
    std::atomic<int32_t> active;
    // Threads of the running hand-over that have not finished their list; the last one notifies the
    // waiting step, which sleeps in atomic::wait meanwhile.
    std::atomic<int32_t> pending;
    PhysicsWorld* world;
    std::thread threads[PHYSICS_MAX_WORKERS];
    uint8_t started;
    int32_t threadCount;
    float chainTime, chainTime2;
    std::vector<int32_t> lists[PHYSICS_JOB_KINDS][PHYSICS_MAX_WORKERS]; // item indices per kind and thread
    int32_t counts[PHYSICS_JOB_KINDS][PHYSICS_MAX_WORKERS];
    int32_t released[PHYSICS_JOB_KINDS]; // hand-overs that set at least one go flag, by kind (for inspection)
};

// n = processors / 2 clamped to 2..32.
int32_t physicsAutoWorkerCount(int32_t processors);
// The processors of the process's CPU set.
int32_t physicsProcessorCount();

// Starts a thread running `body`; false (nothing started) when the system refuses the thread or a
// test asked for a failure through physicsFailThreadStarts.
bool physicsStartThread(std::thread& thread, void (*body)(void*), void* arg);
// The next `count` thread starts of the physics threads fail (a test hook).
void physicsFailThreadStarts(int32_t count);

// Sets the pool up for the world and starts its threads once. False when a thread could not start:
// then no thread of the pool runs and the caller frees it.
bool physicsStartWorkerPool(PhysicsWorkerPool* pool, PhysicsWorld* world);
// Stops and frees the world's pool, if any. A thread that does not end within 5 s is logged and the
// pool is left allocated for it.
void physicsStopWorkerPool(PhysicsWorld* world);
void physicsPoolThreadProc(void* threadArg);

// Preparation step 15: makes the pool when missing and marks it active. False when the pool cannot
// run (jobs then run inline).
bool physicsReadyWorkerPool(PhysicsWorld* world);
// Once per sub-step before the D items: the chain times and all job counts zeroed.
void physicsPoolBeginSubStep(PhysicsWorkerPool* pool, float subStepTime);
// Appends the items to the threads in runs of neighbouring items, runs the last thread's list on the calling
// thread (the pool starts threadCount - 1 threads), releases the threads that got any and sleeps
// until all of them have finished (all go flags of the kind negative).
void physicsPoolRunJobs(PhysicsWorkerPool* pool, PhysicsJobKind kind, const int32_t* items, int32_t count);

// Polls `done` (yielding, then sleeping briefly); after `seconds` logs `what` and returns false.
bool physicsAwaitBoundedImpl(bool (*done)(const void*), const void* arg, double seconds, const char* what);
template <class Done>
bool physicsAwaitBounded(const Done& done, double seconds, const char* what)
{
    return physicsAwaitBoundedImpl([](const void* d) { return (*static_cast<const Done*>(d))(); }, &done, seconds,
                                   what);
}
