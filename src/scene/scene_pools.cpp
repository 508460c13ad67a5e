/*
 * Spreads a load's lighting and texture jobs over short-lived threads. A run resets the shared
 * pool, sets its run flag, starts the workers, drops job numbers into their slots, waits until the
 * slots are empty, clears the flag and joins the threads. A slot holds a job number of 0 or more
 * while its worker is busy and -1 when it is idle, so a negative job number can't be handed over.
 * There is one pool of each kind, so two runs of the same kind must not overlap.
 */
#include "scene/scene_pools.h"

#include "device/device_utils.h"

#include <algorithm>
#include <system_error>
#include <thread>

LightingPool lightingPool;
TexturePool texturePool;
LightingJob lightingPoolJob = nullptr;
TextureSlotJob textureDecodeJob = nullptr;
TextureSlotJob bumpDecodeJob = nullptr;
TextureSlotJob bumpPrepareJob = nullptr;

namespace {

// Offset of the finished flags in texturePool.slots: worker 3 takes its jobs from entry 3 and
// reports its end in entry 35.
constexpr int32_t FINISHED = SCENE_POOL_MAX_WORKERS;

int32_t processorsOr(int32_t processors) { return processors > 0 ? processors : devProcessorCount(); }

// Starts one thread per worker; the pool shrinks to the workers whose threads started.
template <class Start>
int32_t startWorkers(std::vector<std::thread>& threads, int32_t count, Start start) {
    // If thread 5 fails to start, 5 is returned and workers 0 to 4 carry on. Waits and searches go
    // by this count, so they never look at a worker that doesn't exist.
    for (int32_t w = 0; w < count; ++w) {
        try {
            threads.push_back(start(w));
        } catch (const std::system_error&) {
            return w;
        }
    }
    return count;
}

template <class Job>
void textureWorkerLoop(TexturePoolArgs* args, Job job) {
    const int32_t w = args->workerIndex;
    // The flag is read again only between jobs, so a job placed just before it drops could be left
    // undone. That is why the run waits for idle slots first.
    while (texturePool.run.load(std::memory_order_acquire) == 1) {
        const int32_t slot = texturePool.slots[w].load(std::memory_order_acquire);
        if (slot < 0) {
            std::this_thread::yield();
            continue;
        }
        if (job) job(*args, slot);
        // Storing -1 after the job, with release order, lets the loading thread's acquire read see
        // the job's results once the slot looks idle.
        texturePool.slots[w].store(-1, std::memory_order_release);
    }
    texturePool.slots[FINISHED + w].store(1, std::memory_order_release);
}

}  // namespace

// 8 processors give 8 lighting workers here and 4 texture workers below; 1 processor gives 1 and
// 2; 100 give 32 and 32.
int32_t lightingPoolWorkerCount(int32_t processors) { return std::clamp(processors, 1, SCENE_POOL_MAX_WORKERS); }

int32_t texturePoolWorkerCount(int32_t processors) { return std::clamp(processors / 2, 2, SCENE_POOL_MAX_WORKERS); }

// Spins until a worker is free, so it would never return with a pool count of 0; the run calls it
// only when at least one thread started.
int32_t lightingPoolFindIdle() {
    for (;;) {
        for (int32_t w = 0; w < lightingPool.count; ++w)
            if (lightingPool.slots[w].load(std::memory_order_acquire) < 0) return w;
        std::this_thread::yield();
    }
}

void lightingPoolWaitIdle() {
    for (;;) {
        bool idle = true;
        for (int32_t w = 0; w < lightingPool.count; ++w) idle = idle && lightingPool.slots[w].load(std::memory_order_acquire) < 0;
        if (idle) return;
        std::this_thread::yield();
    }
}

void lightingPoolWaitFinished() {
    for (;;) {
        bool done = true;
        for (int32_t w = 0; w < lightingPool.count; ++w) done = done && lightingPool.finished[w].load(std::memory_order_acquire);
        if (done) return;
        std::this_thread::yield();
    }
}

int32_t texturePoolFindIdle() {
    for (;;) {
        int32_t found = -1;
        // No early exit: the scan goes on to the end, so with workers 1 and 4 idle the result is
        // 4.
        for (int32_t w = 0; w < texturePool.count; ++w)
            if (texturePool.slots[w].load(std::memory_order_acquire) < 0) found = w;
        std::this_thread::yield();
        if (found >= 0) return found;
    }
}

void texturePoolWaitIdle() {
    for (;;) {
        bool idle = true;
        for (int32_t w = 0; w < texturePool.count; ++w) idle = idle && texturePool.slots[w].load(std::memory_order_acquire) < 0;
        if (idle) return;
        std::this_thread::yield();
    }
}

void texturePoolWaitFinished() {
    for (;;) {
        bool done = true;
        for (int32_t w = 0; w < texturePool.count; ++w)
            done = done && texturePool.slots[FINISHED + w].load(std::memory_order_acquire);
        if (done) return;
        devSleep(1);
    }
}

// Runs on its own thread and takes its index through a pointer into the pool, which stays valid as
// long as the thread does. Without a job hook the slot is still emptied, so the loading thread
// doesn't wait forever.
void sceneLightingWorker(int32_t* workerIndex) {
    const int32_t w = *workerIndex;
    while (lightingPool.run.load(std::memory_order_acquire) == 1) {
        const int32_t object = lightingPool.slots[w].load(std::memory_order_acquire);
        if (object < 0) {
            std::this_thread::yield();
            continue;
        }
        if (lightingPoolJob) lightingPoolJob(lightingPool.scene, object, w);
        lightingPool.slots[w].store(-1, std::memory_order_release);
    }
    lightingPool.finished[w].store(1, std::memory_order_release);
}

void sceneTextureDecodeWorker(TexturePoolArgs* args) { textureWorkerLoop(args, textureDecodeJob); }
void sceneBumpDecodeWorker(TexturePoolArgs* args) { textureWorkerLoop(args, bumpDecodeJob); }
void sceneBumpPrepareWorker(TexturePoolArgs* args) { textureWorkerLoop(args, bumpPrepareJob); }

void lightingPoolRun(SceneContext* scene, const std::vector<int32_t>& objects, int32_t processors) {
    LightingPool& p = lightingPool;
    p.scene = scene;
    // The slots must be -1 before any thread starts, or a worker could take a leftover value as a
    // job.
    for (int32_t w = 0; w < SCENE_POOL_MAX_WORKERS; ++w) {
        p.finished[w].store(0, std::memory_order_relaxed);
        p.slots[w].store(-1, std::memory_order_relaxed);
        p.threadIndex[w] = w;
    }
    p.run.store(1, std::memory_order_release);
    std::vector<std::thread> threads;
    // The count is set only after the threads are running; the worker loops don't read it, only
    // the loading thread's searches and waits do.
    p.count = startWorkers(threads, lightingPoolWorkerCount(processorsOr(processors)),
                           [&](int32_t w) { return std::thread(sceneLightingWorker, &p.threadIndex[w]); });
    if (p.count == 0) {
        // No thread could start: the loading thread does the work itself.
        for (int32_t object : objects)
            if (lightingPoolJob) lightingPoolJob(scene, object, 0);
    } else {
        // Only this thread fills slots, so one found idle is still idle when the object is stored
        // in it.
        for (int32_t object : objects) p.slots[lightingPoolFindIdle()].store(object, std::memory_order_release);
        lightingPoolWaitIdle();
    }
    p.run.store(0, std::memory_order_release);
    lightingPoolWaitFinished();
    // Joining is required: destroying a std::thread that is still joinable ends the program.
    for (std::thread& thread : threads) thread.join();
}

void texturePoolRun(const TexturePoolArgs& common, TextureWorker worker, const std::vector<int32_t>& slots,
                    int32_t processors) {
    TexturePool& p = texturePool;
    for (int32_t i = 0; i < 2 * SCENE_POOL_MAX_WORKERS; ++i)
        p.slots[i].store(i < SCENE_POOL_MAX_WORKERS ? -1 : 0, std::memory_order_relaxed);
    for (int32_t w = 0; w < SCENE_POOL_MAX_WORKERS; ++w) {
        // Each worker gets its own copy of the common arguments, differing only in workerIndex, so
        // the copies must be made before the threads start.
        p.args[w] = common;
        p.args[w].workerIndex = w;
    }
    p.run.store(1, std::memory_order_release);
    std::vector<std::thread> threads;
    p.count = startWorkers(threads, texturePoolWorkerCount(processorsOr(processors)),
                           [&](int32_t w) { return std::thread(worker, &p.args[w]); });
    // The fallback recognises the job by the worker's address; a worker other than these three
    // gives a null job and the slots are passed over.
    if (p.count == 0) {
        // No thread could start: the loading thread does the work of the chosen procedure itself.
        const TextureSlotJob job = worker == sceneTextureDecodeWorker ? textureDecodeJob
                                   : worker == sceneBumpDecodeWorker  ? bumpDecodeJob
                                   : worker == sceneBumpPrepareWorker ? bumpPrepareJob
                                                                      : nullptr;
        for (int32_t slot : slots)
            if (job) job(p.args[0], slot);
    } else {
        for (int32_t slot : slots) p.slots[texturePoolFindIdle()].store(slot, std::memory_order_release);
        texturePoolWaitIdle();
    }
    p.run.store(0, std::memory_order_release);
    texturePoolWaitFinished();
    for (std::thread& thread : threads) thread.join();
}
