#pragma once

// Small services of the device layer used across the program: the millisecond timer shared with the
// frame-rate measurement, processor count, sleep, file test, and the key list the buffer builder groups
// faces with. Shared by every back end.

#include <cstdint>

#include "foundation/lists/linked_list.h"
#include "foundation/maths/vec.h"

// The performance-counter readings shared by devFrameTimer and devPresent: either restarts the
// other's interval.
struct DeviceTimer {
    int64_t frequency;
    int64_t last;
    int64_t now;
};
extern DeviceTimer deviceTimer;

// v scaled to length 1 (a zero vector stays zero).
inline Vec3 devNormalized(Vec3 v)
{
    vec3Normalize(v);
    return v;
}

void devStartTimer();
// Milliseconds since the previous reading (timer start, frame timer or present); 0 before a start.
float devFrameTimer();
int32_t devProcessorCount();
// Suspends the calling thread; 0 gives up the rest of its time slice.
void devSleep(int32_t milliseconds);
// 1 when path is a file that opens for reading, else 0 (a directory gives 0).
int32_t devFileExists(const char* path);

// A colour component as a byte: the low 8 bits of trunc(c x 255), without clamping; a value beyond
// the 32-bit range counts as the saturated integer (NaN as 0).
uint8_t devColourByte(float c);

// One bucket of faces sharing a group key; per-tag face lists for tags 0..8.
inline constexpr int32_t GROUP_BUCKET_TAGS = 9;
struct GroupBucket {
    IntList tagFaces[GROUP_BUCKET_TAGS];
    uint64_t key;
    GroupBucket* next;
    GroupBucket* prev;
};
struct GroupKeyList {
    GroupBucket* first = nullptr;
    GroupBucket* last = nullptr;
    int32_t count = 0;
};

// Appends a bucket with empty face lists and the key; returns it.
GroupBucket* devGroupListAppend(GroupKeyList& list, uint64_t key);
