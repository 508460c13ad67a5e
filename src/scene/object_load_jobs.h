#pragma once

// Object-load jobs: each object record stored in a section of its own is inflated and parsed on a
// thread of its own while the reader goes on through the file. At most max(2, processors) jobs run
// at once: the starter sleeps until one ends and joins the threads of ended jobs, so no more threads
// than that are ever kept. A job whose thread cannot be started runs on the calling thread, so no job
// is lost and every wait ends. Past the table's 16384 job numbers the starter waits for the running
// jobs and starts numbering again.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

inline constexpr int32_t OBJECT_JOB_TABLE_SIZE = 16384;

struct ObjectJobTable {
    std::atomic<uint8_t> inFlight[OBJECT_JOB_TABLE_SIZE] = {};  // 1 while job n runs
    int32_t count = 0;       // jobs started since the last reset
    int32_t maxRunning = 2;
    std::atomic<int32_t> running{0};
    std::mutex mutex;                      // guards ended; `running` changes under it
    std::condition_variable jobEnded;
    std::vector<int32_t> ended;            // numbers of jobs whose threads are still to be joined
    std::vector<std::pair<int32_t, std::thread>> threads;  // by job number

    ObjectJobTable();  // objectJobsReset
    ~ObjectJobTable();  // waits for every job
    ObjectJobTable(const ObjectJobTable&) = delete;
    ObjectJobTable& operator=(const ObjectJobTable&) = delete;
};

// Waits for every job, then clears the in-flight bytes; the count becomes 0 and the bound on running
// jobs max(2, processors).
void objectJobsReset(ObjectJobTable& table);
// Starts one job and returns its number.
int32_t objectJobsStart(ObjectJobTable& table, std::function<void()> job);
bool objectJobsAnyInFlight(const ObjectJobTable& table);
// Returns when no job is in flight; the table is reset.
void objectJobsWait(ObjectJobTable& table);
