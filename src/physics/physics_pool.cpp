#include "physics/physics_pool.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sched.h>
#include <system_error>

#include "physics/physics_world.h"

namespace {

std::atomic<int32_t> failingStarts{0};

void runList(PhysicsWorkerPool* pool, PhysicsJobKind kind, int32_t t)
{
    PhysicsWorld* world = pool->world;
    const std::vector<int32_t>& list = pool->lists[kind][t];
    const int32_t count = pool->counts[kind][t];
    for (int32_t k = 0; k < count; ++k)
        physicsRunJob(world, kind, list[k], t);
}

// Claims and runs lists of the running hand-over until none is left, for thread `self` (the stepping
// thread is the last): first the lists from its share on, then the others (the stepping thread takes
// them from the far end, away from the threads' own). A list claimed by a later hand-over, or done,
// is never claimed again: its number only grows.
void runClaimedLists(PhysicsWorkerPool* pool, int32_t self, bool stepping)
{
    const uint64_t handOver = pool->handOver.load(std::memory_order_acquire);
    const uint64_t number = handOver >> 8;
    const int32_t n = static_cast<int32_t>(handOver & 0xffu);
    const int32_t start = self * n / pool->threadCount;
    int32_t claimed = 0;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t t = stepping ? (start + k < n ? start + k : n - 1 - k) : (start + k) % n;
        uint64_t seen = pool->listClaim[t].load(std::memory_order_relaxed);
        if (seen >= number ||
            !pool->listClaim[t].compare_exchange_strong(seen, number, std::memory_order_acq_rel,
                                                        std::memory_order_relaxed))
            continue;
        if (!stepping && claimed++ == 0)
            pool->helpers.fetch_add(1, std::memory_order_relaxed);
        // Stays this hand-over's kind while the list is not done.
        const PhysicsJobKind kind = static_cast<PhysicsJobKind>(pool->kind.load(std::memory_order_relaxed));
        runList(pool, kind, t);
        pool->go[kind][t].store(-1, std::memory_order_release);
        if (pool->finished.fetch_add(1, std::memory_order_acq_rel) + 1 == n)
            pool->finished.notify_all();
    }
}

} // namespace

int32_t physicsPoolMinItems(PhysicsJobKind kind)
{
    return kind == PHYSICS_JOB_INTEGRATE || kind == PHYSICS_JOB_POSE || kind == PHYSICS_JOB_SETTLE
               ? PHYSICS_POOL_MIN_LIGHT_ITEMS
               : PHYSICS_POOL_MIN_ITEMS;
}

int32_t physicsAutoWorkerCount(int32_t processors) { return std::clamp(processors / 2, 2, PHYSICS_MAX_WORKERS); }

int32_t physicsProcessorCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(CPU_COUNT(&set), 1);
    return static_cast<int32_t>(std::max(std::thread::hardware_concurrency(), 1u));
}

void physicsFailThreadStarts(int32_t count) { failingStarts.store(count, std::memory_order_relaxed); }

bool physicsStartThread(std::thread& thread, void (*body)(void*), void* arg)
{
    int32_t failing = failingStarts.load(std::memory_order_relaxed);
    while (failing > 0)
        if (failingStarts.compare_exchange_weak(failing, failing - 1, std::memory_order_relaxed))
            return false;
    try {
        thread = std::thread(body, arg);
    } catch (const std::system_error& e) {
        std::fprintf(stderr, "physics: a thread could not start (%s); its work runs inline\n", e.what());
        return false;
    }
    return true;
}

bool physicsAwaitBoundedImpl(bool (*done)(const void*), const void* arg, double seconds, const char* what)
{
    const auto start = std::chrono::steady_clock::now();
    for (int32_t polls = 0;; ++polls) {
        if (done(arg))
            return true;
        if (polls < 4000) {
            std::this_thread::yield(); // Sleep(0)
            continue;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(20));
        if ((polls & 255) == 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds) {
            std::fprintf(stderr, "physics: %s did not happen within %.0f s\n", what, seconds);
            return false;
        }
    }
}

void physicsPoolThreadProc(void* threadArg)
{
    const PhysicsWorkerArg* arg = static_cast<const PhysicsWorkerArg*>(threadArg);
    PhysicsWorkerPool* pool = arg->pool;
    const int32_t t = arg->index;
    while (pool->run[t].load(std::memory_order_acquire) != 0) {
        const int32_t seen = pool->wake[t].load(std::memory_order_acquire);
        if (pool->active.load(std::memory_order_acquire) != 0)
            runClaimedLists(pool, t, false);
        pool->wake[t].wait(seen, std::memory_order_acquire);
    }
    pool->exited[t].store(1, std::memory_order_release);
}

static void poolThreadBody(void* arg) { physicsPoolThreadProc(arg); }

// Ends threads 0..n-1 of the pool: false when one did not end within the bound.
static bool endThreads(PhysicsWorkerPool* pool, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        pool->run[i].store(0, std::memory_order_release);
        pool->wake[i].fetch_add(1, std::memory_order_release);
        pool->wake[i].notify_all();
    }
    const bool ended = physicsAwaitBounded(
        [&] {
            int32_t sum = 0;
            for (int32_t i = 0; i < n; ++i)
                sum += pool->exited[i].load(std::memory_order_acquire);
            return sum == n;
        },
        5.0, "the end of the worker pool's threads");
    if (!ended) {
        // The threads may still read the pool: it stays allocated.
        for (int32_t i = 0; i < n; ++i)
            pool->threads[i].detach();
        return false;
    }
    for (int32_t i = 0; i < n; ++i)
        pool->threads[i].join();
    return true;
}

bool physicsStartWorkerPool(PhysicsWorkerPool* pool, PhysicsWorld* world)
{
    if (world->workerCount < 0)
        world->workerCount = physicsAutoWorkerCount(physicsProcessorCount());
    world->workerCount = std::min(world->workerCount, PHYSICS_MAX_WORKERS);
    pool->threadCount = std::max(world->workerCount, 1);
    for (int32_t i = 0; i < PHYSICS_MAX_WORKERS; ++i) {
        pool->threadArgs[i] = PhysicsWorkerArg{i, pool};
        for (auto& flags : pool->go)
            flags[i].store(-1, std::memory_order_relaxed);
        pool->run[i].store(1, std::memory_order_relaxed);
        pool->exited[i].store(0, std::memory_order_relaxed);
        for (int32_t k = 0; k < PHYSICS_JOB_KINDS; ++k)
            pool->counts[k][i] = 0;
    }
    pool->handOver.store(0, std::memory_order_relaxed); // no lists to claim
    pool->handOvers = 0;
    for (auto& claim : pool->listClaim)
        claim.store(0, std::memory_order_relaxed);
    pool->finished.store(0, std::memory_order_relaxed);
    std::fill(pool->wakeCount, pool->wakeCount + PHYSICS_JOB_KINDS, PHYSICS_MAX_WORKERS);
    pool->world = world;
    if (pool->started)
        return true;
    // The stepping thread claims lists too (physicsPoolRunJobs).
    for (int32_t i = 0; i < pool->threadCount - 1; ++i) {
        if (!physicsStartThread(pool->threads[i], poolThreadBody, &pool->threadArgs[i])) {
            endThreads(pool, i);
            return false;
        }
    }
    pool->started = 1;
    return true;
}

void physicsStopWorkerPool(PhysicsWorld* world)
{
    PhysicsWorkerPool* pool = world->workerPool;
    if (pool == nullptr)
        return;
    world->workerPool = nullptr;
    if (!endThreads(pool, pool->started ? pool->threadCount - 1 : 0))
        return;
    pool->started = 0;
    delete pool;
}

bool physicsReadyWorkerPool(PhysicsWorld* world)
{
    if (world->workerPool == nullptr) {
        PhysicsWorkerPool* pool = new PhysicsWorkerPool();
        if (!physicsStartWorkerPool(pool, world)) {
            delete pool;
            return false;
        }
        world->workerPool = pool;
    }
    world->workerPool->active.store(1, std::memory_order_release);
    return true;
}

void physicsPoolBeginSubStep(PhysicsWorkerPool* pool, float subStepTime)
{
    pool->chainTime = pool->chainTime2 = subStepTime;
    for (auto& counts : pool->counts)
        std::fill(counts, counts + PHYSICS_MAX_WORKERS, 0);
}

void physicsPoolRunJobs(PhysicsWorkerPool* pool, PhysicsJobKind kind, const int32_t* items, int32_t count)
{
    const int32_t threads = pool->threadCount;
    // Two lists a thread even out a thread that starts late or runs slow; a list is never so short
    // that its hand-over costs more than its jobs.
    const int32_t n = std::clamp(std::min(2 * threads, count / physicsPoolMinItems(kind)), 1, PHYSICS_MAX_WORKERS);
    // Each list is a run of neighbouring items, so the bodies of its jobs stay in one cache.
    int32_t span = 1;
    for (int32_t k = 0; k < count; ++k)
        span = std::max(span, items[k] + 1);
    std::fill(pool->counts[kind], pool->counts[kind] + PHYSICS_MAX_WORKERS, 0);
    for (int32_t k = 0; k < count; ++k) {
        const int32_t t = static_cast<int32_t>(static_cast<int64_t>(items[k]) * n / span);
        std::vector<int32_t>& list = pool->lists[kind][t];
        int32_t& c = pool->counts[kind][t];
        if (static_cast<int32_t>(list.size()) <= c)
            list.resize(static_cast<size_t>(c) + 1);
        list[c++] = items[k];
    }
    for (int32_t t = 0; t < n; ++t)
        pool->go[kind][t].store(1, std::memory_order_relaxed);
    pool->kind.store(kind, std::memory_order_relaxed);
    pool->finished.store(0, std::memory_order_relaxed);
    pool->helpers.store(0, std::memory_order_relaxed);
    pool->handOver.store(++pool->handOvers << 8 | static_cast<uint64_t>(n), std::memory_order_release);
    // At most a thread for each list past the one the stepping thread starts with.
    const int32_t woken = std::min({n - 1, threads - 1, pool->wakeCount[kind]});
    for (int32_t t = 0; t < woken; ++t) {
        pool->wake[t].fetch_add(1, std::memory_order_release);
        pool->wake[t].notify_one();
    }
    if (woken > 0)
        ++pool->released[kind];
    runClaimedLists(pool, threads - 1, true);
    // Lists other threads claimed: the step sleeps until the last one notifies, rather than polling.
    for (int32_t done = pool->finished.load(std::memory_order_acquire); done != n;
         done = pool->finished.load(std::memory_order_acquire))
        pool->finished.wait(done, std::memory_order_acquire);
    // Every claim counted itself before its list was done.
    pool->wakeCount[kind] = pool->helpers.load(std::memory_order_relaxed) + 1;
}
