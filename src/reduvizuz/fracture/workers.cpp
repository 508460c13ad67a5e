/*
 * Runs fracture cuts on a set of threads that sleep until the driver gives them a filled record. A
 * record passes to its worker when go becomes 1 and comes back when the worker sets it to 0, after
 * its jobs are done. Both changes are made under wakeMutex, so a thread that has just tested its
 * condition and is about to sleep can't miss the wake. The calls go in the order set count, start,
 * hand over, wait, stop.
 */
#include "reduvizuz/fracture/workers.h"

#include "device/device_utils.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "mesh/topology/coplanar_simplify.h"
#include "reduvizuz/fracture/split.h"
#include "reduvizuz/shared_ops.h"
#include "script/run/run_stop.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

int32_t fractureThreadCount = -1;
std::atomic<uint8_t> fractureRunning{0};
FractureWorker fractureWorkers[FRACTURE_MAX_WORKERS];
std::atomic<uint8_t> fractureWorkerFinished[FRACTURE_MAX_WORKERS];
int32_t (*fractureProcessorCount)() = devProcessorCount;

namespace {

std::thread threads[FRACTURE_MAX_WORKERS];
int32_t startedThreads = 0;
std::mutex wakeMutex;
std::condition_variable workerWake;  // a record was handed over, or the run ends
std::condition_variable driverWake;  // a record was handed back

// Swaps the half in the slot for its simplified form and frees the old one; when the simplifier
// gives null or the same mesh, the slot keeps what it had.
void simplifyKeepingParts(MeshObject** slot)
{
    if (*slot == nullptr)
        return;
    MeshObject* kept = meshSimplifyRepeatedKeepParts(*slot);
    if (kept != nullptr && kept != *slot) {
        meshDelete(*slot);
        *slot = kept;
    }
}

} // namespace

void genFractureCut(MeshObject* piece, float a, float b, float c, MeshObject** resultA, MeshObject** resultB,
                    bool lastLevel)
{
    // The driver keeps no piece of a level the stop request cut short.
    if (scriptWorkMustStop())
        return;
    const int32_t k = genPickFractureFace(piece, a, b, c, 1.0f);
    genFractureSplitPiece(piece, k, 1.0f, a, b, c, resultA, resultB);
    if (lastLevel) {
        simplifyKeepingParts(resultA);
        simplifyKeepingParts(resultB);
    }
}

void genFractureSetThreadCount()
{
    // The processor count is read only while the value is negative, so a count set beforehand
    // stays. A result of 200 is cut to 128, the size of the record and thread arrays.
    if (fractureThreadCount < 0)
        fractureThreadCount = fractureProcessorCount();
    fractureThreadCount = std::clamp(fractureThreadCount, 0, FRACTURE_MAX_WORKERS);
}

void genFractureWorker(FractureWorker* w)
{
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(wakeMutex);
            // All workers share this condition, so a hand-over wakes each of them and those whose
            // own flag is still 0 go back to sleep.
            workerWake.wait(lock, [w] {
                return w->go.load(std::memory_order_acquire) == 1 || fractureRunning.load(std::memory_order_acquire) == 0;
            });
        }
        // Tested before fractureRunning, so a record already handed over is worked through even
        // when the run is ending.
        if (w->go.load(std::memory_order_acquire) == 1) {
            const int32_t n = w->jobCount.load(std::memory_order_relaxed);
            for (int32_t j = 0; j < n; ++j)
                genFractureCut(w->piece[j], w->angleA[j], w->angleB[j], w->angleC[j], w->resultA[j], w->resultB[j],
                               w->lastLevel == 1);
            // Cleared before go, because the driver may refill the record as soon as go is 0; a
            // later clear would wipe the new count.
            w->jobCount.store(0, std::memory_order_release);
            {
                std::lock_guard<std::mutex> lock(wakeMutex);
                w->go.store(0, std::memory_order_release);
            }
            driverWake.notify_all();
            continue;
        }
        if (fractureRunning.load(std::memory_order_acquire) == 0)
            break;
    }
    fractureWorkerFinished[w->index].store(1, std::memory_order_release);
}

void genFractureStartWorkers()
{
    // Remembered apart from fractureThreadCount so that the stop joins exactly the threads started
    // here. fractureRunning must already be 1, or the new workers leave at once, and the previous
    // threads must have been joined, since assigning over a joinable std::thread ends the program.
    startedThreads = fractureThreadCount;
    for (int32_t i = 0; i < startedThreads; ++i) {
        fractureWorkerFinished[i].store(0, std::memory_order_relaxed);
        FractureWorker& w = fractureWorkers[i];
        w.index = i;
        w.jobCount.store(0, std::memory_order_relaxed);
        w.lastLevel = 0;
        w.go.store(0, std::memory_order_relaxed);
        threads[i] = std::thread(genFractureWorker, &w);
    }
}

void genFractureHandOver(int32_t w)
{
    {
        std::lock_guard<std::mutex> lock(wakeMutex);
        fractureWorkers[w].go.store(1, std::memory_order_release);
    }
    workerWake.notify_all();
}

int32_t genFractureFindIdleWorker()
{
    for (int32_t i = 0; i < fractureThreadCount; ++i)
        if (fractureWorkers[i].go.load(std::memory_order_acquire) == 0)
            return i;
    return -1;
}

// Needs a thread count above 0: without workers the condition can't become true and the call would
// not return.
int32_t genFractureWaitIdleWorker()
{
    std::unique_lock<std::mutex> lock(wakeMutex);
    int32_t w = -1;
    driverWake.wait(lock, [&w] { return (w = genFractureFindIdleWorker()) >= 0; });
    return w;
}

bool genFractureWorkersBusy()
{
    // A record that is filled but not handed over also counts as busy, so waiting for the workers
    // before handing over each filled record would block forever.
    for (int32_t i = 0; i < fractureThreadCount; ++i)
        if (fractureWorkers[i].jobCount.load(std::memory_order_acquire) != 0 ||
            fractureWorkers[i].go.load(std::memory_order_acquire) != 0)
            return true;
    return false;
}

void genFractureWaitWorkers()
{
    std::unique_lock<std::mutex> lock(wakeMutex);
    driverWake.wait(lock, [] { return !genFractureWorkersBusy(); });
}

void genFractureStopWorkers()
{
    {
        std::lock_guard<std::mutex> lock(wakeMutex);
        fractureRunning.store(0, std::memory_order_release);
    }
    workerWake.notify_all();
    for (int32_t i = 0; i < startedThreads; ++i)
        if (threads[i].joinable())
            threads[i].join();
    startedThreads = 0;
}
