#pragma once

// The global light-map size: the edge of a full light map in pixels, 16 at start; scene set-up sets
// the scene's own. The light-map atlas reads it at each use as its unit.

#include <atomic>
#include <cstdint>

extern std::atomic<int32_t> lightmapSize;
