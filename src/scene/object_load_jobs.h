#pragma once

// Object-load jobs: each object record stored in a section of its own is inflated and parsed on a
// thread of its own while the reader goes on through the file. At most max(2, processors) jobs run
// at once; a job whose thread cannot be started runs on the calling thread, so no job is lost and
// every wait ends. Past the table's 16384 job numbers the starter waits for the running jobs and
// starts numbering again.

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

inline constexpr int32_t OBJECT_JOB_TABLE_SIZE = 16384;

struct ObjectJobTable {
    std::atomic<uint8_t> inFlight[OBJECT_JOB_TABLE_SIZE] = {};  // 1 while job n runs
    int32_t count = 0;       // jobs started since the last reset
    int32_t yieldEvery = 2;  // the starter yields after every start whose number is a multiple of it
    int32_t maxRunning = 2;
    std::atomic<int32_t> running{0};
    std::vector<std::thread> threads;

    ObjectJobTable();  // objectJobsReset
    ~ObjectJobTable();  // waits for every job
    ObjectJobTable(const ObjectJobTable&) = delete;
    ObjectJobTable& operator=(const ObjectJobTable&) = delete;
};

// Waits for every job, then clears the in-flight bytes; the count becomes 0, the yield period the
// processor count + 1 and the bound on running jobs max(2, processors).
void objectJobsReset(ObjectJobTable& table);
// Starts one job and returns its number.
int32_t objectJobsStart(ObjectJobTable& table, std::function<void()> job);
bool objectJobsAnyInFlight(const ObjectJobTable& table);
// Returns when no job is in flight; the table is reset.
void objectJobsWait(ObjectJobTable& table);
