#include "scene/object_load_jobs.h"

#include "device/d3d11/device_utils.h"

#include <algorithm>
#include <system_error>

ObjectJobTable::ObjectJobTable() { objectJobsReset(*this); }

ObjectJobTable::~ObjectJobTable() { objectJobsWait(*this); }

bool objectJobsAnyInFlight(const ObjectJobTable& table) {
    for (int32_t n = 0; n < table.count; ++n)
        if (table.inFlight[n].load(std::memory_order_acquire)) return true;
    return false;
}

void objectJobsReset(ObjectJobTable& table) {
    while (objectJobsAnyInFlight(table)) std::this_thread::yield();
    for (std::thread& thread : table.threads) thread.join();
    table.threads.clear();
    for (std::atomic<uint8_t>& flag : table.inFlight) flag.store(0, std::memory_order_relaxed);
    const int32_t processors = std::max(devProcessorCount(), 1);
    table.count = 0;
    table.yieldEvery = processors + 1;
    table.maxRunning = std::max(2, processors);
}

void objectJobsWait(ObjectJobTable& table) { objectJobsReset(table); }

int32_t objectJobsStart(ObjectJobTable& table, std::function<void()> job) {
    if (table.count == OBJECT_JOB_TABLE_SIZE) objectJobsReset(table);
    while (table.running.load(std::memory_order_acquire) >= table.maxRunning) std::this_thread::yield();
    const int32_t number = table.count++;
    table.inFlight[number].store(1, std::memory_order_release);
    table.running.fetch_add(1, std::memory_order_acq_rel);
    if (table.count % table.yieldEvery == 0) std::this_thread::yield();
    auto run = [&table, number](const std::function<void()>& body) {
        body();
        table.running.fetch_sub(1, std::memory_order_acq_rel);
        table.inFlight[number].store(0, std::memory_order_release);
    };
    try {
        table.threads.emplace_back(run, job);
    } catch (const std::system_error&) {
        run(job);  // no thread to be had: the job runs here
    }
    return number;
}
