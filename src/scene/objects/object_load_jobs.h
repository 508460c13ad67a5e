#pragma once

// Object-load jobs: each object record stored in a section of its own is inflated and parsed on a
// worker of the table's pool while the reader goes on through the file. The pool keeps at most
// max(2, processors) workers, started as the jobs need them and kept until the table ends; idle
// workers and a starter whose backlog is full sleep on conditions. At most twice the worker bound
// of jobs wait or run at once, so the reader never holds more sections than that ahead of the
// workers. When no worker can be started a job runs on the calling thread, so no job is lost and
// every wait ends. Past the table's 16384 job numbers the starter waits for the jobs and starts
// numbering again.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

inline constexpr int32_t OBJECT_JOB_TABLE_SIZE = 16384;

struct ObjectJobTable {
    std::atomic<uint8_t> inFlight[OBJECT_JOB_TABLE_SIZE] = {};  // 1 while job n waits or runs
    int32_t count = 0;       // jobs started since the last reset
    int32_t maxRunning = 2;  // the workers' bound
    std::mutex mutex;        // guards everything below
    std::condition_variable jobQueued;  // wakes idle workers
    std::condition_variable jobEnded;   // wakes the starter
    std::deque<std::function<void()>> queue;
    int32_t pending = 0;  // jobs queued or running
    int32_t idle = 0;     // workers waiting for a job
    bool closing = false;
    std::vector<std::thread> workers;

    ObjectJobTable();   // objectJobsReset
    ~ObjectJobTable();  // waits for every job, then ends the workers
    ObjectJobTable(const ObjectJobTable&) = delete;
    ObjectJobTable& operator=(const ObjectJobTable&) = delete;
};

// Waits for every job, then clears the in-flight bytes; the count becomes 0 and the bound on
// workers max(2, processors). The workers stay for the next jobs.
void objectJobsReset(ObjectJobTable& table);
// Starts one job and returns its number.
int32_t objectJobsStart(ObjectJobTable& table, std::function<void()> job);
bool objectJobsAnyInFlight(const ObjectJobTable& table);
// Returns when no job is in flight; the table is reset.
void objectJobsWait(ObjectJobTable& table);
