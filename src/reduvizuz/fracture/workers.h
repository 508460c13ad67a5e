#pragma once

// The fracture workers: std::threads started once per run after the level of two pieces, each with a
// record the driver fills while its go flag is 0 and the worker owns while it is 1. Hand-over is by
// the atomic flags (release on the writing side, acquire on the reading side); idle workers and the
// waiting driver sleep on one condition variable instead of spinning.

#include <atomic>
#include <cstdint>

struct MeshObject;

inline constexpr int32_t FRACTURE_MAX_WORKERS = 128;
inline constexpr int32_t FRACTURE_MAX_JOBS = 128;

struct FractureWorker {
    int32_t index = 0;
    std::atomic<int32_t> jobCount{0};
    uint8_t lastLevel = 0;  // the queued jobs' halves are simplified keeping parts
    std::atomic<uint8_t> go{0};
    MeshObject* piece[FRACTURE_MAX_JOBS] = {};
    float angleA[FRACTURE_MAX_JOBS] = {}, angleB[FRACTURE_MAX_JOBS] = {}, angleC[FRACTURE_MAX_JOBS] = {};
    MeshObject** resultA[FRACTURE_MAX_JOBS] = {};
    MeshObject** resultB[FRACTURE_MAX_JOBS] = {};
};

extern int32_t fractureThreadCount;            // -1 until the first run sets it
extern std::atomic<uint8_t> fractureRunning;
extern FractureWorker fractureWorkers[FRACTURE_MAX_WORKERS];
extern std::atomic<uint8_t> fractureWorkerFinished[FRACTURE_MAX_WORKERS];
// The processor count the first run reads (a seam for tests).
extern int32_t (*fractureProcessorCount)();

// fractureThreadCount set from the processor count when below 0, and kept within 0 .. 128.
void genFractureSetThreadCount();
// Starts fractureThreadCount workers with empty records.
void genFractureStartWorkers();
// Hands worker w its queued jobs (go = 1) and wakes it.
void genFractureHandOver(int32_t w);
// The lowest idle worker below fractureThreadCount, or -1; the waiting form sleeps until one is idle.
int32_t genFractureFindIdleWorker();
int32_t genFractureWaitIdleWorker();
// True while a worker below fractureThreadCount has queued jobs; the waiting form sleeps until none.
bool genFractureWorkersBusy();
void genFractureWaitWorkers();
// fractureRunning = 0, every worker woken and joined.
void genFractureStopWorkers();

// The thread body: runs the record's jobs whenever its go flag is 1, until fractureRunning is 0.
void genFractureWorker(FractureWorker* record);
// One job of a record (also the driver's own cuts): anchor face, cut, and on the last level the
// halves simplified keeping their parts. Nothing when the run must stop.
void genFractureCut(MeshObject* piece, float a, float b, float c, MeshObject** resultA, MeshObject** resultB,
                    bool lastLevel);
