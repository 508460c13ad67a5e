#pragma once

// The one memory budget for what outside input announces: a pack's inflated sections, mesh arrays
// and encoded textures' pixels, and what each file reader (images, video, sounds, models, saved
// state) will hold for one file. A reader refuses input whose announced or computed size is past it.

#include <cstdint>

// The environment variable YUB_PACK_MEMORY_MB when it holds a positive whole number of megabytes,
// else a quarter of physical memory (1 GiB when that cannot be read).
uint64_t scenePackMemoryBudget();

// True when `bytes` fit the budget.
inline bool memoryBudgetHolds(uint64_t bytes) { return bytes <= scenePackMemoryBudget(); }
