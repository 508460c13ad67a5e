/*
 * Runs pack, sleep and wake jobs on detached threads, each holding one of at most twelve busy
 * flags while it works. Starting a job claims a flag and hands a heap-made record to the thread;
 * the thread clears the flag last, and waitObjectWorkers polls those flags. The record belongs to
 * whoever runs it and is deleted by sceneObjectJobRun. With a swap directory in use, neither
 * threads nor flags are involved.
 */
#include "scene/objects/object_jobs.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <system_error>
#include <thread>

#include "device/device_log.h"
#include "device/device_utils.h"
#include "mesh/mesh_record.h"
#include "mesh/mesh_swap.h"
#include "scene/scene_context.h"

namespace {

constexpr int32_t MAX_WORKERS = 12;
constexpr auto WAIT_LIMIT = std::chrono::seconds(60);

std::atomic<int32_t> workerCount{-1};
std::atomic<int32_t> workerBusy[MAX_WORKERS];

// The slot is copied first because sceneObjectJobRun deletes the job. The release store pairs with
// the acquire load in anyBusy, so a waiter that reads 0 also sees what the job did to the mesh.
void worker(ObjectJob* job)
{
    const int32_t slot = job->slot;
    sceneObjectJobRun(job);
    workerBusy[slot].store(0, std::memory_order_release);
}

// The first idle slot, claimed; -1 when every slot stayed busy for the whole wait.
int32_t claimSlot(int32_t count)
{
    const auto until = std::chrono::steady_clock::now() + WAIT_LIMIT;
    for (;;) {
        for (int32_t i = 0; i < count; ++i) {
            // A failed exchange overwrites idle with the value found, so it must start at 0 again
            // for each slot.
            int32_t idle = 0;
            if (workerBusy[i].compare_exchange_strong(idle, 1, std::memory_order_acq_rel))
                return i;
        }
        if (std::chrono::steady_clock::now() > until) {
            devLog("object workers: no worker became free; the job runs on the calling thread");
            return -1;
        }
        std::this_thread::yield();
    }
}

bool anyBusy()
{
    // Before the pool's first use the count is -1, so the loop does not run and nothing counts as
    // busy.
    const int32_t count = workerCount.load();
    for (int32_t i = 0; i < count; ++i)
        if (workerBusy[i].load(std::memory_order_acquire) != 0)
            return true;
    return false;
}

} // namespace

// 1 processor gives 2, 8 give 8 and 32 give 12; the upper bound is also the length of workerBusy.
int32_t objectWorkerPoolSize(int32_t processors) { return std::clamp(processors, 2, MAX_WORKERS); }

int32_t objectWorkerCount() { return workerCount.load(); }

void sceneStartObjectJob(SceneContext* scene, int32_t n, int32_t operation)
{
    auto* job = new ObjectJob{n, -1, operation, scene};
    if (swapDirectoryAvailable()) {
        sceneObjectJobRun(job);
        return;
    }
    if (workerCount.load() < 0)
        workerCount.store(objectWorkerPoolSize(devProcessorCount()));
    const int32_t slot = claimSlot(workerCount.load());
    // No flag was claimed, so the body is called directly: worker would index workerBusy with -1.
    if (slot < 0) {
        sceneObjectJobRun(job);
        return;
    }
    job->slot = slot;
    try {
        std::thread(worker, job).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the job runs here, so none is lost.
        worker(job);
    }
}

void sceneObjectJobRun(ObjectJob* job)
{
    SceneContext* scene = job->scene;
    const int32_t n = job->object, operation = job->operation;
    // The fields are copied out above, and the record is freed before the checks so that the early
    // returns do not leak it.
    delete job;
    if (!scene || n < 0 || n >= SCENE_OBJECTS || operation < 1 || operation > 6)
        return;
    MeshObject* o = operation <= 3 ? scene->addedObjects[n] : scene->worldObjects[n];
    if (!o)
        return;
    o->full = 1;  // normals, blend data and face extras go with the image too
    // Operation 5 gives (5 - 1) % 3 = 1, the sleep case it shares with operation 2.
    switch ((operation - 1) % 3) {
    case 0:
        meshWakeIfSwapped(o);
        break;
    case 1:
        meshSleep(o);  // an object without faces stays awake
        break;
    default:
        meshPack(o);
        break;
    }
}

void waitObjectWorkers(bool (*giveUp)())
{
    if (swapDirectoryAvailable())
        return;
    const auto until = std::chrono::steady_clock::now() + WAIT_LIMIT;
    while (anyBusy()) {
        if (giveUp != nullptr && giveUp())
            return;
        if (std::chrono::steady_clock::now() > until) {
            devLog("object workers: still busy after a minute; no longer waiting");
            return;
        }
        std::this_thread::yield();
    }
}
