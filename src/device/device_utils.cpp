/*
 * Implements small system, timing, colour and list helpers; the timer functions share deviceTimer,
 * so each reading starts the next interval.
 */
#include "device/device_utils.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/timer/perf_counter.h"

DeviceTimer deviceTimer = {0, 0, 0};

void devStartTimer() {
    deviceTimer.frequency = perfCounterFrequency();
    deviceTimer.last = perfCounterRead();
}

float devFrameTimer() {
    deviceTimer.now = perfCounterRead();
    // At 1000000 counts a second, 16000 counts give 16 ms; a zero frequency skips the division.
    float elapsed = deviceTimer.frequency > 0
                        ? float(deviceTimer.now - deviceTimer.last) * 1000.0f / float(deviceTimer.frequency)
                        : 0.0f;
    deviceTimer.last = deviceTimer.now;
    return elapsed;
}

int32_t devProcessorCount() {
    unsigned n = std::thread::hardware_concurrency();
    // The library may answer 0 when the number is unknown.
    return n ? int32_t(n) : 1;
}

void devSleep(int32_t milliseconds) {
    if (milliseconds <= 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int32_t devFileExists(const char* path) {
    if (!path) return 0;
    // glibc opens a directory with "rb", so ask what it is first.
    struct stat info;
    if (stat(path, &info) != 0 || S_ISDIR(info.st_mode)) return 0;
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return 0;
    std::fclose(file);
    return 1;
}

uint8_t devColourByte(float c) {
    float v = c * 255.0f;
    // NaN and out-of-range values are caught first because converting them to int32_t is
    // undefined.
    if (v != v) return 0;
    if (v >= 2147483648.0f) return 0xFF;
    if (v <= -2147483648.0f) return 0;
    // Out-of-range colours wrap: 1.5 gives 382, stored as 126, and -1 gives -255, stored as 1.
    return uint8_t(int32_t(v) & 0xFF);
}

GroupBucket* devGroupListAppend(GroupKeyList& list, uint64_t key) {
    // The braces zero the plain members, so next is null and the bucket can end the list.
    GroupBucket* bucket = new GroupBucket{};
    bucket->key = key;
    bucket->prev = list.last;
    if (list.last)
        list.last->next = bucket;
    else
        list.first = bucket;
    list.last = bucket;
    ++list.count;
    return bucket;
}
