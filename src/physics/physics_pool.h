#pragma once

// The world's worker pool: threads that run the per-item jobs of a sub-step. A hand-over splits the
// items into lists (runs of neighbouring items); the stepping thread and the woken threads claim
// whole lists, each starting with the lists of its own share (the same bodies every time, still in
// its cache), so a list no thread has reached yet (a busy machine) is run by the stepping thread
// instead of waited for. Each list runs whole, in order, on one thread with its
// list index as the job's thread index, so the results do not depend on who ran it. No locks: every
// hand-over word is an atomic written with release and read with acquire order.

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "physics/physics_settings.h"
#include "physics/physics_step.h"

struct PhysicsWorld;
struct PhysicsWorkerPool;

// Items of a list at least: fewer than twice this run inline on the stepping thread, so small worlds
// never wake a thread. The light per-body jobs (a frame and an integration, a box pose, a settle
// pass) take more: a pass of them over 1,000 bodies takes about as long as a woken thread takes to
// start, and run inline they leave the bodies' lines on one core.
inline constexpr int32_t PHYSICS_POOL_MIN_ITEMS = 32;
inline constexpr int32_t PHYSICS_POOL_MIN_LIGHT_ITEMS = 512;
int32_t physicsPoolMinItems(PhysicsJobKind kind);

struct PhysicsWorkerArg {
    int32_t index;
    PhysicsWorkerPool* pool;
};

struct PhysicsWorkerPool {
    // Go flags by job kind (PhysicsJobKind), per list: -1 idle or done, 1 handed out.
    std::atomic<int32_t> go[PHYSICS_JOB_KINDS][PHYSICS_MAX_WORKERS];
    // The running hand-over: its number (counting from 1) shifted up 8 bits, its list count below.
    std::atomic<uint64_t> handOver;
    // Per list, the number of the last hand-over that claimed it.
    std::atomic<uint64_t> listClaim[PHYSICS_MAX_WORKERS];
    uint64_t handOvers;
    std::atomic<int32_t> kind;
    // Lists of the running hand-over that are done; the last one notifies the waiting step.
    std::atomic<int32_t> finished;
    // Threads that claimed a list of the running hand-over. A thread woken too late to claim one only
    // costs processor time, so the next hand-over of the kind wakes one more than helped this time.
    std::atomic<int32_t> helpers;
    int32_t wakeCount[PHYSICS_JOB_KINDS];
    std::atomic<int32_t> run[PHYSICS_MAX_WORKERS];
    std::atomic<int32_t> exited[PHYSICS_MAX_WORKERS];
    // Bumped (and notified) whenever the step has something for the thread, so an idle thread sleeps
    // in atomic::wait instead of polling.
    std::atomic<int32_t> wake[PHYSICS_MAX_WORKERS];
    PhysicsWorkerArg threadArgs[PHYSICS_MAX_WORKERS];
    std::atomic<int32_t> active;
    PhysicsWorld* world;
    std::thread threads[PHYSICS_MAX_WORKERS];
    uint8_t started;
    int32_t threadCount;
    float chainTime, chainTime2;
    std::vector<int32_t> lists[PHYSICS_JOB_KINDS][PHYSICS_MAX_WORKERS]; // item indices per kind and list
    int32_t counts[PHYSICS_JOB_KINDS][PHYSICS_MAX_WORKERS];
    int32_t released[PHYSICS_JOB_KINDS]; // hand-overs that woke at least one thread, by kind (for inspection)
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
// Splits the items into lists of runs of neighbouring items (at most two a thread, at least
// physicsPoolMinItems each), wakes threads for the lists past the first (the pool starts
// threadCount - 1 threads; as many as helped the last hand-over of the kind, and one more), claims and
// runs lists on the calling thread until none is left, and sleeps until the lists other threads
// claimed are done (all go flags of the kind negative).
void physicsPoolRunJobs(PhysicsWorkerPool* pool, PhysicsJobKind kind, const int32_t* items, int32_t count);

// Polls `done` (yielding, then sleeping briefly); after `seconds` logs `what` and returns false.
bool physicsAwaitBoundedImpl(bool (*done)(const void*), const void* arg, double seconds, const char* what);
template <class Done>
bool physicsAwaitBounded(const Done& done, double seconds, const char* what)
{
    return physicsAwaitBoundedImpl([](const void* d) { return (*static_cast<const Done*>(d))(); }, &done, seconds,
                                   what);
}
