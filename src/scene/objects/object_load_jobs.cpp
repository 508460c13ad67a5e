/*
 * Feeds queued functions to a lazily grown set of threads that share one mutex and two conditions.
 * A starter numbers a job, raises its in-flight byte and queues it; a worker runs it unlocked,
 * then lowers pending, on which both the backlog limit and the reset wait.
 */
#include "scene/objects/object_load_jobs.h"

#include "device/device_utils.h"

#include <algorithm>
#include <system_error>

namespace {

void workerLoop(ObjectJobTable* table) {
    std::unique_lock<std::mutex> lock(table->mutex);
    for (;;) {
        ++table->idle;
        // The predicate is tested under the lock, so a job queued before the wait begins is not
        // missed. Closing ends a worker only once the queue is empty.
        table->jobQueued.wait(lock, [&] { return table->closing || !table->queue.empty(); });
        --table->idle;
        if (table->queue.empty()) return;  // closing
        std::function<void()> job = std::move(table->queue.front());
        table->queue.pop_front();
        lock.unlock();
        job();
        job = nullptr;  // its captures go before the end is counted
        lock.lock();
        --table->pending;
        table->jobEnded.notify_all();
    }
}

}  // namespace

ObjectJobTable::ObjectJobTable() { objectJobsReset(*this); }

ObjectJobTable::~ObjectJobTable() {
    objectJobsWait(*this);
    {
        // Setting closing under the mutex keeps a worker from testing it, finding false and then
        // sleeping through the notification below.
        std::lock_guard<std::mutex> lock(mutex);
        closing = true;
    }
    jobQueued.notify_all();
    for (std::thread& worker : workers) worker.join();
}

bool objectJobsAnyInFlight(const ObjectJobTable& table) {
    for (int32_t n = 0; n < table.count; ++n)
        if (table.inFlight[n].load(std::memory_order_acquire)) return true;
    return false;
}

void objectJobsReset(ObjectJobTable& table) {
    {
        // The numbers restart at 0 only when pending is 0; otherwise an old job could clear the
        // byte of a new one with the same number.
        std::unique_lock<std::mutex> lock(table.mutex);
        table.jobEnded.wait(lock, [&] { return table.pending == 0; });
    }
    for (std::atomic<uint8_t>& flag : table.inFlight) flag.store(0, std::memory_order_relaxed);
    const int32_t processors = std::max(devProcessorCount(), 1);
    table.count = 0;
    table.maxRunning = std::max(2, processors);
}

void objectJobsWait(ObjectJobTable& table) { objectJobsReset(table); }

int32_t objectJobsStart(ObjectJobTable& table, std::function<void()> job) {
    if (table.count == OBJECT_JOB_TABLE_SIZE) objectJobsReset(table);
    const int32_t number = table.count++;
    table.inFlight[number].store(1, std::memory_order_release);
    auto run = [&table, number, body = std::move(job)] {
        body();
        table.inFlight[number].store(0, std::memory_order_release);
    };
    std::unique_lock<std::mutex> lock(table.mutex);
    // With 4 processors maxRunning is 4, so the starter sleeps while 8 jobs are queued or running.
    table.jobEnded.wait(lock, [&] { return table.pending < 2 * table.maxRunning; });
    // A new thread blocks on the mutex until the starter lets go of it, then finds the job already
    // queued.
    if (table.idle == 0 && int32_t(table.workers.size()) < table.maxRunning) {
        try {
            table.workers.emplace_back(workerLoop, &table);
        } catch (const std::system_error&) {
            // No worker to be had: a job with none at all runs here.
        }
    }
    if (table.workers.empty()) {
        lock.unlock();
        run();
        return number;
    }
    ++table.pending;
    table.queue.push_back(std::move(run));
    lock.unlock();
    table.jobQueued.notify_one();
    return number;
}
