#pragma once

// Helpers the module loaders share: reads bounded by the data and sample buffers whose size is
// checked before they are allocated.

#include "audio/stream_source.h"
#include "audio/tracker/tracker_module.h"

#include <cstdint>
#include <vector>

namespace tracker {

// Bytes left in the source from its offset.
inline int64_t remaining(const StreamSource* source) {
    return source->offset < source->size ? int64_t(source->size) - source->offset : 0;
}

// A whole module file in memory (the file source keeps no read offset of its own, and modules are
// small); false when it does not open or reads short.
bool readWholeFile(const char* path, std::vector<uint8_t>& bytes);
// Runs a stream loader over a file read whole.
bool loadFileWith(const char* path, TrackerModule* module, bool (*loader)(StreamSource*, TrackerModule*));

// Copies up to `bytes` bytes that the source still holds into buffer and returns how many; a
// sample cut short by the end of the data is kept, so this sets no fault.
int64_t readAvailable(StreamSource* source, void* buffer, int64_t bytes);

// Zero padding a module may ask for beyond its own bytes (truncated sample data); keeps a few
// bytes of input from asking for gigabytes.
struct SampleBudget {
    int64_t missingValues;
    bool take(int64_t wanted, int64_t present);
};
SampleBudget makeSampleBudget(const StreamSource* source);

// A zeroed buffer of count values (null for 0).
int16_t* allocSamples(int64_t count);
// A zeroed pattern array and a zeroed cell array.
TrackerPattern* allocPatterns(int32_t count);
TrackerCell* allocCells(int32_t count, TrackerCell initial);

inline uint8_t decimal(uint8_t p) { return uint8_t((p >> 4) * 10 + (p & 0x0F)); }

}  // namespace tracker
