/*
 * Runs jobs on threads of their own, with a bound on how many run at once. A start waits for room,
 * joins threads that have ended, then launches the job; the end of a job lists its number, lowers
 * `running` and wakes the waiters. The job count is used outside the mutex, so starts and resets
 * belong on one thread.
 */
#include "scene/object_load_jobs.h"

#include "device/d3d11/device_utils.h"

#include <algorithm>
#include <system_error>

ObjectJobTable::ObjectJobTable() { objectJobsReset(*this); }

ObjectJobTable::~ObjectJobTable() { objectJobsWait(*this); }

namespace {

// Joins the threads of the jobs that ended; called with the table's lock held by `lock`, which it
// leaves held. The joins themselves run unlocked: an ending thread takes the lock once more.
void joinEnded(ObjectJobTable& table, std::unique_lock<std::mutex>& lock) {
    // More jobs can end while the lock is released for the joins, so the list is checked again
    // until it is empty.
    while (!table.ended.empty()) {
        std::vector<int32_t> numbers;
        numbers.swap(table.ended);
        std::vector<std::thread> done;
        for (auto it = table.threads.begin(); it != table.threads.end();) {
            if (std::find(numbers.begin(), numbers.end(), it->first) != numbers.end()) {
                done.push_back(std::move(it->second));
                it = table.threads.erase(it);
            } else {
                ++it;
            }
        }
        lock.unlock();
        for (std::thread& thread : done) thread.join();
        lock.lock();
    }
}

} // namespace

bool objectJobsAnyInFlight(const ObjectJobTable& table) {
    for (int32_t n = 0; n < table.count; ++n)
        if (table.inFlight[n].load(std::memory_order_acquire)) return true;
    return false;
}

void objectJobsReset(ObjectJobTable& table) {
    {
        std::unique_lock<std::mutex> lock(table.mutex);
        // A job must not call this itself: it would wait for its own end.
        table.jobEnded.wait(lock, [&] { return table.running.load(std::memory_order_acquire) == 0; });
        joinEnded(table, lock);
    }
    for (auto& entry : table.threads) entry.second.join();  // none left but any whose end was not noted
    table.threads.clear();
    for (std::atomic<uint8_t>& flag : table.inFlight) flag.store(0, std::memory_order_relaxed);
    const int32_t processors = std::max(devProcessorCount(), 1);
    table.count = 0;
    table.maxRunning = std::max(2, processors);
}

void objectJobsWait(ObjectJobTable& table) { objectJobsReset(table); }

int32_t objectJobsStart(ObjectJobTable& table, std::function<void()> job) {
    if (table.count == OBJECT_JOB_TABLE_SIZE) objectJobsReset(table);
    {
        std::unique_lock<std::mutex> lock(table.mutex);
        table.jobEnded.wait(lock, [&] { return table.running.load(std::memory_order_acquire) < table.maxRunning; });
        joinEnded(table, lock);
        // The place is taken before the thread exists, so the bound also covers jobs that are just
        // starting.
        table.running.fetch_add(1, std::memory_order_acq_rel);
    }
    const int32_t number = table.count++;
    table.inFlight[number].store(1, std::memory_order_release);
    auto run = [&table, number](const std::function<void()>& body, bool ownThread) {
        body();
        // The flag is cleared before `running` drops, so whoever sees `running` at 0 finds every
        // job's flag already 0.
        table.inFlight[number].store(0, std::memory_order_release);
        std::lock_guard<std::mutex> lock(table.mutex);
        // Listed before `running` drops, so a starter woken by this job finds its thread to join.
        if (ownThread) table.ended.push_back(number);
        table.running.fetch_sub(1, std::memory_order_acq_rel);
        table.jobEnded.notify_all();
    };
    try {
        // Held until the thread is in the table: a very short job could otherwise list its number
        // before joinEnded can find its thread.
        std::lock_guard<std::mutex> lock(table.mutex);
        table.threads.emplace_back(number, std::thread(run, job, true));
    } catch (const std::system_error&) {
        // Leaving the try block has released the lock, which run takes again. The thread got a
        // copy of the job, so the original is still there to call.
        run(job, false);  // no thread to be had: the job runs here
    }
    return number;
}
