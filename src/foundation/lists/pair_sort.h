#pragma once

#include <cstdint>

// Sort keys[lo .. hi] (inclusive) with indices[] moved in step, largest or smallest first. A NaN
// key takes part in no comparison and ends where the partitioning leaves it.
void sortPairsDescending(int32_t* indices, float* keys, int32_t lo, int32_t hi);
void sortPairsAscending(int32_t* indices, float* keys, int32_t lo, int32_t hi);
