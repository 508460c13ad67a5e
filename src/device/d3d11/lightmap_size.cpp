/*
 * Defines the shared light-map size, atomic so threads can access it concurrently.
 */
#include "device/d3d11/lightmap_size.h"

std::atomic<int32_t> lightmapSize{16};
